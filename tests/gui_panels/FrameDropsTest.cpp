// Drops of frames and panels as changes of tools layouts. Layouts are written as
// "<site><state>[panels]" per frame, e.g. "L0[A,B] N1[C]": site L/T/R/B/N, state 0 docked,
// 1 floating, 2 unpinned; a panel in lower case is hidden.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include "gui/model/panels/FrameDrops.h"

namespace {

using namespace qev;

// The position of a letter is the dock site's number, from L as 0 to N as 4. Make and Text both
// rely on this order, so it must match the ds constants.
const char kSites[] = "LTRBN";

// Builds a layout from the notation above. The text must be well formed, because neither an
// unknown site letter nor a missing bracket is checked for.
std::unique_ptr<TToolsLayout> Make(const std::string& text) {
    auto layout = std::make_unique<TToolsLayout>();
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        TPanelFrameLayout& f = layout->AddFrameLayout();
        f.FrameDockSite = static_cast<std::int32_t>(std::string(kSites).find(text[at]));
        f.FrameState = text[at + 1] - '0';
        const std::size_t close = text.find(']', at);
        // The names start three characters after the site letter. For "L0[A,B]" at is 0 and close
        // is 6, so three characters are taken: "A,B". Empty brackets give an empty string and a
        // frame without panels.
        std::string names = text.substr(at + 3, close - at - 3);
        for (std::size_t p = 0; p < names.size();) {
            std::size_t comma = names.find(',', p);
            // The last name has no comma after it, so it runs to the end of the string; p then
            // passes the end and the loop stops.
            if (comma == std::string::npos) comma = names.size();
            auto panel = std::make_unique<TPanelLayout>();
            panel->PanelName = names.substr(p, comma - p);
            // Visibility is read from the first letter before the name is put in capitals. That
            // way "b" and "B" name the same panel and differ only in being hidden or shown.
            panel->PanelVisible = std::isupper(static_cast<unsigned char>(panel->PanelName[0]));
            for (char& c : panel->PanelName) c = static_cast<char>(std::toupper(c));
            f.AddPanel(std::move(panel));
            p = comma + 1;
        }
        at = close + 1;
    }
    return layout;
}

// The reverse of Make, so whole layouts can be compared as one string. A frame without panels
// still prints, as in "L0[]", which makes leftover frames visible to the tests.
std::string Text(const TToolsLayout& layout) {
    std::string out;
    for (int i = 0; i < layout.FrameCount(); ++i) {
        const TPanelFrameLayout& f = *layout.Frame(i);
        if (!out.empty()) out += ' ';
        out += kSites[f.FrameDockSite];
        out += static_cast<char>('0' + f.FrameState);
        out += '[';
        for (int p = 0; p < f.PanelCount(); ++p) {
            std::string name = f.Panel(p)->PanelName;
            if (!f.Panel(p)->PanelVisible)
                for (char& c : name) c = static_cast<char>(std::tolower(c));
            out += (p ? "," : "") + name;
        }
        out += ']';
    }
    return out;
}

// Lets every panel be shared between windows, for the tests where sharing plays no part.
const SharedPanelTest kAllShared = [](const std::string&) { return true; };

