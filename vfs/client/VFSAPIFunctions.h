// The program's VFSAPI_ exports: name, result and arguments of each, in one list that both the
// program (its definitions must match) and the client binding (its pointer types) are made from.
//
// Conventions of every export:
//  - texts in: zero-terminated UTF-8; texts out: a caller buffer of kVFSAPIBufferSize bytes (1024)
//    that receives at most 1023 bytes and a terminator, cut at a character boundary; a null
//    buffer is left alone;
//  - Bool8 results and arguments: 0 false, 1 true (any non-zero argument counts as true);
//  - F: the caller's TVFSFile; T: the caller's TVFSTextRec; SR: the caller's TVFS_SearchRec,
//    zero-filled before VFSAPI_VFS_FindFirst; Info: the caller's TVFSFileInfo;
//  - a stream handle is made by VFSAPI_VFS_StreamCreate and freed only by
//    VFSAPI_VFS_StreamDestroy; it is opaque;
//  - Failed: the caller's one-byte Boolean that receives the result; Options is not used;
//  - failures are reported through VFSAPI_VFS_IOResult (2: not found or refused).
#pragma once

#include <cstddef>
#include <cstdint>

#include "rtl/abi/AbiTypes.h"
#include "vfs/abi/VirtualFileSystem.h"
#include "vfs/abi/VFSFileRecords.h"

namespace qev {
// The size a caller must give every char* result buffer in the list below. The exports take no
// length argument, so a shorter buffer cannot be noticed on the other side of the call. The
// terminator is included: a text of 1022 one-byte characters followed by a two-byte character is
// cut to 1022 bytes, because the last character would need byte 1024, where the terminator must
// still fit. The value is compiled into the program and into each client, so changing it means
// rebuilding both together.
constexpr std::size_t kVFSAPIBufferSize = 1024;
}

