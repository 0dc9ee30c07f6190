/*
 * Compares, searches, cuts and copies text without state or locale. Prefix, suffix and substring
 * tests hand a slice to SameTextNoCase, while ordering goes through CompareTextNoCase. TrimText
 * and CutUtf8 return views into the caller's text, which must outlive them.
 */
#include "rtl/TextRules.h"

#include <cstring>

namespace qev {

std::string_view TrimText(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
    return text.substr(b, e - b);
}

bool SameTextNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

int CompareTextNoCase(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Unsigned, so bytes from 0x80 up sort after ASCII even where char is signed.
        const auto ca = static_cast<unsigned char>(AsciiLower(a[i]));
        const auto cb = static_cast<unsigned char>(AsciiLower(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool LessTextNoCase(std::string_view a, std::string_view b) { return CompareTextNoCase(a, b) < 0; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && SameTextNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    // Tested first: a longer suffix would wrap the subtraction and make substr throw.
    return text.size() >= suffix.size() &&
           SameTextNoCase(text.substr(text.size() - suffix.size()), suffix);
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
    if (part.empty()) return true;
    // The sum avoids a wrapped subtraction when part is longer than text.
    for (std::size_t i = 0; i + part.size() <= text.size(); ++i)
        if (SameTextNoCase(text.substr(i, part.size()), part)) return true;
    return false;
}

std::string UpperCaseAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = AsciiUpper(c);
    return result;
}

std::string LowerCaseAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = AsciiLower(c);
    return result;
}

std::string_view CutUtf8(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // text[end] is the first byte left out; while it is a continuation byte, the cut would split a
    // character. For "aé" (61 C3 A9) and maxBytes 2, end steps from 2 to 1 and "a" remains.
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

void CopyToBuffer(char* buffer, std::size_t size, std::string_view text) {
    if (!buffer || size == 0) return;
    const std::string_view cut = CutUtf8(text, size - 1);
    std::memcpy(buffer, cut.data(), cut.size());
    buffer[cut.size()] = '\0';
}

std::size_t Utf8CharLength(char lead) {
    const auto c = static_cast<unsigned char>(lead);
    if (c >= 0xF0 && c <= 0xF4) return 4;
    // F5 to FF, which start no character, also get here and count as one byte.
    if (c >= 0xE0) return c <= 0xEF ? 3 : 1;
    if (c >= 0xC2) return 2;
    return 1;
}

}  // namespace qev
