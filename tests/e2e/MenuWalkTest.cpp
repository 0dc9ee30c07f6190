// Every entry of the main window's menu bar in the default install, chosen with real keys on a
// display of its own, once without a document and once with two workspace documents open: the
// program survives each one, its window stays, and each entry shows a window or a message,
// changes the windows, or makes the workspace stand-in log what it did. One running program
// takes a whole walk; Exit comes last and ends it.
#include <QStandardPaths>

#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "QevRun.h"

namespace {

using qevtest::QevInstall;

// What an entry must be seen to do: a text in what the program writes on stderr (its dialogs and
// message boxes, headless) or in the stand-in's log, or a change of the program's windows.
struct Effect {
    std::string text;  // empty: the windows change
};
const Effect kWindowsChange{};

struct Entry {
    const char* caption;
    const char* command;  // the PL record the entry shows, as the shipped menu names it
    std::vector<const char*> keys;
    Effect withoutDocument, withDocuments;
};

const std::string kNotADatabase = "was not exported: it cannot be opened as a design database.";
const std::string kFewer = "the window shows fewer than two documents.";

// In menu order; an entry shown twice toggles something and puts it back.
const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries{
        {"File > New Window", "PLNewWindow", {"alt+f", "n"}, kWindowsChange, kWindowsChange},
        {"File > Export Design Databases",
         "PLExportDDBs",
         {"alt+f", "e"},
         {kNotADatabase},
         {kNotADatabase}},
        {"File > Run Process",
         "PLRunProcess",
         {"alt+f", "r"},
         {"dialog RunProcessForm"},
         {"dialog RunProcessForm"}},
        // The tool bar above the docked Projects panel: the panel grows and shrinks with it.
        {"View > Toolbars > Standard",
         "PLToolbar1",
         {"alt+v", "Right", "Return"},
         {"\"panel.bounds\""},
         {"\"panel.bounds\""}},
        {"View > Toolbars > Standard",
         "PLToolbar1",
         {"alt+v", "Right", "Return"},
         {"\"panel.bounds\""},
         {"\"panel.bounds\""}},
        {"View > Panels > Projects",
         "PLPanel1",
         {"alt+v", "Down", "Right", "Return"},
         {"\"panel.detach\""},
         {"\"panel.detach\""}},
        {"View > Panels > Projects",
         "PLPanel1",
         {"alt+v", "Down", "Right", "Return"},
         {"\"panel.attach\""},
         {"\"panel.attach\""}},
        {"View > Status Bar",
         "PLStatusBar",
         {"alt+v", "s"},
         {"\"panel.bounds\""},
         {"\"panel.bounds\""}},
        {"View > Status Bar",
         "PLStatusBar",
         {"alt+v", "s"},
         {"\"panel.bounds\""},
         {"\"panel.bounds\""}},
        {"View > Process Status Bar",
         "PLProcessStatusBar",
         {"alt+v", "p"},
         {"\"panel.bounds\""},
         {"\"panel.bounds\""}},
        {"View > Process Status Bar",
         "PLProcessStatusBar",
         {"alt+v", "p"},
         {"\"panel.bounds\""},
         {"\"panel.bounds\""}},
        {"View > Customize", "PLCustomize", {"alt+v", "c"}, kWindowsChange, kWindowsChange},
        // Two windows since New Window: they share the screen.
        {"Window > Arrange All Windows Horizontally",
         "PLArrangeHorizontally",
         {"alt+w", "h"},
         kWindowsChange,
         kWindowsChange},
        {"Window > Arrange All Windows Vertically",
         "PLArrangeVertically",
         {"alt+w", "v"},
         kWindowsChange,
         kWindowsChange},
        {"Window > Tile Documents",
         "PLTileDocuments",
         {"alt+w", "t"},
         {"There is nothing to tile: " + kFewer},
         {"\"view.attach\""}},
        {"Window > Tile Documents Horizontally",
         "PLTileHorizontally",
         {"alt+w", "o"},
         {"There is nothing to tile: " + kFewer},
         {"\"view.attach\""}},
        {"Window > Cascade Documents",
         "PLCascade",
         {"alt+w", "c"},
         {"The documents cannot be cascaded"},
         {"The documents cannot be cascaded"}},
        // Switching brings the other document's view to the front: the stand-in hears of it.
        {"Window > Next View",
         "PLNextView",
         {"alt+w", "x"},
         {"There is no other document to switch to: " + kFewer},
         {"\"interface\":\"document\",\"code\":3"}},
        {"Window > Previous View",
         "PLPreviousView",
         {"alt+w", "p"},
         {"There is no other document to switch to: " + kFewer},
         {"\"interface\":\"document\",\"code\":3"}},
        {"Help > Servers",
         "PLServers",
         {"alt+h", "s"},
         {"dialog ServersDialog"},
         {"dialog ServersDialog"}},
        {"Help > About", "PLAbout", {"alt+h", "a"}, {"dialog AboutBox"}, {"dialog AboutBox"}},
    };
    return entries;
}

