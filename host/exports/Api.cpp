// The ClientAPI_ exports. Texts are zero-terminated UTF-8. A Dest buffer is the caller's and
// receives at most kClientApiDestSize - 1 bytes and a terminator (callers pass 4096 bytes);
// ClientAPI_GetPCharFromFile fills up to 64000 bytes and a terminator. Boolean results are one
// byte, 0 or 1; of a Boolean argument only the low byte counts.
#include <cstdint>
#include <cstdio>
#include <string>

#include "host/exports/ClientApiServices.h"
#include "host/prefs/Preferences.h"
#include "rtl/RT_ClientServerInterface.h"
#include "vfs/abi/VirtualFileSystem.h"
#include "vfs/files/ClientFileHelpers.h"

namespace {

using namespace qev;

constexpr std::size_t kClientApiDestSize = 4096;

// A null pointer becomes an empty string, since building std::string from null is undefined. The
// exports below pass the file names and paths they use through here.
std::string Text(const char* p) { return p ? std::string(p) : std::string(); }
void Out(char* dest, const std::string& text) { CopyToBuffer(dest, kClientApiDestSize, text); }
Bool8 B(bool v) { return v ? 1 : 0; }
// Masking comes first, so 0x100 counts as false and 0x101 as true; a plain test against zero would
// take both as true.
bool LowByte(std::int32_t v) { return (v & 0xFF) != 0; }
TSystemPreferences& Prefs() { return SystemPreferences(); }

// A value that loading would refuse is refused here too, so that what a server sets is what the
// next start reads back.
void SetIntegerPref(const char* exportName, std::int32_t TSystemPreferences::*field,
                    std::int32_t value) {
    // A refused value leaves the field as it was. The setter exports return nothing, so the line
    // on stderr is the only sign a caller gets.
    if (Prefs().SetInteger(field, value)) return;
    // These initial values keep the message's arguments defined whatever IntegerRange reports,
    // because its result is ignored.
    const char* name = "";
    std::int32_t low = 0, high = 0;
    (void)TSystemPreferences::IntegerRange(field, name, low, high);
    // The field is read again after the refusal, so the last number printed is the value still in
    // force, not the one asked for.
    std::fprintf(stderr, "%s: %d lies outside %d to %d; \"%s\" keeps %d\n", exportName, value, low,
                 high, name, Prefs().*field);
}

}  // namespace

