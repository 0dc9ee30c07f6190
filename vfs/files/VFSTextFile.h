// Text files on the virtual file system: a text-file record of the caller's, driven by a small
// text run-time (reset, rewrite, append, line reading and writing, close) through the device
// functions VFSAssign installs in it.
//
// The record keeps the classic layout with its fields in order; on 64-bit systems its five
// addresses take 8 bytes each, so it is 488 bytes (16-bit systems' 460 does not apply).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qev {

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

// Size of the device's buffer.
constexpr std::uint32_t kVfsTextBufferSize = 32768;

// Makes t a closed text file of the virtual file system named name (cut to 259 bytes): the record
// is zero-filled first, so t may be uninitialised. Lines are written with carriage return and
// line feed; a new file gets the editor name "TEXT".
void VFSAssign(TVFSTextRec& t, const std::string& name);

// The text run-time. Each returns 0 or the error of the device; reading and writing a record
// that is not open in the right mode gives 103 (not open) or 104/105 (not open for input/output).
std::int32_t TextReset(TVFSTextRec& t);
std::int32_t TextRewrite(TVFSTextRec& t);
std::int32_t TextAppend(TVFSTextRec& t);
std::int32_t TextWrite(TVFSTextRec& t, std::string_view text);
std::int32_t TextWriteLine(TVFSTextRec& t, std::string_view text);
// One line without its end (line feed, or carriage return and line feed). false at the end of the
// file with nothing read, or on an error (error then receives it).
bool TextReadLine(TVFSTextRec& t, std::string& line, std::int32_t* error = nullptr);
bool TextEOF(TVFSTextRec& t);
std::int32_t TextClose(TVFSTextRec& t);

}  // namespace qev
