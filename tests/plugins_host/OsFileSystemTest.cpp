/*
 * Runs the operating-system file system on real files in a temporary folder and checks its effects
 * both through its own interface and behind its back with POSIX calls. The fixture tests each get
 * a new folder and a new file system object; V() gives the backslash path that the interface
 * takes, P() the POSIX path of the same item for setting up and checking. The last test takes the
 * other way in: it loads the built plug-in and obtains file systems from its exported factory.
 */
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <ctime>

#include "platform/files/AtomicFile.h"
#include "plugins/host/os/VFSOSFileSystem.h"
#include "rtl/abi/ComPtr.h"
#include "vfs/VFSMemoryStream.h"

using namespace qev;

namespace {

class OsFileSystemTest : public ::testing::Test {
protected:
    OsFileSystemTest() : fs(ComPtr<IVirtualFileSystem>(new TOSFileSystem(""))) {
        root = tmp.path().toStdString();
    }

    // The VFS form of a path below the temporary folder.
    std::string V(const std::string& rel = "") const {
        // With a root of /tmp/x, V("Sub/a.txt") gives "\tmp\x\Sub\a.txt" and V() gives the root
        // itself. Tests can therefore write rel with ordinary slashes.
        std::string posix = root + (rel.empty() ? "" : "/" + rel);
        for (char& c : posix)
            if (c == '/') c = '\\';
        return posix;
    }
    std::string P(const std::string& rel) const { return root + "/" + rel; }

    // The ASSERT leaves only this helper; the calling test is marked as failed but runs on.
    void Write(const std::string& rel, const std::string& content) {
        ASSERT_TRUE(WriteFileAtomically(P(rel), content));
    }
    std::string Read(const std::string& rel) {
        std::string content;
        EXPECT_TRUE(ReadWholeFile(P(rel), content)) << rel;
        return content;
    }
    // lstat looks at the item itself, so a symbolic link counts as existing even when its target
    // is gone. The deletion tests rely on this to tell whether the link was removed.
    bool Exists(const std::string& rel) {
        struct stat st {};
        return ::lstat(P(rel).c_str(), &st) == 0;
    }

    // Collects the entries of one search in the order they are delivered. FindFirst and FindNext
    // return 0 for as long as they have filled rec with an entry.
    std::vector<TVFSFileInfo> List(const std::string& pattern) {
        std::vector<TVFSFileInfo> found;
        TVFS_SearchRec rec{};
        for (int r = fs->FindFirst(pattern.c_str(), 0, &rec); r == 0; r = fs->FindNext(&rec))
            found.push_back(rec.Info);
        // rec starts zeroed, so a null FileSystem means that the search left nothing to close.
        // Otherwise the search is closed first, and the reference held in the record is given back
        // last.
        if (rec.FileSystem) {
            fs->FindClose(&rec);
            rec.FileSystem->Release();
        }
        return found;
    }

