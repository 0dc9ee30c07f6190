/*
 * Reads a byte range of a file by handing the file system a stream that takes bytes instead of
 * giving them. VFS_ReadFileWindow makes a WindowStream on its stack and passes it to ReadFile;
 * each Write moves the stream's position on and copies only the part that overlaps the range. Once
 * the position reaches the range's end the stream answers with an error code, so ReadFile's own
 * result cannot tell success from failure and the stream's full flag has to be asked as well.
 */
#include "VFSFileWindow.h"

#include <algorithm>
#include <cstring>

#include "vfs/VFS.h"

namespace qev {
namespace {

constexpr std::int32_t kFailed = 2;
// What the stream answers once the window is full; the file system stops delivering.
constexpr HResult kWindowFull = static_cast<HResult>(0x80030070u);
constexpr HResult kNotSupported = static_cast<HResult>(0x80030001u);

class WindowStream final : public IVFSStream {
public:
    WindowStream(std::uint64_t offset, void* buffer, std::size_t count)
        : offset_(offset), end_(offset + count), buffer_(static_cast<unsigned char*>(buffer)) {}

    [[nodiscard]] bool Full() const { return full_; }
    [[nodiscard]] std::size_t Kept() const { return kept_; }
    [[nodiscard]] std::uint64_t Delivered() const { return delivered_; }

    HResult QueryInterface(const Guid& iid, void** obj) noexcept override {
        if (!obj) return E_NOINTERFACE_;
        *obj = nullptr;
        if (iid != IID_IInterface && iid != IID_IVFSStream) return E_NOINTERFACE_;
        *obj = static_cast<IVFSStream*>(this);
        AddRef();
        return S_OK_;
    }
    std::uint32_t AddRef() noexcept override { return ++refs_; }
    // Counts but never deletes: the object lives on the caller's stack, and the count starts at 1
    // for that owner.
    std::uint32_t Release() noexcept override { return --refs_; }

    HResult Read(void*, std::uint32_t, std::uint32_t* read) noexcept override {
        if (read) *read = 0;
        return S_OK_;
    }

    // Positions are those of the file, not of the buffer. With offset 100 and count 50 the end is
    // 150: a first chunk of 120 bytes overlaps at 100 to 120, so 20 bytes go to the buffer's
    // start. A second chunk of 120 overlaps at 120 to 150, so 30 bytes go to buffer + 20, and the
    // position, now 240, makes the window full.
    HResult Write(const void* data, std::uint32_t count, std::uint32_t* written) noexcept override {
        if (written) *written = 0;
        if (full_) return kWindowFull;
        const std::uint64_t from = std::max(position_, offset_);
        const std::uint64_t to = std::min(position_ + count, end_);
        if (from < to) {
            std::memcpy(buffer_ + (from - offset_),
                        static_cast<const unsigned char*>(data) + (from - position_), to - from);
            // A maximum, so that writing an earlier part again after a seek back does not lower
            // the count.
            kept_ = std::max<std::size_t>(kept_, static_cast<std::size_t>(to - offset_));
        }
        position_ += count;
        delivered_ += count;
        // The whole chunk is reported as taken, even when part of it lay outside the window and
        // the answer is the full code.
        if (written) *written = count;
        if (position_ < end_) return S_OK_;
        full_ = true;
        return kWindowFull;
    }

    HResult Seek(std::int64_t offset, std::int32_t origin,
                 std::uint64_t* newPosition) noexcept override {
        // The stream's end is where the delivery has come to.
        const std::int64_t base = origin == kVfsSeekSet ? 0 : static_cast<std::int64_t>(position_);
        if (base + offset < 0) return kNotSupported;
        position_ = static_cast<std::uint64_t>(base + offset);
        if (newPosition) *newPosition = position_;
        return S_OK_;
    }

    HResult SetSize(std::uint64_t) noexcept override { return S_OK_; }
    HResult CopyTo(IVFSStream*, std::uint64_t, std::uint64_t* read,
                   std::uint64_t* written) noexcept override {
        if (read) *read = 0;
        if (written) *written = 0;
        return kNotSupported;
    }

private:
    std::uint64_t offset_, end_;
    unsigned char* buffer_;
    std::uint64_t position_ = 0;
    std::uint64_t delivered_ = 0;
    std::size_t kept_ = 0;
    bool full_ = false;
    std::uint32_t refs_ = 1;
};

}  // namespace

TVFSWindowRead VFS_ReadFileWindow(const std::string& fileName, std::uint64_t offset, void* buffer,
                                  std::size_t count) {
    TVFSWindowRead result;
    ComPtr<IVirtualFileSystem> fs = GetFileSystemForPath(fileName);
    if (!fs) {
        VFS_SetIOResult(kFailed);
        return result;
    }
    WindowStream stream(offset, buffer, count);
    // A full window makes the delivery fail on purpose; anything else that fails is a failure.
    const bool delivered = count == 0 || fs->ReadFile(fileName.c_str(), &stream) != 0;
    // A file that ends inside the window leaves it unfilled but delivers without error, which is
    // still ok with fewer bytes kept. A count of 0 skips the delivery and is ok once the drive is
    // known.
    result.ok = stream.Full() || delivered;
    result.kept = stream.Kept();
    result.delivered = stream.Delivered();
    if (!result.ok) VFS_SetIOResult(kFailed);
    return result;
}

}  // namespace qev
