/*
 * Builds small layouts in memory, runs one model operation on them and compares the outcome with
 * fixed values. The two helpers append frames and bars and hand back references, so a test can set
 * further fields in place before it calls Merge, Clone or a lookup. In the merge tests one layout
 * receives the contents of others, and the checks look at the receiver. The placement,
 * panel-moving and docking tests mostly run tables of inputs through single objects. The current
 * layout is state shared by the whole process, so the test that sets it also clears it.
 */
#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "gui/model/layout/ToolsLayout.h"

using namespace qev;
using qevtest::PanelNames;

namespace {

// Panels go in in the order given. The returned reference is used after further frames were added
// to the same layout, so frames must keep their address while the list grows.
TPanelFrameLayout& AddFrame(TToolsLayout& l, std::int32_t state, std::int32_t site,
                            std::vector<std::string> panels) {
    TPanelFrameLayout& f = l.AddFrameLayout();
    f.FrameState = state;
    f.FrameDockSite = site;
    for (const auto& name : panels) {
        auto p = std::make_unique<TPanelLayout>();
        p->PanelName = name;
        // Ownership passes to the frame here, so the name has to be set before and p must not be
        // used afterwards.
        f.AddPanel(std::move(p));
    }
    return f;
}

TBarLayout& AddBar(TToolsLayout& l, const std::string& name, const std::string& hotkey) {
    auto b = std::make_unique<TBarLayout>();
    b->BarName = name;
    b->BarHotkey = hotkey;
    return l.AddBarLayout(std::move(b));
}

}  // namespace

TEST(ToolsLayoutMerge, BarsKeepTheirPlaceAndTakeOnlyTheHotkeyEvenAnEmptyOne) {
    TToolsLayout mine, other;
    TBarLayout& x = AddBar(mine, "X", "Ctrl+B");
    x.BarDockRow = 3;
    x.BarActive = false;
    // The lower-case name must still find "X". If it did not, the merge would add a third bar and
    // the count below would be 3.
    TBarLayout& otherX = AddBar(other, "x", "");
    // Row 7 differs from the receiver's 3, so a merge that copied more than the hotkey would show.
    otherX.BarDockRow = 7;
    AddBar(other, "Y", "F2").BarDockSite = dsBottom;

    mine.Merge(other);

    ASSERT_EQ(mine.BarCount(), 2);
    EXPECT_EQ(mine.Bar(0)->BarName, "X");
    // An empty hotkey counts as a value and replaces "Ctrl+B"; it is not read as "nothing to say".
    EXPECT_EQ(mine.Bar(0)->BarHotkey, "");
    EXPECT_EQ(mine.Bar(0)->BarDockRow, 3);
    EXPECT_FALSE(mine.Bar(0)->BarActive);
    EXPECT_EQ(mine.Bar(1)->BarName, "Y");
    EXPECT_EQ(mine.Bar(1)->BarDockSite, dsBottom);
}

TEST(ToolsLayoutMerge, FramesMatchByStateAndSiteAndPanelsAreMergedByName) {
    TToolsLayout mine, other;
    AddFrame(mine, fsDocked, dsLeft, {"Projects", "Files"});
    AddFrame(mine, fsDocked, dsBottom, {"Messages"});
    mine.Frame(1)->PanelByName("Messages")->PanelHotkey = "F12";
    mine.Frame(0)->SetActivePanel("DefaultEditor", "Projects");
    // An entry with an empty name is present but counts as missing in the merge, unlike the
    // "Projects" entry above.
    mine.Frame(0)->SetActivePanel("PlanDoc", "");

    // One panel of each sort: "messages" is known in another frame, "Library" is new, "files" is
    // known in the matching frame. Just "Library" is appended to the left frame.
    TPanelFrameLayout& o = AddFrame(other, fsDocked, dsLeft, {"messages", "Library", "files"});
    o.Panel(0)->PanelHotkey = "Ctrl+M";
    o.Panel(0)->PanelVisible = false;
    o.SetActivePanel("defaulteditor", "Library");
    o.SetActivePanel("plandoc", "Library");
    o.SetActivePanel("SketchDoc", "Files");
    AddFrame(other, fsUnpinned, dsLeft, {"Clipboard"});

    mine.Merge(other);

    ASSERT_EQ(mine.FrameCount(), 3);
    EXPECT_EQ(PanelNames(*mine.Frame(0)), "Projects,Files,Library");
    // A panel known in another frame stays there and takes only the hotkey.
    EXPECT_EQ(PanelNames(*mine.Frame(1)), "Messages");
    EXPECT_EQ(mine.Frame(1)->Panel(0)->PanelHotkey, "Ctrl+M");
    EXPECT_TRUE(mine.Frame(1)->Panel(0)->PanelVisible);
    // Existing entries stay; entries missing or empty here are added.
    EXPECT_EQ(mine.Frame(0)->GetActivePanel("DefaultEditor"), "Projects");
    EXPECT_EQ(mine.Frame(0)->GetActivePanel("PlanDoc"), "Library");
    EXPECT_EQ(mine.Frame(0)->GetActivePanel("SketchDoc"), "Files");
    // An unpinned frame does not match a docked one at the same side.
    EXPECT_EQ(mine.Frame(2)->FrameState, fsUnpinned);
    EXPECT_EQ(PanelNames(*mine.Frame(2)), "Clipboard");
}

