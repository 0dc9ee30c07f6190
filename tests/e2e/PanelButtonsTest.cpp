// The panel buttons of the client status bar in the running program on a real X server: one
// button per panel view of the active document in every window; a button clicked with the
// pointer shows its panel in that window and hides it in the other; a button taken away through
// the bar's pop-up menu or the status-bar-buttons command goes from every window and stays away
// after a restart. The "Panels" button's pop-up lists the panels and toggles the one picked, and
// "Help" says why no help shows when there is no help server. What the program shows is read
// back through the test server's "StatusBars", "Panels" and "WatchMenu" processes.
#include <QStandardPaths>

#include <algorithm>
#include <map>
#include <memory>
#include <regex>

#include "QevRun.h"

namespace {

using qevtest::QevInstall;
using qevtest::VirtualDisplay;

long long Number(const std::string& line, const std::string& key) {
    std::smatch m;
    return std::regex_search(line, m, std::regex("\"" + key + "\":(-?[0-9]+)")) ? std::stoll(m[1])
                                                                                : -1;
}

std::string TextOf(const std::string& line, const std::string& key) {
    std::smatch m;
    return std::regex_search(line, m, std::regex("\"" + key + "\":\"([^\"]*)\""))
               ? std::string(m[1])
               : std::string();
}

struct StatusBarLine {
    long long window = 0;
    bool active = false;
    std::string buttons;
    int px = 0, py = 0, hx = 0, hy = 0, sx = 0, sy = 0;
    std::map<std::string, std::pair<int, int>> at;  // each button's centre
};

// The lines of events after the n-th "done" event (counting from 0) up to the next one.
std::vector<std::string> RunOf(const QevInstall& qev, const std::string& done, std::size_t n,
                               bool* complete) {
    std::vector<std::string> lines, run;
    std::size_t seen = 0;
    *complete = false;
    for (const std::string& line : qev.LogLines()) {
        if (line.find("\"event\":\"" + done + "\"") != std::string::npos) {
            if (seen++ == n) {
                *complete = true;
                return run;
            }
            run.clear();
            continue;
        }
        run.push_back(line);
    }
    return {};
}

constexpr int kFrameNames = 16;

// The object names the panel frames of the program take, in the order they are made.
std::string FrameNames() {
    std::string names;
    for (int i = 1; i <= kFrameNames; ++i)
        names += (i > 1 ? "," : "") + std::string("PanelFrame") + std::to_string(i);
    return names;
}

// The panel frame holding a panel, from the "chain" of its "panel.state" line.
std::string FrameOf(const std::string& panelState) {
    std::smatch m;
    return std::regex_search(panelState, m, std::regex("PanelFrame[0-9]+")) ? std::string(m[0])
                                                                            : std::string();
}

// The keys of the user's own that run the test server's probes and the command under test, on
// the default shortcuts and on those of the test documents' kind.
std::string Shortcuts() {
    const std::pair<const char*, std::string> keys[] = {
        {"F5", "TestServer:StatusBars"},
        {"F6", "TestServer:Tabs"},
        {"F7", "TestServer:Panels"},
        {"F8", "TestServer:WatchMenu"},
        {"F9", "Client:CustomizeStatusBarButtons' Params='ObjectKind=LocalPanel|Index=1"},
        {"F10", "TestServer:Widget' Params='Names=" + FrameNames()},
    };
    return qevtest::KeyCommandRecords({std::begin(keys), std::end(keys)});
}

std::string Frame(const char* site, const std::string& panel) {
    return "  FrameLayout\r\n    FrameState=FrameStateDocked\r\n    FrameDockSite=" +
           std::string(site) +
           "\r\n    FrameDockedWidth=180\r\n    FrameDockedHeight=150\r\n"
           "    PanelLayout\r\n      PanelName='" +
           panel +
           "'\r\n      PanelVisible=True\r\n    End\r\n    ActivePanels\r\n    End\r\n  End\r\n";
}

// The panel layout of that panel in a layout file, from "PanelLayout" to its "End".
std::string PanelRecord(const std::string& file, const std::string& panel) {
    const std::size_t name = file.find("PanelName='" + panel + "'");
    if (name == std::string::npos) return {};
    const std::size_t from = file.rfind("PanelLayout", name);
    return file.substr(from, file.find("End", name) - from);
}

// The program on its own X server with the test server's panels: Alpha and Beta for every kind,
// Gamma for the test documents only; Alpha docked left, Beta docked right.
class PanelButtons : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "no xdotool";
        ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
        qev.Install("good/TestServer.INS");
        qev.Write("TestServer.RCS",
                  QevInstall::ReadFile(std::string(QEV_FIXTURES_DIR) + "/commands/TestServer.RCS"));
        qev.Write("FileExtensions.Txt", "[FileExtensions]\r\nDefault=TEXT\r\nTst=TESTDOC\r\n");
        qev.WriteUser("QEV.RCS", Shortcuts());
        qev.WriteUser("UserTools.TLT",
                      "ToolsLayout\r\n  FormLayout\r\n    FormMaximized=False\r\n"
                      "    FormNormalTop=0\r\n    FormNormalLeft=0\r\n    FormNormalBottom=700\r\n"
                      "    FormNormalRight=1100\r\n  End\r\n" +
                          Frame("DockSiteLeft", "Alpha") + Frame("DockSiteRight", "Beta") +
                          "End\r\n");
        qev.SetEnvironment("QEV_TESTSERVER_PANELS", "Alpha,Beta,Gamma:TESTDOC");
        const std::string docs = qev.Root() + "/docs";
        std::filesystem::create_directories(docs);
        std::ofstream(docs + "/Note.tst") << "note";
        std::ofstream(docs + "/Sheet.tst") << "sheet";
        qev.SetWorkingDirectory(qev.Root());
        qev.UseDisplay(display.Name());
    }

    bool Start(const std::vector<std::string>& files) {
        std::filesystem::remove(qev.LogFile());
        runs.clear();
        panelRuns = 0;
        widgetRuns = 0;
        p = std::make_unique<QProcess>();
        qev.Start(*p, files);
        if (!qev.WaitForIdle(*p)) return false;
        const std::string window = qevtest::ProgramWindow(display, *p);
        if (window.empty()) return false;
        display.Xdotool({"windowfocus", "--sync", window});
        return true;
    }

    // Presses the key and gives the lines the probe logged up to its "done" event.
    std::vector<std::string> Probe(const char* key, const std::string& done) {
        display.Xdotool({"key", key});
        const std::size_t n = runs[done]++;
        bool complete = false;
        std::vector<std::string> lines;
        for (int waited = 0; waited < 10000 && !complete; waited += 50) {
            lines = RunOf(qev, done, n, &complete);
            if (!complete) QThread::msleep(50);
        }
        EXPECT_TRUE(complete) << key << " run " << n << "\n" << qev.Log();
        return lines;
    }

    std::vector<StatusBarLine> StatusBars() {
        std::vector<StatusBarLine> bars;
        for (const std::string& line : Probe("F5", "statusbars.done")) {
            if (line.find("\"event\":\"statusbar\"") != std::string::npos) {
                StatusBarLine b;
                b.window = Number(line, "window");
                b.active = Number(line, "active") == 1;
                b.buttons = TextOf(line, "buttons");
                b.px = static_cast<int>(Number(line, "px"));
                b.py = static_cast<int>(Number(line, "py"));
                b.hx = static_cast<int>(Number(line, "hx"));
                b.hy = static_cast<int>(Number(line, "hy"));
                b.sx = static_cast<int>(Number(line, "sx"));
                b.sy = static_cast<int>(Number(line, "sy"));
                bars.push_back(b);
            } else if (line.find("\"event\":\"statusbutton\"") != std::string::npos) {
                for (StatusBarLine& b : bars)
                    if (b.window == Number(line, "window"))
                        b.at[TextOf(line, "text")] = {static_cast<int>(Number(line, "x")),
                                                      static_cast<int>(Number(line, "y"))};
            }
        }
        return bars;
    }

    // The buttons of every window, active window first.
    std::vector<std::string> Buttons() {
        std::vector<StatusBarLine> bars = StatusBars();
        std::stable_partition(bars.begin(), bars.end(),
                              [](const StatusBarLine& b) { return b.active; });
        std::vector<std::string> out;
        for (const StatusBarLine& b : bars) out.push_back(b.buttons);
        return out;
    }

    // The last "panel.state" line of the panel after a fresh run of "Panels".
    std::string PanelState(const std::string& name) {
        display.Xdotool({"key", "F7"});
        const std::size_t want = ++panelRuns;
        std::string found;
        for (int waited = 0; waited < 10000; waited += 50) {
            std::size_t seen = 0;
            found.clear();
            for (const std::string& line : qev.LogLines())
                if (line.find("\"event\":\"panel.state\"") != std::string::npos &&
                    line.find("\"name\":\"" + name + "\"") != std::string::npos) {
                    ++seen;
                    found = line;
                }
            if (seen >= want) return found;
            QThread::msleep(50);
        }
        ADD_FAILURE() << "no panel.state of " << name << "\n" << qev.Log();
        return {};
    }

    // Whether the panel frame of that object name shows, from a fresh run of "Widget".
    bool FrameShown(const std::string& frame) {
        display.Xdotool({"key", "F10"});
        const std::size_t want = ++widgetRuns * kFrameNames;
        for (int waited = 0; waited < 10000; waited += 50) {
            std::vector<std::string> lines;
            for (const std::string& line : qev.LogLines())
                if (line.find("\"event\":\"widget\"") != std::string::npos) lines.push_back(line);
            if (lines.size() >= want) {
                for (std::size_t i = want - kFrameNames; i < want; ++i)
                    if (TextOf(lines[i], "name") == frame) return Number(lines[i], "visible") == 1;
                break;
            }
            QThread::msleep(50);
        }
        ADD_FAILURE() << "no widget line of " << frame << "\n" << qev.Log();
        return false;
    }

    // The active document leaves for a window of its own through its tab's pop-up menu; the
    // status bars of the first window and of the new, active one.
    std::pair<StatusBarLine, StatusBarLine> OpenInNewWindow() {
        int tabX = 0, tabY = 0;
        for (const std::string& line : Probe("F6", "tabs"))
            if (line.find("\"current\":1") != std::string::npos) {
                tabX = static_cast<int>(Number(line, "x"));
                tabY = static_cast<int>(Number(line, "y"));
            }
        const std::vector<StatusBarLine> alone = StatusBars();
        EXPECT_EQ(alone.size(), 1u) << qev.Log();
        const long long old = alone.empty() ? 0 : alone.front().window;
        EXPECT_TRUE(qevtest::OpenPopup(display, *p, tabX + 12, tabY + 12)) << "no pop-up menu";
        display.Xdotool({"key", "n"});  // Open In New Window
        // The new window shows before it is made active: until then the old one is.
        std::vector<StatusBarLine> bars;
        const auto newActive = [old](const std::vector<StatusBarLine>& b) {
            return std::find_if(b.begin(), b.end(),
                                [old](auto& s) { return s.active && s.window != old; });
        };
        for (int tries = 0; tries < 20 && (bars.size() < 2 || newActive(bars) == bars.end());
             ++tries) {
            QThread::msleep(200);
            bars = StatusBars();
        }
        EXPECT_EQ(bars.size(), 2u) << qev.Log();
        const auto active = newActive(bars);
        EXPECT_NE(active, bars.end()) << "the new window is active";
        if (bars.size() != 2 || active == bars.end()) return {};
        return {bars[active == bars.begin() ? 1 : 0], *active};
    }

    void Activate(long long window) {
        display.Xdotool({"windowraise", std::to_string(window)});
        display.Xdotool({"windowfocus", "--sync", std::to_string(window)});
        QThread::msleep(300);
    }

    // Arms the menu watch, opens a pop-up menu with the pointer button at the point and gives
    // the entries it shows; the menu stays open.
    std::string OpenMenu(int x, int y, const char* button) {
        const std::size_t before = MenuLines().size();
        display.Xdotool({"key", "F8"});
        QThread::msleep(200);
        display.Xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", button});
        for (int waited = 0; waited < 10000; waited += 50) {
            const std::vector<std::string> lines = MenuLines();
            if (lines.size() > before) return TextOf(lines.back(), "entries");
            QThread::msleep(50);
        }
        ADD_FAILURE() << "no menu opened\n" << qev.Log();
        return {};
    }

    // Picks the n-th entry (from 1) of the open menu with the keyboard.
    void Pick(int n) {
        for (int i = 0; i < n; ++i) display.Xdotool({"key", "Down"});
        display.Xdotool({"key", "Return"});
        QThread::msleep(300);
    }

    std::vector<std::string> MenuLines() const {
        std::vector<std::string> lines;
        for (const std::string& line : qev.LogLines())
            if (line.find("\"event\":\"menu\"") != std::string::npos) lines.push_back(line);
        return lines;
    }

    void Click(int x, int y) {
        display.Xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
        QThread::msleep(300);
    }

    qevtest::RunResult Quit() {
        p->terminate();
        qevtest::RunResult r = QevInstall::Finish(*p, 20000);
        EXPECT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r;
    }

    VirtualDisplay display;
    QevInstall qev;
    std::unique_ptr<QProcess> p;
    std::map<std::string, std::size_t> runs;
    std::size_t panelRuns = 0;
    std::size_t widgetRuns = 0;
};

