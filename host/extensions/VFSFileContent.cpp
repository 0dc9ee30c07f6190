/*
 * Serves a file of the virtual file system as random-access bytes, holding recently used 512-byte
 * pages in memory. ReadAt walks the pages a request spans and takes them from PageAt, which calls
 * Fetch for a missing page and stamps what it hands out, so that DropOldPages can find the oldest.
 * These const methods change shared state without a lock, so callers must not use one source from
 * two threads at once.
 */
#include "VFSFileContent.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "vfs/VFS.h"
#include "vfs/files/VFSFileWindow.h"

namespace qev {

bool TVFSFileWindowSource::Open() { return PageAt(0) != nullptr; }

std::uint64_t TVFSFileWindowSource::Size() const {
    if (size_) return *size_;
    TVFSFileInfo info{};
    VFS_GetFileAttributesByName(fileName_, info);
    const std::int32_t attributes = info.Attributes;
    const std::int32_t stored = info.Size;
    // A size at the field's limit may stand for a larger file.
    if (VFS_IOResult() == 0 && !(attributes & kVfsAttrCompressed) && stored >= 0 &&
        stored < INT32_MAX) {
        size_ = static_cast<std::uint32_t>(stored);
    } else {
        // Counts the content's bytes without keeping any.
        unsigned char none = 0;
        // The offset lies beyond real content, so the one-byte buffer stays unused and the
        // delivered count is the length. A failed read is remembered as size 0.
        const TVFSWindowRead r = VFS_ReadFileWindow(fileName_, UINT64_MAX - 1, &none, 1);
        delivered_ += r.delivered;
        size_ = r.ok ? r.delivered : 0;
    }
    return *size_;
}

const TVFSFileWindowSource::Page* TVFSFileWindowSource::PageAt(std::uint64_t index) const {
    auto it = pages_.find(index);
    if (it == pages_.end()) {
        if (failed_ || (endPage_ && index >= *endPage_) || !Fetch(index)) return nullptr;
        it = pages_.find(index);
        if (it == pages_.end()) return nullptr;
    }
    it->second.used = ++tick_;
    return &it->second;
}

bool TVFSFileWindowSource::Fetch(std::uint64_t index) const {
    const std::size_t length = index == 0 ? kPageSize : kReadAhead;
    std::vector<unsigned char> window(length);
    const TVFSWindowRead r =
        VFS_ReadFileWindow(fileName_, index * kPageSize, window.data(), window.size());
    delivered_ += r.delivered;
    if (!r.ok) {
        // One failure is final: later misses return at once, while pages already held are still
        // served.
        failed_ = true;
        return false;
    }
    for (std::size_t at = 0; at < r.kept; at += kPageSize) {
        const std::uint64_t page = index + at / kPageSize;
        if (pages_.count(page)) continue;
        const std::size_t n = std::min(kPageSize, r.kept - at);
        Page& p = pages_[page];
        p.bytes.assign(window.begin() + static_cast<std::ptrdiff_t>(at),
                       window.begin() + static_cast<std::ptrdiff_t>(at + n));
        p.used = ++tick_;
        kept_ += n;
    }
    // A 1300-byte file fetched from page 1 keeps 788 bytes: pages 1 and 2 hold 512 and 276, and
    // endPage_ becomes 1 + 2 = 3.
    if (r.kept < length) endPage_ = index + (r.kept + kPageSize - 1) / kPageSize;
    // A part page proves the end: 512 + 788 = 1300. Whole pages or zero bytes could also mean a
    // full window or a start past the end.
    if (r.kept % kPageSize != 0 && !size_) size_ = index * kPageSize + r.kept;
    peakKept_ = std::max(peakKept_, kept_);
    DropOldPages();
    return true;
}

// The page just asked for outlives this, as older stamps go first and a fetch adds at most 128
// pages. Pointers from PageAt may dangle after the next fetch.
void TVFSFileWindowSource::DropOldPages() const {
    while (pages_.size() > kKeptPages) {
        auto oldest = std::min_element(
            pages_.begin(), pages_.end(),
            [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
        kept_ -= oldest->second.bytes.size();
        pages_.erase(oldest);
    }
}

std::size_t TVFSFileWindowSource::ReadAt(std::uint64_t offset, void* buffer,
                                         std::size_t count) const {
    if (!buffer) return 0;
    auto* out = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const std::uint64_t at = offset + done;
        // Offset 500 with count 100 takes 12 bytes from page 0, then 88 from page 1.
        const Page* page = PageAt(at / kPageSize);
        const std::size_t inPage = static_cast<std::size_t>(at % kPageSize);
        if (!page || inPage >= page->bytes.size()) break;
        const std::size_t n = std::min(count - done, page->bytes.size() - inPage);
        std::memcpy(out + done, page->bytes.data() + inPage, n);
        done += n;
    }
    return done;
}

std::shared_ptr<const ByteSource> OpenVFSFileContent(const std::string& fileName) {
    auto source = std::make_shared<TVFSFileWindowSource>(fileName);
    if (!source->Open()) return nullptr;
    return source;
}

}  // namespace qev
