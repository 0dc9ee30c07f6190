// Random-access bytes that a parser reads from: a file's content held in memory, or any other
// source. Readers never assume more bytes than Size() and check every count ReadAt returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qev {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    [[nodiscard]] virtual std::uint64_t Size() const = 0;
    // Copies up to count bytes starting at offset into buffer; the number copied, 0 at or past
    // the end.
    virtual std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const = 0;
};

// Bytes held in a string of its own.
class MemoryByteSource final : public ByteSource {
public:
    explicit MemoryByteSource(std::string data) : data_(std::move(data)) {}
    [[nodiscard]] std::uint64_t Size() const override { return data_.size(); }
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const override;

private:
    std::string data_;
};

}  // namespace qev
