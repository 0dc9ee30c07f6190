// The compound-file reader on files written by the test writer: streams in the mini stream and
// in regular sectors, both sector sizes, nested storages, names, and damaged files that must be
// refused with an error and never read out of bounds or loop.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "CompoundFileWriter.h"
#include "host/extensions/UVZStructuredStorage.h"

namespace qevtest {
namespace {

using qev::EVZStgException;
using qev::TVZStgStorage;
using qev::TVZStgStream;

// Repeatable filler whose sectors differ from each other. i * 7 alone repeats after 256 bytes, so
// every 512-byte sector would look the same and a reader that mixed up two sectors would still
// pass; i / 251 breaks the period. With seed 1, byte 0 is 13 while byte 512 is 15. The seed shifts
// the values so that two streams in one file differ as well.
std::string Pattern(std::size_t n, int seed) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 7 + seed * 13 + i / 251) & 0xFF);
    return s;
}

// The bytes are taken by value, so a caller passing image.bytes hands over a copy and may change
// or drop its image afterwards.
std::shared_ptr<const qev::ByteSource> Source(std::string bytes) {
    return std::make_shared<qev::MemoryByteSource>(std::move(bytes));
}

// The whole stream at path, read in pieces of chunk bytes.
std::string ReadAll(const TVZStgStorage& storage, const std::string& path,
                    std::size_t chunk = 1000) {
    std::unique_ptr<TVZStgStream> stream = storage.OpenStream(path);
    std::string out, buffer(chunk, '\0');
    // A read may return less than chunk, so only n bytes are appended and only a count of 0 ends
    // the loop. Exactly4096 in pieces of 333 takes twelve full reads, one of 100 and a last one of
    // 0.
    for (std::size_t n; (n = stream->Read(buffer.data(), chunk)) > 0;) out.append(buffer, 0, n);
    return out;
}

TEST(CompoundFile, ReadsStreamsOfEveryLayout) {
    // Small4095 starts at mini sector 1, behind FileHeader, and so covers bytes 64 to 4158 of the
    // mini stream. It therefore crosses a regular sector boundary even with 4096-byte sectors. Big
    // takes 40 sectors in version 3 and 5 in version 4.
    const std::vector<CfbNode> tree = {
        Stream("FileHeader", "\x01\x02\x03\x04" + std::string("\x05hello")),
        Stream("Empty", ""),
        Stream("Exactly4096", Pattern(4096, 1)),  // the first size kept in regular sectors
        Stream("Big", Pattern(20000, 2)),
        Stream("Small4095", Pattern(4095, 3)),
        Storage("A", {Storage("B", {Stream("S", "nested"), Stream("T", Pattern(5000, 4))})}),
    };
    for (int version : {3, 4}) {
        SCOPED_TRACE(version);
        const CfbImage image = WriteCompoundFile(tree, version);
        const TVZStgStorage storage(Source(image.bytes), "x.Lib");
        EXPECT_EQ(ReadAll(storage, "FileHeader"), "\x01\x02\x03\x04\x05hello");
        EXPECT_EQ(ReadAll(storage, "Empty"), "");
        // Chunk sizes that do not divide the sector sizes make single reads start and end in the
        // middle of a sector.
        EXPECT_EQ(ReadAll(storage, "Exactly4096", 333), Pattern(4096, 1));
        EXPECT_EQ(ReadAll(storage, "Big", 777), Pattern(20000, 2));
        EXPECT_EQ(ReadAll(storage, "Small4095", 100), Pattern(4095, 3));
        EXPECT_EQ(ReadAll(storage, "A\\B\\S"), "nested");
        EXPECT_EQ(ReadAll(storage, "a\\b\\t"), Pattern(5000, 4));  // names ignore case
    }
}

// The steps share one stream and its position, so their order matters: each relative seek and each
// short read depends on where the step before it stopped.
TEST(CompoundFile, SeekReadAndTheRefusedWrites) {
    const CfbImage image = WriteCompoundFile({Stream("Data", Pattern(6000, 5))});
    const TVZStgStorage storage(Source(image.bytes));
    std::unique_ptr<TVZStgStream> s = storage.OpenStream("Data");
    const std::string all = Pattern(6000, 5);
    char buf[600];
    EXPECT_EQ(s->Seek(5900, TVZStgStream::kFromBeginning), 5900);
    // Only 100 of the 6000 bytes are left at 5900, so a request for 600 is shortened and is no
    // error; the read after it gives 0.
    EXPECT_EQ(s->Read(buf, sizeof buf), 100u);
    EXPECT_EQ(std::string(buf, 100), all.substr(5900));
    EXPECT_EQ(s->Read(buf, sizeof buf), 0u);
    EXPECT_EQ(s->Seek(-1000, TVZStgStream::kFromEnd), 5000);
    // Counted from the 5000 that the seek before it reached.
    EXPECT_EQ(s->Seek(-4500, TVZStgStream::kFromCurrent), 500);
    EXPECT_EQ(s->Read(buf, 10), 10u);
    EXPECT_EQ(std::string(buf, 10), all.substr(500, 10));
    // A position beyond the end is accepted and reads nothing, while one before the beginning
    // throws.
    EXPECT_EQ(s->Seek(100000, TVZStgStream::kFromBeginning), 100000);
    EXPECT_EQ(s->Read(buf, 10), 0u);
    EXPECT_THROW(s->Seek(-1, TVZStgStream::kFromBeginning), EVZStgException);
    EXPECT_EQ(s->Read(nullptr, 10), 0u);
    // A null buffer writes nothing and does not throw, unlike the write of a real byte below.
    EXPECT_EQ(s->Write(nullptr, 10), 0u);
    try {
        s->Write("x", 1);
        // Without this line a write that succeeded would skip the handler and the test would pass.
        ADD_FAILURE() << "written";
    } catch (const EVZStgException& e) {
        EXPECT_STREQ(e.what(), "STG: Access Denied.");
        EXPECT_EQ(e.ResultCode(), qev::kStgAccessDenied);
    }
    EXPECT_THROW(s->SetSize(10), EVZStgException);
}

