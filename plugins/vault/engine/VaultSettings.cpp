#include "VaultSettings.h"

namespace qev {
namespace {

VaultSettingsSource& Source() {
    static VaultSettingsSource source;
    return source;
}

}  // namespace

void SetVaultSettingsSource(VaultSettingsSource source) { Source() = std::move(source); }

VaultSettings CurrentVaultSettings() {
    if (Source()) {
        try {
            return Source()();
        } catch (...) {}
    }
    return VaultSettings{};
}

}  // namespace qev
