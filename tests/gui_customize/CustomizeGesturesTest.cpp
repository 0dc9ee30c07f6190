// Gestures on the live bars of a window of the test server's kind, applied to the real resource
// model: what each does to the trees and to the user's update records, and that the bars then
// equal bars built afresh from the trees.
#include "CommandsFixture.h"

#include "gui/model/barbuilder/BarBuilder.h"
#include "gui/model/barbuilder/BarText.h"
#include "gui/model/bars/Customizer.h"
#include "gui/model/customize/CommandCategories.h"
#include "gui/model/customize/CustomizeGestures.h"
#include "host/registry/ServerWindowKind.h"
#include "host/resources/ProcessLauncher.h"
#include "host/resources/ProcessLauncherTree.h"
#include "host/resources/ResourceUpdate.h"

#include <functional>

namespace qevtest {
namespace {

using qev::bars::Bar;
using qev::bars::DropOutcome;
using qev::bars::ItemLink;

// Every user record, in the order made: kind, target and what it holds.
std::vector<std::string> UserRecords(qev::ResourceRegistry& r) {
    // Each record becomes one line: kind name and target first, then whatever the matching cast
    // adds. A change adds field=value pairs, an insertion its InsertType and reference IDs, a
    // deletion the deleted ID. An insertion into TLTest in front of SPTLTest1 reads "Insertion
    // TLTest Before SPTLTest1". A record that is none of the three shows only kind and target.
    std::vector<std::string> out;
    for (qev::TResourceUpdate* u : r.UpdateRecords(false)) {
        std::string line = u->GetKindName() + " " + u->TargetID();
        if (auto* c = dynamic_cast<qev::TResourceChange*>(u))
            for (const auto& [field, value] : c->Pairs()) line += " " + field + "=" + value;
        if (auto* i = dynamic_cast<qev::TResourceInsertion*>(u)) {
            line += " " + i->FieldValue("InsertType");
            for (const std::string& ref : i->RefIDs()) line += " " + ref;
        }
        if (auto* d = dynamic_cast<qev::TResourceDeletion*>(u)) line += " " + d->DeleteID();
        out.push_back(line);
    }
    return out;
}

// Holds one customizing window with live bars, the gesture handler under test and the customizer
// that feeds it. The helpers and data are public because the table's lambdas reach them from
// outside the class through a GesturesTest reference.
class GesturesTest : public CommandsTest {
protected:
    // Customize mode is set on the window and on its manager, and the handler is attached, before
    // the bars are built, so every test starts with live bars that already report to the gestures
    // object.
    void SetUp() override {
        CommandsTest::SetUp();
        w.customizing = true;
        w.manager.SetCustomizing(true);
        kind = &Kind("TESTDOC");
        qev::CustomizeGestureHooks hooks;
        // The refresh hook only counts. It rebuilds nothing, so tests that need current bars after
        // a menu command call BuildBars themselves.
        hooks.refreshBars = [this] { ++refreshes; };
        // Stands in for the drop-down editor: true means OK with dropDownCaption, false means
        // cancel. The hook captures this and reads both fields when it is called, so a test can
        // change the answer after SetUp.
        hooks.editDropDown = [this](qev::TPLTree& t) {
            if (dropDownAnswer) t.SetProperties(dropDownCaption, "", "");
            return dropDownAnswer;
        };
        gestures = std::make_unique<qev::CustomizeGestures>(w, *kind, Resources(), hooks);
        w.manager.SetCustomizeHandler(gestures.get());
        qev::BuildBars(w.manager, *kind, layout, true, w);
    }
    void TearDown() override {
        // The manager holds a plain pointer to the gestures object, and gestures is destroyed
        // before w because members go in reverse order of declaration. Detaching the handler first
        // keeps the manager from pointing at a dead object.
        w.manager.SetCustomizeHandler(nullptr);
        CommandsTest::TearDown();
    }

public:
    Bar& BarOf(const char* id) {
        Bar* bar = w.manager.BarByName(id);
        EXPECT_NE(bar, nullptr) << id;
        return *bar;
    }
    // The index counts links, not tree nodes: a separator is a group mark on the link after it. In
    // "Test Tools[&Echo,|,Zoom &In,Zoom]" Echo is 0, Zoom In is 1 and Zoom is 2.
    ItemLink& LinkOf(const char* bar, int index) { return BarOf(bar).Links().At(index); }
    // Gives a tree as caption[children], with | for a separator and nested brackets for a
    // drop-down.
    std::string Tree(const char* id) { return qev::TreeText(*Resources().FindTree(id)); }
    // A command dragged from the Commands page: a temporary item tagged with the launcher.
    DropOutcome DropCommand(const char* launcher, const char* bar, int index,
                            Qt::KeyboardModifiers m = Qt::NoModifier) {
        auto& item = w.manager.CreateItem<qev::bars::ButtonItem>();
        item.SetTag({qev::bars::TagKind::Launcher, launcher, 0});
        const DropOutcome o = customizer.DropItem(item.Id(), &BarOf(bar).Links(), index, m);
        // The temporary item goes before any test compares bars, so what stays on the bar has to
        // come from the drop itself and not from the dragged item.
        w.manager.DestroyItem(item.Id());
        return o;
    }
    // Every bar of the kind built afresh from the trees shows what the live bar shows.
    void ExpectBarsMatchTrees() {
        // The fresh window has its own manager and layout, so building it leaves the live bars as
        // the gesture left them.
        TestWindow fresh;
        qev::TToolsLayout freshLayout;
        qev::BuildBars(fresh.manager, *kind, freshLayout, true, fresh);
        // Only bars that come from the trees are walked. A bar that exists in the live window
        // alone, such as "Plain", is not compared.
        for (Bar* bar : fresh.manager.Bars()) {
            SCOPED_TRACE(bar->Name().toStdString());
            Bar* live = w.manager.BarByName(bar->Name());
            ASSERT_NE(live, nullptr);
            EXPECT_EQ(qev::BarText(*live), qev::BarText(*bar));
        }
    }

