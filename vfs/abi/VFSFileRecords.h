// The two file records that servers and plug-ins hand to the program's VFSAPI_ exports by
// address: the file variable and the text-file record. Both are the caller's memory; the program
// fills them and keeps nothing of them beyond what is said here.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qev {

// Open modes of a file variable.
constexpr std::int32_t kVfsModeRead = 0;
constexpr std::int32_t kVfsModeWrite = 1;
constexpr std::int32_t kVfsModeReadWrite = 2;

class TVFSFileContent;

// The file variable, allocated by its caller (also across the program's flat exports) and
// passed by address. Stream is made by VFSAssignFile and freed by VFSCloseFile; it is opaque.
// A file variable that is assigned but never closed keeps its memory and writes nothing.
// On 64-bit systems Stream takes 8 bytes, so the record is 1036 bytes.
#pragma pack(push, 1)
struct TVFSFile {
    static constexpr std::size_t kNameSize = 1024;  // at most 1023 bytes and the terminator
    TVFSFileContent* Stream;
    std::int32_t Mode;
    char Name[kNameSize];
};
#pragma pack(pop)
static_assert(offsetof(TVFSFile, Mode) == sizeof(void*));
static_assert(offsetof(TVFSFile, Name) == sizeof(void*) + 4);
static_assert(sizeof(TVFSFile) == sizeof(void*) + 4 + 1024);

// The text-file record keeps the classic layout with its fields in order; on 64-bit systems its
// five addresses take 8 bytes each, so it is 488 bytes (16-bit systems' 460 does not apply).
struct TVFSTextRec;
// A device function: 0 on success, else an error code (the VFS result code for this device).
using TVFSTextFunc = std::int32_t (*)(TVFSTextRec* t);

constexpr std::uint16_t kTextModeClosed = 0xD7B0;
constexpr std::uint16_t kTextModeInput = 0xD7B1;
constexpr std::uint16_t kTextModeOutput = 0xD7B2;
constexpr std::uint16_t kTextModeInOut = 0xD7B3;
constexpr std::uint16_t kTextFlagCrLf = 0x1;  // lines end with carriage return and line feed

struct TVFSTextRec {
    static constexpr std::size_t kNameSize = 260;
    std::int32_t Handle;
    std::uint16_t Mode;
    std::uint16_t Flags;
    std::uint32_t BufSize;
    std::uint32_t BufPos;
    std::uint32_t BufEnd;
    char* BufPtr;
    TVFSTextFunc OpenFunc;
    TVFSTextFunc InOutFunc;
    TVFSTextFunc FlushFunc;
    TVFSTextFunc CloseFunc;
    unsigned char UserData[32];  // the device keeps the address of its file variable in front
    char Name[kNameSize];
    char Buffer[128];  // not used by the virtual-file-system device
};
static_assert(offsetof(TVFSTextRec, Mode) == 4);
static_assert(offsetof(TVFSTextRec, BufEnd) == 16);
static_assert(offsetof(TVFSTextRec, BufPtr) == 24 || sizeof(void*) == 4);
static_assert(sizeof(TVFSTextRec) == 488 || sizeof(void*) == 4);

}  // namespace qev
