#include "DBEngine.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <random>

#include "DBEngine_OE.h"
#include "DBEngine_SQLite.h"
#include "OpenDatabaseFiles.h"
#include "VaultSettings.h"
#include "rtl/PathParts.h"

namespace qev {
namespace {

std::string& ProgramFolderOverride() {
    static std::string folder;
    return folder;
}

bool IsServerPrefix(const std::string& path) {
    const auto colon = path.find(':');
    if (colon != 5) return false;
    static const char* prefix = "MSSQL";
    for (std::size_t i = 0; i < 5; ++i)
        if (std::toupper(static_cast<unsigned char>(path[i])) != prefix[i]) return false;
    return true;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool SyncPath(const std::string& path, int flags) {
    const int fd = open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

// Copies the template to a new file that did not exist; false (and nothing left) on any error.
bool CopyNewFile(const std::string& from, const std::string& to) {
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        close(in);
        return false;
    }
    bool ok = true;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            ok = false;
            break;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = write(out, buffer + done, static_cast<std::size_t>(n - done));
            if (w <= 0) {
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok) break;
    }
    ok = ok && fsync(out) == 0;
    close(out);
    close(in);
    if (!ok) unlink(to.c_str());
    return ok;
}

std::string TemporaryNameBeside(const std::string& path) {
    std::random_device rd;
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".new-%08x", rd());
    return path + suffix;
}

void RemoveDatabaseFiles(const std::string& path) {
    unlink(path.c_str());
    unlink((path + "-wal").c_str());
    unlink((path + "-shm").c_str());
    unlink((path + "-journal").c_str());
}

// Sets Created, Modified and Accessed of every row to now.
bool StampNewDatabase(const std::string& path) {
    std::unique_ptr<TDBEConnection> connection = CreateDBEConnection(path);
    if (!connection) return false;
    bool ok = false;
    try {
        std::unique_ptr<TDBEQuery> q = connection->CreateQuery();
        q->SQL = "Update Items Set \"Created\"=?, \"Modified\"=?, \"Accessed\"=?";
        q->Prepare();
        const TDBETimeStamp now = DateTimeToODBCTimeStamp(NowDateTime());
        q->BindTimeStamp(1, now);
        q->BindTimeStamp(2, now);
        q->BindTimeStamp(3, now);
        q->ExecSQL();
        ok = true;
    } catch (const std::exception&) {
        ok = false;
    }
    connection->Disconnect();
    return ok;
}

}  // namespace

std::span<const std::uint8_t> TDBEQuery::GetStreamView(int column) {
    GetStream(column, viewBuffer_);
    return viewBuffer_;
}

std::unique_ptr<TDBEConnection> CreateDBEConnection(const std::string& database) {
    std::unique_ptr<TDBEConnection> connection;
    try {
        if (IsServerPrefix(database)) {
            // One character after the colon is skipped ("MSSQL:\server\database").
            const std::string rest = database.size() > 7 ? database.substr(7) : std::string();
            connection = std::make_unique<TOEMsSQLConnection>("", rest, "");
        } else if (IsRegularFile(database)) {
            connection = std::make_unique<TSQLiteConnection>(
                "Admin", database, CurrentVaultSettings().DatabasePassword);
        } else {
            return nullptr;
        }
        if (!connection->Connect()) return nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
    return connection;
}

std::string GetProgramFolder() {
    if (!ProgramFolderOverride().empty()) return ProgramFolderOverride();
    // Inside the plug-in, loaded from <program folder>/System: the folder above ours.
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&GetProgramFolder), &self) && self.dli_fname) {
        const std::string folder = PosixFolderOrDot(self.dli_fname);
        const std::string last(PosixNamePart(folder));
        if (last.size() == 6 && strcasecmp(last.c_str(), "System") == 0)
            return PosixFolderOrDot(folder);
    }
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    return PosixFolderOrDot(std::string(buffer, static_cast<std::size_t>(n)));
}

void SetProgramFolder(std::string folder) { ProgramFolderOverride() = std::move(folder); }

std::string GetTemplateDatabasePath() {
    return GetProgramFolder() + "/System/Templates/Default.tdb";
}

bool CreateDatabase(const std::string& path) {
    if (IsServerPrefix(path)) return false;
    return CreateDatabaseFile(path);
}

bool CreateDatabaseFile(const std::string& path) {
    if (path.empty()) return false;
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
    // A database this process has open keeps its file: a new one renamed over it would leave
    // the open connections (and every drive mapped on them) writing to a file with no name.
    if (IsDatabaseFileOpen(path)) return false;
    const std::string temporary = TemporaryNameBeside(path);
    if (!CopyNewFile(GetTemplateDatabasePath(), temporary)) return false;
    if (!StampNewDatabase(temporary)) {
        RemoveDatabaseFiles(temporary);
        return false;
    }
    // The stamping connection is closed, so its journal is folded back into the file. Stale
    // journal files of an old database at path (a writer killed mid-transaction leaves a hot
    // journal) must not be applied to the new one.
    unlink((path + "-wal").c_str());
    unlink((path + "-shm").c_str());
    unlink((path + "-journal").c_str());
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        RemoveDatabaseFiles(temporary);
        return false;
    }
    SyncPath(PosixFolderOrDot(path), O_RDONLY | O_DIRECTORY);
    return true;
}

}  // namespace qev
