// Where the real program keeps the user's files: one folder for every one of them, decided by
// one rule, also when XDG_CONFIG_HOME is set to a relative path (which the XDG rules say to
// ignore; it used to put the registry file below the working folder).
#include <QProcess>

#include "QevRun.h"

namespace {

using qevtest::QevInstall;

TEST(UserFolder, ARelativeXdgConfigHomeIsIgnoredForEveryFile) {
    namespace fs = std::filesystem;
    QevInstall qev;
    qev.SetEnvironment("XDG_CONFIG_HOME", "relative-config");
    const std::string home = qev.Root();
    const std::string user = home + "/.config/Korbant";
    const std::string work = home + "/work";
    fs::create_directories(user);
    fs::create_directories(work);
    // The tools layout is written at shut-down only when this preference says so.
    std::ofstream(user + "/Registry.txt") << "; Software\\Korbant\\Veltrana\n"
                                             "[Client Preferences]\n"
                                             "Autosave Tools Layout=bool:true\n";

    QProcess p;
    qev.Start(p, {"-RClient:QuitFromZelvin"}, work);
    const qevtest::RunResult r = QevInstall::Finish(p, 30000);
    ASSERT_TRUE(r.finished);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // Registry store, user resources, allocation file and tools layout: all in the home's
    // configuration folder (QEV.INI is looked for there too, but a plain run writes none).
    const std::string registry = QevInstall::ReadFile(user + "/Registry.txt");
    EXPECT_NE(registry.find("Popup delay=dword:25"), std::string::npos) << registry;
    for (const char* name : {"QEV.RCS", "QEV.RAF", "UserTools.TLT"})
        EXPECT_TRUE(fs::exists(user + "/" + name)) << name;
    // Nothing below the working folder, nor in the folder the relative value would name.
    EXPECT_FALSE(fs::exists(work + "/relative-config"));
    EXPECT_TRUE(fs::is_empty(work));
    EXPECT_FALSE(fs::exists(qev.UserFolder() + "/Registry.txt"));
}

}  // namespace
