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
    // Named as a user in the folder above would; the servers see absolute names.
    qev.SetWorkingDirectory(qev.Root());
    const qevtest::RunResult r = qev.Run(
        {"docs/Note.tst", "docs/NOTE.tst", "./docs/../docs/Note.tst", "-RClient:QuitFromZelvin"});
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

// The peak memory the server saw when the program opened path as a "PCBLib" document; -1 when
// it was not opened so.
long PeakWhenOpened(const std::string& fileName, const std::string& head, std::uint64_t size) {
    QevInstall qev;
    std::string ins =
        QevInstall::ReadFile(std::string(QEV_FIXTURES_DIR) + "/ins/good/TestServer.INS");
    const std::string kind = "EditorWindowKind 'TESTDOC'";
    ins.insert(ins.find(kind), "EditorWindowKind 'PCBLib' 'Library' 'Lib' 'Library' 'TESTICON'\n");
    qev.Write("TestServer.INS", ins);
    const std::string path = qev.Root() + "/" + fileName;
    std::ofstream(path, std::ios::binary) << head;
    std::filesystem::resize_file(path, size);
    const qevtest::RunResult r = qev.Run({path, "-RClient:QuitFromZelvin"});
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const int opened = Opened(qev, "PCBLib", path);
    EXPECT_GE(opened, 0) << qev.Log();
    const std::vector<std::string> lines = qev.LogLines();
    if (opened < 1) return -1;
    const std::string& memory = lines[static_cast<std::size_t>(opened) - 1];
    const std::size_t at = memory.find("\"peakKiB\":");
    EXPECT_NE(at, std::string::npos) << memory;
    return at == std::string::npos ? -1 : std::stol(memory.substr(at + 10));
}

// A library's kind comes from its first bytes: a hundred megabytes cost no more memory than a
// few hundred bytes do.
TEST(Paths, AHundredMegabyteLibraryOpensWithTheMemoryOfASmallOne) {
    const std::string head = std::string(1, '\x1B') + "PCB 4.0 Binary Library File";
    const long small = PeakWhenOpened("Small.Lib", head, 512);
    const long big = PeakWhenOpened("Big.LIB", head, 100ull << 20);
    ASSERT_GT(small, 0);
    ASSERT_GT(big, 0);
    EXPECT_LT(big - small, 16 * 1024) << "small " << small << " KiB, big " << big << " KiB";
}

}  // namespace
