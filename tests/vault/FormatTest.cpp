// The database format and the texts the engine builds: tables of cases.
#include <gtest/gtest.h>
#include <libdeflate.h>
#include <zlib.h>

#include <memory>

#include "plugins/vault/engine/SqlDialect.h"
#include "plugins/vault/format/Compression.h"
#include "plugins/vault/format/ItemsFormat.h"
#include "plugins/vault/fs/VaultPathText.h"
#include "support/SampleDesignText.h"
#include "rtl/PathParts.h"

using namespace qev;

namespace {

// AttributesFromEditorName compares the whole name in any letter case and gives 0 when nothing
// matches, so "Folders" and "Folder " with a trailing space get no bits. Singular and plural forms
// such as "Session" and "Sessions" count alike. "RecycleBin" gets 0x14, which is the folder bit
// 0x10 together with the system bit 0x4.
TEST(VaultFormat, EditorNameGivesFolderAndSystemBits) {
    const std::vector<std::pair<const char*, std::int32_t>> cases = {
        {"Folder", 0x10},     {"FOLDER", 0x10},
        {"folder", 0x10},     {"RecycleBin", 0x14},
        {"recyclebin", 0x14}, {"Workgroup", 0x4},
        {"Members", 0x4},     {"Permissions", 0x4},
        {"Sessions", 0x4},    {"Session", 0x4},
        {"Permission", 0x4},  {"MEMBER", 0x4},
        {"Text", 0},          {"", 0},
        {"Folders", 0},       {"Folder ", 0}};
    for (const auto& [name, bits] : cases) EXPECT_EQ(AttributesFromEditorName(name), bits) << name;
    // The name decides bits 0x10 and 0x4 afresh and other bits pass through. Here 0x200034 with a
    // plain "Text" loses both and becomes 0x200020.
    EXPECT_EQ(ApplyEditorNameBits(0x10 | 0x4 | 0x20 | 0x200000, "Text"), 0x20 | 0x200000);
    // Bits are added to what is already there: 0x10000 | 0x10 gives 0x10010.
    EXPECT_EQ(ApplyEditorNameBits(0x10000, "folder"), 0x10010);
}

// The drive prefix and a trailing backslash do not change the answer. Protection depends on depth:
// the bin and its direct children are fixed while anything inside such a child may change, and
// Sessions follows the same pattern. Under Members only some names are fixed, as admin is and Bob
// is not. Names are compared as whole parts from the root, so "Recycle Binder" and a "Recycle Bin"
// inside Projects stay modifiable.
TEST(VaultFormat, ProtectedPathsMatchInAnyCase) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"D:\\Recycle Bin", false},
        {"D:\\recycle bin\\", false},
        {"\\Recycle Bin", false},
        {"Recycle Bin", false},
        {"D:\\Recycle Bin\\17", false},
        {"D:\\Recycle Bin\\17\\inner.txt", true},
        {"D:\\Design Team", false},
        {"D:\\DESIGN TEAM\\SESSIONS", false},
        {"D:\\Design Team\\Sessions\\Any", false},
        {"D:\\Design Team\\Sessions\\Any\\Deeper", true},
        {"D:\\Design Team\\Permissions", false},
        {"D:\\Design Team\\Members", false},
        {"D:\\Design Team\\Members\\admin", false},
        {"D:\\Design Team\\Members\\Bob", true},
        {"D:\\Design Team\\Other", true},
        {"D:\\Recycle Binder", true},
        {"D:\\Projects\\Recycle Bin", true},
        {"D:\\", true},
    };
    for (const auto& [path, modifiable] : cases) EXPECT_EQ(CanModifyPath(path), modifiable) << path;
}

