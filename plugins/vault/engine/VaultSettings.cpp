#include "VaultSettings.h"

#include "rtl/Guarded.h"

namespace qev {
namespace {

VaultSettingsSource& Source() {
    static VaultSettingsSource source;
    return source;
}

}  // namespace

void SetVaultSettingsSource(VaultSettingsSource source) { Source() = std::move(source); }

VaultSettings CurrentVaultSettings() {
    if (!Source()) return VaultSettings{};
    return Guarded(VaultSettings{}, Source());
}

}  // namespace qev
