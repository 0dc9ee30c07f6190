/*
 * Moves bytes between callers and the borrowed string through one shared position, which reads,
 * writes and copies advance by what they moved. Seek may leave it beyond the end: a read there
 * yields nothing, and a later write fills the gap with zero bytes. Storage changes run inside
 * Guarded, whose false result becomes kStreamFailed.
 */
#include "VFSMemoryStream.h"

#include <algorithm>
#include <cstring>

#include "rtl/Guarded.h"

namespace qev {
namespace {

constexpr HResult kStreamFailed = static_cast<HResult>(0x80030005u);

// Storage of exactly size bytes for buffer, its bytes kept. The string's own growth would round
// a request between its capacity and twice that up to twice the capacity: a large file read
// after another would then take nearly double its size.
void GrowExactly(std::string& buffer, std::size_t size) {
    // Never shrinks. The swap comes last, so if reserve throws, buffer still holds its old bytes.
    if (size <= buffer.capacity()) return;
    std::string bigger;
    bigger.reserve(size);
    bigger.append(buffer);
    buffer.swap(bigger);
}

}  // namespace

HResult TVFSMemoryStream::QueryInterface(const Guid& iid, void** obj) noexcept {
    if (!obj) return E_NOINTERFACE_;
    *obj = nullptr;
    if (iid == IID_IInterface || iid == IID_IVFSStream) {
        *obj = static_cast<IVFSStream*>(this);
        AddRef();
        return S_OK_;
    }
    return E_NOINTERFACE_;
}

HResult TVFSMemoryStream::Read(void* buffer, std::uint32_t count, std::uint32_t* read) noexcept {
    std::uint64_t n = 0;
    // The test keeps the unsigned subtraction from wrapping when the position is past the end.
    // With 10 bytes, position 7 and count 5, n is 3.
    if (position_ < buffer_.size()) n = std::min<std::uint64_t>(count, buffer_.size() - position_);
    if (n > 0) std::memcpy(buffer, buffer_.data() + position_, n);
    position_ += n;
    if (read) *read = static_cast<std::uint32_t>(n);
    return S_OK_;
}

HResult TVFSMemoryStream::Write(const void* buffer, std::uint32_t count,
                                std::uint32_t* written) noexcept {
    const bool grown = Guarded([&] {
        // The first write into an empty buffer is usually the whole content: no room to spare.
        if (buffer_.empty()) GrowExactly(buffer_, position_ + count);
        // Overwriting inside the buffer keeps the bytes behind it. With 4 bytes, position 6 and
        // count 3, the size becomes 9.
        if (position_ + count > buffer_.size()) buffer_.resize(position_ + count);
        if (count > 0) std::memcpy(buffer_.data() + position_, buffer, count);
    });
    if (!grown) {
        if (written) *written = 0;
        return kStreamFailed;
    }
    position_ += count;
    if (written) *written = count;
    return S_OK_;
}

HResult TVFSMemoryStream::Seek(std::int64_t offset, std::int32_t origin,
                               std::uint64_t* newPosition) noexcept {
    std::int64_t base = 0;
    if (origin == kVfsSeekCur)
        base = static_cast<std::int64_t>(position_);
    else if (origin == kVfsSeekEnd)
        base = static_cast<std::int64_t>(buffer_.size());
    else if (origin != kVfsSeekSet)
        return kStreamFailed;
    // A refused target leaves the position alone: in 10 bytes, -3 from the end gives 7, but -11
    // gives -1 and fails.
    if (base + offset < 0) return kStreamFailed;
    position_ = static_cast<std::uint64_t>(base + offset);
    if (newPosition) *newPosition = position_;
    return S_OK_;
}

HResult TVFSMemoryStream::SetSize(std::uint64_t size) noexcept {
    if (!Guarded([&] {
            GrowExactly(buffer_, size);
            buffer_.resize(size);
        }))
        return kStreamFailed;
    position_ = std::min<std::uint64_t>(position_, size);
    return S_OK_;
}

HResult TVFSMemoryStream::CopyTo(IVFSStream* dest, std::uint64_t count, std::uint64_t* read,
                                 std::uint64_t* written) noexcept {
    std::uint64_t n = 0;
    if (position_ < buffer_.size()) n = std::min<std::uint64_t>(count, buffer_.size() - position_);
    std::uint64_t done = 0;
    while (done < n) {
        // Write takes a 32-bit count, so a long copy goes in pieces of at most 2^30 bytes.
        const auto chunk = static_cast<std::uint32_t>(std::min<std::uint64_t>(n - done, 1u << 30));
        std::uint32_t w = 0;
        if (!dest || dest->Write(buffer_.data() + position_ + done, chunk, &w) != S_OK_) break;
        done += w;
        if (w < chunk) break;
    }
    // Pieces already written count even when a later one fails. Fewer bytes left than count is
    // still success, because n was cut to what remains.
    position_ += done;
    if (read) *read = done;
    if (written) *written = done;
    return done == n ? S_OK_ : kStreamFailed;
}

}  // namespace qev
