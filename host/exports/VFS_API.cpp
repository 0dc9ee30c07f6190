// The VFSAPI_ exports (types and conventions in vfs/client/VFSAPIFunctions.h): each converts its
// texts, calls the virtual-file-system function of the same meaning and copies text results
// into the caller's buffer, never more than kVFSAPIBufferSize bytes with the terminator.
#include <string>

#include "vfs/VFS.h"
#include "vfs/client/VFSAPIFunctions.h"
#include "vfs/files/VFSCopier.h"
#include "vfs/files/VFSFile.h"
#include "vfs/files/VFSStream.h"
#include "vfs/files/VFSTextFile.h"

namespace {

using namespace qev;

// An omitted text reaches the virtual-file-system functions as an empty one, because std::string
// must not be built from null.
std::string S(const char* p) { return p ? std::string(p) : std::string(); }
// The pointer carries no length, so each result buffer must really have room for kVFSAPIBufferSize
// bytes, however short the expected text is.
void Out(char* buf, const std::string& text) { CopyToBuffer(buf, kVFSAPIBufferSize, text); }
Bool8 B(bool v) { return v ? 1 : 0; }
// The flag is optional: a caller that passes null simply isn't told. Otherwise exactly 0 or 1 is
// stored.
void SetFailed(Bool8* failed, bool value) {
    if (failed) *failed = B(value);
}
// The cast checks nothing, so the handle has to be one that VFSAPI_VFS_StreamCreate returned and
// that has not been destroyed. Null stays null, which the callers test for.
TVFS_Stream* StreamOf(void* handle) { return static_cast<TVFS_Stream*>(handle); }

using Entry = void (*)(const std::string&, const std::string&, const void*, bool, bool&,
                       std::string&);

// Shared body of the four Ex exports whose functions have the Entry signature. The locals are
// needed because a Bool8 and a char buffer cannot bind to the bool and string references the
// functions fill.
void CopyJob(Entry entry, const char* source, const char* dest, Bool8* failed, const void* options,
             Bool8 copyFlag, char* newNameBuf) {
    // Starting from false means that a function which leaves the flag alone is reported as not
    // failed.
    bool f = false;
    std::string newName;
    entry(S(source), S(dest), options, copyFlag != 0, f, newName);
    SetFailed(failed, f);
    // The name is copied out even after a failure, so the caller must look at the flag before
    // using it.
    Out(newNameBuf, newName);
}

}  // namespace

