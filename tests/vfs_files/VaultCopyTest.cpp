// Copies and moves between an operating-system folder and a design database, both ways.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/files/AtomicFile.h"
#include "vfs/VFS.h"
#include "vfs/files/VFSCopier.h"

using namespace qev;

namespace {

class VaultCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QFile::exists(QString(QEV_SYSTEM_DIR) + "/FileSystem_Vault.so")) GTEST_SKIP() << "no design-database plug-in";
        session = std::make_unique<TVFSSession>(QEV_SYSTEM_DIR);
        const std::string cs = "DDBFS>" + tmp.path().toStdString() + "/Design.DDB";
        ASSERT_TRUE(VFS_CreateStorageDevice(cs));
        ASSERT_TRUE(VFS_MapVirtualDrive(cs, "Design", drive));
        (void)VFS_IOResult();
        host = QString(tmp.path()).replace('/', '\\').toStdString() + "\\";
    }
    std::string Os(const std::string& name) const { return tmp.path().toStdString() + "/" + name; }
    std::string OsText(const std::string& name) const {
        std::string text;
        return ReadWholeFile(Os(name), text) ? text : "<missing>";
    }

    QTemporaryDir tmp;
    std::unique_ptr<TVFSSession> session;
    std::string drive;
    std::string host;
};

TEST_F(VaultCopyTest, FilesAndFoldersTravelBothWaysByteForByte) {
    std::string big;
    for (int i = 0; i < 200000; ++i) big.push_back(static_cast<char>((i * 31) ^ (i >> 7)));
    ASSERT_TRUE(QDir(tmp.path()).mkpath("Board/Parts"));
    ASSERT_TRUE(WriteFileAtomically(Os("Board/Main.sch"), std::string(3000, 'm')));
    ASSERT_TRUE(WriteFileAtomically(Os("Board/Parts/R1.bin"), big));
    ASSERT_TRUE(WriteFileAtomically(Os("Board/Parts/empty"), ""));

    bool failed = true;
    std::string newName;
    VFS_MoveFileEx(host + "Board", drive + ":\\", nullptr, false, failed, newName);
    ASSERT_FALSE(failed) << VFS_IOResult();
    EXPECT_EQ(newName, drive + ":\\Board");
    EXPECT_FALSE(QDir(tmp.path() + "/Board").exists());
    EXPECT_TRUE(VFS_DirectoryExists(drive + ":\\Board\\Parts"));
    EXPECT_TRUE(VFS_FileExists(drive + ":\\Board\\Parts\\R1.bin"));

    ASSERT_TRUE(QDir(tmp.path()).mkdir("back"));
    VFS_CopyFileEx(drive + ":\\Board", host + "back", nullptr, false, failed, newName);
    ASSERT_FALSE(failed) << VFS_IOResult();
    EXPECT_EQ(OsText("back/Board/Main.sch"), std::string(3000, 'm'));
    EXPECT_EQ(OsText("back/Board/Parts/R1.bin"), big);
    EXPECT_EQ(OsText("back/Board/Parts/empty"), "");

    // A copy inside the database takes the "Copy of" name.
    EXPECT_EQ(VFS_CopyFile(drive + ":\\Board\\Main.sch", drive + ":\\Board"), drive + ":\\Board\\Copy of Main.sch");
    VFS_ExportToFileEx(drive + ":\\Board\\Copy of Main.sch", Os("exported.sch"), nullptr, false, failed, newName);
    EXPECT_FALSE(failed);
    EXPECT_EQ(OsText("exported.sch"), std::string(3000, 'm'));
}

}  // namespace