    // Removes the folder and its content when destroyed. Members go in reverse order, so fs is let
    // go before the folder disappears.
    QTemporaryDir tmp;
    std::string root;
    ComPtr<IVirtualFileSystem> fs;
};

TEST_F(OsFileSystemTest, CreateFileEmptiesAFileAndNeedsAnExistingParent) {
    Write("a.txt", "old content");
    ::chmod(P("a.txt").c_str(), 0640);
    TVFSFileInfo info{};
    info.ID = 7;
    EXPECT_TRUE(fs->CreateFile(V("a.txt").c_str(), &info));
    EXPECT_EQ(Read("a.txt"), "");
    struct stat st {};
    ::stat(P("a.txt").c_str(), &st);
    // The unusual mode shows that emptying an existing file keeps its permissions; a file made
    // anew with default rights would fail here.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(info.ID, 7);  // not written

    TVFSFileInfo folder{};
    // This attribute in the record is what makes CreateFile create a folder instead of a file.
    folder.Attributes = kVfsAttrFolder;
    // Parents are not created on the way: "missing" does not exist, so neither a folder nor a file
    // can be made below it.
    EXPECT_FALSE(fs->CreateFile(V("missing/sub").c_str(), &folder));
    EXPECT_FALSE(fs->CreateFile(V("missing/file.txt").c_str(), &info));
    EXPECT_TRUE(fs->CreateFile(V("sub").c_str(), &folder));
    EXPECT_TRUE(QDir(QString::fromStdString(P("sub"))).exists());
    EXPECT_FALSE(fs->CreateFile(V("sub").c_str(), &info));  // a folder is not emptied into a file
}

TEST_F(OsFileSystemTest, ListingAndFileInfoDescribeItemsDifferently) {
    ASSERT_EQ(::mkdir(P("Sub").c_str(), 0755), 0);
    Write("b.txt", "12345");
    Write(".hidden", "x");
    // A backslash is legal in a Linux file name, but in a VFS path it separates folders. The
    // listing leaves such an item out, as the expected names below show.
    Write("odd\\name", "cannot be named by a path");
    Write("Sub/inner.txt", "x");

    std::vector<std::string> names;
    for (const auto& info : List(V("*"))) names.emplace_back(VfsGetString(info.Name));
    // The order is by byte value: '.' comes before 'S', and 'S' before 'b'. The indexes used below
    // depend on it: 1 is "Sub" and 2 is "b.txt".
    EXPECT_EQ(names, (std::vector<std::string>{".hidden", "Sub", "b.txt"}));

    const auto entries = List(V("*.*"));
    ASSERT_EQ(entries.size(), 3u);
    // A listing marks a folder by its EditorName and leaves Attributes 0. GetFileInfo, further
    // down, does the reverse: it sets the folder attribute and says "TEXT" for the same item. Code
    // that looks for folders must know which call filled the record.
    EXPECT_EQ(VfsGetString(entries[1].EditorName), "Folder");
    EXPECT_EQ(entries[1].Attributes, 0);
    EXPECT_EQ(entries[1].Size, 0);
    EXPECT_EQ(VfsGetString(entries[2].EditorName), "TEXT");
    EXPECT_EQ(entries[2].Size, 5);
    // Patterns ignore case: "*.TXT" finds "b.txt".
    EXPECT_EQ(List(V("*.TXT")).size(), 1u);
    EXPECT_TRUE(List(V("nothing/*")).empty());

    TVFSFileInfo sub{};
    ASSERT_TRUE(fs->GetFileInfo(V("Sub").c_str(), &sub, kVfsMaskAttributes, 0));
    // Masking with both bits and expecting only one also proves that the system bit is clear.
    EXPECT_EQ(sub.Attributes & (kVfsAttrFolder | kVfsAttrSystem), kVfsAttrFolder);
    EXPECT_EQ(VfsGetString(sub.EditorName), "TEXT");
    EXPECT_EQ(VfsGetString(sub.Name), "Sub");
    EXPECT_EQ(sub.Size, 0);
    // Trailing "\" names the same folder.
    EXPECT_TRUE(fs->GetFileInfo((V("Sub") + "\\").c_str(), &sub, kVfsMaskAttributes, 0));

    TVFSFileInfo hidden{};
    ASSERT_TRUE(fs->GetFileInfo(V(".hidden").c_str(), &hidden, kVfsMaskAttributes, 0));
    EXPECT_EQ(hidden.Attributes, kVfsAttrArchive | kVfsAttrHidden);

    TVFSFileInfo missing{};
    missing.Size = 99;
    EXPECT_FALSE(fs->GetFileInfo(V("none.txt").c_str(), &missing, kVfsMaskAllButData, 0));
    // A failed query leaves the caller's record as it was.
    EXPECT_EQ(missing.Size, 99);
    EXPECT_FALSE(fs->FileExists(V("none.txt").c_str()));
    EXPECT_FALSE(fs->FileExists(""));
    EXPECT_TRUE(fs->FileExists(V("Sub").c_str()));
}

TEST_F(OsFileSystemTest, TimesAreLocalDaysSince1899) {
    Write("t.txt", "x");
    std::tm local{};
    // tm counts years from 1900 and months from 0, so this is 29 February 2024, 18:00 local time.
    // With tm_isdst at -1, mktime works out itself whether summer time applies.
    local.tm_year = 2024 - 1900;
    local.tm_mon = 1;
    local.tm_mday = 29;
    local.tm_hour = 18;
    local.tm_isdst = -1;
    const timespec when{std::mktime(&local), 0};
    const timespec both[2] = {when, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, P("t.txt").c_str(), both, 0), 0);

