// Cases that only a design database file has: read-only files, paths that are not databases,
// and paths the driver could misread.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "VaultTestSupport.h"
#include "plugins/vault/engine/DBEngine_SQLite.h"

using namespace qev;
using namespace vaulttest;

namespace {

TEST(VaultFileDatabase, ReadOnlyFileServesReadsAndRefusesWrites) {
    FreshDatabase db(Backend::File);
    {
        auto fs = db.Open();
        ASSERT_TRUE(MakeItem(*fs.get(), "D:\\kept.txt", "Text"));
        ASSERT_TRUE(WriteText(*fs.get(), "D:\\kept.txt", SampleText(5000, 2)));
        ASSERT_EQ(ReadText(*fs.get(), "D:\\kept.txt"), SampleText(5000, 2));
    }
    ASSERT_EQ(chmod(db.DatabasePath().c_str(), 0444), 0);
    auto fs = db.Open();
    ASSERT_TRUE(fs->IsConnected());
    EXPECT_TRUE(fs->Connection()->ReadOnly());
    const double accessed = Info(*fs.get(), "D:\\kept.txt").Accessed;
    EXPECT_EQ(ReadText(*fs.get(), "D:\\kept.txt"), SampleText(5000, 2));
    EXPECT_EQ(Info(*fs.get(), "D:\\kept.txt").Accessed, accessed);

    EXPECT_FALSE(WriteText(*fs.get(), "D:\\kept.txt", "new"));
    EXPECT_FALSE(MakeItem(*fs.get(), "D:\\new.txt", "Text"));
    EXPECT_FALSE(fs->RenameFile("D:\\kept.txt", "other.txt"));
    EXPECT_FALSE(fs->DeleteFile("D:\\kept.txt"));
    EXPECT_FALSE(fs->DeleteToRecycleBin("D:\\kept.txt"));
    EXPECT_EQ(ReadText(*fs.get(), "D:\\kept.txt"), SampleText(5000, 2));
    chmod(db.DatabasePath().c_str(), 0644);
}

// The file's write permission is learnt when the drive is mapped and looked at again when the
// stamps are written (not at every read): a file made read-only meanwhile gets none of them,
// even where the process could still write it.
TEST(VaultFileDatabase, StampsWaitingWhenTheFileBecomesReadOnlyAreNotWritten) {
    FreshDatabase db(Backend::File);
    auto fs = db.Open();
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\kept.txt", "Text"));
    ASSERT_TRUE(WriteText(*fs.get(), "D:\\kept.txt", SampleText(5000, 3)));
    const double accessed = Info(*fs.get(), "D:\\kept.txt").Accessed;
    ASSERT_EQ(ReadText(*fs.get(), "D:\\kept.txt"), SampleText(5000, 3));
    EXPECT_EQ(fs->WaitingAccessedStamps(), 1u);
    ASSERT_EQ(chmod(db.DatabasePath().c_str(), 0444), 0);
    fs->WriteAccessedStamps();
    EXPECT_EQ(fs->WaitingAccessedStamps(), 0u);
    ASSERT_EQ(chmod(db.DatabasePath().c_str(), 0644), 0);
    fs = ComPtr<TDDBFileSystem>();
    EXPECT_EQ(Info(*db.Open().get(), "D:\\kept.txt").Accessed, accessed);
}

// An update of the item's Comments on a connection of its own, waiting at most busyMs for the
// file; SQLite's result code.
int UpdateCommentsElsewhere(const std::string& path, const char* comments, int busyMs) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, busyMs);
        const std::string sql =
            std::string("Update Items Set \"Comments\"='") + comments + "' Where \"Name\"='a.txt'";
        rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    return rc;
}

