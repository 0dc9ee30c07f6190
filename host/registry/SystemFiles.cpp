#include "host/registry/SystemFiles.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "rtl/Rt_Util.h"
#include "rtl/TextRules.h"
#include "rtl/PathParts.h"

namespace qev {

namespace fs = std::filesystem;

namespace {

std::string Joined(const std::string& folder, std::string_view name) {
    std::string out = folder;
    if (out.back() != '/') out += '/';
    out += name;
    return out;
}

// Calls visit with the name of each entry of folder ("." and ".." left out) until it gives
// true. Read straight from the directory: this runs for every file of the System folder at
// start-up, and building a path object per entry costs far more than the names themselves.
template <typename Visit>
void ForEachEntryName(const std::string& folder, Visit visit) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..") continue;
        if (visit(name)) break;
    }
    ::closedir(dir);
}

bool EntryExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool IsLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The parts of a path after lexical normalisation: empty parts and "." dropped, "x/.." removed,
// ".." at the root dropped, a leading ".." of a relative path kept.
struct NormalPath {
    bool absolute = false;
    std::vector<std::string_view> parts;

    explicit NormalPath(std::string_view path) : absolute(!path.empty() && path.front() == '/') {
        Add(path);
    }

    void Add(std::string_view path) {
        std::size_t at = 0;
        while (at <= path.size()) {
            const std::size_t slash = std::min(path.find('/', at), path.size());
            const std::string_view part = path.substr(at, slash - at);
            at = slash + 1;
            if (part.empty() || part == ".") continue;
            if (part != "..")
                parts.push_back(part);
            else if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
        }
    }

    // The first count parts as a path.
    [[nodiscard]] std::string Text(std::size_t count) const {
        std::string out = absolute ? "/" : "";
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0) out += '/';
            out += parts[i];
        }
        return out.empty() ? std::string(".") : out;
    }
    [[nodiscard]] std::string Text() const { return Text(parts.size()); }

    // True when this path equals base or lies below it.
    [[nodiscard]] bool IsInside(const NormalPath& base) const {
        return absolute == base.absolute && parts.size() >= base.parts.size() &&
               std::equal(base.parts.begin(), base.parts.end(), parts.begin());
    }
};

}  // namespace

std::string FindInFolderIgnoringCase(const std::string& folder, std::string_view name) {
    if (folder.empty() || name.empty()) return {};
    std::string exact = Joined(folder, name);
    if (EntryExists(exact)) return exact;
    std::string found;
    ForEachEntryName(folder, [&](std::string_view entry) {
        if (!SameTextNoCase(entry, name)) return false;
        found = Joined(folder, entry);
        return true;
    });
    return found;
}

std::vector<std::string> ListFolderBySuffix(const std::string& folder, std::string_view suffix) {
    // Each name with its folded form, folded once rather than at every comparison.
    std::vector<std::pair<std::string, std::string>> found;
    ForEachEntryName(folder, [&](std::string_view entry) {
        if (EndsWithNoCase(entry, suffix))
            found.emplace_back(LowerCaseAscii(entry), std::string(entry));
        return false;
    });
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    names.reserve(found.size());
    for (auto& [folded, name] : found) names.push_back(std::move(name));
    return names;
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
        return fail("library path \"" + std::string(text) +
                    "\" is not relative to the install file");
    if (relative.find('\0') != std::string::npos) return fail("library path holds a NUL");
    const std::string_view lastPart = NamePartAtEitherSlash(relative);
    if (lastPart.empty() || lastPart == "." || lastPart == "..")
        return fail("library path \"" + std::string(text) + "\" names no file");

    // Worked on as text: this runs for every installed server at start-up.
    const NormalPath base(programFolder);
    NormalPath wanted(installFolder);
    wanted.Add(relative);
    if (wanted.parts.size() <= base.parts.size() || !wanted.IsInside(base))
        return fail("library path \"" + std::string(text) + "\" leads outside the program folder");

    const std::string folder = wanted.Text(wanted.parts.size() - 1);
    const std::string name(wanted.parts.back());
    std::string found = FindInFolderIgnoringCase(folder, name);
    if (found.empty() && EndsWithNoCase(name, ".dll")) {
        const std::string so = name.substr(0, name.size() - 4) + ".so";
        found = FindInFolderIgnoringCase(folder, so);
        if (found.empty()) return Joined(folder, so);
    }
    if (found.empty()) return wanted.Text();

    // Only a link below the program folder can lead out of it (links above it move the folder
    // with them); with none there, the file is where it was found.
    bool linked = IsLink(found);
    for (std::size_t i = base.parts.size() + 1; !linked && i < wanted.parts.size(); ++i)
        linked = IsLink(wanted.Text(i));
    if (!linked) return found;
    std::error_code foundError, baseError;
    const std::string real = fs::canonical(found, foundError).string();
    const std::string realBase = fs::canonical(programFolder, baseError).string();
    if (foundError || baseError || !NormalPath(real).IsInside(NormalPath(realBase)))
        return fail("library \"" + found + "\" is a link to a file outside the program folder");
    return found;
}

}  // namespace qev
