/*
 * Splits and joins path texts by looking at characters alone. DriveColon decides which colon ends
 * a drive, LastDelimiter builds on it, and the path, directory and name functions cut where
 * LastDelimiter points. VFS_ProcessPath combines them into drive, dir and name, from which
 * functions such as VFS_PreviousFolder rebuild a path through VFS_MakePath. Only "\" separates
 * folders; "/" matters just for recognising a drive.
 */
#include "VFSPathText.h"

#include <algorithm>
#include <vector>

#include "rtl/Rt_Util.h"

namespace qev {
namespace {

// The ":" that ends a drive name: the first one, when no "\" or "/" comes before it. Any later
// ":" is a character of a folder or file name ("\home\with:colon\x").
std::size_t DriveColon(const std::string& path) {
    const auto colon = path.find(':');
    if (colon == std::string::npos) return colon;
    // With no separator at all the search gives npos, the largest value, so the colon of "D:"
    // still counts.
    return path.find_first_of("\\/") < colon ? std::string::npos : colon;
}

std::size_t LastDelimiter(const std::string& path) {
    const auto slash = path.find_last_of('\\');
    const auto colon = DriveColon(path);
    // npos must not reach std::max, where it would win as the largest value. The colon returned
    // here may itself be npos, meaning no delimiter.
    if (slash == std::string::npos) return colon;
    return colon == std::string::npos ? slash : std::max(slash, colon);
}

bool IsDelimiter(char c) { return c == '\\' || c == ':'; }

// Folder parts of a path inside a drive, empty parts skipped.
std::vector<std::string> SplitFolders(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == '\\') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

}  // namespace

std::string VFS_ExtractFileDrive(const std::string& path) {
    const auto colon = DriveColon(path);
    if (colon == std::string::npos || colon == 0) return std::string();
    return path.substr(0, colon);
}

TVFSPathParts VFS_ProcessPath(const std::string& path) {
    TVFSPathParts parts;
    parts.drive = VFS_ExtractFileDrive(path);
    std::string rest = path.substr(parts.drive.size());
    // The colon goes before the backslash, since it stands in front. "D:\a\b" leaves ":\a\b", then
    // "\a\b", then "a\b", which splits into dir "a" and name "b". "D:\a\" ends with dir "a" and an
    // empty name.
    if (!rest.empty() && rest.front() == ':') rest.erase(0, 1);
    if (!rest.empty() && rest.front() == '\\') rest.erase(0, 1);
    parts.dir = VFS_ExtractFileDir(rest);
    parts.name = VFS_ExtractFileName(rest);
    return parts;
}

std::string VFS_ExtractFilePath(const std::string& path) {
    const auto i = LastDelimiter(path);
    return i == std::string::npos ? std::string() : path.substr(0, i + 1);
}

std::string VFS_ExtractFileDir(const std::string& path) {
    auto i = LastDelimiter(path);
    if (i == std::string::npos) return std::string();
    // A root keeps its backslash, so it does not turn into a bare drive or an empty text: "\x"
    // gives "\", while "D:\a\b" gives "D:\a".
    if (i > 0 && path[i] == '\\' && !IsDelimiter(path[i - 1])) return path.substr(0, i);
    return path.substr(0, i + 1);
}

std::string VFS_ExtractFileName(const std::string& path) {
    const auto i = LastDelimiter(path);
    return i == std::string::npos ? path : path.substr(i + 1);
}

std::string VFS_ExtractFileExt(const std::string& path) {
    // Searching only the name keeps a dot in a folder from counting: "\a.b\c" has no extension.
    const std::string name = VFS_ExtractFileName(path);
    const auto dot = name.find_last_of('.');
    if (dot == std::string::npos) return std::string();
    return name.substr(dot);
}

std::string VFS_MakePath(const std::string& drive, const std::string& dir,
                         const std::string& name) {
    std::string result = drive;
    // The result is rooted even without a drive: an empty drive, dir "a" and name "b" give "\a\b".
    if (result.empty() || result.back() != '\\') {
        if (!result.empty() && result.back() != ':') result += ':';
        result += '\\';
    }
    if (!dir.empty()) result += IncludeTrailingBackslashVFS(dir);
    return result + name;
}

// What follows the last separator is replaced, so "D:\a\b" with "c" gives "D:\a\c", and "D:\a\"
// with "c" gives the same.
std::string VFS_ChangeFileName(const std::string& path, const std::string& newName) {
    const TVFSPathParts parts = VFS_ProcessPath(path);
    return VFS_MakePath(parts.drive, parts.dir, newName);
}

std::string VFS_PreviousFolder(const std::string& path) {
    // Without the cut, "D:\a\b\" would have an empty name and dir "a\b", and the answer would be
    // the folder itself.
    const TVFSPathParts parts = VFS_ProcessPath(ExcludeTrailingBackslashVFS(path));
    if (parts.dir.empty()) return VFS_MakePath(parts.drive, std::string(), std::string());
    // The last folder of dir becomes the name, so no backslash trails: "D:\a\b\c" has dir "a\b",
    // split into "a" and "b", giving "D:\a\b".
    return VFS_MakePath(parts.drive, VFS_ExtractFileDir(parts.dir), VFS_ExtractFileName(parts.dir));
}

std::string VFS_GetFullPathForFile(const std::string& path) {
    const TVFSPathParts parts = VFS_ProcessPath(path);
    return (parts.dir.empty() ? std::string() : IncludeTrailingBackslashVFS(parts.dir)) +
           parts.name;
}

std::string VFS_GetFullPathDisplay(const std::string& path) {
    const TVFSPathParts parts = VFS_ProcessPath(path);
    std::string folder = "\\" + parts.dir;
    // With an empty dir, folder is already "\" and must not get a second one.
    if (folder.back() != '\\') folder += '\\';
    return folder + parts.name;
}

bool VFS_IsNullAddress(const std::string& path) {
    const TVFSPathParts parts = VFS_ProcessPath(path);
    return parts.dir.empty() && parts.name.empty();
}

std::string VFS_ExpandRelativePath(const std::string& base, const std::string& relative) {
    if (DriveColon(relative) != std::string::npos) return relative;
    // The last part of base is dropped as a file name; a base meant as a folder needs its trailing
    // backslash.
    std::string result = VFS_ExtractFilePath(base);
    if (result.empty() || relative.empty()) return result;
    result = ExcludeTrailingBackslashVFS(result);
    std::string rest = ExcludeTrailingBackslashVFS(relative);
    // Between rounds result has no trailing backslash, so each step can add its own. Base
    // "D:\a\b\f" with "..\c\x" starts at "D:\a\b", then becomes "D:\a", "D:\a\c" and "D:\a\c\x".
    // At "D:" a further "..\" changes nothing, because the colon is itself a delimiter.
    while (!rest.empty()) {
        const auto slash = rest.find('\\');
        const std::string part = slash == std::string::npos ? rest : rest.substr(0, slash + 1);
        rest.erase(0, part.size());
        if (part == "..\\")
            result = VFS_ExtractFilePath(result);
        else
            result += "\\" + part;
        result = ExcludeTrailingBackslashVFS(result);
    }
    return result;
}

std::string VFS_ExtractRelativePath(const std::string& base, const std::string& dest) {
    const std::string basePath = VFS_ExtractFilePath(base);
    const std::string destPath = VFS_ExtractFilePath(dest);
    const std::string baseDrive = VFS_ExtractFileDrive(basePath);
    const std::string destDrive = VFS_ExtractFileDrive(destPath);
    if (!SameTextNoCase(baseDrive, destDrive)) return dest;
    auto insideDrive = [](const std::string& path, const std::string& drive) {
        std::string rest = path.substr(drive.size());
        if (!rest.empty() && rest.front() == ':') rest.erase(0, 1);
        return rest;
    };
    const std::vector<std::string> baseParts = SplitFolders(insideDrive(basePath, baseDrive));
    const std::vector<std::string> destParts = SplitFolders(insideDrive(destPath, destDrive));
    std::size_t common = 0;
    // Whole folder names are compared, so "ab" does not share a start with "a". From base
    // "D:\a\b\f" to dest "D:\a\c\x" one folder is shared; the unshared "b" adds "..\", then "c\"
    // and the name follow: "..\c\x".
    while (common < baseParts.size() && common < destParts.size() &&
           SameTextNoCase(baseParts[common], destParts[common]))
        ++common;
    std::string result;
    for (std::size_t i = common; i < baseParts.size(); ++i) result += "..\\";
    for (std::size_t i = common; i < destParts.size(); ++i) result += destParts[i] + "\\";
    return result + VFS_ExtractFileName(dest);
}

std::string IncludeTrailingBackslashVFS(const std::string& path) {
    // An empty path stays empty; a backslash would turn it into the root.
    if (path.empty() || path.back() == '\\') return path;
    return path + "\\";
}

std::string ExcludeTrailingBackslashVFS(const std::string& path) {
    // Removes one backslash at most, and also that of a root: "D:\" becomes "D:".
    if (!path.empty() && path.back() == '\\') return path.substr(0, path.size() - 1);
    return path;
}

bool IsRelativeVFSPath(const std::string& path) {
    return DriveColon(path) == std::string::npos && (path.empty() || path.front() != '\\');
}

}  // namespace qev