    TVFSFileInfo info{};
    ASSERT_TRUE(fs->GetFileInfo(V("t.txt").c_str(), &info, kVfsMaskAllButData, 0));
    // Day 0 is 30 December 1899, which makes 29 February 2024 day 45351; 18:00 is 18/24 = 0.75 of
    // a day. The value is the same in any time zone because both sides use local time.
    EXPECT_DOUBLE_EQ(info.Modified, 45351.75);
    EXPECT_DOUBLE_EQ(info.Accessed, 45351.75);
    EXPECT_DOUBLE_EQ(List(V("t.txt"))[0].Modified, 45351.75);
}

TEST_F(OsFileSystemTest, RenameKeepsTheItemInItsFolderAndNeverReplaces) {
    Write("a.txt", "a");
    Write("taken.txt", "keep me");
    // Only the part after the last backslash counts as the new name, so the item becomes "b.txt"
    // in its own folder and the rest is ignored.
    EXPECT_TRUE(fs->RenameFile(V("a.txt").c_str(), "Elsewhere:\\far\\away\\b.txt"));
    EXPECT_EQ(Read("b.txt"), "a");
    // After the same cut, "dir\" leaves an empty name. A slash would lead into another folder, and
    // "." and ".." are not names for an item.
    for (const char* bad : {"x/y.txt", "..", ".", "", "dir\\"})
        EXPECT_FALSE(fs->RenameFile(V("b.txt").c_str(), bad)) << bad;
    EXPECT_FALSE(fs->RenameFile(V("b.txt").c_str(), "taken.txt"));
    EXPECT_EQ(Read("taken.txt"), "keep me");
    EXPECT_TRUE(Exists("b.txt"));
}

TEST_F(OsFileSystemTest, SetFileInfoStoresOnlyTheName) {
    Write("a.txt", "a");
    ::chmod(P("a.txt").c_str(), 0600);
    TVFSFileInfo info{};
    VfsSetString(info.Name, "renamed.txt");
    info.Attributes = kVfsAttrReadOnly;
    // The mask decides what is stored. Without the name bit the call succeeds but renames nothing,
    // although the record holds a new name.
    EXPECT_TRUE(fs->SetFileInfo(V("a.txt").c_str(), &info, kVfsMaskAllButData & ~kVfsFieldName, 0));
    EXPECT_TRUE(Exists("a.txt"));
    EXPECT_EQ(::access(P("a.txt").c_str(), F_OK), 0);

    VfsSetString(info.Name, "A.TXT");  // same name ignoring case: nothing to do
    EXPECT_TRUE(fs->SetFileInfo(V("a.txt").c_str(), &info, kVfsMaskAllButData, 0));
    EXPECT_TRUE(Exists("a.txt"));

    VfsSetString(info.Name, "renamed.txt");
    EXPECT_TRUE(fs->SetFileInfo(V("a.txt").c_str(), &info, kVfsMaskAllButData, 0));
    EXPECT_TRUE(Exists("renamed.txt"));
    EXPECT_FALSE(Exists("a.txt"));
    // The item now has its new name, so the old path leads nowhere and the call fails.
    EXPECT_FALSE(fs->SetFileInfo(V("a.txt").c_str(), &info, kVfsMaskAllButData, 0));
    VfsSetString(info.Name, "../escaped.txt");
    EXPECT_FALSE(fs->SetFileInfo(V("renamed.txt").c_str(), &info, kVfsMaskAllButData, 0));
}

TEST_F(OsFileSystemTest, DeletionRemovesLinksButNeverWhatTheyPointAt) {
    QTemporaryDir outside;
    const std::string outsideFile = outside.path().toStdString() + "/precious.txt";
    ASSERT_TRUE(WriteFileAtomically(outsideFile, "keep"));

    ASSERT_EQ(::mkdir(P("tree").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(P("tree/deep").c_str(), 0755), 0);
    Write("tree/deep/f.txt", "x");
    // The link leads out of the tree to the folder with precious.txt. A recursive deletion that
    // followed it would empty that folder.
    ASSERT_EQ(::symlink(outside.path().toStdString().c_str(), P("tree/deep/link").c_str()), 0);
    ASSERT_EQ(::symlink(outside.path().toStdString().c_str(), P("toplink").c_str()), 0);

    EXPECT_TRUE(fs->DeleteToRecycleBin(V("tree").c_str()));
    EXPECT_FALSE(Exists("tree"));
    EXPECT_TRUE(fs->DeleteFile(V("toplink").c_str()));
    EXPECT_FALSE(Exists("toplink"));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(outsideFile)));

    ASSERT_EQ(::mkdir(P("sub").c_str(), 0755), 0);
    // "sub/.." is the temporary folder itself, so accepting it would delete everything the test
    // has made.
    EXPECT_FALSE(fs->DeleteFile(V("sub/..").c_str()));
    EXPECT_TRUE(QDir(tmp.path()).exists());
    EXPECT_FALSE(fs->DeleteFile(V("none").c_str()));
}

