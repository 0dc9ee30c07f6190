// Small text helpers of the registry and profile stores.
#pragma once

#include <cstdint>
#include <string_view>

namespace qev {

// Equal when only the case of ASCII letters differs.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
// Without leading and trailing characters of code 32 or less.
std::string_view TrimBlanks(std::string_view s);
// An optional sign and decimal digits (blanks around allowed) that fit in 32 bits.
bool ParseInt32(std::string_view text, std::int32_t& value);

}  // namespace qev
