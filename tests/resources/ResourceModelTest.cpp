/*
 * Builds resource trees in a registry, by hand or from a fixture file, and checks how they are
 * named, copied, edited, searched and taken apart. Edits to a system tree take effect at once but
 * are also kept as update records, which can be reverted; edits to a user tree are made directly.
 * Most results are compared through TreeText, which prints ID'caption'(children), a popup key in
 * square brackets, a link as ID>launcher'caption' and a separator with a leading minus.
 * CheckRegistryInvariants then confirms that the registry is still consistent.
 */
#include <gtest/gtest.h>

#include "ResourceTestSupport.h"
#include "host/resources/ProcessLauncher.h"
#include "host/resources/ProcessLauncherTree.h"
#include "host/resources/ResourceText.h"
#include "host/resources/ResourceUpdate.h"
#include "host/shortcuts/HotkeyStrings.h"
#include "support/ScriptedPrompts.h"

using namespace qev;
using qevtest::RcsFixture;

namespace {

// A store with one fixture file already loaded as a system file. Both members are built before the
// constructor body runs, so the scripted prompts are in place when loading starts.
struct Loaded {
    ResourceStore store;
    qevtest::ScriptedPrompts prompts;
    explicit Loaded(const char* file = "good/Client.RCS") {
        const auto r = store.LoadFile(RcsFixture(file), true);
        EXPECT_TRUE(r.Clean()) << file;
    }
    ResourceRegistry& reg() { return store.Registry(); }
    TPLTree& tree(const char* id) {
        TPLTree* t = reg().FindTree(id);
        EXPECT_NE(t, nullptr) << id;
        return *t;
    }
};

}  // namespace

// A taken ID gets the first free number, with case ignored in the comparison but kept in the
// result: after File and File1, asking for file gives file2, because file1 would clash with File1.
TEST(ResourceRegistry, UniqueIdsIgnoreCaseAndUserNumbersAreNeverReused) {
    ResourceRegistry reg;
    EXPECT_EQ(reg.Create<TPLTree>("File", true)->ID(), "File");
    EXPECT_EQ(reg.Create<TPLTree>("File", true)->ID(), "File1");
    EXPECT_EQ(reg.Create<TPLTree>("file", true)->ID(), "file2");
    EXPECT_EQ(reg.FindResource("FILE1")->ID(), "File1");

    auto* u0 = reg.CreateUser<TResourceChange>();
    auto* u1 = reg.CreateUser<TResourceChange>();
    reg.CreateUser<TResourceChange>();
    EXPECT_EQ(u0->ID(), "_User");
    EXPECT_EQ(u1->ID(), "_User1");
    // Numbers 0 to 2 have been handed out at this point. Freeing two of them must not make _User
    // or _User1 available again, since the order of user records is read from their numbers.
    reg.Free(u1);
    reg.Free(u0);
    EXPECT_EQ(reg.FindResource("_User1"), nullptr);
    // The freed numbers stay unused: a new record sorts after every older one.
    EXPECT_EQ(reg.CreateUser<TResourceChange>()->ID(), "_User3");
    EXPECT_EQ(CheckRegistryInvariants(reg), "");
}

TEST(ResourceRegistry, KindsAreMatchedIgnoringCase) {
    ResourceRegistry reg;
    // The order of the kinds is compared along with their names.
    EXPECT_EQ(ResourceRegistry::KindNames(),
              (std::vector<std::string>{"PL", "Link", "Separator", "Tree", "Change", "Deletion",
                                        "Insertion", "TreeCopy"}));
    const struct {
        const char* keyword;
        const char* kind;
    } cases[] = {{"tree", "Tree"},
                 {"pl", "PL"},
                 {"TREECOPY", "TreeCopy"},
                 {"insertion", "Insertion"},
                 {"Menu", nullptr}};
    for (const auto& c : cases) {
        // The same ID is requested in each round, so the registry numbers the later ones; only the
        // kind matters here. An unknown keyword gives null instead of a resource.
        TServerResource* r = reg.CreateByKind("X", true, c.keyword);
        if (!c.kind) {
            EXPECT_EQ(r, nullptr) << c.keyword;
            continue;
        }
        ASSERT_NE(r, nullptr) << c.keyword;
        EXPECT_EQ(r->GetKindName(), c.kind);
    }
}

