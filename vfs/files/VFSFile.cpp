/*
 * Keeps an open file's whole content in memory behind a TVFSFile record. Assigning gives the
 * record its name, mode and stream; a reset then loads the content from the file system, while a
 * rewrite starts it empty. Block reads and writes, seeks and truncation touch only that memory,
 * and closing writes it back if the mode asks for it. Failures are reported through the shared I/O
 * result code, which reset, rewrite and close clear at their start.
 */
#include "VFSFile.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "vfs/VFS.h"
#include "vfs/files/VFSFileContent.h"

namespace qev {
namespace {

constexpr std::int32_t kFailed = 2;

std::int32_t g_defaultOpenMode = kVfsModeReadWrite;

// The search stays inside the array: a name without a terminating zero is cut to one character
// less than the array holds.
std::string NameOf(const TVFSFile& f) {
    const char* end = static_cast<const char*>(std::memchr(f.Name, 0, sizeof f.Name));
    return std::string(f.Name, end ? static_cast<std::size_t>(end - f.Name) : sizeof f.Name - 1);
}

// A size of 3000000000 is reported as 2147483647 instead of turning negative.
std::int32_t Clamp32(std::uint64_t n) {
    return n > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(n);
}

// The code is only peeked at, so one failure keeps blocking the calls that test this until
// something takes the code.
bool Stopped(const TVFSFile& f) { return VFS_PeekIOResult() != 0 || !f.Stream; }

}  // namespace

std::int32_t VFSDefaultOpenMode() { return g_defaultOpenMode; }

// A mode outside the range is ignored. Files already assigned keep the mode they took then.
void SetVFSDefaultOpenMode(std::int32_t mode) {
    if (mode >= kVfsModeRead && mode <= kVfsModeReadWrite) g_defaultOpenMode = mode;
}

bool VFSAssignFile(TVFSFile& f, const std::string& name) {
    // The record may come uninitialised from its caller: an older stream is not looked at.
    f.Stream = new TVFSFileContent;
    f.Mode = g_defaultOpenMode;
    std::memset(f.Name, 0, sizeof f.Name);
    CopyToBuffer(f.Name, sizeof f.Name, name);
    return true;
}

void VFS_Reset(TVFSFile& f) {
    (void)VFS_IOResult();
    const std::string name = NameOf(f);
    ComPtr<IVirtualFileSystem> fs = GetFileSystemForPath(name);
    if (!fs || !f.Stream) {
        VFS_SetIOResult(kFailed);
        return;
    }
    if (f.Mode == kVfsModeRead && !VFS_FileExists(name)) {
        VFS_SetIOResult(kFailed);
        return;
    }
    f.Stream->Clear();
    // Freshly loaded content counts as unchanged, so closing a read-write file that was only read
    // writes nothing.
    f.Stream->modified = false;
    if (!fs->ReadFile(name.c_str(), &f.Stream->stream)) {
        f.Stream->Clear();
        VFS_SetIOResult(kFailed);
        return;
    }
    (void)f.Stream->stream.Seek(0, kVfsSeekSet, nullptr);
}

void VFS_Rewrite(TVFSFile& f, const std::string& editorName) {
    (void)VFS_IOResult();
    const std::string name = NameOf(f);
    ComPtr<IVirtualFileSystem> fs = GetFileSystemForPath(name);
    if (!fs || !f.Stream) {
        VFS_SetIOResult(kFailed);
        return;
    }
    if (VFS_FileExists(name)) {
        // Only the editor name is under the mask, so the empty fields of info do not reach the
        // existing file.
        TVFSFileInfo info{};
        VfsSetString(info.EditorName, editorName);
        (void)fs->SetFileInfo(name.c_str(), &info, kVfsMaskEditorName, 0);
    } else {
        (void)VFSCreateFile(name, editorName, std::string());
    }
    if (VFS_PeekIOResult() != 0) return;
    // Write mode makes the close store the content even when nothing was written, which leaves an
    // empty file.
    f.Mode = kVfsModeWrite;
    f.Stream->Clear();
    // The old content is replaced only when the close writes the new one whole.
    f.Stream->modified = true;
}

void VFSCloseFile(TVFSFile& f) {
    (void)VFS_IOResult();
    if (!f.Stream) return;
    const std::string name = NameOf(f);
    ComPtr<IVirtualFileSystem> fs = GetFileSystemForPath(name);
    if (fs) {
        (void)VFS_IOResult();
        (void)f.Stream->stream.Seek(0, kVfsSeekSet, nullptr);
        const bool write =
            f.Mode == kVfsModeWrite || (f.Mode == kVfsModeReadWrite && f.Stream->modified);
        // A failed write returns before the stream is deleted: the record keeps content, name and
        // mode, and the close can be tried again.
        if (write && !fs->WriteFile(name.c_str(), &f.Stream->stream)) {
            VFS_SetIOResult(kFailed);
            return;
        }
    }
    delete f.Stream;
    f.Stream = nullptr;
    f.Mode = kVfsModeRead;
    std::memset(f.Name, 0, sizeof f.Name);
}

void VFSBlockRead(TVFSFile& f, void* buffer, std::int32_t count, std::int32_t& read) {
    read = 0;
    if (Stopped(f) || count <= 0) return;
    read = static_cast<std::int32_t>(f.Stream->Read(buffer, static_cast<std::uint32_t>(count)));
}

void VFSBlockWrite(TVFSFile& f, const void* buffer, std::int32_t count, std::int32_t& written) {
    written = 0;
    if (Stopped(f) || count <= 0) return;
    written = static_cast<std::int32_t>(f.Stream->Write(buffer, static_cast<std::uint32_t>(count)));
}

void VFSBlockWriteRaw(TVFSFile& f, const void* buffer, std::int32_t count) {
    std::int32_t written = 0;
    VFSBlockWrite(f, buffer, count, written);
}

void VFS_Seek(TVFSFile& f, std::int32_t offset, std::int32_t origin) {
    if (Stopped(f)) return;
    (void)f.Stream->stream.Seek(offset, origin, nullptr);
}

// Cuts at the current position and never grows the file: at position 10 of 25 bytes, 10 remain; at
// 25 nothing changes.
void VFS_Truncate(TVFSFile& f) {
    if (Stopped(f)) return;
    const std::uint64_t position = f.Stream->Position();
    if (position >= f.Stream->data.size()) return;
    (void)f.Stream->stream.SetSize(position);
    f.Stream->modified = true;
}

std::int32_t VFS_FilePos(const TVFSFile& f) { return f.Stream ? Clamp32(f.Stream->Position()) : 0; }

std::int32_t VFS_FileSize(const TVFSFile& f) {
    return f.Stream ? Clamp32(f.Stream->data.size()) : 0;
}

bool VFS_EOF(const TVFSFile& f) {
    return !f.Stream || f.Stream->Position() >= f.Stream->data.size();
}

}  // namespace qev
