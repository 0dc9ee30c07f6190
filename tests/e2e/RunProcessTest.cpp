// The Run Process dialog and the process browser in the running program: "Client:RunProcess"
// from the command line opens the dialog, the test's script answers it, and the stand-in server
// shows what it was sent.
#include "QevRun.h"

namespace {

using qevtest::QevInstall;

TEST(RunProcessDialog, RunsTheTypedProcessWithoutTheHostsOwnParameterNames) {
    QevInstall qev;
    qev.Install("good/TestServer.INS");
    // The calling process fills both fields; the user changes the parameters and adds names that
    // only the host may give.
    qev.SetEnvironment("QEV_TEST_DIALOG_RunProcessForm",
                       "show cbProcess;show cbParameters;set cbParameters=Text=typed|_Value_=1|"
                       "_Edit_=True|_GetList_=123;click Ok");
    const qevtest::RunResult r =
        qev.Run({"-RClient:RunProcess(ProcessName=TestServer:Echo|Parameters=Text=given)",
                 "-RClient:QuitFromZelvin"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("qev: dialog RunProcessForm \"Run Process\"\n"
                         "qev: cbProcess=TestServer:Echo []\n"
                         "qev: cbParameters=Text=given []\n"),
              std::string::npos)
        << r.err;
    EXPECT_GE(
        qev.LogIndex({"\"process\":\"Echo\"", "\"parameters\":\"Text=typed\"", "\"size\":1024"}), 0)
        << qev.Log();
}

TEST(RunProcessDialog, BrowseListsTheInstalledProcessesAndAnEmptyProcessIsRefused) {
    QevInstall qev;
    qev.Install("good/TestServer.INS");
    // First OK with nothing typed: the error, and the dialog stays; then the browser picks
    // the process. The second use of the browser opens with what the first kept.
    qev.SetEnvironment(
        "QEV_TEST_DIALOG_RunProcessForm",
        "click Ok;click btnBrowse;show cbProcess;click Ok\nclick btnBrowse;click Cancel");
    qev.SetEnvironment("QEV_TEST_DIALOG_CommandBrowser",
                       "set cbServers=TestServer;set ebFilter=E;show lbProcesses;pick "
                       "lbProcesses=TestServer:Echo;show Comp_Description;click butOK\n"
                       "show cbServers;show ebFilter;click CloseButton");
    const qevtest::RunResult r =
        qev.Run({"-RClient:RunProcess", "-RClient:RunProcess", "-RClient:QuitFromZelvin"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("[Veltrana Error] Please enter a process to run.\n"
                         "qev: dialog CommandBrowser \"Process Browser\"\n"
                         "qev: lbProcesses= TestServer:Echo\n TestServer:Send\n"
                         "qev: Comp_Description=Answers its parameters.\n"
                         "qev: dialog CommandBrowser closed with OK\n"
                         "qev: cbProcess=TestServer:Echo []\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("qev: cbServers=TestServer [All, Client, Plenorin, TestServer]\n"
                         "qev: ebFilter=E\n"),
              std::string::npos)
        << r.err;
    EXPECT_GE(qev.LogIndex({"\"process\":\"Echo\"", "\"parameters\":\"\""}), 0) << qev.Log();
}

}  // namespace
