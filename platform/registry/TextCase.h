// The number rule of the registry and profile stores, and the shared text rules they use.
#pragma once

#include <cstdint>
#include <string_view>

#include "rtl/TextRules.h"

namespace qev {

// An optional sign and decimal digits (blanks around allowed) that fit in 32 bits.
bool ParseInt32(std::string_view text, std::int32_t& value);

}  // namespace qev
