// A toolbar dragged by the user with the real pointer on a bare X server: by its grip from the
// top to the left side, from there away from every side so that it floats, and after a restart
// (where it is found as it was left) by its caption back to the top. The test server's "Bars"
// tells where the bar windows and dock sites are.
#include "QevRun.h"

#include <signal.h>

#include <map>

namespace {

using qevtest::QevInstall;
using qevtest::VirtualDisplay;

struct Place {
    std::string dock;
    int x = 0, y = 0, w = 0, h = 0;
};

std::string TextOf(const std::string& line, const std::string& key) {
    const std::string k = "\"" + key + "\":\"";
    const std::size_t at = line.find(k);
    if (at == std::string::npos) return {};
    const std::size_t from = at + k.size();
    return line.substr(from, line.find('"', from) - from);
}

int NumberOf(const std::string& line, const std::string& key) {
    const std::string k = "\"" + key + "\":";
    const std::size_t at = line.find(k);
    return at == std::string::npos ? -99999 : std::atoi(line.c_str() + at + k.size());
}

struct Snapshot {
    std::map<std::string, Place> bars, docks;
};

// What the last "Bars" call of the running program logged.
Snapshot LastBars(const QevInstall& qev, const QProcess& p) {
    Snapshot last, current;
    for (const std::string& line : qev.LogLines()) {
        if (line.find(QevInstall::Of(p)) == std::string::npos) continue;
        const std::string event = TextOf(line, "event");
        if (event == "bars.done") {
            last = current;
            current = {};
            continue;
        }
        if (event != "bar" && event != "dock") continue;
        Place at{TextOf(line, "dock"), NumberOf(line, "x"), NumberOf(line, "y"),
                 NumberOf(line, "w"), NumberOf(line, "h")};
        (event == "bar" ? current.bars : current.docks)[TextOf(line, "name")] = at;
    }
    return last;
}

// A run on the display that asks the test server where the bars are and drags them.
class Program : public qevtest::DisplayedRun {
public:
    using DisplayedRun::DisplayedRun;

    // Asks the test server where the bars are (F5 runs its "Bars").
    Snapshot Bars() {
        AskFor("F5", "bars.done");
        return LastBars(qev_, p_);
    }

