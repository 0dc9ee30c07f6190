// Moves and copies through the VFSAPI_ exports lose nothing: a folder is known by its identity
// whatever its spelling, links inside a tree are copied as links and never walked, a move keeps
// its source when its target was not made, and every file of a folder is tried by its full name.
#include <unistd.h>

#include <QDir>
#include <functional>

#include "FilesKeptTest.h"

using namespace qev;

namespace {

class CopierIdentityTest : public qevtest::FilesKeptTest {
protected:
    std::string LinkText(const std::string& name) const {
        char text[4096];
        const ssize_t n = ::readlink(Os(name).c_str(), text, sizeof text);
        return n < 0 ? "<no link>" : std::string(text, static_cast<std::size_t>(n));
    }
    QStringList Entries(const std::string& folder) const {
        return QDir(QString::fromStdString(Os(folder)))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
    }
    static std::int32_t AttributesOf(const std::string& path) {
        TVFSFileInfo info{};
        VFSAPI_VFS_GetFileAttributesByName(path.c_str(), &info);
        return VFSAPI_VFS_IOResult() == 0 ? info.Attributes : -1;
    }
    static std::pair<std::string, std::string> ShortcutOf(const std::string& path) {
        char connection[kVFSAPIBufferSize] = {};
        char target[kVFSAPIBufferSize] = {};
        VFSAPI_VFS_GetShortcutInfo(path.c_str(), connection, target);
        (void)VFSAPI_VFS_IOResult();
        return {connection, target};
    }
    // Makes path a shortcut of the design database to target, an item of the same database.
    void MakeInternalShortcut(const std::string& path, const std::string& target) {
        VFSAPI_VFSCreateFile(path.c_str(), "TEXT", "");
        ComPtr<IVirtualFileSystem> fs = GetFileSystemForPath(path);
        ASSERT_TRUE(fs && fs->MakeShortcut(path.c_str(), database.c_str(), target.c_str()));
        ASSERT_NE(AttributesOf(path) & kVfsAttrShortcut, 0);
    }
};

// One folder, every way a server may spell it. A move into it does nothing and succeeds, a copy
// into it takes the "Copy of" name, and a copy of it into itself is refused before anything is
// written; the file is there afterwards, every time.
TEST_F(CopierIdentityTest, EverySpellingOfOneFolderIsThatFolder) {
    OsPut("proj/a.sch", "a");
    ASSERT_TRUE(QDir(tmp.path()).mkpath("proj/sub"));
    ASSERT_EQ(::symlink("proj", Os("alias").c_str()), 0);
    const std::string spellings[] = {
        Host("proj"), Host("proj\\"), "C:" + Host("proj"), "d:" + Host("proj") + "\\", Os("proj"),
        Os("proj/"),  Host("alias"),  Os("alias"),         Host("alias\\..\\alias"),
    };
    for (const std::string& folder : spellings) {
        SCOPED_TRACE(folder);
        Job move = Move(Host("proj\\a.sch"), folder);
        EXPECT_FALSE(move.failed);
        EXPECT_EQ(OsText("proj/a.sch"), "a");
        move = Move(Os("alias/a.sch"), folder);  // the source spelled another way
        EXPECT_FALSE(move.failed);
        EXPECT_EQ(OsText("proj/a.sch"), "a");

        const Job copy = Copy(Host("proj\\a.sch"), folder);
        EXPECT_FALSE(copy.failed);
        EXPECT_EQ(OsText("proj/Copy of a.sch"), "a");
        EXPECT_EQ(OsText("proj/a.sch"), "a");
        ASSERT_TRUE(QFile::remove(QString::fromStdString(Os("proj/Copy of a.sch"))));

        for (const std::string& into : {folder, folder + "\\sub"}) {
            const Job itself = Copy(Host("proj"), into);
            EXPECT_TRUE(itself.failed) << into;
            EXPECT_EQ(VFSAPI_VFS_IOResult(), 0);
        }
        EXPECT_EQ(Entries("proj"), (QStringList{"a.sch", "sub"}));
        EXPECT_EQ(Entries("proj/sub"), QStringList{});
        EXPECT_TRUE(Move(Host("proj"), folder + "\\sub").failed);
        EXPECT_EQ(OsText("proj/a.sch"), "a");
    }
    // The root holds every folder: it never goes into one.
    for (const char* root : {"C:\\", "\\", "/"}) EXPECT_TRUE(Copy(root, Host("proj")).failed);
    EXPECT_EQ(Entries("proj"), (QStringList{"a.sch", "sub"}));
}

// Inside a design database a folder has one spelling up to case, drive name included.
TEST_F(CopierIdentityTest, ADatabaseFolderIsKnownByItsItemWhateverTheCase) {
    ASSERT_EQ(VFSAPI_VFS_CreateDir("Design:\\Lib"), 1);
    ASSERT_EQ(VFSAPI_VFS_CreateDir("Design:\\Lib\\Sub"), 1);
    Put("Design:\\Lib\\r.sch", "r");
    for (const char* folder : {"Design:\\Lib", "design:\\LIB\\", "DESIGN:lib"}) {
        SCOPED_TRACE(folder);
        EXPECT_FALSE(Move("Design:\\Lib\\r.sch", folder).failed);
        EXPECT_EQ(Get("Design:\\Lib\\r.sch"), "r");
        EXPECT_TRUE(Copy("Design:\\Lib", folder).failed);
        EXPECT_TRUE(Copy("design:\\lib", std::string(folder) + "\\sub").failed);
        EXPECT_EQ(VFSAPI_VFS_IsValidPath("Design:\\Lib\\Lib"), 0);
        EXPECT_EQ(VFSAPI_VFS_IsValidPath("Design:\\Lib\\Sub\\Lib"), 0);
    }
    EXPECT_EQ(Copy("Design:\\Lib\\r.sch", "design:\\lib").newName, "design:\\lib\\Copy of r.sch");
    EXPECT_EQ(Get("Design:\\Lib\\Copy of r.sch"), "r");
}

// A tree with links to outside it, inside it and to itself: copied between folders the links
// stay links with their own text, imported into a database they become shortcuts to the same
// places, and nothing behind any of them is copied or touched.
TEST_F(CopierIdentityTest, LinksInsideATreeAreCopiedAsLinksAndNeverWalked) {
    OsPut("outside/secret.txt", "secret");
    OsPut("tree/a.txt", "a");
    ASSERT_EQ(::symlink("../outside", Os("tree/out").c_str()), 0);
    ASSERT_EQ(::symlink(Os("outside/secret.txt").c_str(), Os("tree/file").c_str()), 0);
    ASSERT_EQ(::symlink(".", Os("tree/loop").c_str()), 0);
    ASSERT_EQ(::symlink("missing", Os("tree/dangling").c_str()), 0);

    ASSERT_TRUE(QDir(tmp.path()).mkdir("copy"));
    const Job copy = Copy(Host("tree"), Host("copy"));
    EXPECT_FALSE(copy.failed);
    EXPECT_EQ(Entries("copy/tree"), (QStringList{"a.txt", "dangling", "file", "loop", "out"}));
    EXPECT_EQ(LinkText("copy/tree/out"), "../outside");
    EXPECT_EQ(LinkText("copy/tree/file"), Os("outside/secret.txt"));
    EXPECT_EQ(LinkText("copy/tree/loop"), ".");
    EXPECT_EQ(LinkText("copy/tree/dangling"), "missing");
    EXPECT_EQ(OsText("copy/tree/a.txt"), "a");

    const Job imported = Import(Host("tree"), "Design:\\");
    EXPECT_FALSE(imported.failed);
    EXPECT_EQ(Get("Design:\\tree\\a.txt"), "a");
    struct Case {
        const char* item;
        std::string leadsTo;
    } cases[] = {
        {"out", Os("outside")},
        {"file", Os("outside/secret.txt")},
        {"loop", Os("tree")},
        {"dangling", Os("tree/missing")},
    };
    for (const Case& c : cases) {
        const std::string path = std::string("Design:\\tree\\") + c.item;
        EXPECT_NE(AttributesOf(path) & kVfsAttrShortcut, 0) << c.item;
        EXPECT_EQ(ShortcutOf(path), std::make_pair(std::string(), c.leadsTo)) << c.item;
    }
    EXPECT_EQ(VFSAPI_VFS_IsValidPath("Design:\\tree\\out\\secret.txt"), 0);
    EXPECT_EQ(VFSAPI_VFS_IsValidPath("Design:\\tree\\loop\\a.txt"), 0);

    // A move gives up the tree, links and all, and leaves what they led to alone.
    ASSERT_EQ(VFSAPI_VFS_CreateDir("Design:\\Moved"), 1);
    EXPECT_FALSE(Move(Host("tree"), "Design:\\Moved").failed);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Os("tree"))));
    EXPECT_EQ(OsText("outside/secret.txt"), "secret");
    EXPECT_EQ(ShortcutOf("Design:\\Moved\\tree\\file").second, Os("outside/secret.txt"));
}