TEST(CompoundFile, PathErrorsNameThePart) {
    const CfbImage image =
        WriteCompoundFile({Storage("A", {Stream("S", "x")}), Stream("Plain", "y")});
    const TVZStgStorage storage(Source(image.bytes));
    // One character over the limit. A directory entry has room for 32 UTF-16 units including the
    // closing zero, so 31 is the longest name; the last case below shows that 31 characters get as
    // far as the search.
    const std::string long32(32, 'n');
    struct Case {
        std::string path, message;
    };
    const Case cases[] = {
        {"Missing", "STG: \"Missing\" could not be found."},
        {"A\\Missing", "STG: \"Missing\" could not be found."},
        {"Nope\\S", "STG: \"Nope\" could not be found."},
        {"A", "STG: \"A\" could not be found."},             // a storage is not a stream
        {"Plain\\S", "STG: \"Plain\" could not be found."},  // nor a stream a storage
        {"A\\" + long32, "STG: Name greater than 31 characters - \"" + long32 + "\""},
        {long32 + "\\S", "STG: Name greater than 31 characters - \"" + long32 + "\""},
        {std::string(31, 'n'), "STG: \"" + std::string(31, 'n') + "\" could not be found."},
    };
    // The message names the part of the path that failed and not the whole path: "A\Missing"
    // reports "Missing", but "Nope\S" reports "Nope".
    for (const Case& c : cases) {
        try {
            (void)storage.OpenStream(c.path);
            ADD_FAILURE() << "opened " << c.path;
        } catch (const EVZStgException& e) {
            EXPECT_EQ(e.what(), c.message) << c.path;
        }
    }
}

TEST(CompoundFile, OpenSubStoragesAreSharedAndKeepTheirParents) {
    const CfbImage image = WriteCompoundFile({Storage("Folder", {Stream("S", "inside")})});
    auto root = std::make_unique<TVZStgStorage>(Source(image.bytes));
    auto first = TVZStgStorage::OpenSubStorage(*root, "Folder");
    // Another spelling of the same folder must lead to the same shared storage, and Name() gives
    // the spelling in the file, not the one asked for.
    auto second = TVZStgStorage::OpenSubStorage(*root, "FOLDER");
    EXPECT_EQ(first->Storage(), second->Storage());
    EXPECT_EQ(first->Storage()->Parent(), root->Storage());
    EXPECT_EQ(first->Storage()->Name(), "Folder");
    std::unique_ptr<TVZStgStream> stream = first->OpenStream("S");
    // With all three storage objects gone, the stream has to keep what it reads from alive by
    // itself.
    root.reset();
    first.reset();
    second.reset();
    char buf[16];
    ASSERT_EQ(stream->Read(buf, sizeof buf), 6u);
    EXPECT_EQ(std::string(buf, 6), "inside");
}

