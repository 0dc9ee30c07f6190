// Bars and the tools layout: rows shown from the top row down and hidden the other way, bar
// positions captured and applied again, inactive bars, rebuilds that keep bars and frame bars,
// and trees shown as pop-up menus.
#include "CommandsFixture.h"

#include "gui/model/barbuilder/BarBuilder.h"
#include "gui/model/barbuilder/BarText.h"
#include "gui/model/bars/PopupMenu.h"
#include "host/resources/ProcessLauncher.h"
#include "host/resources/ProcessLauncherTree.h"

namespace qevtest {
namespace {

// Builds bars from a TToolsLayout in a test window's BarManager and checks them by name, by dock
// values and by the order of their visibility changes. Each test sets the layout entries it
// depends on before BuildBars, RebuildBars or ShowOneBar runs, since those calls take rows, sides
// and active flags from it. CaptureBarLayouts goes the other way, from bars to layout, and
// ApplyBarLayout puts one entry back on one bar. The fixture extends the test kind after the base
// set-up and shares events_ between the recorder and the test that compares it.
class CommandsLayout : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        // A third bar for the kind, so three rows can be told apart.
        Kind("TESTDOC").SetBarType("HKTest", qev::btToolbar);
    }
    // Connect before the first BuildBars, or the early shows are missing from events_. The owner
    // is the connection's context object, so the connection ends with it. The sign is read from
    // the bar when the signal arrives, because the signal itself carries just the id.
    void RecordVisibility(TestWindow& w) {
        QObject::connect(
            &w.manager, &qev::bars::BarManager::BarVisibleChanged, &w.owner,
            [&w, this](qev::bars::BarId id) {
                qev::bars::Bar* bar = w.manager.FindBar(id);
                events_.push_back((bar->Visible() ? "+" : "-") + bar->Name().toStdString());
            });
    }
    std::vector<std::string> events_;
};

TEST_F(CommandsLayout, BarsShowFromRowZeroUpAndHideFromTheHighestRowDown) {
    TestWindow w;
    qev::TToolsLayout layout;
    // The entries are added in row order 0, 2, 1, so neither the order of insertion nor the order
    // of names gives the expected result by chance.
    layout.FindOrAddBarLayout("MNTestMenu").BarDockRow = 0;
    layout.FindOrAddBarLayout("TLTest").BarDockRow = 2;
    layout.FindOrAddBarLayout("HKTest").BarDockRow = 1;
    RecordVisibility(w);
    qev::BuildBars(w.manager, Kind("TESTDOC"), layout, false, w);
    qev::HideResourceBars(w.manager);
    // Rows 0, 1, 2 are MNTestMenu, HKTest, TLTest. Showing follows that order and hiding reverses
    // it, so one list of six events covers both directions.
    EXPECT_EQ(events_, (std::vector<std::string>{"+MNTestMenu", "+HKTest", "+TLTest", "-TLTest",
                                                 "-HKTest", "-MNTestMenu"}));
}

