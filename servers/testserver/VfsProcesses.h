// The test server's processes on the program's virtual file system, through its VFSAPI_ exports
// as any server reaches them. Each logs one line "vfs" with "call" (the process), what it was
// given, what the export answered and "io", the result code read afterwards:
//   VfsMap(Connection|Name)      VFS_MapVirtualDrive: "result", "drive"
//   VfsUnmap(Drive)              VFS_UnMapVirtualDrive
//   VfsCreate(Connection)        VFS_CreateStorageDevice: "result"
//   VfsDrives                    "drives": each mapped drive as name=external path, ";" between
//   VfsCopy(Source|Dest), VfsMove(Source|Dest)   VFS_CopyFileEx, VFS_MoveFileEx: "failed", "name"
//   VfsDelete(Path|Recycle)      VFS_DeleteFile, to the recycle bin when Recycle=True: "result"
//   VfsRestore(Path)             VFS_RestoreFromRecycleBin
//   VfsExists(Path)              VFS_IsValidPath: "result"
//   VfsList(Pattern)             "items": name (and the former name of a recycled item after
//                                "="), ";" between
//   VfsRead(File)                a stream of the file: "content"
//   VfsWrite(File|Text|Kind)     a file variable rewritten with the kind (default "Text"), the
//                                text written and the file closed
//   VfsOpen(File)                the host opens the file as a document of its kind and shows it:
//                                "kind", "opened"
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rtl/abi/ClientServerInterface.h"

namespace qev::standin {

// True when process is one of the above; result then holds its result.
bool RunVfsProcess(std::string_view process, const char* parameters, IClient* client,
                   std::int32_t& result);

// True when file's drive is a mapped drive of the program.
bool IsOnMappedDrive(const std::string& file);

// The whole content of file read through the program's virtual file system; false when it could
// not be read.
bool ReadVfsContent(const std::string& file, std::string& content);

}  // namespace qev::standin
