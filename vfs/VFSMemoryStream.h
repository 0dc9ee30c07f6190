// IVFSStream over a byte buffer of the caller's: the stream neither owns nor frees the buffer,
// which must outlive it. Made on the stack or as a member; reference counting only tracks
// borrowers, it never deletes the stream. SetSize, and the first write into an empty buffer,
// take storage of exactly the size asked for.
#pragma once

#include <cstdint>
#include <string>

#include "vfs/abi/VirtualFileSystem.h"

namespace qev {

class TVFSMemoryStream final : public IVFSStream {
public:
    explicit TVFSMemoryStream(std::string& buffer) : buffer_(buffer) {}

    std::uint64_t Position() const { return position_; }

    HResult QueryInterface(const Guid& iid, void** obj) noexcept override;
    std::uint32_t AddRef() noexcept override { return ++refs_; }
    std::uint32_t Release() noexcept override { return --refs_; }

    HResult Read(void* buffer, std::uint32_t count, std::uint32_t* read) noexcept override;
    HResult Write(const void* buffer, std::uint32_t count,
                  std::uint32_t* written) noexcept override;
    HResult Seek(std::int64_t offset, std::int32_t origin,
                 std::uint64_t* newPosition) noexcept override;
    HResult SetSize(std::uint64_t size) noexcept override;
    HResult CopyTo(IVFSStream* dest, std::uint64_t count, std::uint64_t* read,
                   std::uint64_t* written) noexcept override;

private:
    std::string& buffer_;
    std::uint64_t position_ = 0;
    std::uint32_t refs_ = 1;
};

}  // namespace qev
