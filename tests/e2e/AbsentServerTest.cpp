// The entries of the workspace server in the running program when that server's library does
// not load: the binder's Close says why nothing happens; the program's Exit still ends the
// program, saving the host's own files, and asks first when open documents would be lost.
#include <QStandardPaths>

#include <filesystem>
#include <regex>
#include <set>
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

const char* const kNotALibrary = "this is not a shared library";

std::set<std::string> UserFiles(const QevInstall& qev) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(qev.UserFolder()))
        names.insert(entry.path().filename().string());
    return names;
}

// With no document open nothing would be lost: Exit ends the program without a question and
// writes the same user files as an exit the workspace server confirms.
TEST(AbsentWorkspaceServer, ExitWithoutDocumentsEndsAsAConfirmedExitDoes) {
    QevInstall confirmed;
    const qevtest::RunResult normal = confirmed.Run({"-RClient:QuitFromZelvin"});
    ASSERT_TRUE(normal.finished);
    ASSERT_EQ(normal.exitCode, 0) << normal.err;

    QevInstall qev;
    qev.Write("Plenorin.so", kNotALibrary);
    const qevtest::RunResult r = qev.Run({"-RClient:QuitFromZelvin"});
    ASSERT_TRUE(r.finished) << r.err;
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("cannot be closed"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("dialog CloseWithoutWorkspace"), std::string::npos) << r.err;
    EXPECT_TRUE(qev.UserFileExists("Registry.txt"));
    EXPECT_TRUE(qev.UserFileExists("QEV.RCS"));
    EXPECT_EQ(UserFiles(qev), UserFiles(confirmed));
}

// A document open: the binder's Close still says why it cannot; Exit asks once, No keeps the
// program and its document, Yes ends it.
TEST(AbsentWorkspaceServer, ExitWithADocumentOpenEndsOnlyWhenTheUserAgrees) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "no xdotool";
    qevtest::VirtualDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
    QevInstall qev;
    qev.Install("good/TestServer.INS");
    qev.Write("TestServer.RCS",
              QevInstall::ReadFile(std::string(QEV_FIXTURES_DIR) + "/commands/TestServer.RCS"));
    qev.Write("FileExtensions.Txt", "[FileExtensions]\r\nDefault=TEXT\r\nTst=TESTDOC\r\n");
    qev.Write("Plenorin.so", kNotALibrary);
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
    qev.SetEnvironment("QEV_TEST_DIALOG_CloseWithoutWorkspace", "show Message;click No\nclick Yes");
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
    ASSERT_TRUE(qevtest::OpenPopup(display, p, x + 12, y + 12)) << "no pop-up menu";
    display.Xdotool({"key", "c"});  // Close
    QThread::msleep(300);
    display.Xdotool({"windowfocus", "--sync", window});
    display.Xdotool({"key", "F7"});  // Exit, answered No
    QThread::msleep(500);
    EXPECT_EQ(p.state(), QProcess::Running);
    EXPECT_EQ(qev.Log().find("\"event\":\"document.destroy\""), std::string::npos) << qev.Log();

    display.Xdotool({"windowfocus", "--sync", window});
    display.Xdotool({"key", "F7"});  // Exit, answered Yes
    const qevtest::RunResult r = QevInstall::Finish(p, 20000);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(qev.UserFileExists("Registry.txt"));
    const std::string why = ": the workspace server Plenorin could not be started.";
    EXPECT_EQ(Occurrences(r.err, "[Veltrana Error] The document cannot be closed" + why), 1u)
        << r.err;
    EXPECT_EQ(Occurrences(r.err, "cannot be closed"), 1u) << r.err;
    EXPECT_EQ(Occurrences(r.err,
                          "qev: Message=The workspace server Plenorin could not be "
                          "started, so the open documents cannot be saved. Close QEV "
                          "anyway?"),
              1u)
        << r.err;
    EXPECT_EQ(Occurrences(r.err, "dialog CloseWithoutWorkspace \"Confirm\""), 2u) << r.err;
}

}  // namespace
