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
        {"abc*", "ab", false},     {"*.Sch?oc", "x.schdoc", true},
        {"a*?c", "abc", true},     {"x*y*z", "xzyz", true},
        {"x*y*z", "xzz", false},   {"abc", "abc", true},
        {"abc", "ab", false},      {"*.SchDoc", "sheet1.SCHDOC", true},
    };
    for (const MatchCase& c : cases)
        EXPECT_EQ(MatchesMask(c.mask, c.name), c.matches) << c.mask << " ~ " << c.name;
}

TEST(WildCard, CaseSensitiveMatching) {
    TWildCard w;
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
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"*.txt", {"", ".txt"}},     {"a*b*c", {"a", "b", "c"}}, {"abc*", {"abc", ""}},
        {"**x***y", {"", "x", "y"}}, {"*b*", {"", "b", ""}},
    };
    for (const auto& [mask, segments] : cases) {
        TWildCard w;
        w.SetMask(mask);
        std::vector<std::string> got;
        for (int i = 1; i <= w.GetSegmentCount(); ++i) got.push_back(w.GetSegment(i));
        EXPECT_EQ(got, segments) << mask;
    }
}

TEST(WildCard, MaskOfMoreThanTwentySegmentsMatchesNothing) {
    std::string twenty, twentyOne;
    for (int i = 0; i < 20; ++i)
        twenty += std::string(1, static_cast<char>('a' + i)) + (i < 19 ? "*" : "");
    twentyOne = twenty + "*u";
    const std::string name = "abcdefghijklmnopqrstu";
    EXPECT_TRUE(MatchesMask(twenty, name.substr(0, 20)));
    EXPECT_FALSE(MatchesMask(twentyOne, name));
}

TEST(WildCard, NamesLongerThan255AreMatchedWhole) {
    const std::string name = std::string(300, 'x') + ".txt";
    EXPECT_TRUE(MatchesMask("*.txt", name));
    EXPECT_TRUE(MatchesMask("x*x.txt", name));
    EXPECT_FALSE(MatchesMask("*.doc", name));
}

TEST(WildCard, FindMaskSegmentGivesTheFirstPlace) {
    EXPECT_EQ(FindMaskSegment("B", "ABCB"), 2u);
    EXPECT_EQ(FindMaskSegment("?C", "ABCB"), 2u);
    EXPECT_EQ(FindMaskSegment("X", "ABC"), 0u);
    EXPECT_EQ(FindMaskSegment("ABCD", "ABC"), 0u);
    EXPECT_EQ(CollapseStars("a***b**"), "a*b*");
}

}  // namespace
