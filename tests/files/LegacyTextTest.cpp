// UTF-8 validity and the Windows-1252 fallback, with each sequence placed at every offset of an
// ASCII text so that it lands before, on and after the boundaries the ASCII scan steps over.
#include <gtest/gtest.h>

#include <string>

#include "platform/files/LegacyText.h"

namespace qev {
namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
    bool valid;
    std::string decoded;  // what DecodeLegacyText makes of the bytes on their own
};

std::string Bytes(std::initializer_list<unsigned char> b) {
    return std::string(b.begin(), b.end());
}

const Utf8Case kCases[] = {
    {"TwoByte", "\xC3\xA9", true, "\xC3\xA9"},
    {"ThreeByte", "\xE2\x82\xAC", true, "\xE2\x82\xAC"},
    {"FourByte", "\xF0\x9F\x98\x80", true, "\xF0\x9F\x98\x80"},
    {"Latin1Byte", "\xE9", false, "\xC3\xA9"},
    {"Cp1252Euro", "\x80", false, "\xE2\x82\xAC"},
    {"UndefinedCp1252Byte", "\x81", false, "\xC2\x81"},
    {"LoneContinuation", "\xA9", false, "\xC2\xA9"},
    {"Overlong", Bytes({0xC0, 0xAF}), false, "\xC3\x80\xC2\xAF"},
    {"Surrogate", Bytes({0xED, 0xA0, 0x80}), false, "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
    {"BeyondUnicode", Bytes({0xF4, 0x90, 0x80, 0x80}), false,
     "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
    {"Truncated", "\xE2\x82", false, "\xC3\xA2\xE2\x80\x9A"},
};

class Utf8Placement : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Placement, JudgedAndDecodedAtEveryOffset) {
    const Utf8Case& c = GetParam();
    for (std::size_t before = 0; before <= 17; ++before) {
        for (const std::size_t after : {0, 1, 7, 8, 9, 16}) {
            const std::string head(before, 'a'), tail(after, 'z');
            const std::string text = head + c.bytes + tail;
            EXPECT_EQ(IsValidUtf8(text), c.valid) << before << " before, " << after << " after";
            const std::string expected = head + (c.valid ? c.bytes : c.decoded) + tail;
            // A truncated sequence followed by ASCII is still not UTF-8 and decodes byte by byte.
            EXPECT_EQ(DecodeLegacyText(text), expected)
                << before << " before, " << after << " after";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, Utf8Placement, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Utf8Case>& info) {
                             return info.param.name;
                         });

TEST(LegacyText, AsciiAndEmptyTextsAreUtf8AndKeptAsTheyAre) {
    for (const std::string& text :
         {std::string(), std::string("a"), std::string(64, 'x'),
          std::string("tab\there\r\nnul\0in", 16), std::string(1, '\x7F')}) {
        EXPECT_TRUE(IsValidUtf8(text));
        EXPECT_EQ(DecodeLegacyText(text), text);
    }
}

TEST(LegacyText, OneBadByteFarIntoALongTextMakesTheWholeTextLegacy) {
    std::string text(4096, 'q');
    text += "\xC3\xA9";
    text += std::string(1000, 'r');
    ASSERT_TRUE(IsValidUtf8(text));
    text[3000] = '\x93';
    EXPECT_FALSE(IsValidUtf8(text));
    const std::string decoded = DecodeLegacyText(text);
    // The valid pair is now read as two Windows-1252 characters, and the quote mark decoded.
    EXPECT_EQ(decoded.substr(3000, 3), "\xE2\x80\x9C");
    EXPECT_NE(decoded.find("\xC3\x83\xC2\xA9"), std::string::npos);
}

}  // namespace
}  // namespace qev