    TestWindow w;
    qev::TToolsLayout layout;
    qev::TServerWindowKind* kind = nullptr;
    std::unique_ptr<qev::CustomizeGestures> gestures;
    // Built from w.manager in its initializer, so w has to stay declared above it.
    qev::bars::Customizer customizer{w.manager};
    int refreshes = 0;
    bool dropDownAnswer = true;
    std::string dropDownCaption = "Mine";
};

// One row of the table: run performs a single gesture and returns its outcome, and the other
// fields hold the state expected afterwards.
struct GestureCase {
    const char* name;
    std::function<DropOutcome(GesturesTest&)> run;
    DropOutcome outcome;
    const char* toolsTree;  // TLTest afterwards
    // Compared in the order the records were made; an empty list means the gesture left no record.
    std::vector<std::string> records;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GestureCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const GestureCase& c, std::ostream* os) { *os << c.name; }

class GestureTableTest : public GesturesTest, public ::testing::WithParamInterface<GestureCase> {};

// The live bars are compared without a rebuild in between, so a gesture that changed the tree but
// not the bar, or the bar but not the tree, fails here.
TEST_P(GestureTableTest, ChangesTheTreesAndRecordsWhatTheUserDid) {
    const GestureCase& c = GetParam();
    EXPECT_EQ(c.run(*this), c.outcome);
    EXPECT_EQ(Tree("TLTest"), c.toolsTree);
    EXPECT_EQ(UserRecords(Resources()), c.records);
    ExpectBarsMatchTrees();
}

// Each case starts from "Test Tools[&Echo,|,Zoom &In,Zoom]", whose links are 0 to 2, so a drop at
// index 3 lands at the end. The case names become part of the test names and may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Gestures, GestureTableTest,
    ::testing::Values(
        // Before the group mark of the item it lands on: the mark stays with that item.
        GestureCase{"CommandOntoSystemToolbar",
                    [](GesturesTest& t) { return t.DropCommand("PLTestWave", "TLTest", 1); },
                    DropOutcome::Added,
                    "Test Tools[&Echo,&Wave,|,Zoom &In,Zoom]",
                    {"Insertion TLTest Before SPTLTest1"}},
        GestureCase{"CommandAtTheEnd",
                    [](GesturesTest& t) { return t.DropCommand("PLTestWave", "TLTest", 3); },
                    DropOutcome::Added,
                    "Test Tools[&Echo,|,Zoom &In,Zoom,&Wave]",
                    {"Insertion TLTest After LKTLTestZoomBox"}},
        GestureCase{"MoveWithoutCtrl",
                    [](GesturesTest& t) {
                        // Index 3 is counted while Echo is still at 0, and Echo ends up last. The
                        // insertion is recorded before the deletion. The separator belongs to Zoom
                        // In, so it stays and now leads the tree.
                        return t.customizer.DropLink(t.LinkOf("TLTest", 0),
                                                     &t.BarOf("TLTest").Links(), 3, Qt::NoModifier);
                    },
                    DropOutcome::Moved,
                    "Test Tools[|,Zoom &In,Zoom,&Echo]",
                    {"Insertion TLTest After LKTLTestZoomBox", "Deletion TLTest LKTLTestEcho"}},
        GestureCase{"CtrlCopyClonesTheCommand",
                    [](GesturesTest& t) {
                        // The same drop as the plain move, but Ctrl leaves the source in place:
                        // the outcome is Added, not Moved, and there is no deletion record.
                        return t.customizer.DropLink(t.LinkOf("TLTest", 0),
                                                     &t.BarOf("TLTest").Links(), 3,
                                                     Qt::ControlModifier);
                    },
                    DropOutcome::Added,
                    "Test Tools[&Echo,|,Zoom &In,Zoom,&Echo]",
                    {"Insertion TLTest After LKTLTestZoomBox"}},
        GestureCase{"DropAwayFromEveryBar",
                    [](GesturesTest& t) {
                        // Null links mean that the drop hit no bar. Without Ctrl this removes the
                        // dragged link, here the one to Zoom at index 2.
                        return t.customizer.DropLink(t.LinkOf("TLTest", 2), nullptr, 0,
                                                     Qt::NoModifier);
                    },
                    DropOutcome::Removed,
                    "Test Tools[&Echo,|,Zoom &In]",
                    {"Deletion TLTest LKTLTestZoomBox"}},
        GestureCase{"CtrlDropAwayChangesNothing",
                    [](GesturesTest& t) {
                        // Ctrl asks for a copy, and away from every bar there is nowhere to put
                        // one, so the source link stays too.
                        return t.customizer.DropLink(t.LinkOf("TLTest", 2), nullptr, 0,
                                                     Qt::ControlModifier);
                    },
                    DropOutcome::Nothing,
                    "Test Tools[&Echo,|,Zoom &In,Zoom]",
                    {}},
        // A bar no tree stands behind takes nothing, and the moved link stays where it was.
        GestureCase{"MoveOntoABarWithoutTree",
                    [](GesturesTest& t) {
                        // The bar is added straight to the manager, so no tree has its name. The
                        // refusal has to come before the source is deleted, or Echo would be lost
                        // from TLTest.
                        Bar& plain = t.w.manager.AddBar("Plain");
                        return t.customizer.DropLink(t.LinkOf("TLTest", 0), &plain.Links(), 0,
                                                     Qt::NoModifier);
                    },
                    DropOutcome::Refused,
                    "Test Tools[&Echo,|,Zoom &In,Zoom]",
                    {}},
        GestureCase{"CommandDroppedAwayFromEveryBarChangesNothing",
                    [](GesturesTest& t) {
                        // DropCommand passes the links of a bar on every call, so this case makes
                        // its own tagged item to be able to pass null.
                        auto& item = t.w.manager.CreateItem<qev::bars::ButtonItem>();
                        item.SetTag({qev::bars::TagKind::Launcher, "PLTestWave", 0});
                        return t.customizer.DropItem(item.Id(), nullptr, 0, Qt::NoModifier);
                    },
                    DropOutcome::Nothing,
                    "Test Tools[&Echo,|,Zoom &In,Zoom]",
                    {}},
        GestureCase{"UnknownCommandIsRefused",
                    [](GesturesTest& t) { return t.DropCommand("PLGone", "TLTest", 0); },
                    DropOutcome::Refused,
                    "Test Tools[&Echo,|,Zoom &In,Zoom]",
                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows a Ctrl copy from the bar to the custom tree and back, to show that the copy is a
// launcher of its own and not a second link to Echo.
TEST_F(GesturesTest, ACopiedCommandIsAUserCommandFirstInTheCustomTree) {
    ASSERT_EQ(
        customizer.DropLink(LinkOf("TLTest", 0), &BarOf("TLTest").Links(), 3, Qt::ControlModifier),
        DropOutcome::Added);
    qev::TPLTree* custom = kind->GetCustomTree();
    // The tree has to hold exactly one child, since the next lines take child 0 as the clone's
    // link.
    ASSERT_EQ(custom->GetChildCount(), 1);
    auto* link = dynamic_cast<qev::TPLLink*>(custom->GetItem(0));
    ASSERT_NE(link, nullptr);
    qev::TProcessLauncher* clone = link->GetProcessLauncher();
    ASSERT_NE(clone, nullptr);
    EXPECT_FALSE(clone->System());
    EXPECT_EQ(clone->Caption(), "&Echo");
    EXPECT_EQ(clone->Shortcut1(), "");  // a copy never takes the original's keys
    // The new item on the bar runs the clone.
    auto* node = dynamic_cast<qev::TPLLink*>(qev::NodeOfLink(LinkOf("TLTest", 3), Resources()));
    ASSERT_NE(node, nullptr);
    // Links 0 to 2 are the original Echo, Zoom In and Zoom, so link 3 is the copy. Both Echo
    // commands have the same caption, so only the ID tells which one the link runs.
    EXPECT_EQ(node->PLID(), clone->ID());
}

TEST_F(GesturesTest, ACommandOntoAUserToolbarChangesItDirectly) {
    auto* mine = Resources().Create<qev::TPLTree>("TLMine", false);
    mine->SetProperties("Mine", "", "");
    mine->SetTopLevel(true);
    // The tree has to be made available to the kind before the rebuild, so that a live bar named
    // TLMine exists for the drop.
    kind->SetBarAvailable("TLMine", true);
    qev::BuildBars(w.manager, *kind, layout, true, w);
    EXPECT_EQ(DropCommand("PLTestZoomOut", "TLMine", 0), DropOutcome::Added);
    EXPECT_EQ(Tree("TLMine"), "Mine[Zoom &Out]");
    // A user's own tree is edited in place. Update records describe changes to installed trees
    // such as TLTest, so none is made here.
    EXPECT_TRUE(UserRecords(Resources()).empty());
    ExpectBarsMatchTrees();
}

TEST_F(GesturesTest, ADropIntoADropDownGoesIntoItsTree) {
    // The main menu leads with no system menu here; its second link is the View drop-down.
    ItemLink& view = LinkOf("MNTestMenu", 1);
    auto* sub = dynamic_cast<qev::bars::SubItem*>(view.Item());
    ASSERT_NE(sub, nullptr);
    auto& item = w.manager.CreateItem<qev::bars::ButtonItem>();
    item.SetTag({qev::bars::TagKind::Launcher, "PLTestWave", 0});
    // The target is the link list of the drop-down, not that of the menu bar, so the record below
    // names MNTestView and not MNTestMenu.
    EXPECT_EQ(customizer.DropItem(item.Id(), &sub->Links(), 0, Qt::NoModifier), DropOutcome::Added);
    w.manager.DestroyItem(item.Id());
    // Index 0 puts Wave ahead of the nested Zoom drop-down, and the record refers to that
    // neighbour by the ID of its tree, MNTestZoom.
    EXPECT_EQ(Tree("MNTestView"), "&View[&Wave,&Zoom[Zoom &In,Zoom &Out],|,&Echo]");
    EXPECT_EQ(UserRecords(Resources()),
              std::vector<std::string>{"Insertion MNTestView Before MNTestZoom"});
    ExpectBarsMatchTrees();
}

// The steps build on one another: each starts from the tree the step before it left. Links are
// counted without separators, so link 1 is Zoom In and link 2 is Zoom throughout.
TEST_F(GesturesTest, BeginGroupAddsAndRemovesTheSeparatorBeforeTheItem) {
    struct Step {
        int link;
        const char* tree;
    };
    // TLTest: Echo, | Zoom In, Zoom.
    const std::vector<Step> steps{
        {2, "Test Tools[&Echo,|,Zoom &In,|,Zoom]"},  // on: a separator before Zoom
        {1, "Test Tools[&Echo,Zoom &In,|,Zoom]"},    // off: the installed separator goes
        {0, "Test Tools[|,&Echo,Zoom &In,|,Zoom]"},  // the first item too
        {0, "Test Tools[&Echo,Zoom &In,|,Zoom]"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.tree);
        // The link is looked up again in each pass, so it belongs to the bar as last rebuilt.
        EXPECT_TRUE(customizer.ToggleBeginGroup(LinkOf("TLTest", s.link)));
        EXPECT_EQ(Tree("TLTest"), s.tree);
        qev::BuildBars(w.manager, *kind, layout, true, w);
        ExpectBarsMatchTrees();
    }
    // While the temporary drag item is made, a group mark changes no tree.
    gestures->SetMakingDragItem(true);
    // Zoom In has no separator at this point, so a toggle that reached the tree would add one
    // before it. The call still returns true, and the unchanged tree text shows that the handler
    // ignored the mark.
    EXPECT_TRUE(customizer.ToggleBeginGroup(LinkOf("TLTest", 1)));
    EXPECT_EQ(Tree("TLTest"), "Test Tools[&Echo,Zoom &In,|,Zoom]");
}

TEST_F(GesturesTest, PopupEntriesFollowWhatMayBeModified) {
    auto* system = Resources().Create<qev::TPLTree>(qev::kSystemMenuTree, true);
    auto* sysLink = Resources().Create<qev::TPLLink>("LKSys", true);
    sysLink->SetPLID("PLTestWave");
    system->AddChild(sysLink);
    // The menu bar is removed so that the rebuild makes it anew with the system menu at index 0.
    // That moves the drop-downs up by one, so link 1 is File in this test.
    w.manager.RemoveBar(BarOf("MNTestMenu").Id());
    qev::BuildBars(w.manager, *kind, layout, true, w);
    ItemLink& systemMenu = LinkOf("MNTestMenu", 0);
    auto* systemSub = dynamic_cast<qev::bars::SubItem*>(systemMenu.Item());
    ASSERT_NE(systemSub, nullptr);
    using qev::bars::CustomizeCommand;
    // Gives one digit for each popup entry, in the order of CustomizeMenuEntries, with 1 for
    // enabled. "100111" therefore means that the second and third entries are off.
    const auto enabled = [&](ItemLink* link) {
        const qev::bars::CustomizeMenuState s = customizer.MenuState(link);
        std::string out;
        for (const auto& e : qev::bars::CustomizeMenuEntries())
            out += s.Enabled(e.command) ? '1' : '0';
        return out;
    };
    Bar& plain = w.manager.AddBar("Plain");
    ItemLink& loose = plain.Links().Add();
    EXPECT_EQ(enabled(&systemMenu), "000000");
    EXPECT_EQ(enabled(&systemSub->Links().At(0)), "000000");  // inside the system menu too
    EXPECT_EQ(enabled(&loose), "000000");                     // no node behind it
    EXPECT_EQ(enabled(&LinkOf("TLTest", 0)), "111111");       // a command
    EXPECT_EQ(enabled(&LinkOf("MNTestMenu", 1)), "100111");   // a drop-down has no action
    EXPECT_EQ(enabled(nullptr), "100000");                    // an empty part of a bar
}

// The drop-down has to exist before the editor can fill it in, so a cancel must free it again; the
// resource count shows whether it did.
TEST_F(GesturesTest, InsertDropDownAppendsToTheMenuOrLeavesNothingOnCancel) {
    const std::size_t before = Resources().Count();
    dropDownAnswer = false;
    // Run returns true on cancel as well, so the result does not tell the two cases apart. The
    // resource count and the refresh counter do.
    EXPECT_TRUE(customizer.Run(qev::bars::CustomizeCommand::InsertDropDown, nullptr));
    EXPECT_EQ(Resources().Count(), before);
    EXPECT_EQ(refreshes, 0);

    dropDownAnswer = true;
    EXPECT_TRUE(customizer.Run(qev::bars::CustomizeCommand::InsertDropDown, nullptr));
    // With no link given, the drop-down goes to the end of the main menu, after MNTestView. Its
    // caption comes from the hook and it starts empty, hence "Mine[]".
    EXPECT_EQ(Tree("MNTestMenu"),
              "Test Menu[&File[&Echo,|,&Wave],&View[&Zoom[Zoom &In,Zoom &Out],|,&Echo],Mine[]]");
    EXPECT_EQ(UserRecords(Resources()),
              std::vector<std::string>{"Insertion MNTestMenu After MNTestView"});
    // Exactly one, because the cancelled attempt asked for no refresh.
    EXPECT_EQ(refreshes, 1);
}

// Both commands put a second entry beside the chosen one, and the trees read alike, so the child
// count of the custom tree is what tells a shared launcher from a cloned one.
TEST_F(GesturesTest, InsertLinkSharesTheCommandAndInsertDuplicateClonesIt) {
    EXPECT_TRUE(customizer.Run(qev::bars::CustomizeCommand::InsertLink, &LinkOf("TLTest", 2)));
    EXPECT_EQ(Tree("TLTest"), "Test Tools[&Echo,|,Zoom &In,Zoom,Zoom]");
    EXPECT_EQ(kind->GetCustomTree()->GetChildCount(), 0);
    qev::BuildBars(w.manager, *kind, layout, true, w);
    EXPECT_TRUE(customizer.Run(qev::bars::CustomizeCommand::InsertDuplicate, &LinkOf("TLTest", 0)));
    // The second Echo goes on the same side of the separator as the first, so the group of Zoom In
    // is unchanged.
    EXPECT_EQ(Tree("TLTest"), "Test Tools[&Echo,&Echo,|,Zoom &In,Zoom,Zoom]");
    EXPECT_EQ(kind->GetCustomTree()->GetChildCount(), 1);
}

// Walks through the deletion of a user command: clone it, put it in the custom tree and on a
// system toolbar, then take out its links and free it.
TEST_F(GesturesTest, DeletingACommandLeavesNoLinkToItOnAnyBar) {
    qev::TProcessLauncher* mine = Resources().FindLauncher("PLTestWave")->Clone();
    qev::AddToCustomTree(*kind, *mine);
    ASSERT_EQ(DropCommand(mine->ID().c_str(), "TLTest", 0), DropOutcome::Added);
    const std::string id = mine->ID();
    // The links go first, because RemoveLauncherLinks needs the launcher alive to know which links
    // to take. Freeing it earlier would also leave links to a missing command in the trees.
    for (qev::TPLTree* tree : Resources().CollectResources<qev::TPLTree>())
        if (tree->TopLevel()) tree->RemoveLauncherLinks(*mine);
    Resources().Free(mine);
    EXPECT_EQ(Tree("TLTest"), "Test Tools[&Echo,|,Zoom &In,Zoom]");
    // The live bars still show the freed command, so they are cleared before being built again
    // from the cleaned trees.
    qev::ClearBarsOfKind(w.manager, *kind);
    qev::BuildBars(w.manager, *kind, layout, true, w);
    ExpectBarsMatchTrees();
}

}  // namespace
}  // namespace qevtest
