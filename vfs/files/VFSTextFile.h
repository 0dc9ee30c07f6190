// Text files on the virtual file system: a text-file record of the caller's, driven by a small
// text run-time (reset, rewrite, append, line reading and writing, close) through the device
// functions VFSAssign installs in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "vfs/abi/VFSFileRecords.h"

namespace qev {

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
