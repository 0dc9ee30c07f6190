/*
 * Deletes a folder from the bottom up: DeleteFolderTree opens the parent, and RemoveTreeAt empties
 * the named folder inside it, calling itself for subfolders, before removing the folder itself.
 * Below that parent, entries are addressed by name relative to an open descriptor, so renaming a
 * folder higher up does not redirect the walk.
 */
#include "OsFolderTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "rtl/VfsPathMap.h"
#include "rtl/PathParts.h"

namespace qev {
namespace {

// Removes the folder `name` inside the open folder parentFd. Every level is opened relative to
// its parent with O_NOFOLLOW, so a link swapped in during the walk is not entered.
bool RemoveTreeAt(int parentFd, const char* name) {
    const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    // On success dir owns fd and closedir closes it; only after a failure must fd be closed
    // directly.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    // The names are gathered first, because removing entries while readdir runs can disturb the
    // listing.
    std::vector<std::string> entries;
    while (dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        entries.emplace_back(e->d_name);
    }
    bool ok = true;
    for (const std::string& entry : entries) {
        struct stat st {};
        // A link to a folder is seen as a link here, so it goes to unlinkat and not into the
        // recursion.
        if (::fstatat(::dirfd(dir), entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false;
        } else if (S_ISDIR(st.st_mode)) {
            ok = RemoveTreeAt(::dirfd(dir), entry.c_str());
        } else {
            ok = ::unlinkat(::dirfd(dir), entry.c_str(), 0) == 0;
        }
        if (!ok) break;
    }
    ::closedir(dir);
    return ok && ::unlinkat(parentFd, name, AT_REMOVEDIR) == 0;
}

}  // namespace

bool DeleteFolderTree(const std::string& folder) {
    const std::string parent = PosixParent(folder);
    const std::string name(PosixNamePart(folder));
    if (name.empty() || name == "." || name == "..") return false;
    const int parentFd =
        ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0) return false;
    const bool ok = RemoveTreeAt(parentFd, name.c_str());
    ::close(parentFd);
    return ok;
}

}  // namespace qev
