/*
 * Fixes the rules for "name=value" texts joined by "|", through reading, setting and stripping.
 * Reading takes the first pair whose name matches without regard to case and trims the value;
 * setting changes that same pair or appends one. The in-place setter is held to the same results
 * as the one that returns a string, and must respect the buffer size. Stripping matters because
 * the first match wins: a reserved name left in outside text would hide the one appended later.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "rtl/Rt_Param.h"

namespace {

using namespace qev;

struct ReadCase {
    const char* text;
    const char* name;
    bool found;
    std::string value;
};

// Only the first "=" in a part separates name from value, so "A=x=y" gives "x=y". A part without
// "=" is not a pair, and one with a blank name cannot be found even by asking for an empty name.
TEST(ParameterStrings, ReadingFindsTheFirstPairAndTrimsItsValue) {
    const std::string longValue(300, 'v');
    const std::string longText = "A=" + longValue;
    const std::string spacedAt255 = "A=" + std::string(254, 'x') + "  tail";
    const ReadCase cases[] = {
        {"A=1|B=2|A=3", "A", true, "1"},
        {"A=1|B=2|A=3", "B", true, "2"},
        {"A=x=y", "A", true, "x=y"},
        {"A", "A", false, ""},
        {" =5", "", false, ""},
        {" =5|B=6", "B", true, "6"},
        {"A=", "A", true, ""},
        {"  quit  =  True ", "QUIT", true, "True"},
        {"ObjectKind=All|Quit=True", "objectkind", true, "All"},
        {"A=1||B|C=2", "C", true, "2"},
        {"A=1", "B", false, ""},
        {"", "A", false, ""},
        {longText.c_str(), "A", true, std::string(255, 'v')},
        // cut to 255 bytes first, then trimmed: the blank at byte 255 goes
        {spacedAt255.c_str(), "A", true, std::string(254, 'x')},
    };
    for (const ReadCase& c : cases) {
        // Starting from a non-empty value shows that a failed read clears the output instead of
        // leaving the earlier text.
        std::string value = "stale";
        EXPECT_EQ(GetParameter(c.text, c.name, value), c.found) << c.text << " / " << c.name;
        EXPECT_EQ(value, c.value) << c.text << " / " << c.name;
    }
}

// A null text is treated like one without the name: false, and the output emptied.
TEST(ParameterStrings, NoStringReadsAsAbsent) {
    std::string value = "stale";
    EXPECT_FALSE(GetParameter(nullptr, "A", value));
    EXPECT_EQ(value, "");
    value = "stale";
    EXPECT_FALSE(GetParameterValue(nullptr, "A", value));
    EXPECT_EQ(value, "");
}

TEST(ParameterStrings, LongValuesAreCutAtACharacterBoundary) {
    // 254 ASCII bytes then a two-byte character straddling the limit.
    const std::string text = "A=" + std::string(254, 'a') + "\xC3\xA9" + "b";
    std::string value;
    // The two-byte character would fill bytes 255 and 256, so a limit of 255 drops it whole and
    // leaves 254 bytes. GetParameterValue has no such limit here and returns all 257.
    ASSERT_TRUE(GetParameter(text.c_str(), "A", value));
    EXPECT_EQ(value, std::string(254, 'a'));
    ASSERT_TRUE(GetParameterValue(text.c_str(), "A", value));
    EXPECT_EQ(value, std::string(254, 'a') + "\xC3\xA9" + "b");
}

TEST(ParameterStrings, ABufferChangedInPlaceIsReadAgain) {
    char buffer[64] = "A=1|B=2";
    std::string value;
    ASSERT_TRUE(GetParameter(buffer, "A", value));
    EXPECT_EQ(value, "1");
    // Index 2 is the "1" of "A=1". The address and length stay the same, so a reader that
    // recognised its text by those alone would still answer "1".
    buffer[2] = '7';
    ASSERT_TRUE(GetParameter(buffer, "A", value));
    EXPECT_EQ(value, "7");
    std::strcpy(buffer, "B=9");
    EXPECT_FALSE(GetParameter(buffer, "A", value));
}

struct SetCase {
    const char* before;
    const char* name;
    const char* value;
    const char* after;
};

// Any rewrite drops parts without "=" and trims names, so "A=1||B|C=2" becomes "A=1|C=3". Values
// of untouched pairs keep their blanks, while the new value is trimmed. A blank name changes
// nothing.
TEST(ParameterStrings, SettingReplacesOrAppendsAndRewrites) {
    const SetCase cases[] = {
        {"A=1", "B", "2", "A=1|B=2"},
        {"A=1|A=3", "A", "9", "A=9|A=3"},
        {"", "Name", "Value", "Name=Value"},
        {"a=1", "A", " 5 ", "a=5"},
        {" a =1", "B", "2", "a=1|B=2"},
        {"A=1||B|C=2", "C", "3", "A=1|C=3"},
        {"A=1", "  ", "2", "A=1"},
        {"A=1", " New ", "x", "A=1|New=x"},
        {"A= keep raw |B=1", "B", "2", "A= keep raw |B=2"},
    };
    for (const SetCase& c : cases) {
        EXPECT_EQ(SetParameterText(c.before, c.name, c.value), c.after) << c.before;
        char buffer[128];
        std::strcpy(buffer, c.before);
        EXPECT_TRUE(SetParameter(buffer, sizeof buffer, c.name, c.value));
        EXPECT_STREQ(buffer, c.after) << c.before;
    }
}

TEST(ParameterStrings, SettingNeverWritesPastTheBuffer) {
    // "A=1|B=22" needs 9 bytes with its terminator.
    for (std::size_t size = 1; size <= 12; ++size) {
        char storage[16];
        std::memset(storage, '#', sizeof storage);
        std::strcpy(storage, "A=1");
        const bool fits = size >= 9;
        EXPECT_EQ(SetParameter(storage, size, "B", "22"), fits) << size;
        // A result that does not fit leaves the old text whole, not a shortened one.
        EXPECT_STREQ(storage, fits ? "A=1|B=22" : "A=1") << size;
        // Bytes 0 to 8 may hold the new text and its terminator, so the check starts at 9, or at
        // size when that is larger.
        for (std::size_t i = std::max<std::size_t>(size, 9); i < sizeof storage; ++i)
            EXPECT_EQ(storage[i], '#') << "byte " << i << " written with size " << size;
    }
    EXPECT_FALSE(SetParameter(nullptr, 10, "A", "1"));
}

TEST(ParameterStrings, SettingLeavesTheReadCacheAlone) {
    char buffer[64] = "A=1";
    std::string value;
    ASSERT_TRUE(GetParameter(buffer, "A", value));
    // The text is read before and after the change, so a remembered "1" would show up in the
    // second read.
    ASSERT_TRUE(SetParameter(buffer, sizeof buffer, "A", "2"));
    ASSERT_TRUE(GetParameter(buffer, "A", value));
    EXPECT_EQ(value, "2");
}

// Pointers are written as signed numbers, so the address made from -5 reads "-5" and not a huge
// unsigned value.
TEST(ParameterStrings, MethodReferenceIsTwoSignedDecimals) {
    EXPECT_EQ(
        MethodToParamString(reinterpret_cast<const void*>(1234), reinterpret_cast<const void*>(-5)),
        "1234;-5");
    EXPECT_EQ(MethodToParamString(nullptr, nullptr), "0;0");
}

// Reserved names match in any case and with blanks around them, but only as whole names:
// "_Value_X" stays. Text with nothing to strip comes back unchanged, including its blanks and
// parts without "=".
TEST(ParameterStrings, ReservedNamesAreStrippedFromOutsideText) {
    const std::pair<const char*, const char*> cases[] = {
        {"A=1|_UpdateHandler_=1;2|B=2", "A=1|B=2"},         {" _value_ =x|A=1", "A=1"},
        {"_GetList_=True|_Edit_=1|_VALUE_=3", ""},          {"A= raw |B", "A= raw |B"},
        {"_Value_X=1|X_Value_=2", "_Value_X=1|X_Value_=2"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(StripReservedParameters(in), out) << in;
    // Stripped text cannot smuggle a handler in front of the one the host appends.
    std::string value;
    // The stripped text is empty, so the joined text starts with "|"; the empty first part is
    // skipped and the appended handler is found.
    const std::string text =
        StripReservedParameters("_UpdateHandler_=1;2") + "|_UpdateHandler_=7;8";
    ASSERT_TRUE(GetParameter(text.c_str(), "_UpdateHandler_", value));
    EXPECT_EQ(value, "7;8");
    // A name is read as its first 255 bytes: blanks that push a tail past them hide nothing.
    const std::string padded = "_GetList_" + std::string(250, ' ') + "tail=140737488355328|A=1";
    // The name is 9 characters, 250 blanks and a tail. Its first 255 bytes are "_GetList_" and 246
    // blanks, which trim to the reserved name, so reading finds it and stripping must remove it.
    ASSERT_TRUE(GetParameter(padded.c_str(), "_GetList_", value));
    EXPECT_EQ(value, "140737488355328");
    EXPECT_EQ(StripReservedParameters(padded), "A=1");
}

}  // namespace
