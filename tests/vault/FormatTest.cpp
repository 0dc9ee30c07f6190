// The database format and the texts the engine builds: tables of cases.
#include <gtest/gtest.h>
#include <zlib.h>

#include "plugins/vault/engine/SqlDialect.h"
#include "plugins/vault/format/Compression.h"
#include "plugins/vault/format/ItemsFormat.h"
#include "plugins/vault/fs/VaultPathText.h"

using namespace qev;

namespace {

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
    EXPECT_EQ(ApplyEditorNameBits(0x10 | 0x4 | 0x20 | 0x200000, "Text"), 0x20 | 0x200000);
    EXPECT_EQ(ApplyEditorNameBits(0x10000, "folder"), 0x10010);
}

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
    EXPECT_EQ(ExtractItemPath("D:\\"), "");
    EXPECT_EQ(ExtractItemPath("\\a"), "\\a");
    EXPECT_EQ(ExtractItemPath("D:x:y"), "x:y");
    EXPECT_EQ(VaultDirectoryPart("D:\\a\\b"), "D:\\a");
    EXPECT_EQ(VaultDirectoryPart("D:\\a"), "D:\\");
    EXPECT_EQ(VaultDirectoryPart("D:a"), "D:");
    EXPECT_EQ(VaultDirectoryPart("\\a"), "\\");
    EXPECT_EQ(VaultLastPart("D:\\a\\b.sch"), "b.sch");
    EXPECT_EQ(VaultLastPart("D:b"), "b");
    EXPECT_EQ(SplitItemPath("\\a\\b"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(SplitItemPath("a\\\\b"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(CutUtf8("aé", 2), "a");  // never half a character
}

TEST(VaultFormat, NamePatternsKeepLikeCharactersLiteral) {
    const auto file = SqlDialect::ForFileDatabase();
    const auto pg = SqlDialect::ForServerDriver("PostgreSQL Unicode");
    const auto ms = SqlDialect::ForServerDriver("FreeTDS");
    EXPECT_EQ(pg.Kind(), SqlDialectKind::PostgreSql);
    EXPECT_EQ(ms.Kind(), SqlDialectKind::SqlServer);
    EXPECT_EQ(SqlDialect::ForServerDriver("/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so").Kind(),
              SqlDialectKind::PostgreSql);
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

TEST(VaultFormat, ConnectionStringValuesCannotAddSettings) {
    EXPECT_EQ(BraceQuote("plain"), "{plain}");
    EXPECT_EQ(BraceQuote("a;b=c"), "{a;b=c}");
    EXPECT_EQ(BraceQuote("x}y"), "{x}}y}");
    EXPECT_EQ(SqliteFileUri("/tmp/a;b c.DDB", false), "file:/tmp/a%3Bb%20c.DDB?mode=rw");
    EXPECT_EQ(SqliteFileUri("/x?y#z%", true), "file:/x%3Fy%23z%25?mode=ro");

    const auto file = SqlDialect::ForFileDatabase();
    const auto s = file.FileConnectionString("SQLite3", "/d/a;NoCreat=0.DDB", false, "Admin", "pw");
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->find("NoCreat=0"), std::string::npos);
    EXPECT_NE(s->find(";NoCreat=1"), std::string::npos);
    EXPECT_FALSE(
        file.FileConnectionString("SQLite3", "/d/x.DDB", false, "Admin", "p;w").has_value());
    EXPECT_FALSE(
        file.FileConnectionString("SQLite3", "/d/x.DDB", false, "Admin", "p}w").has_value());

    const auto ms = SqlDialect::ForServerDriver("FreeTDS");
    const auto m = ms.ServerConnectionString("FreeTDS", "srv;Port=1", "db}x");
    ASSERT_TRUE(m.has_value());
    EXPECT_NE(m->find("Server={srv;Port=1}"), std::string::npos);
    EXPECT_NE(m->find("Database={db}}x}"), std::string::npos);
    const auto pg = SqlDialect::ForServerDriver("PostgreSQL Unicode");
    EXPECT_FALSE(pg.ServerConnectionString("PostgreSQL Unicode", "srv;Port=1", "db").has_value());
    EXPECT_FALSE(pg.ServerConnectionString("PostgreSQL Unicode", "srv", "{db}").has_value());
}

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(VaultFormat, ContentAsHexTextDecodesOrIsRefused) {
    struct Case {
        const char* text;
        bool ok;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"", true, {}},
        {"00FF7a", true, {0x00, 0xFF, 0x7A}},
        {"aBcD", true, {0xAB, 0xCD}},
        {"0", false, {}},
        {"0g", false, {}},
        {"G0", false, {}},
        {"12 4", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::uint8_t> out = {9, 9};
        EXPECT_EQ(DecodeHexText(c.text, out), c.ok);
        EXPECT_EQ(out, c.bytes);
    }
    // A reused buffer inflates each stream to its own length, whatever the earlier one was.
    ContentBuffer buffer;
    for (std::size_t size : {50000u, 3000u, 200000u}) {
        std::vector<std::uint8_t> content(size), packed;
        for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<std::uint8_t>(i * 7 % 251);
        ASSERT_TRUE(DeflateContent(content, packed));
        ASSERT_TRUE(InflateContent(packed.data(), packed.size(), 1u << 30, buffer));
        EXPECT_EQ(std::vector<std::uint8_t>(buffer.Data(), buffer.Data() + buffer.Size()), content);
    }
    const std::vector<std::uint8_t> junk = {0x78, 0xda, 1, 2, 3};
    EXPECT_FALSE(InflateContent(junk.data(), junk.size(), 1u << 30, buffer));
    EXPECT_EQ(buffer.Size(), 0u);
}

TEST(VaultFormat, CompressionThresholdAndInflateLimits) {
    EXPECT_FALSE(ShouldCompress(1024, 0));
    EXPECT_TRUE(ShouldCompress(1025, 0));
    EXPECT_FALSE(ShouldCompress(1025, 0x400000));

    // Far beyond 20 times the stored length: the buffer grows.
    const std::vector<std::uint8_t> zeros(4 << 20, 0);
    std::vector<std::uint8_t> packed, out;
    ASSERT_TRUE(DeflateContent(zeros, packed));
    EXPECT_EQ(packed[0], 0x78);
    EXPECT_EQ(packed[1], 0xDA);
    EXPECT_GT(zeros.size() / packed.size(), 500u);
    ASSERT_TRUE(InflateContent(packed, 1u << 30, out));
    EXPECT_EQ(out, zeros);
    // Exactly at the limit is fine; one byte over is refused.
    EXPECT_TRUE(InflateContent(packed, zeros.size(), out));
    EXPECT_FALSE(InflateContent(packed, zeros.size() - 1, out));
    EXPECT_TRUE(out.empty());

    std::vector<std::uint8_t> text;
    ASSERT_TRUE(DeflateContent(Bytes(std::string(3000, 'q')), text));
    auto truncated = text;
    truncated.resize(text.size() - 3);
    auto trailing = text;
    trailing.push_back(0);
    auto damaged = text;
    damaged[text.size() / 2] ^= 0x5A;
    for (const auto* bad : {&truncated, &trailing, &damaged})
        EXPECT_FALSE(InflateContent(*bad, 1u << 30, out));
    EXPECT_FALSE(InflateContent(Bytes("not zlib at all"), 1u << 30, out));
    EXPECT_FALSE(InflateContent({}, 1u << 30, out));
}

}  // namespace