    // Presses the left button at from, moves in steps to to and releases it there.
    void Drag(int fromX, int fromY, int toX, int toY) {
        display_.Drag(fromX, fromY, toX, toY, 6, 300, 120);
    }
};

std::string Describe(const Snapshot& s) {
    std::string out;
    for (const auto& [name, at] : s.bars)
        out += name + " " + at.dock + " " + std::to_string(at.x) + "," + std::to_string(at.y) +
               " " + std::to_string(at.w) + "x" + std::to_string(at.h) + "\n";
    return out;
}

TEST(BarDrag, AToolbarDraggedToTheLeftAndToFloatingIsFoundThereAfterARestartAndGoesBackToTheTop) {
    VirtualDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
    QevInstall qev;
    qev.Install("good/TestServer.INS");
    qev.WriteUser("QEV.RCS",
                  "PL _UserBars Command='TestServer:Bars' Caption='Bars' Shortcut1='F5' \r\nEnd\r\n"
                  "Insertion _UserIBars TargetID='HKDefault' InsertType='After' RefID0='HKExit' "
                  "\r\n    Link LK_UserBars PLID='_UserBars' \r\n    End\r\nEnd\r\n");
    qev.UseDisplay(display.Name());
    const std::string bar = "TLStandard";

    Place floating;
    {
        Program run(display, qev);
        ASSERT_TRUE(run.Started()) << run.Log();
        Snapshot s = run.Bars();
        ASSERT_TRUE(s.bars.count(bar)) << run.Log();
        Place at = s.bars[bar];
        ASSERT_EQ(at.dock, "TopDock") << Describe(s);
        const Place left = s.docks["LeftDock"], top = at;

        // By the grip, to the left edge of the window.
        run.Drag(at.x + 3, at.y + at.h / 2, left.x + 4, left.y + 120);
        s = run.Bars();
        at = s.bars[bar];
        EXPECT_EQ(at.dock, "LeftDock") << Describe(s);
        EXPECT_GT(at.h, 2 * top.h) << "a bar docked at the left runs top to bottom\n"
                                   << Describe(s);

        // By the grip again (now at its top), away from every side: it floats under the pointer.
        const int dropX = 600, dropY = 500;
        run.Drag(at.x + at.w / 2, at.y + 3, dropX, dropY);
        s = run.Bars();
        floating = s.bars[bar];
        ASSERT_EQ(floating.dock, "Floating") << Describe(s);
        EXPECT_LT(std::abs(floating.x - dropX), 40) << Describe(s);
        EXPECT_LT(std::abs(floating.y - dropY), 40) << Describe(s);
        EXPECT_GT(floating.w, floating.h) << "a floating toolbar keeps its buttons on one line";

        const qevtest::RunResult r = run.Quit();
        EXPECT_EQ(r.exitCode, 0) << r.err;
    }
    const std::string saved = QevInstall::ReadFile(qev.UserFile("UserTools.TLT"));
    const std::size_t entry = saved.find("BarName='" + bar + "'");
    ASSERT_NE(entry, std::string::npos) << saved;
    EXPECT_NE(saved.find("BarState=BarStateFloating", entry), std::string::npos) << saved;

    {
        Program run(display, qev);
        ASSERT_TRUE(run.Started()) << run.Log();
        Snapshot s = run.Bars();
        Place at = s.bars[bar];
        EXPECT_EQ(at.dock, "Floating") << Describe(s);
        EXPECT_EQ(std::tie(at.x, at.y, at.w, at.h),
                  std::tie(floating.x, floating.y, floating.w, floating.h))
            << Describe(s);
        // The window system has it there too.
        const std::string found = display.Xdotool({"search", "--name", "^Standard$"});
        const std::string id = found.substr(0, found.find('\n'));
        ASSERT_FALSE(id.empty()) << "no floating window titled Standard";
        const std::string geometry = display.Run("xwininfo", {"-id", id});
        EXPECT_NE(geometry.find("Absolute upper-left X:  " + std::to_string(at.x)),
                  std::string::npos)
            << geometry;
        EXPECT_NE(geometry.find("Absolute upper-left Y:  " + std::to_string(at.y)),
                  std::string::npos)
            << geometry;

        // By its caption, back to the top, onto the lower edge of the menu's row.
        const Place menu = s.bars["MNDefaultMenu"];
        ASSERT_EQ(menu.dock, "TopDock") << Describe(s);
        run.Drag(at.x + 30, at.y + 8, menu.x + 200, menu.y + menu.h - 3);
        s = run.Bars();
        at = s.bars[bar];
        EXPECT_EQ(at.dock, "TopDock") << Describe(s);
        EXPECT_GE(at.y, s.bars["MNDefaultMenu"].y + s.bars["MNDefaultMenu"].h) << Describe(s);
        EXPECT_GT(at.w, at.h) << Describe(s);
        const qevtest::RunResult r = run.Quit();
        EXPECT_EQ(r.exitCode, 0) << r.err;
    }
    const std::string back = QevInstall::ReadFile(qev.UserFile("UserTools.TLT"));
    const std::size_t again = back.find("BarName='" + bar + "'");
    ASSERT_NE(again, std::string::npos) << back;
    const std::string record = back.substr(again, back.find("End", again) - again);
    EXPECT_NE(record.find("BarState=BarStateDocked"), std::string::npos) << record;
    EXPECT_NE(record.find("BarDockSite=DockSiteTop"), std::string::npos) << record;
}

}  // namespace

// The program is busy (stopped) for the whole gesture: press, moves and release all wait in its
// queue and arrive at once. The drag still takes the bar where the pointer let go of it.
TEST(BarDrag, AToolbarDraggedWhileTheProgramIsBusyGoesWhereThePointerLetGo) {
    VirtualDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
    QevInstall qev;
    qev.Install("good/TestServer.INS");
    qev.WriteUser("QEV.RCS", qevtest::KeyCommandRecords({{"F5", "TestServer:Bars"}}));
    qev.UseDisplay(display.Name());
    const std::string bar = "TLStandard";

    Program run(display, qev);
    ASSERT_TRUE(run.Started()) << run.Log();
    Snapshot s = run.Bars();
    Place at = s.bars[bar];
    ASSERT_EQ(at.dock, "TopDock") << Describe(s);
    const Place left = s.docks["LeftDock"];

    const pid_t pid = static_cast<pid_t>(run.Process().processId());
    ::kill(pid, SIGSTOP);
    run.Drag(at.x + 3, at.y + at.h / 2, left.x + 4, left.y + 120);
    ::kill(pid, SIGCONT);
    // The key asking where the bars are may come in with the gesture, before the drag has run:
    // asked again until the bar shows at the left (a lost gesture never takes it there).
    s = run.Bars();
    for (int tries = 0; tries < 20 && s.bars[bar].dock != "LeftDock"; ++tries) {
        QThread::msleep(200);
        s = run.Bars();
    }
    EXPECT_EQ(s.bars[bar].dock, "LeftDock") << Describe(s);
}
