// The contract between the host and its file-system plug-ins.
//
// A file-system plug-in is a shared library "FileSystem_<Name>.so" in the System folder. It serves
// one kind of storage through IVirtualFileSystem and exports the entry points declared at the end
// of this file, all optional and looked up by name.
//
// Rules that hold for everything here (see also rtl/abi/AbiTypes.h):
//  - slots are in the fixed order below and are never reordered or removed;
//  - Bool32 results: 0 false, anything else true; plug-ins return -1 (kTrue32) for true;
//  - texts are zero-terminated UTF-8; a text returned by an operation is owned by the object that
//    returns it and stays valid while that object lives;
//  - output text buffers are the caller's, of the size stated; the callee writes at most size - 1
//    bytes plus the terminator, cut at a character boundary;
//  - an interface delivered through an out parameter (always the first argument) carries one
//    reference the receiver releases; the out parameter is cleared first and stays nullptr on
//    failure;
//  - no exception and no failure of storage, path or data leaves an operation other than through
//    its result;
//  - every call comes from the host's GUI thread, one at a time: plug-ins need no locking.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "rtl/abi/AbiTypes.h"
#include "rtl/TextRules.h"
#include "rtl/abi/ClientServerInterface.h"

namespace qev {

// Attribute bits of TVFSFileInfo::Attributes (one meaning in every part of the system).

constexpr std::int32_t kVfsAttrReadOnly = 0x1;  // FileSystem_Host only
constexpr std::int32_t kVfsAttrHidden = 0x2;    // FileSystem_Host only
constexpr std::int32_t kVfsAttrSystem = 0x4;    // system item: never copied, moved or linked
constexpr std::int32_t kVfsAttrFolder = 0x10;
constexpr std::int32_t kVfsAttrArchive = 0x20;         // FileSystem_Host only
constexpr std::int32_t kVfsAttrShortcut = 0x10000;     // target read with GetShortcutInfo
constexpr std::int32_t kVfsAttrCompressed = 0x200000;  // content stored compressed
constexpr std::int32_t kVfsAttrNeverCompress = 0x400000;

// Field mask: a 64-bit value passed by value as two 32-bit halves, low half first. Bit i of the
// low half selects one field; the high half is always 0. NOTE: the bit order differs from the
// record order (Created/Modified/Accessed are bits 5-7 but lie after EditorName).

enum TVFSFieldBit : std::uint32_t {
    kVfsFieldID = 1u << 0,
    kVfsFieldParentID = 1u << 1,
    kVfsFieldName = 1u << 2,
    kVfsFieldAttributes = 1u << 3,
    kVfsFieldSize = 1u << 4,
    kVfsFieldCreated = 1u << 5,
    kVfsFieldModified = 1u << 6,
    kVfsFieldAccessed = 1u << 7,
    kVfsFieldDescription = 1u << 8,
    kVfsFieldComments = 1u << 9,
    kVfsFieldEditorName = 1u << 10,
    kVfsFieldData = 1u << 31,  // the content; never carried by the record
};
// TextField k (1..10) is bit 10 + k, NumberField k (1..10) is bit 20 + k.
constexpr std::uint32_t VfsTextFieldBit(int k) { return 1u << (10 + k); }
constexpr std::uint32_t VfsNumberFieldBit(int k) { return 1u << (20 + k); }

// The masks the host uses.
constexpr std::uint32_t kVfsMaskAllButData = 0x7FFFFFFFu;
constexpr std::uint32_t kVfsMaskAttributes = 0x8u;
constexpr std::uint32_t kVfsMaskSize = 0x10u;
constexpr std::uint32_t kVfsMaskModified = 0x40u;
constexpr std::uint32_t kVfsMaskEditorName = 0x400u;

// TVFSFileInfo: the information of one item, a packed record of 1509 bytes, fields back to back,
// identical for the host and every plug-in. Strings are length-prefixed: one length byte, then
// the bytes (UTF-8), room for the stated maximum; bytes after the length are undefined. Date-
// times are doubles counting days since 30 December 1899, the fraction being the local time of
// day. The host always hands out zero-filled records.
//
// Read and write the strings with VfsGetString/VfsSetString and the number fields with
// GetNumberField/SetNumberField. The int32/double members can be used by name (the compiler
// handles their alignment) but never bind a pointer or reference to them.

#pragma pack(push, 1)
struct TVFSFileInfo {
    static constexpr std::size_t kNameMax = 50;
    static constexpr std::size_t kDescriptionMax = 255;
    static constexpr std::size_t kCommentsMax = 50;
    static constexpr std::size_t kEditorNameMax = 20;
    static constexpr std::size_t kTextFieldMax = 100;
    static constexpr int kExtraFieldCount = 10;

