// The two VFSAPI_ exports of the file-extension table: the editor kind of a file, and the
// setter that servers call but that changes nothing.
#include <string>

#include "host/extensions/FileExtensionServices.h"
#include "host/extensions/VFSFileContent.h"
#include "rtl/Guarded.h"
#include "vfs/VFS.h"
#include "vfs/client/VFSAPIFunctions.h"

namespace {

using namespace qev;

// Without the program's services: the virtual file system and no table.
FileServices& FallbackFileServices() {
    static TVFSFileServices files;
    static FileExtensionServices services(files, nullptr, OpenVFSFileContent);
    return services;
}

}  // namespace

extern "C" {

// dest: the caller's buffer of kVFSAPIBufferSize bytes; it receives at most 1023 bytes and the
// terminator. Nothing of a failure crosses into the caller: the kind is then "TEXT".
QEV_EXPORT void VFSAPI_VFS_GetFileEditorName(const char* path, char* dest) {
    if (!dest) return;
    const std::string kind = Guarded<std::string>("TEXT", [&] {
        FileServices* services = ProgramFileServices();
        return (services ? *services : FallbackFileServices()).EditorNameForFile(path ? path : "");
    });
    CopyToBuffer(dest, kVFSAPIBufferSize, kind);
}

QEV_EXPORT void VFSAPI_VFS_SetFileEditorName(const char*, const char*) {}

}  // extern "C"
