// A design database created and mapped as a drive the way the host does it: through the
// plug-in manager loading FileSystem_Vault from the System folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "VaultTestSupport.h"
#include "vfs/VFSDriveMgr.h"
#include "vfs/VFSFileSystemMgr.h"

using namespace qev;
using namespace vaulttest;

namespace {

TEST(VaultMapping, NewDatabaseIsCreatedMappedAndServed) {
    TempFolder folder;
    const std::string cs = "DDBFS>" + folder.File("Board.DDB");
    TVFSFileSystemManager plugins(QEV_SYSTEM_DIR);
    ASSERT_TRUE(plugins.CreateStorage(cs));

    TVFSDriveManager drives(plugins);
    std::string drive;
    ASSERT_TRUE(drives.MapDrive(cs, "Board", drive));
    ComPtr<IVirtualFileSystem> fs = drives.ResolvePath(drive + ":\\Recycle Bin");
    ASSERT_TRUE(fs);
    EXPECT_STREQ(fs->GetKind(), "DDBFS");
    EXPECT_TRUE(fs->FileExists((drive + ":\\Recycle Bin").c_str()));
    ASSERT_TRUE(MakeItem(*fs.get(), drive + ":\\top.sch", "Text"));
    const std::string text = SampleText(4096, 5);
    ASSERT_TRUE(WriteText(*fs.get(), drive + ":\\top.sch", text));
    EXPECT_EQ(ReadText(*fs.get(), drive + ":\\top.sch"), text);

    // A second mapping of the same string shares the object; a missing database maps nothing.
    std::string again;
    ASSERT_TRUE(drives.MapDrive(cs, "Other", again));
    EXPECT_EQ(again, drive);
    std::string none;
    EXPECT_FALSE(drives.MapDrive("DDBFS>" + folder.File("Missing.DDB"), "Missing", none));
    EXPECT_FALSE(std::filesystem::exists(folder.File("Missing.DDB")));
}

}  // namespace
