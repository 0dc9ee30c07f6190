#include "Compression.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace qev {
namespace {

constexpr std::size_t kInflatePiece = 256 * 1024;

}  // namespace

bool ShouldCompress(std::size_t length, std::int32_t attributes) {
    return length > kCompressionThreshold && (attributes & 0x400000) == 0;
}

bool DeflateContent(const std::vector<std::uint8_t>& content, std::vector<std::uint8_t>& out) {
    uLongf size = compressBound(static_cast<uLong>(content.size()));
    out.resize(size);
    if (compress2(out.data(), &size, content.data(), static_cast<uLong>(content.size()), 9) !=
        Z_OK) {
        out.clear();
        return false;
    }
    out.resize(size);
    return true;
}

void ContentBuffer::Reserve(std::size_t capacity) {
    if (capacity <= capacity_) return;
    std::unique_ptr<std::uint8_t[]> bigger(new std::uint8_t[capacity]);
    if (size_) std::memcpy(bigger.get(), data_.get(), size_);
    data_ = std::move(bigger);
    capacity_ = capacity;
}

void ContentBuffer::Resize(std::size_t size) {
    Reserve(size);
    size_ = size;
}

void ContentBuffer::Trim(std::size_t keep) {
    if (capacity_ <= keep) return;
    data_.reset();
    capacity_ = size_ = 0;
}

bool InflateContent(const std::uint8_t* stored, std::size_t length, std::uint64_t limit,
                    ContentBuffer& out) {
    out.Clear();
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    // The storage only grows; a buffer left from an earlier read counts as room.
    std::uint64_t room =
        std::min<std::uint64_t>(std::max<std::uint64_t>(std::uint64_t(length) * 20, 64), limit);
    room = std::max<std::uint64_t>(room, std::min<std::uint64_t>(out.Capacity(), limit));
    out.Reserve(static_cast<std::size_t>(room));
    z.next_in = const_cast<Bytef*>(stored);
    z.avail_in = static_cast<uInt>(length);
    int r = Z_OK;
    for (;;) {
        if (z.total_out == room) {
            if (room >= limit) {
                // Full at the limit: fine only when the stream ends exactly here.
                Bytef probe;
                z.next_out = &probe;
                z.avail_out = 1;
                r = inflate(&z, Z_FINISH);
                if (r == Z_STREAM_END && z.avail_out == 1) break;
                r = Z_MEM_ERROR;
                break;
            }
            room = std::min<std::uint64_t>(room * 2, limit);
            out.Resize(static_cast<std::size_t>(z.total_out));
            out.Reserve(static_cast<std::size_t>(room));
        }
        z.next_out = out.Data() + z.total_out;
        z.avail_out = static_cast<uInt>(std::min<std::uint64_t>(room - z.total_out, 1u << 30));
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
    out.Resize(ok ? produced : 0);
    return ok;
}

bool InflateExactly(const std::uint8_t* stored, std::size_t length, std::uint8_t* out,
                    std::size_t size) {
    // One decompressor per thread, made once: its tables are what a call would otherwise build.
    thread_local std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)>
        decompressor(libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    if (!decompressor) return false;
    std::size_t used = 0;
    // With the actual output length left out, anything but exactly size bytes is an error.
    return libdeflate_zlib_decompress_ex(decompressor.get(), stored, length, out, size, &used,
                                         nullptr) == LIBDEFLATE_SUCCESS &&
           used == length;
}

bool InflateToSink(const std::uint8_t* stored, std::size_t length, std::uint64_t limit,
                   const InflateSink& sink) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    std::unique_ptr<std::uint8_t[]> piece(new std::uint8_t[kInflatePiece]);
    z.next_in = const_cast<Bytef*>(stored);
    z.avail_in = static_cast<uInt>(length);
    int r = Z_OK;
    bool ok = false;
    for (;;) {
        z.next_out = piece.get();
        z.avail_out = static_cast<uInt>(kInflatePiece);
        r = inflate(&z, Z_NO_FLUSH);
        const std::size_t got = kInflatePiece - z.avail_out;
        if (r != Z_OK && r != Z_STREAM_END && !(r == Z_BUF_ERROR && got > 0)) break;
        if (z.total_out > limit) break;
        if (got > 0 && !sink(piece.get(), got)) break;
        if (r == Z_STREAM_END) {
            ok = z.avail_in == 0;
            break;
        }
        if (got == 0 && z.avail_in == 0) break;  // input ended before the stream did
    }
    inflateEnd(&z);
    return ok;
}

bool InflateContent(const std::vector<std::uint8_t>& stored, std::uint64_t limit,
                    std::vector<std::uint8_t>& out) {
    ContentBuffer buffer;
    const bool ok = InflateContent(stored.data(), stored.size(), limit, buffer);
    out.assign(buffer.Data(), buffer.Data() + buffer.Size());
    return ok;
}

}  // namespace qev
