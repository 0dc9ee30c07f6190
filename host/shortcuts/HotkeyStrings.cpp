/*
 * Translates between shortcut texts and pairs of key code and shift mask. One constructor fills
 * two shared tables with the same keys: the listing table keeps insertion order for the list of
 * offered shortcuts, the sorted one serves parsing and naming. Both are built on first use and
 * handed out as const, so they stay the same for the whole run.
 */
#include "host/shortcuts/HotkeyStrings.h"
#include "rtl/TextRules.h"

#include <algorithm>

namespace qev {

namespace {

struct NamedKey {
    const char* name;
    int code;
};

constexpr NamedKey kNamedKeys[] = {
    {"Escape", 27}, {"Backspace", 8}, {"TAB", 9},   {"Return", 13}, {"Space", 32},  {"-", 189},
    {"=", 187},     {"`", 192},       {"\\", 220},  {"[", 219},     {"]", 221},     {"/", 191},
    {",", 188},     {".", 190},       {";", 186},   {"'", 222},     {"Insert", 45}, {"Delete", 46},
    {"End", 35},    {"Home", 36},     {"PgUp", 33}, {"PgDn", 34},   {"Left", 37},   {"Right", 39},
    {"Up", 38},     {"Down", 40},
};

constexpr NamedKey kKeypadAndSystemKeys[] = {
    {"Multiply", 106}, {"Plus", 107},        {"Minus", 109},       {"Decimal", 110},
    {"Divide", 111},   {"Print_Screen", 44}, {"Scroll_Lock", 145}, {"Pause", 19},
};

}  // namespace

THotKeyStrings::THotKeyStrings(bool sorted) : sorted_(sorted) {
    // The character's own value serves as the key code: '0' gives 48 and 'A' gives 65.
    for (char c = '0'; c <= '9'; ++c) AddKey(std::string(1, c), c);
    for (char c = 'A'; c <= 'Z'; ++c) AddKey(std::string(1, c), c);
    for (const auto& k : kNamedKeys) AddKey(k.name, k.code);
    // F1 becomes 112 and F24 becomes 135.
    for (int i = 1; i <= 24; ++i) AddKey("F" + std::to_string(i), 111 + i);
    for (const auto& k : kKeypadAndSystemKeys) AddKey(k.name, k.code);
}

void THotKeyStrings::AddKey(std::string_view name, int code) {
    const std::string_view trimmed = TrimText(name);
    // A full scan, because a table in listing order cannot be searched by halves.
    const auto same = [&](const auto& e) { return CompareTextNoCase(e.first, trimmed) == 0; };
    if (std::any_of(entries_.begin(), entries_.end(), same)) return;
    if (!sorted_) {
        entries_.emplace_back(std::string(trimmed), code);
        return;
    }
    // Finds the first name not less than the new one. It must compare with the same function as
    // the duplicate check, or the order breaks.
    const auto at = std::lower_bound(
        entries_.begin(), entries_.end(), trimmed,
        [](const auto& e, std::string_view n) { return CompareTextNoCase(e.first, n) < 0; });
    entries_.emplace(at, std::string(trimmed), code);
}

int THotKeyStrings::KeyCodeOf(std::string_view name) const {
    const std::string_view trimmed = TrimText(name);
    if (trimmed.empty()) return -1;
    for (const auto& e : entries_)
        if (CompareTextNoCase(e.first, trimmed) == 0) return e.second;
    return -1;
}

std::string THotKeyStrings::KeyNameOf(int code) const {
    if (code == -1) return {};
    for (const auto& e : entries_)
        if (e.second == code) return e.first;
    return {};
}

const THotKeyStrings& HotKeyListingTable() {
    static const THotKeyStrings table(false);
    return table;
}

const THotKeyStrings& HotKeyLookupTable() {
    static const THotKeyStrings table(true);
    return table;
}

bool ParseShortcut(std::string_view text, int& key, int& shift) {
    shift = 0;
    // Each pass strips one modifier or one "+", so "Ctrl+Shift+F5" gives 4, then 4 | 1 = 5, and
    // leaves "F5", code 116. Separators are optional: "CtrlX" reads as Ctrl and X. A key name
    // starting with a modifier word or "+" could never be found, which is why the keypad key is
    // called "Plus".
    for (;;) {
        if (StartsWithNoCase(text, "Ctrl")) {
            text.remove_prefix(4);
            shift |= ssCtrl;
        } else if (StartsWithNoCase(text, "Alt")) {
            text.remove_prefix(3);
            shift |= ssAlt;
        } else if (StartsWithNoCase(text, "Shift")) {
            text.remove_prefix(5);
            shift |= ssShift;
        } else if (!text.empty() && text.front() == '+') {
            text.remove_prefix(1);
        } else {
            break;
        }
    }
    key = HotKeyLookupTable().KeyCodeOf(text);
    return key != -1;
}

std::string ShortcutToText(int key, int shift) {
    std::string text;
    // Key 116 with shift 5 gives "Shift+Ctrl+F5", which ParseShortcut reads back to the same pair.
    // An unknown key leaves just the prefixes.
    if (shift & ssAlt) text += "Alt+";
    if (shift & ssShift) text += "Shift+";
    if (shift & ssCtrl) text += "Ctrl+";
    return text + HotKeyLookupTable().KeyNameOf(key);
}

void FillShortcutList(std::vector<std::string>& strings) {
    static constexpr const char* kPrefixes[] = {
        "", "Alt+", "Shift+", "Ctrl+", "Alt+Shift+", "Alt+Ctrl+", "Shift+Ctrl+", "Alt+Shift+Ctrl+"};
    strings.clear();
    const auto& entries = HotKeyListingTable().Entries();
    // Eight prefixes times 94 keys makes 752 texts, reserved in one go.
    strings.reserve(std::size(kPrefixes) * entries.size());
    for (const char* prefix : kPrefixes)
        for (const auto& e : entries) strings.push_back(prefix + e.first);
}

}  // namespace qev