// Length is accepted up to 50 and refused from 51, and an empty name is refused. Only the exact
// names "." and ".." are reserved, so "..." passes. The last case passes its length of 8
// explicitly, because building the string from the literal alone would stop at the zero byte and
// test the valid name "nul".
TEST(VaultFormat, ItemNameCheck) {
    const std::vector<std::pair<std::string, bool>> cases = {{"R1.sch", true},
                                                             {"a b", true},
                                                             {"O'Brien", true},
                                                             {"Ünïcödé", true},
                                                             {std::string(50, 'x'), true},
                                                             {std::string(51, 'x'), false},
                                                             {"", false},
                                                             {".", false},
                                                             {"..", false},
                                                             {"...", true},
                                                             {"a\\b", false},
                                                             {"a/b", false},
                                                             {"c:d", false},
                                                             {std::string("nul\0byte", 8), false}};
    for (const auto& [name, valid] : cases) EXPECT_EQ(IsValidItemName(name), valid) << name;
}

TEST(VaultFormat, PathTexts) {
    EXPECT_EQ(ExtractItemPath("D:\\a\\b\\"), "\\a\\b");
    // The root gives an empty item path, not a lone backslash, although other trailing backslashes
    // are dropped as well.
    EXPECT_EQ(ExtractItemPath("D:\\"), "");
    EXPECT_EQ(ExtractItemPath("\\a"), "\\a");
    // Only the first colon ends the drive prefix; later ones remain part of the text.
    EXPECT_EQ(ExtractItemPath("D:x:y"), "x:y");
    EXPECT_EQ(DrivePathFolderPart("D:\\a\\b"), "D:\\a");
    // The separator stays when the parent is the root, giving "D:\" and not "D:", whereas a deeper
    // parent such as "D:\a" ends without one. A path with no backslash leaves just the drive.
    EXPECT_EQ(DrivePathFolderPart("D:\\a"), "D:\\");
    EXPECT_EQ(DrivePathFolderPart("D:a"), "D:");
    EXPECT_EQ(DrivePathFolderPart("\\a"), "\\");
    EXPECT_EQ(DrivePathLastPart("D:\\a\\b.sch"), "b.sch");
    EXPECT_EQ(DrivePathLastPart("D:b"), "b");
    EXPECT_EQ(SplitItemPath("\\a\\b"), (std::vector<std::string>{"a", "b"}));
    // A leading backslash adds no part, but a doubled one inside the path yields an empty part
    // that callers will see.
    EXPECT_EQ(SplitItemPath("a\\\\b"), (std::vector<std::string>{"a", "", "b"}));
    // The accented letter takes two bytes in UTF-8, so the text is three bytes long and a limit of
    // 2 falls inside that letter. The cut moves back to one byte.
    EXPECT_EQ(CutUtf8("aé", 2), "a");  // never half a character
}

// LikePattern turns * into % and ? into _, and puts a backslash before %, _ and backslash itself
// when they occur in the mask. SQL Server also reads [ in a LIKE pattern as the start of a
// character set, so that dialect alone escapes it; the closing bracket needs nothing.
TEST(VaultFormat, NamePatternsKeepLikeCharactersLiteral) {
    const auto file = SqlDialect::ForFileDatabase();
    const auto pg = SqlDialect::ForServerDriver("PostgreSQL Unicode");
    const auto ms = SqlDialect::ForServerDriver("FreeTDS");
    EXPECT_EQ(pg.Kind(), SqlDialectKind::PostgreSql);
    EXPECT_EQ(ms.Kind(), SqlDialectKind::SqlServer);
    // A driver may be given as the path of its library instead of a registered name, and the
    // dialect must still be recognised.
    EXPECT_EQ(SqlDialect::ForServerDriver("/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so").Kind(),
              SqlDialectKind::PostgreSql);
    // Each row holds the mask, the pattern expected from the file and PostgreSQL dialects, and the
    // one expected from SQL Server.
    const std::vector<std::tuple<const char*, const char*, const char*>> cases = {
        {"*.sch", "%.sch", "%.sch"},  {"R_1.*", "R\\_1.%", "R\\_1.%"},
        {"100%", "100\\%", "100\\%"}, {"a?c", "a_c", "a_c"},
        {"[ab]", "[ab]", "\\[ab]"},   {"back\\slash", "back\\\\slash", "back\\\\slash"},
    };
    for (const auto& [mask, like, mslike] : cases) {
        EXPECT_EQ(file.LikePattern(mask), like) << mask;
        EXPECT_EQ(pg.LikePattern(mask), like) << mask;
        EXPECT_EQ(ms.LikePattern(mask), mslike) << mask;
    }
}

