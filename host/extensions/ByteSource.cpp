/*
 * Copies a range of the bytes held in memory, cut off at their end.
 */
#include "ByteSource.h"

#include <algorithm>
#include <cstring>

namespace qev {

std::size_t MemoryByteSource::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const {
    if (!buffer || offset >= data_.size()) return 0;
    // The test above keeps this subtraction from wrapping. With 10 bytes, offset 7 and count 8, 3
    // are copied.
    const std::size_t n = std::min<std::uint64_t>(count, data_.size() - offset);
    std::memcpy(buffer, data_.data() + offset, n);
    return n;
}

}  // namespace qev
