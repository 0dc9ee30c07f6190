// Bars built from the shipped resource file of the host and from the test server's file,
// compared with the trees they come from.
#include "CommandsFixture.h"

#include "gui/model/barbuilder/BarBuilder.h"
#include "gui/model/barbuilder/BarText.h"
#include "host/resources/ProcessLauncherTree.h"
#include "host/resources/RCSFile.h"
#include "host/tokenizer/FileTokenizer.h"

namespace qevtest {
namespace {

using qev::BarText;
using qev::TreeText;

TEST_F(CommandsTest, HostMenusAndToolbarsFollowTheShippedResourceFile) {
    TestWindow w;
    qev::TToolsLayout layout;
    qev::BuildBars(w.manager, Kind("DefaultEditor"), layout, false, w);

    qev::bars::Bar* menu = w.manager.BarByName("MNDefaultMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->IsMainMenu());
    EXPECT_TRUE(menu->Visible());
    EXPECT_EQ(BarText(*menu), TreeText(*Resources().FindTree("MNDefaultMenu")));
    EXPECT_EQ(
        BarText(*menu),
        "Default Menu[&File[&New Window,&Export Design Databases...,|,&Run Process...,|,E&xit],"
        // One launcher per position of the tool bar and panel lists; each shows what is there.
        "&View[&Toolbars[Toolbar 1,Toolbar 2,Toolbar 3,Toolbar 4,Toolbar 5,Toolbar 6,Toolbar 7,"
        "Toolbar 8],Pa&nels[Panel 1,Panel 2,Panel 3,Panel 4,Panel 5,Panel 6,Panel 7,Panel 8],"
        "&Status Bar,&Process Status Bar,|,&Customize...],"
        "&Window[Arrange All Windows &Horizontally,Arrange All Windows &Vertically,|,&Tile "
        "Documents,"
        "Tile Documents H&orizontally,&Cascade Documents,|,Ne&xt View,&Previous View],"
        "&Help[&Servers...,|,&About Veltrana...]]");
    qev::bars::Bar* tools = w.manager.BarByName("TLStandard");
    ASSERT_NE(tools, nullptr);
    EXPECT_FALSE(tools->IsMainMenu());
    EXPECT_EQ(BarText(*tools), TreeText(*Resources().FindTree("TLStandard")));
    EXPECT_EQ(BarText(*tools),
              "Standard[&New Window,&Run Process...,|,&Customize...,&About Veltrana...]");
    // The shortcut table is not a bar outside customising, but every bar got a layout.
    EXPECT_EQ(w.manager.BarByName("HKDefault"), nullptr);
    for (const char* name : {"MNDefaultMenu", "TLStandard", "HKDefault"})
        EXPECT_NE(layout.BarLayoutByName(name), nullptr) << name;
}

TEST_F(CommandsTest, TestServerBarsFollowItsResourceFileAndShortcutTablesShowWhileCustomising) {
    TestWindow w;
    qev::TToolsLayout layout;
    qev::BuildBars(w.manager, Kind("TESTDOC"), layout, false, w);
    qev::bars::Bar* menu = w.manager.BarByName("MNTestMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(BarText(*menu), TreeText(*Resources().FindTree("MNTestMenu")));
    EXPECT_EQ(BarText(*menu),
              "Test Menu[&File[&Echo,|,&Wave],&View[&Zoom[Zoom &In,Zoom &Out],|,&Echo]]");
    qev::bars::Bar* tools = w.manager.BarByName("TLTest");
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(BarText(*tools), "Test Tools[&Echo,|,Zoom &In,Zoom]");
    EXPECT_EQ(w.manager.BarByName("HKTest"), nullptr);

    // Customising: the shortcut table becomes a bar holding only commands with a shortcut; a
    // command without one keeps its place but shows nothing.
    w.customizing = true;
    qev::RebuildBars(w.manager, Kind("TESTDOC"), layout, true, w);
    qev::bars::Bar* table = w.manager.BarByName("HKTest");
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->Visible());
    EXPECT_EQ(BarText(*table), "Test Shortcuts[&Echo,-,&Wave]");
}

// The node rule on small trees: separators mark the next link, links without an item keep
// their place, a main menu leads with the system menu.
TEST_F(CommandsTest, NodesBecomeLinksBySeparatorAndMissingLauncherRules) {
    const char* rules =
        "Tree MNSystemMenu Caption='Sys' \n  Link LKSys PLID='PLTestWave' \n  End\nEnd\n"
        "Tree TRThree Caption='T' \n  Separator S1 \n  End\n  Separator S2 \n  End\n  Separator S3 "
        "\n  End\n"
        "  Link L1 PLID='PLTestEcho' \n  End\n  Separator S4 \n  End\nEnd\n"
        "Tree TRMissing Caption='T' \n  Link L2 PLID='PLNobody' \n  End\n  Separator S5 \n  End\n"
        "  Link L3 PLID='PLTestEcho' \n  End\nEnd\n";
    qev::TRCSFile file(Resources(), "Rules.RCS");
    ASSERT_TRUE(file.LoadFrom(qev::TokenizerInput::FromText("Rules.RCS", rules), true));
    struct Case {
        const char* tree;
        bool mainMenu, shortcutsOnly;
        const char* expected;
    } cases[] = {
        {"TRThree", false, false, "T[|,&Echo]"},
        {"TRMissing", false, false, "T[-,|,&Echo]"},
        {"TRMissing", true, false, "T[Sys[&Wave],-,|,&Echo]"},
        {"MNTestZoom", false, true, "&Zoom[Zoom &In,-]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tree);
        TestWindow w;
        qev::bars::Bar& bar = w.manager.AddBar(c.tree);
        qev::TPLTree* tree = Resources().FindTree(c.tree);
        ASSERT_NE(tree, nullptr);
        bar.SetCaption(QString::fromStdString(tree->Caption()));
        qev::FillBar(*tree, bar, c.shortcutsOnly, c.mainMenu, w);
        EXPECT_EQ(BarText(bar), c.expected);
    }
}

TEST_F(CommandsTest, NodeIndexOfLinkPointsBackIntoTheTree) {
    const char* text =
        "Tree TRIndex Caption='T' \n  Separator S1 \n  End\n  Link A PLID='PLTestEcho' \n  End\n"
        "  Separator S2 \n  End\n  Separator S3 \n  End\n  Link B PLID='PLTestWave' \n  End\n"
        "  Link C PLID='PLTestZoomIn' \n  End\nEnd\n";
    qev::TRCSFile file(Resources(), "Index.RCS");
    ASSERT_TRUE(file.LoadFrom(qev::TokenizerInput::FromText("Index.RCS", text), true));
    qev::TPLTree& tree = *Resources().FindTree("TRIndex");
    TestWindow w;
    qev::bars::Bar& bar = w.manager.AddBar("TRIndex");
    qev::FillBar(tree, bar, false, false, w);
    ASSERT_EQ(bar.Links().Count(), 3);
    // Nodes: 0 S1, 1 A, 2 S2, 3 S3, 4 B, 5 C. A and B carry group marks.
    struct Case {
        int link;
        bool flag;
        int expected;
    } cases[] = {{0, true, 1},  {0, false, 1}, {1, true, 2},
                 {1, false, 4}, {2, false, 5}, {2, true, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(qev::NodeIndexOfLink(tree, bar.Links().At(c.link), c.flag), c.expected)
            << "link " << c.link << " flag " << c.flag;

    // A main menu without a system menu tree: links and nodes are in step.
    qev::TToolsLayout layout;
    qev::TPLTree& menuTree = *Resources().FindTree("MNTestMenu");
    qev::BuildBars(w.manager, Kind("TESTDOC"), layout, false, w);
    qev::bars::Bar* menu = w.manager.BarByName("MNTestMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(qev::NodeIndexOfLink(menuTree, menu->Links().At(1), false), 1);
    EXPECT_EQ(qev::NodeOfLink(menu->Links().At(1), Resources())->ID(), "MNTestView");
    qev::bars::BarItem* view = menu->Links().At(1).Item();
    auto* sub = dynamic_cast<qev::bars::SubItem*>(view);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(qev::TreeOfLinks(sub->Links().At(0), Resources())->ID(), "MNTestView");
    EXPECT_EQ(qev::TreeOfLinks(menu->Links().At(0), Resources())->ID(), "MNTestMenu");

    // With the system menu leading the main menu, the menu's own first link is node 0.
    qev::TRCSFile system(Resources(), "System.RCS");
    ASSERT_TRUE(system.LoadFrom(
        qev::TokenizerInput::FromText("System.RCS", "Tree MNSystemMenu Caption='Sys' \nEnd\n"),
        true));
    qev::ClearBarsOfKind(w.manager, Kind("TESTDOC"));
    qev::RebuildBars(w.manager, Kind("TESTDOC"), layout, false, w);
    EXPECT_EQ(BarText(*menu),
              "Test Menu[Sys[],&File[&Echo,|,&Wave],&View[&Zoom[Zoom &In,Zoom &Out],|,&Echo]]");
    EXPECT_EQ(qev::NodeIndexOfLink(menuTree, menu->Links().At(1), false), 0);
    EXPECT_EQ(qev::NodeIndexOfLink(menuTree, menu->Links().At(2), false), 1);
}

}  // namespace
}  // namespace qevtest
