/*
 * Keeps a map from drive names to file systems, compared without regard to case, and turns a path
 * into the file system that serves it. Mapping first looks for a drive on the same storage and
 * raises its count; only otherwise is a plug-in asked for a new file system and a free name
 * chosen. Unmapping lowers the count and drops the entry at zero. The file systems run plug-in
 * code, so the file-system manager that loaded it has to outlive this object.
 */
#include "VFSDriveMgr.h"

#include <sys/stat.h>

#include "vfs/VFSFileSystemMgr.h"

namespace qev {
namespace {

constexpr const char* kDefaultDriveStem = "VFS_Drive";

// A drive name must be reachable by a path: it cannot hold the separators, and a one-letter name
// would be read as an operating-system drive.
std::string DriveStem(const std::string& preferredName) {
    std::string stem;
    // "My:Data\" gives "MyData", and ":\" leaves nothing, so the default stem is used.
    for (char c : preferredName)
        if (c != ':' && c != '\\') stem += c;
    if (stem.empty()) stem = kDefaultDriveStem;
    return stem;
}

bool StatOf(const std::string& connectionString, struct stat& st) {
    const auto prefix = connectionString.find('>');
    // Text without ">" or with nothing after it names no file. "Kind>/a/b" is tested as "/a/b";
    // stat follows links, so a link gives the identity of its target.
    if (prefix == std::string::npos || prefix + 1 >= connectionString.size()) return false;
    return stat(connectionString.c_str() + prefix + 1, &st) == 0;
}

bool SameConnection(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    const bool fileA = StatOf(a, sa), fileB = StatOf(b, sb);
    // If only one side exists on disk the two differ, whatever their text. The text comparison is
    // reached only when neither side names a file.
    if (fileA || fileB) {
        const std::string kindA = a.substr(0, a.find('>')), kindB = b.substr(0, b.find('>'));
        return fileA && fileB && SameTextNoCase(kindA, kindB) && sa.st_dev == sb.st_dev &&
               sa.st_ino == sb.st_ino;
    }
    return SameTextNoCase(a, b);
}

}  // namespace

TVFSDriveManager::TVFSDriveManager(const TVFSFileSystemManager& fileSystems)
    : fileSystems_(fileSystems), default_(fileSystems.GetDefaultFileSystem()) {}

TVFSDriveManager::~TVFSDriveManager() {
    while (!mappings_.empty()) mappings_.erase(std::prev(mappings_.end()));
    // default_ is declared after mappings_ and would be released before it by the implicit order,
    // so both are emptied by hand.
    default_.reset();
}

bool TVFSDriveManager::MapDrive(const std::string& connectionString,
                                const std::string& preferredName, std::string& driveName) {
    driveName = FindDriveByConnection(connectionString);
    if (!driveName.empty()) {
        // preferredName plays no part in a reuse: the caller gets the existing name and owes one
        // more UnmapDrive.
        ++mappings_.find(driveName)->second.referenceCount;
        return true;
    }
    ComPtr<IVirtualFileSystem> fs = fileSystems_.CreateFileSystem(connectionString);
    if (!fs) return false;
    driveName = MakeUniqueDriveName(preferredName);
    mappings_.emplace(driveName, TVFSDriveMapping{1, std::move(fs)});
    return true;
}

bool TVFSDriveManager::UnmapDrive(const std::string& driveName) {
    auto it = mappings_.find(driveName);
    // Mapped twice, a drive goes from 2 to 1 and stays; the next call brings it to 0 and removes
    // it. References held elsewhere keep the file system itself alive.
    if (it != mappings_.end() && --it->second.referenceCount <= 0) mappings_.erase(it);
    return true;
}

bool TVFSDriveManager::IsDriveMapped(const std::string& driveName) const {
    return mappings_.count(driveName) != 0;
}

std::string TVFSDriveManager::RenameDrive(const std::string& oldName,
                                          const std::string& preferredName) {
    std::string newName = MakeUniqueDriveName(preferredName);
    auto it = mappings_.find(oldName);
    if (it == mappings_.end()) return std::string();
    // The mapping is moved out before its entry is erased, so the count and the file system carry
    // over and open drives need not be made again.
    TVFSDriveMapping mapping = std::move(it->second);
    mappings_.erase(it);
    mappings_.emplace(newName, std::move(mapping));
    return newName;
}

ComPtr<IVirtualFileSystem> TVFSDriveManager::GetDriveFileSystem(
    const std::string& driveName) const {
    auto it = mappings_.find(driveName);
    return it == mappings_.end() ? ComPtr<IVirtualFileSystem>() : it->second.fileSystem;
}

std::string TVFSDriveManager::FindDriveByConnection(const std::string& connectionString) const {
    for (const auto& [name, mapping] : mappings_) {
        // The text is asked of the file system each time, as the mapping keeps no copy; null
        // counts as empty.
        const char* text = mapping.fileSystem->GetConnectionString();
        if (SameConnection(text ? text : "", connectionString)) return name;
    }
    return std::string();
}

ComPtr<IVirtualFileSystem> TVFSDriveManager::ResolvePath(const std::string& path) const {
    const auto colon = path.find(':');
    // A ":" after a separator belongs to a name of the default file system ("/a/with:colon").
    if (colon == std::string::npos || colon == 1 || path.find_first_of("\\/") < colon)
        return default_;
    if (colon == 0) return {};
    return GetDriveFileSystem(path.substr(0, colon));
}

std::string TVFSDriveManager::MappedDriveName(int index) const {
    if (index < 0 || index >= MappedDriveCount()) return std::string();
    auto it = mappings_.begin();
    std::advance(it, index);
    return it->first;
}

std::int32_t TVFSDriveManager::DriveReferenceCount(const std::string& driveName) const {
    auto it = mappings_.find(driveName);
    return it == mappings_.end() ? 0 : it->second.referenceCount;
}

std::string TVFSDriveManager::MakeUniqueDriveName(const std::string& preferredName) const {
    const std::string stem = DriveStem(preferredName);
    // A one-letter stem is never used bare: "C" becomes "C1". "Data" is taken as it is when free,
    // else "Data1", then "Data2"; the loop ends because the map is finite.
    if (stem.size() > 1 && !IsDriveMapped(stem)) return stem;
    for (int n = 1;; ++n) {
        std::string name = stem + std::to_string(n);
        if (!IsDriveMapped(name)) return name;
    }
}

}  // namespace qev
