// Shortcut texts such as "Ctrl+F5" or "Alt+Shift+X", and the pair (Windows virtual-key code,
// shift mask) that is the key identity everywhere in the model. Qt key events are turned into
// that pair by platform/keys/KeyTranslation.h.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qev {

// Shift mask bits; any combination.
enum : int {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
};

// A table of key names and their virtual-key codes. Names are trimmed when added and looked up
// ignoring ASCII case; a name already present is ignored.
class THotKeyStrings {
public:
    // Fills the table with every key a shortcut may name; sorted by name (ignoring case) when
    // sorted is set, else in listing order (digits, letters, then the named keys).
    explicit THotKeyStrings(bool sorted);

    void AddKey(std::string_view name, int code);
    // The code of name (trimmed, case ignored); -1 when name is empty or unknown.
    [[nodiscard]] int KeyCodeOf(std::string_view name) const;
    // The name of the first entry with code; empty for -1 or an unknown code.
    [[nodiscard]] std::string KeyNameOf(int code) const;

    [[nodiscard]] const std::vector<std::pair<std::string, int>>& Entries() const {
        return entries_;
    }

private:
    bool sorted_;
    std::vector<std::pair<std::string, int>> entries_;
};

// The program-wide tables: in listing order, and sorted by name for look-ups.
const THotKeyStrings& HotKeyListingTable();
const THotKeyStrings& HotKeyLookupTable();

// Reads leading "Ctrl", "Alt", "Shift" (any case, any order) and "+" separators into shift, then
// looks the rest up as a key name. true when the key is known; otherwise key is -1 (shift still
// holds the modifiers read). A modifier named twice counts once.
[[nodiscard]] bool ParseShortcut(std::string_view text, int& key, int& shift);

// "Alt+", "Shift+", "Ctrl+" (in that order, for the bits set) followed by the key's name;
// empty for key -1 without modifiers.
[[nodiscard]] std::string ShortcutToText(int key, int shift);

// Every shortcut text the customisation dialogs offer: for each prefix "", "Alt+", "Shift+",
// "Ctrl+", "Alt+Shift+", "Alt+Ctrl+", "Shift+Ctrl+", "Alt+Shift+Ctrl+", every key name in
// listing order. Replaces the contents of strings.
void FillShortcutList(std::vector<std::string>& strings);

}  // namespace qev