extern "C" {

// The drive name is written whatever the outcome; only the returned byte tells whether the mapping
// succeeded.
Bool8 VFSAPI_VFS_MapVirtualDrive(const char* connectionString, const char* preferredName,
                                 char* driveNameBuf) {
    std::string drive;
    const bool ok = VFS_MapVirtualDrive(S(connectionString), S(preferredName), drive);
    Out(driveNameBuf, drive);
    return B(ok);
}

void VFSAPI_VFS_UnMapVirtualDrive(const char* driveName) { VFS_UnMapVirtualDrive(S(driveName)); }

void VFSAPI_VFS_RenameVirtualDrive(const char* oldName, const char* preferredName,
                                   char* newNameBuf) {
    Out(newNameBuf, VFS_RenameVirtualDrive(S(oldName), S(preferredName)));
}

std::int32_t VFSAPI_VFS_GetMappedDriveCount() { return VFS_GetMappedDriveCount(); }

// The index goes on as given, with no comparison here against the mapped drive count.
void VFSAPI_VFS_GetMappedDriveName(std::int32_t index, char* nameBuf) {
    Out(nameBuf, VFS_GetMappedDriveName(index));
}

void VFSAPI_VFS_GetExternalPathForDrive(const char* driveName, char* pathBuf) {
    Out(pathBuf, VFS_GetExternalPathForDrive(S(driveName)));
}

Bool8 VFSAPI_VFS_CreateStorageDevice(const char* connectionString) {
    return B(VFS_CreateStorageDevice(S(connectionString)));
}

std::int32_t VFSAPI_VFS_IOResult() { return VFS_IOResult(); }

// All parts are gathered before the first buffer is written, so path may share its memory with one
// of the buffers. The three buffers must be distinct, each of the full size.
void VFSAPI_VFS_ProcessPath(const char* path, char* driveBuf, char* dirBuf, char* nameBuf) {
    const TVFSPathParts parts = VFS_ProcessPath(S(path));
    Out(driveBuf, parts.drive);
    Out(dirBuf, parts.dir);
    Out(nameBuf, parts.name);
}

void VFSAPI_VFS_MakePath(const char* drive, const char* dir, const char* name, char* pathBuf) {
    Out(pathBuf, VFS_MakePath(S(drive), S(dir), S(name)));
}

void VFSAPI_VFS_ChangeFileName(const char* path, const char* newName, char* pathBuf) {
    Out(pathBuf, VFS_ChangeFileName(S(path), S(newName)));
}

void VFSAPI_VFS_PreviousFolder(const char* path, char* pathBuf) {
    Out(pathBuf, VFS_PreviousFolder(S(path)));
}
void VFSAPI_VFS_ExtractFileDrive(const char* path, char* buf) {
    Out(buf, VFS_ExtractFileDrive(S(path)));
}
void VFSAPI_VFS_ExtractFileDir(const char* path, char* buf) {
    Out(buf, VFS_ExtractFileDir(S(path)));
}
void VFSAPI_VFS_ExtractFilePath(const char* path, char* buf) {
    Out(buf, VFS_ExtractFilePath(S(path)));
}
void VFSAPI_VFS_ExtractFileName(const char* path, char* buf) {
    Out(buf, VFS_ExtractFileName(S(path)));
}
void VFSAPI_VFS_ExtractFileExt(const char* path, char* buf) {
    Out(buf, VFS_ExtractFileExt(S(path)));
}

void VFSAPI_VFS_ExpandRelativePath(const char* base, const char* relative, char* pathBuf) {
    Out(pathBuf, VFS_ExpandRelativePath(S(base), S(relative)));
}

void VFSAPI_VFS_ExtractRelativePath(const char* base, const char* dest, char* pathBuf) {
    Out(pathBuf, VFS_ExtractRelativePath(S(base), S(dest)));
}

void VFSAPI_VFS_GetFullPathForFile(const char* path, char* buf) {
    Out(buf, VFS_GetFullPathForFile(S(path)));
}
void VFSAPI_VFS_GetFullPathDisplay(const char* path, char* buf) {
    Out(buf, VFS_GetFullPathDisplay(S(path)));
}
void VFSAPI_VFS_GetExternalPathForFile(const char* path, char* buf) {
    Out(buf, VFS_GetExternalPathForFile(S(path)));
}
Bool8 VFSAPI_VFS_IsNullAddress(const char* path) { return B(VFS_IsNullAddress(S(path))); }
Bool8 VFSAPI_VFS_IsVFSFileName(const char* path) { return B(VFS_IsVFSFileName(S(path))); }

// The export has no result, so a failed creation is not reported by this call; the cast marks the
// value as dropped on purpose.
void VFSAPI_VFSCreateFile(const char* path, const char* editorName, const char* description) {
    (void)VFSCreateFile(S(path), S(editorName), S(description));
}

Bool8 VFSAPI_VFS_CreateDir(const char* path) { return B(VFS_CreateDir(S(path))); }
Bool8 VFSAPI_VFS_FileExists(const char* path) { return B(VFS_FileExists(S(path))); }
Bool8 VFSAPI_VFS_DirectoryExists(const char* path) { return B(VFS_DirectoryExists(S(path))); }
Bool8 VFSAPI_VFS_IsValidPath(const char* path) { return B(VFS_IsValidPath(S(path))); }
// Any nonzero byte counts as true, so callers whose true is 255 get the same behaviour as those
// that pass 1.
Bool8 VFSAPI_VFS_DeleteFile(const char* path, Bool8 toRecycleBin) {
    return B(VFS_DeleteFile(S(path), toRecycleBin != 0));
}
Bool8 VFSAPI_VFS_DeleteDir(const char* path, Bool8 toRecycleBin) {
    return B(VFS_DeleteDir(S(path), toRecycleBin != 0));
}
Bool8 VFSAPI_VFS_RenameFile(const char* path, const char* newName) {
    return B(VFS_RenameFile(S(path), S(newName)));
}
std::int32_t VFSAPI_VFS_FileSizeByName(const char* path) { return VFS_FileSizeByName(S(path)); }

// A null record is tested here because it could not be bound to the reference; the call then does
// nothing.
void VFSAPI_VFS_GetFileAttributesByName(const char* path, TVFSFileInfo* info) {
    if (info) VFS_GetFileAttributesByName(S(path), *info);
}

void VFSAPI_VFS_SetFileAttributesByName(const char* path, const TVFSFileInfo* info) {
    if (info) VFS_SetFileAttributesByName(S(path), *info);
}

// FindNext and FindClose receive nothing but this record, so the caller must keep it and pass the
// same one to them. Without a record no search starts and the result is -1.
std::int32_t VFSAPI_VFS_FindFirst(const char* pattern, std::int32_t attr,
                                  TVFS_SearchRec* searchRec) {
    return searchRec ? VFS_FindFirst(S(pattern), attr, *searchRec) : -1;
}

std::int32_t VFSAPI_VFS_FindNext(TVFS_SearchRec* searchRec) {
    return searchRec ? VFS_FindNext(*searchRec) : -1;
}

void VFSAPI_VFS_FindClose(TVFS_SearchRec* searchRec) {
    if (searchRec) VFS_FindClose(*searchRec);
}

void VFSAPI_VFS_RestoreFromRecycleBin(const char* path) {
    (void)VFS_RestoreFromRecycleBin(S(path));
}

// Both texts are copied out even when the result is 0, unlike VFSAPI_VFS_ResolveShortCut, which
// then leaves its buffer alone.
Bool8 VFSAPI_VFS_GetShortcutInfo(const char* path, char* connectionBuf, char* targetBuf) {
    std::string connection, target;
    const bool ok = VFS_GetShortcutInfo(S(path), connection, target);
    Out(connectionBuf, connection);
    Out(targetBuf, target);
    return B(ok);
}

void VFSAPI_VFS_ResolveShortCut(const char* path, char* targetBuf) {
    std::string target;
    // On failure the buffer keeps its old content and nothing is returned, so a caller can only
    // notice by presetting it, for example to an empty text.
    if (VFS_ResolveShortCut(S(path), target)) Out(targetBuf, target);
}

void VFSAPI_VFS_MakeShortCut(const char* path, const char* target) {
    VFS_MakeShortCut(S(path), S(target));
}
void VFSAPI_VFS_UpdateShortCut(const char* path, const char* target) {
    VFS_UpdateShortCut(S(path), S(target));
}

// The record is the caller's memory and is used in place. The null test comes first, so a missing
// record gives 0 without being dereferenced.
Bool8 VFSAPI_VFSAssignFile(TVFSFile* f, const char* name) {
    return B(f && VFSAssignFile(*f, S(name)));
}

void VFSAPI_VFS_Reset(TVFSFile* f) {
    if (f) VFS_Reset(*f);
}

void VFSAPI_VFS_Rewrite(TVFSFile* f, const char* editorName) {
    if (f) VFS_Rewrite(*f, S(editorName));
}

void VFSAPI_VFSBlockRead(TVFSFile* f, void* buffer, std::int32_t count, std::int32_t* read) {
    // Starting at 0 gives *read a defined value even when the file or the buffer is null and no
    // read takes place. The count itself is passed on unchecked.
    std::int32_t n = 0;
    if (f && buffer) VFSBlockRead(*f, buffer, count, n);
    if (read) *read = n;
}

void VFSAPI_VFSBlockWrite(TVFSFile* f, const void* buffer, std::int32_t count,
                          std::int32_t* written) {
    std::int32_t n = 0;
    if (f && buffer) VFSBlockWrite(*f, buffer, count, n);
    // As with reading, the count is stored only if the caller gave a place for it, and it is 0
    // when nothing was attempted.
    if (written) *written = n;
}

void VFSAPI_VFS_Seek(TVFSFile* f, std::int32_t offset, std::int32_t origin) {
    if (f) VFS_Seek(*f, offset, origin);
}

void VFSAPI_VFS_Truncate(TVFSFile* f) {
    if (f) VFS_Truncate(*f);
}

// A null file gives 0 here and for the size, which a caller cannot tell from the start of a file
// or an empty one.
std::int32_t VFSAPI_VFS_FilePos(TVFSFile* f) { return f ? VFS_FilePos(*f) : 0; }
std::int32_t VFSAPI_VFS_FileSize(TVFSFile* f) { return f ? VFS_FileSize(*f) : 0; }
// A null file counts as being at its end, so a loop that reads until the end stops at once instead
// of running forever.
Bool8 VFSAPI_VFS_EOF(TVFSFile* f) { return B(!f || VFS_EOF(*f)); }

void VFSAPI_VFSCloseFile(TVFSFile* f) {
    if (f) VFSCloseFile(*f);
}

void VFSAPI_VFSAssign(TVFSTextRec* t, const char* name) {
    if (t) VFSAssign(*t, S(name));
}

// The caller owns the stream until it passes the handle to VFSAPI_VFS_StreamDestroy. Only the low
// 16 bits of the mode are used: 0x10002 opens with 0x0002.
void* VFSAPI_VFS_StreamCreate(const char* fileName, std::int32_t mode) {
    return new TVFS_Stream(S(fileName), static_cast<std::uint16_t>(mode & 0xFFFF));
}

// The stream is deleted in the module that allocated it, so callers must not free the handle
// themselves. Null is harmless, and the handle is dead afterwards.
void VFSAPI_VFS_StreamDestroy(void* stream) { delete StreamOf(stream); }

std::int32_t VFSAPI_VFS_StreamRead(void* stream, void* buffer, std::int32_t count) {
    // The count must be tested before the cast to unsigned, where -1 would turn into 4294967295.
    if (!stream || !buffer || count <= 0) return 0;
    return static_cast<std::int32_t>(
        StreamOf(stream)->Read(buffer, static_cast<std::uint32_t>(count)));
}

std::int32_t VFSAPI_VFS_StreamWrite(void* stream, const void* buffer, std::int32_t count) {
    // The same guard as for reading: a zero or negative count writes nothing and returns 0.
    if (!stream || !buffer || count <= 0) return 0;
    return static_cast<std::int32_t>(
        StreamOf(stream)->Write(buffer, static_cast<std::uint32_t>(count)));
}

std::int32_t VFSAPI_VFS_StreamSeek(void* stream, std::int32_t offset, std::int32_t origin) {
    if (!stream) return 0;
    const std::int64_t position = StreamOf(stream)->Seek(offset, origin);
    // Positions beyond 32 bits are capped in the result only; the stream stays where it was moved.
    // A position of 3000000000 returns 2147483647, where a bare cast would give -1294967296.
    return position > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(position);
}

void VFSAPI_VFS_StreamSetSize(void* stream, std::int32_t size) {
    // A negative size is ignored, because as an unsigned 64-bit number -1 would ask for the
    // largest size there is.
    if (stream && size >= 0) StreamOf(stream)->SetSize(static_cast<std::uint64_t>(size));
}

void VFSAPI_VFS_StreamLoadFromFile(void* stream, const char* osPath) {
    // The outcome of loading is dropped, and saving below does the same, so neither export tells
    // the caller of a failure.
    if (stream) (void)StreamOf(stream)->LoadFromFile(S(osPath));
}

void VFSAPI_VFS_StreamSaveToFile(void* stream, const char* osPath) {
    if (stream) (void)StreamOf(stream)->SaveToFile(S(osPath));
}

// The unnamed last parameter is accepted and ignored; removing it would change the signature that
// callers rely on.
void VFSAPI_CopyFileToVFSFile(const char* osPath, const char* vfsPath, const char*) {
    CopyFileToVFSFile(S(osPath), S(vfsPath));
}

void VFSAPI_CopyVFSFileToFile(const char* vfsPath, const char* osPath) {
    CopyVFSFileToFile(S(vfsPath), S(osPath));
}

// This and the plain link, move and export forms return only the new name. Their Ex counterparts
// add the failure flag, the options and the copy flag.
void VFSAPI_VFS_CopyFile(const char* source, const char* destFolder, char* newNameBuf) {
    Out(newNameBuf, VFS_CopyFile(S(source), S(destFolder)));
}

void VFSAPI_VFS_CopyLink(const char* source, const char* destFolder, char* newNameBuf) {
    Out(newNameBuf, VFS_CopyLink(S(source), S(destFolder)));
}

void VFSAPI_VFS_MoveFile(const char* source, const char* destFolder, char* newNameBuf) {
    Out(newNameBuf, VFS_MoveFile(S(source), S(destFolder)));
}

void VFSAPI_VFS_ExportToFile(const char* source, const char* targetFile, char* newNameBuf) {
    Out(newNameBuf, VFS_ExportToFile(S(source), S(targetFile)));
}

// The unnamed flag between makeLink and import is ignored but holds its position. Here makeLink
// precedes import, while in the Ex form it follows, and the compiler would not notice a swap since
// both are Bool8.
void VFSAPI_VFS_ImportFile(const char* source, const char* destFolder, Bool8 makeLink, Bool8,
                           Bool8 import, char* newNameBuf) {
    Out(newNameBuf, VFS_ImportFile(S(source), S(destFolder), makeLink != 0, nullptr, import != 0));
}

void VFSAPI_VFS_CopyFileEx(const char* source, const char* destFolder, Bool8* failed,
                           const void* options, Bool8 copyFlag, char* newNameBuf) {
    // The address must match Entry exactly, so a change to the function's parameters stops the
    // build here. The options pointer passes through uninterpreted.
    CopyJob(&VFS_CopyFileEx, source, destFolder, failed, options, copyFlag, newNameBuf);
}

void VFSAPI_VFS_CopyLinkEx(const char* source, const char* destFolder, Bool8* failed,
                           const void* options, Bool8 copyFlag, char* newNameBuf) {
    CopyJob(&VFS_CopyLinkEx, source, destFolder, failed, options, copyFlag, newNameBuf);
}

void VFSAPI_VFS_MoveFileEx(const char* source, const char* destFolder, Bool8* failed,
                           const void* options, Bool8 copyFlag, char* newNameBuf) {
    CopyJob(&VFS_MoveFileEx, source, destFolder, failed, options, copyFlag, newNameBuf);
}

void VFSAPI_VFS_ExportToFileEx(const char* source, const char* targetFile, Bool8* failed,
                               const void* options, Bool8 copyFlag, char* newNameBuf) {
    CopyJob(&VFS_ExportToFileEx, source, targetFile, failed, options, copyFlag, newNameBuf);
}

void VFSAPI_VFS_ImportFileEx(const char* source, const char* destFolder, Bool8* failed,
                             const void* options, Bool8 copyFlag, Bool8 import, Bool8 makeLink,
                             char* newNameBuf) {
    // Import takes two more flags than Entry allows, so the steps of CopyJob are repeated here and
    // have to be kept in line with it.
    bool f = false;
    std::string newName;
    VFS_ImportFileEx(S(source), S(destFolder), options, copyFlag != 0, import != 0, makeLink != 0,
                     f, newName);
    SetFailed(failed, f);
    Out(newNameBuf, newName);
}

}  // extern "C"
