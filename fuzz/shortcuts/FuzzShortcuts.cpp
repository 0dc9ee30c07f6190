// Parses arbitrary text as a shortcut; whatever parses must format back to a text that parses
// to the same key and modifiers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/shortcuts/HotkeyStrings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int key = 0, shift = 0;
    const bool known = qev::ParseShortcut(text, key, shift);
    if (shift < 0 || shift > 7) std::abort();
    if (!known) {
        if (key != -1) std::abort();
        return 0;
    }
    const std::string formatted = qev::ShortcutToText(key, shift);
    int key2 = 0, shift2 = 0;
    if (!qev::ParseShortcut(formatted, key2, shift2) || key2 != key || shift2 != shift)
        std::abort();
    return 0;
}