TEST_F(OsFileSystemTest, DeletionRefusesEveryPathThatClimbsOut) {
    // "keep" sits beside "sub": each path below names it, or the temporary folder, through "..".
    ASSERT_EQ(::mkdir(P("sub").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(P("sub/inner").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(P("keep").c_str(), 0755), 0);
    Write("keep/f.txt", "x");
    // Any ".." component is enough for a refusal, wherever it leads: "sub/inner/.." only climbs to
    // "sub", still inside the temporary folder, and is refused too. Both deletion calls must keep
    // the rule.
    for (const char* rel : {"sub/../keep", "sub/inner/../../keep", "sub/../keep/f.txt", "sub/..",
                            "sub/inner/../..", "sub/./..", "sub/inner/.."}) {
        SCOPED_TRACE(rel);
        EXPECT_FALSE(fs->DeleteFile(V(rel).c_str()));
        EXPECT_FALSE(fs->DeleteToRecycleBin(V(rel).c_str()));
    }
    EXPECT_TRUE(Exists("keep/f.txt"));
    EXPECT_TRUE(Exists("sub/inner"));
    // Names that merely start or end with dots are names.
    Write("sub/..x", "1");
    Write("sub/x..", "1");
    EXPECT_TRUE(fs->DeleteFile(V("sub/..x").c_str()));
    EXPECT_TRUE(fs->DeleteFile(V("sub/x..").c_str()));
}

// A colon is an ordinary character in a Linux name, so each operation has to take it as part of
// the path and not as the end of a prefix.
TEST_F(OsFileSystemTest, FoldersWithAColonInTheirNameAreReached) {
    ASSERT_EQ(::mkdir(P("with:colon").c_str(), 0755), 0);
    TVFSFileInfo info{};
    EXPECT_TRUE(fs->CreateFile(V("with:colon/a.txt").c_str(), &info));
    std::string text = "abc";
    TVFSMemoryStream source(text);
    EXPECT_TRUE(fs->WriteFile(V("with:colon/a:b.txt").c_str(), &source));
    EXPECT_EQ(Read("with:colon/a:b.txt"), "abc");
    const auto entries = List(V("with:colon") + "\\*.*");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(VfsGetString(entries[0].Name), "a.txt");
    EXPECT_EQ(VfsGetString(entries[1].Name), "a:b.txt");
    ASSERT_TRUE(fs->GetFileInfo(V("with:colon/a:b.txt").c_str(), &info, 0, 0));
    EXPECT_EQ(VfsGetString(info.Name), "a:b.txt");
    // With no backslash in the new name nothing is cut off, and the colon stays. In
    // "Elsewhere:\far\away\b.txt" the colon was dropped only because it stood before the last
    // backslash.
    EXPECT_TRUE(fs->RenameFile(V("with:colon/a:b.txt").c_str(), "new:name.txt"));
    EXPECT_TRUE(Exists("with:colon/new:name.txt"));
    // The folder still holds a.txt and new:name.txt, so DeleteFile has to remove a folder together
    // with its content.
    EXPECT_TRUE(fs->DeleteFile(V("with:colon").c_str()));
    EXPECT_FALSE(Exists("with:colon"));
}

TEST_F(OsFileSystemTest, ListingNeverPresentsALinkedFolderAsAFolder) {
    QTemporaryDir outside;
    ASSERT_EQ(::symlink(outside.path().toStdString().c_str(), P("dirlink").c_str()), 0);
    Write("real.txt", "123");
    ASSERT_EQ(::symlink(P("real.txt").c_str(), P("filelink").c_str()), 0);
    const auto entries = List(V("*"));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(VfsGetString(entries[0].Name), "dirlink");
    // A link to a folder is listed like a file, so a caller that walks down listed folders does
    // not leave the tree through it or run in circles.
    EXPECT_EQ(VfsGetString(entries[0].EditorName), "TEXT");
    EXPECT_EQ(VfsGetString(entries[1].Name), "filelink");
    // 3 is the size of real.txt, not the length of the path stored in the link: for a linked file
    // the listing reports the target's size.
    EXPECT_EQ(entries[1].Size, 3);
}

// Opening a pipe for reading normally waits until someone opens it for writing. Nobody does here,
// so ReadFile has to refuse the item instead of waiting.
TEST_F(OsFileSystemTest, FifoIsASystemItemAndNeverBlocks) {
    ASSERT_EQ(::mkfifo(P("pipe").c_str(), 0644), 0);
    TVFSFileInfo info{};
    ASSERT_TRUE(fs->GetFileInfo(V("pipe").c_str(), &info, kVfsMaskAttributes, 0));
    EXPECT_TRUE(info.Attributes & kVfsAttrSystem);
    EXPECT_FALSE(info.Attributes & kVfsAttrFolder);

    std::string buffer;
    TVFSMemoryStream dest(buffer);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(fs->ReadFile(V("pipe").c_str(), &dest));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));

    std::string content = "data";
    TVFSMemoryStream source(content);
    EXPECT_FALSE(fs->WriteFile(V("pipe").c_str(), &source));
    struct stat st {};
    ASSERT_EQ(::lstat(P("pipe").c_str(), &st), 0);
    // A write that puts a new file in the item's place would have turned the pipe into a regular
    // file.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(OsFileSystemTest, ReadAndWriteWholeContent) {
    // The explicit length keeps the zero byte and the "y"; without it the string would end after
    // "x".
    Write("a.bin", std::string("x\0y", 3));
    std::string buffer = "pre";
    TVFSMemoryStream dest(buffer);
    // ReadFile writes at the stream's current position. From the end of "pre", the 3 bytes of the
    // file give 6 in all; afterwards the stream is back at 0.
    ASSERT_EQ(dest.Seek(0, kVfsSeekEnd, nullptr), S_OK_);
    ASSERT_TRUE(fs->ReadFile(V("a.bin").c_str(), &dest));
    EXPECT_EQ(buffer, std::string("prex\0y", 6));
    EXPECT_EQ(dest.Position(), 0u);
    EXPECT_FALSE(fs->ReadFile(V("none").c_str(), &dest));

    std::string content = "new content";
    TVFSMemoryStream source(content);
    // WriteFile takes the whole stream wherever it stands. Starting from position 4 would have
    // stored just "content".
    source.Seek(4, kVfsSeekSet, nullptr);
    ASSERT_TRUE(fs->WriteFile(V("a.bin").c_str(), &source));
    EXPECT_EQ(Read("a.bin"), "new content");
    EXPECT_EQ(source.Position(), 0u);

    // Writing through a link writes its target and keeps the link.
    ASSERT_EQ(::symlink(P("a.bin").c_str(), P("link").c_str()), 0);
    std::string other = "via link";
    TVFSMemoryStream otherSource(other);
    ASSERT_TRUE(fs->WriteFile(V("link").c_str(), &otherSource));
    EXPECT_EQ(Read("a.bin"), "via link");
    struct stat st {};
    ::lstat(P("link").c_str(), &st);
    EXPECT_TRUE(S_ISLNK(st.st_mode));

    // A write that fails half-way leaves the old content.
    SetAtomicWriteFailureAfterBytesForTesting(3);
    EXPECT_FALSE(fs->WriteFile(V("a.bin").c_str(), &source));
    // Switched off before the next call, so that the refusal of "missing/x" comes from its missing
    // folder and not from the forced failure.
    SetAtomicWriteFailureAfterBytesForTesting(-1);
    EXPECT_EQ(Read("a.bin"), "via link");
    EXPECT_FALSE(fs->WriteFile(V("missing/x").c_str(), &source));
}

