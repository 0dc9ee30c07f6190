/*
 * Compresses contents into zlib streams and inflates them again, either into a growing buffer,
 * into storage of exactly known size, or piece by piece into a sink. Compression reuses a
 * per-thread zlib state and exact inflation a per-thread libdeflate one, while the streaming paths
 * set up and end their own zlib state on each call. Every inflating path accepts only a stream
 * that finishes and uses up all its input.
 */
#include "Compression.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace qev {
namespace {

constexpr std::size_t kInflatePiece = 256 * 1024;

// One deflate state per thread, reset between contents: making one at level 9 takes a quarter of
// a megabyte of fresh memory, which costs more than deflating a small document.
struct Deflater {
    z_stream z{};
    bool ready = false;
    // A failed set-up is remembered in ready, so deflateEnd runs only on a state that was made.
    Deflater() { ready = deflateInit(&z, 9) == Z_OK; }
    ~Deflater() {
        if (ready) deflateEnd(&z);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
};

}  // namespace

bool ShouldCompress(std::size_t length, std::int32_t attributes) {
    // The comparison is strict: 1024 bytes stay uncompressed and 1025 are compressed, unless the
    // attribute bit forbids it.
    return length > kCompressionThreshold && (attributes & 0x400000) == 0;
}

bool DeflateContent(const std::vector<std::uint8_t>& content, std::vector<std::uint8_t>& out) {
    thread_local Deflater deflater;
    z_stream& z = deflater.z;
    // The reset drops whatever the previous call left behind, even after a failure, and keeps the
    // level and the allocated memory.
    if (!deflater.ready || deflateReset(&z) != Z_OK) {
        out.clear();
        return false;
    }
    // compressBound covers the worst case, so the output need not grow in the loop; the final
    // resize cuts it to the real length.
    out.resize(compressBound(static_cast<uLong>(content.size())));
    // Fed in pieces a uInt can count, as compress2 does.
    constexpr std::size_t kPiece = std::numeric_limits<uInt>::max();
    // These count bytes not yet handed to zlib, not bytes it has still to process.
    std::size_t inLeft = content.size(), outLeft = out.size();
    z.next_in = const_cast<Bytef*>(content.data());
    z.avail_in = 0;
    z.next_out = out.data();
    z.avail_out = 0;
    int r = Z_OK;
    do {
        if (z.avail_out == 0) {
            z.avail_out = static_cast<uInt>(std::min(outLeft, kPiece));
            outLeft -= z.avail_out;
        }
        if (z.avail_in == 0) {
            z.avail_in = static_cast<uInt>(std::min(inLeft, kPiece));
            inLeft -= z.avail_in;
        }
        // Z_FINISH may be given only once the last input is handed over. With 5 GiB of content the
        // first piece is 4294967295 bytes and 1073741825 remain, so that round uses Z_NO_FLUSH.
        // Empty content finishes at once and still gives a valid stream.
        r = deflate(&z, inLeft ? Z_NO_FLUSH : Z_FINISH);
    } while (r == Z_OK);
    if (r != Z_STREAM_END) {
        out.clear();
        return false;
    }
    out.resize(static_cast<std::size_t>(z.total_out));
    return true;
}

void ContentBuffer::Reserve(std::size_t capacity) {
    if (capacity <= capacity_) return;
    std::unique_ptr<std::uint8_t[]> bigger(new std::uint8_t[capacity]);
    // Only the first size_ bytes survive, so bytes written directly through Data() must be counted
    // with Resize before growing. The test also avoids copying from null storage.
    if (size_) std::memcpy(bigger.get(), data_.get(), size_);
    data_ = std::move(bigger);
    capacity_ = capacity;
}

void ContentBuffer::Resize(std::size_t size) {
    Reserve(size);
    size_ = size;
}

// Drops the contents together with the storage, so it belongs after the last use of the data.
void ContentBuffer::Trim(std::size_t keep) {
    if (capacity_ <= keep) return;
    data_.reset();
    capacity_ = size_ = 0;
}

bool InflateContent(const std::uint8_t* stored, std::size_t length, std::uint64_t limit,
                    ContentBuffer& out) {
    // With the size at zero, growing the storage below copies nothing of the old content.
    out.Clear();
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    // The storage only grows; a buffer left from an earlier read counts as room.
    std::uint64_t room =
        std::min<std::uint64_t>(std::max<std::uint64_t>(std::uint64_t(length) * 20, 64), limit);
    // 100 stored bytes start with room for 2000 and 2 bytes with 64, both capped at limit; larger
    // storage from before raises that, again up to limit.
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
                // The output can be full while the stream's end is still unread. Leaving the probe
                // byte unused proves that no content goes beyond the limit.
                if (r == Z_STREAM_END && z.avail_out == 1) break;
                r = Z_MEM_ERROR;
                break;
            }
            room = std::min<std::uint64_t>(room * 2, limit);
            // Records the bytes inflated so far, since Reserve would otherwise not carry them into
            // the new storage.
            out.Resize(static_cast<std::size_t>(z.total_out));
            out.Reserve(static_cast<std::size_t>(room));
        }
        z.next_out = out.Data() + z.total_out;
        // avail_out is a 32-bit count, so at most 1 GiB is offered per round.
        z.avail_out = static_cast<uInt>(std::min<std::uint64_t>(room - z.total_out, 1u << 30));
        r = inflate(&z, Z_NO_FLUSH);
        if (r == Z_STREAM_END) break;
        // Z_BUF_ERROR with a full output only asks for more space, which the next round provides;
        // other errors end the loop.
        if (r != Z_OK && !(r == Z_BUF_ERROR && z.avail_out == 0)) break;
        if (r == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
            r = Z_DATA_ERROR;  // input ended before the stream did
            break;
        }
    }
    // Input left after the end of the stream means trailing bytes, which count as failure.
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
    // Receives the number of input bytes consumed; comparing it with length rejects trailing
    // bytes.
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
    // One fixed piece is reused for every round, so memory stays at 256 KiB whatever the content
    // size, and the sink must be done with the bytes when it returns.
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
        // Z_BUF_ERROR without output means no progress is possible, as with a truncated stream.
        if (r != Z_OK && r != Z_STREAM_END && !(r == Z_BUF_ERROR && got > 0)) break;
        // Checked before the sink is called, so the piece that crosses the limit is never handed
        // on.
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
    // On failure the buffer's size is 0, so this empties out.
    out.assign(buffer.Data(), buffer.Data() + buffer.Size());
    return ok;
}

}  // namespace qev
