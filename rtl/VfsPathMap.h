// Virtual-file-system paths as operating-system paths: the one map between the two forms.
//
//   "\home\u\x.sch"   -> "/home/u/x.sch"
//   "C:\Data\x.sch"   -> "/Data/x.sch"   (every one-letter drive names the root)
//   "C:" and "C:\"    -> "/"
//   "sub\x.sch"       -> "sub/x.sch"     (relative to the working folder)
//   trailing "\"      -> dropped (the root stays "/")
//   "\a\with:colon\x" -> "/a/with:colon/x" (only a leading one-letter drive is a drive)
//   "", "\\srv\share\x", "C:x"  -> refused
// "/" is taken as a separator as well as "\".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qev {

std::optional<std::string> VfsToPosixPath(std::string_view vfsPath);

// Splits a search pattern into its folder (operating-system path; "." when the pattern has no
// folder part) and its last part. Refused like VfsToPosixPath.
std::optional<std::pair<std::string, std::string>> SplitSearchPattern(std::string_view pattern);

// The last part of a VFS text: after the last "\" or "/", or after a drive prefix ("C:x" -> "x").
std::string_view VfsLastPart(std::string_view path);

}  // namespace qev
