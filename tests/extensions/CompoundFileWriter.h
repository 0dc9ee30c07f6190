// A tiny writer of compound files for the tests: storages and streams laid out in order (the
// allocation table, the directory, the mini allocation table, the mini stream, then the large
// streams), so a test can find and damage any part of the result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qevtest {

struct CfbNode {
    std::string name;
    bool storage = false;
    std::string data;  // streams only
    std::vector<CfbNode> children;
};

inline CfbNode Stream(std::string name, std::string data) {
    return {std::move(name), false, std::move(data), {}};
}
inline CfbNode Storage(std::string name, std::vector<CfbNode> children) {
    return {std::move(name), true, {}, std::move(children)};
}

struct CfbImage {
    std::string bytes;
    std::uint32_t sectorSize = 512;
    std::uint32_t firstDirectorySector = 0;
    std::uint32_t directorySectors = 0;
    std::uint32_t firstMiniFatSector = 0;
    // Directory ids in writing order: the root is 0, then every node depth first.
    std::vector<std::string> entryNames;

    std::uint64_t SectorOffset(std::uint32_t sector) const {
        return (std::uint64_t(sector) + 1) * sectorSize;
    }
    std::uint32_t EntryId(const std::string& name) const;
    std::uint64_t EntryOffset(std::uint32_t id) const;
    std::uint32_t FatEntry(std::uint32_t sector) const;
    // Damage helpers: little-endian values written in place.
    void Put32(std::uint64_t offset, std::uint32_t value);
    void SetFatEntry(std::uint32_t sector, std::uint32_t value) { Put32(FatOffset(sector), value); }
    std::uint64_t FatOffset(std::uint32_t sector) const;
    // The first sector (or mini sector) of an entry's data.
    std::uint32_t StartOf(const std::string& name) const;
};

// version 3 (512-byte sectors) or 4 (4096-byte sectors); root holds the top level.
CfbImage WriteCompoundFile(const std::vector<CfbNode>& root, int version = 3);

}  // namespace qevtest
