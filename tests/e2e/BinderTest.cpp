// The binder as a user works it on a real X server: the pop-up menu of a document tab splits
// the pane, merges the panes again and moves the document to a window of its own. What the
// program shows is read back through the test server's "Tabs" process.
#include <QStandardPaths>

#include <regex>

#include "QevRun.h"

namespace {

using qevtest::QevInstall;
using qevtest::VirtualDisplay;

struct TabLine {
    std::string text;
    int strip = -1, x = 0, y = 0;
    bool current = false;
};

int Field(const std::string& line, const std::string& key) {
    const std::regex re("\"" + key + "\":(-?[0-9]+)");
    std::smatch m;
    return std::regex_search(line, m, re) ? std::stoi(m[1]) : -1;
}

std::string TextField(const std::string& line) {
    const std::regex re("\"text\":\"([^\"]*)\"");
    std::smatch m;
    return std::regex_search(line, m, re) ? std::string(m[1]) : std::string();
}

// The tabs the n-th run of "Tabs" logged (counting from 0); empty when it has not run yet.
std::vector<TabLine> TabsOfRun(const QevInstall& qev, std::size_t n, bool* done) {
    std::vector<TabLine> tabs;
    std::size_t run = 0;
    *done = false;
    for (const std::string& line : qev.LogLines()) {
        if (line.find("\"event\":\"tabs\"") != std::string::npos) {
            if (run++ == n) {
                *done = true;
                return tabs;
            }
            tabs.clear();
        } else if (line.find("\"event\":\"tab\"") != std::string::npos) {
            tabs.push_back({TextField(line), Field(line, "strip"), Field(line, "x"),
                            Field(line, "y"), Field(line, "current") == 1});
        }
    }
    return {};
}

std::vector<TabLine> WaitForTabs(const QevInstall& qev, std::size_t n) {
    bool done = false;
    std::vector<TabLine> tabs;
    for (int waited = 0; waited < 10000 && !done; waited += 50) {
        tabs = TabsOfRun(qev, n, &done);
        if (!done) QThread::msleep(50);
    }
    EXPECT_TRUE(done) << "run " << n << " of Tabs\n" << qev.Log();
    return tabs;
}

// "text@strip" for each tab, in the order logged.
std::vector<std::string> Layout(const std::vector<TabLine>& tabs) {
    std::vector<std::string> out;
    for (const TabLine& t : tabs) out.push_back(t.text + "@" + std::to_string(t.strip));
    return out;
}

// The program on its own X server with two test documents open, F5 listing its tabs.
struct BinderRun {
    VirtualDisplay display;
    QevInstall qev;
    QProcess p;
    std::string window;
    std::size_t runs = 0;

    bool Start() {
        if (display.Name().empty()) return false;
        qev.Install("good/TestServer.INS");
        qev.Write("FileExtensions.Txt", "[FileExtensions]\r\nDefault=TEXT\r\nTst=TESTDOC\r\n");
        // F5 lists the program's tabs, from the test documents' own shortcut tree.
        qev.WriteUser("QEV.RCS",
                      "PL _UserTabs Command='TestServer:Tabs' Caption='Tabs' Shortcut1='F5' "
                      "\r\nEnd\r\n"
                      "Tree TESTDOCCustom Caption='[Custom]' TopLevel='True' \r\n"
                      "    Link LK_UserTabs PLID='_UserTabs' \r\n    End\r\nEnd\r\n");
        const std::string docs = qev.Root() + "/docs";
        std::filesystem::create_directories(docs);
        std::ofstream(docs + "/Note.tst") << "note";
        std::ofstream(docs + "/Sheet.tst") << "sheet";
        qev.SetWorkingDirectory(qev.Root());
        qev.UseDisplay(display.Name());
        qev.Start(p, {"docs/Note.tst", "docs/Sheet.tst"});
        if (!qev.WaitForIdle(p)) return false;
        window = qevtest::ProgramWindow(display, p);
        if (window.empty()) return false;
        display.Xdotool({"windowfocus", "--sync", window});
        return true;
    }
    std::vector<TabLine> Tabs() {
        display.Xdotool({"key", "F5"});
        return WaitForTabs(qev, runs++);
    }
    // Opens the pop-up menu on a tab's strip and picks an entry by its letter.
    void Menu(const TabLine& tab, const char* letter) {
        EXPECT_TRUE(qevtest::OpenPopup(display, p, tab.x + 12, tab.y + 12)) << "no pop-up menu";
        display.Xdotool({"key", letter});
        QThread::msleep(300);
    }
    void Finish() {
        p.terminate();
        const qevtest::RunResult r = QevInstall::Finish(p, 20000);
        EXPECT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 0) << r.err;
    }
};

