// Look-ups of the installed-servers registry, the bars of window kinds and the loading of a
// server's resources.
#include <gtest/gtest.h>

#include "RegistryFixture.h"
#include "host/registry/IconRegistrar.h"
#include "host/resources/ProcessLauncher.h"
#include "host/resources/ProcessLauncherTree.h"

using namespace qev;
using qevtest::LoadedRegistry;
using qevtest::ProgramFolder;

namespace {

// The caller owns the returned record until AddServer takes it over through the moved unique_ptr.
// Its ExePath and window kinds stay as the constructor leaves them, so it suits only tests that
// look at names and processes.
std::unique_ptr<TServerRecord> Record(const std::string& name,
                                      std::initializer_list<const char*> processes) {
    auto r = std::make_unique<TServerRecord>();
    r->Name = name;
    for (const char* p : processes) r->AddProcess(std::make_unique<TServerProcess>(p));
    return r;
}

// An ID without a colon is looked up on the server Client, which is why "OpenObject" finds
// Client's process although Plenorin has one of the same name. "A:B:C" must give server "A" and
// process "B:C": splitting at the last colon would look for a server "A:B", and stopping at the
// second colon would return the process "B", which is registered to expose that mistake. An empty
// process name after the colon finds nothing.
TEST(InstalledServers, FindProcessSplitsAtTheFirstColon) {
    TInstalledServers servers(nullptr, nullptr);
    servers.AddServer(Record("Client", {"OpenObject"}));
    servers.AddServer(Record("Plenorin", {"OpenObject"}));
    servers.AddServer(Record("A", {"B:C", "B"}));
    struct Row {
        const char* id;
        const char* server;  // nullptr: not found
        const char* process;
    } rows[] = {
        {"OpenObject", "Client", "OpenObject"},
        {"Plenorin:OpenObject", "Plenorin", "OpenObject"},
        {"plenorin:openobject", "Plenorin", "OpenObject"},
        {"A:B:C", "A", "B:C"},
        {"Nobody:OpenObject", nullptr, nullptr},
        {"Plenorin:", nullptr, nullptr},
        {"Plenorin:CloseObject", nullptr, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        const TServerProcess* p = servers.FindProcess(row.id);
        if (!row.server) {
            EXPECT_EQ(p, nullptr);
            continue;
        }
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Owner()->Name, row.server);
        EXPECT_EQ(p->Name(), row.process);
    }
}

// FindServer folds case, so "Client" finds the record named "client". The host's role is decided
// by an exact comparison instead: this record gets no library handle and is not available,
// although a look-up treats both names as equal.
TEST(InstalledServers, NamesIgnoreCaseButTheHostServerIsExactlyClient) {
    TInstalledServers servers(nullptr, nullptr);
    TServerRecord* lower = servers.AddServer(Record("client", {}));
    EXPECT_EQ(servers.FindServer("Client"), lower);
    EXPECT_EQ(lower->LibraryHandle, nullptr);
    EXPECT_FALSE(lower->Available());
}

// Bars as "ID:type" in bar order, the types as M, T and H.
std::string Bars(const TServerWindowKind& kind) {
    std::string out;
    for (const TBarEntry& bar : kind.Bars()) {
        if (!out.empty()) out += ' ';
        // The type value indexes the literal directly, so btMenu, btToolbar and btHotkeyTable must
        // stay 0, 1 and 2. If the enumeration is reordered, this string has to follow.
        out += bar.id + ":" + "MTH"[bar.type];
    }
    return out;
}

// The rows pin down how a kind keeps a single menu. Making T1 the menu in "M1:M T1:T" turns M1
// into a toolbar. Taking the menu role from M1 hands it to the first toolbar in bar order, so T1
// becomes the menu while H1 is passed over and T2 stays a toolbar. With only a hotkey table beside
// it, M1 has no successor and remains the menu when asked to become a toolbar. Bars keep their
// positions throughout.
TEST(ServerWindowKind, BarTypes) {
    struct Row {
        const char* name;
        std::vector<std::pair<const char*, int>> before;
        const char* bar;
        int type;
        const char* after;
    } rows[] = {
        {"new menu demotes the old one",
         {{"M1", btMenu}, {"T1", btToolbar}},
         "T1",
         btMenu,
         "M1:T T1:M"},
        {"only menu without toolbars stays",
         {{"M1", btMenu}, {"H1", btHotkeyTable}},
         "M1",
         btToolbar,
         "M1:M H1:H"},
        {"demoted menu hands over to the first toolbar",
         {{"M1", btMenu}, {"H1", btHotkeyTable}, {"T1", btToolbar}, {"T2", btToolbar}},
         "M1",
         btHotkeyTable,
         "M1:H H1:H T1:M T2:T"},
        {"unlisted bar is added then typed", {{"M1", btMenu}}, "H9", btHotkeyTable, "M1:M H9:H"},
        {"unlisted bar made the menu", {{"M1", btMenu}}, "M2", btMenu, "M1:T M2:M"},
        {"IDs ignore case", {{"T1", btToolbar}}, "t1", btHotkeyTable, "T1:H"},
        {"empty ID does nothing", {{"M1", btMenu}}, "", btToolbar, "M1:M"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TServerWindowKind kind;
        // The starting bars go through SetBarType as well, so the same rules apply while they are
        // added. A row that listed two menus would already have demoted the first before the call
        // under test.
        for (const auto& [id, type] : row.before) kind.SetBarType(id, type);
        kind.SetBarType(row.bar, row.type);
        EXPECT_EQ(Bars(kind), row.after);
    }
    TServerWindowKind kind;
    // An unlisted bar reads as btMenu, so GetBarType alone can't tell a missing bar from the menu.
    // SetBarAvailable adds a bar as a toolbar even when the kind has no menu yet, and its removal
    // matches the ID without regard to case.
    EXPECT_EQ(kind.GetBarType("absent"), btMenu);
    kind.SetBarAvailable("T1", true);
    EXPECT_EQ(Bars(kind), "T1:T");
    kind.SetBarAvailable("t1", false);
    EXPECT_EQ(Bars(kind), "");
}

TEST(ServerWindowKind, CustomTreeIsMadeOnceAsUserTree) {
    ResourceStore store;
    TInstalledServers servers(&store, nullptr);
    auto record = Record("S", {});
    auto kind = std::make_unique<TServerWindowKind>();
    kind->Name = "SCH";
    // The raw pointer is taken before the record moves into the registry. Moving a unique_ptr
    // changes the owner but not the object's address, so k stays valid as long as the registry
    // holds the record.
    TServerWindowKind* k = record->AddWindowKind(std::move(kind));
    servers.AddServer(std::move(record));
    TPLTree* tree = k->GetCustomTree();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->ID(), "SCHCustom");
    EXPECT_EQ(tree->Caption(), "[Custom]");
    EXPECT_TRUE(tree->TopLevel());
    EXPECT_FALSE(tree->System());
    // The second call must return the same tree. The count of 1 also shows that no duplicate was
    // left behind in the store.
    EXPECT_EQ(k->GetCustomTree(), tree);
    EXPECT_EQ(store.Registry().Count(), 1u);
}

// A and D depend on each other and U updates A, so loading has to cope with a cycle as well as
// with an order. Because X is defined in all three resource files, the suffix a launcher ends up
// with shows when its file was read.
class ResourceLoading : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"A", "D", "U"}) folder.Library(std::string(name) + ".so");
        // Each file defines the launcher X; the one read first keeps the ID.
        folder.Write("D.INS",
                     "'i' 'D'\nEditorName 'D'\nEditorExePath 'D.so'\nResourceDependency 'A'\n");
        folder.Write("D.RCS", "PL X Caption='from D' \nEnd\n");
        // 'Nobody' has no install file here, so A must load even though one of its dependencies
        // can't be found.
        folder.Write("A.INS",
                     "'i' 'A'\nEditorName 'A'\nEditorExePath 'A.so'\nResourceDependency 'D'\n"
                     "ResourceDependency 'Nobody'\nEditorWindowKind 'K' 'Doc' 'k' 'Kind' 'ICON'\n"
                     "EditorBar 'K' 'MNA' Menu\nEditorBar 'K' 'TLA' Toolbar\nEditorBar 'K' 'HKA' "
                     "HotkeyTable\n");
        // The lower-case name is deliberate: the resource file of server A has to be found
        // whatever the case of its file name.
        folder.Write("a.rcs",
                     "PL X Caption='from A' \nEnd\nTree MNA Caption='m' TopLevel='True' \nEnd\n"
                     "Tree TLA Caption='t' TopLevel='True' \nEnd\nTree HKA Caption='h' "
                     "TopLevel='True' \nEnd\n");
        folder.Write("U.INS", "'i' 'U'\nEditorName 'U'\nEditorExePath 'U.so'\nUpdates 'A'\n");
        folder.Write("U.RCS", "PL X Caption='from U' \nEnd\n");
    }
    // The "(none)" text keeps a missing launcher distinct from one whose caption is empty.
    std::string Caption(const char* id) {
        const TProcessLauncher* pl = reg.store.Registry().FindLauncher(id);
        return pl ? pl->Caption() : "(none)";
    }
    // The folder must be declared before reg, whose initializer reads its paths. Both exist before
    // SetUp writes the files, which works because the install files are read only when a test
    // calls InstallServer.
    ProgramFolder folder;
    LoadedRegistry reg{folder};
};

