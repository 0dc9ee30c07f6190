#include "VFSItemIdentity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "rtl/TextRules.h"
#include "rtl/VfsPathMap.h"
#include "vfs/VFS.h"
#include "rtl/PathParts.h"

namespace qev {
namespace {

struct Inode {
    dev_t dev;
    ino_t ino;
    bool operator==(const Inode&) const = default;
};

std::optional<Inode> InodeOf(const struct stat& st) { return Inode{st.st_dev, st.st_ino}; }

// Follows links: a folder is known by the folder itself, whichever way it is reached.
std::optional<Inode> InodeOf(const std::string& posix) {
    struct stat st {};
    if (posix.empty() || ::stat(posix.c_str(), &st) != 0) return std::nullopt;
    return InodeOf(st);
}

// The item's ID; a drive's root has no row of its own in every storage, so it gets a key of its
// own. None when the item does not exist.
constexpr std::int32_t kRootKey = INT32_MIN;
std::optional<std::int32_t> ItemKey(IVirtualFileSystem* fs, const std::string& path) {
    if (VFS_IsNullAddress(path)) return kRootKey;
    TVFSFileInfo info{};
    if (!fs->GetFileInfo(path.c_str(), &info, kVfsFieldID, 0)) return std::nullopt;
    return info.ID;
}

std::string InsideDrive(const std::string& path) {
    return VFS_GetFullPathForFile(ExcludeTrailingBackslashVFS(path));
}

bool OsFolderIsOrLiesBelow(const std::string& folder, const std::string& item) {
    const std::optional<Inode> wanted = InodeOf(PosixPathOf(item));
    if (!wanted) return false;
    // Parts that do not exist yet are taken off by text; from the nearest existing folder on,
    // the walk goes up through ".." of the folders themselves, so links on the way count.
    std::string path = PosixPathOf(folder);
    struct stat st {};
    while (!path.empty() && ::stat(path.c_str(), &st) != 0) path = PosixParent(path);
    if (path.empty()) path = ".";
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool inside = false;
    while (::fstat(fd, &st) == 0) {
        if (InodeOf(st) == wanted) {
            inside = true;
            break;
        }
        const int parent = ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat up {};
        if (parent < 0 || ::fstat(parent, &up) != 0 || InodeOf(up) == InodeOf(st)) {
            if (parent >= 0) ::close(parent);
            break;  // the root
        }
        ::close(fd);
        fd = parent;
    }
    ::close(fd);
    return inside;
}

}  // namespace

bool IsOsFileSystem(IVirtualFileSystem* fs) {
    const char* kind = fs ? fs->GetKind() : nullptr;
    return kind && std::string_view(kind) == "OSFS";
}

std::string PosixPathOf(const std::string& vfsPath) {
    return VfsToPosixPath(vfsPath).value_or(std::string());
}

bool SameStorage(IVirtualFileSystem* a, IVirtualFileSystem* b) {
    if (!a || !b) return false;
    if (a == b) return true;
    if (IsOsFileSystem(a) || IsOsFileSystem(b)) return IsOsFileSystem(a) && IsOsFileSystem(b);
    const char* kindA = a->GetKind();
    const char* kindB = b->GetKind();
    if (!kindA || !kindB || std::string_view(kindA) != kindB) return false;
    const char* fileA = a->GetExternalPath();
    const char* fileB = b->GetExternalPath();
    if (!fileA || !fileB || !*fileA || !*fileB) return false;
    const std::optional<Inode> inodeA = InodeOf(std::string(fileA));
    return inodeA && inodeA == InodeOf(std::string(fileB));
}

bool SameFolder(IVirtualFileSystem* fsA, const std::string& folderA, IVirtualFileSystem* fsB,
                const std::string& folderB) {
    if (!SameStorage(fsA, fsB)) return false;
    if (IsOsFileSystem(fsA)) {
        const std::optional<Inode> a = InodeOf(PosixPathOf(folderA));
        return a && a == InodeOf(PosixPathOf(folderB));
    }
    const std::optional<std::int32_t> a = ItemKey(fsA, ExcludeTrailingBackslashVFS(folderA));
    const std::optional<std::int32_t> b = ItemKey(fsB, ExcludeTrailingBackslashVFS(folderB));
    if (!a || !b) return false;
    if (*a == 0 || *b == 0) return SameTextNoCase(InsideDrive(folderA), InsideDrive(folderB));
    return *a == *b;
}

bool FolderIsOrLiesBelow(IVirtualFileSystem* fsFolder, const std::string& folder,
                         IVirtualFileSystem* fsItem, const std::string& item) {
    if (!SameStorage(fsFolder, fsItem)) return false;
    if (IsOsFileSystem(fsFolder)) return OsFolderIsOrLiesBelow(folder, item);
    const std::optional<std::int32_t> wanted = ItemKey(fsItem, item);
    if (!wanted) return false;
    if (*wanted == kRootKey) return true;
    if (*wanted == 0) {
        const std::string inside = InsideDrive(folder) + "\\";
        return StartsWithNoCase(inside, InsideDrive(item) + "\\");
    }
    // Inside a drive a path has one spelling up to case: its folders are its ancestors.
    for (std::string path = ExcludeTrailingBackslashVFS(folder); !VFS_IsNullAddress(path);
         path = ExcludeTrailingBackslashVFS(VFS_PreviousFolder(path))) {
        if (ItemKey(fsFolder, path) == wanted) return true;
    }
    return false;
}

}  // namespace qev
