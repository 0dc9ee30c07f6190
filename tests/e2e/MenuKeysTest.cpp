// The main menu by keyboard and pointer in the real program, on a display of its own with real
// key and pointer events: Alt with an access key opens its drop-down once the shortcut lookup
// has found nothing, Left and Right move between drop-downs, Escape closes one level, F10 and Alt
// alone select the menu bar, and with one drop-down open the pointer over another opens that one.
#include "QevRun.h"

#include <memory>
#include <optional>
#include <sstream>

namespace {

using qevtest::QevInstall;

// An entry of the user's own first in File and first in View, each run as the workspace
// server's process with an object kind of its own, so the log tells which menu it came from.
const char* const kMenuEntries =
    "PL _User1 Command='Plenorin:OpenObject' Params='ObjectKind=FromFileMenu' Caption='From "
    "file' \r\n"
    "End\r\n"
    "PL _User2 Command='Plenorin:OpenObject' Params='ObjectKind=FromViewMenu' Caption='From "
    "view' \r\n"
    "End\r\n"
    "Insertion _User3 TargetID='MNFile' InsertType='Before' RefID0='LKNewWindow' \r\n"
    "    Link LK_User1 PLID='_User1' \r\n"
    "    End\r\n"
    "End\r\n"
    "Insertion _User4 TargetID='MNView' InsertType='Before' RefID0='LKToolbars' \r\n"
    "    Link LK_User2 PLID='_User2' \r\n"
    "    End\r\n"
    "End\r\n"
    // A shortcut of the user's own on the access key of the Window menu.
    "PL _User5 Command='Plenorin:OpenObject' Params='ObjectKind=ByShortcut' Caption='Mine' "
    "Shortcut1='Alt+W' \r\n"
    "End\r\n"
    "Insertion _User6 TargetID='HKDefault' InsertType='After' RefID0='HKExit' \r\n"
    "    Link LK_User5 PLID='_User5' \r\n"
    "    End\r\n"
    "End\r\n";

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

class MenuKeys : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
        qev.WriteUser("QEV.RCS", kMenuEntries);
        qev.UseDisplay(display.Name());
        run = std::make_unique<qevtest::DisplayedRun>(display, qev);
        ASSERT_TRUE(run->Started()) << "no window of the program\n" << qev.Log();
        QThread::msleep(300);
    }
    void TearDown() override {
        if (!run) return;
        const qevtest::RunResult r = run->Quit();
        EXPECT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 0) << r.err;
    }
    void Keys(std::initializer_list<const char*> keys) {
        for (const char* key : keys) {
            display.Xdotool({"key", key});
            QThread::msleep(300);  // each drop-down opens before the next key
        }
    }
    // Waits up to five seconds for the command of that kind to have run n times.
    bool WaitForRuns(const std::string& kind, int n) const {
        for (int waited = 0; waited < 5000; waited += 20) {
            if (Runs(kind) >= n) return true;
            QThread::msleep(20);
        }
        return false;
    }
    int Runs(const std::string& kind) const {
        int n = 0;
        for (const std::string& line : qev.LogLines())
            n += line.find("ObjectKind=" + kind) != std::string::npos &&
                 line.find("\"event\":\"process\"") != std::string::npos;
        return n;
    }
    Geometry GeometryOf(const std::string& id) const {
        Geometry g;
        std::istringstream out(display.Xdotool({"getwindowgeometry", "--shell", id}));
        for (std::string line; std::getline(out, line);) {
            const std::size_t eq = line.find('=');
            if (eq == std::string::npos) continue;
            const std::string key = line.substr(0, eq);
            const int value = std::atoi(line.c_str() + eq + 1);
            if (key == "X") g.x = value;
            if (key == "Y") g.y = value;
            if (key == "WIDTH") g.width = value;
            if (key == "HEIGHT") g.height = value;
        }
        return g;
    }
    // The open drop-down: the program's visible window other than its document window.
    std::optional<Geometry> DropDown() const {
        std::istringstream found(display.Xdotool(
            {"search", "--onlyvisible", "--pid", std::to_string(run->Process().processId())}));
        for (std::string id; std::getline(found, id);)
            if (!id.empty() && id != run->Window()) {
                const Geometry g = GeometryOf(id);
                if (g.width > 0 && g.height > 0) return g;
            }
        return std::nullopt;
    }
    std::optional<Geometry> WaitForDropDown(int notAtX = -1) const {
        for (int waited = 0; waited < 3000; waited += 50) {
            if (std::optional<Geometry> g = DropDown(); g && g->x != notAtX) return g;
            QThread::msleep(50);
        }
        return std::nullopt;
    }

    qevtest::VirtualDisplay display;
    QevInstall qev;
    std::unique_ptr<qevtest::DisplayedRun> run;
};

