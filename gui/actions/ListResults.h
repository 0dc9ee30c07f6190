// The host side of the "_GetList_" exchange of combo items. The host runs the combo's launcher
// with "_GetList_=<token>", a number that means nothing outside this table; while that call
// runs, the server hands the list back with SetListResult (lines separated by line breaks). No
// address travels in parameter text, so a forged parameter cannot make a server write anywhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qev {

// A fresh token, open until EndListRequest. Tokens are never reused.
[[nodiscard]] std::uint64_t BeginListRequest();
// Stores the list for an open token; false (and nothing stored) for a token not open.
bool SetListResult(std::uint64_t token, std::string_view text);
// Closes the token; the list when the server stored one.
std::optional<std::string> EndListRequest(std::uint64_t token);

}  // namespace qev
