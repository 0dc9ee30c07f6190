// A panel dragged by its tab over its own frame's tab strip, with the pointer's events going
// through the window as real input does: the strip scrolls one tab as the pointer comes into
// its right end however long it moves about there, and the panel lands behind the tab it was
// let go over.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QtTest/QTest>

#include "WindowHarness.h"
#include "controls/tabs/XPTabSet.h"
#include "gui/widgets/docform/FormPanelFrames.h"
#include "platform/modal/ModalTracker.h"

using namespace qev;

namespace qevtest {
namespace {

TEST(PanelDragTabs, TheTabStripScrollsOneTabAsTheDraggedPanelReachesItsEnd) {
    WindowHarness h;
    h.Start();
    TDocumentForm* form = h.Forms().front();
    h.Activate(form);
    form->setGeometry(100, 100, 900, 600);
    TGUIManager& m = h.Manager();
    std::vector<ComPtr<FakeView>> panels;
    const std::vector<std::string> names{"Projects", "Outline", "Signals", "Nets",
                                         "Layers",   "Parts",   "Rules",   "Notes"};
    for (const std::string& name : names) {
        panels.emplace_back(new FakeView(nullptr, name, true));
        m.AddServerPanelView(panels.back().get());
        m.ShowPanel(name.c_str(), kTrue32);
    }
    m.ShowPanel("Projects", kTrue32);
    WindowHarness::Settle();
    TPanelFrame* frame =
        form->PanelFrames().FrameOfLayout(form->ToolsLayout()->FrameLayoutOfPanel("Projects"));
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->PageNames(), names);
    ASSERT_EQ(frame->ActivePanel(), "Projects");
    TXPTabSet* tabs = frame->Tabs();
    ASSERT_TRUE(tabs->isVisible());
    ASSERT_GT(tabs->ScrollButtonsWidth(), 0) << "the tabs must not fit";
    ASSERT_EQ(tabs->FirstVisibleTab(), 0);

    QWindow* window = form->windowHandle();
    const int y = tabs->height() / 2;
    const auto local = [&](QPoint inTabs) {
        return form->mapFromGlobal(tabs->mapToGlobal(inTabs));
    };
    const QPoint press = local(tabs->GetTabRect(0).center());
    const int right = tabs->width() - 5;
    int firstWhileThere = -1, underPointer = -1;
    ModalTracker::SetPrimaryDownProbe([] { return true; });
    QTimer::singleShot(0, form, [&] {
        QTest::mouseMove(window, local(QPoint(tabs->width() / 2, y)));
        for (int x : {right, right + 3, right - 4, right + 1})
            QTest::mouseMove(window, local({x, y}));
        firstWhileThere = tabs->FirstVisibleTab();
        underPointer = tabs->TabAtPos(right + 1, y);
        QTest::mouseRelease(window, Qt::LeftButton, {}, local({right + 1, y}));
    });
    // The press on the first tab begins the drag of that panel alone and runs it to its end.
    QTest::mousePress(window, Qt::LeftButton, {}, press);
    ModalTracker::SetPrimaryDownProbe({});
    WindowHarness::Settle();

    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(firstWhileThere, 1) << "one tab on, however the pointer moved inside the end";
    ASSERT_GT(underPointer, 0);
    // Dropped behind the tab under the pointer: the others close up before it.
    std::vector<std::string> expected(names.begin() + 1, names.end());
    expected.insert(expected.begin() + underPointer, "Projects");
    EXPECT_EQ(frame->PageNames(), expected);
    h.Stop();
}

}  // namespace
}  // namespace qevtest
