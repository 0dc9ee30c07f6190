// The servers dialog in the running program, opened by "Client:SetupEDAServers": its rows for
// started and not-started stand-in servers, the selection state, the properties dialog whose
// start-up mode survives a restart, and the view style kept in QEV.INI.
#include "QevRun.h"

namespace {

using qevtest::QevInstall;

TEST(ServersDialog, ListsTheServersWithTheirStateAndKeepsTheStartUpModeChosen) {
    QevInstall qev;
    qev.Install("good/TestServer.INS");
    qev.SetEnvironment(
        "QEV_TEST_DIALOG_ServersDialog",
        "show ServerListViewIcons.visible;show ServerListView;"
        "pick ServerListView=TestServer;show Status;click Properties1;click Detail1;click Close\n"
        "show ServerListView;pick ServerListView=Plenorin,TestServer;show Status;"
        "show About1;show Properties1;pick ServerListView=Plenorin;click About1;"
        "click Close");
    qev.SetEnvironment("QEV_TEST_DIALOG_ConfigureServer",
                       "show PageControl;show CommandList;show WindowsKindList;show OnDemand;"
                       "click Properties;click Automatic;click Close");
    qev.SetEnvironment("QEV_TEST_DIALOG_AboutServer", "show Name;show Version;click OK");
    const qevtest::RunResult first =
        qev.Run({"-RClient:SetupEDAServers", "-RTestServer:Echo", "-RClient:SetupEDAServers",
                 "-RClient:QuitFromZelvin"});
    ASSERT_TRUE(first.finished);
    EXPECT_EQ(first.exitCode, 0) << first.err;
    // First use: large icons, nothing started yet, the first row selected; the properties open on the
    // processes page.
    EXPECT_NE(first.err.find("qev: dialog ServersDialog \"EDA Servers\"\n"
                             "qev: ServerListViewIcons.visible=true\n"
                             "qev: ServerListView=*Plenorin\tWorkspace Manager\tVersion 0.1\tNot "
                             "Started\n TestServer\tTest server\tVersion 0.1\tNot Started\n"
                             "qev: Status=Test server\n"
                             "qev: dialog ConfigureServer \"Server\"\n"
                             "qev: PageControl=Processes\n"
                             "qev: CommandList= Echo\n Send\n"
                             "qev: WindowsKindList= TESTDOC - Test document\n"
                             "qev: OnDemand=&On Demand (enabled checked)\n"),
              std::string::npos)
        << first.err;
    // Second use: the test server has run; two selected leave the entries disabled and the
    // status line empty; the about box shows the record's texts.
    EXPECT_NE(first.err.find(" TestServer\tTest server\tVersion 0.1\tStarted\n"
                             "qev: Status=\n"
                             "qev: About1=&About... (disabled)\n"
                             "qev: Properties1=&Properties... (disabled)\n"
                             "qev: dialog AboutServer \"About\"\n"
                             "qev: Name=Workspace Manager\n"
                             "qev: Version=Version 0.1\n"),
              std::string::npos)
        << first.err;
    // The host itself is never listed.
    EXPECT_EQ(first.err.find("Veltrana Design Environment"), std::string::npos) << first.err;
    EXPECT_NE(QevInstall::ReadFile(qev.UserFile("QEV.INI")).find("InstallServerDlg ViewStyle=3"),
              std::string::npos);
    const std::string raf = QevInstall::ReadFile(qev.UserFile("QEV.RAF"));
    const std::size_t server = raf.find("Server 'TestServer'");
    ASSERT_NE(server, std::string::npos) << raf;
    EXPECT_EQ(raf.find("StartupMode ", server), raf.find("StartupMode 0", server)) << raf;

    // After a restart the properties show the mode chosen, and the dialog opens in report style.
    qev.SetEnvironment("QEV_TEST_DIALOG_ServersDialog",
                       "show ServerListViewIcons.visible;pick ServerListView=TestServer;"
                       "double ServerListView=TestServer;click Close");
    qev.SetEnvironment("QEV_TEST_DIALOG_ConfigureServer", "show Automatic;click Close");
    const qevtest::RunResult second =
        qev.Run({"-RClient:SetupEDAServers", "-RClient:QuitFromZelvin"});
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(second.err.find("qev: ServerListViewIcons.visible=false\n"), std::string::npos)
        << second.err;
    EXPECT_NE(second.err.find("qev: dialog ConfigureServer \"Server\"\n"
                              "qev: Automatic=&Automatic (enabled checked)\n"),
              std::string::npos)
        << second.err;
}

}  // namespace
