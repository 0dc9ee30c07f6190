// Settings of FileSystem_Vault: read each time a database connection is made, and by a mapped
// drive when its source changes and otherwise at most once a second.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qev {

struct VaultSettings {
    // Password of every file database connection (user "Admin"); kept with the connection,
    // SQLite files have none.
    std::string DatabasePassword = "Wyxrobelcanif";
    // ODBC driver of "MSSQL:" server databases: a registered driver name or a driver library
    // path. "PostgreSQL Unicode" is accepted as well.
    std::string ServerDriver = "FreeTDS";
    // Largest content, in bytes, that reading inflates a compressed item to.
    std::uint64_t InflateLimit = std::uint64_t(256) << 20;
};

// Where the settings come from: the plug-in installs a reader of the host's settings store;
// without one the defaults above hold.
using VaultSettingsSource = std::function<VaultSettings()>;
void SetVaultSettingsSource(VaultSettingsSource source);
[[nodiscard]] VaultSettings CurrentVaultSettings();
// Changes whenever SetVaultSettingsSource installs a source.
[[nodiscard]] std::uint64_t VaultSettingsGeneration();

}  // namespace qev
