#include "host/registry/SystemFiles.h"

#include <algorithm>
#include <filesystem>

#include "rtl/Rt_Util.h"

namespace qev {

namespace fs = std::filesystem;

namespace {

std::string Folded(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    return out;
}

bool EndsWithIgnoringCase(std::string_view name, std::string_view suffix) {
    return name.size() >= suffix.size() && SameTextNoCase(name.substr(name.size() - suffix.size()), suffix);
}

// True when path equals base or lies below it (both already normal).
bool IsInside(const fs::path& path, const fs::path& base) {
    auto p = path.begin();
    for (auto b = base.begin(); b != base.end(); ++b, ++p) {
        if (b->empty()) continue;  // the trailing "" of a folder written with "/"
        if (p == path.end() || *p != *b) return false;
    }
    return true;
}

}  // namespace

std::string FindInFolderIgnoringCase(const std::string& folder, std::string_view name) {
    if (folder.empty() || name.empty()) return {};
    std::error_code ec;
    const fs::path exact = fs::path(folder) / std::string(name);
    if (fs::exists(exact, ec)) return exact.string();
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string file = entry.path().filename().string();
        if (SameTextNoCase(file, name)) return entry.path().string();
    }
    return {};
}

std::vector<std::string> ListFolderBySuffix(const std::string& folder, std::string_view suffix) {
    // Each name with its folded form, folded once rather than at every comparison.
    std::vector<std::pair<std::string, std::string>> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::string file = entry.path().filename().string();
        if (EndsWithIgnoringCase(file, suffix)) found.emplace_back(Folded(file), std::move(file));
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    names.reserve(found.size());
    for (auto& [folded, name] : found) names.push_back(std::move(name));
    return names;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string_view NamePartOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string ChangeExtension(std::string_view path, std::string_view ext) {
    const std::string_view name = NamePartOf(path);
    const std::size_t dot = name.rfind('.');
    std::string out(path.substr(0, path.size() - name.size()));
    out += dot == std::string_view::npos ? name : name.substr(0, dot);
    out += ext;
    return out;
}

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

std::string ResolveLibraryPath(const std::string& installFolder, std::string_view text,
                               const std::string& programFolder, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::string();
    };
    std::string relative(text);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    if (relative.empty()) return fail("no library named");
    if (relative.front() == '/' || (relative.size() >= 2 && relative[1] == ':'))
        return fail("library path \"" + std::string(text) + "\" is not relative to the install file");
    if (relative.find('\0') != std::string::npos) return fail("library path holds a NUL");

    const fs::path base = fs::path(programFolder).lexically_normal();
    fs::path wanted = (fs::path(installFolder) / relative).lexically_normal();
    if (!IsInside(wanted, base))
        return fail("library path \"" + std::string(text) + "\" leads outside the program folder");

    const std::string folder = wanted.parent_path().string();
    std::string found = FindInFolderIgnoringCase(folder, wanted.filename().string());
    if (found.empty() && EndsWithIgnoringCase(wanted.filename().string(), ".dll")) {
        const fs::path so = fs::path(wanted).replace_extension(".so");
        found = FindInFolderIgnoringCase(folder, so.filename().string());
        if (found.empty()) wanted = so;
    }
    if (found.empty()) return wanted.string();

    std::error_code ec;
    const fs::path real = fs::canonical(found, ec);
    // No link anywhere on the path: the file is where it was found, inside the folder, and the
    // folder need not be resolved as well.
    if (!ec && real == fs::path(found).lexically_normal() && IsInside(real, base)) return found;
    const fs::path realBase = fs::canonical(base, ec);
    if (!ec && !IsInside(real, realBase))
        return fail("library \"" + found + "\" is a link to a file outside the program folder");
    return found;
}

}  // namespace qev