TEST(ToolsLayoutMerge, FloatingFramesMatchOnlyWhenAllFourFloatingValuesAreEqual) {
    struct Case {
        std::int32_t left, top, width, height;
        bool matches;
    };
    const Case cases[] = {{100, 200, 400, 400, true},
                          {101, 200, 400, 400, false},
                          {100, 201, 400, 400, false},
                          {100, 200, 401, 400, false},
                          {100, 200, 400, 399, false}};
    for (const Case& c : cases) {
        TToolsLayout mine, other;
        // The floating values stay at the defaults of a new frame. The first row matches with 100,
        // 200, 400, 400, so changing those defaults changes what this table has to say.
        AddFrame(mine, fsFloating, dsNone, {"A"});
        // The dock site differs from the receiver's dsNone on purpose of the check: for floating
        // frames it plays no part in the match.
        TPanelFrameLayout& o = AddFrame(other, fsFloating, dsLeft, {"B"});
        o.FrameFloatLeft = c.left;
        o.FrameFloatTop = c.top;
        o.FrameFloatWidth = c.width;
        o.FrameFloatHeight = c.height;
        mine.Merge(other);
        // One frame means that "B" joined the frame of "A"; two mean that it came in with a frame
        // of its own.
        EXPECT_EQ(mine.FrameCount(), c.matches ? 1 : 2)
            << c.left << "," << c.top << "," << c.width << "," << c.height;
    }
}

TEST(ToolsLayoutMerge, TheFirstMergedLayoutGivesThePlacementEvenWithDefaults) {
    TToolsLayout merged, first, second;
    second.Placement.FormMaximized = false;
    second.Placement.FormNormalLeft = 500;
    second.PlacementSet = true;

    // The first layout has default placement and its flag is not set, yet merging it settles the
    // placement and raises the flag in the receiver. The 500 of the second layout therefore comes
    // too late, and swapping the two calls would change the result.
    merged.Merge(first);
    merged.Merge(second);

    EXPECT_TRUE(merged.PlacementSet);
    EXPECT_EQ(merged.Placement, TFormLayout{});
}

TEST(ToolsLayoutClone, CopiesEverythingAndThePlacementOnlyWhenSet) {
    TToolsLayout l;
    AddFrame(l, fsFloating, dsNone, {"A", "B"}).SetActivePanel("K", "B");
    AddBar(l, "Bar", "F3").BarFloatWidth = 320;
    // The flag is still off, so this 77 must not reach the first clone, which gets a default
    // placement instead.
    l.Placement.FormNormalTop = 77;

    auto unset = l.Clone();
    EXPECT_FALSE(unset->PlacementSet);
    EXPECT_EQ(unset->Placement, TFormLayout{});

    l.PlacementSet = true;
    auto copy = l.Clone();
    // SameLayout leaves the flag out, so it needs a check of its own.
    EXPECT_TRUE(copy->PlacementSet);
    EXPECT_TRUE(qevtest::SameLayout(*copy, l));
    // A cloned frame has to point at its new layout. An owner taken over from the source would
    // dangle once the source is gone.
    EXPECT_EQ(copy->Frame(0)->Owner(), copy.get());

    l.MakeCurrent();
    ASSERT_NE(CurrentToolsLayout(), nullptr);
    // MakeCurrent installs a copy, so the current layout does not depend on the lifetime of the
    // local l.
    EXPECT_NE(CurrentToolsLayout(), &l);
    EXPECT_TRUE(qevtest::SameLayout(*CurrentToolsLayout(), l));
    // Without this the copy would stay current for tests that run later in the same process.
    SetCurrentToolsLayout(nullptr);
}

