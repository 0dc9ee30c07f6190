// Removal of a folder with everything in it. Symbolic links are removed, never followed, so
// nothing outside the folder is touched.
#pragma once

#include <string>

namespace qev {

// false at the first failure; what was removed until then stays removed.
bool DeleteFolderTree(const std::string& folder);

}  // namespace qev
