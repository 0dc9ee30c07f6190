// The user's preferences across runs of the real program: read from the registry file at
// start-up, written back at shut-down after a successful start only, and the window manager
// acting on them; QEV.INI found through "INIPATH=" on the command line.
#include "QevRun.h"

namespace {

using qevtest::QevInstall;

const char* const kQuit = "-RClient:QuitFromZelvin";

TEST(UserPreferences, ValuesInTheRegistryFileSurviveARunAndTheWindowManagerReadsThem) {
    struct Case {
        const char* autosave;
        bool layoutWritten;
    };
    for (const Case& c : {Case{"bool:false", false}, Case{"bool:true", true}}) {
        SCOPED_TRACE(c.autosave);
        QevInstall qev;
        qev.WriteUser("Registry.txt", std::string("; Software\\Korbant\\Veltrana\n"
                                                  "[Client Preferences]\n"
                                                  "Hide delay=dword:77\n"
                                                  "Suppress Startup Screen=bool:true\n"
                                                  "Autosave Tools Layout=") +
                                          c.autosave + "\n[History\\Open]\nItem0=sz:/tmp/a.txt\n");
        const qevtest::RunResult r = qev.Run({kQuit});
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 0) << r.err;

        const std::string saved = QevInstall::ReadFile(qev.UserFile("Registry.txt"));
        EXPECT_NE(saved.find("Hide delay=dword:77\n"), std::string::npos) << saved;
        EXPECT_NE(saved.find("Suppress Startup Screen=bool:true\n"), std::string::npos) << saved;
        EXPECT_NE(saved.find(std::string("Autosave Tools Layout=") + c.autosave + "\n"),
                  std::string::npos)
            << saved;
        // Values the file did not hold are written with their defaults; other sections stay.
        EXPECT_NE(saved.find("Popup delay=dword:25\n"), std::string::npos) << saved;
        EXPECT_NE(saved.find("[History\\Open]\nItem0=sz:/tmp/a.txt\n"), std::string::npos) << saved;
        // The window manager saves the tools layout at shut-down only when the loaded value says so.
        EXPECT_EQ(qev.UserFileExists("UserTools.TLT"), c.layoutWritten);
    }
}

// A server's setting is refused at once when the next start would refuse it, so what it sets is
// what comes back.
TEST(UserPreferences, AServerSetsOnlyValuesTheNextStartReadsBack) {
    QevInstall qev;
    qev.Install("good/TestServer.INS");
    const qevtest::RunResult r = qev.Run({"-RTestServer:SetPref(Name=HideDelay|Value=250)",
                                          "-RTestServer:SetPref(Name=PopupDelay|Value=40)", kQuit});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_GE(
        qev.LogIndex({"\"process\":\"SetPref\"", "Name=HideDelay", "\"answer\":\"Result=25\""}), 0)
        << qev.Log();
    EXPECT_GE(
        qev.LogIndex({"\"process\":\"SetPref\"", "Name=PopupDelay", "\"answer\":\"Result=40\""}), 0)
        << qev.Log();
    EXPECT_NE(r.err.find("ClientAPI_SetPrefHideDelay: 250 lies outside 0 to 100"),
              std::string::npos)
        << r.err;
    const std::string saved = QevInstall::ReadFile(qev.UserFile("Registry.txt"));
    EXPECT_NE(saved.find("Hide delay=dword:25\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Popup delay=dword:40\n"), std::string::npos) << saved;
}

TEST(UserPreferences, AFailedStartLeavesTheRegistryFileAsItWas) {
    QevInstall qev;
    const std::string before =
        "; Software\\Korbant\\Veltrana\n[Client Preferences]\nHide delay=dword:77\n";
    qev.WriteUser("Registry.txt", before);
    qev.Remove("QEV.INS");
    const qevtest::RunResult r = qev.Run({kQuit});
    ASSERT_TRUE(r.finished);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(QevInstall::ReadFile(qev.UserFile("Registry.txt")), before);
    EXPECT_FALSE(qev.UserFileExists("UserTools.TLT"));

    // Without a registry file none is made.
    QevInstall fresh;
    fresh.Remove("QEV.INS");
    ASSERT_TRUE(fresh.Run({kQuit}).finished);
    EXPECT_FALSE(fresh.UserFileExists("Registry.txt"));
}

TEST(UserPreferences,
     IniPathOnTheCommandLineIsNeitherAFileNorASwitchAndLeavesTheRegistryInTheUserFolder) {
    QevInstall qev;
    const std::string folder = qev.Root() + "/ini";
    std::filesystem::create_directories(folder);
    qev.Install("good/TestServer.INS");
    const qevtest::RunResult r = qev.Run({"INIPATH=" + folder + "/", "-RTestServer:Echo", kQuit});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_GE(qev.LogIndex({"\"server\":\"TestServer\"", "\"process\":\"Echo\""}), 0) << qev.Log();
    EXPECT_TRUE(qev.UserFileExists("Registry.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/Registry.txt"));
}

}  // namespace
