// Colours as text, the form servers receive and send for a colour value: the colour's name
// where it has one ("clRed", "clBtnFace", "clNone"), otherwise "$" and eight upper-case hex
// digits of the 32-bit value ("$00030201" is RGB(1, 2, 3); red is the low byte).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "rtl/SysColors.h"

namespace qev {

// The name of the colour when it has one, else "$" and eight hex digits.
[[nodiscard]] std::string ColorToString(TColor color);

// The colour a text names: a colour name (ignoring case), "$" or "0x" and one to eight hex
// digits, or a decimal number within 32 signed bits (negative numbers as their 32-bit pattern).
// Nothing for any other text, the empty text included.
[[nodiscard]] std::optional<TColor> StringToColor(std::string_view text);

}  // namespace qev