// The tree copy is expanded during loading. The copied tree and its links get the suffix _Pop,
// while the links go on pointing at the same launchers as the originals.
TEST(ResourceTrees, ClientFileBuildsItsTreesAndTreeCopies) {
    Loaded l;
    EXPECT_EQ(TreeText(l.tree("MNDefaultMenu")),
              "MNDefaultMenu'Default Menu'("
              "MNFile'&File'(LKRunProcess>PLClientRunProcess'&Run "
              "Process...',-SPFile1,LKExit>PLExit'E&xit'),"
              "MNView'&View'(LKStatusBar>PLClientStatusBar'&Status "
              "Bar',LKViewToolbar1>PLViewToolbar1'Toolbar 1'),"
              "MNHelp'&Help'(LKAbout>PLClientAbout'&About Veltrana...'))");
    // The copy stands in the toolbar in place of its placeholder, which stays registered.
    EXPECT_EQ(TreeText(l.tree("TLStandard")),
              "TLStandard'Standard'(LKTLRun>PLClientRunProcess'&Run Process...',"
              "MNView_Pop'&View'(LKStatusBar_Pop>PLClientStatusBar'&Status Bar',"
              "LKViewToolbar1_Pop>PLViewToolbar1'Toolbar 1'))");
    EXPECT_NE(l.reg().FindResource("TCViewCopy"), nullptr);
    EXPECT_EQ(CheckRegistryInvariants(l.reg()), "");
}

// Copying Edit keeps Ctrl+E on Edit_Pop, but EditSub_Pop comes out without Ctrl+U.
TEST(ResourceTrees, CloneKeepsThePopupOfTheTopOnly) {
    ResourceRegistry reg;
    auto* edit = reg.Create<TPLTree>("Edit", true);
    edit->SetField("Popup", "Ctrl+E");
    auto* sub = reg.Create<TPLTree>("EditSub", true);
    sub->SetField("Popup", "Ctrl+U");
    ASSERT_TRUE(edit->AddChild(sub));
    auto* copy = reg.Create<TPLTreeCopy>("TC", true);
    copy->OriginalID = "Edit";
    copy->IDSuffix = "_Pop";
    auto* host = reg.Create<TPLTree>("Host", true);
    // Adding the placeholder is what expands it, so OriginalID and IDSuffix must be set before
    // this call.
    ASSERT_TRUE(host->AddChild(copy));
    EXPECT_EQ(TreeText(*host), "Host(Edit_Pop[Ctrl+E](EditSub_Pop()))");

    auto* missing = reg.Create<TPLTreeCopy>("TC2", true);
    missing->OriginalID = "Nothing";
    // With no tree called Nothing there is nothing to clone, and the failure is reported through
    // the return value.
    EXPECT_FALSE(host->AddChild(missing));
    // InsertChild rejects an index past the end: host has one child here and 5 is asked for.
    // InsertNode differs and puts such a node last.
    EXPECT_FALSE(host->InsertChild(sub, 5));
}

// A second call must find the existing copy; cloning again would have produced the ID
// MNDefaultMenu_BuiltIn1. The copy reaches down to the sub-trees, so renaming MNFile afterwards
// leaves MNFile_BuiltIn with the caption from the file.
TEST(ResourceTrees, BuiltInCopyIsMadeOnceAndKeepsTheFileState) {
    Loaded l;
    TPLTree& menu = l.tree("MNDefaultMenu");
    menu.EnsureBuiltInCopy();
    menu.EnsureBuiltInCopy();
    EXPECT_EQ(menu.BuiltInCopyID(), "MNDefaultMenu_BuiltIn");
    EXPECT_EQ(l.reg().FindResource("MNDefaultMenu_BuiltIn1"), nullptr);
    l.tree("MNFile").SetProperties("&Datei", "", "");
    EXPECT_EQ(l.tree("MNFile_BuiltIn").Caption(), "&File");
}