TEST_F(MenuKeys, AltAndAnAccessKeyOpenADropDownAndLeftAndRightMoveBetweenThem) {
    Keys({"alt+f", "Return"});
    EXPECT_TRUE(WaitForRuns("FromFileMenu", 1)) << qev.Log();
    Keys({"alt+f", "Right", "Return"});
    EXPECT_TRUE(WaitForRuns("FromViewMenu", 1)) << qev.Log();
    // Left from File wraps round to the last drop-down; Right then comes back to File.
    Keys({"alt+v", "Left", "Left", "Right", "Return"});
    EXPECT_TRUE(WaitForRuns("FromFileMenu", 2)) << qev.Log();
    QThread::msleep(300);
    EXPECT_EQ(Runs("FromFileMenu"), 2) << qev.Log();
    EXPECT_EQ(Runs("FromViewMenu"), 1) << qev.Log();
}

TEST_F(MenuKeys, AShortcutOnAnAccessKeyRunsItsCommandAndOpensNoMenu) {
    Keys({"alt+w"});
    EXPECT_TRUE(WaitForRuns("ByShortcut", 1)) << qev.Log();
    EXPECT_FALSE(DropDown().has_value()) << "the shortcut lookup comes first";
    // Nor is the menu bar left selected: Return chooses nothing.
    Keys({"Return"});
    QThread::msleep(300);
    EXPECT_FALSE(DropDown().has_value());
}

TEST_F(MenuKeys, EscapeClosesOneLevelAtATime) {
    // The first Escape closes the drop-down and leaves the menu bar selected, so Return opens
    // the same drop-down again with its first entry highlighted.
    Keys({"alt+v", "Escape"});
    EXPECT_FALSE(DropDown().has_value());
    Keys({"Return", "Return"});
    EXPECT_TRUE(WaitForRuns("FromViewMenu", 1)) << qev.Log();
    // The second leaves the menu bar: Return then chooses nothing.
    Keys({"alt+v", "Escape", "Escape", "Return", "Return"});
    QThread::msleep(500);
    EXPECT_EQ(Runs("FromViewMenu"), 1) << qev.Log();
    EXPECT_FALSE(DropDown().has_value());
}

TEST_F(MenuKeys, F10AndAltAloneSelectTheMenuBarWithoutOpeningADropDown) {
    Keys({"F10"});
    EXPECT_FALSE(DropDown().has_value()) << "F10 only selects the menu bar";
    Keys({"Right", "Down", "Return"});
    EXPECT_TRUE(WaitForRuns("FromViewMenu", 1)) << qev.Log();
    Keys({"alt"});
    EXPECT_FALSE(DropDown().has_value());
    // Selected, a letter alone is an access key.
    Keys({"f", "Return"});
    EXPECT_TRUE(WaitForRuns("FromFileMenu", 1)) << qev.Log();
    // F10 again leaves the menu bar: the arrows and Return then do nothing.
    Keys({"F10", "F10", "Down", "Return"});
    QThread::msleep(500);
    EXPECT_EQ(Runs("FromFileMenu"), 1) << qev.Log();
    EXPECT_EQ(Runs("FromViewMenu"), 1) << qev.Log();
}

TEST_F(MenuKeys, WithOneDropDownOpenThePointerOverAnotherOpensThatOne) {
    // Where the File button is: its drop-down opens right below it.
    Keys({"alt+f"});
    const std::optional<Geometry> file = WaitForDropDown();
    ASSERT_TRUE(file.has_value()) << "Alt+F opened nothing";
    Keys({"Escape", "Escape"});
    ASSERT_FALSE(DropDown().has_value());

    const int row = file->y - 8;
    display.Xdotool({"mousemove", std::to_string(file->x + 6), std::to_string(row)});
    display.Xdotool({"click", "1"});
    ASSERT_TRUE(WaitForDropDown().has_value()) << "a click on File opened nothing";
    // The pointer walks right along the menu bar until another drop-down has opened.
    std::optional<Geometry> next;
    for (int dx = 10; dx < 200 && !next; dx += 6) {
        display.Xdotool({"mousemove", std::to_string(file->x + dx), std::to_string(row)});
        QThread::msleep(60);
        if (std::optional<Geometry> g = DropDown(); g && g->x != file->x) next = g;
    }
    ASSERT_TRUE(next.has_value()) << "moving over the next menu opened nothing";
    EXPECT_GT(next->x, file->x);
    // It is View's: its first entry runs the command from View.
    Keys({"Down", "Return"});
    EXPECT_TRUE(WaitForRuns("FromViewMenu", 1)) << qev.Log();
    EXPECT_EQ(Runs("FromFileMenu"), 0) << qev.Log();
}

}  // namespace
