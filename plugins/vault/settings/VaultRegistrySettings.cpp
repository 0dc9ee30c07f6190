#include "VaultRegistrySettings.h"

namespace qev {

VaultSettings ReadVaultSettings(const RegistryStore& store) {
    VaultSettings s;
    if (auto v = store.ReadString(kVaultSettingsSection, "DatabasePassword")) s.DatabasePassword = *v;
    if (auto v = store.ReadString(kVaultSettingsSection, "ServerDriver"); v && !v->empty()) s.ServerDriver = *v;
    if (auto v = store.ReadString(kVaultSettingsSection, "FileDriver"); v && !v->empty()) s.FileDriver = *v;
    if (auto v = store.ReadInteger(kVaultSettingsSection, "InflateLimitMB"); v && *v > 0)
        s.InflateLimit = static_cast<std::uint64_t>(*v) << 20;
    return s;
}

void UseRegistryVaultSettings(std::string path) {
    SetVaultSettingsSource([path = std::move(path)] {
        RegistryStore store(path);
        (void)store.Load();  // a damaged file keeps what could be read; missing values keep defaults
        return ReadVaultSettings(store);
    });
}

}  // namespace qev