TEST_F(CommandsLayout, AFloatingBarComesBackWhereItWasAndDockOffsetsFollowTheSide) {
    TestWindow w;
    qev::TToolsLayout layout;
    qev::TBarLayout& tools = layout.FindOrAddBarLayout("TLTest");
    // With no dock site the three float values below decide the place, and no dock row or offset
    // is set for this bar.
    tools.BarDockSite = qev::dsNone;
    tools.BarFloatLeft = 310;
    tools.BarFloatTop = 220;
    tools.BarFloatWidth = 140;
    qev::TBarLayout& menu = layout.FindOrAddBarLayout("MNTestMenu");
    menu.BarDockSite = qev::dsLeft;
    menu.BarDockOffset = 37;
    menu.BarDockRow = 1;
    qev::BuildBars(w.manager, Kind("TESTDOC"), layout, false, w);
    qev::bars::Bar* bar = w.manager.BarByName("TLTest");
    EXPECT_EQ(bar->Docking(), qev::bars::DockingStyle::None);
    qev::bars::Bar* left = w.manager.BarByName("MNTestMenu");
    EXPECT_EQ(left->Docking(), qev::bars::DockingStyle::Left);
    // One layout offset serves all sides. On the left side it runs down the edge, so 37 arrives as
    // DockedTop and not as DockedLeft.
    EXPECT_EQ(left->DockedTop(), 37);

    qev::TToolsLayout captured;
    // The flags start as false although both bars were just built from active entries. A capture
    // that derived the flag from the bar would turn them to true and be noticed below.
    for (const char* name : {"TLTest", "MNTestMenu"})
        captured.FindOrAddBarLayout(name).BarActive = false;
    qev::CaptureBarLayouts(w.manager, captured);
    const qev::TBarLayout& c = *captured.BarLayoutByName("TLTest");
    EXPECT_EQ(c.BarState, qev::bsFloating);
    EXPECT_EQ(c.BarDockSite, qev::dsNone);
    EXPECT_EQ(std::make_tuple(c.BarFloatLeft, c.BarFloatTop, c.BarFloatWidth),
              std::make_tuple(310, 220, 140));
    EXPECT_FALSE(c.BarActive);  // capture leaves the active flag alone
    const qev::TBarLayout& m = *captured.BarLayoutByName("MNTestMenu");
    EXPECT_EQ(std::make_tuple(m.BarState, m.BarDockSite, m.BarDockRow, m.BarDockOffset),
              std::make_tuple(int(qev::bsDocked), int(qev::dsLeft), 1, 37));

    // A second window has its own manager, and AddBar gives a bar that no layout has touched, so
    // 310, 220 and 140 can only come from the captured entry.
    TestWindow again;
    qev::bars::Bar& rebuilt = again.manager.AddBar("TLTest");
    qev::ApplyBarLayout(rebuilt, c);
    EXPECT_EQ(rebuilt.Docking(), qev::bars::DockingStyle::None);
    EXPECT_EQ(std::make_tuple(rebuilt.FloatLeft(), rebuilt.FloatTop(), rebuilt.FloatClientWidth()),
              std::make_tuple(310, 220, 140));
}

TEST_F(CommandsLayout, AnInactiveBarIsNotBuiltUntilSwitchedOn) {
    TestWindow w;
    qev::TToolsLayout layout;
    layout.FindOrAddBarLayout("TLTest").BarActive = false;
    qev::BuildBars(w.manager, Kind("TESTDOC"), layout, false, w);
    EXPECT_EQ(w.manager.BarByName("TLTest"), nullptr);
    // The entry is changed in place and must be active before ShowOneBar gets it. The same entry
    // is passed again for the other two names, so those calls differ in the tree name alone.
    qev::TBarLayout& tools = *layout.BarLayoutByName("TLTest");
    tools.BarActive = true;
    qev::ShowOneBar(w.manager, Resources(), "TLTest", tools, w);
    ASSERT_NE(w.manager.BarByName("TLTest"), nullptr);
    EXPECT_TRUE(w.manager.BarByName("TLTest")->Visible());
    // Switched on by name, the main menu bar loses its role; a name that is no tree does nothing.
    qev::ShowOneBar(w.manager, Resources(), "MNTestMenu", tools, w);
    EXPECT_FALSE(w.manager.BarByName("MNTestMenu")->IsMainMenu());
    qev::ShowOneBar(w.manager, Resources(), "NoSuchTree", tools, w);
    EXPECT_EQ(w.manager.BarByName("NoSuchTree"), nullptr);
}