TEST(Binder, ThePopupMenuOfATabSplitsMergesAndOpensANewWindow) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "no xdotool";
    BinderRun run;
    ASSERT_TRUE(run.Start()) << run.qev.Log();
    auto& display = run.display;
    auto& qev = run.qev;
    auto& p = run.p;
    auto tabs = [&] { return run.Tabs(); };
    auto menu = [&](const TabLine& tab, const char* letter) { run.Menu(tab, letter); };

    std::vector<TabLine> shown = tabs();
    ASSERT_EQ(Layout(shown), (std::vector<std::string>{"Note.tst@0", "Sheet.tst@0"}));

    menu(shown[0], "v");  // Split Vertical
    shown = tabs();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].strip, shown[1].strip) << "one strip per pane after the split";
    EXPECT_EQ(shown[0].y, shown[1].y) << "side by side";
    EXPECT_LT(std::min(shown[0].x, shown[1].x), std::max(shown[0].x, shown[1].x));

    menu(shown[0], "m");  // Merge All
    shown = tabs();
    ASSERT_EQ(Layout(shown), (std::vector<std::string>{"Note.tst@0", "Sheet.tst@0"}));

    menu(shown[0], "h");  // Split Horizontal
    shown = tabs();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].x, shown[1].x) << "stacked";
    EXPECT_NE(shown[0].y, shown[1].y);

    menu(shown[0], "m");
    shown = tabs();
    ASSERT_EQ(shown.size(), 2u);
    // The active document leaves for a window of its own.
    TabLine current;
    for (const TabLine& t : shown)
        if (t.current) current = t;
    menu(current, "n");  // Open In New Window
    const std::vector<std::string> windows = [&] {
        std::vector<std::string> ids;
        for (int waited = 0; waited < 10000 && ids.size() < 2; waited += 100) {
            ids.clear();
            std::istringstream out(
                display.Xdotool({"search", "--onlyvisible", "--pid", std::to_string(p.processId()),
                                 "--name", "Veltrana QEV"}));
            for (std::string id; out >> id;) ids.push_back(id);
            QThread::msleep(100);
        }
        return ids;
    }();
    std::string named;
    for (const std::string& id : windows)
        named += id + " '" + display.Xdotool({"getwindowname", id}) + "' " +
                 display.Xdotool({"getwindowgeometry", id});
    EXPECT_EQ(windows.size(), 2u) << named << qev.Log();
    if (!windows.empty()) display.Xdotool({"windowfocus", "--sync", windows.back()});
    shown = tabs();
    ASSERT_EQ(shown.size(), 2u) << qev.Log();
    EXPECT_NE(shown[0].strip, shown[1].strip);
    EXPECT_NE(shown[0].text, shown[1].text);

    run.Finish();
}

// A tab dragged with the pointer from one pane into the other pane's strip moves there, and
// the pane it left goes.
TEST(Binder, ATabDraggedIntoTheOtherPaneMovesThereAndItsPaneGoes) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "no xdotool";
    BinderRun run;
    ASSERT_TRUE(run.Start()) << run.qev.Log();
    std::vector<TabLine> shown = run.Tabs();
    ASSERT_EQ(shown.size(), 2u);
    run.Menu(shown[0], "v");
    shown = run.Tabs();
    ASSERT_EQ(shown.size(), 2u);
    ASSERT_NE(shown[0].strip, shown[1].strip);
    const TabLine left = shown[0].x < shown[1].x ? shown[0] : shown[1];
    const TabLine right = shown[0].x < shown[1].x ? shown[1] : shown[0];
    // The pane the split made is the active one: its tab drags at once.
    const std::string y = std::to_string(right.y + 12);
    run.display.Xdotool({"mousemove", std::to_string(right.x + 12), y});
    run.display.Xdotool({"mousedown", "1"});
    QThread::msleep(200);
    for (int x = right.x; x > left.x + 200; x -= 40) {
        run.display.Xdotool({"mousemove", std::to_string(x), y});
        QThread::msleep(30);
    }
    run.display.Xdotool({"mousemove", std::to_string(left.x + 200), y});
    QThread::msleep(200);
    run.display.Xdotool({"mouseup", "1"});
    QThread::msleep(300);
    shown = run.Tabs();
    ASSERT_EQ(Layout(shown), (std::vector<std::string>{left.text + "@0", right.text + "@0"}))
        << run.qev.Log();
    EXPECT_TRUE(shown[1].current);
    run.Finish();
}

// The split bar between two panes dragged with the pointer far past the window's edge stops
// where the pane beyond it keeps its least width.
TEST(Binder, ASplitBarDraggedPastTheEdgeLeavesThePaneBeyondItsLeastWidth) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "no xdotool";
    BinderRun run;
    ASSERT_TRUE(run.Start()) << run.qev.Log();
    std::vector<TabLine> shown = run.Tabs();
    ASSERT_EQ(shown.size(), 2u);
    run.Menu(shown[0], "v");
    shown = run.Tabs();
    ASSERT_EQ(shown.size(), 2u);
    const int rightStrip = std::max(shown[0].x, shown[1].x);
    const int leftStrip = std::min(shown[0].x, shown[1].x);
    // The bar lies in the 5 px at the right of the left pane.
    const std::string y = std::to_string(shown[0].y + 200);
    run.display.Xdotool({"mousemove", std::to_string(rightStrip - 3), y});
    run.display.Xdotool({"mousedown", "1"});
    for (int x = rightStrip; x <= 1279; x += 60) {
        run.display.Xdotool({"mousemove", std::to_string(x), y});
        QThread::msleep(20);
    }
    run.display.Xdotool({"mousemove", "1279", y});
    QThread::msleep(100);
    run.display.Xdotool({"mouseup", "1"});
    QThread::msleep(300);
    shown = run.Tabs();
    ASSERT_EQ(shown.size(), 2u);
    const int movedStrip = std::max(shown[0].x, shown[1].x);
    EXPECT_GT(movedStrip, rightStrip) << "the bar moved";
    // The binder reaches the screen's right edge (1280): the right pane keeps 100 px.
    EXPECT_LE(movedStrip, 1280 - 100);
    EXPECT_GE(movedStrip, 1280 - 100 - 10);
    EXPECT_EQ(std::min(shown[0].x, shown[1].x), leftStrip);
    run.Finish();
}

}  // namespace