TEST(FormLayout, OffsetForNewWindowStaysOnTheNearestMonitor) {
    struct Case {
        TLayoutRect normal;
        std::vector<TLayoutRect> areas;
        TLayoutRect expected;
    };
    const TLayoutRect primary{0, 0, 1280, 1024};
    const TLayoutRect second{1280, 0, 2304, 768};
    // A window moves 30 right and 30 down if it still fits, else to the corner of its area with
    // its size kept. In the second row {300, 200, 1260, 1000} would reach 1290 and 1030, past 1280
    // and 1024, so it lands at 0, 0 with its 960 by 800.
    const Case cases[] = {
        {{20, 20, 1000, 850}, {primary}, {50, 50, 1030, 880}},
        {{300, 200, 1260, 1000}, {primary}, {0, 0, 960, 800}},
        {{1300, 10, 1700, 410}, {primary, second}, {1330, 40, 1730, 440}},
        // Does not fit the second monitor any more: its own corner, not the primary's.
        {{1600, 300, 2290, 750}, {primary, second}, {1280, 0, 1970, 450}},
        // Off every monitor: the nearest one decides.
        {{2400, 100, 2600, 300}, {primary, second}, {1280, 0, 1480, 200}},
    };
    for (const Case& c : cases) {
        TFormLayout f;
        f.FormNormalLeft = c.normal.left;
        f.FormNormalTop = c.normal.top;
        f.FormNormalRight = c.normal.right;
        f.FormNormalBottom = c.normal.bottom;
        f.OffsetForNewWindow(c.areas);
        EXPECT_EQ(
            (TLayoutRect{f.FormNormalLeft, f.FormNormalTop, f.FormNormalRight, f.FormNormalBottom}),
            c.expected)
            << "from " << c.normal.left << "," << c.normal.top;
    }
}

TEST(PanelFrameLayout, MovePanelBefore) {
    struct Case {
        std::string moving, before, expected;
    };
    const Case cases[] = {
        {"A", "C", "B,A,C,D"},  // down: one less than the target's place
        {"D", "B", "A,D,B,C"},  // up: the target's place
        {"B", "", "A,C,D,B"},   // no such panel: the end
        {"C", "c", "A,B,C,D"},  // before itself
    };
    for (const Case& c : cases) {
        TToolsLayout l;
        TPanelFrameLayout& f = AddFrame(l, fsDocked, dsLeft, {"A", "B", "C", "D"});
        // The target name is matched without regard to case. In the last row an unmatched "c"
        // would send C to the end and give "A,B,D,C".
        f.MovePanelBefore(f.PanelByName(c.moving), c.before);
        EXPECT_EQ(PanelNames(f), c.expected) << c.moving << " before " << c.before;
    }
    TToolsLayout l;
    TPanelFrameLayout& f = AddFrame(l, fsDocked, dsLeft, {"A", "B"});
    // This panel belongs to no frame and lives on the stack, so the call must neither insert it
    // nor take ownership; the order stays as it was.
    TPanelLayout stranger;
    f.MovePanelBefore(&stranger, "A");
    EXPECT_EQ(PanelNames(f), "A,B");
}

TEST(PanelFrameLayout, TakeAllPanelsEmptiesAndRemovesTheOtherFrame) {
    TToolsLayout l;
    TPanelFrameLayout& a = AddFrame(l, fsDocked, dsLeft, {"A"});
    TPanelFrameLayout& b = AddFrame(l, fsFloating, dsNone, {"B", "C"});
    // The call removes b from the layout, so the reference b must not be used after it.
    a.TakeAllPanels(b);
    ASSERT_EQ(l.FrameCount(), 1);
    EXPECT_EQ(PanelNames(*l.Frame(0)), "A,B,C");
}

