/*
 * Keeps one process-wide table of open list requests, from which a token leaves when its request
 * ends.
 */
#include "gui/actions/ListResults.h"

#include <map>

namespace qev {
namespace {

struct Table {
    std::uint64_t last = 0;
    // An empty optional means open but unanswered, which differs from an answer of empty text.
    std::map<std::uint64_t, std::optional<std::string>> open;
};

Table& Requests() {
    static Table table;
    return table;
}

}  // namespace

std::uint64_t BeginListRequest() {
    Table& t = Requests();
    const std::uint64_t token = ++t.last;
    t.open.emplace(token, std::nullopt);
    return token;
}

bool SetListResult(std::uint64_t token, std::string_view text) {
    auto it = Requests().open.find(token);
    if (it == Requests().open.end()) return false;
    it->second = std::string(text);
    return true;
}

std::optional<std::string> EndListRequest(std::uint64_t token) {
    auto it = Requests().open.find(token);
    if (it == Requests().open.end()) return std::nullopt;
    // Taken out before the erase destroys the entry; still empty if no list was stored.
    std::optional<std::string> result = std::move(it->second);
    Requests().open.erase(it);
    return result;
}

}  // namespace qev