// Entries of the shipped menu that the default install does not show: it has one tool bar and
// one panel, so only the first entry of each of those lists appears.
const std::set<std::string> kNotShown{"PLToolbar2", "PLToolbar3", "PLToolbar4", "PLToolbar5",
                                      "PLToolbar6", "PLToolbar7", "PLToolbar8", "PLPanel2",
                                      "PLPanel3",   "PLPanel4",   "PLPanel5",   "PLPanel6",
                                      "PLPanel7",   "PLPanel8"};

// The PL records the shipped main menu links, in order.
std::vector<std::string> ShippedMenuCommands() {
    std::istringstream rcs(QevInstall::ReadFile(std::string(QEV_SYSTEM_DIR) + "/QEV.RCS"));
    std::vector<std::string> commands;
    int depth = 0;
    bool inMenu = false;
    const std::regex link("^\\s*Link \\S+ PLID='([^']+)'");
    for (std::string line; std::getline(rcs, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string trimmed = line.substr(std::min(line.find_first_not_of(' '), line.size()));
        if (!inMenu) {
            inMenu = trimmed.rfind("Tree MNDefaultMenu ", 0) == 0;
            depth = inMenu ? 1 : 0;
            continue;
        }
        std::smatch m;
        if (std::regex_search(line, m, link)) commands.push_back(m[1]);
        if (trimmed.rfind("Tree ", 0) == 0 || trimmed.rfind("Link ", 0) == 0 ||
            trimmed.rfind("Separator ", 0) == 0)
            ++depth;
        else if (trimmed == "End" && --depth == 0)
            break;
    }
    return commands;
}

using Windows = std::map<std::string, std::string>;  // id -> geometry

class MenuWalk : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "no xdotool";
        ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
        // The export prompt answers with a file that is no design database.
        const std::string notADatabase = qev.Root() + "/Notes.DDB";
        std::ofstream(notADatabase) << "plain text";
        qev.SetEnvironment("QEV_TEST_OPEN_FILES", notADatabase);
        qev.UseDisplay(display.Name());
        std::vector<std::string> files;
        if (GetParam())
            for (const char* name : {"First.Wks", "Second.Wks"}) {
                files.push_back(qev.Root() + "/" + name);
                std::ofstream(files.back()) << name;
            }
        // Read as it grows: the program's dialogs and message boxes, one a line.
        p.setStandardErrorFile(QString::fromStdString(ErrFile()));
        qev.Start(p, files);
        ASSERT_TRUE(qev.WaitForIdle(p)) << qev.Log();
        if (GetParam()) ASSERT_TRUE(qev.WaitForLog("\"event\":\"view.attach\"")) << qev.Log();
        window = qevtest::ProgramWindow(display, p);
        ASSERT_FALSE(window.empty()) << "no window of the program";
        // Away from the menus, so that no entry is highlighted by the pointer.
        display.Xdotool({"mousemove", "1200", "900"});
    }
    void TearDown() override {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(5000);
        }
    }

    Windows Shown() const {
        Windows shown;
        std::istringstream found(
            display.Xdotool({"search", "--onlyvisible", "--pid", std::to_string(p.processId())}));
        for (std::string id; std::getline(found, id);)
            if (!id.empty()) shown[id] = display.Xdotool({"getwindowgeometry", id});
        return shown;
    }
    std::string ErrFile() const { return qev.Root() + "/stderr.txt"; }
    void ReadErr() { err = QevInstall::ReadFile(ErrFile()); }
    void Keys(const std::vector<const char*>& keys) {
        display.Xdotool({"windowfocus", "--sync", window});
        for (const char* key : keys) {
            display.Xdotool({"key", key});
            QThread::msleep(120);
        }
    }
    // Waits up to four seconds for the effect; the text where it was seen, or why not.
    bool WaitFor(const Effect& effect, const Windows& before, std::size_t errFrom,
                 std::size_t logFrom) {
        for (int waited = 0; waited < 4000; waited += 50) {
            ReadErr();
            if (effect.text.empty()) {
                if (Shown() != before) return true;
            } else {
                if (err.find(effect.text, errFrom) != std::string::npos) return true;
                const std::vector<std::string> lines = qev.LogLines();
                for (std::size_t i = logFrom; i < lines.size(); ++i)
                    if (lines[i].find(effect.text) != std::string::npos) return true;
            }
            QThread::msleep(50);
        }
        return false;
    }
    // A window the entry left open (the customisation dialog) closes with Escape.
    void CloseWindowsOpenedSince(const Windows& before) {
        for (const auto& [id, geometry] : Shown()) {
            if (before.count(id) || id == window) continue;
            const std::string name = display.Xdotool({"getwindowname", id});
            if (name.rfind("Veltrana QEV", 0) == 0) continue;  // a document window
            display.Xdotool({"windowfocus", "--sync", id});
            display.Xdotool({"key", "Escape"});
            for (int waited = 0; waited < 3000 && Shown().count(id); waited += 50)
                QThread::msleep(50);
            EXPECT_EQ(Shown().count(id), 0u) << name << " did not close with Escape";
        }
    }

    qevtest::VirtualDisplay display;
    QevInstall qev;
    QProcess p;
    std::string window, err;
};