TEST_F(CommandsLayout, RebuildsKeepBarsItemsAndPositionsAndNeverTouchFrameBars) {
    TestWindow w;
    qev::TToolsLayout layout;
    // This bar is added by hand and has a Tree tag like a bar made from resources. The frame flag
    // is what sets it apart, and it has to stay visible through each rebuild below.
    qev::bars::Bar& frame = w.manager.AddBar("Frame");
    frame.SetHoldsFrame(true);
    frame.SetTag(qev::bars::ItemTag{qev::bars::TagKind::Tree, "Frame", 0});
    frame.SetVisible(true);
    qev::BuildBars(w.manager, Kind("TESTDOC"), layout, false, w);
    qev::bars::Bar* tools = w.manager.BarByName("TLTest");
    // The id serves as evidence: had a rebuild made new items, the first link would report another
    // id even if its caption were the same.
    const qev::bars::ItemId firstItem = tools->Links().At(0).ItemIdent();
    // The new position is set on the bar alone and not captured into the layout. Finding 480 after
    // two rebuilds shows that a kept bar is not moved back to its layout position.
    tools->SetDockedLeft(480);  // the user moved the bar

    // A tab switch to a document of the default kind and back.
    qev::RebuildBars(w.manager, Kind("DefaultEditor"), layout, false, w);
    // The bar of the other kind is hidden, not deleted, which is why the tools pointer can be used
    // again after the switch back.
    EXPECT_FALSE(tools->Visible());
    EXPECT_TRUE(w.manager.BarByName("MNDefaultMenu")->Visible());
    EXPECT_TRUE(frame.Visible());
    qev::RebuildBars(w.manager, Kind("TESTDOC"), layout, false, w);
    EXPECT_TRUE(tools->Visible());
    EXPECT_FALSE(w.manager.BarByName("MNDefaultMenu")->Visible());
    EXPECT_EQ(w.manager.BarByName("TLTest"), tools);
    EXPECT_EQ(tools->Links().At(0).ItemIdent(), firstItem);
    EXPECT_EQ(tools->DockedLeft(), 480);
    EXPECT_TRUE(frame.Visible());

    // Resources of the kind changed: the bars are emptied and filled again.
    qev::ClearBarsOfKind(w.manager, Kind("TESTDOC"));
    // Clearing removes the links and frees the item behind the first one, but the bar object
    // stays, so the same pointer is filled again by the next rebuild.
    EXPECT_EQ(tools->Links().Count(), 0);
    EXPECT_EQ(w.manager.FindItem(firstItem), nullptr);
    qev::RebuildBars(w.manager, Kind("TESTDOC"), layout, false, w);
    EXPECT_EQ(qev::BarText(*tools), "Test Tools[&Echo,|,Zoom &In,Zoom]");
}

TEST_F(CommandsLayout, ATreeAsPopupLeavesOutHiddenCommandsAndFreesItsItems) {
    TestWindow w;
    ASSERT_TRUE(Resources().FindLauncher("PLTestWave")->SetField("DefaultVisible", "False"));
    std::string shown;
    std::vector<qev::bars::ItemId> items;
    // The callback runs while the menu exists. It copies the text and the ids, not item pointers,
    // because the items are gone once the call returns and an id can still be looked up then.
    qev::ShowTreeAsPopup(w.manager, *Resources().FindTree("MNTestFile"), w,
                         [&](qev::bars::PopupMenu& menu) {
                             shown = qev::LinksText(menu.Links());
                             for (int i = 0; i < menu.Links().Count(); ++i)
                                 items.push_back(menu.Links().At(i).ItemIdent());
                         });
    EXPECT_EQ(shown, "&Echo,|,-");
    // Without this guard an empty list would let the loop below pass without checking a single
    // item.
    ASSERT_FALSE(items.empty());
    for (qev::bars::ItemId id : items)
        if (id) EXPECT_EQ(w.manager.FindItem(id), nullptr);

    // Nothing to show: no pop-up at all.
    ASSERT_TRUE(Resources().FindLauncher("PLTestEcho")->SetField("DefaultVisible", "False"));
    // Only the callback sets this flag, so false after the call proves that the callback was not
    // run.
    bool popped = false;
    qev::ShowTreeAsPopup(w.manager, *Kind("TESTDOC").GetCustomTree(), w,
                         [&](qev::bars::PopupMenu&) { popped = true; });
    EXPECT_FALSE(popped);
}

}  // namespace
}  // namespace qevtest
