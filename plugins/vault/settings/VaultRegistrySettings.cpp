#include "VaultRegistrySettings.h"

#include <sys/stat.h>

#include <memory>

namespace qev {

VaultSettings ReadVaultSettings(const RegistryStore& store) {
    VaultSettings s;
    if (auto v = store.ReadString(kVaultSettingsSection, "DatabasePassword"))
        s.DatabasePassword = *v;
    if (auto v = store.ReadString(kVaultSettingsSection, "ServerDriver"); v && !v->empty())
        s.ServerDriver = *v;
    if (auto v = store.ReadInteger(kVaultSettingsSection, "InflateLimitMB"); v && *v > 0)
        s.InflateLimit = static_cast<std::uint64_t>(*v) << 20;
    return s;
}

void UseRegistryVaultSettings(std::string path) {
    // Settings are asked for at every compressed read: the file is parsed again only when it
    // changed (or appeared or went) since the last time.
    struct Cache {
        bool valid = false;
        struct stat seen {};
        VaultSettings settings;
    };
    auto cache = std::make_shared<Cache>();
    SetVaultSettingsSource([path = std::move(path), cache] {
        struct stat now {};
        if (stat(path.c_str(), &now) != 0) now = {};
        const bool same = cache->valid && now.st_ino == cache->seen.st_ino &&
                          now.st_dev == cache->seen.st_dev && now.st_size == cache->seen.st_size &&
                          now.st_mtim.tv_sec == cache->seen.st_mtim.tv_sec &&
                          now.st_mtim.tv_nsec == cache->seen.st_mtim.tv_nsec;
        if (!same) {
            RegistryStore store(path);
            (void)store
                .Load();  // a damaged file keeps what could be read; missing values keep defaults
            cache->settings = ReadVaultSettings(store);
            cache->seen = now;
            cache->valid = true;
        }
        return cache->settings;
    });
}

}  // namespace qev
