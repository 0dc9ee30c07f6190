// The parametric view commands against a spy window manager: what each parameter set does to
// bars, panels and documents, and what the state handlers answer for menu positions.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/builtins/ParametricView.h"
#include "host/core/NullGUIManager.h"
#include "host/registry/ServerWindowKind.h"

using namespace qev;

namespace {

// Stands in for the window manager and turns each setter call into one line of text, so a test can
// compare calls, arguments and order in a single vector. The queries answer from the two sets and
// log nothing.
class SpyGui final : public NullGUIManager {
public:
    std::vector<std::string> log;
    // Names are compared exactly, case included, so "tloff" and "TLOff" are two different bars to
    // this spy.
    std::set<std::string> activeBars{"TLOn"};
    std::set<std::string> visiblePanels{"Files"};

    bool IsBarActive(const char* bar) override { return activeBars.count(bar) > 0; }
    // Only the log changes here; activeBars stays as it was. The cases of a table therefore all
    // start from the same picture: after "bar TLOn off" is logged, TLOn still counts as active for
    // the next case.
    void SetBarActive(const char* bar, bool on) override {
        log.push_back(std::string("bar ") + bar + (on ? " on" : " off"));
    }
    void RefreshServerResources(TServerWindowKind* kind) override {
        log.push_back("refresh " + kind->Name);
    }
    void ShowCustomizeDialog() override { log.push_back("customize"); }
    void SyncPanelButtonVisible(const char* panel) override {
        log.push_back(std::string("sync ") + panel);
    }
    Bool32 IsPanelVisible(const char* panel) override {
        return ToBool32(visiblePanels.count(panel) > 0);
    }
    // As with the bars, visiblePanels is not updated, so Files stays visible and Libs stays hidden
    // through a whole test.
    void ShowPanel(const char* panel, Bool32 show) override {
        log.push_back(std::string("panel ") + panel + (show ? " show" : " hide"));
    }
    void FocusPanel(const char* panel) override { log.push_back(std::string("focus ") + panel); }
};

// The defaults equal the values Ask hands to a handler, so an expected State{} means that the
// handler left every output untouched.
struct State {
    bool enabled = true, checked = false, visible = true;
    std::string caption, image;
    // Compares all five fields. An expected value such as {true, false, false} thus also demands
    // that caption and image stayed empty.
    bool operator==(const State&) const = default;
};

// Wires the parametric view services to small lambdas over the fixture's own members. Those
// lambdas keep this, so they are valid only as long as the fixture that made them.
class ParametricViewTest : public ::testing::Test {
protected:
    ParametricViewTest() {
        kind.Name = "TESTDOC";
        kind.SetBarAvailable("MNMenu", true);
        kind.SetBarType("MNMenu", btMenu);
        // TLNoTree is listed by the kind but gets no caption below. It is there to show that such
        // a bar is left out of the tools menu.
        for (const char* bar : {"TLOn", "TLOff", "TLNoTree", "TLZoom"})
            kind.SetBarAvailable(bar, true);
        s.gui = [this] { return &gui; };
        s.windowKind = [this](IInterface*) { return &kind; };
        // Without a value the bar has no tree to name it. MNMenu does have a caption, so its
        // absence from the tools menu comes from its type, not from a missing name.
        s.barCaption = [](TServerWindowKind&, const std::string& id) -> std::optional<std::string> {
            static const std::map<std::string, std::string> captions{
                {"MNMenu", "Menu"}, {"TLOn", "Standard"}, {"TLOff", "Wiring"}, {"TLZoom", "zoom"}};
            const auto it = captions.find(id);
            if (it == captions.end()) return std::nullopt;
            return it->second;
        };
        // The key is lower case on purpose: it has to be found in "Wiring" and give "Wi&ring".
        s.barHotkey = [](const std::string& id) { return id == "TLOff" ? "r" : ""; };
        // Name and caption differ for two of the panels, which shows which one a handler uses. The
        // global list is given out of order, as Files, Help, Clipboard, so the expected menu order
        // can only come from sorting by caption.
        s.panelViews = [](bool global) {
            using P = std::vector<std::pair<std::string, std::string>>;
            return global ? P{{"Files", "Files"}, {"Quillar", "Help"}, {"Clip", "Clipboard"}}
                          : P{{"Libs", "Libraries"}};
        };
        s.panelHotkey = [](const std::string& name) { return name == "Clip" ? "B" : ""; };
        s.panelBitmap = [](const std::string& name) -> std::optional<std::string> {
            if (name == "Files") return std::string("files.bmp");
            return std::nullopt;
        };
        // The answer has a value for unknown names too; only the buttons set decides whether it is
        // true.
        s.panelButtonVisible = [this](const std::string& name) -> std::optional<bool> {
            return buttons.count(name) > 0;
        };
        // The result tells the command whether the button really changed. False for Clip must keep
        // the sync call from following.
        s.toggleButton = [this](const std::string& name) {
            gui.log.push_back("toggle " + name);
            return name != "Clip";  // the clipboard panel has no layout in the window
        };
        // Reads the member at call time, so a test can reset documents halfway and see the handler
        // react.
        s.documentCount = [this]() -> std::optional<int> { return documents; };
        // This position counts from zero, so the active document is the one a menu calls Index=2.
        s.activeDocument = [] { return 1; };
        // Also counts from zero, and carries a folder so that a caption of just "sheet1.sch" shows
        // the folder was cut off.
        s.documentFileName = [](int i) { return "/work/sheet" + std::to_string(i) + ".sch"; };
        s.activateDocument = [this](int i) { gui.log.push_back("activate " + std::to_string(i)); };
    }

