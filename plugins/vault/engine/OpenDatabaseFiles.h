// The database files that connections of this process hold open, known by device and inode so
// that every spelling of a path (links, "./", another case on a case-insensitive mount) names
// the same file. Creating a database refuses a file in this set: replacing it would leave the
// open connections writing to a file that no longer has a name.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace qev {

struct FileIdentity {
    dev_t Device = 0;
    ino_t Inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file path names (links followed), or nothing when there is none.
[[nodiscard]] std::optional<FileIdentity> IdentityOfFile(const std::string& path);

// Registers one open connection to a database file for as long as the object lives.
class OpenDatabaseFile {
public:
    OpenDatabaseFile() = default;
    // Nothing is registered when path names no file.
    explicit OpenDatabaseFile(const std::string& path);
    ~OpenDatabaseFile();
    OpenDatabaseFile(const OpenDatabaseFile&) = delete;
    OpenDatabaseFile& operator=(const OpenDatabaseFile&) = delete;
    OpenDatabaseFile(OpenDatabaseFile&& other) noexcept;
    OpenDatabaseFile& operator=(OpenDatabaseFile&& other) noexcept;

    void Release();

private:
    std::optional<FileIdentity> identity_;
};

// True when a connection of this process has the file that path names open.
[[nodiscard]] bool IsDatabaseFileOpen(const std::string& path);

}  // namespace qev
