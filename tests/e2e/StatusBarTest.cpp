// The boxes of the status bars as servers see them through the window manager and as the window
// shows them: each status code in its box, the progress bar in the first box's place, the start
// text of a server gone once the server has started, the saved texts back after a pop.
#include "QevRun.h"

namespace {

using qevtest::QevInstall;

// The texts of one "status" line of the test server's log, box by box: as the window manager
// answers them ("panel"), or as the window's status bar shows them ("box").
std::vector<std::string> Boxes(const std::string& line, const std::string& prefix = "panel") {
    std::vector<std::string> boxes;
    for (int i = 1; i <= 4; ++i) {
        const std::string key = "\"" + prefix + std::to_string(i) + "\":\"";
        const std::size_t at = line.find(key);
        if (at == std::string::npos) {
            boxes.push_back("<missing>");
            continue;
        }
        const std::size_t from = at + key.size();
        boxes.push_back(line.substr(from, line.find('"', from) - from));
    }
    return boxes;
}

std::vector<std::string> StatusLines(const QevInstall& qev, const std::string& event) {
    std::vector<std::string> lines;
    for (const std::string& line : qev.LogLines())
        if (line.find("\"event\":\"" + event + "\"") != std::string::npos) lines.push_back(line);
    return lines;
}

// Shortcut keys of the user's own that run the test server's "Status" with status codes.
struct Step {
    const char* key;
    const char* params;
    std::vector<std::string> boxes;  // what the four boxes show afterwards
    int progress = -1;               // the progress bar's position, -1 hidden
};

const std::vector<Step>& Steps() {
    static const std::vector<Step> steps{
        // The first call starts the server: once started, what was shown before is back.
        {"F5", "", {"", "", "", "Idle state - ready for command"}},
        // A pop with nothing saved changes nothing.
        {"F6", "Set2=Second|Set4=Fourth|Set-4=x", {"", "Second", "", "Fourth"}},
        {"F7", "Set-3=x|Set1=Pushed over", {"Pushed over", "Second", "", "Fourth"}},
        {"F8", "Set-4=x", {"", "Second", "", "Fourth"}},
        // While the progress bar borrows the first box, text for it goes to the third.
        {"F9", "Set-5=Loading|Set1=While loading", {"", "Loading", "While loading", "Fourth"}, 0},
        {"F12", "Set-7=x|Set-7=x", {"", "Loading", "While loading", "Fourth"}, 2},
        {"F11", "Set-6=x|Set-1=x", {"", "", "", "Idle state - ready for command"}},
    };
    return steps;
}

std::string ShortcutResources() {
    std::string rcs;
    for (std::size_t i = 0; i < Steps().size(); ++i) {
        const std::string n = std::to_string(i + 1);
        rcs += "PL _User" + n + " Command='TestServer:Status' Params='" + Steps()[i].params +
               "' Caption='Status " + n + "' Shortcut1='" + Steps()[i].key + "' \r\nEnd\r\n";
        rcs += "Insertion _UserI" + n +
               " TargetID='HKDefault' InsertType='After' RefID0='HKExit' \r\n    Link LK_User" + n +
               " PLID='_User" + n + "' \r\n    End\r\nEnd\r\n";
    }
    return rcs;
}

TEST(StatusBar, StatusCodesLandInTheirBoxesAndAServerStartLeavesNoTextBehind) {
    qevtest::VirtualDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
    QevInstall qev;
    qev.Install("good/TestServer.INS");
    qev.WriteUser("QEV.RCS", ShortcutResources());
    qev.UseDisplay(display.Name());
    qevtest::DisplayedRun run(display, qev);
    ASSERT_TRUE(run.Started()) << "no window of the program\n" << qev.Log();

    for (std::size_t i = 0; i < Steps().size(); ++i) {
        display.Xdotool({"key", Steps()[i].key});
        for (int waited = 0; waited < 10000 && StatusLines(qev, "status").size() <= i; waited += 20)
            QThread::msleep(20);
        const std::vector<std::string> status = StatusLines(qev, "status");
        ASSERT_GT(status.size(), i) << Steps()[i].key << "\n" << qev.Log();
        EXPECT_EQ(Boxes(status[i]), Steps()[i].boxes) << Steps()[i].key << "\n" << status[i];
        EXPECT_EQ(Boxes(status[i], "box"), Steps()[i].boxes) << Steps()[i].key << "\n" << status[i];
        const std::string progress = "\"progress\":" + std::to_string(Steps()[i].progress) + "}";
        EXPECT_NE(status[i].find(progress), std::string::npos) << Steps()[i].key << "\n"
                                                               << status[i];
    }
    // While the server started, its start text was in the first box.
    const std::vector<std::string> factory = StatusLines(qev, "factory.status");
    ASSERT_EQ(factory.size(), 1u) << qev.Log();
    const std::vector<std::string> starting{"Starting Test server ...", "", "",
                                            "Idle state - ready for command"};
    EXPECT_EQ(Boxes(factory[0]), starting) << factory[0];
    EXPECT_EQ(Boxes(factory[0], "box"), starting) << factory[0];

    const qevtest::RunResult r = run.Quit();
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

}  // namespace
