/*
 * Builds a compound file in memory from a tree of nodes and then finds places in it for tests to
 * damage. The tree is first flattened into a list of directory entries, whose index is their id;
 * small streams are then packed into the mini stream, sectors are counted and chained, and only at
 * the end are bytes written, since the allocation table must be sized before anything behind it
 * has a place. Every chain is laid out as consecutive sectors, and the offset methods of CfbImage
 * depend on that. They read the current bytes, so earlier damage shows in later answers.
 */
#include "CompoundFileWriter.h"

#include <stdexcept>

namespace qevtest {

namespace {

// Values in the allocation tables that are no sector numbers: end of a chain, unused, and a sector
// of the table itself. kNone equals kFree but stands in directory links, where it means no entry.
constexpr std::uint32_t kEnd = 0xFFFFFFFEu, kFree = 0xFFFFFFFFu, kFatSect = 0xFFFFFFFDu,
                        kNone = 0xFFFFFFFFu;

// Written byte by byte, so the result is little-endian on any host: 0x12345678 becomes 78 56 34
// 12. The string must already reach to at + 4.
void Put32At(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16At(std::string& s, std::size_t at, std::uint16_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
}
std::uint32_t Get32At(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    // The cast keeps bytes from 0x80 up from being sign-extended, which would set all the bits
    // above them.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

// One directory entry before it is written. data points into the caller's tree and is valid only
// as long as that tree; it stays null for storages and the root. An entry that gets no data
// sectors keeps kEnd as its start.
struct Entry {
    std::string name;
    int type;  // 1 storage, 2 stream, 5 root
    std::uint32_t left = kNone, right = kNone, child = kNone, start = kEnd;
    std::uint64_t size = 0;
    const std::string* data = nullptr;
};

// Children of a storage as a chain of right siblings; returns the first child's id.
std::uint32_t AddChildren(std::vector<Entry>& entries, const std::vector<CfbNode>& nodes) {
    std::uint32_t first = kNone, previous = kNone;
    for (const CfbNode& n : nodes) {
        // The id is the index the entry is about to get. Entries are addressed by id and not by
        // reference, because push_back may move the whole vector.
        const std::uint32_t id = static_cast<std::uint32_t>(entries.size());
        entries.push_back({n.name, n.storage ? 1 : 2});
        if (!n.storage) {
            entries[id].data = &n.data;
            entries[id].size = n.data.size();
        }
        if (previous == kNone)
            first = id;
        else
            entries[previous].right = id;
        // Set before the children are added, so their ids fall between those of two siblings: for
        // A holding B, followed by C, the ids are 1, 2 and 3, and the right link of A is 3.
        previous = id;
        if (n.storage) {
            // Kept in a local first: the recursion grows the vector, so entries[id] must be looked
            // up after it returns.
            const std::uint32_t child = AddChildren(entries, n.children);
            entries[id].child = child;
        }
    }
    // An empty storage gives kNone, which is also what its child link must hold.
    return first;
}

// Rounds up: 300 bytes need 5 mini sectors of 64, and 0 bytes need none.
std::uint32_t SectorsFor(std::uint64_t bytes, std::uint32_t sectorSize) {
    return static_cast<std::uint32_t>((bytes + sectorSize - 1) / sectorSize);
}

}  // namespace

CfbImage WriteCompoundFile(const std::vector<CfbNode>& root, int version) {
    CfbImage image;
    const std::uint32_t ss = version == 4 ? 4096 : 512;
    image.sectorSize = ss;
    std::vector<Entry> entries{{"Root Entry", 5}};
    entries[0].child = AddChildren(entries, root);
    for (const Entry& e : entries) image.entryNames.push_back(e.name);

    // Small streams go into the mini stream, one run of mini sectors each.
    std::string mini;
    std::vector<std::uint32_t> miniFat;
    // Pointers into entries, which must not grow from here on.
    std::vector<Entry*> large;
    for (Entry& e : entries) {
        // An empty stream gets no sector and keeps kEnd as its start.
        if (e.type != 2 || e.size == 0) continue;
        if (e.size < 4096) {
            // Exact, because the mini stream is padded to whole mini sectors after every stream.
            e.start = static_cast<std::uint32_t>(mini.size() / 64);
            const std::uint32_t n = SectorsFor(e.size, 64);
            // A stream of 300 bytes starting at 0 adds 1, 2, 3, 4 and the end mark.
            for (std::uint32_t i = 0; i < n; ++i)
                miniFat.push_back(i + 1 < n ? e.start + i + 1 : kEnd);
            mini += *e.data;
            mini.resize(miniFat.size() * 64, '\0');
        } else {
            large.push_back(&e);
        }
    }
    const std::uint32_t dirSectors = SectorsFor(entries.size() * 128, ss);
    const std::uint32_t miniFatSectors = SectorsFor(miniFat.size() * 4, ss);
    const std::uint32_t miniSectors = SectorsFor(mini.size(), ss);
    std::uint32_t dataSectors = dirSectors + miniFatSectors + miniSectors;
    for (Entry* e : large) dataSectors += SectorsFor(e->size, ss);
    // The table also has to describe its own sectors, so it grows until both parts fit. With
    // 512-byte sectors one holds 128 entries: 127 data sectors need one table sector, 128 need
    // two.
    std::uint32_t fatSectors = 1;
    while (fatSectors * (ss / 4) < fatSectors + dataSectors) ++fatSectors;
    // The header lists at most 109 table sectors, and no further list is written.
    if (fatSectors > 109) throw std::length_error("too large for the test writer");

    std::vector<std::uint32_t> fat(fatSectors * (ss / 4), kFree);
    std::uint32_t next = 0;
    for (std::uint32_t i = 0; i < fatSectors; ++i) fat[next++] = kFatSect;
    // Takes the next count sectors and links them: a count of 2 at sector 1 sets entry 1 to 2,
    // entry 2 to the end mark, and returns 1. A count of 0 takes nothing and returns the end mark.
    auto chain = [&](std::uint32_t count) {
        const std::uint32_t first = next;
        for (std::uint32_t i = 0; i < count; ++i, ++next)
            fat[next] = i + 1 < count ? next + 1 : kEnd;
        return count ? first : kEnd;
    };
    image.firstDirectorySector = chain(dirSectors);
    image.directorySectors = dirSectors;
    image.firstMiniFatSector = chain(miniFatSectors);
    // The root entry's start and size describe the mini stream.
    entries[0].start = chain(miniSectors);
    entries[0].size = mini.size();
    for (Entry* e : large) e->start = chain(SectorsFor(e->size, ss));

    std::string& out = image.bytes;
    // The header fills one whole sector, which is why sector 0 begins at ss.
    out.assign(ss + std::size_t(next) * ss, '\0');
    const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    for (int i = 0; i < 8; ++i) out[i] = static_cast<char>(signature[i]);
    Put16At(out, 24, 0x3E);
    Put16At(out, 26, static_cast<std::uint16_t>(version));
    Put16At(out, 28, 0xFFFE);
    // Sector sizes are stored as powers of two: 9 gives 512, 12 gives 4096, and the 6 below gives
    // mini sectors of 64.
    Put16At(out, 30, version == 4 ? 12 : 9);
    Put16At(out, 32, 6);
    Put32At(out, 40, version == 4 ? dirSectors : 0);
    Put32At(out, 44, fatSectors);
    Put32At(out, 48, image.firstDirectorySector);
    Put32At(out, 56, 4096);
    Put32At(out, 60, image.firstMiniFatSector);
    Put32At(out, 64, miniFatSectors);
    Put32At(out, 68, kEnd);
    Put32At(out, 72, 0);
    for (std::uint32_t i = 0; i < 109; ++i) Put32At(out, 76 + 4 * i, i < fatSectors ? i : kFree);

    for (std::size_t i = 0; i < fat.size(); ++i) Put32At(out, ss + i * 4, fat[i]);
    const std::size_t dirAt = image.SectorOffset(image.firstDirectorySector);
    for (std::size_t id = 0; id < dirSectors * (ss / 128); ++id) {
        const std::size_t at = dirAt + id * 128;
        if (id >= entries.size()) {
            // A slot left at zero would link to id 0, the root.
            for (int k : {68, 72, 76}) Put32At(out, at + k, kNone);
            continue;
        }
        const Entry& e = entries[id];
        // Names are cut to 31 characters here, but entryNames keeps them whole.
        for (std::size_t c = 0; c < e.name.size() && c < 31; ++c)
            Put16At(out, at + 2 * c, static_cast<unsigned char>(e.name[c]));
        // The length is in bytes and counts the closing zero: "Data" gives 10.
        Put16At(out, at + 64,
                static_cast<std::uint16_t>((std::min<std::size_t>(e.name.size(), 31) + 1) * 2));
        out[at + 66] = static_cast<char>(e.type);
        out[at + 67] = 1;
        Put32At(out, at + 68, e.left);
        Put32At(out, at + 72, e.right);
        Put32At(out, at + 76, e.child);
        Put32At(out, at + 116, e.start);
        Put32At(out, at + 120, static_cast<std::uint32_t>(e.size));
        Put32At(out, at + 124, static_cast<std::uint32_t>(e.size >> 32));
    }
    for (std::size_t i = 0; i < miniFat.size(); ++i)
        Put32At(out, image.SectorOffset(image.firstMiniFatSector) + i * 4, miniFat[i]);
    // Without small streams the start is the end mark, and its offset would lie far outside the
    // string.
    if (!mini.empty()) out.replace(image.SectorOffset(entries[0].start), mini.size(), mini);
    for (Entry* e : large) out.replace(image.SectorOffset(e->start), e->data->size(), *e->data);
    return image;
}

// Compares exactly, case included, and the first match in writing order wins, so a name used in
// two storages finds the earlier one.
std::uint32_t CfbImage::EntryId(const std::string& name) const {
    for (std::size_t i = 0; i < entryNames.size(); ++i)
        if (entryNames[i] == name) return static_cast<std::uint32_t>(i);
    throw std::invalid_argument("no entry " + name);
}

std::uint64_t CfbImage::EntryOffset(std::uint32_t id) const {
    // The directory's sectors follow each other.
    return SectorOffset(firstDirectorySector) + std::uint64_t(id) * 128;
}

std::uint64_t CfbImage::FatOffset(std::uint32_t sector) const {
    // The allocation table's sectors are the first ones, in order.
    return sectorSize + std::uint64_t(sector) * 4;
}

std::uint32_t CfbImage::FatEntry(std::uint32_t sector) const {
    return Get32At(bytes, FatOffset(sector));
}

void CfbImage::Put32(std::uint64_t offset, std::uint32_t value) { Put32At(bytes, offset, value); }

// Offset 116 of a directory entry. For a small stream the number counts mini sectors, so it must
// not be passed to SectorOffset.
std::uint32_t CfbImage::StartOf(const std::string& name) const {
    return Get32At(bytes, EntryOffset(EntryId(name)) + 116);
}

}  // namespace qevtest