TEST_F(OsFileSystemTest, MoveTakesAFullTargetPathAndNeverReplaces) {
    Write("a.txt", "a");
    Write("b.txt", "b");
    ASSERT_EQ(::mkdir(P("sub").c_str(), 0755), 0);
    // The target exists, so the move is refused and a.txt stays where it is; the next move needs
    // it there.
    EXPECT_FALSE(fs->MoveFile(V("a.txt").c_str(), V("b.txt").c_str()));
    EXPECT_TRUE(fs->MoveFile(V("a.txt").c_str(), V("sub/c.txt").c_str()));
    EXPECT_EQ(Read("sub/c.txt"), "a");
}

TEST_F(OsFileSystemTest, FixedAnswers) {
    char connection[kVfsPathBufferSize] = "junk";
    char path[kVfsPathBufferSize] = {};
    EXPECT_TRUE(fs->GetShortcutInfo("C:\\any\\thing", connection, path));
    EXPECT_STREQ(connection, "");
    EXPECT_STREQ(path, "C:\\any\\thing");
    const std::string longName(2000, 'n');
    EXPECT_TRUE(fs->GetShortcutInfo(longName.c_str(), connection, path));
    // The 2000 characters are cut to 1023, which with the closing zero makes 1024 bytes.
    EXPECT_EQ(std::string(path), longName.substr(0, 1023));

    char restored[kVfsPathBufferSize] = "untouched";
    EXPECT_TRUE(fs->RestoreFromRecycleBin("\\x", restored));
    // The call reports success without writing a path, so a caller cannot take the buffer's
    // content as a result.
    EXPECT_STREQ(restored, "untouched");
    EXPECT_FALSE(fs->Reserved21());
    EXPECT_FALSE(fs->MakeShortcut("\\x", "OSFS>", "\\y"));
    EXPECT_TRUE(fs->IsConnected());
    EXPECT_STREQ(fs->GetKind(), "OSFS");
    EXPECT_STREQ(fs->GetExternalPath(), "");
    // Asking for an interface that the object does not implement yields an empty pointer.
    ComPtr<IVFSStream> notAStream = fs.As<IVFSStream>();
    EXPECT_FALSE(notAStream);
}

