// The built-in processes of the server "Client" through the host's launcher, with a spy window
// manager and scripted message boxes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "host/builtins/BuiltInProcesses.h"
#include "platform/registry/RegistryStore.h"
#include "rtl/TextRules.h"
#include "host/core/NullGUIManager.h"
#include "rtl/RT_ClientServerInterface.h"
#include "support/ScriptedPrompts.h"

using namespace qev;

namespace {

// Window pointers a spy hands out; the processes only pass them back.
alignas(8) char gWindowTokens[2];
// Index 0 stands for the active window, index 1 for the newly created one.
TDocumentForm* Token(int i) { return reinterpret_cast<TDocumentForm*>(&gWindowTokens[i]); }

// Records in order what the processes ask for and answers from flags a test can set. The plain
// queries, for the active form and for a bar's visibility, are not recorded, so the expected lists
// hold actions only.
class SpyWindowManager final : public NullGUIManager {
public:
    std::vector<std::string> log;
    bool hasActive = true;
    bool canTile = true;
    bool canSwitch = true;
    bool statusBars[2] = {true, true};  // [0] process bar, [1] client bar

    TDocumentForm* GetActiveDocumentForm() override { return hasActive ? Token(0) : nullptr; }
    TDocumentForm* CreateDocumentForm() override {
        log.push_back("create");
        return Token(1);
    }
    void ShowDocumentForm(TDocumentForm* form) override {
        // Tells whether the form just created is the one shown, not the active one.
        log.push_back(form == Token(1) ? "show new" : "show other");
    }
    void TileDocumentWindows(bool horizontally) override {
        log.push_back(horizontally ? "windows H" : "windows V");
    }
    bool TileDocuments(DocumentTiling t) override {
        log.push_back(t == DocumentTiling::Auto         ? "docs auto"
                      : t == DocumentTiling::Horizontal ? "docs H"
                                                        : "docs V");
        // The request is logged before the answer, so a refused tiling still leaves its entry.
        return canTile;
    }
    void ShowCustomizeDialog() override { log.push_back("customize"); }
    bool SwitchEditorView(bool forward) override {
        log.push_back(forward ? "switch forward" : "switch back");
        return canSwitch;
    }
    bool IsStatusBarVisible(bool clientBar) override { return statusBars[clientBar ? 1 : 0]; }
    void SetStatusBarVisible(bool clientBar, bool visible) override {
        // The new state is kept, so the next toggle or state query sees it.
        statusBars[clientBar ? 1 : 0] = visible;
        log.push_back(std::string(clientBar ? "client bar " : "process bar ") +
                      (visible ? "on" : "off"));
    }
};

class BuiltInProcessesTest : public ::testing::Test {
protected:
    // Registers the processes with services that only write to the spy's log. All members exist by
    // the time this body runs, so the lambdas may use them through this.
    BuiltInProcessesTest() {
        BuiltInServices s;
        // The flag is read at each call, so a test can take the window manager away after
        // registration.
        s.gui = [this] { return guiPresent ? &gui : nullptr; };
        s.closeApplication = [this] { gui.log.push_back("close application"); };
        s.showAboutBox = [this] { gui.log.push_back("about"); };
        s.openFiles = [this](const std::string& filter, bool multi) {
            gui.log.push_back("open " + filter + (multi ? " multi" : ""));
            return std::vector<std::string>{};
        };
        s.fileDialog.registry = &registry;
        s.fileDialog.run = [this](const FileDialogRequest& r) -> std::optional<FileDialogChoice> {
            gui.log.push_back("file dialog " + r.FilterText());
            // No choice is returned, as when the user cancels, so the process ends after its
            // request is logged.
            return std::nullopt;
        };
        s.runProcessDialog = [this](const char* p) {
            // Null is written out as a word because appending a null pointer to a string is not
            // allowed.
            gui.log.push_back(std::string("run process ") + (p ? p : "null"));
        };
        s.colorDialog = [this](char* p, std::int32_t size) {
            // The size is logged too, to show that the whole buffer of 1024 bytes made by Run
            // reaches the dialog and not just the length of the text.
            gui.log.push_back("color " + std::string(p) + " " + std::to_string(size));
        };
        RegisterBuiltInProcesses(launcher, s);
    }

    // Launches a process with a writable buffer, as handlers may receive one to change. The
    // parameters are copied without their terminator and the zeros behind them end the text, so
    // they must stay shorter than 1024 bytes.
    std::int32_t Run(const char* process, const std::string& parameters = "") {
        std::vector<char> buffer(1024, '\0');
        std::memcpy(buffer.data(), parameters.data(), parameters.size());
        return launcher.LaunchCommand(process, buffer.data(),
                                      static_cast<std::int32_t>(buffer.size()), nullptr);
    }

