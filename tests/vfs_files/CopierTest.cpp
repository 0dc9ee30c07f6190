#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <functional>

#include "FilesTestSystem.h"
#include "platform/files/AtomicFile.h"
#include "vfs/files/VFSCopier.h"

using namespace qev;

namespace {

class CopierTest : public qevtest::FilesTest {
protected:
    struct Result {
        bool failed;
        std::string newName;
    };
    static Result Copy(const std::string& source, const std::string& folder) {
        Result r{};
        VFS_CopyFileEx(source, folder, nullptr, false, r.failed, r.newName);
        return r;
    }
    static Result Move(const std::string& source, const std::string& folder) {
        Result r{};
        VFS_MoveFileEx(source, folder, nullptr, false, r.failed, r.newName);
        return r;
    }
    std::string OsText(const std::string& name) {
        std::string text;
        return ReadWholeFile(Os(name), text) ? text : "<missing>";
    }
};

TEST_F(CopierTest, NamesOfCopiesAndShortcuts) {
    Put("Docs:\\R1.sch", "r1");
    VFS_CreateDir("Docs:\\Other");
    Put("Docs:\\Other\\R1.sch", "older");
    struct Case {
        std::function<std::string()> job;
        const char* newName;
    } cases[] = {
        {[] { return VFS_CopyFile("Docs:\\R1.sch", "Docs:\\"); }, "Docs:\\Copy of R1.sch"},
        {[] { return VFS_CopyFile("Docs:\\R1.sch", "Docs:"); }, "Docs:\\Copy (1) of R1.sch"},
        {[] { return VFS_CopyFile("Docs:\\R1.sch", "Docs:\\"); }, "Docs:\\Copy (2) of R1.sch"},
        {[] { return VFS_CopyLink("Docs:\\R1.sch", "Docs:\\Other"); },
         "Docs:\\Other\\Shortcut to R1.sch"},
        {[] { return VFS_ImportFile("Docs:\\R1.sch", "Docs:\\", true, nullptr, false); },
         "Docs:\\Shortcut to R1.sch"},
        {[] { return VFS_MoveFile("Docs:\\Other\\R1.sch", "Docs:\\Other\\"); },
         "Docs:\\Other\\R1.sch"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.job(), c.newName);
    EXPECT_EQ(Get("Docs:\\Copy (1) of R1.sch"), "r1");
    // A copy into a folder that holds the name already keeps the name.
    EXPECT_EQ(VFS_CopyFile("Docs:\\R1.sch", "Docs:\\Other"), "Docs:\\Other\\R1.sch");
}

TEST_F(CopierTest, RefusedJobsReportFailureAndCreateNothing) {
    VFS_CreateDir("Docs:\\F");
    VFS_CreateDir("Docs:\\F\\Sub");
    Put("Docs:\\F\\a.txt", "a");
    const std::string fifo = Os("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* what;
        std::function<bool()> failed;
        std::int32_t code;
    } cases[] = {
        {"link of a folder",
         [] {
             bool f;
             std::string n;
             VFS_CopyLinkEx("Docs:\\F", "Docs:\\", nullptr, false, f, n);
             return f;
         },
         0},
        {"system item", [&] { return Copy(Host("pipe"), "Docs:\\").failed; }, 0},
        {"folder into itself", [] { return Copy("Docs:\\F", "Docs:\\F").failed; }, 0},
        {"folder into its sub-folder", [] { return Move("Docs:\\F", "Docs:\\f\\sub\\").failed; },
         0},
        {"empty target folder", [] { return Copy("Docs:\\F\\a.txt", "").failed; }, 0},
        {"unknown target drive", [] { return Copy("Docs:\\F\\a.txt", "Nowhere:\\").failed; }, 2},
        {"unknown source drive", [] { return Copy("Nowhere:\\a.txt", "Docs:\\").failed; }, 2},
        {"missing source", [] { return Copy("Docs:\\none.txt", "Docs:\\F").failed; }, 2},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.failed()) << c.what;
        EXPECT_EQ(VFS_IOResult(), c.code) << c.what;
    }
    EXPECT_FALSE(VFS_IsValidPath("Docs:\\pipe"));
    EXPECT_FALSE(VFS_IsValidPath("Docs:\\F\\F"));
    EXPECT_FALSE(VFS_IsValidPath("Docs:\\F\\Sub\\F"));
    EXPECT_TRUE(VFS_IsValidPath("Docs:\\F\\a.txt"));
}

TEST_F(CopierTest, MovingIntoItsOwnFolderChangesNothing) {
    Put("Docs:\\R1.sch", "r1");
    const Result r = Move("Docs:\\R1.sch", "Docs:\\");
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(r.newName, "Docs:\\R1.sch");
    EXPECT_EQ(Get("Docs:\\R1.sch"), "r1");
}

// A folder tree moved from an operating-system folder onto a drive and back arrives byte for
// byte, and each move gives up its source only afterwards.
TEST_F(CopierTest, FolderTreesMoveBetweenDrivesWithEveryByte) {
    std::string binary;
    for (int i = 0; i < 5000; ++i) binary.push_back(static_cast<char>(i % 251));
    ASSERT_TRUE(QDir(tmp.path()).mkpath("proj/lib"));
    ASSERT_TRUE(WriteFileAtomically(Os("proj/top.sch"), "top"));
    ASSERT_TRUE(WriteFileAtomically(Os("proj/lib/part.bin"), binary));
    ASSERT_TRUE(WriteFileAtomically(Os("proj/lib/empty.txt"), ""));

    Result r = Move(Host("proj"), "Docs:\\");
    ASSERT_FALSE(r.failed);
    EXPECT_EQ(r.newName, "Docs:\\proj");
    EXPECT_FALSE(QDir(tmp.path() + "/proj").exists());
    EXPECT_EQ(Get("Docs:\\proj\\top.sch"), "top");
    EXPECT_EQ(Get("Docs:\\proj\\lib\\part.bin"), binary);
    EXPECT_TRUE(VFS_FileExists("Docs:\\proj\\lib\\empty.txt"));

    r = Move("Docs:\\proj", tmp.path().toStdString());  // the target folder in its "/" form
    ASSERT_FALSE(r.failed);
    EXPECT_EQ(r.newName, Host("proj"));
    EXPECT_FALSE(VFS_IsValidPath("Docs:\\proj"));
    EXPECT_EQ(OsText("proj/top.sch"), "top");
    EXPECT_EQ(OsText("proj/lib/part.bin"), binary);
    EXPECT_EQ(OsText("proj/lib/empty.txt"), "");
}

TEST_F(CopierTest, AFailedReadOrWriteFailsTheJobAndAMoveKeepsItsSource) {
    ASSERT_TRUE(WriteFileAtomically(Os("precious.txt"), "precious"));
    Result r = Move(Host("precious.txt"), "Bad:\\");
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(VFS_IOResult(), 2);
    EXPECT_EQ(OsText("precious.txt"), "precious");

    r = Copy("NoRead:\\file.txt", host);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(VFS_IOResult(), 2);

    // An existing operating-system file is replaced only by a complete copy.
    ASSERT_TRUE(WriteFileAtomically(Os("file.txt"), "mine"));
    r = Copy("NoRead:\\file.txt", host);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(OsText("file.txt"), "mine");
}

TEST_F(CopierTest, ExportKeepsTheGivenNameAndReplacesAnExistingFile) {
    Put("Docs:\\R1.sch", "from the drive");
    ASSERT_TRUE(WriteFileAtomically(Os("out.sch"), "old"));
    bool failed = true;
    std::string newName;
    VFS_ExportToFileEx("Docs:\\R1.sch", Os("out.sch"), nullptr, false, failed, newName);
    EXPECT_FALSE(failed);
    EXPECT_EQ(newName, Host("out.sch"));
    EXPECT_EQ(OsText("out.sch"), "from the drive");
}

// Item names come from storage someone else may have made: a name that would leave the target
// folder or that the operating system would split is refused, and nothing lands outside.
TEST_F(CopierTest, ItemNamesThatAreNoFileNamesAreRefusedOnExport) {
    ASSERT_TRUE(QDir(tmp.path()).mkpath("out"));
    VFS_CreateDir("Docs:\\F");
    Put("Docs:\\F\\..", "climbs");
    Put("Docs:\\F\\a/b", "splits");
    for (const char* item : {"..", "a/b"}) {
        const Result r = Copy(std::string("Docs:\\F\\") + item, Host("out"));
        EXPECT_TRUE(r.failed) << item;
        EXPECT_EQ(VFS_IOResult(), 2) << item;
    }
    const Result folder = Copy("Docs:\\F", Host("out"));
    EXPECT_TRUE(folder.failed);
    (void)VFS_IOResult();
    EXPECT_EQ(OsText(".."), "<missing>");
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{"out"});
    EXPECT_EQ(QDir(tmp.path() + "/out").entryList(QDir::NoDotAndDotDot | QDir::Files),
              QStringList{});