// Inside braces a semicolon or equals sign is plain text to ODBC, and a closing brace ends the
// value unless doubled. That is why "x}y" becomes "{x}}y}".
TEST(VaultFormat, ConnectionStringValuesCannotAddSettings) {
    EXPECT_EQ(BraceQuote("plain"), "{plain}");
    EXPECT_EQ(BraceQuote("a;b=c"), "{a;b=c}");
    EXPECT_EQ(BraceQuote("x}y"), "{x}}y}");

    const auto ms = SqlDialect::ForServerDriver("FreeTDS");
    const auto m = ms.ServerConnectionString("FreeTDS", "srv;Port=1", "db}x");
    ASSERT_TRUE(m.has_value());
    EXPECT_NE(m->find("Server={srv;Port=1}"), std::string::npos);
    EXPECT_NE(m->find("Database={db}}x}"), std::string::npos);
    const auto pg = SqlDialect::ForServerDriver("PostgreSQL Unicode");
    // The PostgreSQL dialect does not quote such values: it returns no connection string at all,
    // so callers must handle an empty optional.
    EXPECT_FALSE(pg.ServerConnectionString("PostgreSQL Unicode", "srv;Port=1", "db").has_value());
    EXPECT_FALSE(pg.ServerConnectionString("PostgreSQL Unicode", "srv", "{db}").has_value());
}

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(VaultFormat, StreamsWrittenByEitherLibraryAreReadByTheOther) {
    // The deleter frees the compressor even when a failed ASSERT leaves the test early.
    std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> other(
        libdeflate_alloc_compressor(9), libdeflate_free_compressor);
    ASSERT_TRUE(other);
    const std::string text = qevtest::SampleDesignText(1 << 20, 4);
    // Small text, large text and a long run of zeros give streams of very different density.
    for (const std::vector<std::uint8_t>& content :
         {Bytes(qevtest::SampleDesignText(10 * 1024, 3)), Bytes(text),
          std::vector<std::uint8_t>(300000, 0)}) {
        SCOPED_TRACE(content.size());
        // Ours, read by libdeflate in one pass into storage of the exact length.
        std::vector<std::uint8_t> ours;
        ASSERT_TRUE(DeflateContent(content, ours));
        std::vector<std::uint8_t> back(content.size());
        ASSERT_TRUE(InflateExactly(ours.data(), ours.size(), back.data(), back.size()));
        EXPECT_EQ(back, content);
        // libdeflate's, read by zlib's streaming inflate, whole and in pieces.
        std::vector<std::uint8_t> theirs(
            libdeflate_zlib_compress_bound(other.get(), content.size()));
        // The buffer starts at the worst-case bound and is then cut to the length written.
        // libdeflate returns 0 when it fails, so an empty vector afterwards means failure.
        theirs.resize(libdeflate_zlib_compress(other.get(), content.data(), content.size(),
                                               theirs.data(), theirs.size()));
        ASSERT_FALSE(theirs.empty());
        std::vector<std::uint8_t> whole;
        ASSERT_TRUE(InflateContent(theirs, 1u << 30, whole));
        EXPECT_EQ(whole, content);
        std::vector<std::uint8_t> pieces;
        // Pieces are appended in the order they arrive; returning true asks for the next one. The
        // 1u << 30 is an upper limit on the inflated size, not an expected length.
        ASSERT_TRUE(InflateToSink(theirs.data(), theirs.size(), 1u << 30,
                                  [&](const std::uint8_t* p, std::size_t n) {
                                      pieces.insert(pieces.end(), p, p + n);
                                      return true;
                                  }));
        EXPECT_EQ(pieces, content);
    }
}