// Each case damages a good file; opening it or reading the stream "Data" must throw.
TEST(CompoundFile, DamagedFilesAreRefused) {
    // With the root these are six directory entries, ids 0 to 5 in this order, and 512-byte
    // sectors hold four each. In version 3 the allocation table is sector 0, the directory 1 and
    // 2, the mini table 3, the mini stream 4, and Data 5 to 22.
    const std::vector<CfbNode> tree = {Stream("Data", Pattern(9000, 6)),
                                       Stream("Small", Pattern(300, 7)), Stream("C", "c"),
                                       Stream("D", "d"), Stream("E", "e")};
    struct Case {
        const char* what;
        std::function<void(CfbImage&)> damage;
        const char* stream;
    };
    const Case cases[] = {
        {"cut inside the header", [](CfbImage& i) { i.bytes.resize(100); }, "Data"},
        {"nothing after the header", [](CfbImage& i) { i.bytes.resize(512); }, "Data"},
        {"cut inside the large stream", [](CfbImage& i) { i.bytes.resize(i.bytes.size() - 1500); },
         "Data"},
        {"wrong signature", [](CfbImage& i) { i.bytes[0] = 'X'; }, "Data"},
        {"wrong sector size", [](CfbImage& i) { i.bytes[30] = 10; }, "Data"},
        {"chain loops back",
         [](CfbImage& i) {
             // Sector 8 then points back to 5, so the chain repeats four sectors although 9000
             // bytes need 18.
             const std::uint32_t s = i.StartOf("Data");
             i.SetFatEntry(s + 3, s);
         },
         "Data"},
        {"chain loops on itself",
         [](CfbImage& i) { i.SetFatEntry(i.StartOf("Data"), i.StartOf("Data")); }, "Data"},
        {"chain ends early", [](CfbImage& i) { i.SetFatEntry(i.StartOf("Data") + 2, 0xFFFFFFFEu); },
         "Data"},
        {"chain leaves the file",
         [](CfbImage& i) { i.SetFatEntry(i.StartOf("Data") + 1, 0x00FFFFFFu); }, "Data"},
        {"start outside the file",
         [](CfbImage& i) { i.Put32(i.EntryOffset(i.EntryId("Data")) + 116, 0x7FFFFFFFu); }, "Data"},
        {"huge size in a version 4 file",
         [](CfbImage& i) { i.Put32(i.EntryOffset(i.EntryId("Data")) + 124, 0x40000000u); }, "Data"},
        {"mini chain loops",
         [](CfbImage& i) {
             // Small is the first small stream, so m is 0 and the mini chain becomes 0, 1, 0.
             // Offsets count 4 bytes for each table entry.
             const std::uint32_t m = i.StartOf("Small");
             i.Put32(i.SectorOffset(i.firstMiniFatSector) + 4 * (m + 1), m);
         },
         "Small"},
        {"mini stream shorter than its streams",
         [](CfbImage& i) { i.Put32(i.EntryOffset(0) + 120, 64); }, "Small"},
        {"directory chain loops",
         [](CfbImage& i) { i.SetFatEntry(i.firstDirectorySector + 1, i.firstDirectorySector); },
         "Missing"},
        {"sibling cycle",
         [](CfbImage& i) {
             // Offset 72 of an entry is its right sibling, so C, D and E now form a ring. The name
             // asked for is on no entry, so a search cannot end before it gets to the damaged
             // link.
             const std::uint32_t e = i.EntryId("E");
             i.Put32(i.EntryOffset(e) + 72, i.EntryId("C"));
         },
         "Missing"},
        {"sibling outside the directory",
         [](CfbImage& i) { i.Put32(i.EntryOffset(i.EntryId("E")) + 72, 5000); }, "Missing"},
        {"root is not a root", [](CfbImage& i) { i.bytes[i.EntryOffset(0) + 66] = 1; }, "Data"},
        {"allocation table outside the file", [](CfbImage& i) { i.Put32(76, 0x00FFFFFFu); },
         "Data"},
        {"more allocation sectors claimed than listed",
         [](CfbImage& i) {
             // Offset 44 holds the number of allocation sectors and 76 the first slot of their
             // list, which now says unused.
             i.Put32(44, 0xFFFFFFFFu);
             i.Put32(76, 0xFFFFFFFFu);
         },
         "Data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The sector size follows from the text of the case: wording that contains "version 4"
        // selects 4096-byte sectors. The huge size needs them, because in version 3 the high half
        // of a size is ignored.
        CfbImage image = WriteCompoundFile(
            tree, std::string(c.what).find("version 4") != std::string::npos ? 4 : 3);
        // The directory loop rewrites the table entry of the second directory sector. With a
        // single one, that entry would belong to the mini allocation table and the case would
        // damage something else.
        ASSERT_TRUE(image.sectorSize == 4096 ||
                    image.directorySectors >= 2);  // a second directory sector
        c.damage(image);
        // Opening and reading stand in one statement because either may be the step that finds the
        // damage.
        EXPECT_THROW(
            {
                const TVZStgStorage storage(Source(image.bytes));
                (void)ReadAll(storage, c.stream, 4096);
            },
            EVZStgException);
    }
}

TEST(CompoundFile, VersionThreeIgnoresTheHighHalfOfASize) {
    CfbImage image = WriteCompoundFile({Stream("Data", "abc")});
    // Offset 124 is the upper 32 bits of the size. Version 3 must go by the lower half, here 3,
    // although the whole field would be enormous.
    image.Put32(image.EntryOffset(image.EntryId("Data")) + 124, 0xFFFFFFFFu);
    const TVZStgStorage storage(Source(image.bytes));
    EXPECT_EQ(ReadAll(storage, "Data"), "abc");
}

TEST(CompoundFile, SignatureTest) {
    // An empty tree still gives a header and a root entry, which is enough to be recognized. The
    // next line has only the first four of the eight signature bytes and must fail without reading
    // on.
    EXPECT_TRUE(qev::IsStorageFile(*Source(WriteCompoundFile({}).bytes)));
    EXPECT_FALSE(qev::IsStorageFile(*Source("\xD0\xCF\x11\xE0")));
    EXPECT_FALSE(qev::IsStorageFile(*Source("PCB 4.0 Binary Library File")));
}

}  // namespace
}  // namespace qevtest