TEST_P(MenuWalk, EveryEntryActsOrSaysWhyAndTheProgramSurvives) {
    for (const Entry& entry : Entries()) {
        SCOPED_TRACE(entry.caption);
        const Windows before = Shown();
        ReadErr();
        const std::size_t errFrom = err.size(), logFrom = qev.LogLines().size();
        Keys(entry.keys);
        const Effect& effect = GetParam() ? entry.withDocuments : entry.withoutDocument;
        EXPECT_TRUE(WaitFor(effect, before, errFrom, logFrom))
            << "expected " << (effect.text.empty() ? "a change of the windows" : effect.text)
            << "\nstderr since:\n"
            << err.substr(errFrom);
        ASSERT_EQ(p.state(), QProcess::Running) << err;
        ASSERT_TRUE(Shown().count(window)) << "the window went";
        CloseWindowsOpenedSince(before);
        // No drop-down is left open for the next entry.
        display.Xdotool({"key", "Escape"});
    }
    // File > Exit ends the program, the workspace server closing the documents first.
    Keys({"alt+f", "x"});
    const qevtest::RunResult r = QevInstall::Finish(p, 20000);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0);
    ReadErr();
    // Nothing but the program's own lines: no warning of the toolkit, no error of a server.
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(line.empty() || line.rfind("qev: ", 0) == 0 || line.rfind("[", 0) == 0 ||
                    line.rfind("Fennick Design Databases", 0) == 0)
            << line;
}

INSTANTIATE_TEST_SUITE_P(, MenuWalk, ::testing::Values(false, true), [](const auto& info) {
    return info.param ? "WithTwoDocuments" : "WithoutADocument";
});

// The walk covers the whole shipped menu: a new entry joins the table above.
TEST(MenuWalkTable, CoversEveryEntryOfTheShippedMenu) {
    std::set<std::string> walked;
    for (const Entry& entry : Entries()) walked.insert(entry.command);
    const std::vector<std::string> shipped = ShippedMenuCommands();
    ASSERT_FALSE(shipped.empty());
    for (const std::string& command : shipped) {
        if (command == "PLExit") continue;  // last, ending the walk
        EXPECT_TRUE(walked.count(command) || kNotShown.count(command)) << command;
    }
    EXPECT_NE(std::find(shipped.begin(), shipped.end(), "PLExit"), shipped.end());
}

}  // namespace
