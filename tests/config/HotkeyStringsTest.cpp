/*
 * Checks the conversion between shortcut text such as Shift+Ctrl+F5 and a pair of key code and
 * modifier mask, in both directions. The mask adds 1 for Shift, 2 for Alt and 4 for Ctrl, so it
 * runs from 0 to 7. Two tests walk the shared listing table, which ties parser, formatter and
 * shortcut list to the same names, while the others pin fixed texts, codes and the rules for
 * adding names to a table.
 */
#include "host/shortcuts/HotkeyStrings.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qev {
namespace {

TEST(HotkeyStrings, EveryKeyWithEveryModifierRoundTrips) {
    const auto& keys = HotKeyListingTable().Entries();
    for (const auto& [name, code] : keys) {
        for (int shift = 0; shift < 8; ++shift) {
            const std::string text = ShortcutToText(code, shift);
            // The size test comes first because the subtraction is unsigned: with a text shorter
            // than the name it would wrap around and make compare throw.
            ASSERT_TRUE(text.size() >= name.size() &&
                        text.compare(text.size() - name.size(), name.size(), name) == 0)
                << text;
            int key = 0, parsedShift = 0;
            ASSERT_TRUE(ParseShortcut(text, key, parsedShift)) << text;
            EXPECT_EQ(key, code) << text;
            EXPECT_EQ(parsedShift, shift) << text;
        }
    }
}

TEST(HotkeyStrings, ShortcutListHoldsEveryPrefixOverTheListingTable) {
    // The old entry must vanish; appending would give 753 entries instead of 8 * 94 = 752.
    std::vector<std::string> list{"left over"};
    FillShortcutList(list);
    const auto& keys = HotKeyListingTable().Entries();
    // The table has 94 keys: the ten digits, 26 letters and 58 named keys.
    ASSERT_EQ(keys.size(), 94u);
    ASSERT_EQ(list.size(), 8 * keys.size());
    EXPECT_EQ(list.front(), "0");
    EXPECT_EQ(list[36], "Escape");
    EXPECT_EQ(list.back(), "Alt+Shift+Ctrl+Pause");
    // Blocks of 94 keys follow this order and not the numeric mask, so Alt (2) comes before Shift
    // (1). Entry 130 is block 130 / 94 = 1 and key 130 % 94 = 36, which gives Alt+Escape.
    const int shiftOrder[] = {
        0, ssAlt, ssShift, ssCtrl, ssAlt | ssShift, ssAlt | ssCtrl, ssShift | ssCtrl, 7};
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i],
                  ShortcutToText(keys[i % keys.size()].second, shiftOrder[i / keys.size()]));
}

// On refusal key is -1, yet shift still holds the modifiers read before the bad part: Ctrl+A+B
// leaves 4.
struct ParseCase {
    std::string text;
    bool known;
    int key;
    int shift;
};

TEST(HotkeyStrings, ParsesModifiersAndRefusesTextThatIsNoShortcut) {
    const ParseCase cases[] = {
        {"Ctrl+Shift+F5", true, 116, 5},
        {"Shift+Ctrl+F5", true, 116, 5},
        {"ctrlshiftF5", true, 116, 5},
        {"ALT+x", true, 88, 2},
        {"TAB", true, 9, 0},
        {"tab", true, 9, 0},
        {"Tab", true, 9, 0},
        {"Ctrl+ Return ", true, 13, 4},
        {"Print_Screen", true, 44, 0},
        {"Shift+'", true, 222, 1},
        {"Ctrl+Ctrl+A", true, 65, 4},  // a modifier named twice is still one modifier
        {"Alt+Alt+X", true, 88, 2},
        {"", false, -1, 0},
        {"Ctrl+", false, -1, 4},
        {"Ctrl+Enter", false, -1, 4},
        {"F25", false, -1, 0},
        {"Ctrl+A+B", false, -1, 4},
        {"Hello", false, -1, 0},
        {" Ctrl+A", false, -1, 0},
        {"Ctrl++", false, -1, 4},
        {"Num 5", false, -1, 0},
    };
    for (const auto& c : cases) {
        int key = 0, shift = 0;
        EXPECT_EQ(ParseShortcut(c.text, key, shift), c.known) << c.text;
        EXPECT_EQ(key, c.key) << c.text;
        EXPECT_EQ(shift, c.shift) << c.text;
    }
}

TEST(HotkeyStrings, FormatsInAltShiftCtrlOrder) {
    EXPECT_EQ(ShortcutToText(116, 5), "Shift+Ctrl+F5");
    EXPECT_EQ(ShortcutToText(49, 6), "Alt+Ctrl+1");
    EXPECT_EQ(ShortcutToText(9, 7), "Alt+Shift+Ctrl+TAB");
    EXPECT_EQ(ShortcutToText(-1, 0), "");
    EXPECT_EQ(ShortcutToText(255, 0), "");
}

TEST(HotkeyStrings, TablesTrimNamesIgnoreCaseAndKeepTheFirstOfADuplicate) {
    THotKeyStrings table(true);
    // The table already holds TAB as 9, and the first entry wins over this one.
    table.AddKey("  tab ", 1);
    table.AddKey(" Foo ", 500);
    table.AddKey("FOO", 501);
    EXPECT_EQ(table.KeyCodeOf("Tab"), 9);
    EXPECT_EQ(table.KeyCodeOf(" foo "), 500);
    EXPECT_EQ(table.KeyNameOf(500), "Foo");
    EXPECT_EQ(table.KeyNameOf(501), "");
    EXPECT_EQ(table.KeyCodeOf("  "), -1);
    const auto& e = table.Entries();
    EXPECT_TRUE(std::is_sorted(e.begin(), e.end(), [](const auto& a, const auto& b) {
        auto lower = [](std::string s) {
            for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return s;
        };
        return lower(a.first) < lower(b.first);
    }));
}

}  // namespace
}  // namespace qev
