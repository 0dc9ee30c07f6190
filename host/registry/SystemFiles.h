// File look-ups in the program's own folders. Names there are found ignoring case (the files
// come from a system that ignored case), and library paths named by install files must stay
// inside the program folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>
#include "rtl/PathParts.h"

namespace qev {

// The full path of the entry of folder whose name equals name ignoring ASCII case (an exact
// match first); empty when there is none.
[[nodiscard]] std::string FindInFolderIgnoringCase(const std::string& folder,
                                                   std::string_view name);

// Names (no folder) of the entries of folder whose names end with suffix, ignoring case, sorted
// by their ASCII-folded names (then exactly, so the order never depends on the listing).
[[nodiscard]] std::vector<std::string> ListFolderBySuffix(const std::string& folder,
                                                          std::string_view suffix);

// The library an install file names: installFolder joined with text ("\" read as "/"). Found
// ignoring case; a name ending in ".dll" that does not exist is tried with ".so". The result
// must lie inside programFolder, also after following links: an absolute text, a drive
// letter, or a path leading outside gives empty, and error says why. A library that does not
// exist gives the path it would have.
[[nodiscard]] std::string ResolveLibraryPath(const std::string& installFolder,
                                             std::string_view text,
                                             const std::string& programFolder,
                                             std::string* error = nullptr);

// A plain file name: not empty, no "/", "\", ":" or NUL, and not "." or "..".
[[nodiscard]] bool IsPlainFileName(std::string_view name);

}  // namespace qev
