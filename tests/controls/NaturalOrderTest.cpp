/*
 * Pins down a text comparison that orders numbers inside names by value, the sort built on it, and
 * the comparison of chained sort keys that uses the same order. The comparison ignores case and
 * gives -1, 0 or 1, but its answers can form a cycle. The sort therefore has to keep all elements
 * even without a consistent order, and it leaves equal names as they came.
 */
#include <QDate>
#include <QVariant>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/utils/AlphaSorter.h"

namespace {

using qev::CompareSortKeys;
using qev::NaturalCompareText;
using qev::TNodeVariant;

TEST(NaturalCompareText, TableOfPairs) {
    // A run of digits acts as if filled with zeros to eight places, so "2" comes before "10" as
    // "00000002" against "00000010". Longer runs keep their last eight digits, which turns
    // 100000000 into 0 and puts it below 99999999. Text and digits are compared piece by piece:
    // for "a1" and "a!1" the piece "A" is the beginning of "A!" and so comes first, although '0'
    // is above '!'.
    const struct {
        const char* a;
        const char* b;
        int result;
    } rows[] = {
        {"Item2", "Item10", -1},
        {"Item10", "item10", 0},
        {"a7", "a007", 0},
        {"x123456789", "x23456789", 0},  // only the last eight digits of a run count
        {"x100000000", "x0", 0},
        {"99999999", "100000000", 1},
        {"Ab1x", "ab1y", -1},
        {"a 1", "a1", 0},  // both have digits: blanks are dropped
        {"1 000", "1000", 0},
        {"a b", "ab", -1},  // no digits: the blank (32) is below 'B'
        {"a", "a ", -1},
        {"a1", "a1 ", 0},
        {"abc", "abd1", -1},
        {"file", "File1", -1},
        {"1a", "a1", -1},  // "00000001" against "a"
        {"1x", "!1", 1},
        {"a_1", "ab1", 1},  // folded to upper case: '_' (95) is above 'B' (66)
        {"z1", "a_1", 1},
        {"a1", "a1b", -1},
        {"ab1", "a1", 1},
        {"a1", "a!1", -1},
        {"A1B2", "a1b2", 0},
        {"file1.txt", "file01.txt", 0},
        {"file10.txt", "file9.txt", 1},
        {"v1.10", "v1.9", 1},
        {"page-2", "page-10", -1},
        {"a\t1", "a1", 1},  // only the space is a blank
        {"a\xC2\xA0"
         "1",
         "a1", 1},
        {"\xC3\xA9"
         "1",
         "f1", 1},  // bytes above 127 compare by code
        {"", "1", -1},
        {"", "", 0},
        {"0", "00000000", 0},
        {"ZZ", "aa", 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.a) + " | " + row.b);
        EXPECT_EQ(NaturalCompareText(row.a, row.b), row.result);
        // Swapping the two texts must turn the sign round, which holds for each pair even though
        // the order as a whole has cycles.
        EXPECT_EQ(NaturalCompareText(row.b, row.a), -row.result);
    }
}

// "a!" > "a 1", "a 1" == "a1", "a1" > "a!": the answers of the comparison are not a strict weak
// order, and a sort with it must still stay in bounds and keep every element.
TEST(NaturalCompareText, IsNotAStrictOrderYetSortingStaysSafe) {
    // "a!" has no digits, so blanks count here: '!' (33) is above the blank (32) but below '1'
    // (49). Between "a 1" and "a1" both sides have digits and the blank is dropped.
    EXPECT_EQ(NaturalCompareText("a!", "a 1"), 1);
    EXPECT_EQ(NaturalCompareText("a 1", "a1"), 0);
    EXPECT_EQ(NaturalCompareText("a!", "a1"), -1);

    std::vector<std::string> names;
    // The three texts of the cycle, mixed in large numbers. std::sort with such a comparison would
    // have undefined behaviour.
    for (int i = 0; i < 10000; ++i) names.push_back(i % 3 == 0 ? "a!" : i % 3 == 1 ? "a 1" : "a1");
    std::mt19937 random(7);
    std::shuffle(names.begin(), names.end(), random);
    std::vector<std::string> before = names;
    qev::NaturalSortTexts(names);
    // No single order of the result is right, so both lists are put into plain byte order and
    // compared as collections; a lost or doubled element would show.
    std::sort(before.begin(), before.end());
    std::vector<std::string> after = names;
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
}

TEST(NaturalSort, GivesNumericOrderAndKeepsEqualNamesInTheirOrder) {
    std::vector<std::string> names;
    // A plain text sort would put "Item10" before "Item2", so the check by index works only with
    // the numeric order.
    for (int i = 1000; i >= 1; --i) names.push_back("Item" + std::to_string(i));
    std::mt19937 random(3);
    std::shuffle(names.begin(), names.end(), random);
    qev::NaturalSortTexts(names);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(names[i], "Item" + std::to_string(i + 1));

    // "a7", "A007" and "a 7" are equal: they stay as they came.
    std::vector<std::string> equal{"b1", "a7", "A007", "a0", "a 7"};
    qev::NaturalSortTexts(equal);
    EXPECT_EQ(equal, (std::vector<std::string>{"a0", "a7", "A007", "a 7", "b1"}));
}

// Builds a linked chain inside one vector, sized once so that the Next pointers stay valid. A copy
// or a resized vector would leave them pointing into the old storage, so the result must be kept
// as it is while it is compared.
std::vector<TNodeVariant> Chain(std::vector<std::pair<QVariant, bool>> keys) {
    std::vector<TNodeVariant> chain(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        chain[i].Value = keys[i].first;
        chain[i].Descending = keys[i].second;
        chain[i].Next = i + 1 < keys.size() ? &chain[i + 1] : nullptr;
    }
    return chain;
}

TEST(CompareSortKeys, TheFirstDifferingKeyDecidesInItsOwnDirection) {
    // Both sides carry the same direction for a key. In the second row "b" against "a" gives 1,
    // which the descending flag turns into -1, and the second key is not asked. When a key is
    // equal, as "Item10" and "item10" are, its direction has no effect and the next key decides.
    const struct {
        const char* name;
        std::vector<std::pair<QVariant, bool>> a, b;
        int sign;
    } rows[] = {
        {"first key decides, later descending key ignored",
         {{"b", false}, {"x", true}},
         {{"a", false}, {"y", true}},
         1},
        {"descending first key negates",
         {{"b", true}, {"x", false}},
         {{"a", true}, {"y", false}},
         -1},
        {"equal first keys, ascending second decides",
         {{"a", true}, {"x", false}},
         {{"a", true}, {"y", false}},
         -1},
        {"equal ignoring case goes on to the next key",
         {{"Item10", true}, {"b", false}},
         {{"item10", true}, {"a", false}},
         1},
        {"all keys equal", {{"a", false}, {2, false}}, {{"a", false}, {2, false}}, 0},
        {"numbers through their text in natural order", {{10, false}}, {{9, false}}, 1},
        {"dates through their text",
         {{QDate(2020, 1, 2), false}},
         {{QDate(2019, 12, 31), false}},
         1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto a = Chain(row.a), b = Chain(row.b);
        const int r = CompareSortKeys(a.data(), b.data());
        // Only the sign matters to callers, so any positive or negative number is accepted.
        EXPECT_EQ((r > 0) - (r < 0), row.sign);
    }
    // Two empty chains are equal, which also covers nodes without sort keys.
    EXPECT_EQ(CompareSortKeys(nullptr, nullptr), 0);
}

}  // namespace
