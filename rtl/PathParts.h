// The folder and name parts of a path text. Each kind of path has its own separators, and a
// caller keeps the rule its paths are written in; the rules differ on purpose:
//
//   rule          separators        paths
//   Posix         "/"               operating-system paths
//   EitherSlash   "/" and "\"       names in install files and command lines, written either way
//   Backslash     "\"               database file paths kept in their VFS form
//   DrivePath     "\" and any ":"   item paths of a design-database drive ("D:\a\b")
//
// VFS texts handed to the OS file system have their own last part, VfsLastPart (VfsPathMap.h).
#pragma once

#include <string>
#include <string_view>

namespace qev {

// After the last "/" ("a/b" -> "b", "b" -> "b", "a/" -> "").
std::string_view PosixNamePart(std::string_view path);
// Before the last "/": "" for a bare name, "/" for an item of the root.
std::string PosixParent(const std::string& path);
// Like PosixParent, but "." for a bare name: a folder that can be opened.
std::string PosixFolderOrDot(const std::string& path);
// The folder part with its trailing "/" ("a/b" -> "a/", "/b" -> "/", "b" -> "").
std::string PosixFolderWithSlash(std::string_view path);

// After the last "/" or "\".
std::string_view NamePartAtEitherSlash(std::string_view path);
// Before the last "/" or "\" ("" for a bare name and for an item of the root).
std::string FolderPartAtEitherSlash(std::string_view path);
// The name part's extension (from its last ".") replaced by ext, or ext added when it has none.
std::string ChangeExtension(std::string_view path, std::string_view ext);

// After the last "\".
std::string_view BackslashNamePart(std::string_view path);
// Before the last "\" ("" for a bare name).
std::string BackslashFolderPart(std::string_view path);

// After the last "\" or ":".
std::string_view DrivePathLastPart(std::string_view path);
// Before the last "\" or ":", keeping the separator after a drive or at the start:
// "D:\a\b" -> "D:\a", "D:\a" -> "D:\", "D:a" -> "D:", "\a" -> "\".
std::string DrivePathFolderPart(std::string_view path);

}  // namespace qev