    std::int32_t ID;          // identity inside its file system (FileSystem_Host: 0)
    std::int32_t ParentID;    // ID of the containing folder
    char Name[1 + kNameMax];  // last part of the item's path
    std::int32_t Attributes;  // kVfsAttr* bits
    std::int32_t Size;        // bytes of content as stored
    char Description[1 + kDescriptionMax];
    char Comments[1 + kCommentsMax];
    char EditorName[1 + kEditorNameMax];  // document kind; "Folder" for folders
    double Created;
    double Modified;
    double Accessed;
    char TextField[kExtraFieldCount][1 + kTextFieldMax];  // TextField1..10 at index 0..9
    unsigned char NumberFieldBytes[kExtraFieldCount * sizeof(double)];  // NumberField1..10

    // k is 1..10.
    double GetNumberField(int k) const {
        double v;
        std::memcpy(&v, NumberFieldBytes + (k - 1) * sizeof(double), sizeof v);
        return v;
    }
    void SetNumberField(int k, double v) {
        std::memcpy(NumberFieldBytes + (k - 1) * sizeof(double), &v, sizeof v);
    }
};
#pragma pack(pop)

static_assert(sizeof(TVFSFileInfo) == 1509);
static_assert(offsetof(TVFSFileInfo, ID) == 0);
static_assert(offsetof(TVFSFileInfo, ParentID) == 4);
static_assert(offsetof(TVFSFileInfo, Name) == 8);
static_assert(offsetof(TVFSFileInfo, Attributes) == 59);
static_assert(offsetof(TVFSFileInfo, Size) == 63);
static_assert(offsetof(TVFSFileInfo, Description) == 67);
static_assert(offsetof(TVFSFileInfo, Comments) == 323);
static_assert(offsetof(TVFSFileInfo, EditorName) == 374);
static_assert(offsetof(TVFSFileInfo, Created) == 395);
static_assert(offsetof(TVFSFileInfo, Modified) == 403);
static_assert(offsetof(TVFSFileInfo, Accessed) == 411);
static_assert(offsetof(TVFSFileInfo, TextField) == 419);
static_assert(offsetof(TVFSFileInfo, NumberFieldBytes) == 1429);

// Reads a length-prefixed string field; the length byte is clamped to the field's capacity.
template <std::size_t N>
inline std::string_view VfsGetString(const char (&field)[N]) {
    std::size_t len = static_cast<unsigned char>(field[0]);
    if (len > N - 1) len = N - 1;
    return std::string_view(field + 1, len);
}

// Writes a length-prefixed string field, cut to the field's capacity at a character boundary.
template <std::size_t N>
inline void VfsSetString(char (&field)[N], std::string_view text) {
    const std::size_t len = CutUtf8(text, N - 1).size();
    field[0] = static_cast<char>(static_cast<unsigned char>(len));
    std::memcpy(field + 1, text.data(), len);
}

// Size of the caller buffers of GetShortcutInfo and RestoreFromRecycleBin.
constexpr std::size_t kVfsPathBufferSize = 1024;

// TVFS_SearchRec: the state of one listing, owned by the caller, filled by FindFirst/FindNext.
// Packed; its two pointer fields are 8 bytes on 64-bit systems (1525 bytes in all).
//
// Protocol: the caller zero-fills the record (FileSystem empty). When FindFirst starts a search
// it stores its own search state in Handle and one counted reference to the file-system object
// (as IInterface) in FileSystem, whether or not an item was found. The caller then calls
// FindClose on that object, which frees Handle and sets it to nullptr (it leaves FileSystem
// alone), and afterwards releases FileSystem and clears it. A record whose FileSystem is empty
// needs no FindClose; FindClose on a record whose search found nothing is safe.

struct IVirtualFileSystem;

#pragma pack(push, 1)
struct TVFS_SearchRec {
    void* Handle;            // the plug-in's own search state; opaque to the host
    IInterface* FileSystem;  // counted reference to the object that made the search
    TVFSFileInfo Info;       // the item found
};
#pragma pack(pop)

static_assert(offsetof(TVFS_SearchRec, Handle) == 0);
static_assert(offsetof(TVFS_SearchRec, FileSystem) == sizeof(void*));
static_assert(offsetof(TVFS_SearchRec, Info) == 2 * sizeof(void*));
static_assert(sizeof(TVFS_SearchRec) == 2 * sizeof(void*) + 1509);

// IVFSStream: the byte stream through which ReadFile and WriteFile move content. The host passes
// a stream over a memory buffer of its own; the stream does not own the buffer and lives at
// least for the duration of the call (plug-ins must not keep it). Results are S_OK_ on success,
// any other value on failure.

enum TVFSSeekOrigin : std::int32_t { kVfsSeekSet = 0, kVfsSeekCur = 1, kVfsSeekEnd = 2 };

struct IVFSStream : IInterface {
    // Reads up to count bytes at the position into buffer and advances it; *read (may be null)
    // receives the number read, 0 at the end.
    virtual HResult Read(void* buffer, std::uint32_t count, std::uint32_t* read) noexcept = 0;  // 3
    // Writes count bytes at the position, growing the stream as needed; *written may be null.
    virtual HResult Write(const void* buffer, std::uint32_t count,
                          std::uint32_t* written) noexcept = 0;  // 4
    // Moves the position; *newPosition (may be null) receives it. A position before 0 fails.
    virtual HResult Seek(std::int64_t offset, std::int32_t origin,
                         std::uint64_t* newPosition) noexcept = 0;  // 5
    // Sets the length; the position is kept (clamped to the new length).
    virtual HResult SetSize(std::uint64_t size) noexcept = 0;  // 6
    // Copies up to count bytes from the position to dest at its position; both advance.
    virtual HResult CopyTo(IVFSStream* dest, std::uint64_t count, std::uint64_t* read,
                           std::uint64_t* written) noexcept = 0;  // 7

protected:
    ~IVFSStream() = default;
};
QEV_DECLARE_IID(IVFSStream, 0x0C6E3B1D, 0x5F2A, 0x4C8E, 0x9A, 0x41, 0x3B, 0x7D, 0x52, 0xE8, 0x16,
                0xA4)

// IVirtualFileSystem: one storage (an operating-system folder tree, a design database).
//
// `name` is always the whole path as the host received it, drive part included ("Drive:\a\b",
// "C:\a", "\a"); each plug-in removes what it does not need. Texts passed in are never null
// unless stated. The object lives while references to it exist: the host holds one per drive
// mapping, one for the default file system and short-lived ones in search records.

struct IVirtualFileSystem : IInterface {
    // Creates the item named by the last part of name in the folder named by the rest. info
    // supplies Attributes (folder bit) and EditorName; on success the plug-in may write the new
    // item's ID and ParentID back. False when the folder is missing or the item cannot be made.
    virtual Bool32 CreateFile(const char* name, TVFSFileInfo* info) noexcept = 0;  // 3
    // Removes the item so that it can be restored (a plug-in without a recycle bin deletes it
    // for good, as DeleteFile).
    virtual Bool32 DeleteToRecycleBin(const char* name) noexcept = 0;  // 4
    // Removes the item for good (a folder with everything in it).
    virtual Bool32 DeleteFile(const char* name) noexcept = 0;  // 5
    // Ends a search: frees the state in searchRec->Handle and sets it to nullptr.
    virtual void FindClose(TVFS_SearchRec* searchRec) noexcept = 0;  // 6
    // Lists the folder named by pattern's path part, matching its last part ("*" any run of
    // characters, "?" one character, ignoring case). 0: an item was found and searchRec->Info
    // holds it; any other value: none. "." and ".." are never reported. attr is not used.
    virtual std::int32_t FindFirst(const char* pattern, std::int32_t attr,
                                   TVFS_SearchRec* searchRec) noexcept = 0;  // 7
    // The next item; same results as FindFirst.
    virtual std::int32_t FindNext(TVFS_SearchRec* searchRec) noexcept = 0;  // 8
    // Fills the masked fields of info; false (info untouched) when the item does not exist.
    virtual Bool32 GetFileInfo(const char* name, TVFSFileInfo* info, std::uint32_t maskLow,
                               std::uint32_t maskHigh) noexcept = 0;  // 9
    // The kind of file system: "DDBFS" or "OSFS".
    virtual const char* GetKind() noexcept = 0;  // 10
    // The operating-system path that holds the storage; empty text when there is none.
    virtual const char* GetExternalPath() noexcept = 0;  // 11
    // The connection string the object was made from (empty for the default file system).
    virtual const char* GetConnectionString() noexcept = 0;  // 12
    // Writes the item's whole content into dest at its position, then sets dest's position to 0.
    virtual Bool32 ReadFile(const char* name, IVFSStream* dest) noexcept = 0;  // 13
    // Moves the item: a design database takes target as the destination folder, an operating-
    // system folder as the new full path.
    virtual Bool32 MoveFile(const char* name, const char* target) noexcept = 0;  // 14
    // True when the item exists, file or folder.
    virtual Bool32 FileExists(const char* name) noexcept = 0;  // 15
    // Gives the item the new last part newName in the same folder (only the last part of
    // newName counts).
    virtual Bool32 RenameFile(const char* name, const char* newName) noexcept = 0;  // 16
    // Writes the target of a shortcut: the connection string of the file system that holds it
    // into connectionBuf and its path inside that file system into pathBuf, both caller
    // buffers of kVfsPathBufferSize bytes (empty text where nothing applies). An item that is
    // not a shortcut names itself.
    virtual Bool32 GetShortcutInfo(const char* name, char* connectionBuf,
                                   char* pathBuf) noexcept = 0;  // 17
    // Puts an item of the recycle bin back; pathBuf (caller's, kVfsPathBufferSize bytes, output
    // only) receives the restored path.
    virtual Bool32 RestoreFromRecycleBin(const char* name, char* pathBuf) noexcept = 0;  // 18
    // Replaces the item's content with the whole of source, read from its start.
    virtual Bool32 WriteFile(const char* name, IVFSStream* source) noexcept = 0;  // 19
    // Stores the masked fields of info (never ID).
    virtual Bool32 SetFileInfo(const char* name, const TVFSFileInfo* info, std::uint32_t maskLow,
                               std::uint32_t maskHigh) noexcept = 0;  // 20
    // Always false; kept for its position.
    virtual Bool32 Reserved21() noexcept = 0;  // 21
    // Turns the existing item name into a shortcut to targetPath in the file system of
    // targetConnection.
    virtual Bool32 MakeShortcut(const char* name, const char* targetConnection,
                                const char* targetPath) noexcept = 0;  // 22
    // True when the storage is reachable.
    virtual Bool32 IsConnected() noexcept = 0;  // 23

protected:
    ~IVirtualFileSystem() = default;
};
QEV_DECLARE_IID(IVirtualFileSystem, 0xFAAF0A76, 0x9B24, 0x48BF, 0x90, 0x5D, 0xA5, 0x0C, 0x99, 0x7D,
                0x4E, 0xF7)

// Ends the search a record still holds, through the object that made it (only that object knows
// what its Handle is), then releases and clears FileSystem. Nothing for a record whose FileSystem
// is empty. FindFirst on a record that was used before, and every caller that drops a record,
// go through here.
inline void CloseSearchThroughOwner(TVFS_SearchRec* searchRec) noexcept {
    if (!searchRec || !searchRec->FileSystem) return;
    IInterface* owner = searchRec->FileSystem;
    void* fs = nullptr;
    if (owner->QueryInterface(IID_IVirtualFileSystem, &fs) == S_OK_ && fs) {
        static_cast<IVirtualFileSystem*>(fs)->FindClose(searchRec);
        static_cast<IVirtualFileSystem*>(fs)->Release();
    }
    searchRec->FileSystem = nullptr;
    searchRec->Handle = nullptr;
    owner->Release();
}

// IVFSMappingForm: a small plug-in form with which a user picks what a drive maps onto. The ten
// operations of IExternalForm (slots 3-12), then the four below.

// Called with the new display name whenever it changes; context is the value given to
// SetOnChange. The text is valid only during the call.
using TVFSMappingChangeFunc = void (*)(void* context, const char* displayName);

struct IVFSMappingForm : IExternalForm {
    // Checks the entry; on failure shows the reason in a message box and returns false; on
    // success remembers the entry for next time and returns true.
    virtual Bool32 Validate() noexcept = 0;  // 13
    // A short name for the drive, taken from the entry; owned by the form.
    virtual const char* GetDisplayName() noexcept = 0;  // 14
    // The connection string for the entry; owned by the form.
    virtual const char* GetConnectionString() noexcept = 0;  // 15
    // Keeps the function called whenever the display name changes (nullptr: none). The form
    // does not own context; the caller keeps it valid until it sets another callback or
    // releases the form.
    virtual void SetOnChange(TVFSMappingChangeFunc callback, void* context) noexcept = 0;  // 16

protected:
    ~IVFSMappingForm() = default;
};
QEV_DECLARE_IID(IVFSMappingForm, 0x72A8953A, 0x8852, 0x4B7C, 0xB5, 0x64, 0x32, 0x50, 0x99, 0xB6,
                0x3F, 0x01)

// Plug-in exports, looked up by these names; every one is optional.

// The kind of storage, for people ("Operating System Folder"); static text of the library.
using TVirtualFileSystemTypeFunc = const char* (*)();
// Makes a file system for connectionString (empty text for the default file system; nullptr is
// treated as empty). Writes one reference or leaves *out nullptr when the storage cannot be
// reached.
using TVirtualFileSystemFactory = void (*)(IVirtualFileSystem** out, const char* connectionString);
// True when the string is one this plug-in serves (a case-sensitive prefix at position 0).
using TVFSIsValidConnectionStringFunc = Bool32 (*)(const char* connectionString);
// A form to pick an existing storage; one reference or nullptr.
using TVirtualFileSystemMappingFormFactory = void (*)(IVFSMappingForm** out);
// A form to name a new storage; one reference or nullptr.
using TVirtualFileSystemCreationFormFactory = void (*)(IVFSMappingForm** out);
// Creates a new, empty storage for the connection string; true on success.
using TCreateVirtualFileSystemFunc = Bool32 (*)(const char* connectionString);

constexpr const char* kVirtualFileSystemTypeFuncName = "VirtualFileSystemTypeFunc";
constexpr const char* kVirtualFileSystemFactoryName = "VirtualFileSystemFactory";
constexpr const char* kVFSIsValidConnectionStringFuncName = "VFSIsValidConnectionStringFunc";
constexpr const char* kVirtualFileSystemMappingFormFactoryName =
    "VirtualFileSystemMappingFormFactory";
constexpr const char* kVirtualFileSystemCreationFormFactoryName =
    "VirtualFileSystemCreationFormFactory";
constexpr const char* kCreateVirtualFileSystemFuncName = "CreateVirtualFileSystemFunc";

}  // namespace qev

// The exports as a plug-in defines them (each optional). Declared here so that a definition with
// the wrong signature fails to compile.
extern "C" {
QEV_EXPORT const char* VirtualFileSystemTypeFunc();
QEV_EXPORT void VirtualFileSystemFactory(qev::IVirtualFileSystem** out,
                                         const char* connectionString);
QEV_EXPORT qev::Bool32 VFSIsValidConnectionStringFunc(const char* connectionString);
QEV_EXPORT void VirtualFileSystemMappingFormFactory(qev::IVFSMappingForm** out);
QEV_EXPORT void VirtualFileSystemCreationFormFactory(qev::IVFSMappingForm** out);
QEV_EXPORT qev::Bool32 CreateVirtualFileSystemFunc(const char* connectionString);
}
