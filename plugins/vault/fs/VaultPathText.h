// Path texts of a design-database drive ("Drive:\a\b\c"), split the way the host splits them:
// at "\" and at the drive's ":".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qev {

// Everything before the last "\" or ":" ("D:\a\b" -> "D:\a", "D:\a" -> "D:\", "D:a" -> "D:").
std::string VaultDirectoryPart(std::string_view path);
// Everything after the last "\" or ":".
std::string VaultLastPart(std::string_view path);
// The names of an item path, an empty leading part dropped ("\a\b" -> {a, b}).
std::vector<std::string> SplitItemPath(std::string_view path);
// The text after the first ":" (all of path when there is none).
std::string VaultPathWithoutDrive(std::string_view path);

}  // namespace qev
