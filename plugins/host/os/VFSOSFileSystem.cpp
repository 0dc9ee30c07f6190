#include "VFSOSFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "OsFileTimes.h"
#include "OsFolderTree.h"
#include "rtl/Guarded.h"
#include "rtl/TWildCard.h"
#include "rtl/VfsPathMap.h"
#include "platform/files/AtomicFile.h"
#include "rtl/PathParts.h"

namespace qev {
// The listing of one search, taken whole at FindFirst so that callers may change the folder
// while they walk it.
struct OsSearch {
    std::vector<TVFSFileInfo> entries;
    std::size_t next = 0;
};

namespace {

// A folder listing matches like the operating system's: "*.*" is every name, and a pattern
// ending in a separator (no mask) lists nothing; otherwise the one wildcard matcher.
bool MatchesListingMask(std::string_view name, std::string_view mask) {
    if (mask.empty()) return false;
    return MatchesMask(mask == "*.*" ? std::string_view("*") : mask, name);
}

std::optional<std::string> PosixOf(const char* name) {
    if (!name) return std::nullopt;
    return VfsToPosixPath(name);
}

std::int32_t ClampSize(off_t size) {
    return size > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(size);
}

// Names that stay inside their folder: the rename operations refuse anything else.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// Whether any part of an operating-system path is "..".
bool ClimbsOut(std::string_view path) {
    for (std::size_t start = 0; start <= path.size();) {
        const auto slash = std::min(path.find('/', start), path.size());
        if (path.substr(start, slash - start) == "..") return true;
        start = slash + 1;
    }
    return false;
}

bool Rename(const std::string& from, const std::string& to) {
    if (from == to) return true;
    // Never replaces an existing item, as the platform's move does not.
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

std::string Join(const std::string& folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    if (folder.back() == '/') return folder + std::string(name);
    return folder + "/" + std::string(name);
}

std::int32_t AttributesOf(const struct stat& st, std::string_view name) {
    std::int32_t attributes = 0;
    if (S_ISDIR(st.st_mode))
        attributes |= kVfsAttrFolder;
    else if (S_ISREG(st.st_mode))
        attributes |= kVfsAttrArchive;
    else
        attributes |= kVfsAttrSystem;
    if ((st.st_mode & 0222) == 0) attributes |= kVfsAttrReadOnly;
    if (name.size() > 1 && name[0] == '.' && name != "..") attributes |= kVfsAttrHidden;
    return attributes;
}

// One listing entry; links are looked at without following them, and only a link to a regular
// file is described by its target. A link never reads as a folder.
std::optional<TVFSFileInfo> SearchEntry(int folderFd, const char* name) {
    struct stat st {};
    if (::fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    if (S_ISLNK(st.st_mode)) {
        struct stat target {};
        if (::fstatat(folderFd, name, &target, 0) == 0 && S_ISREG(target.st_mode)) st = target;
    }
    TVFSFileInfo info{};
    VfsSetString(info.Name, name);
    const bool folder = S_ISDIR(st.st_mode);
    info.Size = folder ? 0 : ClampSize(st.st_size);
    info.Modified = LocalDateTimeFromTimespec(st.st_mtim);
    VfsSetString(info.EditorName, folder ? "Folder" : "TEXT");
    return info;
}

bool ReadAllFromStream(IVFSStream* source, std::string& content) {
    if (source->Seek(0, kVfsSeekSet, nullptr) != S_OK_) return false;
    char buffer[65536];
    for (;;) {
        std::uint32_t got = 0;
        if (source->Read(buffer, sizeof buffer, &got) != S_OK_) return false;
        if (got == 0) break;
        content.append(buffer, got);
    }
    return true;
}

bool WriteAllToStream(IVFSStream* dest, const char* data, std::size_t size) {
    while (size > 0) {
        const auto chunk = static_cast<std::uint32_t>(std::min<std::size_t>(size, 1u << 20));
        std::uint32_t written = 0;
        if (dest->Write(data, chunk, &written) != S_OK_ || written == 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

// Replaces the content of the file at path (created when missing). A link is written through to
// its target; an existing folder, FIFO or device is refused, and so is a file the caller may not
// write (MayReplaceFile): the replacement is a new file renamed over the old one, which a
// writable folder alone would otherwise allow.
bool ReplaceFileContent(const std::string& path, std::string_view content) {
    std::string target = path;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            char* resolved = ::realpath(path.c_str(), nullptr);
            if (!resolved) return false;
            target = resolved;
            std::free(resolved);
            if (::stat(target.c_str(), &st) != 0) return false;
        }
        if (!S_ISREG(st.st_mode)) return false;
        if (!MayReplaceFile(target)) return false;
    }
    return WriteFileAtomically(target, content);
}

}  // namespace

bool IsOSFileSystemConnectionString(const char* connectionString) {
    return connectionString && std::strncmp(connectionString, TOSFileSystem::kConnectionPrefix,
                                            std::strlen(TOSFileSystem::kConnectionPrefix)) == 0;
}

TOSFileSystem::TOSFileSystem(std::string connectionString)
    : connectionString_(std::move(connectionString)) {}

TOSFileSystem::~TOSFileSystem() {
    for (OsSearch* search : searches_) delete search;
}

Bool32 TOSFileSystem::CreateFile(const char* name, TVFSFileInfo* info) noexcept {
    return Guarded(kFalse32, [&] {
        const auto path = PosixOf(name);
        if (!path || !info) return kFalse32;
        if (info->Attributes & kVfsAttrFolder) return ToBool32(::mkdir(path->c_str(), 0777) == 0);
        return ToBool32(ReplaceFileContent(*path, std::string_view()));
    });
}

Bool32 TOSFileSystem::DeleteToRecycleBin(const char* name) noexcept { return DeleteFile(name); }

Bool32 TOSFileSystem::DeleteFile(const char* name) noexcept {
    return Guarded(kFalse32, [&] {
        const auto path = PosixOf(name);
        // The root is never deleted, nor a path with a part that climbs out of its folder
        // ("\a\..\.." would remove what lies above the folder named), nor a folder's "." entry.
        if (!path || *path == "/" || ClimbsOut(*path)) return kFalse32;
        if (VfsLastPart(*path) == ".") return kFalse32;
        struct stat st {};
        if (::lstat(path->c_str(), &st) != 0) return kFalse32;
        if (S_ISDIR(st.st_mode)) return ToBool32(DeleteFolderTree(*path));
        return ToBool32(::unlink(path->c_str()) == 0);
    });
}

void TOSFileSystem::FindClose(TVFS_SearchRec* searchRec) noexcept {
    // Only a search of this object is ours to free; a record of another file system, or a
    // handle this object never made, is left alone.
    if (!searchRec || searchRec->FileSystem != static_cast<IVirtualFileSystem*>(this)) return;
    auto* search = static_cast<OsSearch*>(searchRec->Handle);
    if (searches_.erase(search)) delete search;
    searchRec->Handle = nullptr;
}

std::int32_t TOSFileSystem::FindFirst(const char* pattern, std::int32_t,
                                      TVFS_SearchRec* searchRec) noexcept {
    return Guarded<std::int32_t>(ENOMEM, [&]() -> std::int32_t {
        if (!searchRec || !pattern) return ENOENT;
        auto split = SplitSearchPattern(pattern);
        if (!split) return ENOENT;
        const auto& [folder, mask] = *split;
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return errno ? errno : ENOENT;
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            return ENOENT;
        }
        auto search = std::make_unique<OsSearch>();
        std::vector<std::pair<std::string, TVFSFileInfo>> found;
        while (dirent* e = ::readdir(dir)) {
            const std::string_view entry = e->d_name;
            // "\" cannot be written inside a name of a path: such an entry would name another item.
            if (entry == "." || entry == ".." || entry.find('\\') != std::string_view::npos)
                continue;
            if (!MatchesListingMask(entry, mask)) continue;
            if (auto info = SearchEntry(::dirfd(dir), e->d_name))
                found.emplace_back(std::string(entry), *info);
        }
        ::closedir(dir);
        std::sort(found.begin(), found.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [entryName, info] : found) search->entries.push_back(info);

        // A record still holding a search (of this or another file system) is ended first by
        // the object that made it.
        CloseSearchThroughOwner(searchRec);
        AddRef();
        searchRec->FileSystem = static_cast<IVirtualFileSystem*>(this);
        searchRec->Handle = search.get();
        searches_.insert(search.release());
        return FindNext(searchRec);
    });
}

std::int32_t TOSFileSystem::FindNext(TVFS_SearchRec* searchRec) noexcept {
    if (!searchRec || !searchRec->Handle) return ENOENT;
    auto* search = static_cast<OsSearch*>(searchRec->Handle);
    if (!searches_.count(search) || search->next >= search->entries.size()) return ENOENT;
    searchRec->Info = search->entries[search->next++];
    return 0;
}

Bool32 TOSFileSystem::GetFileInfo(const char* name, TVFSFileInfo* info, std::uint32_t,
                                  std::uint32_t) noexcept {
    return Guarded(kFalse32, [&] {
        const auto path = PosixOf(name);
        if (!path || !info) return kFalse32;
        struct statx sx {};
        const unsigned want = STATX_BASIC_STATS | STATX_BTIME;
        if (::statx(AT_FDCWD, path->c_str(), 0, want, &sx) != 0 &&
            ::statx(AT_FDCWD, path->c_str(), AT_SYMLINK_NOFOLLOW, want, &sx) != 0)
            return kFalse32;
        struct stat st {};
        st.st_mode = sx.stx_mode;
        const std::string_view last = VfsLastPart(*path);
        std::memset(info, 0, sizeof *info);
        VfsSetString(info->Name, last);
        info->Size = S_ISDIR(st.st_mode) ? 0 : ClampSize(static_cast<off_t>(sx.stx_size));
        VfsSetString(info->EditorName, "TEXT");
        info->Attributes = AttributesOf(st, last);
        info->Modified = LocalDateTimeFromTimespec({sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec});
        info->Accessed = LocalDateTimeFromTimespec({sx.stx_atime.tv_sec, sx.stx_atime.tv_nsec});
        if (sx.stx_mask & STATX_BTIME)
            info->Created = LocalDateTimeFromTimespec({sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec});
        return kTrue32;
    });
}

const char* TOSFileSystem::GetKind() noexcept { return kKind; }
const char* TOSFileSystem::GetExternalPath() noexcept { return ""; }
const char* TOSFileSystem::GetConnectionString() noexcept { return connectionString_.c_str(); }

Bool32 TOSFileSystem::ReadFile(const char* name, IVFSStream* dest) noexcept {
    return Guarded(kFalse32, [&] {
        const auto path = PosixOf(name);
        if (!path || !dest) return kFalse32;
        // Non-blocking, so that a FIFO or a device cannot hold the caller; only files are read.
        const int fd = ::open(path->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return kFalse32;
        struct stat st {};
        bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        std::vector<char> buffer(65536);
        while (ok) {
            const ssize_t n = ::read(fd, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            ok = WriteAllToStream(dest, buffer.data(), static_cast<std::size_t>(n));
        }
        ::close(fd);
        if (!ok) return kFalse32;
        return ToBool32(dest->Seek(0, kVfsSeekSet, nullptr) == S_OK_);
    });
}

Bool32 TOSFileSystem::MoveFile(const char* name, const char* target) noexcept {
    return Guarded(kFalse32, [&] {
        const auto from = PosixOf(name);
        const auto to = PosixOf(target);
        return ToBool32(from && to && Rename(*from, *to));
    });
}

Bool32 TOSFileSystem::FileExists(const char* name) noexcept {
    return Guarded(kFalse32, [&] {
        const auto path = PosixOf(name);
        struct stat st {};
        return ToBool32(path && ::lstat(path->c_str(), &st) == 0);
    });
}

Bool32 TOSFileSystem::RenameFile(const char* name, const char* newName) noexcept {
    return Guarded(kFalse32, [&] {
        const auto path = PosixOf(name);
        if (!path || !newName || *path == "/") return kFalse32;
        // The last part after "\" or a drive: a "/" left in it is refused, never a separator.
        std::string_view last = newName;
        const auto cut = last.find_last_of('\\');
        if (cut != std::string_view::npos)
            last.remove_prefix(cut + 1);
        else if (last.size() >= 2 && last[1] == ':' &&
                 ((last[0] | 0x20) >= 'a' && (last[0] | 0x20) <= 'z'))
            last.remove_prefix(2);
        if (!IsPlainName(last)) return kFalse32;
        return ToBool32(Rename(*path, Join(PosixParent(*path), last)));
    });
}

Bool32 TOSFileSystem::GetShortcutInfo(const char* name, char* connectionBuf,
                                      char* pathBuf) noexcept {
    CopyToBuffer(connectionBuf, kVfsPathBufferSize, "");
    CopyToBuffer(pathBuf, kVfsPathBufferSize, name ? name : "");
    return kTrue32;
}

Bool32 TOSFileSystem::RestoreFromRecycleBin(const char*, char*) noexcept { return kTrue32; }

Bool32 TOSFileSystem::WriteFile(const char* name, IVFSStream* source) noexcept {
    return Guarded(kFalse32, [&] {
        const auto path = PosixOf(name);
        if (!path || !source) return kFalse32;
        std::string content;
        if (!ReadAllFromStream(source, content)) return kFalse32;
        const bool ok = ReplaceFileContent(*path, content);
        source->Seek(0, kVfsSeekSet, nullptr);
        return ToBool32(ok);
    });
}

Bool32 TOSFileSystem::SetFileInfo(const char* name, const TVFSFileInfo* info, std::uint32_t maskLow,
                                  std::uint32_t) noexcept {
    return Guarded(kFalse32, [&] {
        if (!info || !FileExists(name)) return kFalse32;
        if (!(maskLow & kVfsFieldName)) return kTrue32;
        const std::string newName(VfsGetString(info->Name));
        const std::string_view current = VfsLastPart(name);
        const bool same =
            newName.size() == current.size() &&
            std::equal(newName.begin(), newName.end(), current.begin(), [](char a, char b) {
                auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
                return fold(a) == fold(b);
            });
        if (same) return kTrue32;
        return RenameFile(name, newName.c_str());
    });
}

Bool32 TOSFileSystem::Reserved21() noexcept { return kFalse32; }
Bool32 TOSFileSystem::MakeShortcut(const char* name, const char* targetConnection,
                                   const char* targetPath) noexcept {
    return Guarded(kFalse32, [&] {
        // A link of the operating system leads to an operating-system path only; it is made
        // where nothing stands yet, and its text is kept as given (a relative one stays so).
        if (targetConnection && *targetConnection) return kFalse32;
        const auto path = PosixOf(name);
        if (!path || !targetPath || !*targetPath) return kFalse32;
        std::string text = targetPath;
        std::replace(text.begin(), text.end(), '\\', '/');
        return ToBool32(::symlink(text.c_str(), path->c_str()) == 0);
    });
}
Bool32 TOSFileSystem::IsConnected() noexcept { return kTrue32; }

}  // namespace qev
