// The dock splitters of a document window (offscreen), driven as the window system delivers a
// pointer: press, moves and release go into the window's QWindow. A splitter shows beside each
// site holding a docked frame; dragging it moves only a patterned line until the release, then
// the frame takes the new size and its layout keeps it.
#include <gtest/gtest.h>

#include <QTest>

#include "WindowHarness.h"
#include "gui/widgets/bars/DockControl.h"
#include "gui/widgets/binder/BinderView.h"
#include "gui/widgets/docform/DockSplitters.h"
#include "gui/widgets/docform/FormPanelFrames.h"
#include "gui/widgets/docform/StartPage.h"

using namespace qev;

namespace qevtest {
namespace {

struct FrameAt {
    std::int32_t site;
    std::int32_t state;
    const char* panel;
};

// Gives every frame both a docked width of 200 and a docked height of 150. The site decides which
// one counts: the width at the left and right, the height at the top and bottom. Frames keep the
// order of the rows, so a row's index also finds its frame layout.
std::unique_ptr<TToolsLayout> Layout(const std::vector<FrameAt>& frames) {
    auto layout = std::make_unique<TToolsLayout>();
    layout->Placement.FormMaximized = false;
    layout->Placement.FormNormalLeft = 0;
    layout->Placement.FormNormalTop = 0;
    layout->Placement.FormNormalRight = 1000;
    layout->Placement.FormNormalBottom = 700;
    for (const FrameAt& f : frames) {
        TPanelFrameLayout& frame = layout->AddFrameLayout();
        frame.FrameDockSite = f.site;
        frame.FrameState = f.state;
        frame.FrameDockedWidth = 200;
        frame.FrameDockedHeight = 150;
        auto panel = std::make_unique<TPanelLayout>();
        panel->PanelName = f.panel;
        frame.AddPanel(std::move(panel));
    }
    return layout;
}

// Opens a document window with one fake view per row. The views are registered under their panel
// names before the layout that refers to those names is applied, and the form is shown and settled
// last so that geometry can be read at once.
struct SplitterWindow {
    explicit SplitterWindow(const std::vector<FrameAt>& frames) {
        h.Start();
        for (const FrameAt& f : frames) {
            views.emplace_back(new FakeView(nullptr, f.panel, true));
            // The manager is handed a plain pointer while the ComPtr in the vector holds a
            // reference; growth of the vector moves the ComPtrs, not the views.
            h.Manager().AddServerPanelView(views.back().get());
        }
        form = h.Forms().front();
        form->ApplyToolsLayout(Layout(frames));
        form->ShowForm();
        h.Settle();
    }
    QWidget* Splitter(std::int32_t site) { return form->DockSplitters().Splitter(site); }
    TPanelFrameLayout& FrameLayout(int index) { return *form->ToolsLayout()->Frame(index); }
    QRect Centre() const { return form->StartPage()->geometry(); }

