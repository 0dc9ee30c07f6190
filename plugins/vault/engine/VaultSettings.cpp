/*
 * Holds the process-wide settings source, falls back to default settings when none is installed,
 * and counts installations so that callers can notice a change.
 */
#include "VaultSettings.h"

#include <atomic>

#include "rtl/Guarded.h"

namespace qev {
namespace {

VaultSettingsSource& Source() {
    static VaultSettingsSource source;
    return source;
}

std::atomic<std::uint64_t> gGeneration{1};

}  // namespace

void SetVaultSettingsSource(VaultSettingsSource source) {
    Source() = std::move(source);
    // Raised only after the new source is stored.
    ++gGeneration;
}

std::uint64_t VaultSettingsGeneration() { return gGeneration.load(); }

VaultSettings CurrentVaultSettings() {
    if (!Source()) return VaultSettings{};
    return Guarded(VaultSettings{}, Source());
}

}  // namespace qev
