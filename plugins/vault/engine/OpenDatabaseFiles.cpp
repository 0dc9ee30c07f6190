/*
 * Keeps a mutex-guarded, process-wide list of the identities of open database files. Each
 * registered object owns one entry, which moves along with it and is removed on release.
 */
#include "OpenDatabaseFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace qev {
namespace {

struct Registry {
    std::mutex lock;
    std::vector<FileIdentity> open;  // one entry per connection
};

Registry& OpenFiles() {
    static Registry registry;
    return registry;
}

}  // namespace

std::optional<FileIdentity> IdentityOfFile(const std::string& path) {
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino};
}

OpenDatabaseFile::OpenDatabaseFile(const std::string& path) : identity_(IdentityOfFile(path)) {
    // Without an identity there is no entry, and Release later does nothing.
    if (!identity_) return;
    Registry& r = OpenFiles();
    std::lock_guard<std::mutex> hold(r.lock);
    // Duplicates are intended: two connections to one file make two entries.
    r.open.push_back(*identity_);
}

OpenDatabaseFile::~OpenDatabaseFile() { Release(); }

OpenDatabaseFile::OpenDatabaseFile(OpenDatabaseFile&& other) noexcept
    : identity_(std::exchange(other.identity_, std::nullopt)) {}

OpenDatabaseFile& OpenDatabaseFile::operator=(OpenDatabaseFile&& other) noexcept {
    if (this != &other) {
        Release();
        // Emptying the source leaves one owner for the entry, so the list itself needs no change.
        identity_ = std::exchange(other.identity_, std::nullopt);
    }
    return *this;
}

void OpenDatabaseFile::Release() {
    if (!identity_) return;
    Registry& r = OpenFiles();
    std::lock_guard<std::mutex> hold(r.lock);
    // Erases one matching entry only, so a file opened twice still counts as open after the first
    // release.
    const auto it = std::find(r.open.begin(), r.open.end(), *identity_);
    if (it != r.open.end()) r.open.erase(it);
    identity_.reset();
}

bool IsDatabaseFileOpen(const std::string& path) {
    const std::optional<FileIdentity> id = IdentityOfFile(path);
    if (!id) return false;
    Registry& r = OpenFiles();
    std::lock_guard<std::mutex> hold(r.lock);
    return std::find(r.open.begin(), r.open.end(), *id) != r.open.end();
}

}  // namespace qev