// A shortcut into a database has no counterpart in an operating-system folder: it is skipped,
// the copy says it failed, and the rest of the folder still arrives without a stand-in for it.
TEST_F(CopierIdentityTest, AShortcutTheTargetCannotHoldIsSkippedAndFailsTheCopy) {
    ASSERT_EQ(VFSAPI_VFS_CreateDir("Design:\\Set"), 1);
    Put("Design:\\Set\\a.sch", "a");
    MakeInternalShortcut("Design:\\Set\\link", "\\Set\\a.sch");
    Put("Design:\\Set\\z.sch", "z");
    ASSERT_TRUE(QDir(tmp.path()).mkdir("out"));
    const Job copy = Copy("Design:\\Set", Host("out"));
    EXPECT_TRUE(copy.failed);
    EXPECT_EQ(VFSAPI_VFS_IOResult(), 0);
    EXPECT_EQ(Entries("out/Set"), (QStringList{"a.sch", "z.sch"}));

    // Moved, the folder keeps everything where it was.
    ASSERT_TRUE(QDir(tmp.path()).mkdir("moved"));
    EXPECT_TRUE(Move("Design:\\Set", Host("moved")).failed);
    EXPECT_EQ(Entries("moved/Set"), (QStringList{"a.sch", "z.sch"}));
    EXPECT_EQ(Get("Design:\\Set\\a.sch"), "a");
    EXPECT_NE(AttributesOf("Design:\\Set\\link") & kVfsAttrShortcut, 0);
}

