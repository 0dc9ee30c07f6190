/*
 * Runs the commands whose names begin with "Vfs" by calling the function table that VFSAPI()
 * returns. RunVfsProcess picks the command, and the helpers add their fields to the log line it
 * owns. The calls share one pending result code that reading clears, so it is emptied before a
 * command and its reading is part of each sequence. The read and write commands consume the code
 * themselves, which is why their lines are written in their own branches.
 */
#include "VfsProcesses.h"

#include "servers/common/StandinLog.h"
#include "servers/common/StandinModule.h"
#include "rtl/TextRules.h"
#include "vfs/client/VFSAPI.h"

namespace qev::standin {
namespace {

constexpr const char* kName = "TestServer";

// Null parameters give an empty string. Whether the name was found is not passed on, so a caller
// cannot tell a missing parameter from an empty one.
std::string Parameter(const char* parameters, const char* name) {
    std::string value;
    if (parameters) FindParameter(parameters, name, value);
    return value;
}

// The result code of what the export did, read (and so cleared) once.
std::int32_t IoResult() {
    const TVFSAPI& api = VFSAPI();
    return api.VFS_IOResult ? api.VFS_IOResult() : -100;
}

std::int32_t Map(const char* parameters, LogLine& line) {
    const TVFSAPI& api = VFSAPI();
    const std::string connection = Parameter(parameters, "Connection");
    const std::string name = Parameter(parameters, "Name");
    // Zeroed so that the log shows an empty drive when the call writes nothing into it.
    char drive[kVFSAPIBufferSize] = {0};
    const bool mapped = api.VFS_MapVirtualDrive(connection.c_str(), name.c_str(), drive) != 0;
    line.Text("connection", connection).Number("result", mapped).Text("drive", drive);
    return mapped ? 1 : 0;
}

std::int32_t Drives(LogLine& line) {
    const TVFSAPI& api = VFSAPI();
    std::string drives;
    for (std::int32_t i = 0, n = api.VFS_GetMappedDriveCount(); i < n; ++i) {
        char name[kVFSAPIBufferSize] = {0}, path[kVFSAPIBufferSize] = {0};
        api.VFS_GetMappedDriveName(i, name);
        api.VFS_GetExternalPathForDrive(name, path);
        // The separator goes in front of each item but the first, so two drives give
        // "name=path;name=path" with no trailing ";".
        if (!drives.empty()) drives += ';';
        drives += std::string(name) + "=" + path;
    }
    line.Text("drives", drives);
    return 1;
}

std::int32_t CopyOrMove(bool move, const char* parameters, LogLine& line) {
    const TVFSAPI& api = VFSAPI();
    const std::string source = Parameter(parameters, "Source"),
                      dest = Parameter(parameters, "Dest");
    // Starts as failed, so a call that leaves the flag untouched is not taken for a success.
    Bool8 failed = 1;
    char name[kVFSAPIBufferSize] = {0};
    (move ? api.VFS_MoveFileEx : api.VFS_CopyFileEx)(source.c_str(), dest.c_str(), &failed, nullptr,
                                                     0, name);
    line.Text("source", source).Text("dest", dest).Number("failed", failed != 0).Text("name", name);
    return failed ? 0 : 1;
}

// Returns 1 even when nothing matches; an empty "items" field is then the only sign.
std::int32_t List(const char* parameters, LogLine& line) {
    const TVFSAPI& api = VFSAPI();
    const std::string pattern = Parameter(parameters, "Pattern");
    TVFS_SearchRec search{};
    std::string items;
    // A return of 0 means an entry was found; any other value ends the loop, on the first call as
    // well as on later ones.
    for (std::int32_t found = api.VFS_FindFirst(pattern.c_str(), 63, &search); found == 0;
         found = api.VFS_FindNext(&search)) {
        if (!items.empty()) items += ';';
        items += VfsGetString(search.Info.Name);
        const std::string_view former = VfsGetString(search.Info.TextField[0]);
        if (!former.empty()) items += "=" + std::string(former);
    }
    api.VFS_FindClose(&search);
    line.Text("pattern", pattern).Text("items", items);
    return 1;
}

std::int32_t Write(const char* parameters, LogLine& line) {
    const TVFSAPI& api = VFSAPI();
    const std::string file = Parameter(parameters, "File"), text = Parameter(parameters, "Text");
    std::string kind = Parameter(parameters, "Kind");
    if (kind.empty()) kind = "Text";
    TVFSFile f{};
    api.VFSAssignFile(&f, file.c_str());
    api.VFS_Rewrite(&f, kind.c_str());
    std::int32_t written = 0;
    api.VFSBlockWrite(&f, text.data(), static_cast<std::int32_t>(text.size()), &written);
    // Read before the close, because the close has a code of its own. The earlier failure wins in
    // the log: 5 from the write and 0 from the close gives "io" 5, and so does 0 followed by 5.
    // Either one makes the result 0.
    const std::int32_t beforeClose = api.VFS_IOResult();
    api.VFSCloseFile(&f);
    const std::int32_t atClose = api.VFS_IOResult();
    // A close that could not write keeps its content in memory; the test server lets it go.
    line.Text("file", file)
        .Number("written", written)
        .Number("io", beforeClose ? beforeClose : atClose);
    return beforeClose == 0 && atClose == 0 ? 1 : 0;
}

std::int32_t Open(const char* parameters, IClient* client, LogLine& line) {
    const std::string file = Parameter(parameters, "File");
    if (!client) return 0;
    const char* kind = client->GetEditorNameForFile(file.c_str());
    // The editor name may be null, and a std::string must not be built from a null pointer.
    const std::string k = kind ? kind : "";
    IServerDocument* document = nullptr;
    client->OpenDocument(&document, k.c_str(), file.c_str());
    if (document) {
        client->ShowDocument(document);
        // Gives up the reference received from OpenDocument once the document is shown. After this
        // the pointer is only compared with null.
        document->Release();
    }
    line.Text("file", file).Text("kind", k).Number("opened", document != nullptr);
    return document ? 1 : 0;
}

}  // namespace

// Also false when the table has no such function.
bool IsOnMappedDrive(const std::string& file) {
    const TVFSAPI& api = VFSAPI();
    return api.VFS_IsVFSFileName && api.VFS_IsVFSFileName(file.c_str()) != 0;
}

// Content is emptied first, so nothing from an earlier read survives a failure. The return value
// rests on the code read right after the stream is created; an error during the later reads does
// not change it.
bool ReadVfsContent(const std::string& file, std::string& content) {
    const TVFSAPI& api = VFSAPI();
    content.clear();
    if (!api.VFS_StreamCreate) return false;
    // A stream of a missing file reads as empty; only a file that is there is read.
    const bool exists = api.VFS_FileExists(file.c_str()) != 0;
    (void)api.VFS_IOResult();
    if (!exists) return false;
    void* stream = api.VFS_StreamCreate(file.c_str(), 0);
    const bool opened = api.VFS_IOResult() == 0;
    char buffer[4096];
    // Appends blocks until a read returns 0 or less. With full blocks, 10000 bytes arrive as 4096,
    // 4096 and 1808.
    for (std::int32_t n; (n = api.VFS_StreamRead(stream, buffer, sizeof buffer)) > 0;)
        content.append(buffer, static_cast<std::size_t>(n));
    api.VFS_StreamDestroy(stream);
    (void)api.VFS_IOResult();
    return opened;
}

// Claims any name that starts with "Vfs" in any case: an unknown one such as "VfsFoo" is logged as
// unknown and returns true with result 0. When it returns false, result is left as it was and
// nothing is logged.
bool RunVfsProcess(std::string_view process, const char* parameters, IClient* client,
                   std::int32_t& result) {
    if (process.size() < 3 || !SameTextNoCase(process.substr(0, 3), "Vfs")) return false;
    const TVFSAPI& api = VFSAPI();
    LogLine line(kName, "vfs");
    line.Text("call", process);
    const auto is = [&](const char* name) { return SameTextNoCase(process, name); };
    const auto path = [&](const char* name) { return Parameter(parameters, name); };
    // Stands for the commands whose call answers nothing, VfsUnmap and VfsRestore; for these only
    // "io" in the log can show a failure.
    result = 1;
    // Checked before the first use, since the clearing call below goes through this pointer.
    if (!api.VFS_IOResult) {
        line.Text("missing", "VFSAPI_VFS_IOResult").Write();
        result = 0;
        return true;
    }
    (void)api.VFS_IOResult();
    if (is("VfsMap")) {
        result = Map(parameters, line);
    } else if (is("VfsUnmap")) {
        api.VFS_UnMapVirtualDrive(path("Drive").c_str());
        line.Text("drive", path("Drive"));
    } else if (is("VfsCreate")) {
        result = api.VFS_CreateStorageDevice(path("Connection").c_str()) ? 1 : 0;
        line.Text("connection", path("Connection")).Number("result", result);
    } else if (is("VfsDrives")) {
        result = Drives(line);
    } else if (is("VfsCopy") || is("VfsMove")) {
        result = CopyOrMove(is("VfsMove"), parameters, line);
    } else if (is("VfsDelete")) {
        const Bool8 recycle = SameTextNoCase(path("Recycle"), "True") ? 1 : 0;
        result = api.VFS_DeleteFile(path("Path").c_str(), recycle) ? 1 : 0;
        line.Text("path", path("Path")).Number("result", result);
    } else if (is("VfsRestore")) {
        api.VFS_RestoreFromRecycleBin(path("Path").c_str());
        line.Text("path", path("Path"));
    } else if (is("VfsExists")) {
        result = api.VFS_IsValidPath(path("Path").c_str()) ? 1 : 0;
        line.Text("path", path("Path")).Number("result", result);
    } else if (is("VfsList")) {
        result = List(parameters, line);
    } else if (is("VfsRead")) {
        std::string content;
        result = ReadVfsContent(path("File"), content) ? 1 : 0;
        line.Text("file", path("File")).Number("result", result).Text("content", content);
        // ReadVfsContent has already taken the result code, so this line is written without an
        // "io" field.
        line.Write();
        return true;
    } else if (is("VfsWrite")) {
        // Write logs "io" itself; falling through to the common end would add the field a second
        // time, read after the code was cleared.
        result = Write(parameters, line);
        line.Write();
        return true;
    } else if (is("VfsOpen")) {
        result = Open(parameters, client, line);
    } else {
        line.Text("unknown", process);
        result = 0;
    }
    line.Number("io", IoResult()).Write();
    return true;
}

}  // namespace qev::standin