TEST_F(ResourceLoading, DependenciesThenOwnFileThenUpdatersEachOnce) {
    for (const char* f : {"U", "D"}) ASSERT_NE(reg.loader.InstallServer(f), nullptr);
    ASSERT_NE(reg.servers.FindServer("A"), nullptr);  // installed inside U
    TServerRecord* a = reg.servers.FindServer("A");
    EXPECT_EQ(a->UpdatedBy, std::vector<std::string>{"U"});
    // A's dependency D is read first and keeps the ID X. A's own file then finds X taken and gets
    // X1, and the updater U gets X2. D's dependency back on A must not start A again, and an X3
    // would mean that some file had been read twice.
    a->LoadResourcesAndApplyUpdates();
    EXPECT_EQ(Caption("X"), "from D");
    EXPECT_EQ(Caption("X1"), "from A");
    EXPECT_EQ(Caption("X2"), "from U");
    EXPECT_EQ(Caption("X3"), "(none)");
    // D depends on A in turn; nothing is read twice.
    reg.servers.FindServer("D")->LoadResourcesAndApplyUpdates();
    reg.servers.LoadAllResources();
    EXPECT_EQ(Caption("X3"), "(none)");
}

// Loading gives the menu and the toolbar a built-in copy, recorded by ID on the tree, but none to
// the hotkey table. GetBarTrees still returns all three, in the order of the EditorBar lines, and
// the kind 'K' is found as "k".
TEST_F(ResourceLoading, BuiltInCopiesOfMenusAndToolbarsOnly) {
    ASSERT_NE(reg.loader.InstallServer("A"), nullptr);
    reg.servers.FindServer("A")->LoadResources();
    const ResourceRegistry& r = reg.store.Registry();
    EXPECT_FALSE(r.FindTree("MNA")->BuiltInCopyID().empty());
    EXPECT_FALSE(r.FindTree("TLA")->BuiltInCopyID().empty());
    EXPECT_TRUE(r.FindTree("HKA")->BuiltInCopyID().empty());
    const TServerWindowKind* k = reg.servers.FindWindowKind("k");
    std::vector<std::pair<std::string, TPLTree*>> trees;
    k->GetBarTrees(trees);
    ASSERT_EQ(trees.size(), 3u);
    EXPECT_EQ(trees[0].first, "MNA");
    EXPECT_EQ(k->GetMenuID(), "MNA");
}

}  // namespace

