// File variables of the virtual file system: the whole content of one file is held in memory,
// loaded when the file is reset and written back when it is closed. Every failure sets the VFS
// result code (VFS_IOResult); while it is set, reads give nothing and writes and seeks do nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "vfs/abi/VFSFileRecords.h"

namespace qev {

// The mode VFSAssignFile gives a file variable: 0, 1 or 2; 2 at start.
std::int32_t VFSDefaultOpenMode();
void SetVFSDefaultOpenMode(std::int32_t mode);
// Switches the default open mode for one read or write and restores it when it ends.
class TVFSDefaultOpenModeScope {
public:
    explicit TVFSDefaultOpenModeScope(std::int32_t mode) : saved_(VFSDefaultOpenMode()) {
        SetVFSDefaultOpenMode(mode);
    }
    ~TVFSDefaultOpenModeScope() { SetVFSDefaultOpenMode(saved_); }
    TVFSDefaultOpenModeScope(const TVFSDefaultOpenModeScope&) = delete;
    TVFSDefaultOpenModeScope& operator=(const TVFSDefaultOpenModeScope&) = delete;

private:
    std::int32_t saved_;
};

// Mode := the default open mode, Name := name (cut to 1023 bytes), a new empty stream. F may be
// uninitialised; assigning an open F again without closing it leaks its old stream. Always true.
bool VFSAssignFile(TVFSFile& f, const std::string& name);
// Loads the content; position 0. Unknown drive, a file missing in mode 0 or a failed read: code 2.
void VFS_Reset(TVFSFile& f);
// Opens for writing from empty: an existing file gets editorName (cut to 20), a missing one is
// created with it. The file's old content stays until the close writes the new one.
void VFS_Rewrite(TVFSFile& f, const std::string& editorName);
// Writes the content back (mode 1 always, mode 2 when it changed) and frees the stream. A failed
// write-back sets code 2 and keeps F open with its content, so the close can be tried again.
void VFSCloseFile(TVFSFile& f);
void VFSBlockRead(TVFSFile& f, void* buffer, std::int32_t count, std::int32_t& read);
void VFSBlockWrite(TVFSFile& f, const void* buffer, std::int32_t count, std::int32_t& written);
void VFSBlockWriteRaw(TVFSFile& f, const void* buffer, std::int32_t count);
// origin 0 from the start, 1 from the position, 2 from the end; a position before 0 is refused.
void VFS_Seek(TVFSFile& f, std::int32_t offset, std::int32_t origin);
void VFS_Truncate(TVFSFile& f);
std::int32_t VFS_FilePos(const TVFSFile& f);
std::int32_t VFS_FileSize(const TVFSFile& f);
bool VFS_EOF(const TVFSFile& f);

}  // namespace qev