// Reads share a read transaction for a moment. A writer elsewhere gets in while nobody uses the
// drive: within a short busy timeout right after a read, and once the moment is over even with
// none at all. The drive then reads what it wrote.
TEST(VaultFileDatabase, ReadsSharingALockKeepAnotherWriterOutOnlyForAMoment) {
    FreshDatabase db(Backend::File);
    auto fs = db.Open();
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\a.txt", "Text"));
    ASSERT_TRUE(WriteText(*fs.get(), "D:\\a.txt", SampleText(3000, 1)));

    ASSERT_EQ(ReadText(*fs.get(), "D:\\a.txt"), SampleText(3000, 1));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(UpdateCommentsElsewhere(db.DatabasePath(), "first", 3000), SQLITE_OK);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(VfsGetString(Info(*fs.get(), "D:\\a.txt").Comments), "first");

    ASSERT_EQ(ReadText(*fs.get(), "D:\\a.txt"), SampleText(3000, 1));
    std::this_thread::sleep_for(TSQLiteConnection::kReadHold * 20);
    EXPECT_EQ(UpdateCommentsElsewhere(db.DatabasePath(), "second", 0), SQLITE_OK);
    EXPECT_EQ(VfsGetString(Info(*fs.get(), "D:\\a.txt").Comments), "second");
}

// Writes through one mapping of a file right after reads through another: each write gets in,
// and the reader's next read sees it.
TEST(VaultFileDatabase, EveryWriteThroughOneMappingIsReadAtOnceThroughAnother) {
    FreshDatabase db(Backend::File);
    auto reader = db.Open();
    auto writer = db.Open();
    ASSERT_TRUE(MakeItem(*writer.get(), "D:\\a.txt", "Text"));
    for (unsigned round = 0; round < 20; ++round) {
        ASSERT_TRUE(WriteText(*writer.get(), "D:\\a.txt", SampleText(3000, round)));
        ASSERT_EQ(ReadText(*reader.get(), "D:\\a.txt"), SampleText(3000, round)) << round;
        ASSERT_EQ(ReadText(*reader.get(), "D:\\a.txt"), SampleText(3000, round)) << round;
    }
}

TEST(VaultFileDatabase, MissingPathsConnectToNothingAndCreateNothing) {
    UseBuiltTemplate();
    TempFolder folder;
    for (const std::string name : {"missing.DDB", "a;NoCreat=0;b.DDB", "a;Database=x.DDB"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CreateDBEConnection(folder.File(name)), nullptr);
        ComPtr<TDDBFileSystem> fs(new TDDBFileSystem("DDBFS>" + folder.File(name)));
        EXPECT_FALSE(fs->IsConnected());
        EXPECT_FALSE(fs->FileExists("D:\\Recycle Bin"));
        EXPECT_TRUE(fs->FileExists("D:\\"));  // the root resolves without the database
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST(VaultFileDatabase, FileThatIsNoDatabaseIsNotConnected) {
    TempFolder folder;
    const std::string path = folder.File("text.DDB");
    std::ofstream(path) << "just some text, not a database\n";
    ComPtr<TDDBFileSystem> fs(new TDDBFileSystem("DDBFS>" + path));
    EXPECT_FALSE(fs->IsConnected());
    EXPECT_FALSE(MakeItem(*fs.get(), "D:\\x", "Text"));
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "just some text, not a database");
}

TEST(VaultFileDatabase, PathsHoldingConnectionStringSyntaxOpenTheNamedFile) {
    UseBuiltTemplate();
    TempFolder folder;
    // Each would add or replace driver settings if it reached the connection string as it stands.
    for (const std::string name :
         {"semi;NoCreat=0.DDB", "brace{x}.DDB", "q?mode=ro#frag.DDB", "per%41cent.DDB"}) {
        SCOPED_TRACE(name);
        const std::string path = folder.File(name);
        ASSERT_TRUE(CreateDatabaseFile(path));
        ComPtr<TDDBFileSystem> fs(new TDDBFileSystem("DDBFS>" + path));
        ASSERT_TRUE(fs->IsConnected());
        EXPECT_FALSE(fs->Connection()->ReadOnly());
        ASSERT_TRUE(MakeItem(*fs.get(), "D:\\marker", "Text"));
        ASSERT_TRUE(WriteText(*fs.get(), "D:\\marker", name));
        ComPtr<TDDBFileSystem> again(new TDDBFileSystem("DDBFS>" + path));
        EXPECT_EQ(ReadText(*again.get(), "D:\\marker"), name);
    }
    // Nothing but the databases themselves (and no stray files named after parts of them).
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        const std::string n = entry.path().filename().string();
        EXPECT_NE(n.find(".DDB"), std::string::npos) << n;
        ++files;
    }
    EXPECT_GE(files, 4u);
}

}  // namespace
