// Client side of the program's VFSAPI_ exports (types and conventions in VFSAPIFunctions.h). A
// server or plug-in that links this gets one pointer per export, bound by name from the main
// program when the library loads; a name the program does not export leaves its pointer empty,
// so test each pointer before calling it.
#pragma once

#include <string>

#include "vfs/client/VFSAPIFunctions.h"

namespace qev {

struct TVFSAPI {
#define QEV_VFSAPI_POINTER(result, name, args) result(*name) args = nullptr;
    QEV_VFSAPI_EXPORTS(QEV_VFSAPI_POINTER)
#undef QEV_VFSAPI_POINTER
    // Bound by name as well; defined with the file-extension table, or (the last) by nobody.
    void* VFS_GetFileEditorName = nullptr;
    void* VFS_SetFileEditorName = nullptr;
    void* VFS_ExtractFileOffset = nullptr;
};

// The pointers of this library.
const TVFSAPI& VFSAPI();
// Binds every pointer again from the main program (done once at load).
void BindVFSAPI();
// Empties every pointer (done when the library is unloaded).
void UnbindVFSAPI();
// The number of names bound: the 77 exports and "VFSAPI_VFS_ExtractFileOffset".
constexpr int kVFSAPIBoundNames = 78;

// text + "\" unless it is empty or ends with "\".
std::string AddTrailingBackslash(const std::string& text);

}  // namespace qev