// The index becomes a position relative to a neighbour, which still means something when the tree
// later has other children. Within the range the record says Before the child at that index; past
// the end it says After the last child, so index 5 of three gives After C2. An empty tree has no
// neighbour, hence First without a reference.
TEST(ResourceTrees, EditsOfASystemTreeBecomeRecords) {
    // (children, index) -> the insertion recorded
    const struct {
        int children;
        int index;
        TResourceInsertion::Type type;
        const char* ref;
    } cases[] = {{3, 5, TResourceInsertion::After, "C2"},
                 {3, 1, TResourceInsertion::Before, "C1"},
                 {3, 0, TResourceInsertion::Before, "C0"},
                 {0, 0, TResourceInsertion::First, nullptr}};
    for (const auto& c : cases) {
        ResourceRegistry reg;
        auto* tree = reg.Create<TPLTree>("T", true);
        for (int i = 0; i < c.children; ++i)
            tree->AddChild(reg.Create<TPLTreeSeparator>("C" + std::to_string(i), true));
        auto* node = reg.Create<TPLTree>("N", false);
        // Set so that the check below can show that inserting a node clears its top-level mark.
        node->SetTopLevel(true);
        tree->InsertNode(node, c.index);
        auto records = reg.UpdateRecords(false);
        ASSERT_EQ(records.size(), 1u);
        auto* ins = dynamic_cast<TResourceInsertion*>(records[0]);
        ASSERT_NE(ins, nullptr);
        EXPECT_EQ(ins->InsertType(), c.type);
        EXPECT_EQ(ins->RefIDs(),
                  c.ref ? std::vector<std::string>{c.ref} : std::vector<std::string>{});
        EXPECT_TRUE(ins->Applied());
        EXPECT_FALSE(node->TopLevel());
        // Index 5 with three children lands at min(5, 3) = 3, the slot behind C2.
        EXPECT_EQ(tree->GetItem(std::min(c.index, c.children)), node);
        EXPECT_EQ(tree->UpdateList().size(), 1u);
    }
}

// The separator leaves the tree but stays registered, which lets the revert put the same object
// back in its old place.
TEST(ResourceTrees, RemoveNodeOnASystemTreeCanBeReverted) {
    Loaded l;
    TPLTree& file = l.tree("MNFile");
    TServerResource* sep = l.reg().FindResource("SPFile1");
    file.RemoveNode(static_cast<TPLTreeNode*>(sep));
    EXPECT_EQ(
        TreeText(file),
        "MNFile'&File'(LKRunProcess>PLClientRunProcess'&Run Process...',LKExit>PLExit'E&xit')");
    EXPECT_EQ(l.reg().FindResource("SPFile1"), sep);
    // The record belongs to MNFile, yet the parent menu reports it: HasUpdates and RevertUpdates
    // both take in the sub-trees.
    EXPECT_TRUE(l.tree("MNDefaultMenu").HasUpdates());

    l.tree("MNDefaultMenu").RevertUpdates();
    EXPECT_EQ(TreeText(file),
              "MNFile'&File'(LKRunProcess>PLClientRunProcess'&Run "
              "Process...',-SPFile1,LKExit>PLExit'E&xit')");
    EXPECT_FALSE(l.tree("MNDefaultMenu").HasUpdates());
    EXPECT_TRUE(l.reg().UpdateRecords(false).empty());  // reverted records are freed

    // A user tree changes directly, without a record.
    auto* mine = l.reg().Create<TPLTree>("Mine", false);
    // The separator is a system node and also still sits in MNFile. Whether a record is made
    // depends on the tree being edited, not on the node.
    mine->InsertNode(static_cast<TPLTreeNode*>(sep), 0);
    mine->SetProperties("Mine", "", "");
    mine->RemoveNode(static_cast<TPLTreeNode*>(sep));
    EXPECT_EQ(TreeText(*mine), "Mine'Mine'()");
    EXPECT_TRUE(l.reg().UpdateRecords(false).empty());
}