TEST_F(PanelButtons, FollowThePanelsInEveryWindowAndKeepTheirVisibilityAcrossARestart) {
    ASSERT_TRUE(Start({"docs/Note.tst", "docs/Sheet.tst"})) << qev.Log();
    const auto [first, second] = OpenInNewWindow();
    ASSERT_NE(second.window, 0) << qev.Log();

    // Each window's active document is a test document: its own panel first, then the panels
    // of every kind by caption.
    const std::string all = "Gamma,Alpha,Beta";
    EXPECT_EQ(first.buttons, all);
    EXPECT_EQ(second.buttons, all);

    // Beta stands in the first window; its button in the second window brings it there, and
    // the first window, activated again, leaves it hidden.
    EXPECT_EQ(Number(PanelState("Beta"), "window"), first.window);
    ASSERT_TRUE(second.at.count("Beta"));
    Click(second.at.at("Beta").first, second.at.at("Beta").second);
    std::string beta = PanelState("Beta");
    EXPECT_EQ(Number(beta, "shown"), 1) << beta;
    EXPECT_EQ(Number(beta, "window"), second.window) << beta;
    // The second window stands over the first one, a little down and to the right.
    Activate(first.window);
    beta = PanelState("Beta");
    EXPECT_FALSE(Number(beta, "shown") == 1 && Number(beta, "window") == first.window) << beta;
    ASSERT_EQ(Buttons(), (std::vector<std::string>{all, all}));

    // The bar's pop-up menu, opened in the first window, offers one entry per panel with a
    // button, each checked while its button shows; picking Beta takes its button away in both.
    const std::string offered = OpenMenu(first.sx, first.sy, "3");
    EXPECT_EQ(offered, "[x] Gamma;-;[x] Alpha;[x] Beta");
    Pick(3);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"Gamma,Alpha", "Gamma,Alpha"}));
    EXPECT_EQ(OpenMenu(first.sx, first.sy, "3"), "[x] Gamma;-;[x] Alpha;Beta");
    display.Xdotool({"key", "Escape"});
    QThread::msleep(200);

    // The command itself, by its shortcut: the first panel of the document's kind.
    display.Xdotool({"key", "F9"});
    QThread::msleep(300);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"Alpha", "Alpha"}));

    Quit();
    const std::string saved = QevInstall::ReadFile(qev.UserFile("UserTools.TLT"));
    // The first window was the active one: its layout is the one kept, Beta hidden in it since
    // its button was clicked in the second window.
    EXPECT_NE(PanelRecord(saved, "Beta").find("PanelButtonVisible=False"), std::string::npos)
        << saved;
    EXPECT_NE(PanelRecord(saved, "Beta").find("PanelVisible=False"), std::string::npos) << saved;
    EXPECT_NE(PanelRecord(saved, "Gamma").find("PanelButtonVisible=False"), std::string::npos)
        << saved;
    EXPECT_NE(PanelRecord(saved, "Alpha").find("PanelButtonVisible=True"), std::string::npos)
        << saved;

    // After a restart the buttons stay away, and the command brings Gamma's back.
    ASSERT_TRUE(Start({"docs/Note.tst"})) << qev.Log();
    EXPECT_EQ(Buttons(), std::vector<std::string>{"Alpha"});
    display.Xdotool({"key", "F9"});
    QThread::msleep(300);
    EXPECT_EQ(Buttons(), std::vector<std::string>{"Gamma,Alpha"});
    Quit();
}

