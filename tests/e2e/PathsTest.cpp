// Paths on a file system that tells letter case apart and has links: what the user typed is
// what the servers receive.
#include "QevRun.h"

namespace {

using qevtest::QevInstall;

constexpr const char* kTable = "[FileExtensions]\r\nDefault=TEXT\r\nTst=TESTDOC\r\nbin=BINARY\r\n";

int Opened(const QevInstall& qev, const std::string& kind, const std::string& file) {
    return qev.LogIndex({"\"server\":\"TestServer\"", "\"event\":\"document.open\"",
                         "\"kind\":\"" + kind + "\"", "\"file\":\"" + file + "\""});
}

int CountLines(const QevInstall& qev, const std::string& text) {
    int n = 0;
    for (const std::string& line : qev.LogLines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

TEST(Paths, TwoFilesDifferingOnlyInCaseBothOpen) {
    QevInstall qev;
    qev.Install("good/TestServer.INS");
    qev.Write("FileExtensions.Txt", kTable);
    const std::string docs = qev.Root() + "/docs";
    std::filesystem::create_directories(docs);
    std::ofstream(docs + "/Note.tst") << "first";
    std::ofstream(docs + "/NOTE.tst") << "second";
    const qevtest::RunResult r = qev.Run(
        {docs + "/Note.tst", docs + "/NOTE.tst", docs + "/./Note.tst", "-RClient:QuitFromZelvin"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_GE(Opened(qev, "TESTDOC", docs + "/Note.tst"), 0) << qev.Log();
    EXPECT_GE(Opened(qev, "TESTDOC", docs + "/NOTE.tst"), 0) << qev.Log();
    // The third argument spells the first file another way: it is shown again, not reopened.
    EXPECT_EQ(CountLines(qev, "\"event\":\"document.open\""), 2) << qev.Log();
}

TEST(Paths, SwitchParametersReachTheServerAsTyped) {
    QevInstall qev;
    qev.Install("good/TestServer.INS");
    const qevtest::RunResult r = qev.Run(
        {"-RtestSERVER:Echo(FileName=/home/user/Board.Tst|Mode=Keep)", "-RClient:QuitFromZelvin"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The server is found ignoring case; process name and parameters keep what was typed.
    EXPECT_GE(qev.LogIndex({"\"server\":\"TestServer\"", "\"process\":\"Echo\"",
                            "\"parameters\":\"FileName=/home/user/Board.Tst|Mode=Keep\""}),
              0)
        << qev.Log();
}

TEST(Paths, ALinkOpensUnderItsOwnNameWithItsOwnKind) {
    QevInstall qev;
    qev.Install("good/TestServer.INS");
    qev.Write("FileExtensions.Txt", kTable);
    const std::string root = qev.Root();
    std::filesystem::create_directories(root + "/docs");
    std::ofstream(root + "/docs/Note.tst") << "note";
    std::ofstream(root + "/docs/data.bin") << "data";
    std::filesystem::create_symlink(root + "/docs/Note.tst", root + "/Link.tst");
    std::filesystem::create_symlink(root + "/docs/data.bin", root + "/Other.tst");
    const qevtest::RunResult r =
        qev.Run({root + "/Link.tst", root + "/Other.tst", "-RClient:QuitFromZelvin"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_GE(Opened(qev, "TESTDOC", root + "/Link.tst"), 0) << qev.Log();
    // The target's extension has no server; the link's own one decides.
    EXPECT_GE(Opened(qev, "TESTDOC", root + "/Other.tst"), 0) << qev.Log();
    EXPECT_EQ(qev.Log().find("/docs/"), std::string::npos) << qev.Log();
}

}  // namespace
