/*
 * Tests the two managers that turn connection strings into file systems and file systems into
 * named drives. Each test fills a temporary system folder with plug-in libraries, builds a
 * TVFSFileSystemManager over it, and in the drive tests puts a TVFSDriveManager on top. A
 * connection string goes to the first library that accepts it, and the resulting file system is
 * kept under a drive name until its last mapping goes. Paths are then resolved by their drive
 * prefix, with the default library serving those that have no drive or a single letter.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>

#include "VfsTestSystem.h"
#include "vfs/VFSDriveMgr.h"
#include "vfs/VFSFileSystemMgr.h"

using namespace qev;
using qevtest::TestSystemFolder;

namespace {

// Gives a null file system a printable kind, so refusals can be compared like any other answer.
std::string KindOf(const ComPtr<IVirtualFileSystem>& fs) { return fs ? fs->GetKind() : "(none)"; }

TEST(VfsFileSystemManager, LoadsMatchingLibrariesAndPicksTheDefaultIgnoringCase) {
    TestSystemFolder system;
    system.Add(qevtest::TestPlugin("B"), "FileSystem_MemB.so");
    system.Add(qevtest::TestPlugin("A"), "FileSystem_MemA.so");
    system.Add(qevtest::HostPlugin(), "filesystem_HOST.SO");
    system.Add(qevtest::TestPlugin("A"), "Other.so");
    system.AddText("FileSystem_Broken.so", "not a library");
    system.AddText("FileSystem_Notes.txt", "not a library either");

    TVFSFileSystemManager manager(system.Path());
    // Four names match the pattern ignoring case, but the host library becomes the default
    // provider and is not counted. Other.so fails on the prefix and the .txt file on the
    // extension, while the broken library still takes a place in the list.
    ASSERT_EQ(manager.ProviderCount(), 3);
    EXPECT_EQ(manager.ProviderAt(0)->FilePath(), system.Path() + "/FileSystem_Broken.so");
    EXPECT_EQ(manager.ProviderAt(1)->FilePath(), system.Path() + "/FileSystem_MemA.so");
    EXPECT_EQ(manager.ProviderAt(2)->FilePath(), system.Path() + "/FileSystem_MemB.so");
    EXPECT_EQ(manager.ProviderAt(3), nullptr);

    // A library that does not load accepts nothing and makes nothing.
    EXPECT_FALSE(manager.ProviderAt(0)->IsLoaded());
    EXPECT_FALSE(manager.ProviderAt(0)->AcceptsConnectionString("MEM>x"));
    // Exporting only the factory and the validity test is enough.
    EXPECT_TRUE(manager.ProviderAt(1)->AcceptsConnectionString("MEM>x"));
    // An export the library lacks leaves its function pointer null, so callers have to test it
    // before the call.
    EXPECT_EQ(manager.ProviderAt(1)->typeFunc, nullptr);

    ASSERT_NE(manager.DefaultProvider(), nullptr);
    EXPECT_EQ(KindOf(manager.GetDefaultFileSystem()), "OSFS");
    EXPECT_EQ(manager.DefaultProvider()->TypeName(), "Operating System Folder");
    // The default provider is never asked: its strings make nothing.
    EXPECT_FALSE(manager.CreateFileSystem("OSFS>/tmp/"));
    EXPECT_FALSE(manager.CreateStorage("MEM>x"));  // no creation export
}

TEST(VfsFileSystemManager, FirstLibraryInCaseSensitiveNameOrderServesAndItsAnswerIsFinal) {
    TestSystemFolder system;
    // Case-sensitive order puts "Zed" before "alpha".
    system.Add(qevtest::TestPlugin("B"), "FileSystem_alpha.so");
    // Added last on purpose: the order comes from the names ('Z' sorts before 'a' by byte value),
    // not from the order of adding.
    system.Add(qevtest::TestPlugin("A"), "FileSystem_Zed.so");
    TVFSFileSystemManager manager(system.Path());
    EXPECT_EQ(KindOf(manager.CreateFileSystem("MEM>db")), "MEMA");
    // The first accepting library refuses to make it: the other one is not asked.
    EXPECT_FALSE(manager.CreateFileSystem("MEM>db!A"));
    // This string is served by the first library although it names the other one, so the second
    // library gets no say either way.
    EXPECT_EQ(KindOf(manager.CreateFileSystem("MEM>db!B")), "MEMA");
    // The prefix is compared with case here, unlike the drive manager's search for an existing
    // connection.
    EXPECT_FALSE(manager.CreateFileSystem("mem>db"));
    // Without a default library there is no default file system.
    EXPECT_FALSE(manager.GetDefaultFileSystem());
}

// Two libraries and both managers, ready for mapping. The drive manager is built on the file
// system manager, so it is declared after it and destroyed before it, and the folder with the
// libraries goes last.
class VfsDriveManagerTest : public ::testing::Test {
protected:
    VfsDriveManagerTest() {
        system.Add(qevtest::TestPlugin("A"), "FileSystem_MemA.so");
        system.Add(qevtest::HostPlugin(), "FileSystem_Host.so");
        fileSystems = std::make_unique<TVFSFileSystemManager>(system.Path());
        drives = std::make_unique<TVFSDriveManager>(*fileSystems);
    }

    // Returns the name actually given, which may differ from the preferred one.
    std::string Map(const std::string& connection, const std::string& preferred) {
        std::string name;
        EXPECT_TRUE(drives->MapDrive(connection, preferred, name)) << connection;
        return name;
    }

    // Asks the loaded plug-in how many of its objects exist. RTLD_NOLOAD yields a handle only if
    // the library is already in the process, so the count comes from the copy the manager uses;
    // dlclose gives back the reference this dlopen took. The result is -1 when the export is not
    // found.
    int LiveObjects() {
        void* lib =
            ::dlopen((system.Path() + "/FileSystem_MemA.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
        auto live = reinterpret_cast<int (*)()>(::dlsym(lib, "TestPluginLiveObjects"));
        const int n = live ? live() : -1;
        if (lib) ::dlclose(lib);
        return n;
    }

    TestSystemFolder system;
    std::unique_ptr<TVFSFileSystemManager> fileSystems;
    std::unique_ptr<TVFSDriveManager> drives;
};

TEST_F(VfsDriveManagerTest, SameConnectionIgnoringCaseReusesTheDriveAndCountsIt) {
    EXPECT_EQ(Map("MEM>Designs\\Board.DDB", "Docs"), "Docs");
    // The preferred name counts only for a new mapping: here the existing drive is returned and
    // its count rises to 2, without a second file system being made.
    EXPECT_EQ(Map("mem>designs\\board.ddb", "Other"), "Docs");
    EXPECT_EQ(drives->DriveReferenceCount("docs"), 2);
    EXPECT_EQ(drives->MappedDriveCount(), 1);
    EXPECT_EQ(LiveObjects(), 1);

    EXPECT_TRUE(drives->UnmapDrive("DOCS"));
    EXPECT_TRUE(drives->IsDriveMapped("Docs"));
    EXPECT_EQ(drives->DriveReferenceCount("Docs"), 1);
    EXPECT_TRUE(drives->UnmapDrive("Docs"));
    EXPECT_FALSE(drives->IsDriveMapped("Docs"));
    EXPECT_EQ(LiveObjects(), 0);  // the file system went with the last mapping

    // Unmapping a name that is not mapped counts as success.
    EXPECT_TRUE(drives->UnmapDrive("Unknown"));
    EXPECT_EQ(drives->MappedDriveCount(), 0);
}

TEST_F(VfsDriveManagerTest, RefusedConnectionMapsNothing) {
    // A refused mapping must clear the output, so that a caller cannot go on with an old drive
    // name.
    std::string name = "stale";
    EXPECT_FALSE(drives->MapDrive("MEM>x!A", "Docs", name));
    EXPECT_EQ(name, "");
    EXPECT_FALSE(drives->MapDrive("OSFS>/tmp/", "Host", name));
    EXPECT_EQ(drives->MappedDriveCount(), 0);
}

TEST_F(VfsDriveManagerTest, UniqueNamesAndRenaming) {
    EXPECT_EQ(Map("MEM>1", ""), "VFS_Drive");
    EXPECT_EQ(Map("MEM>2", ""), "VFS_Drive1");
    EXPECT_EQ(Map("MEM>3", ""), "VFS_Drive2");
    EXPECT_EQ(Map("MEM>4", "Temp"), "Temp");
    // Names clash ignoring case, but the new name keeps the spelling asked for and gets the first
    // free number.
    EXPECT_EQ(Map("MEM>5", "temp"), "temp1");
    // Names a path could not reach are made reachable.
    EXPECT_EQ(Map("MEM>6", "C"), "C1");
    EXPECT_EQ(Map("MEM>7", "a:b\\c"), "abc");

    // The drive's own name still counts as taken during the rename, and "temp1" is in use, so even
    // renaming to itself moves on to "Temp2".
    EXPECT_EQ(drives->RenameDrive("Temp", "Temp"), "Temp2");
    EXPECT_FALSE(drives->IsDriveMapped("Temp"));
    EXPECT_EQ(drives->GetDriveFileSystem("Temp2")->GetConnectionString(), std::string("MEM>4"));
    EXPECT_EQ(drives->RenameDrive("Missing", "X"), "");
    EXPECT_EQ(drives->FindDriveByConnection("mem>5"), "temp1");
    EXPECT_EQ(drives->FindDriveByConnection("MEM>none"), "");
}

TEST_F(VfsDriveManagerTest, MappedDrivesAreListedInNameOrderIgnoringCase) {
    Map("MEM>1", "beta");
    Map("MEM>2", "Alpha");
    Map("MEM>3", "gamma");
    // The index is a position in the sorted names, so it can shift whenever a drive is mapped,
    // renamed or removed. An index out of range gives an empty name.
    EXPECT_EQ(drives->MappedDriveName(0), "Alpha");
    EXPECT_EQ(drives->MappedDriveName(1), "beta");
    EXPECT_EQ(drives->MappedDriveName(2), "gamma");
    EXPECT_EQ(drives->MappedDriveName(3), "");
    EXPECT_EQ(drives->MappedDriveName(-1), "");
}

TEST_F(VfsDriveManagerTest, PathsResolveToTheirDriveOrTheDefaultFileSystem) {
    Map("MEM>docs", "Docs");
    // No colon or a one-letter drive leads to the default file system. An empty or unmapped drive
    // name leads to none, without falling back to the default.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\x", "OSFS"},    {"x", "OSFS"},      {"\\x", "OSFS"},  {"", "OSFS"},
        {"docs:\\a", "MEMA"}, {"DOCS:a", "MEMA"}, {":x", "(none)"}, {"Other:\\a", "(none)"},
    };
    for (const auto& [path, kind] : cases)
        EXPECT_EQ(KindOf(drives->ResolvePath(path)), kind) << path;
}

TEST(VfsDriveManager, WithoutTheDefaultLibraryDrivelessPathsHaveNoFileSystem) {
    TestSystemFolder system;
    system.Add(qevtest::TestPlugin("A"), "FileSystem_MemA.so");
    TVFSFileSystemManager fileSystems(system.Path());
    TVFSDriveManager drives(fileSystems);
    EXPECT_FALSE(drives.ResolvePath("\\home\\x"));
    EXPECT_FALSE(drives.ResolvePath("C:\\x"));
    std::string name;
    ASSERT_TRUE(drives.MapDrive("MEM>x", "Docs", name));
    // Mapped drives do not depend on the default library.
    EXPECT_TRUE(drives.ResolvePath("Docs:\\x"));
}

}  // namespace
