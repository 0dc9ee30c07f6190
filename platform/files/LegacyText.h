// Text of files written by older versions: UTF-8 when valid, else Windows-1252.
#pragma once

#include <string>
#include <string_view>

#include "rtl/TextRules.h"

namespace qev {

bool IsValidUtf8(std::string_view bytes);

// The bytes as UTF-8: unchanged when they are valid UTF-8, else decoded as Windows-1252.
std::string DecodeLegacyText(std::string_view bytes);

}  // namespace qev
