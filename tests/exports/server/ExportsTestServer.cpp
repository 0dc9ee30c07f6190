// A server library that reaches the program only through its exports, bound by name when the
// library loads, and drives one file through them.
#include <cstring>
#include <string>

#include "vfs/client/VFSAPI.h"

using namespace qev;

namespace {

std::string g_report;

void Note(const std::string& what) { g_report += what + ";"; }

}  // namespace

extern "C" {

// Writes text to path through a file variable, reads it back through a stream and copies the
// file beside itself; the report lists what it saw.
__attribute__((visibility("default"))) const char* ExportsServerRun(const char* path,
                                                                    const char* text) {
    g_report.clear();
    const TVFSAPI& api = VFSAPI();
    if (!api.VFSAssignFile || !api.VFS_Rewrite || !api.VFSBlockWrite || !api.VFSCloseFile ||
        !api.VFS_StreamCreate || !api.VFS_CopyFileEx || !api.VFS_IOResult) {
        Note("unbound");
        return g_report.c_str();
    }
    if (api.VFS_ExtractFileOffset) Note("offset bound");

    TVFSFile f{};
    if (api.VFSAssignFile(&f, path) != 1) Note("assign");
    api.VFS_Rewrite(&f, "Text");
    std::int32_t written = 0;
    api.VFSBlockWrite(&f, text, static_cast<std::int32_t>(std::strlen(text)), &written);
    api.VFSCloseFile(&f);
    Note("written " + std::to_string(written) + " code " + std::to_string(api.VFS_IOResult()));

    void* stream = api.VFS_StreamCreate(path, 0);
    char buffer[256] = {};
    const std::int32_t read = api.VFS_StreamRead(stream, buffer, sizeof buffer - 1);
    api.VFS_StreamDestroy(stream);
    Note("read " + std::string(buffer, read));

    char folder[kVFSAPIBufferSize];
    api.VFS_ExtractFilePath(path, folder);
    Bool8 failed = 7;
    char newName[kVFSAPIBufferSize];
    api.VFS_CopyFileEx(path, folder, &failed, nullptr, 0, newName);
    Note("copy failed " + std::to_string(failed) + " as " + std::string(newName) + " exists " +
         std::to_string(api.VFS_FileExists(newName)));
    return g_report.c_str();
}

}  // extern "C"
