// What the user's files keep from one run of the program to the next, and how the install
// files of the System folder combine.
#include "QevRun.h"

namespace {

using qevtest::QevInstall;

const char* kUserResources =
    "Tree TLMine Caption='My Tools' TopLevel='True' \r\n"
    "    Link LKMine PLID='_User' \r\n"
    "    End\r\n"
    "End\r\n"
    "PL _User Command='Plenorin:OpenObject' Params='ObjectKind=LastProjectGroup' Caption='Reopen "
    "workspace' \r\n"
    "End\r\n"
    "Change _User1 TargetID='MNHelp' Field0='Caption' Value0='&Help me' \r\n"
    "End\r\n";

const char* kAllocation =
    "Resource Allocation File - Version 2.0\r\n"
    "\r\n"
    "Server 'Client'\r\n"
    "     StartupMode 0\r\n"
    "     Editor 'RemovedKind'\r\n"
    "          AvailableBars\r\n"
    "               'TLGone' Toolbar\r\n"
    "          End\r\n"
    "     Editor 'DefaultEditor'\r\n"
    "          AvailableBars\r\n"
    "               'TLMine' Menu\r\n"
    "          End\r\n"
    "EndServer\r\n"
    "Server 'Plenorin'\r\n"
    "     StartupMode 1\r\n"
    "EndServer\r\n"
    "Server 'TestServer'\r\n"
    "     StartupMode 0\r\n"
    "     Editor 'TESTDOC'\r\n"
    "          AvailableBars\r\n"
    "               'HKTest' Toolbar\r\n"
    "          End\r\n"
    "EndServer\r\n";

TEST(Customisation, UserFilesRoundTripThroughTwoRuns) {
    QevInstall qev;
    qev.Install("good/TestServer.INS");
    qev.WriteUser("QEV.RCS", kUserResources);
    qev.WriteUser("QEV.RAF", kAllocation);

    const qevtest::RunResult first = qev.Run({"-RClient:QuitFromZelvin"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string rcs = QevInstall::ReadFile(qev.UserFile("QEV.RCS"));
    const std::string raf = QevInstall::ReadFile(qev.UserFile("QEV.RAF"));
    for (const char* kept : {"Tree TLMine", "PL _User ", "Change _User1 TargetID='MNHelp'"})
        EXPECT_NE(rcs.find(kept), std::string::npos) << kept << "\n" << rcs;
    // The block of a window kind that is gone is skipped; what follows it still applies.
    EXPECT_EQ(raf.find("RemovedKind"), std::string::npos);
    EXPECT_NE(raf.find("               'MNDefaultMenu' Toolbar\r\n"), std::string::npos) << raf;
    EXPECT_NE(raf.find("               'TLMine' Menu\r\n"), std::string::npos);
    EXPECT_NE(raf.find("Server 'Plenorin'\r\n     StartupMode 1\r\n"), std::string::npos);
    // TestServer never started, so its trees were never loaded: its bars are kept anyway.
    EXPECT_NE(raf.find("Server 'TestServer'\r\n     StartupMode 0\r\n"), std::string::npos);
    EXPECT_NE(raf.find("               'HKTest' Toolbar\r\n"), std::string::npos);
    EXPECT_NE(raf.find("               'TLTestExtra' Toolbar\r\n"), std::string::npos);

    const qevtest::RunResult second = qev.Run({"-RTestServer:Echo", "-RClient:QuitFromZelvin"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(QevInstall::ReadFile(qev.UserFile("QEV.RCS")), rcs);
    EXPECT_EQ(QevInstall::ReadFile(qev.UserFile("QEV.RAF")), raf);
}

TEST(Customisation, DuplicateServersAndFilesAndUpdatesOrder) {
    QevInstall qev;
    qev.Install("good/DuplicateA.INS");
    qev.Install("good/DuplicateB.INS");
    qev.Install("good/TestServer.INS");
    qev.Install("good/TestServer.INS", "testserver.ins");
    qev.Install("good/TestExt.INS");
    const qevtest::RunResult r = qev.Run({"-RClient:QuitFromZelvin"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("Cancel loading this file?"), std::string::npos) << r.err;

    const std::string raf = QevInstall::ReadFile(qev.UserFile("QEV.RAF"));
    std::vector<std::string> servers;
    for (std::size_t at = raf.find("Server '"); at != std::string::npos;
         at = raf.find("Server '", at + 1))
        if (at == 0 || raf[at - 1] == '\n')
            servers.push_back(raf.substr(at + 8, raf.find('\'', at + 8) - at - 8));
    // The first "Twin" stays; TestServer is installed inside TestExt, which names it in Updates;
    // its second install file is skipped.
    EXPECT_EQ(servers,
              (std::vector<std::string>{"Client", "Plenorin", "Twin", "TestServer", "TestExt"}))
        << raf;
    EXPECT_NE(raf.find("FIRSTKIND"), std::string::npos);
    EXPECT_EQ(raf.find("SECONDKIND"), std::string::npos);
}

}  // namespace
