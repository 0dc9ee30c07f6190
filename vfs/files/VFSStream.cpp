/*
 * Holds a virtual file's content in memory from construction to destruction and moves it at both
 * ends through the file system found for its path. Reads, writes and seeks work on the memory
 * alone, so a change reaches the file only when the stream is freed. The two copy functions build
 * on this, and the scope of their stream decides when the target is written and when the shared
 * result code is final.
 */
#include "VFSStream.h"

#include "platform/files/AtomicFile.h"
#include "rtl/VfsPathMap.h"
#include "vfs/VFS.h"

namespace qev {
namespace {

constexpr std::int32_t kFailed = 2;

// Operating-system paths may come in either form ("/a/b" or "\a\b").
bool ReadOsFile(const std::string& osPath, std::string& content) {
    const auto posix = VfsToPosixPath(osPath);
    return posix && ReadWholeFile(*posix, content);
}

// The checks run in order, so a path that does not map, or that MayReplaceFile refuses, ends the
// call before anything is written.
bool WriteOsFile(const std::string& osPath, const std::string& content) {
    const auto posix = VfsToPosixPath(osPath);
    return posix && MayReplaceFile(*posix) && WriteFileAtomically(*posix, content);
}

}  // namespace

TVFS_Stream::TVFS_Stream(const std::string& fileName, std::uint16_t mode)
    : fileName_(fileName), mode_(mode) {
    (void)VFS_IOResult();
    ComPtr<IVirtualFileSystem> fs = GetFileSystemForPath(fileName_);
    if (!fs) {
        unknownDrive_ = true;
        VFS_SetIOResult(kFailed);
        return;
    }
    // A failed delivery may have left part of the content, so it is cleared. The constructor sets
    // no code of its own here; ReadFailed() tells an empty file from one that could not be read.
    if (CanRead() && !fs->ReadFile(fileName_.c_str(), &memory_.stream)) {
        memory_.Clear();
        readFailed_ = true;
    }
    (void)memory_.stream.Seek(0, kVfsSeekSet, nullptr);
    // In mode 1 nothing is loaded and the content counts as modified at once, so freeing the
    // stream without a single write still writes an empty content back.
    memory_.modified = IsWriteOnly();
}

TVFS_Stream::~TVFS_Stream() {
    // Leaves before the code is cleared below, so the 2 set by the constructor is still there for
    // the caller.
    if (unknownDrive_) return;
    (void)VFS_IOResult();
    ComPtr<IVirtualFileSystem> fs = GetFileSystemForPath(fileName_);
    if (!fs) return;
    // The create comes before the write-back, and a code it sets holds the write-back off.
    if (mode_ == kCreate && !VFS_FileExists(fileName_))
        (void)VFSCreateFile(fileName_, "Unknown", std::string());
    if (CanWrite() && memory_.modified && VFS_PeekIOResult() == 0 &&
        !fs->WriteFile(fileName_.c_str(), &memory_.stream))
        VFS_SetIOResult(kFailed);
}

bool TVFS_Stream::CanRead() const {
    const unsigned access = mode_ & 0xF;
    return mode_ != kCreate && (access == 0 || access == 2);
}

bool TVFS_Stream::CanWrite() const { return mode_ == kCreate || (mode_ & 0xF) != 0; }

// Access values above 2 count as write-only too: mode 3 is never loaded, and kCreate ends in 15.
bool TVFS_Stream::IsWriteOnly() const {
    const unsigned access = mode_ & 0xF;
    return mode_ == kCreate || (access != 0 && access != 2);
}

std::uint32_t TVFS_Stream::Read(void* buffer, std::uint32_t count) {
    if (unknownDrive_) return 0;
    return memory_.Read(buffer, count);
}

std::uint32_t TVFS_Stream::Write(const void* buffer, std::uint32_t count) {
    if (unknownDrive_) return 0;
    return memory_.Write(buffer, count);
}

std::int64_t TVFS_Stream::Seek(std::int64_t offset, std::int32_t origin) {
    if (!unknownDrive_) (void)memory_.stream.Seek(offset, origin, nullptr);
    return static_cast<std::int64_t>(memory_.Position());
}

void TVFS_Stream::SetSize(std::uint64_t size) {
    if (!unknownDrive_) (void)memory_.stream.SetSize(size);
}

bool TVFS_Stream::LoadFromFile(const std::string& osPath) {
    // Read into a local string first, so a failed read leaves the stream's content and position as
    // they were.
    std::string content;
    if (!ReadOsFile(osPath, content)) return false;
    memory_.data = std::move(content);
    (void)memory_.stream.Seek(0, kVfsSeekSet, nullptr);
    memory_.modified = true;
    return true;
}

bool TVFS_Stream::SaveToFile(const std::string& osPath) const {
    return WriteOsFile(osPath, memory_.data);
}

void CopyVFSFileToFile(const std::string& vfsPath, const std::string& osPath) {
    std::string content;
    bool readable = false;
    {
        // Mode 0 writes nothing back. The inner scope frees the source before the final code is
        // set, because its destructor clears the code.
        TVFS_Stream source(vfsPath, 0);
        if (VFS_PeekIOResult() != 0) return;
        readable = !source.ReadFailed();
        content = source.Content();
    }
    // A source that cannot be read must not leave an empty copy behind.
    if (!readable || !WriteOsFile(osPath, content)) VFS_SetIOResult(kFailed);
}

void CopyFileToVFSFile(const std::string& osPath, const std::string& vfsPath) {
    std::string content;
    // Read first: a source that cannot be read leaves the target as it was.
    if (!ReadOsFile(osPath, content)) {
        (void)VFS_IOResult();
        VFS_SetIOResult(kFailed);
        return;
    }
    // The target is written when this stream is freed at the function's end, so a failed write
    // shows in the code only after the return.
    TVFS_Stream target(vfsPath, TVFS_Stream::kCreate);
    if (VFS_PeekIOResult() != 0) return;
    (void)target.Write(content.data(), static_cast<std::uint32_t>(content.size()));
}

}  // namespace qev
