// A panel frame in a window of its own (offscreen): pages follow the layout, the tab strip
// comes with the second page, closing, unpinning and pinning keep the layout's sizes, and a
// reorder never takes a view out of its frame.
#include <gtest/gtest.h>

#include <QApplication>

#include <map>
#include <memory>

#include "PanelFrameFixture.h"
#include "controls/buttons/XPButton.h"
#include "controls/tabs/XPTabSet.h"
#include "gui/model/layout/ToolsLayout.h"
#include "gui/model/bars/BarManager.h"
#include "gui/widgets/bars/BarHost.h"
#include "gui/widgets/bars/DockControl.h"
#include "gui/widgets/panels/PanelFrame.h"
#include "gui/widgets/views/ViewComponent.h"
#include "rtl/Rt_Util.h"
#include "rtl/abi/ComPtr.h"

namespace qevtest {
namespace {

using namespace qev;

TEST(PanelFrame, TheTabStripShowsFromTwoPagesOn) {
    FrameWindow w;
    TPanelFrame& f = w.Make(dsLeft, fsDocked, {"A", "B"}, {"B"});
    EXPECT_EQ(f.PageNames(), (std::vector<std::string>{"A"}));
    EXPECT_FALSE(f.Tabs()->isVisibleTo(&f));
    f.ShowPanelPage("B");
    EXPECT_EQ(f.PageNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(f.Tabs()->isVisibleTo(&f));
    EXPECT_EQ(f.Tabs()->Tabs().Strings(1), "B caption");
    EXPECT_EQ(f.ActivePanel(), "B");
    f.HidePanelPage("B");
    EXPECT_FALSE(f.Tabs()->isVisibleTo(&f));
    EXPECT_EQ(f.ActivePanel(), "A") << "the page left takes over";
    EXPECT_FALSE(f.Layout().PanelByName("B")->PanelVisible);
}

TEST(PanelFrame, TheCloseButtonHidesEveryPageInTheLayoutAndTheFrame) {
    FrameWindow w;
    TPanelFrame& f = w.Make(dsLeft, fsDocked, {"A", "B", "C"});
    ASSERT_TRUE(f.BarVisible());
    emit f.CloseButton()->clicked();
    for (const char* name : {"A", "B", "C"})
        EXPECT_FALSE(f.Layout().PanelByName(name)->PanelVisible);
    EXPECT_FALSE(f.BarVisible());
    EXPECT_EQ(f.PageCount(), 0);
    EXPECT_EQ(w.layoutChanges, 1);
    EXPECT_EQ(w.views.PanelViewByName(nullptr, "A")->parentWidget(), nullptr) << "given back";
}

// Unpinning a frame docked at the left, 200 wide: a 28-pixel strip whose pop-up opens 200 wide
// right of it; pinning again gives the 200 back. The docked width is kept all along.
TEST(PanelFrame, UnpinningKeepsTheDockedSizeAndPinningGivesItBack) {
    FrameWindow w;
    TPanelFrame& f = w.Make(dsLeft, fsDocked, {"A", "B"});
    ASSERT_NE(f.BarControl(), nullptr);
    EXPECT_EQ(f.BarControl()->width(), 200);
    EXPECT_TRUE(f.UnpinButton()->isVisibleTo(&f));

    f.UnpinButtonClick();
    w.host.Sync();
    EXPECT_TRUE(f.Unpinned());
    EXPECT_EQ(f.Layout().FrameState, fsUnpinned);
    EXPECT_EQ(f.BarControl()->width(), 28);
    EXPECT_EQ(f.Layout().FrameDockedWidth, 200);
    EXPECT_TRUE(f.StripWidget()->isVisible());
    const QRect popup = f.GetPopupBounds();
    EXPECT_EQ(popup.left(), 28);
    EXPECT_EQ(popup.width(), 200);
    EXPECT_EQ(w.layoutChanges, 1);

    f.CaptureLayout();
    EXPECT_EQ(f.Layout().FrameState, fsUnpinned);
    EXPECT_EQ(f.Layout().FrameDockedWidth, 200) << "no size is written while unpinned";

    f.SetUnpinned(false);
    w.host.Sync();
    EXPECT_EQ(f.BarControl()->width(), 200);
    EXPECT_EQ(f.Layout().FrameState, fsDocked);
    EXPECT_EQ(f.Page(f.ActivePageIndex())->parentWidget()->objectName(), "ScrollBox");
}

// The dock site of a frame docked at the left is given 30 pixels more, as its splitter does:
// the bar window grows by 30 and the layout takes the width. A locked frame ignores it, a site
// laid out again because a tool bar joined it leaves the frame as it was, and a frame moved to
// the top follows the top site instead.
TEST(PanelFrame, ItsDockSiteGivenAnotherExtentResizesTheFrameAndNothingElseDoes) {
    FrameWindow w;
    TPanelFrame& f = w.Make(dsLeft, fsDocked, {"A"});
    bars::DockControl* left = w.host.Dock(bars::DockingStyle::Left);
    ASSERT_EQ(f.HookedDockControl(), left);
    ASSERT_EQ(left->width(), 200);
    left->SetExtent(230);
    EXPECT_EQ(f.BarControl()->width(), 230);
    EXPECT_EQ(f.Layout().FrameDockedWidth, 230);
    EXPECT_EQ(left->width(), 230) << "the site follows its bars";

    f.Lock();
    left->SetExtent(260);
    f.Unlock();
    EXPECT_EQ(f.Layout().FrameDockedWidth, 230);
    EXPECT_EQ(left->width(), 230);

    bars::Bar& tools = w.manager.AddBar("Tools");
    tools.SetDocking(bars::DockingStyle::Left);
    tools.SetVisible(true);
    w.host.Sync();
    w.host.Sync();
    EXPECT_GT(left->width(), 230) << "a second row";
    EXPECT_EQ(f.BarControl()->width(), 230);
    EXPECT_EQ(f.Layout().FrameDockedWidth, 230);
    w.manager.RemoveBar(tools.Id());
    w.host.Sync();

    f.Layout().FrameDockSite = dsTop;
    f.Layout().FrameDockedHeight = 150;
    f.ApplyLayout();
    bars::DockControl* top = w.host.Dock(bars::DockingStyle::Top);
    ASSERT_EQ(f.HookedDockControl(), top);
    top->SetExtent(top->height() + 20);
    EXPECT_EQ(f.Layout().FrameDockedHeight, 170);
    left->SetExtent(300);
    EXPECT_EQ(f.Layout().FrameDockedWidth, 230) << "no longer its site";
}

TEST(PanelFrame, AFloatingFrameHasNoUnpinButtonAndCannotBeUnpinned) {
    FrameWindow w;
    TPanelFrame& f = w.Make(dsNone, fsFloating, {"A"});
    EXPECT_FALSE(f.UnpinButton()->isVisibleTo(&f));
    f.SetUnpinned(true);
    EXPECT_FALSE(f.Unpinned());
    EXPECT_EQ(f.Layout().FrameState, fsFloating);
    ASSERT_NE(f.BarControl(), nullptr);
    EXPECT_TRUE(f.BarControl()->isWindow());
}

// A panel moved within its frame's layout (as a tab drop does) only moves its page: no view is
// detached from the frame on the way.
TEST(PanelFrame, AReorderedLayoutMovesPagesWithoutDetachingTheirViews) {
    FrameWindow w;
    TPanelFrame& f = w.Make(dsLeft, fsDocked, {"A", "B", "C", "D"});
    for (const char* name : {"A", "B", "C", "D"}) w.views.Form(name).Calls().clear();
    TPanelFrameLayout& l = f.Layout();
    l.MovePanelBefore(l.PanelByName("C"), "B");
    f.RefreshPages();
    EXPECT_EQ(f.PageNames(), (std::vector<std::string>{"A", "C", "B", "D"}));
    for (const char* name : {"A", "B", "C", "D"}) {
        SCOPED_TRACE(name);
        const auto& calls = w.views.Form(name).Calls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "Detach"), 0);
        EXPECT_EQ(w.views.PanelViewByName(nullptr, name)->parentWidget()->objectName(),
                  "ScrollBox");
    }
    EXPECT_EQ(f.Tabs()->Tabs().Strings(1), "C caption");
}

// A drag over a frame whose tabs do not fit: near the strip's right end the tabs move one on
// each time the pointer comes there, near its left end one back; elsewhere the tab the panel
// would go before is scrolled into view, and over the page the end of the strip.
TEST(PanelFrame, ADragNearTheEndsOfTheTabStripScrollsItOneTabPerEntry) {
    FrameWindow w;
    TPanelFrame& f = w.Make(dsLeft, fsDocked, {"A", "B", "C", "D", "E", "F", "G", "H"});
    QCoreApplication::processEvents();
    TXPTabSet* tabs = f.Tabs();
    ASSERT_TRUE(tabs->isVisible());
    ASSERT_GT(tabs->ScrollButtonsWidth(), 0) << "the tabs must not fit";
    ASSERT_EQ(tabs->FirstVisibleTab(), 0);
    const int y = tabs->height() / 2;
    const auto on = [&](int x, int atY) {
        return f.InsertionIndexAt(tabs->mapToGlobal(QPoint(x, atY)));
    };
    const auto ends = [&](int index) {
        const QRect r = tabs->GetTabRect(index);
        return r.left() + r.width();
    };
    const int right = tabs->width() - 5;
    f.PrepareForDrag();

    const int index = on(right, y);
    EXPECT_EQ(tabs->FirstVisibleTab(), 1) << "coming into the right end";
    EXPECT_EQ(index, tabs->TabAtPos(right, y)) << "the tab there, as it stands now";
    on(right + 4, y);
    on(right - 4, 2);
    EXPECT_EQ(tabs->FirstVisibleTab(), 1) << "moving about inside it";

    // Over a tab that shows whole: nothing moves and that tab is the index.
    const int whole = tabs->FirstVisibleTab();
    ASSERT_LE(ends(whole), f.width());
    const int x = tabs->GetTabRect(whole).center().x();
    EXPECT_EQ(on(x, y), whole);
    EXPECT_EQ(tabs->FirstVisibleTab(), 1);
    on(right, y);
    EXPECT_EQ(tabs->FirstVisibleTab(), 2) << "coming back scrolls one more";

    // Over the page above the strip: behind the last tab, which is scrolled into view.
    EXPECT_EQ(on(right, -40), f.PageCount());
    EXPECT_LE(ends(f.PageCount() - 1), f.width());
    const int last = tabs->FirstVisibleTab();
    EXPECT_GT(last, 2);

    // The left end: the scroll buttons and ten pixels beside them.
    const int leftEnd = tabs->ScrollButtonsWidth() + 5;
    EXPECT_EQ(on(leftEnd, y), last - 1);
    EXPECT_EQ(tabs->FirstVisibleTab(), last - 1);
    on(leftEnd - 2, y);
    EXPECT_EQ(tabs->FirstVisibleTab(), last - 1);
    // Over the scroll buttons the index is the tab before the first one shown.
    on(x, y);
    EXPECT_EQ(on(2, y), last - 3);
    EXPECT_EQ(tabs->FirstVisibleTab(), last - 2);

    // A later tab cut off at the right, pointed at from the middle, comes into view whole.
    f.PrepareForDrag();
    while (tabs->FirstVisibleTab() > 0) tabs->ScrollTabs(-1);
    int cut = 0;
    while (ends(cut) <= tabs->width()) ++cut;
    // Where the tab before it ends: the first point of the cut tab not under its neighbour.
    const int cutX = cut > 0 ? ends(cut - 1) : tabs->GetTabRect(cut).left() + 2;
    ASSERT_LT(cutX, tabs->width() - 10);
    ASSERT_GE(cutX, tabs->ScrollButtonsWidth() + 10);
    ASSERT_EQ(tabs->TabAtPos(cutX, y), cut);
    EXPECT_EQ(on(cutX, y), cut);
    EXPECT_LE(ends(cut), f.width());
    EXPECT_GT(tabs->FirstVisibleTab(), 0);
}

// A layout naming a panel no server offers gives no page; a frame of only such panels stays
// hidden and answers nothing.
TEST(PanelFrame, APanelNoServerOffersIsSkipped) {
    FrameWindow w;
    TPanelFrameLayout& f = w.layout.AddFrameLayout();
    auto p = std::make_unique<TPanelLayout>();
    p->PanelName = "Nobody";
    f.AddPanel(std::move(p));
    w.frame = TPanelFrame::CreatePanelFrame(w.window, w.host, f, w.views);
    EXPECT_EQ(w.frame->PageCount(), 0);
    EXPECT_FALSE(w.frame->BarVisible());
    w.frame->ShowPanelPage("Nobody");
    EXPECT_FALSE(w.frame->BarVisible());
    EXPECT_TRUE(f.PanelByName("Nobody")->PanelVisible) << "the record is kept as it was";
}

// The servers start after the window is built and offer their panels one at a time: the page the
// user left active takes over when its panel comes, and the layout keeps it all along.
TEST(PanelFrame, TheActivePageOfTheLayoutTakesOverWhenItsPanelComesLater) {
    FrameWindow w;
    TPanelFrameLayout& f = w.layout.AddFrameLayout();
    f.FrameDockedWidth = 200;
    for (const char* name : {"A", "B"}) {
        auto p = std::make_unique<TPanelLayout>();
        p->PanelName = name;
        f.AddPanel(std::move(p));
    }
    f.SetActivePanelFor(nullptr, "B");
    w.views.Add("A");
    w.frame = TPanelFrame::CreatePanelFrame(w.window, w.host, f, w.views);
    TPanelFrame& frame = *w.frame;
    EXPECT_EQ(frame.ActivePanel(), "A") << "the only page";
    EXPECT_EQ(f.GetActivePanelFor(nullptr), "B");

    w.views.Add("B");
    frame.RefreshPages();
    EXPECT_EQ(frame.PageNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(frame.ActivePanel(), "B");
    EXPECT_EQ(frame.Tabs()->TabIndex(), 1);
    EXPECT_EQ(f.GetActivePanelFor(nullptr), "B");

    // Once the user picks a page, that one is kept and a later refresh leaves it.
    frame.SelectPanel("A");
    frame.RefreshPages();
    EXPECT_EQ(frame.ActivePanel(), "A");
    EXPECT_EQ(f.GetActivePanelFor(nullptr), "A");
}

}  // namespace
}  // namespace qevtest
