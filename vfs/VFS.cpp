/*
 * Path-based file operations that ask the current drive manager for the file system serving a path
 * and hand it the call with the whole path, drive name included. Two global pointers name the
 * managers in use; the service objects set them when made and clear them when freed, and without a
 * drive manager each lookup fails. Failures travel through one shared code that operations may
 * clear, set or consume, so nested calls decide what a caller reads afterwards. The existence,
 * delete and rename functions swallow the code of an unknown drive, while the size, attribute,
 * create and restore functions leave it for the caller.
 */
#include "VFS.h"

#include "rtl/Rt_Util.h"

namespace qev {
namespace {

// A code stays here until it is read through VFS_IOResult, cleared or overwritten, so a function
// that does not clear first can still see the failure of an earlier operation.
std::int32_t g_result = 0;
// Both pointers are borrowed; the service objects own the managers. The first service made sets
// its pointer and is the one that resets it.
TVFSFileSystemManager* g_fileSystems = nullptr;
TVFSDriveManager* g_drives = nullptr;

constexpr std::int32_t kNotFound = 2;
constexpr std::int32_t kDriveNotMapped = -1;

void ClearResult() { g_result = 0; }

// Lookup for the Boolean operations: an unknown drive gives none and leaves the code at 0.
ComPtr<IVirtualFileSystem> QuietFileSystemForPath(const std::string& path) {
    ClearResult();
    ComPtr<IVirtualFileSystem> fs = GetFileSystemForPath(path);
    // The read both tests and resets: an unknown drive has just set 2, which is returned here
    // while the code goes back to 0.
    if (VFS_IOResult() != 0) return {};
    return fs;
}

std::string FromBuffer(char (&buffer)[kVfsPathBufferSize]) {
    // The terminator is forced because the file system filled the buffer: of N bytes at most N-1
    // characters come back, and a text without an end is cut there instead of being read past the
    // array.
    buffer[kVfsPathBufferSize - 1] = '\0';
    return std::string(buffer);
}

}  // namespace

TVFSFileSystemManagerService::TVFSFileSystemManagerService(const std::string& systemFolder,
                                                           LibraryLoader* loader)
    : manager_(std::make_unique<TVFSFileSystemManager>(systemFolder, loader)) {
    if (!g_fileSystems) g_fileSystems = manager_.get();
}

TVFSFileSystemManagerService::~TVFSFileSystemManagerService() {
    // This body runs before manager_ is freed, so the global is already null while the plug-ins
    // are unloaded. The comparison keeps a second, unused service from switching off the first.
    if (g_fileSystems == manager_.get()) g_fileSystems = nullptr;
}

TVFSDriveManagerService::TVFSDriveManagerService() {
    if (!g_fileSystems) return;
    // The drive manager is tied to the file-system manager the global names at this moment and
    // keeps a reference to it, so that one must be freed later.
    manager_ = std::make_unique<TVFSDriveManager>(*g_fileSystems);
    if (!g_drives) g_drives = manager_.get();
}

TVFSDriveManagerService::~TVFSDriveManagerService() {
    if (g_drives && g_drives == manager_.get()) g_drives = nullptr;
}

// drives_ is made after fileSystems_ because it is declared after it. With the two members swapped
// it would find no file-system manager and serve nothing.
TVFSSession::TVFSSession(const std::string& systemFolder, LibraryLoader* loader)
    : fileSystems_(systemFolder, loader) {}

TVFSFileSystemManager* VFSFileSystemManager() { return g_fileSystems; }
TVFSDriveManager* VFSDriveManager() { return g_drives; }

std::int32_t VFS_IOResult() { return std::exchange(g_result, 0); }
void VFS_SetIOResult(std::int32_t code) { g_result = code; }
std::int32_t VFS_PeekIOResult() { return g_result; }

ComPtr<IVirtualFileSystem> GetFileSystemForPath(const std::string& path) {
    ComPtr<IVirtualFileSystem> fs;
    if (TVFSDriveManager* drives = VFSDriveManager()) fs = drives->ResolvePath(path);
    // A missing drive manager and an unmapped drive end alike, with 2. Success leaves the code as
    // it was, so callers that want a fresh answer clear it before calling.
    if (!fs) g_result = kNotFound;
    return fs;
}

bool VFS_MapVirtualDrive(const std::string& connectionString, const std::string& preferredName,
                         std::string& driveName) {
    driveName.clear();
    TVFSDriveManager* drives = VFSDriveManager();
    return drives && drives->MapDrive(connectionString, preferredName, driveName);
}

void VFS_UnMapVirtualDrive(const std::string& driveName) {
    if (driveName.empty()) return;
    if (TVFSDriveManager* drives = VFSDriveManager()) drives->UnmapDrive(driveName);
}

std::string VFS_RenameVirtualDrive(const std::string& oldName, const std::string& preferredName) {
    TVFSDriveManager* drives = VFSDriveManager();
    return drives ? drives->RenameDrive(oldName, preferredName) : std::string();
}

bool VFS_IsVFSFileName(const std::string& path) {
    // Only the drive has to be mapped; the item itself need not exist. The lookup bypasses
    // GetFileSystemForPath, which would set the code to 2 for an unknown drive.
    const std::string drive = VFS_ProcessPath(path).drive;
    TVFSDriveManager* drives = VFSDriveManager();
    return !drive.empty() && drives && drives->IsDriveMapped(drive);
}

std::string VFS_GetExternalPathForDrive(const std::string& driveName) {
    if (driveName.empty()) return std::string();
    ClearResult();
    // The colon makes a path of the name: "Data" is looked up as "Data:". A one-letter name such
    // as "C" becomes "C:", which the drive manager gives to the default file system.
    ComPtr<IVirtualFileSystem> fs = GetFileSystemForPath(driveName + ":");
    if (!fs) {
        // Replaces the 2 that the failed lookup has just set.
        g_result = kDriveNotMapped;
        return std::string();
    }
    const char* text = fs->GetExternalPath();
    return text ? std::string(text) : std::string();
}

bool VFS_CreateStorageDevice(const std::string& connectionString) {
    TVFSFileSystemManager* fileSystems = VFSFileSystemManager();
    return fileSystems && fileSystems->CreateStorage(connectionString);
}

int VFS_GetMappedDriveCount() {
    TVFSDriveManager* drives = VFSDriveManager();
    return drives ? drives->MappedDriveCount() : 0;
}

std::string VFS_GetMappedDriveName(int index) {
    TVFSDriveManager* drives = VFSDriveManager();
    return drives ? drives->MappedDriveName(index) : std::string();
}

std::int32_t VFSCreateFile(const std::string& path, const std::string& editorName,
                           const std::string& description) {
    ClearResult();
    ComPtr<IVirtualFileSystem> fs = GetFileSystemForPath(path);
    if (!fs) return -1;
    TVFSFileInfo info{};
    VfsSetString(info.EditorName, editorName);
    VfsSetString(info.Description, description);
    // A folder is told by the editor name alone, in either case of letters; other names leave the
    // attributes at 0.
    if (SameTextNoCase(editorName, "Folder")) info.Attributes = kVfsAttrFolder;
    // A refusal shows in the code, not in the returned ID, which is whatever the file system left
    // in the zero-filled record.
    if (!fs->CreateFile(path.c_str(), &info)) g_result = kNotFound;
    return info.ID;
}

bool VFS_CreateDir(const std::string& path) {
    if (path.empty()) return false;
    const std::string folder = ExcludeTrailingBackslashVFS(path);
    (void)VFSCreateFile(folder, "Folder", std::string());
    // Success is judged by looking, so a folder that was there before also answers true. The check
    // clears the code first, so a 2 left by a refused creation is gone afterwards.
    return VFS_DirectoryExists(folder);
}

bool VFS_IsDirectory(const std::string& path) {
    ComPtr<IVirtualFileSystem> fs = GetFileSystemForPath(path);
    // A code left by an earlier call makes this false even for a real folder. The callers below
    // therefore go through QuietFileSystemForPath first, which leaves the code at 0.
    if (!fs || g_result != 0) return false;
    TVFSFileInfo info{};
    (void)fs->GetFileInfo(path.c_str(), &info, kVfsMaskAttributes, 0);
    // The answer of GetFileInfo is not needed: if it fails and writes nothing, the zero-filled
    // attributes read as "no folder".
    return (info.Attributes & kVfsAttrFolder) != 0;
}

bool VFS_FileExists(const std::string& path) {
    ComPtr<IVirtualFileSystem> fs = QuietFileSystemForPath(path);
    // The path is resolved a second time inside VFS_IsDirectory, which relies on the code being 0
    // from the line above.
    return fs && !VFS_IsDirectory(path) && fs->FileExists(path.c_str());
}

bool VFS_DirectoryExists(const std::string& path) {
    ComPtr<IVirtualFileSystem> fs = QuietFileSystemForPath(path);
    return fs && VFS_IsDirectory(path) && fs->FileExists(path.c_str());
}

bool VFS_IsValidPath(const std::string& path) {
    ComPtr<IVirtualFileSystem> fs = QuietFileSystemForPath(path);
    return fs && fs->FileExists(path.c_str());
}

bool VFS_DeleteFile(const std::string& path, bool toRecycleBin) {
    ComPtr<IVirtualFileSystem> fs = QuietFileSystemForPath(path);
    if (!fs) return false;
    return toRecycleBin ? fs->DeleteToRecycleBin(path.c_str()) != 0
                        : fs->DeleteFile(path.c_str()) != 0;
}

bool VFS_DeleteDir(const std::string& path, bool toRecycleBin) {
    ComPtr<IVirtualFileSystem> fs = QuietFileSystemForPath(path);
    // The folder test is the one difference from VFS_DeleteFile, which passes on whatever kind of
    // item the path names. An item that is no folder gives false with the code at 0.
    if (!fs || !VFS_IsDirectory(path)) return false;
    return toRecycleBin ? fs->DeleteToRecycleBin(path.c_str()) != 0
                        : fs->DeleteFile(path.c_str()) != 0;
}

bool VFS_RenameFile(const std::string& path, const std::string& newName) {
    ComPtr<IVirtualFileSystem> fs = QuietFileSystemForPath(path);
    return fs && fs->RenameFile(path.c_str(), newName.c_str());
}

std::int32_t VFS_FileSizeByName(const std::string& path) {
    ClearResult();
    ComPtr<IVirtualFileSystem> fs = GetFileSystemForPath(path);
    if (!fs) return -1;
    TVFSFileInfo info{};
    if (!fs->GetFileInfo(path.c_str(), &info, kVfsMaskSize, 0)) {
        g_result = kNotFound;
        return -1;
    }
    return info.Size;
}

void VFS_GetFileAttributesByName(const std::string& path, TVFSFileInfo& info) {
    ClearResult();
    ComPtr<IVirtualFileSystem> fs = GetFileSystemForPath(path);
    // An unknown drive leaves info as the caller passed it, so the code has to be read before its
    // fields are used.
    if (fs && !fs->GetFileInfo(path.c_str(), &info, kVfsMaskAllButData, 0)) g_result = kNotFound;
}

void VFS_SetFileAttributesByName(const std::string& path, const TVFSFileInfo& info) {
    ClearResult();
    ComPtr<IVirtualFileSystem> fs = GetFileSystemForPath(path);
    if (!fs) return;
    // Name and ParentID go out only when they change: a file system may refuse renaming or
    // moving an item (a protected one) while it accepts a new description for it.
    std::uint32_t mask = kVfsMaskAllButData;
    TVFSFileInfo current{};
    if (fs->GetFileInfo(path.c_str(), &current, kVfsMaskAllButData, 0)) {
        // The two bits are dropped independently: with an equal name and a new ParentID only the
        // name bit goes, and the item is moved without a rename being asked for. If the current
        // values cannot be read, the full mask stays.
        if (VfsGetString(current.Name) == VfsGetString(info.Name)) mask &= ~kVfsFieldName;
        if (current.ParentID == info.ParentID) mask &= ~kVfsFieldParentID;
    }
    if (!fs->SetFileInfo(path.c_str(), &info, mask, 0)) g_result = kNotFound;
}

std::int32_t VFS_FindFirst(const std::string& pattern, std::int32_t attr,
                           TVFS_SearchRec& searchRec) {
    ClearResult();
    // A record that still holds a search is ended by the file system that made it first.
    CloseSearchThroughOwner(&searchRec);
    ComPtr<IVirtualFileSystem> fs = GetFileSystemForPath(pattern);
    if (!fs) return -1;
    return fs->FindFirst(pattern.c_str(), attr, &searchRec);
}

std::int32_t VFS_FindNext(TVFS_SearchRec& searchRec) {
    if (!searchRec.FileSystem) return -1;
    // The search continues on the file system held in the record, not on one looked up by path, so
    // renaming the drive in between does not disturb it. The result code is not touched.
    ComPtr<IVirtualFileSystem> fs =
        ComPtr<IInterface>(searchRec.FileSystem).As<IVirtualFileSystem>();
    if (!fs) return -1;
    return fs->FindNext(&searchRec);
}

void VFS_FindClose(TVFS_SearchRec& searchRec) { CloseSearchThroughOwner(&searchRec); }

std::string VFS_GetExternalPathForFile(const std::string& path) {
    ClearResult();
    ComPtr<IVirtualFileSystem> fs = GetFileSystemForPath(path);
    // The path serves only to choose the file system; the text returned belongs to that file
    // system and is the same for each of its files.
    const char* text = fs ? fs->GetExternalPath() : nullptr;
    return text ? std::string(text) : std::string();
}

bool VFS_RestoreFromRecycleBin(const std::string& path, std::string* restoredPath) {
    ClearResult();
    ComPtr<IVirtualFileSystem> fs = GetFileSystemForPath(path);
    if (!fs) return false;
    char buffer[kVfsPathBufferSize] = {};
    const bool ok = fs->RestoreFromRecycleBin(path.c_str(), buffer) != 0;
    // The export answers nothing: a refused restore (its name taken, or no such item) is told
    // through the code, as other refusals of a file system are.
    if (!ok) g_result = kNotFound;
    // The buffer began zero-filled, so a refusal that wrote nothing gives empty text. The caller's
    // string is overwritten in either case.
    if (restoredPath) *restoredPath = FromBuffer(buffer);
    return ok;
}

bool VFS_GetShortcutInfo(const std::string& path, std::string& connection, std::string& target) {
    ClearResult();
    connection.clear();
    target.clear();
    ComPtr<IVirtualFileSystem> fs = GetFileSystemForPath(path);
    if (!fs) return false;
    char connectionBuffer[kVfsPathBufferSize] = {};
    char pathBuffer[kVfsPathBufferSize] = {};
    const bool ok = fs->GetShortcutInfo(path.c_str(), connectionBuffer, pathBuffer) != 0;
    // Both texts are copied out even when the answer is false, so callers must go by the returned
    // value.
    connection = FromBuffer(connectionBuffer);
    target = FromBuffer(pathBuffer);
    return ok;
}

namespace {

bool IsShortcut(const std::string& path) {
    ComPtr<IVirtualFileSystem> fs = GetFileSystemForPath(path);
    TVFSFileInfo info{};
    return fs && fs->GetFileInfo(path.c_str(), &info, kVfsMaskAttributes, 0) &&
           (info.Attributes & kVfsAttrShortcut) != 0;
}

}  // namespace

bool VFS_ResolveShortCut(const std::string& path, std::string& target) {
    std::string connection, stored;
    // The call above clears the code before its lookup, so a code other than 0 here belongs to
    // this path.
    if (!VFS_GetShortcutInfo(path, connection, stored) || g_result != 0) return false;
    // A shortcut whose target is gone reports no path at all; read as a path it would name the
    // drive's root or the working folder.
    if (stored.empty() && IsShortcut(path)) return false;
    // An empty connection means the target needs no drive of its own, and the stored path is
    // handed back unchanged.
    if (connection.empty()) {
        target = stored;
        return true;
    }
    TVFSDriveManager* drives = VFSDriveManager();
    // The shortcut names a connection, not a drive, since drive names can differ between runs. If
    // that storage is mapped as "Data" and the stored path is "\Docs\A", the target becomes
    // "Data:\Docs\A"; if it is not mapped, the answer is false.
    const std::string drive = drives ? drives->FindDriveByConnection(connection) : std::string();
    if (drive.empty()) return false;
    target = drive + ":" + stored;
    // Not empty: the drive was found in the mappings just above, and nothing is unmapped in
    // between.
    ComPtr<IVirtualFileSystem> fs = drives->GetDriveFileSystem(drive);
    TVFSFileInfo info{};
    (void)fs->GetFileInfo(target.c_str(), &info, kVfsMaskAttributes, 0);
    // Only one step is followed: a target that is itself a shortcut gives false, though target is
    // already filled. If its attributes cannot be read they stay 0 and the answer is true.
    return (info.Attributes & kVfsAttrShortcut) == 0;
}

void VFS_MakeShortCut(const std::string& path, const std::string&) {
    // The code is the only outcome: 0 when the path has a file system, 2 when it has none.
    ClearResult();
    (void)GetFileSystemForPath(path);
}

void VFS_UpdateShortCut(const std::string& path, const std::string&) {
    ClearResult();
    (void)GetFileSystemForPath(path);
}

}  // namespace qev
