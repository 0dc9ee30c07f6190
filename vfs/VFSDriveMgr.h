// The named drives of the running program: each drive name stands for one file system made from
// one connection string, with a count of the mappings made of it. Nothing is stored.
#pragma once

#include <map>
#include <string>

#include "rtl/abi/ComPtr.h"
#include "rtl/Rt_Util.h"
#include "vfs/abi/VirtualFileSystem.h"

namespace qev {

class TVFSFileSystemManager;

struct TVFSDriveMapping {
    std::int32_t referenceCount = 1;
    ComPtr<IVirtualFileSystem> fileSystem;
};

class TVFSDriveManager {
public:
    // Keeps the default file system of fileSystems; fileSystems must outlive the drive manager.
    explicit TVFSDriveManager(const TVFSFileSystemManager& fileSystems);
    // Frees the mappings, last first, then releases the default file system.
    ~TVFSDriveManager();
    TVFSDriveManager(const TVFSDriveManager&) = delete;
    TVFSDriveManager& operator=(const TVFSDriveManager&) = delete;

    // Reuses the mapping of an equal connection string (ignoring case), raising its count, or
    // maps a new drive under a unique name made from preferredName. false (driveName empty)
    // when no plug-in makes a file system for the string.
    [[nodiscard]] bool MapDrive(const std::string& connectionString,
                                const std::string& preferredName, std::string& driveName);
    // Lowers the count of a listed drive and frees it at 0; an unknown name changes nothing.
    bool UnmapDrive(const std::string& driveName);
    [[nodiscard]] bool IsDriveMapped(const std::string& driveName) const;
    // The new name, or empty text (nothing changes) when oldName is not mapped.
    std::string RenameDrive(const std::string& oldName, const std::string& preferredName);
    [[nodiscard]] ComPtr<IVirtualFileSystem> GetDriveFileSystem(const std::string& driveName) const;
    // The first drive (name order) whose connection string names the same storage: when the text
    // after the kind prefix (up to the first ">") names an existing file or folder on either
    // side, the same file by device and inode ("A.ddb" and "a.ddb" are two files here, a link
    // and its target one); otherwise (server databases) the same text ignoring case.
    [[nodiscard]] std::string FindDriveByConnection(const std::string& connectionString) const;
    // The file system that serves path: its drive's, or the default one for paths without a
    // drive name and one-letter drives; empty when none serves it.
    [[nodiscard]] ComPtr<IVirtualFileSystem> ResolvePath(const std::string& path) const;
    [[nodiscard]] ComPtr<IVirtualFileSystem> DefaultFileSystem() const { return default_; }

    int MappedDriveCount() const { return static_cast<int>(mappings_.size()); }
    // Name order ignoring case; empty text outside 0..count-1.
    std::string MappedDriveName(int index) const;
    // The mapping's count; 0 when the name is not mapped.
    std::int32_t DriveReferenceCount(const std::string& driveName) const;

    // preferredName, or "VFS_Drive" when empty; then "1", "2", ... appended until no drive has
    // the name.
    std::string MakeUniqueDriveName(const std::string& preferredName) const;

private:
    const TVFSFileSystemManager& fileSystems_;
    std::map<std::string, TVFSDriveMapping, LessNoCase> mappings_;
    ComPtr<IVirtualFileSystem> default_;
};

}  // namespace qev