// A shortcut moved to another drive arrives as a shortcut to the same item, or stays where it was
// and the move says it failed; it never goes to the recycle bin with nothing made.
TEST_F(CopierIdentityTest, AShortcutMovedBetweenDrivesArrivesOrStays) {
    Put("Design:\\a.sch", "a");
    MakeInternalShortcut("Design:\\link", "\\a.sch");
    const auto leadsTo = ShortcutOf("Design:\\link");
    ASSERT_EQ(leadsTo.second, "\\a.sch");

    ASSERT_TRUE(QDir(tmp.path()).mkdir("dest"));
    Job move = Move("Design:\\link", Host("dest"));
    EXPECT_TRUE(move.failed);
    EXPECT_EQ(Entries("dest"), QStringList{});
    EXPECT_EQ(ShortcutOf("Design:\\link"), leadsTo);

    const std::string other = "DDBFS>" + Os("Other.DDB");
    ASSERT_EQ(VFSAPI_VFS_CreateStorageDevice(other.c_str()), 1);
    char drive[kVFSAPIBufferSize];
    ASSERT_EQ(VFSAPI_VFS_MapVirtualDrive(other.c_str(), "Other", drive), 1);
    move = Move("Design:\\link", "Other:\\");
    EXPECT_FALSE(move.failed);
    EXPECT_EQ(move.newName, "Other:\\link");
    EXPECT_NE(AttributesOf("Other:\\link") & kVfsAttrShortcut, 0);
    EXPECT_EQ(ShortcutOf("Other:\\link"), leadsTo);
    EXPECT_EQ(VFSAPI_VFS_IsValidPath("Design:\\link"), 0);
    char resolved[kVFSAPIBufferSize] = {};
    VFSAPI_VFS_ResolveShortCut("Other:\\link", resolved);
    EXPECT_STREQ(resolved, "Design:\\a.sch");
}

// Listings cut names to fifty bytes; the copy of a folder still tries every file by its name.
TEST_F(CopierIdentityTest, AFolderWithA64ByteFileNameIsCopiedWhole) {
    const std::string longName = std::string(60, 'n') + ".sch";
    ASSERT_EQ(longName.size(), 64u);
    OsPut("long/a.sch", "first");
    OsPut("long/" + longName, "long");
    OsPut("long/z.sch", "last");
    ASSERT_TRUE(QDir(tmp.path()).mkdir("copy"));
    ASSERT_TRUE(QDir(tmp.path()).mkdir("moved"));
    for (const auto& job :
         {std::function<Job()>([&] { return Copy(Host("long"), Host("copy")); }),
          std::function<Job()>([&] { return Move(Host("long"), Host("moved")); })}) {
        const Job j = job();
        EXPECT_FALSE(j.failed);
        EXPECT_EQ(VFSAPI_VFS_IOResult(), 0);
    }
    for (const char* folder : {"copy/long/", "moved/long/"}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(OsText(folder + std::string("a.sch")), "first");
        EXPECT_EQ(OsText(folder + longName), "long");
        EXPECT_EQ(OsText(folder + std::string("z.sch")), "last");
    }
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Os("long"))));

    // A database holds names of fifty bytes at most: that move fails and keeps its source.
    EXPECT_TRUE(Move(Host("moved\\long"), "Design:\\").failed);
    (void)VFSAPI_VFS_IOResult();
    EXPECT_EQ(OsText("moved/long/" + longName), "long");
}

}  // namespace
