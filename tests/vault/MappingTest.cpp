// A design database created and mapped as a drive the way the host does it: through the
// plug-in manager loading FileSystem_Vault from the System folder.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QEventLoop>
#include <QTimer>
#include <filesystem>

#include "VaultTestSupport.h"
#include "vfs/VFSDriveMgr.h"
#include "vfs/VFSFileSystemMgr.h"

using namespace qev;
using namespace vaulttest;

namespace {

TEST(VaultMapping, NewDatabaseIsCreatedMappedAndServed) {
    TempFolder folder;
    const std::string cs = "DDBFS>" + folder.File("Board.DDB");
    TVFSFileSystemManager plugins(QEV_SYSTEM_DIR);
    ASSERT_TRUE(plugins.CreateStorage(cs));

    TVFSDriveManager drives(plugins);
    std::string drive;
    ASSERT_TRUE(drives.MapDrive(cs, "Board", drive));
    ComPtr<IVirtualFileSystem> fs = drives.ResolvePath(drive + ":\\Recycle Bin");
    ASSERT_TRUE(fs);
    EXPECT_STREQ(fs->GetKind(), "DDBFS");
    EXPECT_TRUE(fs->FileExists((drive + ":\\Recycle Bin").c_str()));
    ASSERT_TRUE(MakeItem(*fs.get(), drive + ":\\top.sch", "Text"));
    const std::string text = SampleText(4096, 5);
    ASSERT_TRUE(WriteText(*fs.get(), drive + ":\\top.sch", text));
    EXPECT_EQ(ReadText(*fs.get(), drive + ":\\top.sch"), text);

    // A second mapping of the same string shares the object; a missing database maps nothing.
    std::string again;
    ASSERT_TRUE(drives.MapDrive(cs, "Other", again));
    EXPECT_EQ(again, drive);
    std::string none;
    EXPECT_FALSE(drives.MapDrive("DDBFS>" + folder.File("Missing.DDB"), "Missing", none));
    EXPECT_FALSE(std::filesystem::exists(folder.File("Missing.DDB")));
}

// A second mapping of a file through every spelling the system offers, and drives for files
// that differ only in case.
TEST(VaultMapping, AFileIsOneDriveByAnySpellingAndFilesDifferingInCaseAreTwo) {
    TempFolder folder;
    TVFSFileSystemManager plugins(QEV_SYSTEM_DIR);
    const std::string upper = "DDBFS>" + folder.File("A.ddb");
    const std::string lower = "DDBFS>" + folder.File("a.ddb");
    ASSERT_TRUE(plugins.CreateStorage(upper));
    ASSERT_TRUE(plugins.CreateStorage(lower));
    ASSERT_EQ(symlink(folder.File("A.ddb").c_str(), folder.File("link.ddb").c_str()), 0);

    TVFSDriveManager drives(plugins);
    std::string a, b;
    ASSERT_TRUE(drives.MapDrive(upper, "Upper", a));
    ASSERT_TRUE(drives.MapDrive(lower, "Lower", b));
    EXPECT_NE(a, b);
    ASSERT_TRUE(MakeItem(*drives.ResolvePath(a + ":").get(), a + ":\\only-in-A.sch", "Text"));
    EXPECT_FALSE(drives.ResolvePath(b + ":")->FileExists((b + ":\\only-in-A.sch").c_str()));

    for (const std::string& spelling :
         {"DDBFS>" + folder.File("link.ddb"), "DDBFS>" + folder.Path() + "/./A.ddb",
          "DDBFS>" + folder.Path() + "//A.ddb"}) {
        SCOPED_TRACE(spelling);
        std::string same;
        ASSERT_TRUE(drives.MapDrive(spelling, "Again", same));
        EXPECT_EQ(same, a);
    }
    EXPECT_EQ(drives.DriveReferenceCount(a), 4);
    EXPECT_EQ(drives.DriveReferenceCount(b), 1);
}

TEST(VaultMapping, ReCreatingAMappedDatabaseIsRefusedAndLosesNothing) {
    TempFolder folder;
    TVFSFileSystemManager plugins(QEV_SYSTEM_DIR);
    const std::string cs = "DDBFS>" + folder.File("Board.DDB");
    ASSERT_TRUE(plugins.CreateStorage(cs));
    ASSERT_EQ(symlink(folder.File("Board.DDB").c_str(), folder.File("alias.DDB").c_str()), 0);
    const std::string text = SampleText(3000, 9);
    {
        TVFSDriveManager drives(plugins);
        std::string drive;
        ASSERT_TRUE(drives.MapDrive(cs, "Board", drive));
        ComPtr<IVirtualFileSystem> fs = drives.ResolvePath(drive + ":");
        ASSERT_TRUE(MakeItem(*fs.get(), drive + ":\\top.sch", "Text"));
        ASSERT_TRUE(WriteText(*fs.get(), drive + ":\\top.sch", text));

        for (const std::string& spelling :
             {cs, "DDBFS>" + folder.File("alias.DDB"), "DDBFS>" + folder.Path() + "/./Board.DDB"}) {
            SCOPED_TRACE(spelling);
            EXPECT_FALSE(plugins.CreateStorage(spelling));
        }
        // The drive still writes to the file that has the name.
        ASSERT_TRUE(WriteText(*fs.get(), drive + ":\\top.sch", text + "more"));
        std::string check;
        ASSERT_TRUE(drives.MapDrive("DDBFS>" + folder.File("alias.DDB"), "Check", check));
        EXPECT_EQ(ReadText(*drives.ResolvePath(check + ":").get(), check + ":\\top.sch"),
                  text + "more");
    }
    // Once nothing has it open, the file is replaced by a fresh database.
    ASSERT_TRUE(plugins.CreateStorage(cs));
    TVFSDriveManager drives(plugins);
    std::string drive;
    ASSERT_TRUE(drives.MapDrive(cs, "Board", drive));
    EXPECT_FALSE(drives.ResolvePath(drive + ":")->FileExists((drive + ":\\top.sch").c_str()));
}

// Backing up the one file while the drive is mapped: the copy holds every acknowledged write.
TEST(VaultMapping, ACopyOfTheFileTakenWhileMappedHoldsTheLastWrite) {
    TempFolder folder;
    TVFSFileSystemManager plugins(QEV_SYSTEM_DIR);
    const std::string path = folder.File("Live.DDB");
    ASSERT_TRUE(plugins.CreateStorage("DDBFS>" + path));
    TVFSDriveManager drives(plugins);
    std::string drive;
    ASSERT_TRUE(drives.MapDrive("DDBFS>" + path, "Live", drive));
    ComPtr<IVirtualFileSystem> fs = drives.ResolvePath(drive + ":");
    ASSERT_TRUE(MakeItem(*fs.get(), drive + ":\\Sheets", "Folder"));
    ASSERT_TRUE(MakeItem(*fs.get(), drive + ":\\Sheets\\s1.sch", "Text"));
    ASSERT_TRUE(WriteText(*fs.get(), drive + ":\\Sheets\\s1.sch", SampleText(5000, 1)));
    const std::string last = SampleText(7000, 2);
    ASSERT_TRUE(WriteText(*fs.get(), drive + ":\\Sheets\\s1.sch", last));
    // A read leaves its Accessed stamp waiting; the copy must be whole all the same.
    EXPECT_EQ(ReadText(*fs.get(), drive + ":\\Sheets\\s1.sch"), last);

    const std::string copy = folder.File("Copy.DDB");
    std::filesystem::copy_file(path, copy);
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
    std::string backup;
    ASSERT_TRUE(drives.MapDrive("DDBFS>" + copy, "Backup", backup));
    ASSERT_NE(backup, drive);
    EXPECT_EQ(ReadText(*drives.ResolvePath(backup + ":").get(), backup + ":\\Sheets\\s1.sch"),
              last);
}

// The Accessed column of the item named name as the file holds it, read on a connection of its
// own ("NULL" when empty).
std::string StoredAccessed(const std::string& path, const std::string& name) {
    sqlite3* db = nullptr;
    std::string value = "<cannot read>";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "Select \"Accessed\" From Items Where \"Name\"=?", -1, &st,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) {
                const auto* text = sqlite3_column_text(st, 0);
                value = text ? reinterpret_cast<const char*>(text) : "NULL";
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

// A drive mapped by the host writes the stamps of its reads into the file once the program is
// idle, and the last ones when the host lets go of its drives at the end, as a clean exit does.
TEST(VaultMapping, ReadsReachTheFileAtIdleTimeAndWhenTheDrivesGoAtTheEnd) {
    TempFolder folder;
    const std::string path = folder.File("Stamps.DDB");
    const std::string cs = "DDBFS>" + path;
    auto plugins = std::make_unique<TVFSFileSystemManager>(QEV_SYSTEM_DIR);
    ASSERT_TRUE(plugins->CreateStorage(cs));
    auto drives = std::make_unique<TVFSDriveManager>(*plugins);
    std::string drive;
    ASSERT_TRUE(drives->MapDrive(cs, "Stamps", drive));
    ComPtr<IVirtualFileSystem> fs = drives->ResolvePath(drive + ":");
    for (const char* name : {"a.sch", "b.sch"}) {
        const std::string item = drive + ":\\" + name;
        ASSERT_TRUE(MakeItem(*fs.get(), item, "Text"));
        ASSERT_TRUE(WriteText(*fs.get(), item, SampleText(3000, 4)));
    }
    ASSERT_EQ(StoredAccessed(path, "a.sch"), "NULL");

    ASSERT_EQ(ReadText(*fs.get(), drive + ":\\a.sch"), SampleText(3000, 4));
    EXPECT_EQ(StoredAccessed(path, "a.sch"), "NULL");
    QEventLoop loop;
    QTimer::singleShot(std::chrono::milliseconds(2500), &loop, &QEventLoop::quit);
    loop.exec();
    const std::string atIdle = StoredAccessed(path, "a.sch");
    EXPECT_NE(atIdle, "NULL");
    EXPECT_EQ(atIdle.size(), 23u) << atIdle;

    ASSERT_EQ(ReadText(*fs.get(), drive + ":\\b.sch"), SampleText(3000, 4));
    fs = ComPtr<IVirtualFileSystem>();
    drives.reset();
    plugins.reset();
    EXPECT_NE(StoredAccessed(path, "b.sch"), "NULL");
    EXPECT_EQ(StoredAccessed(path, "a.sch"), atIdle);
}

}  // namespace