TEST(ToolsLayout, PanelLookupsAndFreeDockedFrame) {
    TToolsLayout l;
    AddFrame(l, fsFloating, dsLeft, {"Float"});
    // A floating frame is no candidate even though its dock site is dsLeft; the result is null and
    // the caller has to handle that.
    EXPECT_EQ(l.AddPanelToFreeDockedFrame("New"), nullptr);
    AddFrame(l, fsUnpinned, dsLeft, {"Pinned"});
    // An unpinned frame does count as docked here. The new panel goes to its end and starts
    // hidden.
    TPanelFrameLayout* free = l.AddPanelToFreeDockedFrame("New");
    ASSERT_EQ(free, l.Frame(1));
    EXPECT_EQ(PanelNames(*free), "Pinned,New");
    EXPECT_FALSE(l.PanelLayoutByName("new")->PanelVisible);

    TPanelFrameLayout& own = l.AddFrameForPanel("Own");
    EXPECT_EQ(l.FrameLayoutOfPanel("OWN"), &own);
    EXPECT_FALSE(own.Panel(0)->PanelVisible);
    l.RemovePanel("pinned");
    EXPECT_EQ(PanelNames(*l.Frame(1)), "New");
    // Whichever call runs first adds the bar and the other finds it, so the order of evaluation
    // does not matter.
    EXPECT_EQ(&l.FindOrAddBarLayout("B"), &l.FindOrAddBarLayout("b"));
    EXPECT_EQ(l.BarCount(), 1);
}

TEST(PanelLayout, DockPermissionsBySite) {
    TPanelLayout p;
    p.CanDockHorizontally = false;
    p.CanDockVertically = true;
    EXPECT_FALSE(PanelCanDockAtSite(p, dsTop));
    EXPECT_FALSE(PanelCanDockAtSite(p, dsBottom));
    EXPECT_TRUE(PanelCanDockAtSite(p, dsLeft));
    EXPECT_TRUE(PanelCanDockAtSite(p, dsRight));
    p.CanDockVertically = false;
    // With both permissions off the panel can still float, because dsNone asks for neither.
    EXPECT_TRUE(PanelCanDockAtSite(p, dsNone));
    for (int site = 0; site <= 4; ++site)
        EXPECT_EQ(DockingStyleToDockSite(DockSiteToDockingStyle(site)), site);
    // A value outside the known docking styles falls back to dsNone.
    EXPECT_EQ(DockingStyleToDockSite(9), dsNone);
}

// Within one merge, what the merge added is found again: later frames, panels and bars of the
// other layout that repeat a name or a frame place go where the first one went.
TEST(ToolsLayoutMerge, RepeatsInTheOtherLayoutMeetWhatTheMergeAddedFirst) {
    TToolsLayout mine, other;
    AddFrame(mine, fsDocked, dsLeft, {"Projects"});
    // "Third" below goes to the first of the two left frames, while "second" is found by name in
    // this one and stays here.
    AddFrame(mine, fsDocked, dsLeft, {"Second"});  // a second frame at the same place
    // No right frame exists yet, so the merge adds one with "New". The repeated "new" then finds
    // that panel and gives it just the hotkey F5.
    AddFrame(other, fsDocked, dsRight, {"New", "new"}).Panel(1)->PanelHotkey = "F5";
    AddFrame(other, fsDocked, dsRight, {"Later"});
    // "NEW" sits in a left frame here but is already known in the added right frame, so it stays
    // there and its F6 replaces F5.
    AddFrame(other, fsDocked, dsLeft, {"second", "NEW", "Third"}).Panel(1)->PanelHotkey = "F6";
    AddBar(other, "B", "F1");
    AddBar(other, "b", "F2");

    mine.Merge(other);

    ASSERT_EQ(mine.FrameCount(), 3);
    EXPECT_EQ(PanelNames(*mine.Frame(0)), "Projects,Third");
    EXPECT_EQ(PanelNames(*mine.Frame(1)), "Second");
    EXPECT_EQ(PanelNames(*mine.Frame(2)), "New,Later");
    EXPECT_EQ(mine.Frame(2)->Panel(0)->PanelHotkey, "F6");
    ASSERT_EQ(mine.BarCount(), 1);
    EXPECT_EQ(mine.Bar(0)->BarHotkey, "F2");
}