    // On a drive that is no operating-system folder the "/" is only dropped.
    EXPECT_EQ(VFS_CopyFile("Docs:\\F\\a/b", "Docs:\\"), "Docs:\\ab");
    EXPECT_EQ(Get("Docs:\\ab"), "splits");
}

TEST_F(CopierTest, ImportingAFolderKeepsItAFolderAndGivesItsFilesTheirOwnEditorNames) {
    VFS_CreateDir("Docs:\\Src");
    Put("Docs:\\Src\\a.sch", "a", "SCH");
    Put("Docs:\\single.sch", "s", "SCH");
    EXPECT_EQ(VFS_ImportFile("Docs:\\single.sch", "Docs:\\Src", false, nullptr, true),
              "Docs:\\Src\\single.sch");
    EXPECT_EQ(EditorOf("Docs:\\Src\\single.sch"), "Text");
    VFS_CreateDir("Docs:\\Dst");
    bool failed = true;
    std::string newName;
    VFS_ImportFileEx("Docs:\\Src", "Docs:\\Dst", nullptr, false, true, false, failed, newName);
    EXPECT_FALSE(failed);
    EXPECT_EQ(newName, "Docs:\\Dst\\Src");
    EXPECT_EQ(EditorOf("Docs:\\Dst\\Src"), "Folder");
    EXPECT_TRUE(VFS_DirectoryExists("Docs:\\Dst\\Src"));
    EXPECT_EQ(EditorOf("Docs:\\Dst\\Src\\a.sch"), "SCH");
    EXPECT_EQ(Get("Docs:\\Dst\\Src\\a.sch"), "a");
}

