#include "Compression.h"

#include <zlib.h>

#include <algorithm>

namespace qev {

bool ShouldCompress(std::size_t length, std::int32_t attributes) {
    return length > kCompressionThreshold && (attributes & 0x400000) == 0;
}

bool DeflateContent(const std::vector<std::uint8_t>& content, std::vector<std::uint8_t>& out) {
    uLongf size = compressBound(static_cast<uLong>(content.size()));
    out.resize(size);
    if (compress2(out.data(), &size, content.data(), static_cast<uLong>(content.size()), 9) != Z_OK) {
        out.clear();
        return false;
    }
    out.resize(size);
    return true;
}

bool InflateContent(const std::vector<std::uint8_t>& stored, std::uint64_t limit, std::vector<std::uint8_t>& out) {
    out.clear();
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    std::uint64_t capacity = std::min<std::uint64_t>(std::max<std::uint64_t>(stored.size() * 20, 64), limit);
    out.resize(static_cast<std::size_t>(capacity));
    z.next_in = const_cast<Bytef*>(stored.data());
    z.avail_in = static_cast<uInt>(stored.size());
    int r = Z_OK;
    for (;;) {
        if (z.total_out == out.size()) {
            if (out.size() >= limit) {
                // Full at the limit: fine only when the stream ends exactly here.
                Bytef probe;
                z.next_out = &probe;
                z.avail_out = 1;
                r = inflate(&z, Z_FINISH);
                if (r == Z_STREAM_END && z.avail_out == 1) break;
                r = Z_MEM_ERROR;
                break;
            }
            out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(out.size() * 2, limit)));
        }
        z.next_out = out.data() + z.total_out;
        z.avail_out = static_cast<uInt>(std::min<std::size_t>(out.size() - z.total_out, 1u << 30));
        r = inflate(&z, Z_NO_FLUSH);
        if (r == Z_STREAM_END) break;
        if (r != Z_OK && !(r == Z_BUF_ERROR && z.avail_out == 0)) break;
        if (r == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
            r = Z_DATA_ERROR;  // input ended before the stream did
            break;
        }
    }
    const bool ok = r == Z_STREAM_END && z.avail_in == 0;
    const std::size_t produced = z.total_out;
    inflateEnd(&z);
    if (!ok) {
        out.clear();
        return false;
    }
    out.resize(produced);
    return true;
}

}  // namespace qev
