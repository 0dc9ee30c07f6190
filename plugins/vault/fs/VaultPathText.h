// Path texts of a design-database drive ("Drive:\a\b\c"). Their folder and last parts are
// DrivePathFolderPart and DrivePathLastPart (rtl/PathParts.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qev {

// The names of an item path, an empty leading part dropped ("\a\b" -> {a, b}).
std::vector<std::string> SplitItemPath(std::string_view path);
// The text after the first ":" (all of path when there is none).
std::string VaultPathWithoutDrive(std::string_view path);

}  // namespace qev