// A drive's root names its whole content: its copy is the target folder itself, so the drive's
// items land straight in it (the folder is made when missing), and a root is never copied into
// its own drive.
TEST_F(CopierTest, AWholeDriveCopiesIntoAnOperatingSystemFolder) {
    // The test drive keeps its names in lower case.
    Put("Docs:\\top.sch", "top");
    VFS_CreateDir("Docs:\\lib");
    VFS_CreateDir("Docs:\\lib\\empty");
    Put("Docs:\\lib\\part.bin", std::string(3000, '\x7f'));
    ASSERT_TRUE(QDir(tmp.path()).mkdir("kept"));
    ASSERT_TRUE(WriteFileAtomically(Os("kept/top.sch"), "older and longer"));

    for (const char* root : {"Docs:\\", "Docs:"}) {
        for (const char* folder : {"kept", "made"}) {
            SCOPED_TRACE(std::string(root) + " into " + folder);
            const Result r = Copy(root, Host(folder));
            EXPECT_FALSE(r.failed);
            EXPECT_EQ(VFS_IOResult(), 0);
            EXPECT_EQ(r.newName, Host(folder) + "\\");
            const std::string f = std::string(folder) + "/";
            EXPECT_EQ(
                QDir(tmp.path() + "/" + folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                (QStringList{"lib", "top.sch"}));
            EXPECT_EQ(OsText(f + "top.sch"), "top");
            EXPECT_TRUE(OsText(f + "lib/part.bin") == std::string(3000, '\x7f'));
            EXPECT_TRUE(QDir(tmp.path() + "/" + folder + "/lib/empty").exists());
        }
        ASSERT_TRUE(QDir(tmp.path() + "/made").removeRecursively());
    }

    for (const char* into : {"Docs:\\", "Docs:", "Docs:\\lib", "docs:\\lib\\empty\\"}) {
        EXPECT_TRUE(Copy("Docs:\\", into).failed) << into;
        EXPECT_EQ(VFS_IOResult(), 0) << into;
    }
    // A root cannot be given up, so it is not moved either.
    EXPECT_TRUE(Move("Docs:\\", Host("moved")).failed);
    EXPECT_EQ(VFS_IOResult(), 0);
    EXPECT_FALSE(QDir(tmp.path() + "/moved").exists());
    EXPECT_EQ(Get("Docs:\\top.sch"), "top");
    EXPECT_FALSE(VFS_IsValidPath("Docs:\\lib\\top.sch"));
    EXPECT_FALSE(VFS_IsValidPath("Docs:\\Copy of "));
}

}  // namespace

