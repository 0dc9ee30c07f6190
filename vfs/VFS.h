// The file operations of the virtual file system, the same on every drive, and the one global
// result code through which they report failures:
//   0  no failure;
//   2  the path's drive is not mapped, the file system refused the operation or the item was
//      not found;
//  -1  VFS_GetExternalPathForDrive was asked for a drive that is not mapped.
// Operations that set the code clear it first; VFS_IOResult returns it and clears it. All of it
// is used from the GUI thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/loader/LibraryLoader.h"
#include "rtl/abi/ComPtr.h"
#include "vfs/VFSDriveMgr.h"
#include "vfs/VFSFileSystemMgr.h"
#include "vfs/VFSPathText.h"
#include "vfs/abi/VirtualFileSystem.h"

namespace qev {

// The two managers of the running program, as the client object owns them: it creates the
// file-system manager first, then the drive manager, and frees them in the reverse order. While
// they live the functions below use them; without them every path has no file system. One of
// each at a time: a second one made while the first lives is not used.
class TVFSFileSystemManagerService final {
public:
    // Loads the plug-ins of systemFolder. loader: nullptr uses dlopen; else borrowed.
    explicit TVFSFileSystemManagerService(const std::string& systemFolder,
                                          LibraryLoader* loader = nullptr);
    ~TVFSFileSystemManagerService();
    TVFSFileSystemManagerService(const TVFSFileSystemManagerService&) = delete;
    TVFSFileSystemManagerService& operator=(const TVFSFileSystemManagerService&) = delete;
    TVFSFileSystemManager& Manager() { return *manager_; }

private:
    std::unique_ptr<TVFSFileSystemManager> manager_;
};

// Needs the file-system manager; made without one it serves nothing.
class TVFSDriveManagerService final {
public:
    TVFSDriveManagerService();
    ~TVFSDriveManagerService();
    TVFSDriveManagerService(const TVFSDriveManagerService&) = delete;
    TVFSDriveManagerService& operator=(const TVFSDriveManagerService&) = delete;

private:
    std::unique_ptr<TVFSDriveManager> manager_;
};

// Both managers in one object, in the client's order (for tests and tools).
class TVFSSession {
public:
    explicit TVFSSession(const std::string& systemFolder, LibraryLoader* loader = nullptr);

private:
    TVFSFileSystemManagerService fileSystems_;
    TVFSDriveManagerService drives_;
};

// The managers of the current session; nullptr when there is none.
TVFSFileSystemManager* VFSFileSystemManager();
TVFSDriveManager* VFSDriveManager();

// Result code.
std::int32_t VFS_IOResult();
// For the file variables, streams and the copier: set the code, or read it without clearing.
void VFS_SetIOResult(std::int32_t code);
std::int32_t VFS_PeekIOResult();
// The file system of path; none sets the code to 2 (it is not cleared here).
ComPtr<IVirtualFileSystem> GetFileSystemForPath(const std::string& path);

// Drives.
bool VFS_MapVirtualDrive(const std::string& connectionString, const std::string& preferredName,
                         std::string& driveName);
void VFS_UnMapVirtualDrive(const std::string& driveName);
std::string VFS_RenameVirtualDrive(const std::string& oldName, const std::string& preferredName);
bool VFS_IsVFSFileName(const std::string& path);
std::string VFS_GetExternalPathForDrive(const std::string& driveName);
bool VFS_CreateStorageDevice(const std::string& connectionString);
int VFS_GetMappedDriveCount();
std::string VFS_GetMappedDriveName(int index);

// Items. An unknown drive means the path has no file system.
// The new item's ID (0 when the file system writes none); -1 on an unknown drive.
std::int32_t VFSCreateFile(const std::string& path, const std::string& editorName,
                           const std::string& description);
bool VFS_CreateDir(const std::string& path);
// Does not clear the code, and answers false while it is set.
bool VFS_IsDirectory(const std::string& path);
bool VFS_FileExists(const std::string& path);
bool VFS_DirectoryExists(const std::string& path);
bool VFS_IsValidPath(const std::string& path);
bool VFS_DeleteFile(const std::string& path, bool toRecycleBin);
bool VFS_DeleteDir(const std::string& path, bool toRecycleBin);
bool VFS_RenameFile(const std::string& path, const std::string& newName);
// -1 on an unknown drive or a missing item.
std::int32_t VFS_FileSizeByName(const std::string& path);
void VFS_GetFileAttributesByName(const std::string& path, TVFSFileInfo& info);
void VFS_SetFileAttributesByName(const std::string& path, const TVFSFileInfo& info);
// Searches. The record must start zero-filled. After the search VFS_FindClose ends it and also
// releases the record's FileSystem reference (and clears it), so the record may be dropped. A
// record reused without VFS_FindClose is closed through the file system that made it first.
std::int32_t VFS_FindFirst(const std::string& pattern, std::int32_t attr,
                           TVFS_SearchRec& searchRec);
std::int32_t VFS_FindNext(TVFS_SearchRec& searchRec);
void VFS_FindClose(TVFS_SearchRec& searchRec);
std::string VFS_GetExternalPathForFile(const std::string& path);
// The file system's answer, with code 2 when it refused; restoredPath (optional) receives the
// restored path.
bool VFS_RestoreFromRecycleBin(const std::string& path, std::string* restoredPath = nullptr);
bool VFS_GetShortcutInfo(const std::string& path, std::string& connection, std::string& target);
bool VFS_ResolveShortCut(const std::string& path, std::string& target);
// Resolve the path's file system only; they make and change nothing.
void VFS_MakeShortCut(const std::string& path, const std::string& target);
void VFS_UpdateShortCut(const std::string& path, const std::string& target);

}  // namespace qev