extern "C" {

QEV_EXPORT void ClientAPI_GetClientInterface(IClient** out) {
    // Without a place to put the pointer nothing happens, and no reference is taken that nobody
    // could release.
    if (!out) return;
    *out = GetClient();
    // The caller receives a reference of its own and has to Release it. When there is no client,
    // *out is null and nothing is counted.
    if (*out) (*out)->AddRef();
}

// The windows are looked up on each call and not kept, so once their owner clears them with
// nullptr this does nothing.
QEV_EXPORT void ClientAPI_ShowProductStartup(const char* bitmapName) {
    if (StartupWindows* w = ClientApiStartupWindows()) w->ShowProductStartup(Text(bitmapName));
}

QEV_EXPORT void ClientAPI_HideProductStartup() {
    if (StartupWindows* w = ClientApiStartupWindows()) w->HideProductStartup();
}

// Each use defines a getter and a setter: AnimatedPanels yields ClientAPI_GetPrefAnimatedPanels
// and ClientAPI_SetPrefAnimatedPanels. The setter writes the field directly, as a Boolean has no
// range that could be refused.
#define QEV_BOOL_PREF(Name, field)                                          \
    QEV_EXPORT Bool8 ClientAPI_GetPref##Name() { return B(Prefs().field); } \
    QEV_EXPORT void ClientAPI_SetPref##Name(std::int32_t value) { Prefs().field = LowByte(value); }
// The setter goes through SetIntegerPref for the range check. The stringized name joins the
// literal before it, so PopupDelay reports itself as "ClientAPI_SetPrefPopupDelay".
#define QEV_INT_PREF(Name, field)                                                     \
    QEV_EXPORT std::int32_t ClientAPI_GetPref##Name() { return Prefs().field; }       \
    QEV_EXPORT void ClientAPI_SetPref##Name(std::int32_t value) {                     \
        SetIntegerPref("ClientAPI_SetPref" #Name, &TSystemPreferences::field, value); \
    }

// The first argument becomes part of an exported name that callers link to, the second is a member
// of TSystemPreferences. They differ in places, so a member can be renamed without touching the
// export.
QEV_BOOL_PREF(AnimatedPanels, animatedPanels)
QEV_BOOL_PREF(SaveToolsLayout, autosaveToolsLayout)
QEV_BOOL_PREF(AutoTransparency, autoTransparentToolbars)
QEV_BOOL_PREF(DynamicAutoTransparency, dynamicAutoTransparency)
QEV_BOOL_PREF(SuppressStartupScreen, suppressStartupScreen)
QEV_BOOL_PREF(SuppressProductStartup, suppressProductStartup)
QEV_INT_PREF(TransparencyHighest, highestTransparency)
QEV_INT_PREF(TransparencyLowest, lowestTransparency)
QEV_INT_PREF(TransparencyForce, transparencyForce)
QEV_INT_PREF(PopupDelay, popupDelay)
QEV_INT_PREF(HideDelay, hideDelay)
QEV_INT_PREF(AnimationSpeed, animationSpeed)
#undef QEV_BOOL_PREF
#undef QEV_INT_PREF

QEV_EXPORT void ClientAPI_EraseFile(const char* fileName) { EraseFileSpecific(Text(fileName)); }

// The buffer bypasses Out and its 4096-byte limit, so it needs room for 64001 bytes. The unnamed
// last parameter is ignored but belongs to the signature callers use.
QEV_EXPORT void ClientAPI_GetPCharFromFile(char* buffer, const char* fileName, const char*) {
    GetPCharFromFile(buffer, Text(fileName));
}

// The text is handed on as a raw pointer, not through Text, so a null stays distinct from an empty
// text for the function called.
QEV_EXPORT void ClientAPI_SetFileFromPChar(const char* text, const char* fileName, const char*) {
    SetFileFromPChar(text, Text(fileName));
}

QEV_EXPORT Bool8 ClientAPI_SameFileName(const char* a, const char* b, std::int32_t mode) {
    return B(SameFileNameSpecific(Text(a), Text(b), mode));
}

QEV_EXPORT std::int32_t ClientAPI_GetFileSize(const char* fileName) {
    return GetFileSizeSpecific(Text(fileName));
}

QEV_EXPORT Bool8 ClientAPI_IsFileReadOnly(const char* fileName) {
    return B(IsFileReadOnlySpecific(Text(fileName)));
}

QEV_EXPORT Bool8 ClientAPI_ExistSpecific(const char* fileName) {
    return B(FileExistsSpecific(Text(fileName)));
}

// The input is copied and the result complete before dest is written, so one buffer may serve as
// both. The same holds for the path exports that follow.
QEV_EXPORT void ClientAPI_ConvertFileNameToWildCard(const char* fileName, char* dest) {
    Out(dest, ConvertFileNameToWildCard(Text(fileName)));
}

QEV_EXPORT void ClientAPI_ExtractFileDirFromPath(const char* path, char* dest) {
    Out(dest, ExtractFileDirFromPath(Text(path)));
}

QEV_EXPORT void ClientAPI_ExtractFileExtFromPath(const char* path, char* dest) {
    Out(dest, ExtractFileExtFromPath(Text(path)));
}

QEV_EXPORT void ClientAPI_ExtractFileNameFromPath(const char* path, char* dest) {
    Out(dest, ExtractFileNameFromPath(Text(path)));
}

QEV_EXPORT void ClientAPI_ExtractWholeFileNameFromPath(const char* path, char* dest) {
    Out(dest, ExtractWholeFileNameFromPath(Text(path)));
}

QEV_EXPORT void ClientAPI_FilePathInShort(const char* path, char* dest) {
    Out(dest, FilePathInShort(Text(path)));
}

QEV_EXPORT void ClientAPI_ForceFileNameExtension(const char* fileName, const char* extension,
                                                 char* dest) {
    Out(dest, ForceFileNameExtension(Text(fileName), Text(extension)));
}

QEV_EXPORT void ClientAPI_ConvertFileNameToExeFileName(const char* name, char* dest) {
    Out(dest, ConvertFileNameToExeFileName(Text(name)));
}

QEV_EXPORT void ClientAPI_MakeNewBackUp(const char* fileName) { MakeNewBackUp(Text(fileName)); }

// A remover made by MakeServerModuleRemover answers 1 when it unloaded the library and 0 when it
// left it alone or found no match.
QEV_EXPORT std::int32_t ClientAPI_RemoveModuleFromMemory(const char* fileName) {
    return RemoveModuleFromMemory(Text(fileName));
}

}  // extern "C"