namespace {

// A folder tree of the given depth below folder, made level by level relative to the one above,
// since its full path soon exceeds what the system takes.
void MakeNestedFolders(const std::string& folder, int depth) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (int i = 0; i < depth; ++i) {
        ASSERT_EQ(::mkdirat(fd, "d", 0755), 0) << i;
        const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        ASSERT_GE(next, 0) << i;
        fd = next;
    }
    ::close(fd);
}

// Removes such a tree from the top, one level at a time: the child's child takes the child's
// place.
void RemoveNestedFolders(const std::string& folder) {
    const std::string child = folder + "/d", grandchild = folder + "/d/d", spare = folder + "/x";
    struct stat st {};
    while (::lstat(grandchild.c_str(), &st) == 0) {
        ASSERT_EQ(::rename(grandchild.c_str(), spare.c_str()), 0);
        ASSERT_EQ(::rmdir(child.c_str()), 0);
        ASSERT_EQ(::rename(spare.c_str(), child.c_str()), 0);
    }
    ::rmdir(child.c_str());
    ::rmdir(folder.c_str());
}

}  // namespace

TEST_F(CopierTest, AFolderCopyGoesOnPastWhatItCannotWriteAndNeverWritesThroughALink) {
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Os("src/sub"))));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Os("outside/dir"))));
    ASSERT_TRUE(WriteFileAtomically(Os("src/a.txt"), "a"));
    ASSERT_TRUE(WriteFileAtomically(Os("src/b.txt"), "b"));
    ASSERT_TRUE(WriteFileAtomically(Os("src/sub/c.txt"), "c"));
    ASSERT_TRUE(WriteFileAtomically(Os("outside/precious.txt"), "keep"));
    // The copy of src lands in dst/src, where links to outside already stand.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Os("dst/src"))));
    ASSERT_EQ(::symlink(Os("outside/precious.txt").c_str(), Os("dst/src/a.txt").c_str()), 0);
    ASSERT_EQ(::symlink(Os("outside/dir").c_str(), Os("dst/src/sub").c_str()), 0);

    bool failed = false;
    std::string newName;
    CopyFailures failures;
    VFS_CopyFileReport(Host("src"), Host("dst"), failed, newName, failures);
    EXPECT_TRUE(failed);
    EXPECT_EQ(failures.count, 2);
    EXPECT_EQ(failures.first,
              (std::vector<std::string>{Host("src") + "\\a.txt", Host("src") + "\\sub"}));
    EXPECT_EQ(OsText("dst/src/b.txt"), "b");
    EXPECT_EQ(OsText("outside/precious.txt"), "keep");
    EXPECT_TRUE(QDir(QString::fromStdString(Os("outside/dir"))).isEmpty());
    struct stat st {};
    ASSERT_EQ(::lstat(Os("dst/src/a.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(CopierTest, ATreeDeeperThanAnyPathIsWalkedWithoutRecursion) {
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Os("deep"))));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Os("copy"))));
    MakeNestedFolders(Os("deep"), 4500);

    bool failed = false;
    std::string newName;
    CopyFailures failures;
    VFS_CopyFileReport(Host("deep"), Host("copy"), failed, newName, failures);
    // The levels whose paths the system can still name arrive; the first that it cannot is
    // told, and what lies below it is not walked.
    EXPECT_TRUE(failed);
    EXPECT_GE(failures.count, 1);
    std::string path = Os("copy/deep");
    for (int i = 0; i < 100; ++i) path += "/d";
    EXPECT_TRUE(QDir(QString::fromStdString(path)).exists());
    // Both trees are deeper than a path reaches: removed level by level.
    RemoveNestedFolders(Os("deep"));
    RemoveNestedFolders(Os("copy/deep"));
}
