// Whether two paths name one folder, decided by what the storage knows of its items and never by
// their texts: an operating-system folder has many spellings ("C:\a", "D:\a", "\a", "/a", a
// link), and a design database ignores case. Operating-system folders compare by device and
// inode; items of other file systems by their storage and item ID. A file system that gives its
// items no IDs (ID 0) is compared by path text, ignoring case.
#pragma once

#include <string>

#include "vfs/abi/VirtualFileSystem.h"

namespace qev {

bool IsOsFileSystem(IVirtualFileSystem* fs);

// Whether a and b (both live) serve the same storage: one object, both the operating system's
// folders, or two objects over one database file (device and inode of their external paths).
bool SameStorage(IVirtualFileSystem* a, IVirtualFileSystem* b);

// Whether folderA on fsA and folderB on fsB are one folder. A missing folder is no folder.
bool SameFolder(IVirtualFileSystem* fsA, const std::string& folderA, IVirtualFileSystem* fsB,
                const std::string& folderB);

// Whether folder on fsFolder is the folder item on fsItem or lies anywhere below it, through
// whatever links its path takes. A folder that does not exist yet is judged by the nearest folder
// above it that does.
bool FolderIsOrLiesBelow(IVirtualFileSystem* fsFolder, const std::string& folder,
                         IVirtualFileSystem* fsItem, const std::string& item);

// The operating-system path of a path of the default file system, relative paths against the
// working folder; empty when it has none.
std::string PosixPathOf(const std::string& vfsPath);

}  // namespace qev