namespace {

// Flattens each call into one string, so a single vector comparison checks the arguments, the
// number of calls and their order together.
class RecordingIcons final : public qev::IconRegistrar {
public:
    bool AddIcon(std::string_view kind, std::string_view icon, bool variants,
                 const std::string& module) override {
        calls.push_back(std::string(kind) + "|" + std::string(icon) + "|" +
                        (variants ? "variants" : "plain") + "|" + module);
        return true;
    }
    std::string ProgramFile() const override { return "/opt/qev/bin/qev"; }
    std::vector<std::string> calls;
};

std::unique_ptr<TServerRecord> WithKinds(
    const std::string& name, const std::string& exe,
    std::initializer_list<std::pair<const char*, const char*>> kinds) {
    auto r = std::make_unique<TServerRecord>();
    r->Name = name;
    r->ExePath = exe;
    for (const auto& [kindName, icon] : kinds) {
        auto kind = std::make_unique<TServerWindowKind>();
        kind->Name = kindName;
        kind->IconName = icon;
        r->AddWindowKind(std::move(kind));
    }
    return r;
}

// Every kind's icon goes to the icon library as its server is added, in order; the host's own
// kinds come from the program's file.
TEST(InstalledServers, AddingAServerRegistersTheIconsOfItsKinds) {
    // Declared before the registry, which holds a pointer to it, so that it is destroyed after the
    // registry.
    RecordingIcons icons;
    TInstalledServers servers(nullptr, nullptr, &icons);
    // Client's record has no ExePath, so the module passed on must be the one ProgramFile returns.
    // Sketcher's kinds carry their own library path, and Plain, without kinds, causes no call.
    servers.AddServer(WithKinds("Client", "", {{"DefaultEditor", "MAINICON"}}));
    servers.AddServer(WithKinds("Sketcher", "/opt/qev/bin/System/Sketcher.so",
                                {{"SKETCH", "SKETCHICON"}, {"PLAN", "PLANICON"}}));
    servers.AddServer(WithKinds("Plain", "", {}));
    EXPECT_EQ(icons.calls, (std::vector<std::string>{
                               "DefaultEditor|MAINICON|variants|/opt/qev/bin/qev",
                               "SKETCH|SKETCHICON|variants|/opt/qev/bin/System/Sketcher.so",
                               "PLAN|PLANICON|variants|/opt/qev/bin/System/Sketcher.so",
                           }));
    TInstalledServers without;  // no icon library: nothing to do
    EXPECT_NE(without.AddServer(WithKinds("Sketcher", "", {{"SKETCH", "SKETCHICON"}})), nullptr);
}

}  // namespace