// The search goes down through sub-trees and links and returns the launcher itself, not the link.
// Modifiers must match as well, so R without Ctrl finds nothing. Popup keys can be looked up by
// code or by text, the text in any case.
TEST(ResourceTrees, SearchesByShortcutAndPopupKey) {
    Loaded l;
    const int ctrl = ssCtrl;
    TPLTree& keys = l.tree("HKDefault");
    EXPECT_EQ(keys.FindLauncherByShortcut('R', ctrl), l.reg().FindLauncher("PLClientRunProcess"));
    EXPECT_EQ(keys.FindLauncherByShortcut('R', 0), nullptr);
    EXPECT_EQ(l.tree("MNDefaultMenu").FindLauncherByShortcut(115, ssAlt),
              l.reg().FindLauncher("PLExit"));  // Alt+F4
    EXPECT_EQ(keys.FindSubtreeByPopupKey('Q', ctrl), l.reg().FindTree("HKQuick"));
    EXPECT_EQ(keys.FindSubtreeByPopupKey(-1, ctrl), nullptr);
    EXPECT_EQ(keys.FindSubtreeByPopup("ctrl+q"), l.reg().FindTree("HKQuick"));
    EXPECT_EQ(keys.FindLauncherByShortcut(0, 0), nullptr);  // "no key" matches nothing
}

TEST(ResourceTrees, TreesNeverHoldFreedOrCyclicNodes) {
    Loaded l;
    TPLTree& menu = l.tree("MNDefaultMenu");
    // MNFile lies below MNDefaultMenu, so this insertion would close a loop and any walk over the
    // tree would never end.
    EXPECT_FALSE(l.tree("MNFile").InsertChild(&menu, 0));  // would contain itself
    EXPECT_FALSE(menu.InsertChild(&menu, 0));
    l.reg().Free(l.reg().FindResource("LKExit"));
    EXPECT_EQ(TreeText(l.tree("MNFile")),
              "MNFile'&File'(LKRunProcess>PLClientRunProcess'&Run Process...',-SPFile1)");
    // Freeing a link takes it out of its tree, but freeing a launcher leaves the link standing.
    // The link keeps the launcher's ID and TreeText marks the unresolved target with a question
    // mark.
    l.reg().Free(l.reg().FindResource("PLClientAbout"));
    EXPECT_EQ(TreeText(l.tree("MNHelp")), "MNHelp'&Help'(LKAbout>PLClientAbout?)");
    EXPECT_EQ(CheckRegistryInvariants(l.reg()), "");
}

TEST(ResourceTrees, RemoveLauncherLinksComparesIdsExactly) {
    Loaded l;
    TPLTree& mine = *l.reg().Create<TPLTree>("Mine", false);
    auto* a = l.reg().Create<TPLLink>("LA", false);
    a->SetPLID("PLExit");
    auto* b = l.reg().Create<TPLLink>("LB", false);
    // Looking up a launcher ignores case, so this link works and shows the caption E&xit. Removal
    // compares the stored text exactly and therefore leaves it in place.
    b->SetPLID("plexit");
    mine.AddChild(a);
    mine.AddChild(b);
    mine.AddChild(&l.tree("MNFile"));
    mine.RemoveLauncherLinks(*l.reg().FindLauncher("PLExit"));
    EXPECT_EQ(TreeText(mine),
              "Mine(LB>plexit'E&xit',MNFile'&File'(LKRunProcess>PLClientRunProcess'&Run "
              "Process...',-SPFile1))");
    // The system sub-tree got a deletion record instead of a direct change.
    EXPECT_EQ(l.tree("MNFile").UpdateList().size(), 1u);
}