TEST_F(PanelButtons, ThePanelsButtonTogglesThePanelPickedAndHelpSaysWhyItCannotHelp) {
    ASSERT_TRUE(Start({"docs/Note.tst"})) << qev.Log();
    const std::vector<StatusBarLine> bars = StatusBars();
    ASSERT_EQ(bars.size(), 1u) << qev.Log();
    const StatusBarLine bar = bars.front();
    ASSERT_EQ(Number(PanelState("Alpha"), "shown"), 1);

    // Every panel of the document, its own first; checked while it shows.
    EXPECT_EQ(OpenMenu(bar.px, bar.py, "1"), "Gamma;-;[x] Alpha;[x] Beta");
    Pick(2);
    EXPECT_EQ(Number(PanelState("Alpha"), "shown"), 0) << qev.Log();
    EXPECT_EQ(OpenMenu(bar.px, bar.py, "1"), "Gamma;-;Alpha;[x] Beta");
    Pick(2);
    EXPECT_EQ(Number(PanelState("Alpha"), "shown"), 1) << qev.Log();

    Click(bar.hx, bar.hy);
    const qevtest::RunResult r = Quit();
    EXPECT_NE(
        r.err.find(
            "[Veltrana Error] Help cannot be shown: the help server Quillar is not installed."),
        std::string::npos)
        << r.err;
}

