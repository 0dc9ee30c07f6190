// Contents of design-database items: one zlib stream (deflate at level 9, the whole content in
// one piece) for content over 1024 bytes unless the item says never to compress.
#pragma once

#include <cstdint>
#include <vector>

namespace qev {

constexpr std::size_t kCompressionThreshold = 1024;

// True when content of this length and these attributes is stored compressed.
bool ShouldCompress(std::size_t length, std::int32_t attributes);
// The zlib stream of content; false when zlib fails.
[[nodiscard]] bool DeflateContent(const std::vector<std::uint8_t>& content, std::vector<std::uint8_t>& out);
// Inflates one complete zlib stream into out, growing the buffer as needed (starting at 20 times
// the stored length). False for a damaged or truncated stream, trailing bytes, or content larger
// than limit bytes; out is then empty.
[[nodiscard]] bool InflateContent(const std::vector<std::uint8_t>& stored, std::uint64_t limit,
                                  std::vector<std::uint8_t>& out);

}  // namespace qev
