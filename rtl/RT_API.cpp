/*
 * Looks up a fixed list of function names in the host module with dlsym and keeps the addresses in
 * one table, filled while the library loads. Callers fetch an address by name through
 * GetClientApiEntry and cast it to the signature they expect; the wrappers below do this for the
 * client interface and two path helpers. Name list and table are parallel arrays, so an index
 * means the same function in both. A missing export is a null entry, which the wrappers turn into
 * an empty result.
 */
#include "rtl/RT_API.h"

#include <dlfcn.h>

#include <algorithm>
#include <vector>

#include "rtl/Rt_Util.h"

namespace qev {

// dlsym and GetClientApiEntry both compare case exactly, so the mix of ClientApi_ and ClientAPI_
// spellings matters. Keep the array size equal to the number of names: a slot left over would hold
// a null pointer, which the comparison in GetClientApiEntry cannot take.
const std::array<const char*, 77> kClientApiNames = {
    // Never exported by this host.
    "ClientApi_GetCurrentUserID",
    "ClientApi_QueryEntity",
    "ClientApi_QueryDocumentEntity",
    "ClientApi_GetDocumentEntityAbsoluteAddress",
    "ClientApi_GetDocumentOwnerBinder",
    "ClientApi_GetEditorKindByAddress",
    "ClientApi_CreateIterator",
    "ClientApi_DestroyIterator",
    "ClientApi_GetFirstEntity",
    "ClientApi_GetNextEntity",
    "ClientApi_OpenDocumentEntity",
    "ClientApi_SetAsCurrentDocument",
    "ClientApi_RunDocumentPropertiesDialog",
    "ClientApi_RepopulateDocumentEntity",
    "ClientApi_FindChildDocumentInBinder",
    "ClientApi_FindDocumentByNameInSameFolder",
    "ClientApi_FindDocumentInstanceAlreadyOpen",
    "ClientApi_FindBinderFromAnyDataHandle",
    "ClientApi_FindEntityByStorageName",
    "ClientApi_FindEntityByDataHandle",
    "ClientApi_PerformBackupSaveForDocumentEntity",
    "ClientApi_SendCommandToModule",
    "ClientApi_PerformSaveForDocumentEntity",
    "ClientApi_PerformLoadForDocumentEntity",
    "ClientAPI_CreateDocumentLoader",
    "ClientApi_DestroyDocumentLoader",
    "ClientApi_DestroyDocumentLoaderEx",
    "ClientApi_LoadDocument",
    "ClientApi_ShowDocument",
    "ClientAPI_AddKeyStrokeDontLaunch",
    "ClientAPI_LaunchCurrentHotkey",
    "ClientAPI_AddKeyStrokeAndLaunch",
    "ClientAPI_CheckProcessParameters",
    // Exported by the host.
    "ClientAPI_GetClientInterface",
    "ClientAPI_GetPrefAnimatedPanels",
    "ClientAPI_GetPrefSaveToolsLayout",
    "ClientAPI_GetPrefAutoTransparency",
    "ClientAPI_GetPrefDynamicAutoTransparency",
    "ClientAPI_GetPrefSuppressStartupScreen",
    "ClientAPI_GetPrefSuppressProductStartup",
    "ClientAPI_GetPrefTransparencyHighest",
    "ClientAPI_GetPrefTransparencyLowest",
    "ClientAPI_GetPrefTransparencyForce",
    "ClientAPI_SetPrefAnimatedPanels",
    "ClientAPI_SetPrefSaveToolsLayout",
    "ClientAPI_SetPrefAutoTransparency",
    "ClientAPI_SetPrefDynamicAutoTransparency",
    "ClientAPI_SetPrefSuppressStartupScreen",
    "ClientAPI_SetPrefSuppressProductStartup",
    "ClientAPI_SetPrefTransparencyHighest",
    "ClientAPI_SetPrefTransparencyLowest",
    "ClientAPI_SetPrefTransparencyForce",
    "ClientAPI_GetPrefPopupDelay",
    "ClientAPI_SetPrefPopupDelay",
    "ClientAPI_GetPrefHideDelay",
    "ClientAPI_SetPrefHideDelay",
    "ClientAPI_GetPrefAnimationSpeed",
    "ClientAPI_SetPrefAnimationSpeed",
    "ClientAPI_ShowProductStartup",
    "ClientAPI_HideProductStartup",
    "ClientAPI_ConvertFileNameToWildCard",
    "ClientAPI_EraseFile",
    "ClientAPI_ExistSpecific",
    "ClientAPI_ExtractFileDirFromPath",
    "ClientAPI_ExtractFileExtFromPath",
    "ClientAPI_ExtractFileNameFromPath",
    "ClientAPI_ExtractWholeFileNameFromPath",
    "ClientAPI_FilePathInShort",
    "ClientAPI_GetPCharFromFile",
    "ClientAPI_ForceFileNameExtension",
    "ClientAPI_GetFileSize",
    "ClientAPI_IsFileReadOnly",
    "ClientAPI_MakeNewBackUp",
    "ClientAPI_RemoveModuleFromMemory",
    "ClientAPI_SameFileName",
    "ClientAPI_SetFileFromPChar",
    "ClientAPI_ConvertFileNameToExeFileName",
};

namespace {

struct Entries {
    // Set once a binding pass has run, even if it found nothing.
    bool bound = false;
    std::array<void*, 77> entry{};
};

// A function-local static exists from its first use, so static initialisers of other files can
// reach the table before this file's own have run.
Entries& Table() {
    static Entries table;
    return table;
}

using GetClientInterfaceFunc = void (*)(IClient** out);
using PathToDestFunc = void (*)(const char* path, char* dest);

// Shared path of the two text wrappers. The cast is unchecked: name must belong to an export that
// takes a path and a destination buffer, in that order. An unbound export gives empty text.
std::string CallPathHelper(const char* name, std::string_view path) {
    auto fn = reinterpret_cast<PathToDestFunc>(GetClientApiEntry(name));
    if (!fn) return {};
    // A string_view need not end in a zero byte, which the export needs, hence the copy.
    const std::string in(path);
    // The export writes its whole result; a file name or shortened form is never longer than
    // the path it came from, so room for the path keeps long paths inside the buffer.
    std::vector<char> dest(std::max<std::size_t>(4096, in.size() + 1), '\0');
    fn(in.c_str(), dest.data());
    // Guarantees a terminator within the buffer before it is read as a C string. A 20-byte path
    // gets 4096 bytes, a 5000-byte path 5001.
    dest.back() = '\0';
    return std::string(dest.data());
}

}  // namespace

// The handle is tested first because with glibc a null handle equals RTLD_DEFAULT: dlsym would
// then search all global symbols and could bind a function from outside the host.
void BindClientApiEntry(void*& entry, const char* name) {
    void* host = GetHostModuleHandle();
    entry = (host && name) ? dlsym(host, name) : nullptr;
}

void BindClientApi() {
    Entries& t = Table();
    for (std::size_t i = 0; i < kClientApiNames.size(); ++i)
        BindClientApiEntry(t.entry[i], kClientApiNames[i]);
    // Failed lookups count as bound too, so they are not tried again until someone calls
    // BindClientApi.
    t.bound = true;
}

void* GetClientApiEntry(std::string_view name) {
    Entries& t = Table();
    // Covers calls made from another file's static initialiser before g_boundAtLoad below has been
    // set.
    if (!t.bound) BindClientApi();
    for (std::size_t i = 0; i < kClientApiNames.size(); ++i)
        if (name == kClientApiNames[i]) return t.entry[i];
    return nullptr;
}

// Clears *out before the lookup, so a missing export leaves nullptr and not the caller's old
// value. A client received here carries a reference that the caller must release, as
// BindClientFromHost does.
void GetClientInterface(IClient** out) {
    if (!out) return;
    *out = nullptr;
    if (auto fn = reinterpret_cast<GetClientInterfaceFunc>(
            GetClientApiEntry("ClientAPI_GetClientInterface")))
        fn(out);
}

std::string ApiExtractWholeFileNameFromPath(std::string_view path) {
    return CallPathHelper("ClientAPI_ExtractWholeFileNameFromPath", path);
}

std::string ApiFilePathInShort(std::string_view path) {
    return CallPathHelper("ClientAPI_FilePathInShort", path);
}

namespace {
// Binding at load time, as each library starts.
const bool g_boundAtLoad = (BindClientApi(), true);
}  // namespace

}  // namespace qev
