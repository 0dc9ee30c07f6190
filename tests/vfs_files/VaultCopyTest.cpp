// Copies and moves between an operating-system folder and a design database, both ways.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <map>

#include "platform/files/AtomicFile.h"
#include "vfs/VFS.h"
#include "vfs/VFSMemoryStream.h"
#include "vfs/files/VFSCopier.h"

using namespace qev;

namespace {

// Each test gets its own temporary folder with a new database, Design.DDB, inside it. The same
// folder also serves as the operating-system side of the copies.
class VaultCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so the tests need no check of their
        // own for a missing plug-in.
        if (!QFile::exists(QString(QEV_SYSTEM_DIR) + "/FileSystem_Vault.so"))
            GTEST_SKIP() << "no design-database plug-in";
        session = std::make_unique<TVFSSession>(QEV_SYSTEM_DIR);
        const std::string cs = "DDBFS>" + tmp.path().toStdString() + "/Design.DDB";
        ASSERT_TRUE(VFS_CreateStorageDevice(cs));
        // The mapping returns the drive's name in drive, and the tests build their paths from that
        // rather than from the name they asked for.
        ASSERT_TRUE(VFS_MapVirtualDrive(cs, "Design", drive));
        (void)VFS_IOResult();
        host = QString(tmp.path()).replace('/', '\\').toStdString() + "\\";
    }
    std::string Os(const std::string& name) const { return tmp.path().toStdString() + "/" + name; }
    std::string OsText(const std::string& name) const {
        std::string text;
        // The marker keeps a missing file apart from an empty one, which matters for Parts/empty.
        return ReadWholeFile(Os(name), text) ? text : "<missing>";
    }

    // Members are destroyed in reverse order, so the session ends before the folder that holds its
    // database is deleted.
    QTemporaryDir tmp;
    std::unique_ptr<TVFSSession> session;
    std::string drive;
    std::string host;
};

TEST_F(VaultCopyTest, FilesAndFoldersTravelBothWaysByteForByte) {
    std::string big;
    // The shift changes the pattern every 128 bytes, so neighbouring blocks differ: byte 0 is 0
    // but byte 256 is 2. A block that is lost or swapped with its neighbour then shows in the
    // comparison.
    for (int i = 0; i < 200000; ++i) big.push_back(static_cast<char>((i * 31) ^ (i >> 7)));
    ASSERT_TRUE(QDir(tmp.path()).mkpath("Board/Parts"));
    ASSERT_TRUE(WriteFileAtomically(Os("Board/Main.sch"), std::string(3000, 'm')));
    ASSERT_TRUE(WriteFileAtomically(Os("Board/Parts/R1.bin"), big));
    ASSERT_TRUE(WriteFileAtomically(Os("Board/Parts/empty"), ""));

    // Starting with true means that the call itself must report success.
    bool failed = true;
    std::string newName;
    // The target is the folder to move into, so Board keeps its name below the drive's root, and
    // newName reports the full result. The source folder must be gone afterwards.
    VFS_MoveFileEx(host + "Board", drive + ":\\", nullptr, false, failed, newName);
    ASSERT_FALSE(failed) << VFS_IOResult();
    EXPECT_EQ(newName, drive + ":\\Board");
    EXPECT_FALSE(QDir(tmp.path() + "/Board").exists());
    EXPECT_TRUE(VFS_DirectoryExists(drive + ":\\Board\\Parts"));
    EXPECT_TRUE(VFS_FileExists(drive + ":\\Board\\Parts\\R1.bin"));

    // The target folder is made first, so that the copy lands inside it as back/Board.
    ASSERT_TRUE(QDir(tmp.path()).mkdir("back"));
    VFS_CopyFileEx(drive + ":\\Board", host + "back", nullptr, false, failed, newName);
    ASSERT_FALSE(failed) << VFS_IOResult();
    EXPECT_EQ(OsText("back/Board/Main.sch"), std::string(3000, 'm'));
    EXPECT_EQ(OsText("back/Board/Parts/R1.bin"), big);
    EXPECT_EQ(OsText("back/Board/Parts/empty"), "");

    // A copy inside the database takes the "Copy of" name.
    EXPECT_EQ(VFS_CopyFile(drive + ":\\Board\\Main.sch", drive + ":\\Board"),
              drive + ":\\Board\\Copy of Main.sch");
    // Unlike the copies above, an export names the target file itself, here in the operating
    // system's notation.
    VFS_ExportToFileEx(drive + ":\\Board\\Copy of Main.sch", Os("exported.sch"), nullptr, false,
                       failed, newName);
    EXPECT_FALSE(failed);
    EXPECT_EQ(OsText("exported.sch"), std::string(3000, 'm'));
}

// The whole database, named by its drive's root, lands in an operating-system folder: every
// folder and file with its content, the recycle bin (a system item) left behind.
TEST_F(VaultCopyTest, AWholeDatabaseDriveCopiesIntoAFolder) {
    std::string big;
    for (int i = 0; i < 50000; ++i) big.push_back(static_cast<char>((i * 13) ^ (i >> 3)));
    const std::map<std::string, std::string> tree{
        {"Board", "<folder>"},       {"Board/Main.sch", "schematic"},   {"Board/Parts", "<folder>"},
        {"Board/Parts/R1.bin", big}, {"Board/Parts/Empty", "<folder>"}, {"Notes.txt", ""}};
    // The map is sorted by path, and a folder's path comes before the longer paths that begin with
    // it, so each folder is created before its content.
    for (const auto& [path, content] : tree) {
        std::string full = drive + ":\\" + path;
        std::replace(full.begin(), full.end(), '/', '\\');
        if (content == "<folder>") {
            ASSERT_TRUE(VFS_CreateDir(full)) << full;
            continue;
        }
        (void)VFSCreateFile(full, "TEXT", "");
        ComPtr<IVirtualFileSystem> fs = GetFileSystemForPath(full);
        // The memory stream works directly on the string it is given, so it gets a copy and not
        // the map's constant value.
        std::string data = content;
        TVFSMemoryStream stream(data);
        ASSERT_TRUE(fs && fs->WriteFile(full.c_str(), &stream)) << full;
    }
    (void)VFS_IOResult();

    bool failed = true;
    std::string newName;
    VFS_CopyFileEx(drive + ":\\", host + "whole", nullptr, false, failed, newName);
    EXPECT_FALSE(failed);
    EXPECT_EQ(VFS_IOResult(), 0);
    // A drive's root has no name of its own, so its content goes straight into whole, with no
    // extra folder level.
    EXPECT_EQ(newName, host + "whole\\");

    std::map<std::string, std::string> copied;
    const QDir whole(tmp.path() + "/whole");
    // Hidden and system entries are listed too, so a recycle bin copied by mistake would appear as
    // an extra item.
    QDirIterator it(whole.path(),
                    QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const std::string rel = whole.relativeFilePath(path).toStdString();
        copied[rel] = it.fileInfo().isDir() ? "<folder>" : OsText("whole/" + rel);
    }
    // On failure only paths and sizes are printed, not the 50000 bytes of R1.bin.
    std::string names;
    for (const auto& [path, content] : copied)
        names += path + " (" + std::to_string(content.size()) + ")\n";
    EXPECT_TRUE(copied == tree) << names;
}

}  // namespace
