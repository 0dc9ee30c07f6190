/*
 * Replaces a file by filling a temporary one beside it and renaming that over the target, so a
 * failure before the rename leaves the old contents in place. The write functions and the backup
 * meet in WriteAtomically and differ in the path and mode they pass; a negative mode means the old
 * file's mode, or the umask default for a new file. Failures travel through errno into Fail. The
 * test limit g_failAfter is shared by all writes of the process.
 */
#include "AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "rtl/PathParts.h"

namespace qev {
namespace {

// Negative means no limit. With 4, a write of 10 bytes stores 4 and then fails with ENOSPC, while
// a write of exactly 4 bytes succeeds.
long g_failAfter = -1;

// Reads errno for the message, so a caller that cleans up first must save errno and put it back
// before calling. The constant false lets callers return the result directly.
bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

bool WriteAll(int fd, std::string_view content) {
    std::size_t done = 0;
    while (done < content.size()) {
        std::size_t chunk = content.size() - done;
        if (g_failAfter >= 0) {
            if (done >= static_cast<std::size_t>(g_failAfter)) {
                errno = ENOSPC;
                return false;
            }
            chunk = std::min(chunk, static_cast<std::size_t>(g_failAfter) - done);
        }
        // write may take fewer bytes than asked, so the loop goes on from done. An interrupted
        // call (EINTR) is simply repeated.
        const ssize_t n = ::write(fd, content.data() + done, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (g_failAfter >= 0 && content.size() > static_cast<std::size_t>(g_failAfter)) {
        errno = ENOSPC;
        return false;
    }
    return true;
}

}  // namespace

void SetAtomicWriteFailureAfterBytesForTesting(long bytes) { g_failAfter = bytes; }

namespace {

constexpr const char* kTemporarySuffix = ".tmp-";

bool WriteAtomically(const std::string& path, std::string_view content, std::string* error,
                     int mode) {
    // The temporary file must share the target's folder because rename cannot cross file systems.
    // mkstemp overwrites the six X's in place, so tmpl holds the real name afterwards;
    // RemoveStaleTemporaryFiles relies on that length of six.
    std::string tmpl = path + kTemporarySuffix + "XXXXXX";
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return Fail(error, "cannot create a temporary file beside " + path);
    // Keep the owner and permissions of the file being replaced (or give the mode asked for);
    // new files get the usual 0644 under umask. A replacement that would hand the file to
    // another owner is not made.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        // The owner is changed before the mode, since a change of owner can clear the set-user-ID
        // and set-group-ID bits.
        if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid()) &&
            ::fchown(fd, st.st_uid, st.st_gid) != 0) {
            const int saved = errno;
            ::close(fd);
            ::unlink(tmpl.c_str());
            errno = saved;
            return Fail(error, "cannot keep the owner of " + path);
        }
        ::fchmod(fd, mode >= 0 ? static_cast<mode_t>(mode) : st.st_mode & 07777);
    } else if (mode >= 0) {
        ::fchmod(fd, static_cast<mode_t>(mode));
    } else {
        // mkstemp creates the file with mode 0600, so the usual mode has to be worked out here.
        // The umask can only be read by setting it, hence the second call that puts it back. A
        // mask of 022 gives 0666 & ~022 = 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on an incomplete file.
    if (!WriteAll(fd, content) || ::fsync(fd) != 0) {
        const int saved = errno;
        ::close(fd);
        ::unlink(tmpl.c_str());
        errno = saved;
        return Fail(error, "cannot write " + path);
    }
    // close can still report a delayed write error, so it is checked before the old file is given
    // up.
    if (::close(fd) != 0) {
        const int saved = errno;
        ::unlink(tmpl.c_str());
        errno = saved;
        return Fail(error, "cannot write " + path);
    }
    if (::rename(tmpl.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        ::unlink(tmpl.c_str());
        errno = saved;
        return Fail(error, "cannot replace " + path);
    }
    // Syncing the folder makes the rename itself last through a crash. The file is already
    // replaced at this point, so a folder that cannot be opened does not turn the result into a
    // failure.
    const int dir = ::open(PosixFolderOrDot(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view content, std::string* error) {
    return WriteAtomically(path, content, error, -1);
}

bool WriteFileAtomically(const std::string& path, std::string_view content, std::string* error,
                         unsigned mode) {
    // The mask keeps the value from 0 to 07777, so it can never be taken for the negative "no mode
    // given".
    return WriteAtomically(path, content, error, static_cast<int>(mode & 07777));
}

bool WriteUserFile(const std::string& path, std::string_view content, std::string* error,
                   int mode) {
    // Renaming over a link would replace the link itself, so the write goes to the file at its
    // end.
    const std::string target = FollowLinks(path);
    if (target.empty()) {
        errno = ELOOP;
        return Fail(error, "cannot write " + path);
    }
    return WriteAtomically(target, content, error, mode);
}

// Follows one link per turn and stops at the first path that is no link or does not exist, so a
// dangling link yields the place where its file would be created. A loop uses up the turns and
// gives the empty string, which WriteUserFile reports as ELOOP.
std::string FollowLinks(const std::string& path) {
    std::string at = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        // Some file systems, such as /proc, report size 0 for a link; 4096 bytes are then assumed.
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
        if (n <= 0) return at;
        target.resize(static_cast<std::size_t>(n));
        // A relative target counts from the folder of the link, not from the working folder: ../x
        // in a link in /a/b becomes /a/b/../x.
        if (target.front() != '/') {
            const std::string folder = PosixFolderOrDot(at);
            target = (folder == "/" ? std::string("/") : folder + "/") + target;
        }
        at = target;
    }
    return std::string();
}

int RemoveStaleTemporaryFiles(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    const std::string_view suffix = kTemporarySuffix;
    int removed = 0;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        const auto at = name.rfind(suffix);
        // Something must stand before the suffix and exactly six characters after it. For
        // a.ini.tmp-Ab12Cd, at is 5 and 5 + 5 + 6 equals the length 16, so it matches.
        if (at == std::string_view::npos || at == 0 || name.size() != at + suffix.size() + 6)
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode))
            continue;
        if (::unlinkat(::dirfd(dir), e->d_name, 0) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

bool MayReplaceFile(const std::string& path) {
    struct stat st {};
    // Only a missing path counts as replaceable; any other stat failure, such as a folder that may
    // not be searched, gives false.
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT;
    return (st.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

// content is emptied first, so a failed open leaves it empty; after a read error it holds the part
// read so far.
bool ReadWholeFile(const std::string& path, std::string& content, std::string* error) {
    content.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Fail(error, "cannot open " + path);
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int saved = errno;
            ::close(fd);
            errno = saved;
            return Fail(error, "cannot read " + path);
        }
        if (n == 0) break;
        content.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

bool BackUpFile(const std::string& path, const std::string& suffix, std::string* error, int mode) {
    std::string content;
    if (!ReadWholeFile(path, content, error)) return false;
    struct stat st {};
    // Without this the copy would take the mode of an older backup or the umask default, which
    // could open a private file's contents to others.
    if (mode < 0 && ::stat(path.c_str(), &st) == 0) mode = static_cast<int>(st.st_mode & 07777);
    return WriteAtomically(path + suffix, content, error, mode);
}

}  // namespace qev
