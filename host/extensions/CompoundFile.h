// A read-only reader of compound files (a FAT-like file system inside one file: 512- or
// 4096-byte sectors, a directory tree of storages and streams, small streams in 64-byte mini
// sectors). The file comes from outside: every sector index, chain and size is checked against
// the byte source, chains are followed at most as many steps as the file has sectors, and
// nothing is allocated from a size the file claims. The file is read lazily: the header when
// opened, directory entries, allocation-table entries and stream sectors only when asked for.
// Failures throw EVZStgException (kStgInvalidHeader, kStgDocFileCorrupt, kStgReadFault).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/extensions/ByteSource.h"

namespace qev {

class CompoundFile;

// The sectors of one chain, followed as far as they are needed and kept.
class SectorChain {
public:
    enum class Kind { Regular, Mini };
    SectorChain() = default;
    SectorChain(Kind kind, std::uint32_t first) : kind_(kind), next_(first) {}
    // The index-th sector of the chain; throws when the chain is shorter, comes back to a sector
    // of its own or leaves the file.
    std::uint32_t SectorAt(const CompoundFile& file, std::uint64_t index);

private:
    Kind kind_ = Kind::Regular;
    std::uint32_t next_ = 0xFFFFFFFEu;
    std::vector<std::uint32_t> sectors_;
    std::vector<bool> seen_;  // by sector, once the chain is followed
};

class CompoundFile {
public:
    static constexpr std::uint32_t kNoEntry = 0xFFFFFFFFu;
    static constexpr std::uint32_t kRootEntry = 0;
    enum class EntryType : std::uint8_t { Empty = 0, Storage = 1, Stream = 2, Root = 5 };

    struct Entry {
        std::u16string name;
        EntryType type = EntryType::Empty;
        std::uint32_t left = kNoEntry, right = kNoEntry, child = kNoEntry;
        std::uint32_t start = 0;
        std::uint64_t size = 0;
    };

    // Reads and checks the header and the root entry. fileName is used in messages only.
    explicit CompoundFile(std::shared_ptr<const ByteSource> source, std::string fileName = {});
    CompoundFile(const CompoundFile&) = delete;
    CompoundFile& operator=(const CompoundFile&) = delete;

    // The eight-byte signature of the format at the start of source.
    [[nodiscard]] static bool HasSignature(const ByteSource& source);
    // Entry names compare ignoring ASCII case.
    [[nodiscard]] static bool SameName(std::u16string_view a, std::u16string_view b);

    [[nodiscard]] Entry ReadEntry(std::uint32_t id) const;
    // The entry under the storage `storage` whose name equals name ignoring ASCII case;
    // kNoEntry when none.
    [[nodiscard]] std::uint32_t FindChild(std::uint32_t storage, std::u16string_view name) const;

    [[nodiscard]] std::uint32_t SectorSize() const { return sectorSize_; }
    [[nodiscard]] const std::string& FileName() const { return fileName_; }

private:
    friend class SectorChain;
    friend class CompoundStreamReader;

    [[nodiscard]] std::uint32_t NextSector(std::uint32_t sector) const;
    [[nodiscard]] std::uint32_t NextMiniSector(std::uint32_t miniSector) const;
    [[nodiscard]] std::uint32_t FatSectorLocation(std::uint32_t fatIndex) const;
    [[nodiscard]] std::uint64_t SectorOffset(std::uint32_t sector) const;
    // Exactly count bytes at offset, or throws.
    void ReadExact(std::uint64_t offset, void* buffer, std::size_t count) const;
    std::uint32_t ReadUint32(std::uint64_t offset) const;
    // count bytes at offset of the regular chain chain (a stream in regular sectors).
    void ReadChain(SectorChain& chain, std::uint64_t offset, void* buffer, std::size_t count) const;
    void ReadMiniChain(SectorChain& chain, std::uint64_t offset, void* buffer,
                       std::size_t count) const;
    [[noreturn]] void Corrupt() const;

    std::shared_ptr<const ByteSource> source_;
    std::string fileName_;
    int version_ = 3;
    std::uint32_t sectorSize_ = 512;
    std::uint32_t sectorCount_ = 0;     // sectors that lie (at least partly) in the source
    std::uint32_t fatSectorCount_ = 0;  // as the header says, at most sectorCount_
    std::uint32_t firstDifat_ = 0xFFFFFFFEu;
    std::uint32_t difatCount_ = 0;
    std::uint32_t headerDifat_[109] = {};
    std::uint32_t miniStreamSectors_ = 0;  // mini sectors the mini stream holds
    mutable std::vector<std::uint32_t> difatSectors_;
    mutable SectorChain directory_;
    mutable SectorChain miniFat_;
    mutable SectorChain miniStream_;
};

// Reads one stream of a compound file; keeps the sectors found so that reading on is cheap.
class CompoundStreamReader {
public:
    // id must name a stream entry; throws kStgFileNotFound otherwise.
    CompoundStreamReader(std::shared_ptr<const CompoundFile> file, std::uint32_t id);
    [[nodiscard]] std::uint64_t Size() const { return size_; }
    // Up to count bytes from offset; fewer only at the end of the stream. Throws when the
    // stream's sectors are damaged.
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count);

private:
    std::shared_ptr<const CompoundFile> file_;
    std::uint64_t size_ = 0;
    bool mini_ = false;
    SectorChain chain_;
};

}  // namespace qev
