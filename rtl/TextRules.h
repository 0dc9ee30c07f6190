// The text rules every part of the system shares, written once: trimming, ASCII case folding,
// cutting UTF-8 text to a byte limit and copying it into a caller's buffer. Case folding is
// ASCII-only everywhere: other letters compare as their bytes.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace qev {

constexpr char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Without the blanks and control characters (bytes up to 32) at both ends.
std::string_view TrimText(std::string_view text);

bool SameTextNoCase(std::string_view a, std::string_view b);  // equal ignoring ASCII case
// <0, 0 or >0: bytes compared with A to Z folded to lower case (so "_" sorts before the letters),
// and a text that starts the other is the smaller.
int CompareTextNoCase(std::string_view a, std::string_view b);
// Strict weak order ignoring ASCII case, for maps and sorts keyed by names.
bool LessTextNoCase(std::string_view a, std::string_view b);
struct LessNoCase {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return LessTextNoCase(a, b); }
};
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
bool EndsWithNoCase(std::string_view text, std::string_view suffix);
bool ContainsNoCase(std::string_view text, std::string_view part);
// A copy with the ASCII letters upper-cased, respectively lower-cased.
std::string UpperCaseAscii(std::string_view text);
std::string LowerCaseAscii(std::string_view text);

// The first bytes of text, at most maxBytes, never splitting a UTF-8 character.
std::string_view CutUtf8(std::string_view text, std::size_t maxBytes);
// Writes text into a caller's buffer of size bytes: at most size - 1 bytes, cut at a character
// boundary, and the terminator. A null buffer or a size of 0 is left alone.
void CopyToBuffer(char* buffer, std::size_t size, std::string_view text);
template <std::size_t N>
void CopyToBuffer(std::array<char, N>& buffer, std::string_view text) {
    CopyToBuffer(buffer.data(), N, text);
}

// Byte length of the UTF-8 character that starts with lead (1 for a stray or invalid byte).
std::size_t Utf8CharLength(char lead);

}  // namespace qev
