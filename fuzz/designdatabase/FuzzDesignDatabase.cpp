// Builds a design database from the input (rows with any names, parents, attributes and
// contents), maps it, lists and reads every item, exports it through the built-in export into
// a folder beside it, and checks that nothing was written outside that folder and that the
// export made no link. The file systems are the built plug-ins, loaded from a System folder of
// the run's own.
//
// Input: rows of [parent, flags, name length, name..., content length (2 bytes), content...];
// row n gets the ID 100 + n. parent: 0 the root, 1 the recycle bin, any other value p the row
// 100 + (p - 2) (which need not exist, and may be the row itself). flags: 1 folder, 2 content
// flagged compressed, 4 shortcut, 8 system item.
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include "host/builtins/ExportDDBs.h"
#include "vfs/VFS.h"
#include "vfs/VFSMemoryStream.h"

namespace fs = std::filesystem;

namespace {

struct World {
    World() {
        char pattern[] = "/tmp/fuzz-ddb-XXXXXX";
        root = ::mkdtemp(pattern);
        fs::create_directories(root + "/System");
        for (const char* plugin : {"FileSystem_Vault.so", "FileSystem_Host.so"})
            fs::create_symlink(std::string(QEV_SYSTEM_DIR) + "/" + plugin,
                               root + "/System/" + plugin);
        // The plug-ins read the user's settings: a home of the run's own.
        fs::create_directories(root + "/home");
        setenv("HOME", (root + "/home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root + "/home/.config").c_str(), 1);
        std::ifstream in(QEV_VAULT_SCHEMA);
        schema.assign(std::istreambuf_iterator<char>(in), {});
        session = std::make_unique<qev::TVFSSession>(root + "/System");
    }
    ~World() {
        session.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::string root, schema;
    std::unique_ptr<qev::TVFSSession> session;
};

World& TheWorld() {
    static World* world = new World;
    static const bool cleanUp = [] {
        std::atexit([] { delete &TheWorld(); });
        return true;
    }();
    (void)cleanUp;
    return *world;
}

bool BuildDatabase(const std::string& path, const std::string& schema, const std::uint8_t* data,
                   std::size_t size) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
    bool ok = sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    ok = ok && sqlite3_prepare_v2(db,
                                  "INSERT INTO Items (\"ID\", \"ParentID\", \"Name\", "
                                  "\"Attributes\", \"EditorName\", \"Size\", \"Data\", "
                                  "\"TextField1\", \"NumberField1\") VALUES (?,?,?,?,?,?,?,?,?)",
                                  -1, &insert, nullptr) == SQLITE_OK;
    std::size_t at = 0;
    for (int row = 0; ok && at + 3 <= size && row < 200; ++row) {
        const std::uint8_t parent = data[at], flags = data[at + 1], nameLength = data[at + 2];
        at += 3;
        const std::size_t nameTake = std::min<std::size_t>(nameLength, size - at);
        const std::string name(reinterpret_cast<const char*>(data + at), nameTake);
        at += nameTake;
        std::size_t contentLength = 0;
        if (at + 2 <= size) {
            contentLength = data[at] | (data[at + 1] << 8);
            at += 2;
        }
        contentLength = std::min(contentLength, size - at);
        const int parentID = parent == 0 ? 1 : parent == 1 ? 2 : 100 + (parent - 2);
        int attributes = 0;
        if (flags & 2) attributes |= 0x200000;
        if (flags & 4) attributes |= 0x10000;
        const char* editor = (flags & 1) ? "Folder" : (flags & 8) ? "System" : "Text";
        sqlite3_reset(insert);
        sqlite3_bind_int(insert, 1, 100 + row);
        sqlite3_bind_int(insert, 2, parentID);
        sqlite3_bind_text(insert, 3, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 4, attributes);
        sqlite3_bind_text(insert, 5, editor, -1, SQLITE_STATIC);
        sqlite3_bind_int(insert, 6, static_cast<int>(contentLength));
        sqlite3_bind_blob(insert, 7, data + at, static_cast<int>(contentLength), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 8, (flags & 16) ? "ExternalFile" : "Internal", -1, SQLITE_STATIC);
        sqlite3_bind_int(insert, 9, 100 + (flags >> 5));
        (void)sqlite3_step(
            insert);  // a repeated name in one folder is refused: the row is left out
        at += contentLength;
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return ok;
}

// Every entry below folder, by lstat: path -> "d", "l" or the file's content.
void Snapshot(const fs::path& folder, std::map<std::string, std::string>& out, int depth = 0) {
    std::error_code ec;
    if (depth > 64) __builtin_trap();
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const fs::file_status st = entry.symlink_status();
        if (fs::is_symlink(st)) {
            out[entry.path().string()] = "l";
        } else if (fs::is_directory(st)) {
            out[entry.path().string()] = "d";
            Snapshot(entry.path(), out, depth + 1);
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            out[entry.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
}

// Lists every folder of the drive and reads every item, as a browsing user would.
void Browse(const std::string& folder, int depth) {
    if (depth > 40) return;
    qev::TVFS_SearchRec rec{};
    for (std::int32_t r = qev::VFS_FindFirst(folder + "*", 63, rec); r == 0;
         r = qev::VFS_FindNext(rec)) {
        const std::string path = folder + std::string(qev::VfsGetString(rec.Info.Name));
        if (rec.Info.Attributes & qev::kVfsAttrFolder) {
            Browse(path + "\\", depth + 1);
        } else if (qev::ComPtr<qev::IVirtualFileSystem> fs = qev::GetFileSystemForPath(path)) {
            std::string content, target;
            qev::TVFSMemoryStream stream(content);
            (void)fs->ReadFile(path.c_str(), &stream);
            (void)qev::VFS_ResolveShortCut(path, target);
        }
    }
    qev::VFS_FindClose(rec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    World& world = TheWorld();
    const std::string run = world.root + "/run";
    std::error_code ec;
    fs::remove_all(run, ec);
    fs::create_directories(run);
    const std::string database = run + "/D.DDB";
    if (!BuildDatabase(database, world.schema, data, size)) return 0;
    { std::ofstream(run + "/outside.txt") << "keep"; }
    std::map<std::string, std::string> before;
    Snapshot(run, before);

    std::string drive;
    if (qev::VFS_MapVirtualDrive("DDBFS>" + database, "Fuzz", drive)) {
        Browse(drive + ":\\", 0);
        qev::VFS_UnMapVirtualDrive(drive);
    }
    (void)qev::VFS_IOResult();
    (void)qev::ExportDesignDatabases({database}, qev::DatabaseExportHooks{});

    std::map<std::string, std::string> after;
    Snapshot(run, after);
    const std::string target = run + "/D/";
    for (const auto& [path, what] : after) {
        const bool inside = path.compare(0, target.size(), target) == 0 || path + "/" == target;
        if (inside) {
            // The export writes plain files and folders only.
            if (what == "l") __builtin_trap();
            continue;
        }
        // Outside the target only the database itself (and its journal while open) may change.
        if (path == database || path == database + "-journal") continue;
        const auto was = before.find(path);
        if (was == before.end() || was->second != what) __builtin_trap();
    }
    for (const auto& [path, what] : before)
        if (path != database && path.compare(0, target.size(), target) != 0 && !after.count(path))
            __builtin_trap();
    return 0;
}
