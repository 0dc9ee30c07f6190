/*
 * Runs update records (insertions, deletions and changes) against the trees and launchers they
 * name, and checks the result of applying, undoing and replaying them. Records are mostly read
 * from RCS text and stay pending until a pass finds their targets; system records are applied
 * beneath the user's. The tests go from single records on a small tree to whole sessions in which
 * servers and the user's file load in different orders. Whatever the order, the visible state and
 * the saved file must come out the same.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "ResourceTestSupport.h"
#include "support/ScriptedPrompts.h"
#include "host/resources/ProcessLauncher.h"
#include "host/resources/ProcessLauncherTree.h"
#include "host/resources/RCSFile.h"
#include "host/resources/ResourceText.h"
#include "host/resources/ResourceUpdate.h"
#include "host/tokenizer/FileTokenizer.h"
#include "platform/files/AtomicFile.h"

using namespace qev;
using qevtest::RcsFixture;
namespace fs = std::filesystem;

namespace {

// A tree T(A,B,C) and one record read from text, applied and undone.
struct RecordCase {
    const char* record;
    const char* applied;
    const char* undone;
};

// The resources stay in the registry after the local reader is gone. Loading does not apply
// records; a pass has to follow. A failed assertion here leaves just this helper, not the calling
// test.
void Load(ResourceRegistry& reg, const std::string& text, bool system) {
    TRCSFile file(reg, "t.RCS");
    ASSERT_TRUE(file.LoadFrom(TokenizerInput::FromText("t.RCS", text), system)) << text;
}

// Every tree that stands by itself and every launcher's caption: what the user sees.
std::string Visible(const ResourceRegistry& reg) {
    // Nested trees appear inside their parents' text, so listing them on their own would repeat
    // them.
    std::string out;
    for (TPLTree* t : reg.CollectResources<TPLTree>())
        if (t->TopLevel()) out += TreeText(*t) + "\n";
    for (TProcessLauncher* l : reg.CollectResources<TProcessLauncher>())
        out += l->ID() + "=" + l->Caption() + "\n";
    return out;
}

// Loads a server's file the way the server registry does: read, make the built-in copies of
// its top-level trees, run the passes.
void LoadServer(ResourceStore& store, const char* file) {
    const auto r = store.LoadFile(RcsFixture(file), true);
    ASSERT_TRUE(r.Clean()) << file;
    // The built-in copies have to be made before the passes run, because they must show the trees
    // as the file describes them, without inserted or deleted nodes. Copying a top-level tree
    // brings its sub-trees along.
    for (TServerResource* res : r.resources)
        if (auto* t = dynamic_cast<TPLTree*>(res); t && t->TopLevel()) t->EnsureBuiltInCopy();
    store.RunUpdatePasses();
}

}  // namespace

// Without an InsertType a node goes before its reference. References are tried in turn, so with Z
// missing the node goes after C; if none is found it goes to the front. The target ID ignores case
// but child IDs do not: t finds T, while b does not find B. An unknown field is skipped and the
// rest of the change still applies, here emptying the caption, so TreeText prints T without
// quotes.
TEST(UpdateRecords, ApplyAndUndo) {
    const RecordCase cases[] = {
        {"Insertion I TargetID='T' RefID0='B' \r\n Separator N \r\n End\r\nEnd",
         "T'Old'(-A,-N,-B,-C)", "T'Old'(-A,-B,-C)"},
        {"Insertion I TargetID='T' InsertType='After' RefID0='Z' RefID1='C' \r\n Separator N \r\n "
         "End\r\nEnd",
         "T'Old'(-A,-B,-C,-N)", "T'Old'(-A,-B,-C)"},
        {"Insertion I TargetID='T' InsertType='First' RefID0='C' \r\n Separator N \r\n End\r\nEnd",
         "T'Old'(-N,-A,-B,-C)", "T'Old'(-A,-B,-C)"},
        {"Insertion I TargetID='T' RefID0='Nope' \r\n Separator N \r\n End\r\nEnd",
         "T'Old'(-N,-A,-B,-C)", "T'Old'(-A,-B,-C)"},
        {"Insertion I TargetID='t' RefID0='b' \r\n Separator N \r\n End\r\nEnd",
         "T'Old'(-N,-A,-B,-C)", "T'Old'(-A,-B,-C)"},
        {"Insertion I TargetID='T' RefID0='B' \r\nEnd", "T'Old'(-A,-B,-C)", "T'Old'(-A,-B,-C)"},
        {"Deletion D TargetID='T' DeleteID='B' \r\nEnd", "T'Old'(-A,-C)", "T'Old'(-A,-B,-C)"},
        {"Deletion D TargetID='T' DeleteID='b' \r\nEnd", "T'Old'(-A,-B,-C)", "T'Old'(-A,-B,-C)"},
        {"Change H TargetID='T' Field0='Caption' Value0='New' \r\nEnd", "T'New'(-A,-B,-C)",
         "T'Old'(-A,-B,-C)"},
        {"Change H TargetID='T' Field0='Colour' Value0='red' Field1='Caption' \r\nEnd",
         "T(-A,-B,-C)", "T'Old'(-A,-B,-C)"},
    };
    for (const auto& c : cases) {
        ResourceRegistry reg;
        Load(reg,
             "Tree T Caption='Old' \r\n Separator A \r\n End\r\n Separator B \r\n End\r\n "
             "Separator C \r\n End\r\nEnd",
             true);
        // The tree was loaded as a system resource and the record as the user's, so the pass
        // below, which handles user records, picks up just the record.
        Load(reg, c.record, false);
        const UpdatePassResult pass = reg.ApplyAll(false);
        // The target counts as touched even when the tree looks the same afterwards, as with an
        // insertion that has no node or a deletion that finds no child.
        EXPECT_EQ(pass.touched, std::vector<std::string>{"T"}) << c.record;
        EXPECT_EQ(TreeText(*reg.FindTree("T")), c.applied) << c.record;
        // Reverting restores the tree and also frees the record, which the empty list below
        // confirms.
        reg.FindTree("T")->RevertUpdates();
        EXPECT_EQ(TreeText(*reg.FindTree("T")), c.undone) << c.record;
        EXPECT_TRUE(reg.UpdateRecords(false).empty());
        EXPECT_EQ(CheckRegistryInvariants(reg), "");
    }
}

// With T(A,B,A), inserting after A uses the last one and gives A,B,A,N. The deletion then takes
// the last A as well, leaving A,B,N. Using the first A for either step would give a different
// order.
TEST(UpdateRecords, DuplicateChildrenLastOneCounts) {
    ResourceRegistry reg;
    Load(reg, "Tree T \r\n Separator A \r\n End\r\n Separator B \r\n End\r\nEnd", true);
    TPLTree& t = *reg.FindTree("T");
    t.AddChild(t.GetItem(0));  // T(A,B,A)
    Load(reg,
         "Insertion I TargetID='T' InsertType='After' RefID0='A' \r\n Separator N \r\n End\r\nEnd"
         "\r\nDeletion D TargetID='T' DeleteID='A' \r\nEnd",
         false);
    reg.ApplyAll(false);
    EXPECT_EQ(TreeText(t), "T(-A,-B,-N)");
}

// The first application expands the placeholder into Edit_Pop. Undo takes that tree out of T but
// the record holds on to it, so applying again puts the same tree back. A second cloning would
// have had to use the ID Edit_Pop1.
TEST(UpdateRecords, TreeCopyInsertedByARecordIsClonedOnce) {
    ResourceRegistry reg;
    Load(reg, "Tree Edit \r\n Separator S \r\n End\r\nEnd\r\nTree T \r\nEnd", true);
    Load(reg,
         "Insertion I TargetID='T' InsertType='First' \r\n TreeCopy TC OriginalID='Edit' "
         "IDSuffix='_Pop' \r\n End\r\nEnd",
         false);
    auto* record = dynamic_cast<TResourceInsertion*>(reg.FindResource("I"));
    reg.ApplyAll(false);
    EXPECT_EQ(TreeText(*reg.FindTree("T")), "T(Edit_Pop(-S_Pop))");
    record->Undo();
    EXPECT_EQ(TreeText(*reg.FindTree("T")), "T()");
    record->ApplyTo(*reg.FindTree("T"));
    EXPECT_EQ(TreeText(*reg.FindTree("T")), "T(Edit_Pop(-S_Pop))");
    EXPECT_EQ(reg.FindResource("Edit_Pop1"), nullptr);
}

// The three records aim at their own node, at a tree nested inside that node, and at themselves.
// Applying the first two would make a tree contain itself. They must stay unapplied and must not
// enter the target's list of updates.
TEST(UpdateRecords, ARecordNeverAppliesToItselfOrItsOwnNode) {
    const struct {
        const char* record;
        const char* target;
    } cases[] = {
        {"Insertion I TargetID='S' \r\n Tree S \r\n End\r\nEnd", "S"},
        {"Insertion I TargetID='Inner' \r\n Tree S \r\n  Tree Inner \r\n  End\r\n End\r\nEnd",
         "Inner"},
        {"Change I TargetID='I' Field0='TargetID' Value0='x' \r\nEnd", "I"},
    };
    for (const auto& c : cases) {
        ResourceRegistry reg;
        Load(reg, c.record, false);
        reg.ApplyAll(false);
        auto* record = dynamic_cast<TResourceUpdate*>(reg.FindResource("I"));
        ASSERT_NE(record, nullptr);
        EXPECT_FALSE(record->Applied()) << c.record;
        EXPECT_TRUE(reg.FindResource(c.target)->UpdateList().empty()) << c.record;
        // Reverting walks into the record's node; nothing there may free the record.
        record->RevertUpdates();
        EXPECT_EQ(reg.FindResource("I"), record) << c.record;
        EXPECT_EQ(CheckRegistryInvariants(reg), "");
    }
}

// The client's file knows neither PLTestEcho nor MNTestFile, so both user records stay pending
// until the second server's file brings them.
TEST(UpdatePasses, RecordWaitsForItsTargetToArrive) {
    ResourceStore store;
    LoadServer(store, "good/Client.RCS");
    ResourceRegistry& reg = store.Registry();
    Load(reg,
         "Change _User TargetID='PLTestEcho' Field0='Caption' Value0='Shout' \r\nEnd\r\n"
         "Insertion _User1 TargetID='MNTestFile' InsertType='After' RefID0='LKTestEcho' \r\n"
         "    Link _User2 PLID='PLClientAbout' \r\n    End\r\nEnd\r\n",
         false);
    int heard = 0;
    std::vector<std::string> touched;
    // Registered after the client's file has been loaded, so the pass run by that load is not
    // counted.
    store.AddPassListener([&](const UpdatePassResult& r) {
        ++heard;
        touched = r.touched;
    });
    // A pass that applies nothing does not call its listeners.
    EXPECT_EQ(store.RunUpdatePasses().applied, 0);
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(dynamic_cast<TResourceUpdate*>(reg.FindResource("_User"))->Applied());
    // Pending records are written back as they were read.
    const std::string pending = TRCSFile::Format(store.UserFileResources());

    LoadServer(store, "good/TestSrv.RCS");
    EXPECT_EQ(heard, 1);
    // The user's records name only the last two. MNView and MNHelp come first because the server's
    // own records are applied before the user's.
    EXPECT_EQ(touched, (std::vector<std::string>{"MNView", "MNHelp", "PLTestEcho", "MNTestFile"}));
    EXPECT_EQ(reg.FindLauncher("PLTestEcho")->Caption(), "Shout");
    EXPECT_EQ(
        TreeText(*reg.FindTree("MNTestFile")),
        "MNTestFile'&File'(LKTestEcho>PLTestEcho'Shout',_User2>PLClientAbout'&About Veltrana...')");
    // The built-in copy was made before the records applied.
    EXPECT_EQ(TreeText(*reg.FindTree("MNTestFile_BuiltIn")),
              "MNTestFile_BuiltIn'&File'(LKTestEcho_BuiltIn>PLTestEcho'Shout')");
    // Applying a record must not alter its text; otherwise a save would depend on which servers
    // happened to be loaded.
    EXPECT_EQ(TRCSFile::Format(store.UserFileResources()), pending);
}

// In the early store both servers load before the user's records, in the late store the second
// server comes last. Its insertion has to be placed beneath user records that are already applied,
// so that the user's deletion then finds LKViewEcho and removes it. Simply adding it on top would
// leave the node visible.
TEST(UpdatePasses, LateSystemRecordGoesUnderTheUsersRecords) {
    // The user deletes the node a server's record inserts, and inserts after it, before that
    // server was ever loaded in this session.
    ResourceStore early, late;
    const char* user =
        "Deletion _User TargetID='MNView' DeleteID='LKViewEcho' \r\nEnd\r\n"
        "Change _User1 TargetID='MNView' Field0='Caption' Value0='&Look' \r\nEnd\r\n";
    LoadServer(early, "good/Client.RCS");
    LoadServer(early, "good/TestSrv.RCS");
    Load(early.Registry(), user, false);
    early.RunUpdatePasses();

    LoadServer(late, "good/Client.RCS");
    Load(late.Registry(), user, false);
    late.RunUpdatePasses();
    // The deletion has no child to remove yet, but the caption change already shows.
    EXPECT_EQ(TreeText(*late.Registry().FindTree("MNView")),
              "MNView'&Look'(LKStatusBar>PLClientStatusBar'&Status "
              "Bar',LKViewToolbar1>PLViewToolbar1'Toolbar 1')");
    LoadServer(late, "good/TestSrv.RCS");

    EXPECT_EQ(TreeText(*late.Registry().FindTree("MNView")),
              TreeText(*early.Registry().FindTree("MNView")));
    EXPECT_EQ(Visible(late.Registry()), Visible(early.Registry()));
    EXPECT_EQ(CheckRegistryInvariants(late.Registry()), "");
    // Undoing the user's edits leaves the server's insertion in place.
    late.Registry().FindTree("MNView")->RevertUpdates();
    EXPECT_EQ(
        TreeText(*late.Registry().FindTree("MNView")),
        "MNView'&View'(LKStatusBar>PLClientStatusBar'&Status Bar',LKViewEcho>PLTestEcho'&Echo',"
        "LKViewToolbar1>PLViewToolbar1'Toolbar 1')");
}

// One session of edits, saved; then fresh sessions that load the same files in other orders
// must show exactly what the first session showed.
TEST(UpdatePasses, TheCustomisationSurvivesARestart) {
    using Edit = std::function<void(ResourceRegistry&)>;
    auto tree = [](ResourceRegistry& r, const char* id) { return r.FindTree(id); };
    auto userLink = [](ResourceRegistry& r, const char* plid) {
        auto* l = r.CreateUser<TPLLink>();
        l->SetPLID(plid);
        return l;
    };
    auto caption = [](const char* pl, std::string text) {
        return Edit([pl, text](ResourceRegistry& r) {
            TProcessLauncher* l = r.FindLauncher(pl);
            // SetProperties takes the full set of properties, so the current ones are passed back
            // and the caption is the one that differs.
            l->SetProperties(l->GetCommand(), text, l->Params(), l->Image(), l->Description(),
                             l->Shortcut1(), l->Shortcut2(), l->EditorKind(), l->EditorWidth());
        });
    };
    // These edits depend on one another, so their order matters on replay. The caption of
    // PLClientAbout is changed twice and the later one must win; MNView is renamed and reverted,
    // which must leave nothing behind to replay.
    const std::vector<std::pair<const char*, Edit>> beforeServer = {
        {"conflicting caption 1", caption("PLClientAbout", "About A")},
        {"user toolbar",
         [&](ResourceRegistry& r) {
             auto* t = r.CreateUser<TPLTree>();
             t->SetProperties("Mine", "", "");
             t->SetTopLevel(true);
             t->InsertNode(userLink(r, "PLExit"), 0);
         }},
        {"move About to File",
         [&](ResourceRegistry& r) {
             // Index 1 puts the new link before the separator SPFile1, right behind LKRunProcess.
             tree(r, "MNFile")->InsertNode(userLink(r, "PLClientAbout"), 1);
             tree(r, "MNHelp")->RemoveNode(static_cast<TPLTreeNode*>(r.FindResource("LKAbout")));
         }},
        {"conflicting caption 2", caption("PLClientAbout", "About B")},
        {"insert before the moved node",
         [&](ResourceRegistry& r) {
             auto* sep = r.CreateUser<TPLTreeSeparator>();
             // Index 1 is now the link added two edits earlier, so this insertion refers to a node
             // that exists only through another user record. Replayed first, it would not find its
             // reference.
             tree(r, "MNFile")->InsertNode(sep, 1);
         }},
        {"delete Exit",
         [&](ResourceRegistry& r) {
             tree(r, "MNFile")->RemoveNode(static_cast<TPLTreeNode*>(r.FindResource("LKExit")));
         }},
        {"rename View then restore it",
         [&](ResourceRegistry& r) {
             tree(r, "MNView")->SetProperties("&Look", "", "");
             tree(r, "MNView")->RevertUpdates();
         }},
    };
    std::vector<std::pair<const char*, Edit>> afterServer = {
        {"rename View",
         [&](ResourceRegistry& r) { tree(r, "MNView")->SetProperties("&See", "", ""); }},
        {"delete the server's item",
         [&](ResourceRegistry& r) {
             tree(r, "MNView")->RemoveNode(static_cast<TPLTreeNode*>(r.FindResource("LKViewEcho")));
         }},
    };
    // Enough captions that record numbers pass _User10, where name order and edit order part.
    for (int i = 1; i <= 12; ++i)
        afterServer.push_back({"caption", caption("PLExit", "Exit " + std::to_string(i))});

    const fs::path dir = fs::temp_directory_path() / ("restart-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string userFile = (dir / "QEV.RCS").string();
    // The first session must start without a user file; loading a missing one counts as clean.
    fs::remove(userFile);

    std::string shown;
    {
        ResourceStore s;
        LoadServer(s, "good/Client.RCS");
        ASSERT_TRUE(s.LoadUserFile(userFile).Clean());
        for (auto& [name, edit] : beforeServer) edit(s.Registry());
        // The server arrives between the two groups of edits, so its records have to go beneath
        // user records that are already applied.
        LoadServer(s, "good/TestSrv.RCS");
        for (auto& [name, edit] : afterServer) edit(s.Registry());
        EXPECT_EQ(CheckRegistryInvariants(s.Registry()), "");
        shown = Visible(s.Registry());
        ASSERT_TRUE(s.SaveUserFile(userFile));
    }
    // Makes sure the edits really took effect. Without these checks the sessions below could agree
    // with each other while showing none of them. The line break after 12 pins the end of the
    // caption.
    EXPECT_NE(shown.find("PLExit=Exit 12\n"), std::string::npos);
    EXPECT_NE(shown.find("PLClientAbout=About B\n"), std::string::npos);
    EXPECT_NE(shown.find("MNView'&See'(LKStatusBar"), std::string::npos);

    const struct {
        const char* name;
        std::vector<const char*> steps;  // "user": read the user's file
    } orders[] = {
        {"as at start-up", {"good/Client.RCS", "user", "good/TestSrv.RCS"}},
        {"server before the user's file", {"good/Client.RCS", "good/TestSrv.RCS", "user"}}};
    for (const auto& order : orders) {
        ResourceStore s;
        for (const char* step : order.steps) {
            if (std::string(step) == "user")
                ASSERT_TRUE(s.LoadUserFile(userFile).Clean());
            else
                LoadServer(s, step);
        }
        // In the second order no server is loaded after the user's file, so nothing else would run
        // the passes once its records are there.
        s.RunUpdatePasses();
        EXPECT_EQ(Visible(s.Registry()), shown) << order.name;
        EXPECT_EQ(CheckRegistryInvariants(s.Registry()), "") << order.name;
        // And saving again changes nothing.
        const std::string path = (dir / "again.RCS").string();
        ASSERT_TRUE(s.SaveUserFile(path));
        std::string a, b;
        ASSERT_TRUE(ReadWholeFile(path, a));
        ASSERT_TRUE(ReadWholeFile(userFile, b));
        // Equal bytes mean that record IDs, their order and their contents survive loading and
        // saving in both orders, so repeated restarts do not make the file drift.
        EXPECT_EQ(a, b) << order.name;
    }
    fs::remove_all(dir);
}
