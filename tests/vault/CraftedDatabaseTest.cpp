// A design database made by someone else: names that are not item names, a decompression bomb,
// damaged streams and shortcuts that lead nowhere. Rows come from tests/fixtures/vault/crafted.sql.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "VaultTestSupport.h"
#include "plugins/vault/engine/VaultSettings.h"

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

}  // namespace
