/*
 * Tests mask matching with "*" and "?" through both entries: the MatchesMask function and a
 * TWildCard object that is given a mask and a name and then asked. A mask is cut at its stars into
 * segments, which must occur in the name in order and without overlapping. The first segment is
 * tied to the start of the name and the last to its end, unless a star there leaves it empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rtl/TWildCard.h"

namespace {

using namespace qev;

struct MatchCase {
    const char* mask;
    const char* name;
    bool matches;
};

TEST(WildCard, MatchesIgnoringCase) {
    // Segments may not share characters: "ab*ba" needs four, so "aba" fails and "abba" matches. An
    // empty mask matches every name.
    const MatchCase cases[] = {
        {"*.TXT", "a.txt", true},  {"*.TXT", "a.txt.bak", false},
        {"a?c", "ABC", true},      {"a?c", "abcd", false},
        {"??", "xy", true},        {"??", "x", false},
        {"a*a", "a", false},       {"a*a", "aa", true},
        {"a*a", "aba", true},      {"*b*", "abc", true},
        {"*b*", "b", true},        {"*b*", "ac", false},
        {"**", "anything", true},  {"a**b", "ab", true},
        {"a*b*c", "abxbxc", true}, {"a*b*c", "abxbx", false},
        {"", "whatever", true},    {"*", "", true},
        {"*", "x", true},          {"ab*ba", "aba", false},
        {"ab*ba", "abba", true},   {"abc*", "ABCdef", true},
        {"abc*", "ab", false},     {"*.Te?t", "x.text", true},
        {"a*?c", "abc", true},     {"x*y*z", "xzyz", true},
        {"x*y*z", "xzz", false},   {"abc", "abc", true},
        {"abc", "ab", false},      {"*.Text", "sheet1.TEXT", true},
    };
    for (const MatchCase& c : cases)
        EXPECT_EQ(MatchesMask(c.mask, c.name), c.matches) << c.mask << " ~ " << c.name;
}

TEST(WildCard, CaseSensitiveMatching) {
    TWildCard w;
    // The setting outlasts later SetMask and SetName calls, so the one object serves all rows.
    w.SetCaseSensitive(true);
    const MatchCase cases[] = {
        {"A?C", "abc", false},
        {"A?C", "AbC", true},
        {"*.TXT", "a.txt", false},
        {"*.txt", "A.txt", true},
    };
    for (const MatchCase& c : cases) {
        w.SetMask(c.mask);
        w.SetName(c.name);
        EXPECT_EQ(w.Matches(), c.matches) << c.mask << " ~ " << c.name;
    }
}

TEST(WildCard, MaskSplitsIntoSegments) {
    // A run of stars counts as one. A star at either end adds an empty segment there, so "*b*"
    // gives "", "b" and "".
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"*.txt", {"", ".txt"}},     {"a*b*c", {"a", "b", "c"}}, {"abc*", {"abc", ""}},
        {"**x***y", {"", "x", "y"}}, {"*b*", {"", "b", ""}},
    };
    for (const auto& [mask, segments] : cases) {
        TWildCard w;
        w.SetMask(mask);
        std::vector<std::string> got;
        // Segments are numbered from 1 up to and including the count.
        for (int i = 1; i <= w.GetSegmentCount(); ++i) got.push_back(w.GetSegment(i));
        EXPECT_EQ(got, segments) << mask;
    }
}

TEST(WildCard, MaskOfMoreThanTwentySegmentsMatchesNothing) {
    std::string twenty, twentyOne;
    // Stars go only between the letters, so "a" to "t" make exactly twenty segments, the most a
    // mask may have.
    for (int i = 0; i < 20; ++i)
        twenty += std::string(1, static_cast<char>('a' + i)) + (i < 19 ? "*" : "");
    twentyOne = twenty + "*u";
    const std::string name = "abcdefghijklmnopqrstu";
    EXPECT_TRUE(MatchesMask(twenty, name.substr(0, 20)));
    // The stars could all match nothing and the letters agree, so only the segment limit makes
    // this fail.
    EXPECT_FALSE(MatchesMask(twentyOne, name));
}

TEST(WildCard, NamesLongerThan255AreMatchedWhole) {
    // 304 characters, with the extension beyond position 255; cutting the name there would lose
    // the ".txt" and fail the first two checks.
    const std::string name = std::string(300, 'x') + ".txt";
    EXPECT_TRUE(MatchesMask("*.txt", name));
    EXPECT_TRUE(MatchesMask("x*x.txt", name));
    EXPECT_FALSE(MatchesMask("*.doc", name));
}

TEST(WildCard, FindMaskSegmentGivesTheFirstPlace) {
    // The place is counted from 1, and 0 means not found, also when the segment is longer than the
    // text.
    EXPECT_EQ(FindMaskSegment("B", "ABCB"), 2u);
    EXPECT_EQ(FindMaskSegment("?C", "ABCB"), 2u);
    EXPECT_EQ(FindMaskSegment("X", "ABC"), 0u);
    EXPECT_EQ(FindMaskSegment("ABCD", "ABC"), 0u);
    EXPECT_EQ(CollapseStars("a***b**"), "a*b*");
}

// The program and FileSystem_Host used to match with two matchers that disagreed: this table holds
// every case either got differently, and what the one matcher answers.
TEST(WildCard, OneMatcherForEveryCaller) {
    std::string twentyTwo;
    // The star after the last letter adds an empty segment, making 23. The name holds the same
    // letters in order, so it would match but for the limit.
    for (int i = 0; i < 22; ++i) twentyTwo += std::string(1, static_cast<char>('a' + i)) + "*";
    std::string twentyTwoName;
    for (int i = 0; i < 22; ++i) twentyTwoName += static_cast<char>('a' + i);
    struct Case {
        std::string mask;
        std::string name;
        bool matches;
    };
    const Case cases[] = {
        {"?.txt", "\xC3\xA9.txt", true},      // "?" is one character, not one byte
        {"??.txt", "\xC3\xA9.txt", false},    // ... so two of them need two characters
        {"x?y", "x\xE2\x82\xACy", true},      // three-byte character
        {"x?y", "x\xF0\x9F\x99\x82y", true},  // four-byte character
        {"*?.txt", "\xC3\xA9.txt", true},     // in a segment after a star
        {"?*", "\xC3\xA9", true},             // first segment
        {"*.t?t", "a.t\xC3\xA9t", true},      // last segment
        {"*\xC3\xA9*", "x\xC3\xA9y", true},   // non-ASCII bytes compare as themselves
        {"*\xC3\x89*", "x\xC3\xA9y", false},  // ... and are not case-folded
        {twentyTwo, twentyTwoName, false},    // more than twenty segments: nothing
        {"*.txt", "Board.Txt", true},
        {"*.*", "readme", false},  // "*.*" wants a dot here; listings map it to "*"
        {"", "abc", true},
    };
    // One object runs through all rows, so nothing of an earlier mask may linger: the row after
    // the refused long mask has to match again. MatchesMask must agree with it each time.
    TWildCard w;
    for (const auto& c : cases) {
        w.SetMask(c.mask);
        w.SetName(c.name);
        EXPECT_EQ(w.Matches(), c.matches) << c.mask << " ~ " << c.name;
        EXPECT_EQ(MatchesMask(c.mask, c.name), c.matches) << c.mask << " ~ " << c.name;
    }
}

}  // namespace
