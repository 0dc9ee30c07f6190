/*
 * Tests the VFS_ functions that the program calls with plain paths, from path to drive to plug-in
 * and back. The fixture opens a TVFSSession, which these functions need to find any file system,
 * and maps one in-memory drive, "Docs"; driveless paths go to real files in a temporary folder.
 * Failures are reported in two ways, by the return value and by a pending code that VFS_IOResult
 * returns and clears, so many tests check both. The rest follow searches, object lifetime and
 * shortcuts across drives.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "VfsTestSystem.h"
#include "host/extensions/FileExtensionServices.h"
#include "vfs/VFS.h"
#include "vfs/VFSMemoryStream.h"

using namespace qev;

namespace {

// Turns a host path into the backslash form, for example /tmp/a into \tmp\a. It has no drive, so
// it resolves to the default file system. The replacement edits in place and therefore works on a
// copy.
std::string ToVfs(const QString& posix) {
    return posix.toStdString().empty()
               ? std::string()
               : QString(posix).replace(QChar('/'), QChar('\\')).toStdString();
}

// Members are destroyed in reverse order, so the session closes while the folder holding its
// plug-in libraries still exists.
class VfsOperationsTest : public ::testing::Test {
protected:
    VfsOperationsTest() {
        system.Add(qevtest::TestPlugin("A"), "FileSystem_MemA.so");
        system.Add(qevtest::HostPlugin(), "FileSystem_Host.so");
        // Has to come before the mapping, which fails without a session. The code is read once
        // afterwards so that each test starts with none pending.
        session = std::make_unique<TVFSSession>(system.Path());
        EXPECT_TRUE(VFS_MapVirtualDrive("MEM>docs", "Docs", docs));
        (void)VFS_IOResult();
        host = ToVfs(tmp.path());
    }

    // Counts the objects alive in the plug-in library already loaded by the session. RTLD_NOLOAD
    // keeps this from loading it anew, and the handle is closed so that the library's reference
    // count is unchanged. Gives -1 when the export is not found.
    int LiveObjects() {
        void* lib =
            ::dlopen((system.Path() + "/FileSystem_MemA.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
        auto live = reinterpret_cast<int (*)()>(::dlsym(lib, "TestPluginLiveObjects"));
        const int n = live ? live() : -1;
        if (lib) ::dlclose(lib);
        return n;
    }

    // Stores content by calling the file system directly, since the tested functions offer no
    // write of their own here. The string is taken by value because the stream works on the
    // caller's buffer. A failed ASSERT leaves only this helper, not the calling test.
    void WriteContent(const std::string& path, std::string content) {
        ComPtr<IVirtualFileSystem> fs = GetFileSystemForPath(path);
        ASSERT_TRUE(fs);
        TVFSMemoryStream stream(content);
        ASSERT_TRUE(fs->WriteFile(path.c_str(), &stream));
    }

    qevtest::TestSystemFolder system;
    std::unique_ptr<TVFSSession> session;
    std::string docs;
    QTemporaryDir tmp;
    std::string host;  // the temporary folder as a path of the default file system
};

// Every kind of failure on a drive that is not mapped, and the code each leaves.
TEST_F(VfsOperationsTest, ResultCodeAfterEachFailureOnAnUnknownDrive) {
    struct Case {
        const char* what;
        std::function<bool()> call;  // true when the result is the failure value
        std::int32_t code;
    };
    // Two ways to have no file system: a drive name nobody mapped, and an empty name before the
    // colon. Both must behave alike.
    for (const char* raw : {"Nowhere:\\x", ":\\x"}) {
        const std::string path = raw;
        TVFSFileInfo info{};
        TVFS_SearchRec rec{};
        std::string a, b;
        // Operations with code 0 tell of the failure by their result alone, so a caller that
        // checks only VFS_IOResult would miss it. Those with code 2 also leave it pending.
        const Case cases[] = {
            {"DeleteFile", [&] { return !VFS_DeleteFile(path, false); }, 0},
            {"DeleteDir", [&] { return !VFS_DeleteDir(path, true); }, 0},
            {"FileExists", [&] { return !VFS_FileExists(path); }, 0},
            {"DirectoryExists", [&] { return !VFS_DirectoryExists(path); }, 0},
            {"IsValidPath", [&] { return !VFS_IsValidPath(path); }, 0},
            {"RenameFile", [&] { return !VFS_RenameFile(path, "y"); }, 0},
            {"CreateFile", [&] { return VFSCreateFile(path, "TEXT", "") == -1; }, 2},
            {"CreateDir", [&] { return !VFS_CreateDir(path); }, 0},
            {"FileSize", [&] { return VFS_FileSizeByName(path) == -1; }, 2},
            {"GetAttributes",
             [&] {
                 // Returns nothing, so the lambda answers true and only the code is checked.
                 VFS_GetFileAttributesByName(path, info);
                 return true;
             },
             2},
            {"SetAttributes",
             [&] {
                 VFS_SetFileAttributesByName(path, info);
                 return true;
             },
             2},
            {"FindFirst", [&] { return VFS_FindFirst(path, 0, rec) == -1 && !rec.FileSystem; }, 2},
            {"ExternalPathForFile", [&] { return VFS_GetExternalPathForFile(path).empty(); }, 2},
            {"ShortcutInfo", [&] { return !VFS_GetShortcutInfo(path, a, b); }, 2},
            {"ResolveShortCut", [&] { return !VFS_ResolveShortCut(path, a); }, 2},
            {"Restore", [&] { return !VFS_RestoreFromRecycleBin(path); }, 2},
            {"MakeShortCut",
             [&] {
                 // Also without a result: the pending code is the one sign that no shortcut was
                 // made.
                 VFS_MakeShortCut(path, "t");
                 return true;
             },
             2},
        };
        // The call has to run before the code is read, and the second read proves that the first
        // one cleared it; otherwise one case could leak its code into the next.
        for (const Case& c : cases) {
            EXPECT_TRUE(c.call()) << c.what << " " << path;
            EXPECT_EQ(VFS_IOResult(), c.code) << c.what << " " << path;
            EXPECT_EQ(VFS_IOResult(), 0) << "read clears: " << c.what;
        }
    }
}

TEST_F(VfsOperationsTest, ExternalPathForDrive) {
    EXPECT_EQ(VFS_GetExternalPathForDrive("Nowhere"), "");
    // This function leaves -1 for an unknown drive, where the path-based ones leave 2.
    EXPECT_EQ(VFS_IOResult(), -1);
    // An empty answer is not a failure in itself: here the default file system simply has no
    // external path, and the code stays 0.
    EXPECT_EQ(VFS_GetExternalPathForDrive("C"), "");  // the default file system's
    EXPECT_EQ(VFS_IOResult(), 0);
    EXPECT_EQ(VFS_GetExternalPathForDrive("docs"), "/external/A");
    EXPECT_EQ(VFS_IOResult(), 0);
    // An empty name leaves a pending code alone.
    (void)VFS_FileSizeByName("Nowhere:\\x");
    EXPECT_EQ(VFS_GetExternalPathForDrive(""), "");
    EXPECT_EQ(VFS_IOResult(), 2);
}

TEST_F(VfsOperationsTest, RefusalsOfAMappedFileSystem) {
    // A file system that refuses gives 0, while -1 is kept for a path without any file system. The
    // code is 2 in both cases.
    EXPECT_EQ(VFSCreateFile("Docs:\\missing\\x.sch", "TEXT", ""), 0);
    EXPECT_EQ(VFS_IOResult(), 2);
    EXPECT_EQ(VFS_FileSizeByName("Docs:\\missing.sch"), -1);
    EXPECT_EQ(VFS_IOResult(), 2);
    TVFSFileInfo info{};
    VFS_SetFileAttributesByName("Docs:\\missing.sch", info);
    EXPECT_EQ(VFS_IOResult(), 2);
    // A failed delete leaves no code, even on a mapped drive.
    EXPECT_FALSE(VFS_DeleteFile("Docs:\\missing.sch", true));
    EXPECT_EQ(VFS_IOResult(), 0);
    // A stale code is cleared by the next operation.
    (void)VFS_FileSizeByName("Docs:\\missing.sch");
    // Any code left by the size query is gone after this call, so a code must be read before the
    // next operation starts.
    EXPECT_TRUE(VFS_IsValidPath("Docs:\\"));
    EXPECT_EQ(VFS_IOResult(), 0);
}

TEST_F(VfsOperationsTest, OperationsReachThePlugInOfTheirDrive) {
    EXPECT_TRUE(VFS_CreateDir("Docs:\\Parts\\"));
    // The number comes from the file system and differs between them: the test plug-in gives 100
    // or more, the default one gives 0 even on success. Only the pending code tells 0 for success
    // from 0 for refusal.
    EXPECT_GE(VFSCreateFile("docs:\\Parts\\R1.sch", "SCH", "first sheet"), 100);
    EXPECT_EQ(VFS_IOResult(), 0);
    WriteContent("Docs:\\Parts\\R1.sch", "12345");
    // Drive and path are both found regardless of case on this plug-in.
    EXPECT_EQ(VFS_FileSizeByName("DOCS:\\parts\\r1.sch"), 5);

    // A path is a file or a folder but not both, and valid when it is either; the root of a drive
    // counts as a folder.
    struct Case {
        std::string path;
        bool file, folder, valid;
    };
    const Case cases[] = {
        {"Docs:\\Parts\\R1.sch", true, false, true},
        {"Docs:\\Parts", false, true, true},
        {"Docs:\\", false, true, true},
        {"Docs:\\Nothing", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VFS_FileExists(c.path), c.file) << c.path;
        EXPECT_EQ(VFS_DirectoryExists(c.path), c.folder) << c.path;
        EXPECT_EQ(VFS_IsValidPath(c.path), c.valid) << c.path;
    }
    EXPECT_TRUE(VFS_IsVFSFileName("docs:\\Parts"));
    // A drive letter does not make a path virtual, as it leads to the default file system.
    EXPECT_FALSE(VFS_IsVFSFileName("C:\\Parts"));
    EXPECT_EQ(VFS_GetExternalPathForFile("Docs:\\Parts"), "/external/A");

    // Refused because the path is a file, and the rename that follows shows the file is still
    // there.
    EXPECT_FALSE(VFS_DeleteDir("Docs:\\Parts\\R1.sch", false));
    // The new name is a bare name within the same folder, not a full path.
    EXPECT_TRUE(VFS_RenameFile("Docs:\\Parts\\R1.sch", "R2.sch"));
    EXPECT_TRUE(VFS_FileExists("Docs:\\Parts\\R2.sch"));
    EXPECT_TRUE(VFS_DeleteDir("Docs:\\Parts", true));
    // The file went with its folder.
    EXPECT_FALSE(VFS_IsValidPath("Docs:\\Parts\\R2.sch"));
}

TEST_F(VfsOperationsTest, DrivelessPathsReachTheDefaultFileSystem) {
    const std::string folder = host + "\\made";
    EXPECT_TRUE(VFS_CreateDir(folder + "\\"));
    EXPECT_TRUE(QDir(tmp.path() + "/made").exists());
    // Zero is success here, as the code and the file on disk confirm.
    EXPECT_EQ(VFSCreateFile(folder + "\\a.txt", "TEXT", ""), 0);
    EXPECT_EQ(VFS_IOResult(), 0);
    EXPECT_TRUE(QFile::exists(tmp.path() + "/made/a.txt"));
    EXPECT_TRUE(VFS_FileExists(folder + "\\a.txt"));
    EXPECT_FALSE(VFS_FileExists(folder));
    EXPECT_TRUE(VFS_DirectoryExists(folder));
    // The letter is dropped, so this names the same folder as the path without it.
    EXPECT_TRUE(VFS_DirectoryExists("C:" + folder));
    // An empty path resolves to the default file system, yet it can be neither created nor valid.
    EXPECT_FALSE(VFS_CreateDir(""));
    EXPECT_FALSE(VFS_IsValidPath(""));
    TVFSFileServices services;
    EXPECT_TRUE(services.FileExists(folder + "\\a.txt"));
    EXPECT_FALSE(services.FileExists(folder));
}

TEST_F(VfsOperationsTest, FindCloseReleasesTheSearchReferenceSoUnmappingFreesTheFileSystem) {
    ASSERT_TRUE(VFS_CreateDir("Docs:\\Parts"));
    (void)VFSCreateFile("Docs:\\Parts\\a.sch", "SCH", "");
    (void)VFSCreateFile("Docs:\\Parts\\b.sch", "SCH", "");
    TVFS_SearchRec rec{};
    std::vector<std::string> names;
    // A result of 0 means rec holds a match, so the name is taken before VFS_FindNext overwrites
    // it. Any other result ends the loop.
    for (int r = VFS_FindFirst("Docs:\\Parts\\*", 0, rec); r == 0; r = VFS_FindNext(rec))
        names.emplace_back(VfsGetString(rec.Info.Name));
    EXPECT_EQ(names, (std::vector<std::string>{"a.sch", "b.sch"}));
    // Running out of matches does not end the search: rec still holds its reference to the file
    // system until VFS_FindClose.
    ASSERT_NE(rec.FileSystem, nullptr);
    VFS_FindClose(rec);
    EXPECT_EQ(rec.FileSystem, nullptr);
    EXPECT_EQ(rec.Handle, nullptr);
    EXPECT_EQ(VFS_FindNext(rec), -1);
    VFS_FindClose(rec);  // harmless on an ended search

    // The one remaining object belongs to the mapping. Had the search kept its reference, the
    // count would stay at 1 after unmapping.
    EXPECT_EQ(LiveObjects(), 1);
    VFS_UnMapVirtualDrive(docs);
    EXPECT_EQ(LiveObjects(), 0);
}

TEST_F(VfsOperationsTest, ResolveShortCut) {
    std::string other;
    ASSERT_TRUE(VFS_MapVirtualDrive("MEM>other", "Other", other));
    (void)VFSCreateFile("Docs:\\Plain.sch", "SCH", "");
    (void)VFSCreateFile("Docs:\\Link", "SCH", "");
    (void)VFSCreateFile("Docs:\\Dangling", "SCH", "");
    (void)VFSCreateFile("Other:\\Target", "SCH", "");
    (void)VFSCreateFile("Other:\\Chain", "SCH", "");
    (void)VFSCreateFile("Docs:\\Broken", "SCH", "");
    (void)VFSCreateFile("Docs:\\BrokenOs", "SCH", "");
    // The files are created as ordinary ones and become shortcuts through this attribute; their
    // content then holds the target.
    TVFSFileInfo shortcut{};
    shortcut.Attributes = kVfsAttrShortcut;
    for (const char* path :
         {"Docs:\\Link", "Docs:\\Dangling", "Other:\\Chain", "Docs:\\Broken", "Docs:\\BrokenOs"})
        VFS_SetFileAttributesByName(path, shortcut);
    // The content is a connection, a bar and a path. The connection is matched ignoring case to
    // the mapped drive "Other", and the path is appended as written, giving "Other:\target".
    WriteContent("Docs:\\Link", "mem>OTHER|\\target");
    // No drive has this connection, so there is no drive name to build a path from.
    WriteContent("Docs:\\Dangling", "MEM>unmapped|\\x");
    WriteContent("Other:\\Chain", "MEM>docs|\\link");
    // Shortcuts whose target is gone report an empty path, on a drive or on none.
    WriteContent("Docs:\\Broken", "MEM>docs|");
    // An empty connection stands for the default file system, and the path after the bar is empty
    // too.
    WriteContent("Docs:\\BrokenOs", "|");

    std::string target;
    EXPECT_TRUE(VFS_ResolveShortCut("Docs:\\Plain.sch", target));
    // The path comes back as the plug-in spells it, in lower case, not as the caller wrote it.
    EXPECT_EQ(target, "Docs:\\plain.sch");
    EXPECT_TRUE(VFS_ResolveShortCut("Docs:\\Link", target));
    EXPECT_EQ(target, "Other:\\target");
    EXPECT_FALSE(VFS_ResolveShortCut("Docs:\\Dangling", target));
    for (const char* broken : {"Docs:\\Broken", "Docs:\\BrokenOs"}) {
        // A marker value, to show that a failed call leaves the output as it was.
        target = "untouched";
        EXPECT_FALSE(VFS_ResolveShortCut(broken, target)) << broken;
        EXPECT_EQ(target, "untouched") << broken;
    }
    // A shortcut whose target is itself a shortcut does not resolve.
    std::string chained;
    // Reading the target succeeds, so the refusal on the next line is due to the target being a
    // shortcut and not to a broken one.
    EXPECT_TRUE(VFS_GetShortcutInfo("Other:\\Chain", chained, target));
    EXPECT_FALSE(VFS_ResolveShortCut("Other:\\Chain", target));
    // An operating-system file names itself, with no connection.
    EXPECT_TRUE(VFS_ResolveShortCut(host + "\\x.txt", target));
    EXPECT_EQ(target, host + "\\x.txt");
}

// Uses no fixture, so no session is open. Even a driveless path then fails just as an unmapped
// drive does, with -1 and code 2, and mapping is refused instead of crashing.
TEST(VfsWithoutSession, EveryPathLacksAFileSystem) {
    EXPECT_FALSE(VFS_FileExists("\\tmp"));
    EXPECT_EQ(VFSCreateFile("\\tmp\\x", "TEXT", ""), -1);
    EXPECT_EQ(VFS_IOResult(), 2);
    std::string name;
    EXPECT_FALSE(VFS_MapVirtualDrive("MEM>x", "Docs", name));
    EXPECT_EQ(VFS_GetMappedDriveCount(), 0);
}

}  // namespace
