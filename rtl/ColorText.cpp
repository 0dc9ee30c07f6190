/*
 * Turns colour values into text and back through one table of names, which both directions search
 * before they turn to numbers. ColorToString writes a value without a name as fixed-width hex, a
 * form StringToColor accepts again. StringToColor passes hex and decimal digits to ParseDigits,
 * then applies the limits of a signed 32-bit number to decimal texts itself. Text that can't be
 * read gives an empty result and no exception.
 */
#include "rtl/ColorText.h"

#include <array>
#include <charconv>
#include <cstdint>

#include "rtl/Rt_Util.h"

namespace qev {

namespace {

struct NamedColor {
    TColor color;
    const char* name;
};

// The named colours: the basic colours, four extra ones, then the system colours and the two
// special values.
constexpr std::array<NamedColor, 52> kNamedColors = {{
    {RGB(0, 0, 0), "clBlack"},
    {RGB(128, 0, 0), "clMaroon"},
    {RGB(0, 128, 0), "clGreen"},
    {RGB(128, 128, 0), "clOlive"},
    {RGB(0, 0, 128), "clNavy"},
    {RGB(128, 0, 128), "clPurple"},
    {RGB(0, 128, 128), "clTeal"},
    {RGB(128, 128, 128), "clGray"},
    {RGB(192, 192, 192), "clSilver"},
    {RGB(255, 0, 0), "clRed"},
    {RGB(0, 255, 0), "clLime"},
    {RGB(255, 255, 0), "clYellow"},
    {RGB(0, 0, 255), "clBlue"},
    {RGB(255, 0, 255), "clFuchsia"},
    {RGB(0, 255, 255), "clAqua"},
    {RGB(255, 255, 255), "clWhite"},
    {RGB(192, 220, 192), "clMoneyGreen"},
    {RGB(166, 202, 240), "clSkyBlue"},
    {RGB(255, 251, 240), "clCream"},
    {RGB(160, 160, 164), "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
}};

// Parses all of digits in base; nothing when a character is left over or the value overflows.
std::optional<std::uint64_t> ParseDigits(std::string_view digits, int base, std::size_t maxDigits) {
    // The digit limit counts leading zeros as well, so "$000000001" with its nine digits is
    // refused although its value is 1.
    if (digits.empty() || digits.size() > maxDigits) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // from_chars stops without an error at the first character that isn't a digit, so only the
    // check of end refuses "12x".
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string ColorToString(TColor color) {
    // The first match wins, so if two entries share a value, the order of the table decides which
    // name is written.
    for (const NamedColor& named : kNamedColors)
        if (named.color == color) return named.name;
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = "$00000000";
    // Fills the text from the right, lowest four bits first: for RGB(1, 2, 3) index 8 gets "1",
    // index 6 "2" and index 4 "3". The other places become zeros.
    for (int i = 8; i >= 1; --i, color >>= 4) text[static_cast<std::size_t>(i)] = kHex[color & 0xF];
    return text;
}

std::optional<TColor> StringToColor(std::string_view text) {
    for (const NamedColor& named : kNamedColors)
        if (SameTextNoCase(text, named.name)) return named.color;
    if (text.starts_with('$') || text.starts_with("0x") || text.starts_with("0X")) {
        // A prefix with nothing after it leaves no digits, which ParseDigits refuses. Eight hex
        // digits are at most 32 bits, so the cast below loses none.
        const auto value = ParseDigits(text.substr(text[0] == '$' ? 1 : 2), 16, 8);
        if (!value) return std::nullopt;
        return static_cast<TColor>(*value);
    }
    // Only one sign is taken off; a second one, as in "--5", reaches ParseDigits and is refused
    // there.
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    // Every digit is checked by the parser; ten digits cover the 32-bit range.
    const auto value = ParseDigits(text, 10, 10);
    if (!value) return std::nullopt;
    // The negative side reaches one further: "-2147483648" is accepted and becomes 0x80000000,
    // while "2147483648" is refused.
    if (negative ? *value > 0x80000000ull : *value > 0x7FFFFFFFull) return std::nullopt;
    // Subtracting from unsigned zero wraps around, which gives the two's complement pattern: "-1"
    // becomes 0xFFFFFFFF.
    return static_cast<TColor>(negative ? 0u - static_cast<std::uint32_t>(*value)
                                        : static_cast<std::uint32_t>(*value));
}

}  // namespace qev
