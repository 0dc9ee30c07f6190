#include "rtl/VfsPathMap.h"

namespace qev {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// Length of a drive prefix: a letter and ":" at the start ("C:"), else 0. Any other ":" is a
// character of a name.
std::size_t DrivePrefixLength(std::string_view path) {
    return path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':' ? 2 : 0;
}

// Position of the last separator, or of the drive's ":" when no separator follows it.
std::size_t LastCut(std::string_view path) {
    const auto slash = path.find_last_of("\\/");
    if (slash != std::string_view::npos) return slash;
    return DrivePrefixLength(path) ? 1 : std::string_view::npos;
}

}  // namespace

std::optional<std::string> VfsToPosixPath(std::string_view path) {
    if (path.empty()) return std::nullopt;
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) return std::nullopt;
    bool absolute = IsSeparator(path[0]);
    if (DrivePrefixLength(path)) {
        path.remove_prefix(2);
        // "C:x" names a place relative to a drive's own working folder, which has no meaning here.
        if (!path.empty() && !IsSeparator(path[0])) return std::nullopt;
        absolute = true;
    }
    std::string result;
    for (char c : path) result += IsSeparator(c) ? '/' : c;
    while (!result.empty() && result.back() == '/') result.pop_back();
    if (absolute && (result.empty() || result.front() != '/')) result.insert(result.begin(), '/');
    if (result.empty()) return std::nullopt;
    return result;
}

std::optional<std::pair<std::string, std::string>> SplitSearchPattern(std::string_view pattern) {
    const auto cut = LastCut(pattern);
    const std::string_view mask = cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);
    if (cut == std::string_view::npos) return std::make_pair(std::string("."), std::string(mask));
    std::optional<std::string> folder = VfsToPosixPath(pattern.substr(0, cut + 1));
    if (!folder) return std::nullopt;
    return std::make_pair(*folder, std::string(mask));
}

std::string_view VfsLastPart(std::string_view path) {
    const auto cut = LastCut(path);
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

}  // namespace qev
