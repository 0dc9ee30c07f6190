/*
 * Splits path texts at their last separator without asking the file system. Most functions look up
 * the cut for their own separators and leave the rest to After and Before, so a path without a
 * separator is all name and has an empty folder. Results of type string_view point into the
 * caller's text, which must outlive them.
 */
#include "rtl/PathParts.h"

namespace qev {
namespace {

std::string_view After(std::string_view path, std::size_t cut) {
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

std::string Before(std::string_view path, std::size_t cut) {
    return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut));
}

}  // namespace

std::string_view PosixNamePart(std::string_view path) { return After(path, path.rfind('/')); }

std::string PosixParent(const std::string& path) {
    const auto slash = path.rfind('/');
    // Before would give "" here, and PosixFolderOrDot would then turn the root into ".".
    if (slash == 0) return "/";
    return Before(path, slash);
}

std::string PosixFolderOrDot(const std::string& path) {
    std::string folder = PosixParent(path);
    return folder.empty() ? "." : folder;
}

std::string PosixFolderWithSlash(std::string_view path) {
    return std::string(path.substr(0, path.size() - PosixNamePart(path).size()));
}

std::string_view NamePartAtEitherSlash(std::string_view path) {
    return After(path, path.find_last_of("/\\"));
}

std::string FolderPartAtEitherSlash(std::string_view path) {
    return Before(path, path.find_last_of("/\\"));
}

std::string ChangeExtension(std::string_view path, std::string_view ext) {
    const std::string_view name = NamePartAtEitherSlash(path);
    // Searching the name alone keeps dots in folders out of it: "a.b/c" with ".txt" becomes
    // "a.b/c.txt". The new extension must bring its own dot.
    const std::size_t dot = name.rfind('.');
    std::string out(path.substr(0, path.size() - name.size()));
    out += dot == std::string_view::npos ? name : name.substr(0, dot);
    out += ext;
    return out;
}

std::string_view BackslashNamePart(std::string_view path) { return After(path, path.rfind('\\')); }

std::string BackslashFolderPart(std::string_view path) { return Before(path, path.rfind('\\')); }

std::string_view DrivePathLastPart(std::string_view path) {
    return After(path, path.find_last_of("\\:"));
}

std::string DrivePathFolderPart(std::string_view path) {
    // In "D:\a" the cut is at 2 with ":" before it, so three characters stay.
    const auto at = path.find_last_of("\\:");
    if (at == std::string_view::npos) return std::string();
    // Keep the separator when it follows the drive (or stands first): "D:\", "\".
    if (path[at] == ':' || at == 0 || path[at - 1] == ':')
        return std::string(path.substr(0, at + 1));
    return std::string(path.substr(0, at));
}

}  // namespace qev
