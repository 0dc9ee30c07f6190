// The content of a file of the virtual file system as a byte source that reads only the parts
// asked for: a header check looks at the first bytes of a file of any size, and a compound file
// is read sector by sector, never whole.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/extensions/ByteSource.h"

namespace qev {

class TVFSFileWindowSource final : public ByteSource {
public:
    // Bytes are fetched in pages of this size and kept up to kKeptPages pages, the ones used
    // least recently dropped first. A page beyond the first is fetched with the pages after it,
    // up to kReadAhead bytes in one delivery.
    static constexpr std::size_t kPageSize = 512;
    static constexpr std::size_t kReadAhead = 64 * 1024;
    static constexpr std::size_t kKeptPages = 2048;

    explicit TVFSFileWindowSource(std::string fileName) : fileName_(std::move(fileName)) {}

    // Fetches the first page; false when the file cannot be read.
    bool Open();

    // The content's size: the file system's size of the item, or, for content it stores
    // compressed or too large for the size field, the length of one delivery that keeps nothing.
    [[nodiscard]] std::uint64_t Size() const override;
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const override;

    // Every byte the file system delivered, and the most bytes held at one time.
    [[nodiscard]] std::uint64_t DeliveredBytes() const { return delivered_; }
    [[nodiscard]] std::size_t PeakKeptBytes() const { return peakKept_; }

private:
    struct Page {
        std::vector<unsigned char> bytes;  // shorter than kPageSize only at the end of the file
        std::uint64_t used = 0;
    };
    const Page* PageAt(std::uint64_t index) const;
    bool Fetch(std::uint64_t index) const;
    void DropOldPages() const;

    std::string fileName_;
    mutable std::map<std::uint64_t, Page> pages_;
    mutable std::uint64_t tick_ = 0;
    mutable std::uint64_t delivered_ = 0;
    mutable std::size_t kept_ = 0, peakKept_ = 0;
    mutable std::optional<std::uint64_t> size_;
    // Pages from here on lie past the end of the file.
    mutable std::optional<std::uint64_t> endPage_;
    mutable bool failed_ = false;
};

// A source over fileName; nullptr when its drive is unknown or the file cannot be read (the VFS
// result code then says so).
[[nodiscard]] std::shared_ptr<const ByteSource> OpenVFSFileContent(const std::string& fileName);

}  // namespace qev
