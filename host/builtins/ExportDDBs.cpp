#include "host/builtins/ExportDDBs.h"

#include <filesystem>

#include "rtl/Rt_Util.h"
#include "vfs/VFS.h"
#include "vfs/files/VFSCopier.h"

namespace qev {

namespace {

constexpr std::int32_t kPushStatus = -3;
constexpr std::int32_t kPopStatus = -4;
constexpr std::int32_t kEveryAttribute = 63;

// Unmaps the temporary drive however the copy ends.
struct MappedDrive {
    std::string name;
    ~MappedDrive() {
        if (!name.empty()) VFS_UnMapVirtualDrive(name);
    }
};

// The whole drive into the folder: the items of its root one by one, as the copier copies a
// folder's items (the root itself has no name to copy it under). Items the copier refuses
// (system items) are passed over; a failure that sets the result code ends it.
bool CopyDriveInto(const std::string& drive, const std::string& targetFolder) {
    const std::string root = drive + ":\\";
    std::vector<std::string> names;
    TVFS_SearchRec rec {};
    for (std::int32_t found = VFS_FindFirst(root + "*", kEveryAttribute, rec); found == 0; found = VFS_FindNext(rec))
        names.emplace_back(VfsGetString(rec.Info.Name));
    VFS_FindClose(rec);
    (void)VFS_IOResult();
    for (const std::string& name : names) {
        bool failed = true;
        std::string newName;
        VFS_CopyFileEx(root + name, targetFolder, nullptr, false, failed, newName);
        if (VFS_IOResult() != 0) return false;
    }
    return true;
}

}  // namespace

std::string ExportFolderFor(const std::string& databaseFile) {
    std::size_t dot = 0;
    const std::string stem = FindExtensionDot(databaseFile, dot) ? databaseFile.substr(0, dot - 1) : databaseFile;
    return stem + "/";
}

int ExportDesignDatabases(const std::vector<std::string>& databaseFiles, const DatabaseExportHooks& hooks) {
    auto status = [&](std::int32_t code, const std::string& text) {
        if (hooks.statusText) hooks.statusText(code, text);
    };
    BeginWaitCursor();
    status(kPushStatus, "");
    struct Restore {
        std::function<void()> undo;
        ~Restore() { undo(); }
    } restore {[&] {
        EndWaitCursor();
        status(kPopStatus, "");
    }};

    int exported = 0;
    for (const std::string& file : databaseFiles) {
        MappedDrive drive;
        if (!VFS_MapVirtualDrive("DDBFS>" + file, "Temp", drive.name)) {
            drive.name.clear();
            (void)VFS_IOResult();
            continue;
        }
        status(1, "Exporting " + file);
        if (hooks.processEvents) hooks.processEvents();

        const std::string target = ExportFolderFor(file);
        std::error_code ec;
        const std::filesystem::path folder(target);
        if (!std::filesystem::is_directory(folder, ec)) std::filesystem::create_directory(folder, ec);

        if (CopyDriveInto(drive.name, target)) ++exported;
    }
    return exported;
}

}  // namespace qev
