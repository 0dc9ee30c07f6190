// Files a user has are kept: read-only files are not replaced, a replaced file keeps its owner
// and mode, protected items of a design database take new descriptions, and a search record
// reused without VFSAPI_VFS_FindClose is closed by the file system that made it.
#include "FilesKeptTest.h"

#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <functional>
#include <set>

using namespace qev;
using qevtest::FilesKeptTest;

namespace {

constexpr uid_t kNobody = 65534;

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Every way a server can write an operating-system file, each aimed at a file whose mode forbids
// writing: none of them replaces it, and each says so.
TEST_F(FilesKeptTest, AFileWhoseModeForbidsWritingIsNeverReplaced) {
    Put("Design:\\new.txt", "new content");
    OsPut("src/new.txt", "new content");
    struct Case {
        const char* what;
        std::function<bool()> refused;  // true when the writer reported the refusal
    } cases[] = {
        {"export", [&] { return Export("Design:\\new.txt", Os("out/kept.txt")).failed; }},
        {"copy from a folder into the file's folder",
         [&] { return Copy(Host("src\\new.txt"), Host("out")).failed; }},
        {"copy from a drive into the file's folder",
         [&] { return Copy("Design:\\new.txt", Host("out")).failed; }},
        {"file variable",
         [&] {
             TVFSFile f{};
             (void)VFSAPI_VFSAssignFile(&f, Host("out\\kept.txt").c_str());
             VFSAPI_VFS_Rewrite(&f, "TEXT");
             std::int32_t n = 0;
             VFSAPI_VFSBlockWrite(&f, "x", 1, &n);
             VFSAPI_VFSCloseFile(&f);
             return VFSAPI_VFS_IOResult() == 2;
         }},
        {"copy of a drive's file to an operating-system path",
         [&] {
             VFSAPI_CopyVFSFileToFile("Design:\\new.txt", Os("out/kept.txt").c_str());
             return VFSAPI_VFS_IOResult() == 2;
         }},
        {"stream saved to a file",
         [&] {
             void* stream = VFSAPI_VFS_StreamCreate("Design:\\new.txt", 0);
             VFSAPI_VFS_StreamSaveToFile(stream, Os("out/kept.txt").c_str());
             VFSAPI_VFS_StreamDestroy(stream);
             return OsText("out/kept.txt") == "mine";  // this writer has no result of its own
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"out/kept.txt", "out/new.txt"}) {
            OsPut(name, "mine");
            ASSERT_EQ(::chmod(Os(name).c_str(), 0444), 0);
        }
        EXPECT_TRUE(c.refused());
        (void)VFSAPI_VFS_IOResult();
        EXPECT_EQ(OsText("out/kept.txt"), "mine");
        EXPECT_EQ(OsText("out/new.txt"), "mine");
        EXPECT_EQ(ModeOf(Os("out/kept.txt")), 0444u);
        for (const char* name : {"out/kept.txt", "out/new.txt"}) ::chmod(Os(name).c_str(), 0644);
    }
}

// A file another user owns and only that user may write stays theirs, even in a folder everyone
// may write: the replacement by rename that the folder would allow is not made. Root may write
// any file, so the writer runs as an unprivileged user in a child process.
TEST_F(FilesKeptTest, AFileTheCallerMayNotWriteIsKeptInAWritableFolder) {
    if (::geteuid() != 0) {
        // Without root there is no other user to own the file; the caller's own access is
        // what counts, and a file without write access for it is refused as above.
        Put("Design:\\new.txt", "new content");
        OsPut("out/kept.txt", "mine");
        ASSERT_EQ(::chmod(Os("out/kept.txt").c_str(), 0444), 0);
        EXPECT_NE(::access(Os("out/kept.txt").c_str(), W_OK), 0);
        EXPECT_TRUE(Export("Design:\\new.txt", Os("out/kept.txt")).failed);
        EXPECT_EQ(OsText("out/kept.txt"), "mine");
        return;
    }
    ASSERT_EQ(::chmod(tmp.path().toLocal8Bit().constData(), 0711), 0);
    OsPut("shared/new.txt", "new content");
    OsPut("shared/kept.txt", "mine");
    ASSERT_EQ(::chmod(Os("shared").c_str(), 0777), 0);
    ASSERT_EQ(::chmod(Os("shared/new.txt").c_str(), 0644), 0);
    ASSERT_EQ(::chmod(Os("shared/kept.txt").c_str(), 0644), 0);  // the owner (root) alone writes

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(100);
        int refusals = 0;
        if (Export(Host("shared\\new.txt"), Os("shared/kept.txt")).failed) refusals |= 1;
        (void)VFSAPI_VFS_IOResult();
        VFSAPI_CopyVFSFileToFile(Host("shared\\new.txt").c_str(), Os("shared/kept.txt").c_str());
        if (VFSAPI_VFS_IOResult() == 2) refusals |= 2;
        ::_exit(refusals);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << "1: the export, 2: the stream copy reported the refusal";
    EXPECT_EQ(OsText("shared/kept.txt"), "mine");
}

TEST_F(FilesKeptTest, AReplacedFileKeepsItsOwnerAndMode) {
    Put("Design:\\new.txt", "new content");
    OsPut("out/theirs.txt", "old");
    ASSERT_EQ(::chmod(Os("out/theirs.txt").c_str(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root) ASSERT_EQ(::chown(Os("out/theirs.txt").c_str(), kNobody, kNobody), 0);

    EXPECT_FALSE(Export("Design:\\new.txt", Os("out/theirs.txt")).failed);
    EXPECT_EQ(OsText("out/theirs.txt"), "new content");
    struct stat st {};
    ASSERT_EQ(::stat(Os("out/theirs.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, kNobody);
        EXPECT_EQ(st.st_gid, kNobody);
    }
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(tmp.path() + "/out").entryList(QDir::Files | QDir::Hidden),
              QStringList{"theirs.txt"});
}

// The recycle bin is protected: it is never renamed or moved, yet its description may change.
// The attributes the host sends carry Name and ParentID only when they change.
TEST_F(FilesKeptTest, AProtectedItemTakesANewDescriptionButKeepsItsName) {
    const std::string bin = "Design:\\Recycle Bin";
    TVFSFileInfo info{};
    VFSAPI_VFS_GetFileAttributesByName(bin.c_str(), &info);
    ASSERT_EQ(VFSAPI_VFS_IOResult(), 0);
    VfsSetString(info.Description, "where deleted items wait");
    VFSAPI_VFS_SetFileAttributesByName(bin.c_str(), &info);
    EXPECT_EQ(VFSAPI_VFS_IOResult(), 0);

    TVFSFileInfo read{};
    VFSAPI_VFS_GetFileAttributesByName(bin.c_str(), &read);
    EXPECT_EQ(VfsGetString(read.Description), "where deleted items wait");

    VfsSetString(info.Name, "Bin");
    VFSAPI_VFS_SetFileAttributesByName(bin.c_str(), &info);
    EXPECT_EQ(VFSAPI_VFS_IOResult(), 2);
    EXPECT_EQ(VFSAPI_VFS_DirectoryExists(bin.c_str()), 1);
    EXPECT_EQ(VFSAPI_VFS_IsValidPath("Design:\\Bin"), 0);

    // An ordinary item is renamed through its attributes as before.
    Put("Design:\\a.txt", "a");
    VFSAPI_VFS_GetFileAttributesByName("Design:\\a.txt", &info);
    VfsSetString(info.Name, "b.txt");
    VfsSetString(info.Comments, "renamed");
    VFSAPI_VFS_SetFileAttributesByName("Design:\\a.txt", &info);
    EXPECT_EQ(VFSAPI_VFS_IOResult(), 0);
    EXPECT_EQ(Get("Design:\\b.txt"), "a");
    EXPECT_EQ(VFSAPI_VFS_IsValidPath("Design:\\a.txt"), 0);
}

// A file system that stands for "some other plug-in": it records the calls a search record
// brings it, and its search handle is no heap block, so freeing it anywhere else crashes.
class ForeignSearchOwner final : public IVirtualFileSystem {
public:
    int closes = 0;
    int refs = 1;
    char handle = 0;

    HResult QueryInterface(const Guid& iid, void** obj) noexcept override {
        *obj = nullptr;
        if (!(iid == IID_IInterface || iid == IID_IVirtualFileSystem)) return E_NOINTERFACE_;
        *obj = static_cast<IVirtualFileSystem*>(this);
        AddRef();
        return S_OK_;
    }
    std::uint32_t AddRef() noexcept override { return ++refs; }
    std::uint32_t Release() noexcept override { return --refs; }
    Bool32 CreateFile(const char*, TVFSFileInfo*) noexcept override { return kFalse32; }
    Bool32 DeleteToRecycleBin(const char*) noexcept override { return kFalse32; }
    Bool32 DeleteFile(const char*) noexcept override { return kFalse32; }
    void FindClose(TVFS_SearchRec* rec) noexcept override {
        if (rec->Handle == &handle) ++closes;
        rec->Handle = nullptr;
    }
    std::int32_t FindFirst(const char*, std::int32_t, TVFS_SearchRec*) noexcept override {
        return -1;
    }
    std::int32_t FindNext(TVFS_SearchRec*) noexcept override { return -1; }
    Bool32 GetFileInfo(const char*, TVFSFileInfo*, std::uint32_t, std::uint32_t) noexcept override {
        return kFalse32;
    }
    const char* GetKind() noexcept override { return "FOREIGN"; }
    const char* GetExternalPath() noexcept override { return ""; }
    const char* GetConnectionString() noexcept override { return ""; }
    Bool32 ReadFile(const char*, IVFSStream*) noexcept override { return kFalse32; }
    Bool32 MoveFile(const char*, const char*) noexcept override { return kFalse32; }
    Bool32 FileExists(const char*) noexcept override { return kFalse32; }
    Bool32 RenameFile(const char*, const char*) noexcept override { return kFalse32; }
    Bool32 GetShortcutInfo(const char*, char*, char*) noexcept override { return kFalse32; }
    Bool32 RestoreFromRecycleBin(const char*, char*) noexcept override { return kFalse32; }
    Bool32 WriteFile(const char*, IVFSStream*) noexcept override { return kFalse32; }
    Bool32 SetFileInfo(const char*, const TVFSFileInfo*, std::uint32_t,
                       std::uint32_t) noexcept override {
        return kFalse32;
    }
    Bool32 Reserved21() noexcept override { return kFalse32; }
    Bool32 MakeShortcut(const char*, const char*, const char*) noexcept override {
        return kFalse32;
    }
    Bool32 IsConnected() noexcept override { return kTrue32; }

    // A record as a search of this object leaves it.
    void Fill(TVFS_SearchRec& rec) {
        rec.Handle = &handle;
        rec.FileSystem = static_cast<IVirtualFileSystem*>(this);
        AddRef();
    }
};

std::set<std::string> Names(TVFS_SearchRec& rec, std::int32_t first) {
    std::set<std::string> names;
    for (std::int32_t found = first; found == 0; found = VFSAPI_VFS_FindNext(&rec))
        names.insert(std::string(VfsGetString(rec.Info.Name)));
    return names;
}

TEST_F(FilesKeptTest, ASearchRecordReusedWithoutFindCloseIsClosedByItsOwner) {
    ASSERT_EQ(VFSAPI_VFS_CreateDir("Design:\\Listed"), 1);
    Put("Design:\\Listed\\a.sch", "a");
    Put("Design:\\Listed\\b.sch", "b");
    OsPut("listed/in-folder.txt", "f");
    OsPut("listed/more.txt", "m");
    const std::string folder = Host("listed\\*");

    // One record, used by each file system in turn and never closed in between.
    TVFS_SearchRec rec{};
    EXPECT_EQ(Names(rec, VFSAPI_VFS_FindFirst("Design:\\Listed\\*", 63, &rec)),
              (std::set<std::string>{"a.sch", "b.sch"}));
    (void)VFSAPI_VFS_FindFirst("Design:\\Listed\\*", 63, &rec);  // stopped half-way
    EXPECT_EQ(Names(rec, VFSAPI_VFS_FindFirst(folder.c_str(), 63, &rec)),
              (std::set<std::string>{"in-folder.txt", "more.txt"}));
    (void)VFSAPI_VFS_FindFirst(folder.c_str(), 63, &rec);
    EXPECT_EQ(Names(rec, VFSAPI_VFS_FindFirst("Design:\\Listed\\*", 63, &rec)),
              (std::set<std::string>{"a.sch", "b.sch"}));
    VFSAPI_VFS_FindClose(&rec);
    EXPECT_EQ(rec.FileSystem, nullptr);

    // Each plug-in, handed a record another file system still holds, has its owner close it and
    // never frees or closes the other's handle itself.
    for (const std::string pattern : {folder, std::string("Design:\\*")}) {
        SCOPED_TRACE(pattern);
        ComPtr<IVirtualFileSystem> fs = GetFileSystemForPath(pattern);
        ASSERT_TRUE(fs);
        ForeignSearchOwner owner;
        TVFS_SearchRec used{};
        owner.Fill(used);
        fs->FindClose(&used);  // not this plug-in's search: left alone
        EXPECT_EQ(used.Handle, &owner.handle);
        EXPECT_EQ(fs->FindFirst(pattern.c_str(), 63, &used), 0);
        EXPECT_EQ(owner.closes, 1);
        EXPECT_EQ(owner.refs, 1);
        EXPECT_EQ(used.FileSystem, static_cast<IInterface*>(fs.get()));
        EXPECT_FALSE(Names(used, 0).empty());
        VFSAPI_VFS_FindClose(&used);
        EXPECT_EQ(used.FileSystem, nullptr);
    }
}

}  // namespace
