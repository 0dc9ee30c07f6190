// FileSystem_Vault's settings in the user's registry store, section "FileSystem_Vault":
//   DatabasePassword (string)  password of file database connections, default "Wyxrobelcanif"
//   ServerDriver (string)      ODBC driver of "MSSQL:" databases, default "FreeTDS"
//   InflateLimitMB (integer)   largest content a read inflates, in MiB, default 256
// A value that is missing or of the wrong type keeps its default.
#pragma once

#include <string>

#include "platform/registry/RegistryStore.h"
#include "plugins/vault/engine/VaultSettings.h"

namespace qev {

constexpr const char* kVaultSettingsSection = "FileSystem_Vault";

[[nodiscard]] VaultSettings ReadVaultSettings(const RegistryStore& store);
// Makes every connection read the settings from the registry file at path (loaded afresh each
// time, so a change the host saved applies to the next connection).
void UseRegistryVaultSettings(std::string path);

}  // namespace qev
