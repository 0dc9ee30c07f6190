/*
 * Keeps one table of function pointers into the main program, filled by looking up each export by
 * name. A static object fills the table while this library loads and empties it at unload, so
 * client code only reads it through VFSAPI(). The name list comes from QEV_VFSAPI_EXPORTS, with
 * three more names bound by hand because they are not in that list.
 */
#include "VFSAPI.h"

#include <dlfcn.h>

namespace qev {
namespace {

TVFSAPI g_api;

template <class F>
void Bind(void* program, F& entry, const char* name) {
    // A missing program handle and a name that dlsym cannot find both store null, so binding again
    // also clears a pointer whose name is no longer found.
    entry = program ? reinterpret_cast<F>(::dlsym(program, name)) : nullptr;
}

struct Lifetime {
    Lifetime() { BindVFSAPI(); }
    ~Lifetime() { UnbindVFSAPI(); }
};
// Stands after g_api in this file, so the table is there before the constructor fills it and is
// still there when the destructor empties it.
const Lifetime g_lifetime;

}  // namespace

const TVFSAPI& VFSAPI() { return g_api; }

// The handle is opened on the first call and kept, so later calls repeat only the name lookups.
void BindVFSAPI() {
    // The program that loaded this library, also when this code runs inside a library.
    static void* program = ::dlopen(nullptr, RTLD_NOW);
// The list name becomes both the field and the text looked up: VFS_IOResult fills
// g_api.VFS_IOResult from "VFSAPI_VFS_IOResult".
#define QEV_VFSAPI_BIND(result, name, args) Bind(program, g_api.name, "VFSAPI_" #name);
    QEV_VFSAPI_EXPORTS(QEV_VFSAPI_BIND)
#undef QEV_VFSAPI_BIND
    Bind(program, g_api.VFS_GetFileEditorName, "VFSAPI_VFS_GetFileEditorName");
    Bind(program, g_api.VFS_SetFileEditorName, "VFSAPI_VFS_SetFileEditorName");
    Bind(program, g_api.VFS_ExtractFileOffset, "VFSAPI_VFS_ExtractFileOffset");
}

// Only the table is emptied: a reference from VFSAPI() then shows null pointers, but a pointer
// copied out of it earlier keeps its old value.
void UnbindVFSAPI() { g_api = TVFSAPI{}; }

std::string AddTrailingBackslash(const std::string& text) {
    // An empty text stays empty, since adding the backslash would turn "no folder" into the root
    // folder. "C:\DATA" becomes "C:\DATA\".
    if (text.empty() || text.back() == '\\') return text;
    return text + "\\";
}

}  // namespace qev