TEST(FrameDrops, DockingWithinOneWindowMovesTheAllowedPanelsIntoANewFrame) {
    const struct {
        const char* what;
        const char* before;
        std::int32_t site;
        bool onePanel;
        const char* after;
        bool emptied;
    } rows[] = {
        {"whole frame to the top", "L0[A,B]", dsTop, false, "L0[] T0[A,B]", true},
        {"one panel floats", "L0[A,B]", dsNone, true, "L0[A] N1[B]", false},
        {"whole frame floats", "R0[A]", dsNone, false, "R0[] N1[A]", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto layout = Make(row.before);
        TPanelFrameLayout* dragged = layout->Frame(0);
        // The true says that the frame belongs to the same layout. The name "B" matters only when
        // one panel is dragged: the last row moves a whole frame that has no B.
        FrameDropSource source{dragged, true, row.onePanel, "B"};
        const FrameDropResult r =
            DockPanelsInLayout(*layout, source, row.site, {40, 60, 0, 0}, kAllShared);
        // An emptied source frame stays in the layout as "L0[]" and is reported through
        // sourceEmptied instead of being removed here.
        EXPECT_EQ(Text(*layout), row.after);
        EXPECT_EQ(r.sourceEmptied, row.emptied);
        ASSERT_NE(r.created, nullptr);
        // The drop point of 40 and 60 is checked only for a frame that floats.
        if (row.site == dsNone) {
            EXPECT_EQ(r.created->FrameFloatLeft, 40);
            EXPECT_EQ(r.created->FrameFloatTop, 60);
        }
    }
}

TEST(FrameDrops, OnePanelFloatsAtItsOwnFloatingSize) {
    auto layout = Make("L0[A,B]");
    layout->Frame(0)->PanelByName("B")->PanelFloatWidth = 321;
    layout->Frame(0)->PanelByName("B")->PanelFloatHeight = 123;
    const FrameDropResult r = DockPanelsInLayout(*layout, {layout->Frame(0), true, true, "B"},
                                                 dsNone, {0, 0, 0, 0}, kAllShared);
    ASSERT_NE(r.created, nullptr);
    // The rectangle passed in has no size, so 321 by 123 can come only from the record of B.
    EXPECT_EQ(r.created->FrameFloatWidth, 321);
    EXPECT_EQ(r.created->FrameFloatHeight, 123);
}

// A refused drop changes nothing at all: no empty frame layout piles up in the user's layout.
TEST(FrameDrops, APanelThatMayNotDockAtTheSiteStaysAndNoFrameIsMade) {
    auto layout = Make("L0[A]");
    // The top site needs this permission, so clearing it is enough to refuse the only panel in the
    // frame.
    layout->Frame(0)->Panel(0)->CanDockHorizontally = false;
    const FrameDropResult r = DockPanelsInLayout(*layout, {layout->Frame(0), true, false, "A"},
                                                 dsTop, {}, kAllShared);
    EXPECT_EQ(r.created, nullptr);
    EXPECT_FALSE(r.sourceEmptied);
    EXPECT_EQ(Text(*layout), "L0[A]");
}

TEST(FrameDrops, FromAnotherWindowOnlySharedPanelsAreCopiedAndHiddenThere) {
    auto mine = Make("B0[b,X]");
    auto other = Make("L0[B,D]");
    // D fails this test, so it must stay behind although the whole frame is dragged.
    const SharedPanelTest onlyB = [](const std::string& n) { return n == "B"; };
    const FrameDropResult r = DockPanelsInLayout(*mine, {other->Frame(0), false, false, "B"},
                                                 dsRight, {}, onlyB);
    // This window's old record of B went; the other window keeps B, hidden, and its D.
    EXPECT_EQ(Text(*mine), "B0[X] R0[B]");
    EXPECT_EQ(Text(*other), "L0[b,D]");
    EXPECT_FALSE(r.sourceEmptied);
}

// The index counts the target's pages as they stand before the drop, and the panel goes before the
// page found there. Moving A to index 3 of A,B,C,D puts it before D and gives B,C,A,D. An index
// past the last page, such as 5 with one page, appends.
TEST(FrameDrops, TabDropsReorderMoveAndMergeAtThePageOfTheIndex) {
    const struct {
        const char* what;
        const char* before;
        int source, target, index;
        bool onePanel;
        const char* active;
        const char* after;
    } rows[] = {
        {"own tab at the end: nothing", "L0[A,B,C]", 0, 0, -1, true, "A", "L0[A,B,C]"},
        {"whole frame onto its own tab: nothing", "L0[A,B,C]", 0, 0, 0, false, "A",
         "L0[A,B,C]"},
        {"own page moves down", "L0[A,B,C,D]", 0, 0, 3, true, "A", "L0[B,C,A,D]"},
        {"own page moves up", "L0[A,B,C,D]", 0, 0, 1, true, "D", "L0[A,D,B,C]"},
        {"another frame's panel before a page", "L0[A,B] B0[C,D]", 1, 0, 1, true, "D",
         "L0[A,D,B] B0[C]"},
        {"a whole frame at the end", "L0[A] B0[C,D]", 1, 0, 5, false, "C", "L0[A,C,D] B0[]"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto layout = Make(row.before);
        TPanelFrameLayout* source = layout->Frame(row.source);
        TPanelFrameLayout* target = layout->Frame(row.target);
        std::vector<std::string> pages;
        // Every panel in these rows is visible, so the page names are simply all the panels of the
        // target.
        for (int i = 0; i < target->PanelCount(); ++i) pages.push_back(target->Panel(i)->PanelName);
        InsertPanelsAtTab(*layout, *target, pages, row.index,
                          {source, true, row.onePanel, row.active}, source == target, kAllShared);
        EXPECT_EQ(Text(*layout), row.after);
    }
}

TEST(FrameDrops, ATabDropFromAnotherWindowJoinsThePanelsVisibility) {
    auto mine = Make("L0[a,X]");
    auto other = Make("L0[A]");
    // The hidden a has no tab, so X is the only page and index 0 means before X.
    InsertPanelsAtTab(*mine, *mine->Frame(0), {"X"}, 0, {other->Frame(0), false, false, "A"},
                      false, kAllShared);
    // The existing record of A becomes visible and no second one is added, while the source keeps
    // its own record, now hidden.
    EXPECT_EQ(Text(*mine), "L0[A,X]");
    EXPECT_EQ(Text(*other), "L0[a]");
}

}  // namespace
