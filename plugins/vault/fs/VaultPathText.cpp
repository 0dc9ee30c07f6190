/*
 * Works on item path texts alone: one function cuts them at backslashes, the other drops the
 * drive.
 */
#include "VaultPathText.h"

namespace qev {

std::vector<std::string> SplitItemPath(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const auto slash = path.find('\\', start);
        const std::string_view part = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Only an empty part at offset 0 is dropped: "\a\\b\" gives a, "", b, "", and an empty
        // path gives no names.
        if (!(parts.empty() && start == 0 && part.empty())) parts.emplace_back(part);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

std::string VaultPathWithoutDrive(std::string_view path) {
    const auto colon = path.find(':');
    return std::string(colon == std::string_view::npos ? path : path.substr(colon + 1));
}

}  // namespace qev