TEST_F(PanelButtons, AFrameLeftWithoutPagesByAPanelMovedToAnotherWindowHidesUntilItComesBack) {
    ASSERT_TRUE(Start({"docs/Note.tst", "docs/Sheet.tst"})) << qev.Log();
    const auto [first, second] = OpenInNewWindow();
    ASSERT_NE(second.window, 0) << qev.Log();
    ASSERT_TRUE(second.at.count("Beta") && first.at.count("Beta"));

    // Beta alone fills its frame at the right of the first window.
    const std::string home = FrameOf(PanelState("Beta"));
    ASSERT_FALSE(home.empty()) << qev.Log();
    EXPECT_TRUE(FrameShown(home));

    // Its button in the second window takes it there: the frame it leaves, empty now, hides.
    Click(second.at.at("Beta").first, second.at.at("Beta").second);
    std::string beta = PanelState("Beta");
    EXPECT_EQ(Number(beta, "window"), second.window) << beta;
    EXPECT_EQ(Number(beta, "shown"), 1) << beta;
    const std::string visiting = FrameOf(beta);
    ASSERT_FALSE(visiting.empty());
    EXPECT_NE(visiting, home);
    EXPECT_FALSE(FrameShown(home)) << "an empty frame is left in the first window";
    Activate(first.window);
    EXPECT_FALSE(FrameShown(home)) << "the first window, active again, shows an empty frame";
    EXPECT_TRUE(FrameShown(visiting));

    // Its button in the first window brings it home: the frame shows again with the panel in
    // it, and the second window's frame hides in its turn.
    Click(first.at.at("Beta").first, first.at.at("Beta").second);
    beta = PanelState("Beta");
    EXPECT_EQ(Number(beta, "window"), first.window) << beta;
    EXPECT_EQ(Number(beta, "shown"), 1) << beta;
    EXPECT_EQ(FrameOf(beta), home) << beta;
    EXPECT_TRUE(FrameShown(home));
    EXPECT_FALSE(FrameShown(visiting));
    // Alpha, never moved, stays in the first window.
    EXPECT_EQ(Number(PanelState("Alpha"), "window"), first.window);

    // Picked from the "Panels" button's pop-up of the second window, it leaves the first
    // window's frame in the same way.
    Activate(second.window);
    EXPECT_EQ(OpenMenu(second.px, second.py, "1"), "Gamma;-;Alpha;Beta");
    Pick(3);
    beta = PanelState("Beta");
    EXPECT_EQ(Number(beta, "window"), second.window) << beta;
    EXPECT_EQ(Number(beta, "shown"), 1) << beta;
    EXPECT_FALSE(FrameShown(home)) << "the pop-up left an empty frame in the first window";
    Quit();
}

}  // namespace
