// Contents of design-database items: one zlib stream (deflate at level 9, the whole content in
// one piece) for content over 1024 bytes unless the item says never to compress.
//
// Streams are made by zlib (at level 9 it is faster than libdeflate, whose streams are a few per
// cent smaller: neither is both). A content of known length is inflated by libdeflate in one
// call, about twice as fast as zlib; zlib's streaming inflate serves the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace qev {

constexpr std::size_t kCompressionThreshold = 1024;

// True when content of this length and these attributes is stored compressed.
bool ShouldCompress(std::size_t length, std::int32_t attributes);
// The zlib stream of content; false when zlib fails.
[[nodiscard]] bool DeflateContent(const std::vector<std::uint8_t>& content,
                                  std::vector<std::uint8_t>& out);
// Bytes that keep their storage from one use to the next and are never zero-filled: a reader
// inflates into the same storage file after file.
class ContentBuffer {
public:
    std::uint8_t* Data() { return data_.get(); }
    const std::uint8_t* Data() const { return data_.get(); }
    std::size_t Size() const { return size_; }
    std::size_t Capacity() const { return capacity_; }
    // Storage for at least capacity bytes; the first Size() bytes are kept, the rest is undefined.
    void Reserve(std::size_t capacity);
    // Size() := size, growing the storage as Reserve does.
    void Resize(std::size_t size);
    void Clear() { size_ = 0; }
    // Frees the storage when it is larger than keep bytes (after reading a large file).
    void Trim(std::size_t keep);

private:
    std::unique_ptr<std::uint8_t[]> data_;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
};

// Inflates one complete zlib stream that holds exactly size bytes of content into out, which has
// room for size bytes, in one pass. False for a damaged or truncated stream, trailing bytes, or
// a content of any other length (out is then undefined).
[[nodiscard]] bool InflateExactly(const std::uint8_t* stored, std::size_t length, std::uint8_t* out,
                                  std::size_t size);
// Inflates one complete zlib stream piece by piece, handing each piece to sink (which returns
// false to stop). False for a damaged or truncated stream, trailing bytes, a content larger than
// limit bytes, or a sink that stopped; the pieces handed on until then stay handed on.
using InflateSink = std::function<bool(const std::uint8_t* piece, std::size_t size)>;
[[nodiscard]] bool InflateToSink(const std::uint8_t* stored, std::size_t length,
                                 std::uint64_t limit, const InflateSink& sink);

// As below, into out's storage (at least 20 times the stored length to begin with).
[[nodiscard]] bool InflateContent(const std::uint8_t* stored, std::size_t length,
                                  std::uint64_t limit, ContentBuffer& out);
// Inflates one complete zlib stream into out, growing the buffer as needed (starting at 20 times
// the stored length). False for a damaged or truncated stream, trailing bytes, or content larger
// than limit bytes; out is then empty.
[[nodiscard]] bool InflateContent(const std::vector<std::uint8_t>& stored, std::uint64_t limit,
                                  std::vector<std::uint8_t>& out);

}  // namespace qev