// X(result, name without "VFSAPI_", (arguments))
#define QEV_VFSAPI_EXPORTS(X)                                                                    \
    X(qev::Bool8, VFS_MapVirtualDrive,                                                           \
      (const char* connectionString, const char* preferredName, char* driveNameBuf))             \
    X(void, VFS_UnMapVirtualDrive, (const char* driveName))                                      \
    X(void, VFS_RenameVirtualDrive,                                                              \
      (const char* oldName, const char* preferredName, char* newNameBuf))                        \
    X(std::int32_t, VFS_GetMappedDriveCount, ())                                                 \
    X(void, VFS_GetMappedDriveName, (std::int32_t index, char* nameBuf))                         \
    X(void, VFS_GetExternalPathForDrive, (const char* driveName, char* pathBuf))                 \
    X(qev::Bool8, VFS_CreateStorageDevice, (const char* connectionString))                       \
    X(std::int32_t, VFS_IOResult, ())                                                            \
    X(void, VFS_ProcessPath, (const char* path, char* driveBuf, char* dirBuf, char* nameBuf))    \
    X(void, VFS_MakePath, (const char* drive, const char* dir, const char* name, char* pathBuf)) \
    X(void, VFS_ChangeFileName, (const char* path, const char* newName, char* pathBuf))          \
    X(void, VFS_PreviousFolder, (const char* path, char* pathBuf))                               \
    X(void, VFS_ExtractFileDrive, (const char* path, char* buf))                                 \
    X(void, VFS_ExtractFileDir, (const char* path, char* buf))                                   \
    X(void, VFS_ExtractFilePath, (const char* path, char* buf))                                  \
    X(void, VFS_ExtractFileName, (const char* path, char* buf))                                  \
    X(void, VFS_ExtractFileExt, (const char* path, char* buf))                                   \
    X(void, VFS_ExpandRelativePath, (const char* base, const char* relative, char* pathBuf))     \
    X(void, VFS_ExtractRelativePath, (const char* base, const char* dest, char* pathBuf))        \
    X(void, VFS_GetFullPathForFile, (const char* path, char* buf))                               \
    X(void, VFS_GetFullPathDisplay, (const char* path, char* buf))                               \
    X(void, VFS_GetExternalPathForFile, (const char* path, char* buf))                           \
    X(qev::Bool8, VFS_IsNullAddress, (const char* path))                                         \
    X(qev::Bool8, VFS_IsVFSFileName, (const char* path))                                         \
    X(void, VFSCreateFile, (const char* path, const char* editorName, const char* description))  \
    X(qev::Bool8, VFS_CreateDir, (const char* path))                                             \
    X(qev::Bool8, VFS_FileExists, (const char* path))                                            \
    X(qev::Bool8, VFS_DirectoryExists, (const char* path))                                       \
    X(qev::Bool8, VFS_IsValidPath, (const char* path))                                           \
    X(qev::Bool8, VFS_DeleteFile, (const char* path, qev::Bool8 toRecycleBin))                   \
    X(qev::Bool8, VFS_DeleteDir, (const char* path, qev::Bool8 toRecycleBin))                    \
    X(qev::Bool8, VFS_RenameFile, (const char* path, const char* newName))                       \
    X(std::int32_t, VFS_FileSizeByName, (const char* path))                                      \
    X(void, VFS_GetFileAttributesByName, (const char* path, qev::TVFSFileInfo* info))            \
    X(void, VFS_SetFileAttributesByName, (const char* path, const qev::TVFSFileInfo* info))      \
    X(std::int32_t, VFS_FindFirst,                                                               \
      (const char* pattern, std::int32_t attr, qev::TVFS_SearchRec* searchRec))                  \
    X(std::int32_t, VFS_FindNext, (qev::TVFS_SearchRec * searchRec))                             \
    X(void, VFS_FindClose, (qev::TVFS_SearchRec * searchRec))                                    \
    X(void, VFS_RestoreFromRecycleBin, (const char* path))                                       \
    X(qev::Bool8, VFS_GetShortcutInfo, (const char* path, char* connectionBuf, char* targetBuf)) \
    X(void, VFS_ResolveShortCut, (const char* path, char* targetBuf))                            \
    X(void, VFS_MakeShortCut, (const char* path, const char* target))                            \
    X(void, VFS_UpdateShortCut, (const char* path, const char* target))                          \
    X(qev::Bool8, VFSAssignFile, (qev::TVFSFile * f, const char* name))                          \
    X(void, VFS_Reset, (qev::TVFSFile * f))                                                      \
    X(void, VFS_Rewrite, (qev::TVFSFile * f, const char* editorName))                            \
    X(void, VFSBlockRead,                                                                        \
      (qev::TVFSFile * f, void* buffer, std::int32_t count, std::int32_t* read))                 \
    X(void, VFSBlockWrite,                                                                       \
      (qev::TVFSFile * f, const void* buffer, std::int32_t count, std::int32_t* written))        \
    X(void, VFS_Seek, (qev::TVFSFile * f, std::int32_t offset, std::int32_t origin))             \
    X(void, VFS_Truncate, (qev::TVFSFile * f))                                                   \
    X(std::int32_t, VFS_FilePos, (qev::TVFSFile * f))                                            \
    X(std::int32_t, VFS_FileSize, (qev::TVFSFile * f))                                           \
    X(qev::Bool8, VFS_EOF, (qev::TVFSFile * f))                                                  \
    X(void, VFSCloseFile, (qev::TVFSFile * f))                                                   \
    X(void, VFSAssign, (qev::TVFSTextRec * t, const char* name))                                 \
    X(void*, VFS_StreamCreate, (const char* fileName, std::int32_t mode))                        \
    X(void, VFS_StreamDestroy, (void* stream))                                                   \
    X(std::int32_t, VFS_StreamRead, (void* stream, void* buffer, std::int32_t count))            \
    X(std::int32_t, VFS_StreamWrite, (void* stream, const void* buffer, std::int32_t count))     \
    X(std::int32_t, VFS_StreamSeek, (void* stream, std::int32_t offset, std::int32_t origin))    \
    X(void, VFS_StreamSetSize, (void* stream, std::int32_t size))                                \
    X(void, VFS_StreamLoadFromFile, (void* stream, const char* osPath))                          \
    X(void, VFS_StreamSaveToFile, (void* stream, const char* osPath))                            \
    X(void, CopyFileToVFSFile, (const char* osPath, const char* vfsPath, const char* unused))    \
    X(void, CopyVFSFileToFile, (const char* vfsPath, const char* osPath))                        \
    X(void, VFS_CopyFile, (const char* source, const char* destFolder, char* newNameBuf))        \
    X(void, VFS_CopyLink, (const char* source, const char* destFolder, char* newNameBuf))        \
    X(void, VFS_MoveFile, (const char* source, const char* destFolder, char* newNameBuf))        \
    X(void, VFS_ExportToFile, (const char* source, const char* targetFile, char* newNameBuf))    \
    X(void, VFS_ImportFile,                                                                      \
      (const char* source, const char* destFolder, qev::Bool8 makeLink, qev::Bool8 option,       \
       qev::Bool8 import, char* newNameBuf))                                                     \
    X(void, VFS_CopyFileEx,                                                                      \
      (const char* source, const char* destFolder, qev::Bool8* failed, const void* options,      \
       qev::Bool8 copyFlag, char* newNameBuf))                                                   \
    X(void, VFS_CopyLinkEx,                                                                      \
      (const char* source, const char* destFolder, qev::Bool8* failed, const void* options,      \
       qev::Bool8 copyFlag, char* newNameBuf))                                                   \
    X(void, VFS_MoveFileEx,                                                                      \
      (const char* source, const char* destFolder, qev::Bool8* failed, const void* options,      \
       qev::Bool8 copyFlag, char* newNameBuf))                                                   \
    X(void, VFS_ExportToFileEx,                                                                  \
      (const char* source, const char* targetFile, qev::Bool8* failed, const void* options,      \
       qev::Bool8 copyFlag, char* newNameBuf))                                                   \
    X(void, VFS_ImportFileEx,                                                                    \
      (const char* source, const char* destFolder, qev::Bool8* failed, const void* options,      \
       qev::Bool8 copyFlag, qev::Bool8 import, qev::Bool8 makeLink, char* newNameBuf))

// The program's definitions must have exactly these types.
#define QEV_VFSAPI_DECLARE(result, name, args) QEV_EXPORT result VFSAPI_##name args;
extern "C" {
// Turns each list entry into a prototype: X(std::int32_t, VFS_IOResult, ()) declares std::int32_t
// VFSAPI_VFS_IOResult(). C linkage keeps that plain name in the symbol table, which the client's
// lookup by text depends on. It also rules out overloads, so a C-linkage definition that sees this
// header and differs in its arguments does not compile. The lookup itself compares names only:
// after a change to an entry's arguments, a client built with the old list still binds and then
// calls with the wrong types, so both sides must be rebuilt. The block lies outside namespace qev,
// which is why the list spells out qev:: in its types.
QEV_VFSAPI_EXPORTS(QEV_VFSAPI_DECLARE)
}
#undef QEV_VFSAPI_DECLARE
