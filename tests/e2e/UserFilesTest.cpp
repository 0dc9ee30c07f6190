// The user's own files across a run of the real program: damaged files are kept as backups
// before they are replaced, a save killed earlier leaves nothing behind, links are written
// through, the registry file stays private, and a save that fails at shut-down is told.
#include <sys/stat.h>

#include "QevRun.h"

namespace {

using qevtest::QevInstall;

const char* const kQuit = "-RClient:QuitFromZelvin";

TEST(UserFiles, FilesThatDidNotLoadWholeAreKeptAsBackupsBeforeTheyAreReplaced) {
    QevInstall qev;
    const std::string tlt =
        QevInstall::ReadFile(std::string(QEV_FIXTURES_DIR) + "/tlt/truncated-in-frame.TLT");
    const std::string raf =
        "Resource Allocation File - Version 2.0\r\n\r\nServer 'Client'\r\n     StartupMode 0\r\n"
        "     Editor 'DefaultEditor'\r\n          AvailableBars\r\n               'TLCut";
    ASSERT_FALSE(tlt.empty());
    qev.WriteUser("UserTools.TLT", tlt);
    qev.WriteUser("QEV.RAF", raf);
    const qevtest::RunResult r = qev.Run({kQuit});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(QevInstall::ReadFile(qev.UserFile("UserTools.TLT.bak")), tlt);
    EXPECT_EQ(QevInstall::ReadFile(qev.UserFile("QEV.RAF.bak")), raf);
    // The replacements are whole files of their kind.
    EXPECT_EQ(QevInstall::ReadFile(qev.UserFile("QEV.RAF")).rfind("Resource Allocation File", 0),
              0u);
    EXPECT_NE(QevInstall::ReadFile(qev.UserFile("UserTools.TLT")), tlt);

    // A second run reads whole files and makes no new backups.
    std::filesystem::remove(qev.UserFile("UserTools.TLT.bak"));
    std::filesystem::remove(qev.UserFile("QEV.RAF.bak"));
    ASSERT_EQ(qev.Run({kQuit}).exitCode, 0);
    EXPECT_FALSE(qev.UserFileExists("UserTools.TLT.bak"));
    EXPECT_FALSE(qev.UserFileExists("QEV.RAF.bak"));
}

TEST(UserFiles, LeftoversOfAKilledSaveGoAndLinkedFilesAreWrittenWhereTheyLead) {
    QevInstall qev;
    namespace fs = std::filesystem;
    // What a save killed before its rename leaves, and look-alikes that are not such leftovers.
    qev.WriteUser("QEV.RCS.tmp-a1B2c3", "half a file");
    qev.WriteUser("Registry.txt.tmp-ZZZZZZ", "half a file");
    qev.WriteUser("notes.tmp-123", "mine");
    qev.WriteUser("keep.txt", "mine");
    // The user keeps the resource file elsewhere and links it in.
    const std::string elsewhere = qev.Root() + "/dotfiles";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere + "/QEV.RCS", std::ios::binary) << "";
    fs::create_symlink("../../dotfiles/QEV.RCS", qev.UserFile("QEV.RCS"));

    const qevtest::RunResult r = qev.Run({kQuit});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(qev.UserFileExists("QEV.RCS.tmp-a1B2c3"));
    EXPECT_FALSE(qev.UserFileExists("Registry.txt.tmp-ZZZZZZ"));
    EXPECT_TRUE(qev.UserFileExists("notes.tmp-123"));
    EXPECT_TRUE(qev.UserFileExists("keep.txt"));
    // Nor did this run leave one of its own.
    for (const auto& entry : fs::directory_iterator(qev.UserFolder())) {
        const std::string name = entry.path().filename().string();
        if (name != "notes.tmp-123") EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
    }
    EXPECT_TRUE(fs::is_symlink(qev.UserFile("QEV.RCS")));
    EXPECT_EQ(fs::read_symlink(qev.UserFile("QEV.RCS")), "../../dotfiles/QEV.RCS");

    // The registry file may hold the database password: its owner alone reads it, also when an
    // older file was readable by others.
    struct stat st {};
    ASSERT_EQ(::stat(qev.UserFile("Registry.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ::chmod(qev.UserFile("Registry.txt").c_str(), 0644);
    ASSERT_EQ(qev.Run({kQuit}).exitCode, 0);
    ASSERT_EQ(::stat(qev.UserFile("Registry.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(UserFiles, ASaveThatFailsAtShutDownIsToldAndTheExitStatusSaysSo) {
    QevInstall qev;
    // A folder where the layout file belongs: it cannot be replaced.
    std::filesystem::create_directories(qev.UserFile("UserTools.TLT"));
    const qevtest::RunResult r = qev.Run({kQuit});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.err.find("Some of your settings could not be saved:"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("The tools layout was not saved"), std::string::npos) << r.err;
    // The other files were saved all the same.
    EXPECT_TRUE(qev.UserFileExists("Registry.txt"));
    EXPECT_TRUE(qev.UserFileExists("QEV.RAF"));
}

}  // namespace
