// FileSystem_Vault's settings in the user's registry store.
#include <gtest/gtest.h>

#include <thread>

#include "VaultTestSupport.h"
#include "plugins/vault/settings/VaultRegistrySettings.h"

using namespace qev;
using namespace vaulttest;

namespace {

// The first reads take the store object directly, while the later one goes through the installed
// source, which is given only a file path. That is why Save must come before
// UseRegistryVaultSettings.
TEST(VaultSettings, DefaultsHoldUntilTheRegistrySaysOtherwise) {
    TempFolder folder;
    RegistryStore store(folder.File("Registry.txt"));
    const VaultSettings defaults = ReadVaultSettings(store);
    EXPECT_EQ(defaults.DatabasePassword, "Wyxrobelcanif");
    EXPECT_EQ(defaults.ServerDriver, "FreeTDS");
    // The setting is in megabytes and the field in bytes: 256 shifted left by 20 is 268435456.
    EXPECT_EQ(defaults.InflateLimit, std::uint64_t(256) << 20);
    store.WriteInteger(kVaultSettingsSection, "ServerDriver", 3);  // wrong type: ignored
    EXPECT_EQ(ReadVaultSettings(store).ServerDriver, "FreeTDS");

    store.WriteString(kVaultSettingsSection, "DatabasePassword", "other");
    store.WriteString(kVaultSettingsSection, "ServerDriver", "PostgreSQL Unicode");
    store.WriteInteger(kVaultSettingsSection, "InflateLimitMB", 8);
    ASSERT_TRUE(store.Save());

    UseRegistryVaultSettings(store.FilePath());
    const VaultSettings read = CurrentVaultSettings();
    // The source is shared by the whole process, so it is cleared once the values are copied;
    // otherwise later tests would read this folder's registry file.
    SetVaultSettingsSource(nullptr);
    EXPECT_EQ(read.DatabasePassword, "other");
    EXPECT_EQ(read.ServerDriver, "PostgreSQL Unicode");
    EXPECT_EQ(read.InflateLimit, std::uint64_t(8) << 20);
}

TEST(VaultSettings, ConnectionsReadThePasswordWhenTheyAreMade) {
    FreshDatabase db(Backend::File);
    TempFolder folder;
    RegistryStore store(folder.File("Registry.txt"));
    UseRegistryVaultSettings(store.FilePath());
    // Nothing has been saved yet, so the default password is expected. The second connection
    // differs only in coming after Save, which shows that the value is fetched per connection and
    // not kept from the first.
    EXPECT_EQ(CreateDBEConnection(db.DatabasePath())->Password, "Wyxrobelcanif");
    store.WriteString(kVaultSettingsSection, "DatabasePassword", "later");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(CreateDBEConnection(db.DatabasePath())->Password, "later");
    SetVaultSettingsSource(nullptr);
}

// A mapped drive does not read the settings at every read, but it sees a change the host saved
// within a second, without being mapped again.
TEST(VaultSettings, AMappedDriveSeesAChangedInflateLimitWithinASecond) {
    // The source is installed after the database is built and before the drive is opened. A
    // server-backed FreshDatabase would install a source of its own, so this order matters if the
    // backend is ever changed.
    FreshDatabase db(Backend::File);
    TempFolder folder;
    RegistryStore store(folder.File("Registry.txt"));
    store.WriteInteger(kVaultSettingsSection, "InflateLimitMB", 1);
    ASSERT_TRUE(store.Save());
    UseRegistryVaultSettings(store.FilePath());
    auto fs = db.Open();
    // 2 MiB lies between the two limits used, 1 MB and 4 MB. The write succeeds under the lower
    // limit and only the read fails.
    const std::string big(2u << 20, 'x');
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\big.txt", "Text"));
    ASSERT_TRUE(WriteText(*fs.get(), "D:\\big.txt", big));
    EXPECT_EQ(ReadText(*fs.get(), "D:\\big.txt"), "<fail>");

    store.WriteInteger(kVaultSettingsSection, "InflateLimitMB", 4);
    ASSERT_TRUE(store.Save());
    // The wait is slightly longer than the one second a drive may go on using the old limit.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    // Comparing inside EXPECT_TRUE keeps a failure from printing two strings of 2 MiB.
    EXPECT_TRUE(ReadText(*fs.get(), "D:\\big.txt") == big);
    SetVaultSettingsSource(nullptr);
}

}  // namespace
