// Pages following the wanted views: every row ends with exactly the wanted list, and a view that
// is wanted before and after is never taken out on the way (only moved).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/model/panels/PageSync.h"

namespace {

// Each character stands for one view, so "ABC" is a list of three and an empty string an empty
// list.
std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> out;
    for (char c : s) out.emplace_back(1, c);
    return out;
}

TEST(PageSync, EndsWithTheWantedPagesAndNeverRemovesAViewStillWanted) {
    const struct {
        const char* pages;
        const char* wanted;
        // The views in the order they are taken out, which runs from the back: going from ABC to C
        // removes B and then A.
        const char* removed;
    } rows[] = {
        {"ABC", "AC", "B"}, {"", "AB", ""},  {"ABC", "C", "BA"}, {"A", "", "A"},
        {"AB", "BA", ""},   {"ABCD", "ACBD", ""}, {"ABCD", "DCBA", ""}, {"ABC", "XCA", "B"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.pages) + " -> " + row.wanted);
        std::vector<std::string> pages = Split(row.pages);
        // This copy changes only through the callbacks, so it matches the list at the end only if
        // each callback came with the right position and in the right order.
        std::vector<std::string> mirror = pages;
        std::vector<std::string> removed;
        struct Ops {
            std::vector<std::string>& mirror;
            std::vector<std::string>& removed;
            void remove(int i) {
                removed.push_back(mirror[static_cast<std::size_t>(i)]);
                mirror.erase(mirror.begin() + i);
            }
            void move(int from, int to) {
                // Moves go only towards the front, as from 1 to 0 for AB to BA. Erasing at the
                // higher position leaves the lower one unchanged, so the insert needs no
                // correction.
                ASSERT_GT(from, to);
                const std::string item = mirror[static_cast<std::size_t>(from)];
                mirror.erase(mirror.begin() + from);
                mirror.insert(mirror.begin() + to, item);
            }
            void insert(int at, const std::string& item) {
                mirror.insert(mirror.begin() + at, item);
            }
        } ops{mirror, removed};
        qev::SyncPageList(pages, Split(row.wanted), ops);
        EXPECT_EQ(pages, Split(row.wanted));
        EXPECT_EQ(mirror, pages) << "the callbacks see the same positions as the list";
        EXPECT_EQ(removed, Split(row.removed));
    }
}

}  // namespace