    // Runs one command and returns only what that command logged, since the log is cleared first.
    // The result -1 is checked for each call, including those where the command finds nothing to
    // do. The check does not stop the test, so the log is still compared.
    std::vector<std::string> Run(std::int32_t (*run)(const ParametricViewServices&, IInterface*,
                                                     const char*),
                                 const char* parameters) {
        gui.log.clear();
        EXPECT_EQ(run(s, nullptr, parameters), -1);
        return gui.log;
    }
    // Asks one state handler. The outputs begin as enabled, unchecked, visible and with empty
    // texts, so a difference from State{} was written by the handler.
    State Ask(void (*get)(const ParametricViewServices&, IInterface*, const char*,
                          const CommandState&),
              const char* parameters) {
        Bool32 e = kTrue32, c = kFalse32, v = kTrue32;
        char caption[1024] = "", image[1024] = "";
        get(s, nullptr, parameters, {&e, &c, &v, caption, image});
        return {e != 0, c != 0, v != 0, caption, image};
    }

    SpyGui gui;
    TServerWindowKind kind;
    ParametricViewServices s;
    // Separate from visiblePanels: this set is about status bar buttons, the other about the
    // panels themselves.
    std::set<std::string> buttons{"Files"};
    std::optional<int> documents = 3;
};

// Checks parsing alone, without the services. Words match whatever their case, as "toggle" and
// "PANEL" show, and a word that is not in its list gives the same result as a missing parameter.
TEST_F(ParametricViewTest, ParametersReadAsTheirListsSayWithOneBasedPositions) {
    struct Case {
        const char* parameters;
        ViewAction action;
        int kind;
        int newTreeKind;
        // Counts from zero while the Index parameter counts from one: Index=2 gives 1 and Index=1
        // gives 0. Index=0, Index=-3 and Index=abc give no value rather than a negative position.
        std::optional<int> position;
    };
    for (const Case& c :
         std::vector<Case>{{"", ViewAction::None, 0, -1, std::nullopt},
                           {"Action=toggle|ObjectKind=PANEL|Index=2", ViewAction::Toggle, 2, -1, 1},
                           {"Action=Bogus|ObjectKind=Bogus|NewTreeKind=Bogus|Index=abc",
                            ViewAction::None, 0, -1, std::nullopt},
                           {"Action=ChangeType|NewTreeKind=ShortcutTable|Index=0",
                            ViewAction::ChangeType, 0, 2, std::nullopt},
                           {"NewTreeKind=Menu|Index=-3", ViewAction::None, 0, 0, std::nullopt},
                           {"ObjectKind=Window|Index=1", ViewAction::None, 3, -1, 0}}) {
        const ViewParameters p = ReadViewParameters(c.parameters, false);
        EXPECT_EQ(p.action, c.action) << c.parameters;
        EXPECT_EQ(p.objectKind, c.kind) << c.parameters;
        EXPECT_EQ(p.newTreeKind, c.newTreeKind) << c.parameters;
        EXPECT_EQ(p.position, c.position) << c.parameters;
    }
    // The second argument picks the list the object kind is looked up in. Toolbar is number 3 in
    // one list and unknown, so 0, in the other, where 3 stands for Window. The number means
    // nothing without knowing which list was used.
    EXPECT_EQ(ReadViewParameters("ObjectKind=Toolbar", true).objectKind, 3);
    EXPECT_EQ(ReadViewParameters("ObjectKind=Toolbar", false).objectKind, 0);
    EXPECT_TRUE(ReadViewParameters("SetFocus=true", false).setFocus);
    EXPECT_FALSE(ReadViewParameters("SetFocus=Yes", false).setFocus);

    // The mark goes before the first letter that matches the key, ignoring case: R matches the
    // third letter of "Wiring". A key that does not occur, or an empty one, leaves the caption as
    // it was.
    EXPECT_EQ(InsertAccelerator("Wiring", "R"), "Wi&ring");
    EXPECT_EQ(InsertAccelerator("Wiring", "x"), "Wiring");
    EXPECT_EQ(InsertAccelerator("Wiring", ""), "Wiring");
}

// Each case runs against the same fixture and must produce exactly its log, so an empty log means
// the command did nothing the spy can see.
TEST_F(ParametricViewTest, CustomizeResourcesDrivesBarsPanelsAndDocuments) {
    using V = std::vector<std::string>;
    struct Case {
        const char* parameters;
        V log;
    };
    // The order of the two ChangeType cases matters. The first changes the type of TLOff in the
    // kind, and the second, which has no NewTreeKind, must leave that change alone for the check
    // after the loop.
    for (const Case& c : std::vector<Case>{
             {"", V{"customize"}},
             {"Action=Toggle|ObjectKind=Tree|Id=TLOff", V{"bar TLOff on"}},
             {"Action=Toggle|ObjectKind=Tree|Id=TLOn", V{"bar TLOn off"}},
             {"Action=Show|ObjectKind=Tree|Id=tloff", V{"bar tloff on"}},
             // Already shown: nothing to do; a bar the kind does not list: nothing at all.
             {"Action=Show|ObjectKind=Tree|Id=TLOn", V{}},
             {"Action=Toggle|ObjectKind=Tree|Id=TLElse", V{}},
             {"Action=ChangeType|ObjectKind=Tree|Id=TLOff|NewTreeKind=ShortcutTable",
              V{"refresh TESTDOC"}},
             {"Action=ChangeType|ObjectKind=Tree|Id=TLOff", V{}},
             // A panel is always shown or hidden; without an action it is hidden after the
             // customisation dialog opens.
             {"ObjectKind=Panel|Id=Files", V{"customize", "panel Files hide"}},
             {"Action=Toggle|ObjectKind=Panel|Id=Libs", V{"panel Libs show"}},
             {"Action=Show|ObjectKind=Panel|Id=Files|SetFocus=True",
              V{"panel Files show", "focus Files"}},
             {"Action=Show|ObjectKind=Window|Index=3", V{"activate 2"}},
             {"Action=Show|ObjectKind=Window|Index=4", V{}},
             {"Action=Show|ObjectKind=Window", V{}}}) {
        EXPECT_EQ(Run(DoCustomizeResources, c.parameters), c.log) << c.parameters;
    }
    // ShortcutTable was stored as the hot key table type, and the later call without a new type
    // did not overwrite it.
    EXPECT_EQ(kind.GetBarType("TLOff"), btHotkeyTable);
}

// Tree and panel states come from the spy's two sets. Window states come from the document
// services, and here the caption is filled as well.
TEST_F(ParametricViewTest, CustomizeResourcesStateChecksAndNamesDocuments) {
    EXPECT_EQ(Ask(GetCustomizeResourcesState, "ObjectKind=Tree|Id=TLOn"), (State{true, true}));
    EXPECT_EQ(Ask(GetCustomizeResourcesState, "ObjectKind=Tree|Id=TLOff"), (State{}));
    EXPECT_EQ(Ask(GetCustomizeResourcesState, "ObjectKind=Panel|Id=Files"), (State{true, true}));
    // Index=2 is position 1, which is the active document, so it is checked. Index=1 below is
    // position 0 and is only named.
    EXPECT_EQ(Ask(GetCustomizeResourcesState, "ObjectKind=Window|Index=2"),
              (State{true, true, true, "sheet1.sch"}));
    EXPECT_EQ(Ask(GetCustomizeResourcesState, "ObjectKind=Window|Index=1"),
              (State{true, false, true, "sheet0.sch"}));
    // Position 8 lies past the three documents, so the entry is hidden, just as it is when no
    // index is given.
    EXPECT_EQ(Ask(GetCustomizeResourcesState, "ObjectKind=Window|Index=9"),
              (State{true, false, false}));
    EXPECT_EQ(Ask(GetCustomizeResourcesState, "ObjectKind=Window"), (State{true, false, false}));
    // No count at all is different from a count that is too small: the handler then leaves the
    // entry visible and without a caption, even for an index that was valid before.
    documents.reset();
    EXPECT_EQ(Ask(GetCustomizeResourcesState, "ObjectKind=Window|Index=1"), (State{}));
    // Menus ask for states often, so asking must not itself switch, show or activate something.
    EXPECT_TRUE(gui.log.empty());
}

// The same position must mean the same entry for the state handler and for the command, so both
// are run here over the same lists.
TEST_F(ParametricViewTest, ToolsMenuListsSortedEntriesWithAcceleratorsAndTogglesThem) {
    // Tool bars with trees, sorted ignoring case: "Standard", "Wi&ring", "zoom".
    EXPECT_EQ(Ask(GetViewToolsMenuState, "ObjectKind=Toolbar|Index=1"),
              (State{true, true, true, "Standard"}));
    EXPECT_EQ(Ask(GetViewToolsMenuState, "ObjectKind=Toolbar|Index=2"),
              (State{true, false, true, "Wi&ring"}));
    EXPECT_EQ(Ask(GetViewToolsMenuState, "ObjectKind=Toolbar|Index=3"),
              (State{true, false, true, "zoom"}));
    // Three entries exist out of five available bars: MNMenu is a menu, and TLNoTree has no
    // caption.
    EXPECT_EQ(Ask(GetViewToolsMenuState, "ObjectKind=Toolbar|Index=4"),
              (State{true, false, false}));
    EXPECT_EQ(Ask(GetViewToolsMenuState, "ObjectKind=Toolbar"), (State{true, false, false}));
    // Without an object kind there is no list to index, so the entry is hidden even though the
    // position is valid.
    EXPECT_EQ(Ask(GetViewToolsMenuState, "Index=1"), (State{true, false, false}));
    // Panels: global ones sorted "Clip&board", "Files", "Help"; checked only for Toggle.
    EXPECT_EQ(Ask(GetViewToolsMenuState, "ObjectKind=GlobalPanel|Action=Toggle|Index=2"),
              (State{true, true, true, "Files", "files.bmp"}));
    EXPECT_EQ(Ask(GetViewToolsMenuState, "ObjectKind=GlobalPanel|Action=Show|Index=2"),
              (State{true, false, true, "Files", "files.bmp"}));
    // Clip has no bitmap, so the image stays empty. The hot key B is marked inside the caption,
    // while sorting still puts Clipboard first.
    EXPECT_EQ(Ask(GetViewToolsMenuState, "ObjectKind=GlobalPanel|Index=1"),
              (State{true, false, true, "Clip&board"}));

    using V = std::vector<std::string>;
    // Tool bar entries toggle whatever the action says: Hide turns the inactive TLOff on, and the
    // next call toggles without an action.
    EXPECT_EQ(Run(DoViewToolsMenu, "ObjectKind=Toolbar|Action=Hide|Index=2"), V{"bar TLOff on"});
    EXPECT_EQ(Run(DoViewToolsMenu, "ObjectKind=Toolbar|Index=1"), V{"bar TLOn off"});
    EXPECT_EQ(Run(DoViewToolsMenu, "ObjectKind=GlobalPanel|Action=Toggle|Index=2"),
              V{"panel Files hide"});
    // The third caption is Help, but the window manager is given the panel's name, Quillar.
    // Passing the caption would address a panel that does not exist.
    EXPECT_EQ(Run(DoViewToolsMenu, "ObjectKind=GlobalPanel|Action=Show|Index=3"),
              V{"panel Quillar show"});
    // The local kind lists the panels of the active document's kind, and needs an action.
    EXPECT_EQ(Run(DoViewToolsMenu, "ObjectKind=LocalPanel|Action=Toggle|Index=1"),
              V{"panel Libs show"});
    EXPECT_EQ(Run(DoViewToolsMenu, "ObjectKind=LocalPanel|Index=1"), V{});
    // Only three global panels are listed, so a position beyond them is ignored and does not reach
    // the window manager.
    EXPECT_EQ(Run(DoViewToolsMenu, "ObjectKind=GlobalPanel|Action=Toggle|Index=7"), V{});
}

// Removing the Quillar panel shortens the list, so positions here differ from the tools menu:
// Index=3 was Help there and is hidden here.
TEST_F(ParametricViewTest, StatusBarButtonsLeaveOutTheHelpPanelAndSyncWhatChanged) {
    // "Clip&board", "Files": the help server's panel is not listed.
    EXPECT_EQ(Ask(GetCustomizeStatusBarButtonsState, "ObjectKind=GlobalPanel|Index=2"),
              (State{true, true, true, "Files"}));
    EXPECT_EQ(Ask(GetCustomizeStatusBarButtonsState, "ObjectKind=GlobalPanel|Index=1"),
              (State{true, false, true, "Clip&board"}));
    EXPECT_EQ(Ask(GetCustomizeStatusBarButtonsState, "ObjectKind=GlobalPanel|Index=3"),
              (State{true, false, false}));
    EXPECT_EQ(Ask(GetCustomizeStatusBarButtonsState, "ObjectKind=Toolbar|Index=1"),
              (State{true, false, false}));

    using V = std::vector<std::string>;
    // The order counts: the button is toggled first, and only a successful toggle is passed on to
    // the window manager.
    EXPECT_EQ(Run(DoCustomizeStatusBarButtons, "ObjectKind=GlobalPanel|Index=2"),
              (V{"toggle Files", "sync Files"}));
    // toggleButton answers false for Clip, so nothing changed and no sync follows.
    EXPECT_EQ(Run(DoCustomizeStatusBarButtons, "ObjectKind=GlobalPanel|Index=1"),
              (V{"toggle Clip"}));
    // A kind other than a panel list, or a missing position, ends the command before a button is
    // touched.
    EXPECT_EQ(Run(DoCustomizeStatusBarButtons, "ObjectKind=Toolbar|Index=1"), V{});
    EXPECT_EQ(Run(DoCustomizeStatusBarButtons, "ObjectKind=GlobalPanel"), V{});
}

}  // namespace