    // Members are destroyed in reverse order, so the views' references are released while the
    // harness still exists.
    WindowHarness h;
    std::vector<ComPtr<FakeView>> views;
    TDocumentForm* form = nullptr;
};

TEST(DockSplitter, ShowsBesideEachSiteWithADockedFrameAndTheCentreLeavesItsRoom) {
    SplitterWindow w(
        {{dsLeft, fsDocked, "Alpha"}, {dsTop, fsDocked, "Beta"}, {dsRight, fsUnpinned, "Gamma"}});
    QWidget* left = w.Splitter(dsLeft);
    QWidget* top = w.Splitter(dsTop);
    ASSERT_TRUE(left && top);
    EXPECT_TRUE(left->isVisible());
    EXPECT_TRUE(top->isVisible());
    // A site without a docked frame still has its splitter widget, only hidden, so visibility is
    // what tells the two apart.
    EXPECT_FALSE(w.Splitter(dsRight)->isVisible()) << "an unpinned frame has none";
    EXPECT_FALSE(w.Splitter(dsBottom)->isVisible());
    bars::DockControl* leftDock = w.form->BarHost().Dock(bars::DockingStyle::Left);
    bars::DockControl* topDock = w.form->BarHost().Dock(bars::DockingStyle::Top);
    // QRect::right() is the last pixel inside, hence the + 1. For a dock covering x 0 to 199 the
    // splitter takes 200 to 203 and the centre starts at 204.
    EXPECT_EQ(left->geometry(),
              QRect(leftDock->geometry().right() + 1, leftDock->y(), 4, leftDock->height()));
    EXPECT_EQ(top->geometry(), QRect(0, topDock->geometry().bottom() + 1, w.form->width(), 4));
    EXPECT_EQ(leftDock->y(), top->geometry().bottom() + 1) << "the left site starts below it";
    EXPECT_EQ(w.Centre().left(), left->geometry().right() + 1);
    EXPECT_EQ(w.Centre().top(), top->geometry().bottom() + 1);
    const bars::DockControl* rightDock = w.form->BarHost().Dock(bars::DockingStyle::Right);
    EXPECT_EQ(w.Centre().right() + 1, rightDock->x()) << "no room kept beside the strip";
}

TEST(DockSplitter, ADragThroughTheWindowResizesTheDockedFrameOnRelease) {
    struct Case {
        const char* what;
        std::int32_t site;
        QPoint travel;
        int expected;  // the frame's docked width or height after the drop
    };
    // Travel towards the centre enlarges the frame: from 200, 60 to the right at the left site
    // gives 260, and 40 to the left at the right site gives 240. At the bottom, 30 up turns 150
    // into 180. The -1 marks a result that depends on the window and is worked out in the loop.
    const Case cases[] = {
        {"left, 60 to the right", dsLeft, {60, 0}, 260},
        {"left, 150 to the left", dsLeft, {-150, 0}, 50},
        {"left, far past the other side: the centre keeps a pixel", dsLeft, {3000, 0}, -1},
        {"right, 40 to the left", dsRight, {-40, 0}, 240},
        {"bottom, 30 up", dsBottom, {0, -30}, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new window for each case, so every drag starts from the sizes Layout sets and not from
        // the previous drop.
        SplitterWindow w({{c.site, fsDocked, "Alpha"}});
        QWidget* splitter = w.Splitter(c.site);
        ASSERT_TRUE(splitter && splitter->isVisible());
        const bool across = c.site == dsLeft || c.site == dsRight;
        const int before =
            across ? w.FrameLayout(0).FrameDockedWidth : w.FrameLayout(0).FrameDockedHeight;
        // Measured before the drag, since it limits the growth and is the base for the centre's
        // size after the drop.
        const int room = across ? w.Centre().width() : w.Centre().height();
        const QPoint start = splitter->geometry().center();
        QWindow* window = w.form->windowHandle();
        ASSERT_NE(window, nullptr);

        QTest::mousePress(window, Qt::LeftButton, {}, start);
        // Two moves show that the distance is taken from the press and not summed: with a travel
        // of 60 the pointer passes 30 and ends at 60, and the line must stand at 60, not 90.
        QTest::mouseMove(window, start + c.travel / 2);
        QTest::mouseMove(window, start + c.travel);
        QWidget* line = w.form->DockSplitters().DragLine();
        ASSERT_NE(line, nullptr) << "a line follows the pointer";
        // With a centre 600 wide, the far drag would end at 200 + 600 - 1 = 799, which leaves the
        // centre one pixel.
        const int expected = c.expected > 0 ? c.expected : before + room - 1;
        // Turns the change in size back into a movement on screen. Growth moves the line right or
        // down for the left and top sites and the other way for the right and bottom, so 200 to
        // 240 at the right is a shift of -40.
        const int shift = (c.site == dsLeft || c.site == dsTop ? 1 : -1) * (expected - before);
        EXPECT_EQ(line->geometry(),
                  splitter->geometry().translated(across ? shift : 0, across ? 0 : shift));
        EXPECT_EQ(across ? w.FrameLayout(0).FrameDockedWidth : w.FrameLayout(0).FrameDockedHeight,
                  before)
            << "nothing moves before the release";

        QTest::mouseRelease(window, Qt::LeftButton, {}, start + c.travel);
        WindowHarness::Settle();
        EXPECT_EQ(w.form->DockSplitters().DragLine(), nullptr);
        const TPanelFrameLayout& frame = w.FrameLayout(0);
        EXPECT_EQ(across ? frame.FrameDockedWidth : frame.FrameDockedHeight, expected);
        TPanelFrame* docked = w.form->PanelFrames().DockedFrameAt(c.site, false);
        ASSERT_NE(docked, nullptr);
        ASSERT_NE(docked->BarControl(), nullptr);
        // The layout, the bar on screen and the centre must agree after the drop: the centre loses
        // exactly what the frame gains, and grows when the frame shrinks.
        EXPECT_EQ(across ? docked->BarControl()->width() : docked->BarControl()->height(),
                  expected);
        EXPECT_EQ(across ? w.Centre().width() : w.Centre().height(), room - (expected - before));
        EXPECT_EQ(splitter->geometry(), line->geometry())
            << "the splitter stands where it was let go";
        // Capturing the live window must give the same size again; a frame resized only in its
        // layout, or only on screen, would show up here.
        w.form->CaptureToolsLayout();
        EXPECT_EQ(across ? frame.FrameDockedWidth : frame.FrameDockedHeight, expected)
            << "captured as it shows";
    }
}

}  // namespace
}  // namespace qevtest