TEST(FileSystemHostLibrary, ExportsAndPrefixTest) {
    // RTLD_NOW resolves the library's functions at once, so an unresolved one fails here and not
    // in a later call. RTLD_LOCAL keeps its symbols out of the global scope; they are looked up
    // through the handle.
    void* lib = ::dlopen(QEV_SYSTEM_DIR "/FileSystem_Host.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << ::dlerror();
    auto valid = reinterpret_cast<TVFSIsValidConnectionStringFunc>(
        ::dlsym(lib, kVFSIsValidConnectionStringFuncName));
    auto factory =
        reinterpret_cast<TVirtualFileSystemFactory>(::dlsym(lib, kVirtualFileSystemFactoryName));
    auto type =
        reinterpret_cast<TVirtualFileSystemTypeFunc>(::dlsym(lib, kVirtualFileSystemTypeFuncName));
    ASSERT_TRUE(valid && factory && type);
    // These two entry points are absent on purpose: a host has to cope with a null result for
    // them.
    EXPECT_EQ(::dlsym(lib, kCreateVirtualFileSystemFuncName), nullptr);
    EXPECT_EQ(::dlsym(lib, kVirtualFileSystemCreationFormFactoryName), nullptr);
    EXPECT_STREQ(type(), "Operating System Folder");

    // The prefix must stand at the very start and in capitals; a leading space or "osfs>" is
    // rejected. What follows it is not judged, and may be empty.
    const std::pair<const char*, bool> cases[] = {
        {"OSFS>", true},    {"OSFS>/home/u/", true}, {"osfs>x", false},
        {" OSFS>x", false}, {"DDBFS>x", false},      {"", false},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(valid(text) != 0, expected) << text;
    EXPECT_EQ(valid(nullptr), 0);

    // Starts as a non-null value to show that the factory sets the pointer without needing it
    // cleared first. The second call below likewise passes in the old, already released address.
    IVirtualFileSystem* made = reinterpret_cast<IVirtualFileSystem*>(0x1);
    factory(&made, "OSFS>\\home\\u\\");
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetConnectionString(), "OSFS>\\home\\u\\");
    // The factory hands its caller a reference, which has to be released for each object made.
    made->Release();
    factory(&made, nullptr);
    ASSERT_NE(made, nullptr);
    // A null connection string is taken as an empty one.
    EXPECT_STREQ(made->GetConnectionString(), "");
    made->Release();
}

}  // namespace
