// The exports of FileSystem_Vault.
#include <cstring>
#include <string>

#include "plugins/vault/engine/DBEngine.h"
#include "plugins/vault/forms/DDBSelectDialog.h"
#include "plugins/vault/fs/VFSDatabaseFileSystem.h"
#include "plugins/vault/idle/QtIdleWork.h"
#include "plugins/vault/settings/VaultRegistrySettings.h"
#include "rtl/Guarded.h"

namespace {

constexpr const char* kPrefix = "DDBFS>";
// The length of kPrefix without its terminating zero; change both together, since the prefix is
// compared and cut off by this count.
constexpr std::size_t kPrefixLength = 6;

// Loading the library points the settings at the user's registry file.
const bool kSettingsInstalled = [] {
    qev::UseRegistryVaultSettings(qev::RegistryStore::DefaultFilePath());
    return true;
}();

}  // namespace

extern "C" {

QEV_EXPORT const char* VirtualFileSystemTypeFunc() { return "Access Database"; }

QEV_EXPORT qev::Bool32 VFSIsValidConnectionStringFunc(const char* connectionString) {
    // The comparison is case-sensitive and looks at the prefix only, so "DDBFS>" with nothing
    // after it passes too; a null text gives false.
    return qev::ToBool32(connectionString &&
                         std::strncmp(connectionString, kPrefix, kPrefixLength) == 0);
}

// The connection string goes to the file system whole, prefix included, with null turned into an
// empty text. The caller gets either a connected file system or null in *out.
QEV_EXPORT void VirtualFileSystemFactory(qev::IVirtualFileSystem** out,
                                         const char* connectionString) {
    if (!out) return;
    *out = nullptr;
    const bool ran = qev::Guarded([&] {
        auto* fs =
            new qev::TDDBFileSystem(connectionString ? connectionString : "", qev::MakeQtIdleWork);
        // This reference passes to the caller along with *out; when the database doesn't answer,
        // the Release below gives it back.
        fs->AddRef();
        // Kept only when the database answers.
        if (fs->IsConnected())
            *out = fs;
        else
            fs->Release();
    });
    if (!ran) *out = nullptr;
}

QEV_EXPORT qev::Bool32 CreateVirtualFileSystemFunc(const char* connectionString) {
    return qev::Guarded(qev::kFalse32, [&] {
        const std::string text = connectionString ? connectionString : "";
        // Expects a text that begins with kPrefix. Six characters or fewer leave no database name,
        // which also covers null; "DDBFS>a" creates "a".
        if (text.size() <= kPrefixLength) return qev::kFalse32;
        return qev::ToBool32(qev::CreateDatabase(text.substr(kPrefixLength)));
    });
}

QEV_EXPORT void VirtualFileSystemMappingFormFactory(qev::IVFSMappingForm** out) {
    qev::HandOutMappingForm(out, [] {
        return new qev::TExternalDDBSelectForm(
            new qev::TDDBSelectForm(true, qev::DDBFormsRegistryPath()));
    });
}

// Differs from VirtualFileSystemMappingFormFactory only in the false passed to TDDBSelectForm.
QEV_EXPORT void VirtualFileSystemCreationFormFactory(qev::IVFSMappingForm** out) {
    qev::HandOutMappingForm(out, [] {
        return new qev::TExternalDDBSelectForm(
            new qev::TDDBSelectForm(false, qev::DDBFormsRegistryPath()));
    });
}

}  // extern "C"
