/*
 * Turns each chosen database file into a folder of plain files by mapping it as a drive, copying
 * the drive's root and unmapping it again. ExportDesignDatabases takes the files one at a time,
 * and a failed mapping or a linked target folder ends only that file's turn. The drive, the wait
 * cursor and the status text are each restored by a destructor, so early continues and exceptions
 * need no code of their own.
 */
#include "host/builtins/ExportDDBs.h"

#include <filesystem>

#include "rtl/Prompt.h"
#include "rtl/Rt_Util.h"
#include "vfs/VFS.h"
#include "vfs/files/VFSCopier.h"

namespace qev {

namespace {

// Unmaps the temporary drive however the copy ends.
struct MappedDrive {
    std::string name;
    ~MappedDrive() {
        if (!name.empty()) VFS_UnMapVirtualDrive(name);
    }
};

// "\a\b" of "Temp:\a\b": the path inside the database, as the user knows it.
std::string InsideDatabase(const std::string& path) {
    const auto colon = path.find(':');
    const std::string inside = colon == std::string::npos ? path : path.substr(colon + 1);
    return inside.empty() ? std::string("\\") : inside;
}

// Lines are separated by "\r". With a count of 7 and 5 paths in first, those five are listed and
// the text ends in "... and 2 more."; when first holds them all, that line is left out.
std::string FailureText(const std::string& file, const CopyFailures& failures) {
    std::string text = std::to_string(failures.count) + (failures.count == 1 ? " item" : " items") +
                       " of " + file + " could not be exported:";
    for (const std::string& path : failures.first) text += "\r" + InsideDatabase(path);
    const int more = failures.count - static_cast<int>(failures.first.size());
    if (more > 0) text += "\r... and " + std::to_string(more) + " more.";
    return text;
}

// Why a database file gave no drive, as far as the operating system can tell.
std::string WhyNotMapped(const std::string& file) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    // Tested before ec, because a missing file can set ec as well and the system's wording would
    // then be shown instead.
    if (status.type() == std::filesystem::file_type::not_found) return "it does not exist";
    if (ec) return ec.message();
    if (std::filesystem::is_directory(status)) return "it is a folder";
    return "it cannot be opened as a design database";
}

// symlink_status looks at the link itself, where status would follow it; a path that does not
// exist gives false.
bool IsLink(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec));
}

}  // namespace

std::string ExportFolderFor(const std::string& databaseFile) {
    std::size_t dot = 0;
    // dot counts from 1, hence dot - 1: for "/F/D.DDB" it is 5, the stem is the first 4 characters
    // and the result "/F/D/".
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
    status(kStatusPush, "");
    struct Restore {
        std::function<void()> undo;
        ~Restore() { undo(); }
    } restore{[&] {
        EndWaitCursor();
        status(kStatusPop, "");
    }};

    auto tell = [&](const std::string& text) {
        if (hooks.tell)
            hooks.tell(text);
        else
            (void)MessageBoxEx(text, "Export", mtError, mbOK);
    };
    int exported = 0;
    for (const std::string& file : databaseFiles) {
        MappedDrive drive;
        if (!VFS_MapVirtualDrive("DDBFS>" + file, "Temp", drive.name)) {
            // An empty name keeps the destructor from unmapping a drive that was never mapped.
            drive.name.clear();
            (void)VFS_IOResult();
            tell(file + " was not exported: " + WhyNotMapped(file) + ".");
            continue;
        }
        status(1, "Exporting " + file);
        if (hooks.processEvents) hooks.processEvents();

        const std::string target = ExportFolderFor(file);
        // Taken without the trailing slash, since "link/" would resolve to the folder behind the
        // link and IsLink would answer false.
        const std::string folderPath = target.substr(0, target.size() - 1);
        // A link would lead every item into the folder it points to.
        if (IsLink(folderPath)) {
            tell("The export folder " + folderPath + " is a link; " + file + " was not exported.");
            continue;
        }
        std::error_code ec;
        const std::filesystem::path folder(target);
        if (!std::filesystem::is_directory(folder, ec))
            std::filesystem::create_directory(folder, ec);

        // The whole drive, named by its root, into the folder.
        bool failed = true;
        std::string newName;
        CopyFailures failures;
        VFS_CopyFileReport(drive.name + ":\\", target, failed, newName, failures);
        (void)VFS_IOResult();
        if (failures.count > 0)
            tell(FailureText(file, failures));
        else if (failed)
            tell(file + " could not be exported into " + folderPath + ".");
        if (!failed) ++exported;
    }
    return exported;
}

}  // namespace qev
