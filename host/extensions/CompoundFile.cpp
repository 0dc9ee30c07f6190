/*
 * Reads storages and streams out of a compound file. The constructor checks the header, sets up
 * the sector chains and reads the root entry; FindChild then turns a name into an entry id, and
 * CompoundStreamReader reads that entry's bytes through a regular or a mini chain. Chains are
 * followed on demand and remembered, so even const methods change shared state and one file must
 * not be used from two threads without a lock. Numbers taken from the file are checked before they
 * are used as positions, and a bad one ends in an exception.
 */
#include "CompoundFile.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "host/extensions/VZStgException.h"

namespace qev {

namespace {

constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
// The header fields take 512 bytes in both versions, although in version 4 the header occupies a
// whole 4096-byte sector.
constexpr std::uint32_t kHeaderSize = 512;
// Sector numbers from here on are markers, never sectors.
constexpr std::uint32_t kFirstMarker = 0xFFFFFFFAu;
constexpr std::uint32_t kMiniSectorSize = 64;
constexpr std::uint64_t kMiniStreamCutoff = 4096;
constexpr std::uint32_t kEntrySize = 128;

// Assembling the bytes singly gives little-endian values on any host and needs no alignment: FE FF
// reads as 0xFFFE.
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Only a to z are folded, independent of the locale; other letters have to match exactly.
char16_t FoldAscii(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
}

}  // namespace

bool CompoundFile::SameName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

// Returns the sector at a position in the chain. Links are followed only as far as needed and
// kept, so going back costs a lookup, not another walk.
std::uint32_t SectorChain::SectorAt(const CompoundFile& file, std::uint64_t index) {
    const std::uint32_t limit =
        kind_ == Kind::Regular ? file.sectorCount_ : file.miniStreamSectors_;
    // A chain without repeats cannot be longer than the number of sectors, so a larger index is
    // refused before any walking.
    if (index >= limit) file.Corrupt();
    if (seen_.empty()) seen_.assign(limit, false);
    while (sectors_.size() <= index) {
        // The limit also catches the end-of-chain markers, which lie above every sector number.
        // The seen flags stop loops: in 5, 9, 5 the second 5 is refused.
        if (next_ >= limit || seen_[next_]) file.Corrupt();
        seen_[next_] = true;
        sectors_.push_back(next_);
        next_ = kind_ == Kind::Regular ? file.NextSector(next_) : file.NextMiniSector(next_);
    }
    return sectors_[static_cast<std::size_t>(index)];
}

bool CompoundFile::HasSignature(const ByteSource& source) {
    unsigned char head[sizeof kSignature];
    return source.ReadAt(0, head, sizeof head) == sizeof head &&
           std::memcmp(head, kSignature, sizeof head) == 0;
}

CompoundFile::CompoundFile(std::shared_ptr<const ByteSource> source, std::string fileName)
    : source_(std::move(source)), fileName_(std::move(fileName)) {
    unsigned char h[kHeaderSize];
    if (!source_ || source_->ReadAt(0, h, sizeof h) != sizeof h ||
        std::memcmp(h, kSignature, sizeof kSignature) != 0)
        ThrowStgError(kStgInvalidHeader, fileName_);
    const std::uint16_t major = U16(h + 26), byteOrder = U16(h + 28), shift = U16(h + 30),
                        miniShift = U16(h + 32);
    // Only 512-byte sectors for version 3 and 4096-byte ones for version 4 pass, which also keeps
    // the shift below within range.
    if (byteOrder != 0xFFFE || miniShift != 6 ||
        !((major == 3 && shift == 9) || (major == 4 && shift == 12)))
        ThrowStgError(kStgInvalidHeader, fileName_);
    version_ = major;
    sectorSize_ = 1u << shift;

    const std::uint64_t size = source_->Size();
    // The first sector is the header's, and a partial last one counts: 1300 bytes with 512-byte
    // sectors give (1300 - 512 + 511) / 512 = 2.
    const std::uint64_t sectors =
        size > sectorSize_ ? (size - sectorSize_ + sectorSize_ - 1) / sectorSize_ : 0;
    // The cap keeps markers from ever passing a comparison with sectorCount_.
    sectorCount_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(sectors, kFirstMarker));
    fatSectorCount_ = std::min(U32(h + 44), sectorCount_);
    firstDifat_ = U32(h + 68);
    difatCount_ = std::min(U32(h + 72), sectorCount_);
    // The table fills the header exactly to its end: 76 + 4 * 109 = 512.
    for (int i = 0; i < 109; ++i) headerDifat_[i] = U32(h + 76 + 4 * i);
    directory_ = SectorChain(SectorChain::Kind::Regular, U32(h + 48));
    miniFat_ = SectorChain(SectorChain::Kind::Regular, U32(h + 60));

