/*
 * Gathers the digits in 64 bits and range-checks the signed result, so value is written on success
 * only.
 */
#include "platform/registry/TextCase.h"

#include <limits>

namespace qev {

bool ParseInt32(std::string_view text, std::int32_t& value) {
    text = TrimText(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return false;
    std::int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        // One past the maximum must pass here, since -2147483648 has the magnitude 2147483648;
        // stopping beyond it also keeps v from overflowing on long input.
        if (v > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1) return false;
    }
    if (negative) v = -v;
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

}  // namespace qev
