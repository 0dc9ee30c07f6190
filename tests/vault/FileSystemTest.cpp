// The design-database file system over one back end: built twice, for a database file and for a
// server database (VAULT_TEST_SERVER), from the same cases.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <cctype>
#include <cmath>
#include <functional>

#include "VaultTestSupport.h"
#include "plugins/vault/engine/DateTime.h"
#include "plugins/vault/idle/QtIdleWork.h"

using namespace qev;
using namespace vaulttest;

namespace {

#ifdef VAULT_TEST_SERVER
// The cases below are shared by both builds. Where the back ends differ, as in the statement
// counts, the expected numbers are chosen by this constant.
constexpr Backend kBackend = Backend::Server;
#else
constexpr Backend kBackend = Backend::File;
#endif

// Gives each test a new database and one mapping of it. The order of the members matters: db is
// built first and destroyed last, so fs can still write what it holds back while its database
// exists.
class VaultFs : public ::testing::Test {
protected:
    VaultFs() : db(kBackend), fs(db.Open()) {}
    FreshDatabase db;
    ComPtr<TDDBFileSystem> fs;
};

TEST_F(VaultFs, ConnectsAndNamesItsDatabase) {
    EXPECT_TRUE(fs->IsConnected());
    EXPECT_STREQ(fs->GetKind(), "DDBFS");
    EXPECT_EQ(fs->GetConnectionString(), db.ConnectionString());
    EXPECT_EQ(fs->GetExternalPath(), db.DatabasePath());
    EXPECT_FALSE(fs->Reserved21());
}

// The root is recognised with no backslash, with one and with two. It has no name to look up; the
// statement counts further down show that resolving it costs no statement.
TEST_F(VaultFs, RootIsAFolderWithoutLookup) {
    for (const char* root : {"D:", "D:\\", "D:\\\\"}) {
        SCOPED_TRACE(root);
        TVFSFileInfo info{};
        EXPECT_TRUE(fs->GetFileInfo(root, &info, kVfsMaskAttributes, 0));
        EXPECT_EQ(info.Attributes & kVfsAttrFolder, kVfsAttrFolder);
        EXPECT_TRUE(fs->FileExists(root));
    }
}

// Names keep the case they were given but are compared without it, both when a path is resolved
// and when a new name is checked against those taken.
TEST_F(VaultFs, CreateResolvesIgnoringCaseAndRefusesTakenNames) {
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\Parts", "Folder"));
    TVFSFileInfo info{};
    VfsSetString(info.EditorName, "Text");
    ASSERT_TRUE(fs->CreateFile("D:\\Parts\\R1.sch", &info));
    // CreateFile fills in the caller's record: the ID of the new row and that of the folder it was
    // put into.
    EXPECT_GT(info.ID, 7);
    EXPECT_EQ(info.ParentID, Info(*fs.get(), "D:\\Parts").ID);

    EXPECT_TRUE(fs->FileExists("D:\\parts\\r1.SCH"));
    EXPECT_EQ(Info(*fs.get(), "d:\\PARTS\\R1.sch").ID, info.ID);
    EXPECT_FALSE(MakeItem(*fs.get(), "D:\\Parts\\R1.sch", "Text"));
    EXPECT_FALSE(MakeItem(*fs.get(), "D:\\Parts\\r1.SCH", "Text"));
    // A folder that does not exist, then a name that exists at the top: not found.
    EXPECT_FALSE(fs->FileExists("D:\\Nowhere\\Parts"));
    // A path with a missing folder must fail as a whole. Skipping the unknown part would put x.sch
    // into the wrong folder.
    EXPECT_FALSE(MakeItem(*fs.get(), "D:\\Nowhere\\x.sch", "Text"));
    EXPECT_EQ(Info(*fs.get(), "D:\\Parts", kVfsMaskAttributes).Attributes & kVfsAttrFolder,
              kVfsAttrFolder);
}

TEST_F(VaultFs, ItemNamesThatCannotStandForAnItemAreRefused) {
    // The last path is the root, whose item name is empty. The other names would be read as steps
    // in a path, not as the name of an item.
    for (const char* bad : {"D:\\..", "D:\\.", "D:\\a/b", "D:\\"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(MakeItem(*fs.get(), bad, "Text"));
    }
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\ok.txt", "Text"));
    // A rename keeps to the same rules as a creation, and a refused one leaves the item under its
    // old name.
    EXPECT_FALSE(fs->RenameFile("D:\\ok.txt", "../../etc"));
    EXPECT_FALSE(fs->RenameFile("D:\\ok.txt", ".."));
    EXPECT_TRUE(fs->FileExists("D:\\ok.txt"));
}

TEST_F(VaultFs, NamesWithSqlMetacharactersAndQuotesRoundTrip) {
    // Each name would change a statement if it were pasted into its text: quotes end a literal, a
    // semicolon starts another statement, and percent and underscore are wildcards of LIKE. The
    // last one checks text outside ASCII.
    const std::vector<std::string> names = {
        "a'); Drop Table Items;--", "O'Brien \"quoted\"", "semi;colon=1",
        "back`tick' OR '1'='1",     "percent%_under",     "Ünïcödé ✓.txt"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string path = "D:\\" + name;
        ASSERT_TRUE(MakeItem(*fs.get(), path, "Text"));
        ASSERT_TRUE(WriteText(*fs.get(), path, "content of " + name));
        EXPECT_EQ(ReadText(*fs.get(), path), "content of " + name);
        EXPECT_EQ(VfsGetString(Info(*fs.get(), path).Name), name);
    }
    auto listed = List(*fs.get(), "D:\\*.*");
    for (const std::string& name : names)
        EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name;
    // A rename takes a different statement from a creation, so the new name brings both kinds of
    // quotes through that one too.
    EXPECT_TRUE(fs->RenameFile(("D:\\" + names[0]).c_str(), "x'y\"z"));
    EXPECT_EQ(ReadText(*fs.get(), "D:\\x'y\"z"), "content of " + names[0]);
    EXPECT_TRUE(fs->IsConnected());
}

// One content to store, the attributes its item gets first, and whether the stored form must then
// carry the compressed flag.
struct ContentCase {
    const char* label;
    std::string content;
    std::int32_t attributes;
    bool compressed;
};

// Content longer than 1024 bytes is stored compressed unless the item forbids it: 1024 bytes stay
// as they are, 1025 are compressed. Each case checks the flag, the recorded size and the bytes
// read back.
TEST_F(VaultFs, ContentRoundTripAcrossTheCompressionThreshold) {
    std::string repeated;
    while (repeated.size() < 2000) repeated += "The quick brown fox. ";
    // The sentence has 21 characters, so the loop stops at 96 copies, or 2016 characters, and the
    // rest is cut off.
    repeated.resize(2000);
    // Stored bytes that come from the database in several pieces.
    std::string noise(40000, '\0');
    // The fixed seed gives the same noise in every run. The shift leaves values from 0 to 15, so
    // the text can be packed to about half but still fills many thousand bytes.
    unsigned x = 12345;
    for (char& ch : noise)
        ch = static_cast<char>((x = x * 1103515245u + 12345u) >> 28);  // 4 bits each
    // The binary case passes its length of 6 explicitly, since the literal holds NUL bytes and
    // would otherwise end at the first one.
    const std::vector<ContentCase> cases = {
        {"empty", "", 0, false},
        {"one byte", "x", 0, false},
        {"exactly 1024", std::string(1024, 'a'), 0, false},
        {"1025", std::string(1025, 'a'), 0, true},
        {"2000 repeated", repeated, 0, true},
        {"realistic 10 KiB", SampleText(10240, 3), 0, true},
        {"never compress", std::string(5000, 'b'), kVfsAttrNeverCompress, false},
        {"never compress, long", SampleText(70000, 5), kVfsAttrNeverCompress, false},
        {"noisy", noise, 0, true},
        {"binary", std::string("\0\x01\xff\0zz", 6) + std::string(3000, '\0'), 0, true},
    };
    int n = 0;
    for (const ContentCase& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = "D:\\file" + std::to_string(n++);
        TVFSFileInfo create{};
        create.Attributes = c.attributes;
        VfsSetString(create.EditorName, "Text");
        ASSERT_TRUE(fs->CreateFile(path.c_str(), &create));
        // The attributes are set again through SetFileInfo, so the case holds whether or not
        // creation took them over. This has to come before the write, which is when compression is
        // decided.
        if (c.attributes) {
            TVFSFileInfo a{};
            a.Attributes = c.attributes;
            ASSERT_TRUE(fs->SetFileInfo(path.c_str(), &a, kVfsMaskAttributes, 0));
        }
        ASSERT_TRUE(WriteText(*fs.get(), path, c.content));
        const TVFSFileInfo info = Info(*fs.get(), path);
        EXPECT_EQ((info.Attributes & kVfsAttrCompressed) != 0, c.compressed);
        // Size is the number of bytes stored, not the length of the content, so it must be smaller
        // exactly in the cases that are compressed.
        if (c.compressed)
            EXPECT_LT(info.Size, static_cast<std::int32_t>(c.content.size()));
        else
            EXPECT_EQ(info.Size, static_cast<std::int32_t>(c.content.size()));
        // The read writes at the stream's current position. With that moved to the end, the
        // content must follow the prefix, and the stream must then be rewound to its start.
        MemoryStream dest(std::string("prefix:"));
        dest.Seek(0, kVfsSeekEnd, nullptr);
        ASSERT_TRUE(fs->ReadFile(path.c_str(), &dest));
        EXPECT_EQ(dest.Position(), 0u);
        // Compared inside EXPECT_TRUE, so a mismatch does not print tens of thousands of bytes.
        EXPECT_TRUE(dest.Text() == "prefix:" + c.content);
        // Rewriting shorter content clears the compressed flag again.
        ASSERT_TRUE(WriteText(*fs.get(), path, "short"));
        EXPECT_EQ(Info(*fs.get(), path, kVfsMaskAttributes).Attributes & kVfsAttrCompressed, 0);
        EXPECT_EQ(ReadText(*fs.get(), path), "short");
    }
}

TEST_F(VaultFs, WritingStampsModifiedAndReadingStampsAccessed) {
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\t.txt", "Text"));
    const double before = NowDateTime();
    ASSERT_TRUE(WriteText(*fs.get(), "D:\\t.txt", "abc"));
    const TVFSFileInfo written = Info(*fs.get(), "D:\\t.txt");
    // Times are counted in days, so 1.0 / 24 / 60 is one minute. That leaves room for a slow run
    // between taking the time and the write.
    EXPECT_NEAR(written.Modified, before, 1.0 / 24 / 60);
    ASSERT_EQ(ReadText(*fs.get(), "D:\\t.txt"), "abc");
    // The allowance of 1e-6 days is about 86 ms, for times that lose some precision when they are
    // stored.
    EXPECT_GE(Info(*fs.get(), "D:\\t.txt").Accessed, written.Modified - 1e-6);
    // The fixed rows carry the time the database was made.
    EXPECT_GT(Info(*fs.get(), "D:\\Recycle Bin").Created, 40000.0);
}

// A read does not write its Accessed time at once. The mapping keeps it waiting, lays it over what
// it reports, and writes it later, at the latest when it is unmapped. The two files tell a waiting
// stamp from one that was overruled.
TEST_F(VaultFs, AccessedStampOfAReadIsSeenAtOnceAndReachesTheDatabaseByUnmapping) {
    const TDateTime past = 45000.5;  // a time well before any read of this test
    for (const char* path : {"D:\\a.txt", "D:\\b.txt"}) {
        ASSERT_TRUE(MakeItem(*fs.get(), path, "Text"));
        ASSERT_TRUE(WriteText(*fs.get(), path, SampleText(3000, 7)));
        TVFSFileInfo info{};
        info.Accessed = past;
        // Bit 7 of the mask selects Accessed. It is set after the write, so both items start from
        // the same known old time.
        ASSERT_TRUE(fs->SetFileInfo(path, &info, 1u << 7, 0));
    }
    const double before = NowDateTime();
    ASSERT_EQ(ReadText(*fs.get(), "D:\\a.txt"), SampleText(3000, 7));
    // This object reports the stamp at once, by path and in listings.
    const double seen = Info(*fs.get(), "D:\\a.txt").Accessed;
    EXPECT_NEAR(seen, before, 1.0 / 24 / 60);
    TVFS_SearchRec rec{};
    int listed = 0;
    // FindFirst and FindNext return 0 while there is an item. Only a.txt has been read so far, so
    // the listing must show its waiting stamp beside the old time of b.txt.
    for (int r = fs->FindFirst("D:\\*.txt", 63, &rec); r == 0; r = fs->FindNext(&rec), ++listed)
        EXPECT_EQ(rec.Info.Accessed, VfsGetString(rec.Info.Name) == "a.txt" ? seen : past)
            << VfsGetString(rec.Info.Name);
    fs->FindClose(&rec);
    // The search record holds a reference to the file system, and FindClose does not give it back.
    // Without this Release the mapping would outlive the reset of fs below, and its stamps would
    // not be written there.
    if (rec.FileSystem) rec.FileSystem->Release();
    EXPECT_EQ(listed, 2);

    // A later explicit change of Accessed is not undone by the waiting stamp of an earlier read.
    ASSERT_EQ(ReadText(*fs.get(), "D:\\b.txt"), SampleText(3000, 7));
    // The read of b.txt left a stamp waiting. Setting Accessed by hand must drop it, or the later
    // write of waiting stamps would replace the chosen time.
    TVFSFileInfo info{};
    info.Accessed = past;
    ASSERT_TRUE(fs->SetFileInfo("D:\\b.txt", &info, 1u << 7, 0));
    EXPECT_EQ(Info(*fs.get(), "D:\\b.txt").Accessed, past);
    // Reading a.txt once more makes sure that a stamp is waiting when the mapping goes. The time
    // noted next is the one the new mapping must find.
    ASSERT_EQ(ReadText(*fs.get(), "D:\\a.txt"), SampleText(3000, 7));
    const double again = Info(*fs.get(), "D:\\a.txt").Accessed;

    // Unmapping (the last reference going) writes what is waiting; a new mapping reads it.
    fs = ComPtr<TDDBFileSystem>();
    auto reopened = db.Open();
    EXPECT_EQ(Info(*reopened.get(), "D:\\a.txt").Accessed, again);
    EXPECT_EQ(Info(*reopened.get(), "D:\\b.txt").Accessed, past);
    // The new mapping has only asked for information, and that leaves no stamp; reading content
    // does.
    EXPECT_EQ(reopened->WaitingAccessedStamps(), 0u);
}

// Lets Qt deliver timers and other events for the given time, then returns. Idle work depends on a
// running event loop, and the tests have none outside this call. It needs the application object
// that main creates.
void RunEventLoop(std::chrono::milliseconds time) {
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

// Items whose Accessed is set to a time well before any read of the test.
constexpr TDateTime kLongAgo = 45000.5;
// Makes the files r0.txt, r1.txt and so on. The content of each comes from its index, so a test
// can work out what it must read. Accessed is set last, after the write. Failures are reported
// with EXPECT, since ASSERT cannot be used in a function that returns a value.
std::vector<std::string> ItemsAccessedLongAgo(TDDBFileSystem& fs, int count) {
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        const std::string path = "D:\\r" + std::to_string(i) + ".txt";
        EXPECT_TRUE(MakeItem(fs, path, "Text"));
        EXPECT_TRUE(WriteText(fs, path, SampleText(2500, static_cast<unsigned>(i))));
        TVFSFileInfo info{};
        info.Accessed = kLongAgo;
        EXPECT_TRUE(fs.SetFileInfo(path.c_str(), &info, 1u << 7, 0));
        paths.push_back(path);
    }
    return paths;
}

// Two mappings of one database are used: mapped does the reads and holds the stamps, while fs
// shows what has really reached the database.
TEST_F(VaultFs, ABurstOfReadsWritesItsStampsOnlyOnceTheProgramIsIdle) {
    const std::vector<std::string> paths = ItemsAccessedLongAgo(*fs.get(), 12);
    // MakeQtIdleWork ties the writing of stamps to the event loop. Until RunEventLoop is called,
    // nothing can make this mapping write them on its own.
    ComPtr<TDDBFileSystem> mapped(new TDDBFileSystem(db.ConnectionString(), MakeQtIdleWork));
    const double before = NowDateTime();
    for (int pass = 0; pass < 3; ++pass)
        for (std::size_t i = 0; i < paths.size(); ++i)
            ASSERT_EQ(ReadText(*mapped.get(), paths[i]),
                      SampleText(2500, static_cast<unsigned>(i)));
    // One stamp per item, the last read's, and none of them in the database yet.
    EXPECT_EQ(mapped->WaitingAccessedStamps(), paths.size());
    // The same item is asked for through both mappings: the reader already reports the new time,
    // while the other still finds the old one.
    std::vector<double> seen;
    for (const std::string& path : paths) {
        seen.push_back(Info(*mapped.get(), path).Accessed);
        EXPECT_NEAR(seen.back(), before, 1.0 / 24 / 60);
        EXPECT_EQ(Info(*fs.get(), path).Accessed, kLongAgo) << path;
    }

    // Waits for the mapping's own delay and a further 1.5 s, so that the idle work has time to run
    // on a slow machine.
    RunEventLoop(TDDBFileSystem::kAccessedDelay + std::chrono::milliseconds(1500));
    EXPECT_EQ(mapped->WaitingAccessedStamps(), 0u);
    for (std::size_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ(Info(*fs.get(), paths[i]).Accessed, seen[i]) << paths[i];
}

TEST_F(VaultFs, UnmappingWritesTheStampsThatWaitForIdleTime) {
    const std::vector<std::string> paths = ItemsAccessedLongAgo(*fs.get(), 2);
    ComPtr<TDDBFileSystem> mapped(new TDDBFileSystem(db.ConnectionString(), MakeQtIdleWork));
    // Only the first item is read. The second must keep its old time, which shows that unmapping
    // writes the waiting stamps and leaves other items alone.
    ASSERT_EQ(ReadText(*mapped.get(), paths[0]), SampleText(2500, 0));
    const double seen = Info(*mapped.get(), paths[0]).Accessed;
    // Drops the last reference before the event loop has run, so the stamp can only come from the
    // unmapping itself.
    mapped = ComPtr<TDDBFileSystem>();
    EXPECT_EQ(Info(*fs.get(), paths[0]).Accessed, seen);
    EXPECT_EQ(Info(*fs.get(), paths[1]).Accessed, kLongAgo);
    // The idle time of the gone mapping comes and finds nothing to do.
    RunEventLoop(TDDBFileSystem::kAccessedDelay + std::chrono::milliseconds(500));
    // The loop ran past the delay with the mapping already destroyed. The idle work must not touch
    // the dead object, and the stamp must stay as it was written.
    EXPECT_EQ(Info(*fs.get(), paths[0]).Accessed, seen);
}

TEST_F(VaultFs, ListingMatchesPatternsWithLiteralUnderscoreAndPercent) {
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\Lib", "Folder"));
    for (const char* name : {"R_1.sch", "RX1.sch", "100%.txt", "1000.txt", "notes.TXT", "readme"})
        ASSERT_TRUE(MakeItem(*fs.get(), std::string("D:\\Lib\\") + name, "Text"));
    // Sorting both sides keeps the test free of the order in which rows are returned. Patterns
    // with a single match are compared directly.
    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    // The pattern *.* takes every item, also "readme", which has no dot.
    EXPECT_EQ(sorted(List(*fs.get(), "D:\\Lib\\*.*")),
              sorted({"R_1.sch", "RX1.sch", "100%.txt", "1000.txt", "notes.TXT", "readme"}));
    EXPECT_EQ(sorted(List(*fs.get(), "D:\\Lib\\*.sch")), sorted({"R_1.sch", "RX1.sch"}));
    EXPECT_EQ(sorted(List(*fs.get(), "D:\\Lib\\*.txt")),
              sorted({"100%.txt", "1000.txt", "notes.TXT"}));
    // As a wildcard of LIKE the underscore would also let RX1.sch through. In the same way 100% in
    // the next line would match 1000.txt.
    EXPECT_EQ(List(*fs.get(), "D:\\Lib\\R_1.*"), std::vector<std::string>{"R_1.sch"});
    EXPECT_EQ(List(*fs.get(), "D:\\Lib\\100%.*"), std::vector<std::string>{"100%.txt"});
    // The question mark stands for one character of any kind, so the underscore and the X both
    // fit.
    EXPECT_EQ(sorted(List(*fs.get(), "D:\\Lib\\R?1.sch")), sorted({"R_1.sch", "RX1.sch"}));
    // Spaces around the pattern are dropped before it is compared.
    EXPECT_EQ(List(*fs.get(), "D:\\Lib\\ readme "), std::vector<std::string>{"readme"});
    EXPECT_TRUE(List(*fs.get(), "D:\\Lib\\*.plan").empty());

    // When the folder does not exist the record is left alone: the marker stays and no file system
    // is stored, so there is nothing to close or release.
    TVFS_SearchRec untouched{};
    untouched.Handle = reinterpret_cast<void*>(0x1);
    EXPECT_NE(fs->FindFirst("D:\\Missing\\*.*", 0, &untouched), 0);
    EXPECT_EQ(untouched.Handle, reinterpret_cast<void*>(0x1));
    EXPECT_EQ(untouched.FileSystem, nullptr);

    // A search that found nothing still holds the file system and closes safely.
    TVFS_SearchRec empty{};
    // Here the folder exists but nothing matches. The result is again not 0, yet the record has
    // been filled, so the caller must both close the search and release the file system.
    EXPECT_NE(fs->FindFirst("D:\\Lib\\*.plan", 0, &empty), 0);
    ASSERT_NE(empty.FileSystem, nullptr);
    fs->FindClose(&empty);
    EXPECT_EQ(empty.Handle, nullptr);
    empty.FileSystem->Release();
}

TEST_F(VaultFs, RenameRefusesTakenCaseOnlyAndProtectedNames) {
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\a.txt", "Text"));
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\b.txt", "Text"));
    EXPECT_FALSE(fs->RenameFile("D:\\a.txt", "b.txt"));
    EXPECT_FALSE(fs->RenameFile("D:\\a.txt", "B.TXT"));
    // Since names are compared without case, the item's own name counts as taken, so a change of
    // case alone is refused.
    EXPECT_FALSE(fs->RenameFile("D:\\a.txt", "A.TXT"));
    // The new name may come as a whole path. Its folder is ignored, even one that does not exist,
    // and the item stays where it was.
    EXPECT_TRUE(fs->RenameFile("D:\\a.txt", "D:\\elsewhere\\c.txt"));  // only the last part counts
    EXPECT_TRUE(fs->FileExists("D:\\c.txt"));
    EXPECT_FALSE(fs->FileExists("D:\\a.txt"));
    for (const char* fixed :
         {"D:\\Recycle Bin", "D:\\design team", "D:\\Design Team\\Members\\Admin"})
        EXPECT_FALSE(fs->RenameFile(fixed, "x")) << fixed;
}

TEST_F(VaultFs, RecycleAndRestoreGiveBackNameFolderAndContent) {
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\Proj", "Folder"));
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\Proj\\Sub", "Folder"));
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\Proj\\Sub\\board.plan", "PLAN"));
    const std::string content = SampleText(3000, 9);
    ASSERT_TRUE(WriteText(*fs.get(), "D:\\Proj\\Sub\\board.plan", content));
    // The ID is noted while the path still resolves, because an item in the bin is named by its
    // ID.
    const std::int32_t id = Info(*fs.get(), "D:\\Proj\\Sub\\board.plan").ID;

    ASSERT_TRUE(fs->DeleteToRecycleBin("D:\\Proj\\Sub\\board.plan"));
    EXPECT_FALSE(fs->FileExists("D:\\Proj\\Sub\\board.plan"));
    const std::string binned = "D:\\Recycle Bin\\" + std::to_string(id);
    const TVFSFileInfo inBin = Info(*fs.get(), binned);
    // The bin keeps what a restore needs in the item's text fields: field 0 has the old name and
    // field 1 the old folder, without the drive. Field 3 has the user who deleted it, and field 2
    // must merely be filled.
    EXPECT_EQ(VfsGetString(inBin.TextField[0]), "board.plan");
    EXPECT_EQ(VfsGetString(inBin.TextField[1]), "\\Proj\\Sub");
    EXPECT_EQ(VfsGetString(inBin.TextField[3]), "Admin");
    EXPECT_FALSE(VfsGetString(inBin.TextField[2]).empty());

    // Items directly inside the bin are protected.
    EXPECT_FALSE(fs->DeleteFile(binned.c_str()));
    EXPECT_FALSE(fs->DeleteToRecycleBin(binned.c_str()));
    EXPECT_FALSE(fs->RenameFile(binned.c_str(), "x"));
    EXPECT_FALSE(fs->MoveFile(binned.c_str(), "D:\\Proj"));

    // Not while an item of the same name stands in the old folder.
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\Proj\\Sub\\BOARD.plan", "PLAN"));
    char path[kVfsPathBufferSize] = "untouched";
    EXPECT_FALSE(fs->RestoreFromRecycleBin(binned.c_str(), path));
    // DeleteFile removes the item for good. Recycling it would have put a second item into the
    // bin.
    ASSERT_TRUE(fs->DeleteFile("D:\\Proj\\Sub\\BOARD.plan"));

    // The restored path is written to the caller's buffer, starting with a backslash and without
    // the drive.
    ASSERT_TRUE(fs->RestoreFromRecycleBin(binned.c_str(), path));
    EXPECT_STREQ(path, "\\Proj\\Sub\\board.plan");
    EXPECT_EQ(ReadText(*fs.get(), "D:\\Proj\\Sub\\board.plan"), content);
    const TVFSFileInfo back = Info(*fs.get(), "D:\\Proj\\Sub\\board.plan");
    // The same row comes back, so its ID still holds for whoever noted it. The four fields used by
    // the bin are emptied again.
    EXPECT_EQ(back.ID, id);
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(VfsGetString(back.TextField[k]).empty());
}

// An ordinary item has no recorded old name or folder to go back to. The call is refused, and the
// caller's buffer keeps its text.
TEST_F(VaultFs, RestoringAnItemOutsideTheBinDoesNothing) {
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\plain.txt", "Text"));
    char path[kVfsPathBufferSize] = "untouched";
    EXPECT_FALSE(fs->RestoreFromRecycleBin("D:\\plain.txt", path));
    EXPECT_STREQ(path, "untouched");
    EXPECT_TRUE(fs->FileExists("D:\\plain.txt"));
}

TEST_F(VaultFs, ItemFromTheTopIsRecycledWithEmptyFolderAndRestoredToTheTop) {
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\top.txt", "Text"));
    const std::int32_t id = Info(*fs.get(), "D:\\top.txt").ID;
    ASSERT_TRUE(fs->DeleteToRecycleBin("D:\\top.txt"));
    const std::string binned = "D:\\Recycle Bin\\" + std::to_string(id);
    // The top folder is recorded as an empty text, not as a lone backslash. The restore adds the
    // single backslash that leads the path.
    EXPECT_EQ(VfsGetString(Info(*fs.get(), binned).TextField[1]), "");
    char path[kVfsPathBufferSize] = {};
    ASSERT_TRUE(fs->RestoreFromRecycleBin(binned.c_str(), path));
    EXPECT_STREQ(path, "\\top.txt");
    EXPECT_TRUE(fs->FileExists("D:\\top.txt"));
}

// The bin, the team folders, Admin and whatever lies in Sessions are fixed. Each way to remove or
// rename them is tried, and each must fail without hiding the item.
TEST_F(VaultFs, ProtectedFoldersCannotBeDeletedMovedOrRenamed) {
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\Target", "Folder"));
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\Design Team\\Sessions\\S1", "Session"));
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\Design Team\\Members\\Bob", "Member"));
    // Some paths are written in another case or with a backslash at the end, since the protection
    // must hold for the item found and not for one spelling of its path.
    for (const char* fixed :
         {"D:\\Recycle Bin", "D:\\RECYCLE BIN\\", "D:\\Design Team", "D:\\Design Team\\Sessions",
          "D:\\design team\\permissions", "D:\\Design Team\\Members",
          "D:\\Design Team\\Members\\Admin", "D:\\Design Team\\Sessions\\S1"}) {
        SCOPED_TRACE(fixed);
        EXPECT_FALSE(fs->DeleteFile(fixed));
        EXPECT_FALSE(fs->DeleteToRecycleBin(fixed));
        EXPECT_FALSE(fs->MoveFile(fixed, "D:\\Target"));
        EXPECT_FALSE(fs->RenameFile(fixed, "Other"));
        // Writing the Name field, bit 2 of the mask, amounts to a rename, so the protection has to
        // cover this way as well.
        TVFSFileInfo rename{};
        VfsSetString(rename.Name, "Other");
        EXPECT_FALSE(fs->SetFileInfo(fixed, &rename, 1u << 2, 0));
        EXPECT_TRUE(fs->FileExists(fixed));
    }
    // A member other than Admin is an ordinary item.
    EXPECT_TRUE(fs->RenameFile("D:\\Design Team\\Members\\Bob", "Robert"));
    // The root itself is never deleted.
    EXPECT_FALSE(fs->DeleteFile("D:\\"));
    EXPECT_TRUE(fs->FileExists("D:\\Design Team"));
}

// Protection does not make an item read-only. Its other fields may change, and a record that
// repeats its present name and folder is accepted even though the mask includes both.
TEST_F(VaultFs, ProtectedItemsTakeFieldChangesButNoRenameOrMoveThroughTheirInfo) {
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\Target", "Folder"));
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\Design Team\\Sessions\\s1", "Session"));
    const std::int32_t target = Info(*fs.get(), "D:\\Target").ID;
    for (const char* fixed :
         {"D:\\Recycle Bin", "D:\\Design Team\\Members\\Admin", "D:\\Design Team\\Sessions\\s1"}) {
        SCOPED_TRACE(fixed);
        // The record as read, handed back whole with one field changed (what the host does).
        TVFSFileInfo info = Info(*fs.get(), fixed, kMaskAllButData);
        VfsSetString(info.Description, "kept by the team");
        EXPECT_TRUE(fs->SetFileInfo(fixed, &info, kMaskAllButData, 0));
        EXPECT_EQ(VfsGetString(Info(*fs.get(), fixed).Description), "kept by the team");

        // Even a name that differs only in case counts as a rename here. The cast to unsigned char
        // is needed because toupper is undefined for negative values.
        TVFSFileInfo recased = info;
        std::string name(VfsGetString(info.Name));
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        VfsSetString(recased.Name, name);
        EXPECT_FALSE(fs->SetFileInfo(fixed, &recased, kMaskAllButData, 0));
        // A different ParentID is a move in disguise, so it is refused like MoveFile.
        TVFSFileInfo moved = info;
        moved.ParentID = target;
        EXPECT_FALSE(fs->SetFileInfo(fixed, &moved, kMaskAllButData, 0));
        // A refused record must have changed nothing, so folder and name are read again and
        // compared with the first reading.
        EXPECT_EQ(Info(*fs.get(), fixed).ParentID, info.ParentID);
        EXPECT_EQ(VfsGetString(Info(*fs.get(), fixed).Name), VfsGetString(info.Name));
    }
    // The root keeps its empty name and no parent, whatever the record says.
    TVFSFileInfo root = Info(*fs.get(), "D:\\", kMaskAllButData);
    VfsSetString(root.Description, "top");
    EXPECT_TRUE(fs->SetFileInfo("D:\\", &root, kMaskAllButData, 0));
    VfsSetString(root.Name, "Renamed");
    EXPECT_FALSE(fs->SetFileInfo("D:\\", &root, kMaskAllButData, 0));
}

TEST_F(VaultFs, DeletingAFolderRemovesEverythingBelowIt) {
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\F", "Folder"));
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\F\\G", "Folder"));
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\F\\G\\deep.txt", "Text"));
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\keep.txt", "Text"));
    // The ID has to be taken before the folder goes. Afterwards the path fails in any case, and
    // only a look by ID tells whether the row itself was removed or merely cut off from the tree.
    const std::int32_t deepID = Info(*fs.get(), "D:\\F\\G\\deep.txt").ID;
    ASSERT_TRUE(fs->DeleteFile("D:\\F"));
    EXPECT_FALSE(fs->FileExists("D:\\F"));
    TVFSFileInfo byID{};
    EXPECT_FALSE(fs->ReadRow(deepID, byID, 1u << 2));
    EXPECT_TRUE(fs->FileExists("D:\\keep.txt"));
    // The folder no longer exists, so deleting it again reports failure.
    EXPECT_FALSE(fs->DeleteFile("D:\\F"));
}

TEST_F(VaultFs, MoveNeverPutsAnItemUnderItselfOrOnATakenName) {
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\A", "Folder"));
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\A\\B", "Folder"));
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\C", "Folder"));
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\C\\x.txt", "Text"));
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\A\\x.txt", "Text"));
    EXPECT_FALSE(fs->MoveFile("D:\\A", "D:\\A"));
    // B lies inside A, so this move would make a ring cut off from the root. The lines around it
    // refuse the item itself, a taken name and a missing folder as targets.
    EXPECT_FALSE(fs->MoveFile("D:\\A", "D:\\A\\B"));
    EXPECT_FALSE(fs->MoveFile("D:\\C\\x.txt", "D:\\A"));
    EXPECT_FALSE(fs->MoveFile("D:\\C\\x.txt", "D:\\Missing"));
    EXPECT_TRUE(fs->MoveFile("D:\\A\\B", "D:\\C"));
    EXPECT_TRUE(fs->FileExists("D:\\C\\B"));

    // The same rules are now tried through the ParentID field, bit 1 of the mask, which moves an
    // item without MoveFile.
    const std::int32_t a = Info(*fs.get(), "D:\\A").ID;
    TVFSFileInfo under{};
    // This parent is a file, and it also lies below A, so it cannot hold A.
    under.ParentID = Info(*fs.get(), "D:\\A\\x.txt").ID;
    EXPECT_FALSE(fs->SetFileInfo("D:\\A", &under, 1u << 1, 0));
    under.ParentID = a;
    EXPECT_FALSE(fs->SetFileInfo("D:\\A", &under, 1u << 1, 0));
    // B was moved into C above, so C under B would close a ring. The check must follow the tree as
    // it is now.
    under.ParentID = Info(*fs.get(), "D:\\C\\B").ID;
    EXPECT_FALSE(fs->SetFileInfo("D:\\C", &under, 1u << 1, 0));
    EXPECT_TRUE(fs->FileExists("D:\\C\\B"));
}

TEST_F(VaultFs, SetFileInfoStoresTheMaskedFieldsOnly) {
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\doc.txt", "Text"));
    TVFSFileInfo in{};
    // The field holds 255 characters, so the last 45 of these 300 are cut off and the call still
    // succeeds.
    VfsSetString(in.Description, std::string(300, 'd'));
    VfsSetString(in.Comments, "c'omment");
    VfsSetString(in.TextField[9], "ten");
    // Number fields are counted from 1 by their setter, while the text fields are an array from 0.
    // The tenth of each is therefore TextField[9] and number 10.
    in.SetNumberField(10, 2.5);
    // The mask used below leaves out the name's bit, so this text must not reach the database.
    VfsSetString(in.Name, "ignored");
    ASSERT_TRUE(
        fs->SetFileInfo("D:\\doc.txt", &in, (1u << 8) | (1u << 9) | (1u << 20) | (1u << 30), 0));
    const TVFSFileInfo out = Info(*fs.get(), "D:\\doc.txt");
    EXPECT_EQ(VfsGetString(out.Description), std::string(255, 'd'));
    EXPECT_EQ(VfsGetString(out.Comments), "c'omment");
    EXPECT_EQ(VfsGetString(out.TextField[9]), "ten");
    EXPECT_EQ(out.GetNumberField(10), 2.5);
    EXPECT_EQ(VfsGetString(out.Name), "doc.txt");

    // A mask of Attributes fills Attributes and EditorName only.
    TVFSFileInfo narrow{};
    ASSERT_TRUE(fs->GetFileInfo("D:\\doc.txt", &narrow, kVfsMaskAttributes, 0));
    EXPECT_EQ(VfsGetString(narrow.EditorName), "Text");
    // The fields outside the mask keep the zeros of the fresh record, so a caller must not take
    // them for real values.
    EXPECT_EQ(narrow.ID, 0);
    EXPECT_EQ(VfsGetString(narrow.Name), "");
    EXPECT_EQ(VfsGetString(narrow.Description), "");
}

// The folder and system bits follow from the kind of item in EditorName, compared without case.
// What a caller asks for in those bits is overruled, and other bits are kept.
TEST_F(VaultFs, EditorNameFixesTheFolderAndSystemBits) {
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\odd", "fOLDER"));
    TVFSFileInfo stored{};
    stored.Attributes = kVfsAttrFolder | 0x20;
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\text", "Text"));
    ASSERT_TRUE(fs->SetFileInfo("D:\\text", &stored, kVfsMaskAttributes, 0));
    EXPECT_EQ(Info(*fs.get(), "D:\\odd").Attributes & 0x14, kVfsAttrFolder);
    // The mask 0x34 is 0x14 plus the extra bit 0x20. The folder bit that was asked for is gone,
    // because the item is a text, and 0x20 is still there.
    EXPECT_EQ(Info(*fs.get(), "D:\\text").Attributes & 0x34, 0x20);
    EXPECT_EQ(Info(*fs.get(), "D:\\Recycle Bin").Attributes & 0x14, 0x14);
    EXPECT_EQ(Info(*fs.get(), "D:\\Design Team").Attributes & 0x14, 0x4);
}

TEST_F(VaultFs, ShortcutsRecordAndReportTheirTargets) {
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\Lib", "Folder"));
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\Lib\\part.sch", "Text"));
    for (const char* s : {"D:\\in", "D:\\ext", "D:\\extroot", "D:\\file", "D:\\plain"})
        ASSERT_TRUE(MakeItem(*fs.get(), s, "Text"));
    char conn[kVfsPathBufferSize], path[kVfsPathBufferSize];

    // The connection names this very database, here by its bare path, so the target is stored as
    // an item ID. That is why the shortcut still finds it after the move below.
    ASSERT_TRUE(fs->MakeShortcut("D:\\in", db.DatabasePath().c_str(), "\\Lib\\part.sch"));
    const TVFSFileInfo in = Info(*fs.get(), "D:\\in");
    EXPECT_EQ(in.Attributes, kVfsAttrShortcut);
    EXPECT_EQ(VfsGetString(in.TextField[0]), "Internal");
    EXPECT_EQ(in.GetNumberField(1), Info(*fs.get(), "D:\\Lib\\part.sch").ID);
    ASSERT_TRUE(fs->GetShortcutInfo("D:\\in", conn, path));
    // What comes back is the full connection string, whichever form was given when the shortcut
    // was made.
    EXPECT_EQ(conn, db.ConnectionString());
    EXPECT_STREQ(path, "\\Lib\\part.sch");
    // Still found after the target moved.
    ASSERT_TRUE(fs->MoveFile("D:\\Lib\\part.sch", "D:\\"));
    ASSERT_TRUE(fs->GetShortcutInfo("D:\\in", conn, path));
    EXPECT_STREQ(path, "\\part.sch");

    const std::string other = "DDBFS>/data/other.DDB";
    // An item in another database cannot be followed by ID. Its path is split instead, with the
    // folder in text field 4 and the name in field 5, and joined again when it is asked for.
    ASSERT_TRUE(fs->MakeShortcut("D:\\ext", other.c_str(), "\\Folder\\Sub\\x.sch"));
    const TVFSFileInfo ext = Info(*fs.get(), "D:\\ext");
    EXPECT_EQ(VfsGetString(ext.TextField[0]), "External");
    EXPECT_EQ(VfsGetString(ext.TextField[4]), "Folder\\Sub");
    EXPECT_EQ(VfsGetString(ext.TextField[5]), "x.sch");
    ASSERT_TRUE(fs->GetShortcutInfo("D:\\ext", conn, path));
    EXPECT_EQ(conn, other);
    EXPECT_STREQ(path, "\\Folder\\Sub\\x.sch");
    // A target at the top of the other database has an empty folder part. The joined path must
    // still begin with one backslash, not two.
    ASSERT_TRUE(fs->MakeShortcut("D:\\extroot", "DDBFS>MSSQL:\\srv\\db", "\\top.sch"));
    ASSERT_TRUE(fs->GetShortcutInfo("D:\\extroot", conn, path));
    EXPECT_STREQ(conn, "DDBFS>MSSQL:\\srv\\db");
    EXPECT_STREQ(path, "\\top.sch");

    // Without a connection the target is a file of the host system: the connection comes back
    // empty and the path unchanged.
    ASSERT_TRUE(fs->MakeShortcut("D:\\file", nullptr, "/home/u/board.plan"));
    ASSERT_TRUE(fs->GetShortcutInfo("D:\\file", conn, path));
    EXPECT_STREQ(conn, "");
    EXPECT_STREQ(path, "/home/u/board.plan");

    // An item that is no shortcut is reported as its own target, and so is a path that leads to
    // nothing. Success therefore does not prove that the item exists or is a shortcut.
    ASSERT_TRUE(fs->GetShortcutInfo("D:\\plain", conn, path));
    EXPECT_EQ(conn, db.ConnectionString());
    EXPECT_STREQ(path, "\\plain");
    ASSERT_TRUE(fs->GetShortcutInfo("D:\\missing", conn, path));
    EXPECT_STREQ(path, "\\missing");
}

// Guards against lookups that cost one statement per path level or per row. The tree is seven
// folders deep, and forty other folders hold a child with the same name as one of its levels.
TEST_F(VaultFs, StatementCountsStayBoundedWhateverTheDatabaseHolds) {
    // Many rows, several sharing the names of the path's parts.
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\P", "Folder"));
    std::string deep = "D:\\P";
    for (int level = 0; level < 6; ++level) {
        deep += "\\L" + std::to_string(level);
        ASSERT_TRUE(MakeItem(*fs.get(), deep, "Folder"));
    }
    for (int i = 0; i < 40; ++i) {
        const std::string folder = "D:\\Copy" + std::to_string(i);
        ASSERT_TRUE(MakeItem(*fs.get(), folder, "Folder"));
        ASSERT_TRUE(MakeItem(*fs.get(), folder + "\\L0", "Folder"));
    }
    const std::string file = deep + "\\x.txt";
    ASSERT_TRUE(MakeItem(*fs.get(), file, "Text"));
    TDBEConnection& c = *fs->Connection();
    // Runs the operation and returns how many statements it sent over the mapping's own
    // connection. Setup done elsewhere in the test is not counted.
    auto cost = [&](auto&& op) {
        const auto before = c.StatementCount();
        op();
        return c.StatementCount() - before;
    };
    // A server may go away: it is asked whether it is there before each lookup. A file cannot.
    const std::uint64_t probe = kBackend == Backend::Server ? 1 : 0;
    // The whole path is found in one select however deep it is, so the cost is 1 for a file and 2
    // for a server.
    EXPECT_EQ(cost([&] { EXPECT_NE(fs->ResolvePath(file), -1); }), probe + 1);  // one select
    EXPECT_EQ(cost([&] { EXPECT_NE(fs->ResolvePath("D:\\P"), -1); }), probe + 1);
    EXPECT_EQ(cost([&] { EXPECT_EQ(fs->ResolvePath("D:\\"), 1); }), 0u);
    EXPECT_EQ(cost([&] { EXPECT_TRUE(fs->FileExists(file.c_str())); }), probe + 1);
    // One statement finds the item and one more reads its row.
    EXPECT_EQ(cost([&] { Info(*fs.get(), file); }), probe + 2);
    EXPECT_EQ(cost([&] { EXPECT_TRUE(WriteText(*fs.get(), file, SampleText(4000, 1))); }),
              probe + 3);
    // With its folder known, a file database reads the item in the one statement of its lookup.
    // The read's Accessed stamp waits, also through the next write of the item's content.
    EXPECT_EQ(cost([&] { EXPECT_NE(ReadText(*fs.get(), file), "<fail>"); }),
              kBackend == Backend::Server ? 3u : 1u);
    EXPECT_EQ(cost([&] { EXPECT_TRUE(WriteText(*fs.get(), file, SampleText(4000, 2))); }),
              probe + 3);
    EXPECT_EQ(fs->WaitingAccessedStamps(), 1u);
    // Many reads of one item leave one stamp to write.
    for (int i = 0; i < 5; ++i) EXPECT_NE(ReadText(*fs.get(), file), "<fail>");
    // Six reads of the file, with a write after the first, have left a single stamp, so one update
    // is enough.
    EXPECT_EQ(cost([&] { fs->WriteAccessedStamps(); }), 1u);
    EXPECT_EQ(cost([&] { List(*fs.get(), "D:\\*.*"); }), 1u);  // the root needs no lookup
    // Unlike the root, this folder must be found first: one statement for the lookup and one for
    // the rows.
    EXPECT_EQ(cost([&] { List(*fs.get(), "D:\\P\\*.*"); }), probe + 2);
}

// Paths resolved once are resolved again after every kind of change to the tree, whichever file
// system of the process made it.
TEST_F(VaultFs, ResolvedFoldersFollowEveryChangeOfTheTree) {
    struct Case {
        const char* what;
        std::function<bool(IVirtualFileSystem&)> change;
        const char* gone;  // the old path of the item, no longer resolving
        const char* now;   // its path after the change ("" when it has none outside the bin)
    };
    const std::vector<Case> cases = {
        {"rename", [](IVirtualFileSystem& f) { return f.RenameFile("D:\\A", "Z") != 0; },
         "D:\\A\\B\\x.txt", "D:\\Z\\B\\x.txt"},
        {"move", [](IVirtualFileSystem& f) { return f.MoveFile("D:\\A\\B", "D:\\Other") != 0; },
         "D:\\A\\B\\x.txt", "D:\\Other\\B\\x.txt"},
        {"recycle", [](IVirtualFileSystem& f) { return f.DeleteToRecycleBin("D:\\A\\B") != 0; },
         "D:\\A\\B\\x.txt", ""},
        {"delete", [](IVirtualFileSystem& f) { return f.DeleteFile("D:\\A") != 0; },
         "D:\\A\\B\\x.txt", ""},
        {"info",
         [](IVirtualFileSystem& f) {
             // The record is read whole and handed back with only the name changed, so a rename
             // made through SetFileInfo is covered as well as one by RenameFile.
             TVFSFileInfo info = Info(f, "D:\\A\\B", kMaskAllButData);
             VfsSetString(info.Name, "C");
             return f.SetFileInfo("D:\\A\\B", &info, kMaskAllButData, 0) != 0;
         },
         "D:\\A\\B\\x.txt", "D:\\A\\C\\x.txt"},
    };
    for (const Case& c : cases) {
        for (bool byOther : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (byOther ? " by another file system" : ""));
            // Every change is tried on a new database, since each one alters the tree that the
            // next would start from.
            FreshDatabase fresh(kBackend);
            auto mine = fresh.Open();
            ASSERT_TRUE(MakeItem(*mine.get(), "D:\\A", "Folder"));
            ASSERT_TRUE(MakeItem(*mine.get(), "D:\\A\\B", "Folder"));
            ASSERT_TRUE(MakeItem(*mine.get(), "D:\\A\\B\\x.txt", "Text"));
            ASSERT_TRUE(MakeItem(*mine.get(), "D:\\Other", "Folder"));
            const std::int32_t id = mine->ResolvePath(c.gone);
            ASSERT_NE(id, -1);
            // The second lookup is the point of the setup: it makes sure the folders are
            // remembered before the change. Without it, an outdated memory might go unnoticed.
            ASSERT_EQ(mine->ResolvePath(c.gone), id);  // now from the folders known
            // Either a second mapping of the same database or a further reference to the first, so
            // the same steps serve both cases.
            auto other = byOther ? fresh.Open() : mine;
            ASSERT_TRUE(c.change(*other.get()));
            EXPECT_EQ(mine->ResolvePath(c.gone), -1);
            EXPECT_FALSE(mine->FileExists(c.gone));
            if (*c.now) {
                // The ID must be the one from before the change, which shows the same item under
                // its new path and not another of that name.
                EXPECT_EQ(mine->ResolvePath(c.now), id);
            }
        }
    }
}

}  // namespace