TEST(VaultFormat, EachContentIsDeflatedAsZlibAloneWouldWhateverCameBefore) {
    // The deflate state is kept from one content to the next: nothing of an earlier content may
    // reach a later stream, which must stay byte for byte the one zlib's level 9 makes.
    const std::vector<std::vector<std::uint8_t>> contents = {
        Bytes(qevtest::SampleDesignText(900000, 11)), Bytes(qevtest::SampleDesignText(1025, 11)),
        std::vector<std::uint8_t>(70000, 0x55), Bytes(qevtest::SampleDesignText(10 * 1024, 12)),
        Bytes(qevtest::SampleDesignText(10 * 1024, 12))};
    std::vector<std::vector<std::uint8_t>> streams;
    for (const std::vector<std::uint8_t>& content : contents) {
        SCOPED_TRACE(content.size());
        std::vector<std::uint8_t> ours, plain(compressBound(content.size()));
        ASSERT_TRUE(DeflateContent(content, ours));
        // compress2 reads n as the room available and overwrites it with the length produced, so
        // it must be set again for each content.
        uLongf n = plain.size();
        ASSERT_EQ(compress2(plain.data(), &n, content.data(), content.size(), 9), Z_OK);
        plain.resize(n);
        EXPECT_EQ(ours, plain);
        streams.push_back(ours);
    }
    // Equal input must give equal streams although the state had been used a different number of
    // times before each.
    EXPECT_EQ(streams[3], streams[4]);
}