    struct State {
        bool enabled, checked, visible;
    };
    // Asks for a command's state with empty parameters. The three flags start at 0, so a true
    // value can only come from the launcher. Caption and image are needed for the call but not
    // examined.
    State StateOf(const char* process) {
        Bool32 e = 0, c = 0, v = 0;
        char caption[1024] = "x", image[1024] = "x";
        char parameters[8] = "";
        launcher.GetCommandState(process, parameters, nullptr, &e, &c, &v, caption, image);
        return {e != 0, c != 0, v != 0};
    }

    qevtest::ScriptedPrompts prompts;
    QTemporaryDir home;
    // Uses the path of home, which therefore has to be declared before it.
    RegistryStore registry{home.path().toStdString() + "/Registry.txt"};
    SpyWindowManager gui;
    bool guiPresent = true;
    // Declared after the spy and the registry its handlers refer to, so it is destroyed before
    // them.
    TCommandLauncher launcher;
};

TEST_F(BuiltInProcessesTest, ParametersChooseWhatTheWindowManagerIsAsked) {
    struct Case {
        const char* process;
        std::string parameters;
        std::vector<std::string> expected;
    };
    // The two arranging commands want different words. "How" needs "Horizontally", so "Horizontal"
    // falls back to vertical, while "Mode" needs "Horizontal". An unknown mode tiles vertically,
    // but a missing one tiles automatically. For SwitchViews a missing direction means forward,
    // and both "Back" and "Backward" go back.
    const std::vector<Case> cases{
        {"ArrangeAllWindows", "How=Horizontally", {"windows H"}},
        {"ArrangeAllWindows", "How=  horizontally ", {"windows H"}},
        {"ArrangeAllWindows", "How=Vertically", {"windows V"}},
        {"ArrangeAllWindows", "How=Horizontal", {"windows V"}},
        {"ArrangeAllWindows", "", {"windows V"}},
        {"TileAllOpenDocuments", "Mode=Horizontal", {"docs H"}},
        {"TileAllOpenDocuments", "Mode=HORIZONTAL", {"docs H"}},
        {"TileAllOpenDocuments", "Mode=Vertical", {"docs V"}},
        {"TileAllOpenDocuments", "Mode=Sideways", {"docs V"}},
        {"TileAllOpenDocuments", "", {"docs auto"}},
        {"SwitchViews", "ViewKind=Editor", {"switch forward"}},
        {"SwitchViews", "ViewKind=editor|Direction=forward", {"switch forward"}},
        {"SwitchViews", "ViewKind=Editor|Direction=Back", {"switch back"}},
        {"SwitchViews", "ViewKind=EDITOR|Direction=Backward", {"switch back"}},
        {"NewDocumentForm", "", {"create", "show new"}},
        {"QuitFromZelvin", "", {"close application"}},
        {"HelpAbout", "", {"about"}},
        {"ExportDDBs", "", {"open Fennick Design Databases (*.DDB)|*.DDB|All Files|*.* multi"}},
    };
    for (const Case& c : cases) {
        // The spy lives for the whole test, so each case has to start with an empty log.
        gui.log.clear();
        EXPECT_EQ(Run(c.process, c.parameters), -1) << c.process << " " << c.parameters;
        EXPECT_EQ(gui.log, c.expected) << c.process << " " << c.parameters;
    }
    // Messages are not cleared between the cases, so this one check covers the whole table.
    EXPECT_TRUE(prompts.Calls().empty());
}

TEST_F(BuiltInProcessesTest, ProcessNamesIgnoreCase) {
    EXPECT_EQ(Run("arrangeallwindows", "How=Horizontally"), -1);
    EXPECT_EQ(Run("SWITCHVIEWS", "ViewKind=Editor"), -1);
    EXPECT_EQ(gui.log, (std::vector<std::string>{"windows H", "switch forward"}));
}

TEST_F(BuiltInProcessesTest, WithoutWindowsNothingIsAskedOrShown) {
    // Taken away after registration, so the handlers themselves must cope with a null window
    // manager. Every process gets "ViewKind=Editor", which keeps SwitchViews from stopping at an
    // unsuitable kind instead.
    guiPresent = false;
    for (const char* p :
         {"ArrangeAllWindows", "NewDocumentForm", "SwitchViews", "ToggleClientStatusBar"})
        EXPECT_EQ(Run(p, "ViewKind=Editor"), -1) << p;
    EXPECT_TRUE(gui.log.empty());
    EXPECT_TRUE(prompts.Calls().empty());
    // Without a window manager the bar counts as hidden, although the spy's own flag is still
    // true.
    EXPECT_FALSE(StateOf("ToggleClientStatusBar").checked);
}

TEST_F(BuiltInProcessesTest, StatusBarTogglesFlipTheirOwnBarAndTheStateMirrorsIt) {
    struct Case {
        bool processBar, clientBar;
    };
    // The mixed cases matter most: with true and false, a state read from the wrong bar shows up,
    // which equal values would hide.
    for (const Case c :
         {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        gui.statusBars[0] = c.processBar;
        gui.statusBars[1] = c.clientBar;
        const State client = StateOf("ToggleClientStatusBar");
        const State process = StateOf("ToggleProcessStatusBar");
        EXPECT_EQ(client.checked, c.clientBar);
        EXPECT_EQ(process.checked, c.processBar);
        EXPECT_TRUE(client.enabled && client.visible && process.enabled && process.visible);
    }
    gui.statusBars[0] = gui.statusBars[1] = true;
    gui.log.clear();
    Run("ToggleClientStatusBar");
    EXPECT_EQ(gui.log, (std::vector<std::string>{"client bar off"}));
    // Turning off the client bar must leave the process bar alone.
    EXPECT_TRUE(gui.statusBars[0]);
    Run("ToggleProcessStatusBar");
    // The second run brings the bar back, which shows that the process reads the current state
    // each time instead of always hiding.
    Run("ToggleProcessStatusBar");
    EXPECT_EQ(gui.log,
              (std::vector<std::string>{"client bar off", "process bar off", "process bar on"}));
}

TEST_F(BuiltInProcessesTest, OnlyCrossProbeSaysItIsNotImplemented) {
    // Cross probing belongs to design editors; the host names the process and what it would do.
    ASSERT_EQ(PendingBuiltInProcesses().size(), 1u);
    Run("CrossProbe");
    // Must stop the test on failure, since the next line reads the last message.
    ASSERT_EQ(prompts.Calls().size(), 1u);
    EXPECT_EQ(prompts.Last().text,
              "Feature Not Implemented in this version\n\nClient:CrossProbe\nCross probe to "
              "matching objects in different documents.");
    prompts.Clear();
    // These processes have no message to show here. The calls are not cleared inside the loop, so
    // after a first failure the later names fail as well.
    for (const char* name : {"ViewToolsMenu", "CustomizeStatusBarButtons", "SetupEDAServers",
                             "RunProcess", "CustomizeResources"}) {
        Run(name, "ObjectKind=Toolbar|Index=1");
        EXPECT_TRUE(prompts.Calls().empty()) << name;
    }
}

// A process that finds nothing to act on says why, once, and still returns -1.
TEST_F(BuiltInProcessesTest, EntriesWithNothingToActOnSayWhy) {
    struct Case {
        const char* process;
        const char* parameters;
        // Copied to the spy before each run; the rows give them in this order.
        bool hasActive, canTile, canSwitch;
        std::vector<std::string> asked;
        std::string message;  // empty: none
    };
    const std::string fewer = "the window shows fewer than two documents.";
    // The rows separate two kinds of refusal. With no active window, or with a kind other than
    // Editor, the process stops before asking, so the expected log is empty. With too few
    // documents it asks first, and the message follows from the false answer: "docs auto" is
    // logged and then explained. The same calls answered with true appear as well and must stay
    // silent.
    const std::vector<Case> cases{
        {"CascadeAllOpenDocuments",
         "",
         true,
         true,
         true,
         {},
         "The documents cannot be cascaded: each window shows its documents as tabs and tiled "
         "panes. Tile Documents shows them side by side."},
        {"TileAllOpenDocuments",
         "Mode=Horizontal",
         false,
         true,
         true,
         {},
         "There is nothing to tile: no document window is active."},
        {"TileAllOpenDocuments",
         "",
         true,
         false,
         true,
         {"docs auto"},
         "There is nothing to tile: " + fewer},
        {"TileAllOpenDocuments", "", true, true, true, {"docs auto"}, ""},
        {"SwitchViews",
         "ViewKind=Editor|Direction=Backward",
         true,
         true,
         false,
         {"switch back"},
         "There is no other document to switch to: " + fewer},
        {"SwitchViews", "ViewKind=Editor", true, true, true, {"switch forward"}, ""},
        {"SwitchViews",
         "ViewKind=Panel",
         true,
         true,
         true,
         {},
         "Views of the kind \"Panel\" cannot be switched: only ViewKind=Editor switches views."},
        {"SwitchViews",
         "Direction=Back",
         true,
         true,
         true,
         {},
         "Views of the kind \"\" cannot be switched: only ViewKind=Editor switches views."},
        {"ChangeTransparency",
         "",
         true,
         true,
         true,
         {},
         "The transparency of floating bars is not changed by a command: it follows the "
         "preferences Auto Transparent Toolbars, Dynamic Auto Transparency and Transparency "
         "Force."},
    };
    for (const Case& c : cases) {
        prompts.Clear();
        gui.log.clear();
        gui.hasActive = c.hasActive;
        gui.canTile = c.canTile;
        gui.canSwitch = c.canSwitch;
        EXPECT_EQ(Run(c.process, c.parameters), -1) << c.process;
        EXPECT_EQ(gui.log, c.asked) << c.process << " " << c.parameters;
        if (c.message.empty()) {
            EXPECT_TRUE(prompts.Calls().empty()) << c.process << " " << c.parameters;
            // There is no last message to compare in this case.
            continue;
        }
        ASSERT_EQ(prompts.Calls().size(), 1u) << c.process << " " << c.parameters;
        EXPECT_EQ(prompts.Last().text, c.message);
    }
}

TEST_F(BuiltInProcessesTest, CommonDialogKindsAreMatchedTrimmedIgnoringCase) {
    struct Case {
        std::string parameters;
        std::vector<std::string> expected;
        // The default lets rows that expect no message leave this field out.
        std::string refusal = {};  // empty: no message
    };
    const std::string file = "file dialog All files(*.*)|*.*|";
    // Starts with the closing quote of the kind, so a row only adds the kind itself: "Other" in
    // one, nothing in the other.
    const std::string names = "\": Dialog names FileOpenSave, DDBBrowser or Color.";
    // The kind is trimmed for matching, but the color dialog receives the parameters untouched.
    // That is why the second row expects two spaces before 1024: one from the parameters and one
    // from the log format. "Other " is trimmed in the message too.
    const std::vector<Case> cases{
        {"Dialog=Color|Color=255", {"color Dialog=Color|Color=255 1024"}},
        {"Dialog= color ", {"color Dialog= color  1024"}},
        {"Dialog=fileopensave", {file}},
        {" Dialog = DDBBrowser ", {file}},
        {"Dialog=Other ", {}, "There is no common dialog \"Other" + names},
        {"", {}, "There is no common dialog \"" + names},
    };
    for (const Case& c : cases) {
        prompts.Clear();
        gui.log.clear();
        EXPECT_EQ(Run("RunCommonDialog", c.parameters), -1);
        EXPECT_EQ(gui.log, c.expected) << c.parameters;
        if (c.refusal.empty()) {
            EXPECT_TRUE(prompts.Calls().empty()) << c.parameters;
        } else {
            ASSERT_EQ(prompts.Calls().size(), 1u) << c.parameters;
            EXPECT_EQ(prompts.Last().text, c.refusal);
        }
    }
}

TEST_F(BuiltInProcessesTest, RunProcessHandsItsParametersToTheDialog) {
    // The value of Parameters contains a "=" of its own; the text must arrive whole, neither split
    // nor cut at that sign.
    EXPECT_EQ(Run("RunProcess", "ProcessName=TestServer:Echo|Parameters=Text=1"), -1);
    EXPECT_EQ(
        gui.log,
        (std::vector<std::string>{"run process ProcessName=TestServer:Echo|Parameters=Text=1"}));
    EXPECT_TRUE(prompts.Calls().empty());
}

// The second set of services would leave other traces: "second close" instead of "close
// application", and no "windows V" at all, because its window manager is null. Both entries of the
// expected log therefore show that the first handlers are still in place.
TEST_F(BuiltInProcessesTest, RegisteringTwiceKeepsTheFirstHandlers) {
    BuiltInServices second;
    second.gui = [] { return nullptr; };
    second.closeApplication = [this] { gui.log.push_back("second close"); };
    RegisterBuiltInProcesses(launcher, second);
    Run("QuitFromZelvin");
    Run("ArrangeAllWindows");
    EXPECT_EQ(gui.log, (std::vector<std::string>{"close application", "windows V"}));
}

// Checks for missing names only; a process registered beyond this list goes unnoticed. Several of
// these are not launched by the other tests, or only to see that they show no message.
TEST_F(BuiltInProcessesTest, AllProcessesAreRegistered) {
    for (const char* name :
         {"ArrangeAllWindows", "CascadeAllOpenDocuments", "CrossProbe", "CustomizeResources",
          "HelpAbout", "QuitFromZelvin", "RunCommonDialog", "RunProcess", "SetupEDAServers",
          "TileAllOpenDocuments", "ToggleClientStatusBar", "ToggleProcessStatusBar", "ExportDDBs",
          "ViewToolsMenu", "NewDocumentForm", "SwitchViews", "ChangeTransparency",
          "CustomizeStatusBarButtons"})
        EXPECT_TRUE(launcher.HasCommand(name)) << name;
}

}  // namespace
