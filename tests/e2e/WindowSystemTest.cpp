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
    qevtest::DisplayedRun run(display, qev);
    ASSERT_TRUE(run.Started()) << "no window of the program\n" << qev.Log();

    display.Xdotool({"key", "F9"});
    EXPECT_TRUE(qev.WaitForLog("ObjectKind=WithoutCtrl")) << qev.Log();
    display.Xdotool({"keydown", "ctrl"});
    display.Xdotool({"key", "F9"});
    EXPECT_TRUE(qev.WaitForLog("ObjectKind=WithCtrl")) << qev.Log();
    display.Xdotool({"keyup", "ctrl"});

    const qevtest::RunResult r = run.Quit();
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