TEST(VaultFormat, InflatingToAKnownLengthOrInPiecesRefusesWhatDoesNotFit) {
    const std::vector<std::uint8_t> content = Bytes(qevtest::SampleDesignText(700000, 8));
    std::vector<std::uint8_t> packed;
    ASSERT_TRUE(DeflateContent(content, packed));
    // One spare byte gives the case that claims a length one too large real storage to write into.
    std::vector<std::uint8_t> out(content.size() + 1);
    // A recorded length that is off by one either way, a cut stream, or bytes after it.
    EXPECT_FALSE(InflateExactly(packed.data(), packed.size(), out.data(), content.size() - 1));
    EXPECT_FALSE(InflateExactly(packed.data(), packed.size(), out.data(), content.size() + 1));
    // The missing byte belongs to the four-byte checksum at the end of a zlib stream, so complete
    // content alone is not enough for success.
    EXPECT_FALSE(InflateExactly(packed.data(), packed.size() - 1, out.data(), content.size()));
    std::vector<std::uint8_t> trailing = packed;
    trailing.push_back(0);
    EXPECT_FALSE(InflateExactly(trailing.data(), trailing.size(), out.data(), content.size()));

    // This sink accepts everything, so the results below depend only on the stream and the limit.
    auto sinkAll = [](const std::uint8_t*, std::size_t) { return true; };
    EXPECT_TRUE(InflateToSink(packed.data(), packed.size(), content.size(), sinkAll));
    EXPECT_FALSE(InflateToSink(packed.data(), packed.size(), content.size() - 1, sinkAll));
    EXPECT_FALSE(InflateToSink(packed.data(), packed.size() - 1, 1u << 30, sinkAll));
    EXPECT_FALSE(InflateToSink(trailing.data(), trailing.size(), 1u << 30, sinkAll));
    std::size_t calls = 0;
    // The sink returns true on its first call and false on its second. Inflating must then fail
    // without calling it again, which needs content large enough to arrive in at least two pieces.
    EXPECT_FALSE(InflateToSink(packed.data(), packed.size(), 1u << 30,
                               [&](const std::uint8_t*, std::size_t) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2u);
}

TEST(VaultFormat, AReusedBufferInflatesEachStreamToItsOwnLength) {
    // A reused buffer inflates each stream to its own length, whatever the earlier one was.
    ContentBuffer buffer;
    // The sizes go down and then up past the first, so the buffer is tried both with spare room
    // and when it must grow.
    for (std::size_t size : {50000u, 3000u, 200000u}) {
        std::vector<std::uint8_t> content(size), packed;
        // The values run from 0 to 250 and repeat every 251 bytes; i = 36 gives 252 % 251 = 1.
        for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<std::uint8_t>(i * 7 % 251);
        ASSERT_TRUE(DeflateContent(content, packed));
        ASSERT_TRUE(InflateContent(packed.data(), packed.size(), 1u << 30, buffer));
        EXPECT_EQ(std::vector<std::uint8_t>(buffer.Data(), buffer.Data() + buffer.Size()), content);
    }
    // The first two bytes are a valid zlib header, so the failure comes from the body. The buffer
    // still held 200000 bytes from the last round, and its size must drop to 0.
    const std::vector<std::uint8_t> junk = {0x78, 0xda, 1, 2, 3};
    EXPECT_FALSE(InflateContent(junk.data(), junk.size(), 1u << 30, buffer));
    EXPECT_EQ(buffer.Size(), 0u);
}

TEST(VaultFormat, CompressionThresholdAndInflateLimits) {
    // Compression starts above 1024 bytes, and the bit 0x400000 in the second argument turns it
    // off whatever the size.
    EXPECT_FALSE(ShouldCompress(1024, 0));
    EXPECT_TRUE(ShouldCompress(1025, 0));
    EXPECT_FALSE(ShouldCompress(1025, 0x400000));

    // Far beyond 20 times the stored length: the buffer grows.
    const std::vector<std::uint8_t> zeros(4 << 20, 0);
    std::vector<std::uint8_t> packed, out;
    ASSERT_TRUE(DeflateContent(zeros, packed));
    // These two bytes are the zlib header for deflate with a 32 KiB window at the highest
    // compression setting.
    EXPECT_EQ(packed[0], 0x78);
    EXPECT_EQ(packed[1], 0xDA);
    // A quotient above 500 means 4194304 zeros pack into at most 8371 bytes. Twenty times that is
    // about 167000, far short of the content.
    EXPECT_GT(zeros.size() / packed.size(), 500u);
    ASSERT_TRUE(InflateContent(packed, 1u << 30, out));
    EXPECT_EQ(out, zeros);
    // Exactly at the limit is fine; one byte over is refused.
    EXPECT_TRUE(InflateContent(packed, zeros.size(), out));
    EXPECT_FALSE(InflateContent(packed, zeros.size() - 1, out));
    // The vector still held the zeros from the successful call before, so this shows that a
    // refusal clears the output.
    EXPECT_TRUE(out.empty());

    std::vector<std::uint8_t> text;
    ASSERT_TRUE(DeflateContent(Bytes(std::string(3000, 'q')), text));
    auto truncated = text;
    // Three of the four checksum bytes go, leaving the compressed data itself whole.
    truncated.resize(text.size() - 3);
    auto trailing = text;
    trailing.push_back(0);
    auto damaged = text;
    // XOR with a nonzero value is certain to change the byte, here in the middle of the stream.
    damaged[text.size() / 2] ^= 0x5A;
    for (const auto* bad : {&truncated, &trailing, &damaged})
        EXPECT_FALSE(InflateContent(*bad, 1u << 30, out));
    EXPECT_FALSE(InflateContent(Bytes("not zlib at all"), 1u << 30, out));
    // Empty input is refused as a broken stream and not taken for empty content.
    EXPECT_FALSE(InflateContent({}, 1u << 30, out));
}

}  // namespace
