// A stream over a memory copy of one file of the virtual file system: the content is read when
// the stream is made and written back when it is freed, only if it was modified (or the stream
// was made write-only). Failures set the VFS result code.
#pragma once

#include <cstdint>
#include <string>

#include "vfs/files/VFSFileContent.h"

namespace qev {

class TVFS_Stream {
public:
    // Mode: kCreate, or the access in the low four bits (0 read, 1 write, 2 read and write).
    static constexpr std::uint16_t kCreate = 0xFFFF;

    // Clears the code. An unknown drive sets code 2 and gives a stream whose reads give nothing
    // and whose writes are dropped. A stream that can read loads the file (a failed read leaves
    // it empty).
    TVFS_Stream(const std::string& fileName, std::uint16_t mode);
    // In kCreate mode a missing file is created (editor name "Unknown"); a stream that can write
    // and was modified writes its content back while the code is 0.
    ~TVFS_Stream();
    TVFS_Stream(const TVFS_Stream&) = delete;
    TVFS_Stream& operator=(const TVFS_Stream&) = delete;

    [[nodiscard]] bool CanRead() const;
    [[nodiscard]] bool CanWrite() const;
    [[nodiscard]] bool IsWriteOnly() const;

    std::uint32_t Read(void* buffer, std::uint32_t count);
    std::uint32_t Write(const void* buffer, std::uint32_t count);
    // The new position; a seek before the start leaves the position where it was.
    std::int64_t Seek(std::int64_t offset, std::int32_t origin);
    // Does not mark the stream modified.
    void SetSize(std::uint64_t size);
    // Loads an operating-system file; marks the stream modified. false when it cannot be read.
    bool LoadFromFile(const std::string& osPath);
    // Saves the content to an operating-system file (replaced whole). false on failure.
    bool SaveToFile(const std::string& osPath) const;

    const std::string& FileName() const { return fileName_; }
    std::uint16_t Mode() const { return mode_; }
    bool Modified() const { return memory_.modified; }
    const std::string& Content() const { return memory_.data; }
    // The file system refused to give the content when the stream was made.
    bool ReadFailed() const { return readFailed_; }

private:
    std::string fileName_;
    std::uint16_t mode_;
    bool unknownDrive_ = false;
    bool readFailed_ = false;
    TVFSFileContent memory_;
};

// Copies a file of the virtual file system whole into an operating-system file (replaced whole).
// Code 2 when the source cannot be reached or the target cannot be written.
void CopyVFSFileToFile(const std::string& vfsPath, const std::string& osPath);
// Copies an operating-system file whole into a file of the virtual file system (created when
// missing). Code 2, and nothing copied, when the source cannot be read.
void CopyFileToVFSFile(const std::string& osPath, const std::string& vfsPath);

}  // namespace qev
