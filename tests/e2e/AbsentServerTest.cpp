// The entries of the workspace server in the running program on a real X server when that
// server's library does not load: the binder's Close and the program's Exit say why nothing
// happens, and the document and the program stay as they were.
#include <QStandardPaths>

#include <regex>
#include <tuple>

#include "QevRun.h"

namespace {

using qevtest::QevInstall;

int Number(const std::string& line, const std::string& key) {
    std::smatch m;
    return std::regex_search(line, m, std::regex("\"" + key + "\":(-?[0-9]+)")) ? std::stoi(m[1])
                                                                                : -1;
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(AbsentWorkspaceServer, CloseAndExitSayWhyTheyCannot) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "no xdotool";
    qevtest::VirtualDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
    QevInstall qev;
    qev.Install("good/TestServer.INS");
    qev.Write("TestServer.RCS",
              QevInstall::ReadFile(std::string(QEV_FIXTURES_DIR) + "/commands/TestServer.RCS"));
    qev.Write("FileExtensions.Txt", "[FileExtensions]\r\nDefault=TEXT\r\nTst=TESTDOC\r\n");
    qev.Write("Plenorin.so", "this is not a shared library");
    // On the shortcuts of the test documents' kind: the tabs probe and the program's Exit.
    std::string rcs;
    for (const auto& [id, command, key] :
         {std::tuple{"1", "TestServer:Tabs", "F6"}, {"2", "Client:QuitFromZelvin", "F7"}})
        rcs += std::string("PL _User") + id + " Command='" + command + "' Caption='Key " + id +
               "' Shortcut1='" + key + "' \r\nEnd\r\nInsertion _UserI" + id +
               " TargetID='HKTest' InsertType='After' RefID0='HKTestEcho' \r\n    Link LK_User" +
               id + " PLID='_User" + id + "' \r\n    End\r\nEnd\r\n";
    qev.WriteUser("QEV.RCS", rcs);
    const std::string document = qev.Root() + "/Note.tst";
    std::ofstream(document) << "note";
    qev.UseDisplay(display.Name());
    QProcess p;
    qev.Start(p, {document});
    ASSERT_TRUE(qev.WaitForLog("\"event\":\"document.shown\"")) << qev.Log();
    const std::string window = qevtest::ProgramWindow(display, p);
    ASSERT_FALSE(window.empty()) << "no window of the program";
    display.Xdotool({"windowfocus", "--sync", window});

    display.Xdotool({"key", "F6"});
    ASSERT_TRUE(qev.WaitForLog("\"event\":\"tabs\"")) << qev.Log();
    int x = -1, y = -1;
    for (const std::string& line : qev.LogLines())
        if (line.find("\"event\":\"tab\"") != std::string::npos &&
            line.find("\"current\":1") != std::string::npos) {
            x = Number(line, "x");
            y = Number(line, "y");
        }
    ASSERT_GE(x, 0) << qev.Log();
    display.Xdotool({"mousemove", std::to_string(x + 12), std::to_string(y + 12), "click", "3"});
    QThread::msleep(300);
    display.Xdotool({"key", "c"});  // Close
    QThread::msleep(300);
    display.Xdotool({"windowfocus", "--sync", window});
    display.Xdotool({"key", "F7"});  // Exit
    QThread::msleep(500);
    // Still running, the document still open.
    EXPECT_EQ(p.state(), QProcess::Running);
    EXPECT_EQ(qev.Log().find("\"event\":\"document.destroy\""), std::string::npos) << qev.Log();

    p.terminate();
    const qevtest::RunResult r = QevInstall::Finish(p, 20000);
    EXPECT_TRUE(r.finished);
    const std::string why = ": the workspace server Plenorin could not be started.";
    EXPECT_EQ(Occurrences(r.err, "[Veltrana Error] The document cannot be closed" + why), 1u)
        << r.err;
    EXPECT_EQ(Occurrences(r.err, "[Veltrana Error] The program cannot be closed" + why), 1u)
        << r.err;
}

}  // namespace
