// A design database made by someone else: names that are not item names, a decompression bomb,
// damaged streams and shortcuts that lead nowhere. Rows come from tests/fixtures/vault/crafted.sql.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "VaultTestSupport.h"
#include "plugins/vault/engine/VaultSettings.h"
#include "plugins/vault/format/Compression.h"

using namespace qev;
using namespace vaulttest;

namespace {

class CraftedDatabase : public ::testing::Test {
protected:
    CraftedDatabase() : db(Backend::File) {
        std::ifstream in(QEV_FIXTURES_DIR "/vault/crafted.sql");
        const std::string script((std::istreambuf_iterator<char>(in)), {});
        sqlite3* raw = nullptr;
        EXPECT_EQ(sqlite3_open(db.DatabasePath().c_str(), &raw), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(raw, script.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(raw);
        fs = db.Open();
    }
    ~CraftedDatabase() override { SetVaultSettingsSource(nullptr); }

    FreshDatabase db;
    ComPtr<TDDBFileSystem> fs;
};

TEST_F(CraftedDatabase, ListingsNeverReportNamesThatAreNotItemNames) {
    auto names = List(*fs.get(), "D:\\*.*");
    for (const char* bad : {"..", ".", "a\\b", "x:y"})
        EXPECT_EQ(std::find(names.begin(), names.end(), bad), names.end()) << bad;
    // Cut to the field or stopped at the NUL, these would be listed under names that open
    // nothing: no listed name may start like them.
    for (const std::string& name : names) {
        EXPECT_NE(name.rfind("long-name-", 0), 0u) << name;
        EXPECT_NE(name.rfind("nul", 0), 0u) << name;
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "fine.txt"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "bomb.bin"), names.end());
    // A name of exactly the field's width is whole, listed and opens.
    const std::string widest(50, 'y');
    EXPECT_NE(std::find(names.begin(), names.end(), widest), names.end());
    EXPECT_TRUE(fs->FileExists(("D:\\" + widest).c_str()));
    // Every listed name opens.
    for (const std::string& name : names)
        EXPECT_TRUE(fs->FileExists(("D:\\" + name).c_str())) << name;
}

TEST_F(CraftedDatabase, PathsThroughBadNamesDoNotResolve) {
    for (const char* path : {"D:\\..", "D:\\..\\payload.txt", "D:\\.", "D:\\a\\b"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(fs->FileExists(path));
        EXPECT_EQ(ReadText(*fs.get(), path), "<fail>");
    }
    EXPECT_TRUE(fs->FileExists("D:\\fine.txt"));
    // A second colon makes the path the root, never the row named "x:y".
    EXPECT_EQ(fs->ResolvePath("D:\\x:y"), 1);
}

TEST_F(CraftedDatabase, DecompressionBombIsRefusedAboveTheLimit) {
    MemoryStream dest(std::string("keep"));
    SetVaultSettingsSource([] {
        VaultSettings s;
        s.InflateLimit = 256 * 1024;
        return s;
    });
    EXPECT_FALSE(fs->ReadFile("D:\\bomb.bin", &dest));
    EXPECT_EQ(dest.Text(), "keep");
    // Under the default limit the same 1000:1 blob reads in full.
    SetVaultSettingsSource(nullptr);
    MemoryStream full;
    ASSERT_TRUE(fs->ReadFile("D:\\bomb.bin", &full));
    EXPECT_EQ(full.Bytes(), std::vector<std::uint8_t>(1 << 20, 0));
}

TEST_F(CraftedDatabase, DamagedStreamsFailTheReadAndWriteNothing) {
    for (const char* path : {"D:\\broken.bin", "D:\\truncated.bin", "D:\\trailing.bin"}) {
        SCOPED_TRACE(path);
        MemoryStream dest(std::string("keep"));
        EXPECT_FALSE(fs->ReadFile(path, &dest));
        EXPECT_EQ(dest.Text(), "keep");
    }
    EXPECT_TRUE(fs->IsConnected());
}

TEST_F(CraftedDatabase, ShortcutsThatLeadNowhereGiveAnEmptyTarget) {
    char conn[kVfsPathBufferSize], path[kVfsPathBufferSize];
    for (const char* link :
         {"D:\\dangling", "D:\\looping", "D:\\through-dots", "D:\\huge-id", "D:\\lower-kind"}) {
        SCOPED_TRACE(link);
        std::strcpy(path, "stale");
        EXPECT_TRUE(fs->GetShortcutInfo(link, conn, path));
        EXPECT_STREQ(path, "");
    }
    EXPECT_EQ(fs->GetItemPath(130), "");
    EXPECT_EQ(fs->GetItemPath(105), "\\fine.txt");
}

TEST_F(CraftedDatabase, RecycledItemsWithBadFormerNamesStayInTheBin) {
    char path[kVfsPathBufferSize] = "untouched";
    EXPECT_FALSE(fs->RestoreFromRecycleBin("D:\\Recycle Bin\\140", path));
    EXPECT_FALSE(fs->RestoreFromRecycleBin("D:\\Recycle Bin\\141", path));
    EXPECT_STREQ(path, "untouched");
    EXPECT_TRUE(fs->FileExists("D:\\Recycle Bin\\140"));
}

TEST_F(CraftedDatabase, RenamingOrCreatingOverBadRowsIsRefused) {
    EXPECT_FALSE(fs->RenameFile("D:\\fine.txt", ".."));
    EXPECT_FALSE(MakeItem(*fs.get(), "D:\\..", "Folder"));
    EXPECT_TRUE(MakeItem(*fs.get(), "D:\\.. (copy)", "Folder"));
}

// Another program's writer. It waits for the file like the drive's own connections do: a drive
// that has just read keeps its shared lock for a moment.
void RunSql(const std::string& path, const std::string& sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(raw, 5000);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "") << " in " << sql;
    sqlite3_free(error);
    sqlite3_close(raw);
}

std::string JournalMode(const std::string& path) {
    sqlite3* raw = nullptr;
    std::string mode;
    if (sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            mode = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(raw);
    return mode;
}

// The recorded length of a content only chooses how it is inflated: a wrong one never gives
// other bytes, a huge one never takes storage of its size.
TEST_F(CraftedDatabase, AWrongRecordedContentLengthStillGivesTheContent) {
    const std::string text = SampleText(5000, 6);
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\sized.txt", "Text"));
    ASSERT_TRUE(WriteText(*fs.get(), "D:\\sized.txt", text));
    const std::int32_t id = Info(*fs.get(), "D:\\sized.txt").ID;
    for (long long recorded : {0ll, 4999ll, 5001ll, 20000000ll, 2147483647ll, -5ll}) {
        SCOPED_TRACE(recorded);
        RunSql(db.DatabasePath(), "Update Items Set \"ContentSize\"=" + std::to_string(recorded) +
                                      " Where \"ID\"=" + std::to_string(id));
        MemoryStream dest;
        ASSERT_TRUE(fs->ReadFile("D:\\sized.txt", &dest));
        EXPECT_EQ(dest.Text(), text);
        EXPECT_EQ(dest.Position(), 0u);
    }
}

// A database made from an older template: a write-ahead log beside the file, no recorded
// content lengths, rows as the older driver stored them.
TEST(VaultOlderDatabase, IsServedAndLeftWithTheFileHoldingEveryWrite) {
    FreshDatabase db(Backend::File);
    const std::string packed = [] {
        std::vector<std::uint8_t> out;
        const std::string text = SampleText(3000, 12);
        EXPECT_TRUE(DeflateContent(std::vector<std::uint8_t>(text.begin(), text.end()), out));
        std::string hex;
        for (std::uint8_t b : out) {
            static const char* digits = "0123456789ABCDEF";
            hex += digits[b >> 4];
            hex += digits[b & 15];
        }
        return hex;
    }();
    RunSql(db.DatabasePath(),
           "PRAGMA journal_mode=WAL; Alter Table Items Drop Column \"ContentSize\"; "
           "Insert Into Items (\"ParentID\",\"Name\",\"Attributes\",\"EditorName\",\"Size\","
           "\"Created\",\"Data\") Values (1,'old.sch',2097152,'Text'," +
               std::to_string(packed.size() / 2) + ",'2024-02-29 23:59:58.123',X'" + packed + "')");
    ASSERT_EQ(JournalMode(db.DatabasePath()), "wal");
    {
        auto fs = db.Open();
        ASSERT_TRUE(fs->IsConnected());
        EXPECT_FALSE(fs->RecordsContentSize());
        EXPECT_EQ(ReadText(*fs.get(), "D:\\old.sch"), SampleText(3000, 12));
        const TVFSFileInfo info = Info(*fs.get(), "D:\\old.sch");
        EXPECT_NEAR(info.Created, 45351.0 + (23 * 3600 + 59 * 60 + 58.123) / 86400.0, 1e-8);
        ASSERT_TRUE(WriteText(*fs.get(), "D:\\old.sch", SampleText(9000, 13)));
        EXPECT_EQ(ReadText(*fs.get(), "D:\\old.sch"), SampleText(9000, 13));
        EXPECT_EQ(JournalMode(db.DatabasePath()), "delete");
    }
    EXPECT_FALSE(std::filesystem::exists(db.DatabasePath() + "-wal"));
}

}  // namespace
