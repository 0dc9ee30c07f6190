// The wait cursor and the keyboard state of the running program, as the window system gives
// them: the busy cursor while a server starts, and the keys held down when a shortcut is looked
// up, typed on a display of its own.
#include "QevRun.h"

namespace {

using qevtest::QevInstall;
using qevtest::VirtualDisplay;

TEST(WindowSystem, TheBusyCursorShowsWhileAServerStartsAndGoesAfterwards) {
    QevInstall qev;
    qev.Install("good/TestServer.INS");
    const qevtest::RunResult r = qev.Run({"-RTestServer:Cursor", "-RClient:QuitFromZelvin"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string wait = std::to_string(static_cast<int>(Qt::WaitCursor));
    EXPECT_GE(
        qev.LogIndex({"\"server\":\"TestServer\"", "\"event\":\"factory\"", "\"cursor\":" + wait}),
        0)
        << qev.Log();
    // The process runs after the start has ended: no override cursor is left.
    EXPECT_GE(qev.LogIndex({"\"process\":\"Cursor\"", "\"answer\":\"Result=-1\""}), 0) << qev.Log();
}

// Two shortcuts of the user's own, one with Ctrl and one without, in the shortcut table of the
// window without documents.
const char* const kShortcuts =
    "PL _User1 Command='Plenorin:OpenObject' Params='ObjectKind=WithCtrl' Caption='With Ctrl' "
    "Shortcut1='Ctrl+F9' \r\n"
    "End\r\n"
    "PL _User2 Command='Plenorin:OpenObject' Params='ObjectKind=WithoutCtrl' Caption='Without "
    "Ctrl' Shortcut1='F9' \r\n"
    "End\r\n"
    "Insertion _User3 TargetID='HKDefault' InsertType='After' RefID0='HKExit' \r\n"
    "    Link LK_User1 PLID='_User1' \r\n"
    "    End\r\n"
    "End\r\n"
    "Insertion _User4 TargetID='HKDefault' InsertType='After' RefID0='HKExit' \r\n"
    "    Link LK_User2 PLID='_User2' \r\n"
    "    End\r\n"
    "End\r\n";

// Shift and Ctrl of a shortcut come from the keyboard at the moment of the lookup.
TEST(WindowSystem, ShortcutsTakeCtrlFromTheKeysHeldDown) {
    VirtualDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
    QevInstall qev;
    qev.WriteUser("QEV.RCS", kShortcuts);
    qev.UseDisplay(display.Name());
    QProcess p;
    qev.Start(p, {});
    ASSERT_TRUE(qev.WaitForIdle(p)) << qev.Log();

    const std::string pid = std::to_string(p.processId());
    std::string window;
    for (int tries = 0; tries < 100 && window.empty(); ++tries) {
        const std::string found = display.Xdotool({"search", "--onlyvisible", "--pid", pid});
        window = found.substr(0, found.find('\n'));
        if (window.empty()) QThread::msleep(50);
    }
    ASSERT_FALSE(window.empty()) << "no window of the program";
    display.Xdotool({"windowfocus", "--sync", window});

    display.Xdotool({"key", "F9"});
    EXPECT_TRUE(qev.WaitForLog("ObjectKind=WithoutCtrl")) << qev.Log();
    display.Xdotool({"keydown", "ctrl"});
    display.Xdotool({"key", "F9"});
    EXPECT_TRUE(qev.WaitForLog("ObjectKind=WithCtrl")) << qev.Log();
    display.Xdotool({"keyup", "ctrl"});

    p.terminate();
    const qevtest::RunResult r = QevInstall::Finish(p, 20000);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Each key ran its own shortcut once.
    int withCtrl = 0, withoutCtrl = 0;
    for (const std::string& line : qev.LogLines()) {
        withCtrl += line.find("ObjectKind=WithCtrl\"") != std::string::npos &&
                    line.find("\"parameters\"") != std::string::npos;
        withoutCtrl += line.find("ObjectKind=WithoutCtrl\"") != std::string::npos &&
                       line.find("\"parameters\"") != std::string::npos;
    }
    EXPECT_EQ(withCtrl, 1) << qev.Log();
    EXPECT_EQ(withoutCtrl, 1) << qev.Log();
}

}  // namespace
