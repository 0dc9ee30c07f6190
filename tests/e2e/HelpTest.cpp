// Help on commands in the running program: F1 over a tool bar button, given with real key and
// pointer events, runs the help viewer of the user's setting with the command's help file and
// topic.
#include "QevRun.h"

#include <filesystem>
#include <sstream>

namespace {

using qevtest::QevInstall;

TEST(CommandHelp, F1OverAToolBarButtonRunsTheConfiguredViewer) {
    qevtest::VirtualDisplay x;
    ASSERT_FALSE(x.Name().empty()) << "Xvfb did not start";
    QevInstall qev;
    namespace fs = std::filesystem;
    fs::create_directories(qev.Bin() + "/Help");
    std::ofstream(qev.Bin() + "/Help/qev.HLP") << "help";
    // PLNewWindow, the first button of the standard tool bar, comes from QEV.RCS.
    std::ofstream(qev.Bin() + "/Help/QEV.id") << "PLNewWindow=7\r\n";
    const std::string viewer = qev.Root() + "/viewer";
    const std::string out = qev.Root() + "/viewer.out";
    std::ofstream(viewer) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > " << out << "\n";
    fs::permissions(viewer, fs::perms::owner_all);
    qev.WriteUser("Registry.txt",
                  "; Software\\Korbant\\Veltrana\n[Help]\nViewer=sz:" + viewer + " --topic\n");

    qev.UseDisplay(x.Name());
    QProcess p;
    qev.Start(p, {});
    ASSERT_TRUE(qev.WaitForIdle(p)) << qev.Log();

    const std::string pid = std::to_string(p.processId());
    std::string window;
    for (int tries = 0; tries < 100 && window.empty(); ++tries) {
        const std::string found = x.Xdotool({"search", "--onlyvisible", "--pid", pid});
        window = found.substr(0, found.find('\n'));
        if (window.empty()) QThread::msleep(50);
    }
    ASSERT_FALSE(window.empty()) << "no window of the program";
    std::istringstream geometry(x.Xdotool({"getwindowgeometry", "--shell", window}));
    int left = 0, top = 0;
    for (std::string line; std::getline(geometry, line);) {
        if (line.rfind("X=", 0) == 0) left = std::stoi(line.substr(2));
        if (line.rfind("Y=", 0) == 0) top = std::stoi(line.substr(2));
    }
    // The tool bar lies in the second row of the top dock; the pointer walks down its left end
    // pressing F1 until the viewer runs.
    bool ran = false;
    for (int y = 4; y < 120 && !ran; y += 3) {
        x.Xdotool({"mousemove", std::to_string(left + 12), std::to_string(top + y)});
        x.Xdotool({"key", "F1"});
        for (int i = 0; i < 10 && !ran; ++i) {
            QThread::msleep(20);
            ran = fs::exists(out) && fs::file_size(out) > 0;
        }
    }
    p.terminate();
    p.waitForFinished(15000);
    ASSERT_TRUE(ran) << p.readAllStandardError().toStdString();
    QThread::msleep(100);
    EXPECT_EQ(QevInstall::ReadFile(out), "--topic\n" + qev.Bin() + "/Help/qev.HLP\n7\n");
}

}  // namespace
