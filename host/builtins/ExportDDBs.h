// Export of design databases: each chosen database file becomes a folder of plain files beside
// it (D.DDB in folder F gives F/D/), copied through a temporary drive mapping.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qev {

inline constexpr const char* kDesignDatabaseFilter =
    "Fennick Design Databases (*.DDB)|*.DDB|All Files|*.*";

struct DatabaseExportHooks {
    // Status code and text (1 panel one, -3 push, -4 pop).
    std::function<void(std::int32_t code, const std::string& text)> statusText;
    std::function<void()> processEvents;
    // Tells the user what did not arrive; empty: the message box of the prompt service.
    std::function<void(const std::string& text)> tell;
};

// The folder a database is exported into: its full path without the extension, with a
// trailing "/".
[[nodiscard]] std::string ExportFolderFor(const std::string& databaseFile);

// Exports the files in order. A database that cannot be mapped is skipped, and the user told.
// The copy goes on past items it cannot read or write and leaves no empty file for them; the
// user is then told how many items of the database did not arrive and the first few by path.
// An export folder that is a link is refused (told as well): nothing is written where it leads.
// Cursor, status texts and the drive mapping are restored also when a copy throws. Gives the
// number of databases that were mapped and copied without a failure.
int ExportDesignDatabases(const std::vector<std::string>& databaseFiles,
                          const DatabaseExportHooks& hooks);

}  // namespace qev
