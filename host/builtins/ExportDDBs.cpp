#include "host/builtins/ExportDDBs.h"

#include <filesystem>

#include "rtl/Rt_Util.h"
#include "vfs/VFS.h"
#include "vfs/files/VFSCopier.h"

namespace qev {

namespace {

constexpr std::int32_t kPushStatus = -3;
constexpr std::int32_t kPopStatus = -4;

// Unmaps the temporary drive however the copy ends.
struct MappedDrive {
    std::string name;
    ~MappedDrive() {
        if (!name.empty()) VFS_UnMapVirtualDrive(name);
    }
};

}  // namespace

std::string ExportFolderFor(const std::string& databaseFile) {
    std::size_t dot = 0;
    const std::string stem =
        FindExtensionDot(databaseFile, dot) ? databaseFile.substr(0, dot - 1) : databaseFile;
    return stem + "/";
}

int ExportDesignDatabases(const std::vector<std::string>& databaseFiles,
                          const DatabaseExportHooks& hooks) {
    auto status = [&](std::int32_t code, const std::string& text) {
        if (hooks.statusText) hooks.statusText(code, text);
    };
    BeginWaitCursor();
    status(kPushStatus, "");
    struct Restore {
        std::function<void()> undo;
        ~Restore() { undo(); }
    } restore{[&] {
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
        if (!std::filesystem::is_directory(folder, ec))
            std::filesystem::create_directory(folder, ec);

        // The whole drive, named by its root, into the folder; the copier reports its errors.
        bool failed = true;
        std::string newName;
        VFS_CopyFileEx(drive.name + ":\\", target, nullptr, false, failed, newName);
        if (!failed) ++exported;
    }
    return exported;
}

}  // namespace qev