    // This must follow the assignments above, as reading an entry already walks the directory
    // chain through the allocation table.
    const Entry root = ReadEntry(kRootEntry);
    if (root.type != EntryType::Root) Corrupt();
    // The mini stream cannot hold more than the file does.
    const std::uint64_t miniBytes =
        std::min<std::uint64_t>(root.size, std::uint64_t(sectorCount_) * sectorSize_);
    // Rounded up, so 100 bytes make 2 mini sectors. This is the limit for every mini chain.
    miniStreamSectors_ =
        static_cast<std::uint32_t>((miniBytes + kMiniSectorSize - 1) / kMiniSectorSize);
    miniStream_ = SectorChain(SectorChain::Kind::Regular, root.start);
}

void CompoundFile::Corrupt() const { ThrowStgError(kStgDocFileCorrupt, fileName_); }

std::uint64_t CompoundFile::SectorOffset(std::uint32_t sector) const {
    // The added 1 skips the header, so sector 0 starts at byte 512 or 4096.
    return (static_cast<std::uint64_t>(sector) + 1) * sectorSize_;
}

void CompoundFile::ReadExact(std::uint64_t offset, void* buffer, std::size_t count) const {
    if (source_->ReadAt(offset, buffer, count) != count) Corrupt();
}

std::uint32_t CompoundFile::ReadUint32(std::uint64_t offset) const {
    unsigned char b[4];
    ReadExact(offset, b, sizeof b);
    return U32(b);
}

// The first 109 locations come from the header, later ones from a linked list of sectors. With
// 512-byte sectors, index 300 gives j = 191, so entry 64 of the second list sector.
std::uint32_t CompoundFile::FatSectorLocation(std::uint32_t fatIndex) const {
    if (fatIndex >= fatSectorCount_) Corrupt();
    std::uint32_t location;
    if (fatIndex < 109) {
        location = headerDifat_[fatIndex];
    } else {
        const std::uint32_t perSector = sectorSize_ / 4 - 1;  // the last entry links the next one
        const std::uint32_t j = fatIndex - 109;
        const std::size_t wanted = j / perSector;
        while (difatSectors_.size() <= wanted) {
            const std::uint32_t next =
                difatSectors_.empty()
                    ? firstDifat_
                    : ReadUint32(SectorOffset(difatSectors_.back()) + perSector * 4);
            // The declared count bounds the list, so links that form a loop end here as well.
            if (next >= sectorCount_ || difatSectors_.size() >= difatCount_) Corrupt();
            difatSectors_.push_back(next);
        }
        location = ReadUint32(SectorOffset(difatSectors_[wanted]) + (j % perSector) * 4);
    }
    if (location >= sectorCount_) Corrupt();
    return location;
}

std::uint32_t CompoundFile::NextSector(std::uint32_t sector) const {
    const std::uint32_t perSector = sectorSize_ / 4;
    // With 128 entries per sector, the link of sector 300 is entry 44 of table sector 2, at byte
    // 176.
    return ReadUint32(SectorOffset(FatSectorLocation(sector / perSector)) +
                      (sector % perSector) * 4);
}

std::uint32_t CompoundFile::NextMiniSector(std::uint32_t miniSector) const {
    unsigned char b[4];
    // The mini table is itself stored in a regular chain. Regular chains never consult it, so the
    // lookup cannot recurse without end.
    ReadChain(miniFat_, static_cast<std::uint64_t>(miniSector) * 4, b, sizeof b);
    return U32(b);
}

void CompoundFile::ReadChain(SectorChain& chain, std::uint64_t offset, void* buffer,
                             std::size_t count) const {
    auto* out = static_cast<unsigned char*>(buffer);
    while (count > 0) {
        const std::uint32_t within = static_cast<std::uint32_t>(offset % sectorSize_);
        // Each pass stops at a sector border, because neighbours in the chain may lie apart in the
        // file: 30 bytes from offset 500 are read as 12 and 18.
        const std::size_t n = std::min<std::size_t>(count, sectorSize_ - within);
        const std::uint32_t sector = chain.SectorAt(*this, offset / sectorSize_);
        ReadExact(SectorOffset(sector) + within, out, n);
        out += n;
        offset += n;
        count -= n;
    }
}

void CompoundFile::ReadMiniChain(SectorChain& chain, std::uint64_t offset, void* buffer,
                                 std::size_t count) const {
    auto* out = static_cast<unsigned char*>(buffer);
    while (count > 0) {
        const std::uint32_t within = static_cast<std::uint32_t>(offset % kMiniSectorSize);
        const std::size_t n = std::min<std::size_t>(count, kMiniSectorSize - within);
        const std::uint32_t mini = chain.SectorAt(*this, offset / kMiniSectorSize);
        // A mini sector number is a position in the mini stream, not in the file: byte 10 of mini
        // sector 5 is byte 330 there.
        ReadChain(miniStream_, static_cast<std::uint64_t>(mini) * kMiniSectorSize + within, out, n);
        out += n;
        offset += n;
        count -= n;
    }
}

CompoundFile::Entry CompoundFile::ReadEntry(std::uint32_t id) const {
    if (id >= kFirstMarker) Corrupt();
    unsigned char e[kEntrySize];
    ReadChain(directory_, static_cast<std::uint64_t>(id) * kEntrySize, e, sizeof e);
    Entry entry;
    // The length field counts bytes, and the cap of 32 units keeps a false length inside the
    // 64-byte name field.
    const std::size_t units = std::min<std::size_t>(U16(e + 64) / 2, 32);
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t c = static_cast<char16_t>(U16(e + 2 * i));
        if (c == 0) break;
        entry.name.push_back(c);
    }
    switch (e[66]) {
        case 1: entry.type = EntryType::Storage; break;
        case 2: entry.type = EntryType::Stream; break;
        case 5: entry.type = EntryType::Root; break;
        default: entry.type = EntryType::Empty; break;
    }
    entry.left = U32(e + 68);
    entry.right = U32(e + 72);
    entry.child = U32(e + 76);
    entry.start = U32(e + 116);
    // Version 3 files may leave garbage in the high half of the size.
    entry.size = version_ == 3 ? U32(e + 120)
                               : (U32(e + 120) | (static_cast<std::uint64_t>(U32(e + 124)) << 32));
    return entry;
}

std::uint32_t CompoundFile::FindChild(std::uint32_t storage, std::u16string_view name) const {
    const Entry parent = ReadEntry(storage);
    if (parent.type != EntryType::Storage && parent.type != EntryType::Root) return kNoEntry;
    // The siblings form a tree; walk all of it rather than trust its order, once per entry.
    std::vector<std::uint32_t> pending{parent.child};
    std::unordered_set<std::uint32_t> visited;
    while (!pending.empty()) {
        const std::uint32_t id = pending.back();
        pending.pop_back();
        if (id == kNoEntry) continue;
        // In a proper tree an entry is reached once, so a second visit means a loop or a shared
        // link.
        if (!visited.insert(id).second) Corrupt();
        const Entry e = ReadEntry(id);
        // Such entries are passed over together with their sibling links.
        if (e.type == EntryType::Empty || e.type == EntryType::Root) continue;
        if (SameName(e.name, name)) return id;
        pending.push_back(e.right);
        pending.push_back(e.left);
    }
    return kNoEntry;
}

CompoundStreamReader::CompoundStreamReader(std::shared_ptr<const CompoundFile> file,
                                           std::uint32_t id)
    : file_(std::move(file)) {
    const CompoundFile::Entry e = file_->ReadEntry(id);
    if (e.type != CompoundFile::EntryType::Stream) ThrowStgError(kStgFileNotFound);
    size_ = e.size;
    // A stream of 4095 bytes lies in the mini stream, one of 4096 in regular sectors.
    mini_ = size_ < kMiniStreamCutoff;
    chain_ = SectorChain(mini_ ? SectorChain::Kind::Mini : SectorChain::Kind::Regular, e.start);
}

std::size_t CompoundStreamReader::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) {
    if (!buffer || offset >= size_) return 0;
    // Cutting at the stream's size keeps the unused rest of its last sector out of the result. A
    // chain shorter than that size throws instead of giving a short count.
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - offset));
    if (mini_)
        file_->ReadMiniChain(chain_, offset, buffer, n);
    else
        file_->ReadChain(chain_, offset, buffer, n);
    return n;
}

}  // namespace qev
