/*
 * Buffers text between the caller and a TVFSFile that holds the whole file in memory. The record
 * carries function pointers: VFSAssign sets those for opening and closing, and opening chooses
 * Fill or Drain as the one that moves the buffer. Reading calls it when the buffer is used up,
 * writing when it is full. Written text thus passes from the buffer to the TVFSFile and from there
 * to the file system at the close, so an output file must be closed for its text to be stored.
 */
#include "VFSTextFile.h"

#include <algorithm>
#include <cstring>

#include "vfs/VFS.h"
#include "vfs/files/VFSFile.h"
#include "vfs/files/VFSFileContent.h"

namespace qev {
namespace {

constexpr std::int32_t kNotOpen = 103;
constexpr std::int32_t kNotInput = 104;
constexpr std::int32_t kNotOutput = 105;

// UserData is plain bytes, so the pointer is copied in and out rather than cast. It is null before
// the first open and after each close.
TVFSFile* FileOf(TVFSTextRec* t) {
    TVFSFile* f = nullptr;
    std::memcpy(&f, t->UserData, sizeof f);
    return f;
}

// Readers take BufEnd 0 together with code 0 as the end of the file. The code is only peeked at,
// so it stays set for the caller.
std::int32_t Fill(TVFSTextRec* t) {
    std::int32_t read = 0;
    VFSBlockRead(*FileOf(t), t->BufPtr, static_cast<std::int32_t>(t->BufSize), read);
    t->BufEnd = static_cast<std::uint32_t>(read);
    t->BufPos = 0;
    return VFS_PeekIOResult();
}

// The buffer counts as empty afterwards whatever the code, so text of a failed write is not
// offered again.
std::int32_t Drain(TVFSTextRec* t) {
    VFSBlockWriteRaw(*FileOf(t), t->BufPtr, static_cast<std::int32_t>(t->BufPos));
    t->BufPos = 0;
    return VFS_PeekIOResult();
}

std::int32_t NoFlush(TVFSTextRec*) { return 0; }

std::int32_t Close(TVFSTextRec* t) {
    TVFSFile* f = FileOf(t);
    if (!f) return 0;
    // Only an output file has buffered text to hand on; an input buffer holds what was read.
    if (t->InOutFunc == &Drain) Drain(t);
    VFSCloseFile(*f);
    const std::int32_t code = VFS_PeekIOResult();
    // A failed write-back kept the content; the device frees its file variable all the same
    // and reports the failure.
    delete f->Stream;
    delete f;
    // With the pointer zeroed, a second call returns 0 at the top and the next open makes a new
    // file variable and buffer.
    std::memset(t->UserData, 0, sizeof(TVFSFile*));
    delete[] t->BufPtr;
    t->BufPtr = nullptr;
    t->BufSize = 0;
    t->BufPos = t->BufEnd = 0;
    return code;
}

std::int32_t Open(TVFSTextRec* t) {
    TVFSFile* f = FileOf(t);
    if (!f) {
        f = new TVFSFile{};
        std::memcpy(t->UserData, &f, sizeof f);
        t->BufPtr = new char[kVfsTextBufferSize];
        t->BufSize = kVfsTextBufferSize;
        VFSAssignFile(*f, std::string(t->Name, strnlen(t->Name, sizeof t->Name)));
    }
    t->BufPos = t->BufEnd = 0;
    switch (t->Mode) {
        case kTextModeInput:
            t->InOutFunc = &Fill;
            t->FlushFunc = &NoFlush;
            VFS_Reset(*f);
            break;
        case kTextModeOutput:
            t->InOutFunc = &Drain;
            t->FlushFunc = &Drain;
            VFS_Rewrite(*f, "TEXT");
            break;
        // Appending loads the old content first and then moves to its end, so the new text follows
        // it and the close writes both.
        case kTextModeInOut:
            t->InOutFunc = &Drain;
            t->FlushFunc = &Drain;
            VFS_Reset(*f);
            VFS_Seek(*f, 0, 2);
            break;
        default: return kNotOpen;
    }
    return VFS_PeekIOResult();
}

// An open record is closed first and that result is dropped. When opening fails, CloseFunc frees
// the file variable and buffer that Open made, and the code of the open, not of this close, is
// returned.
std::int32_t OpenAs(TVFSTextRec& t, std::uint16_t mode) {
    if (t.Mode != kTextModeClosed) (void)TextClose(t);
    t.Mode = mode;
    const std::int32_t code = t.OpenFunc ? t.OpenFunc(&t) : kNotOpen;
    if (code != 0) {
        t.Mode = kTextModeClosed;
        if (t.CloseFunc) (void)t.CloseFunc(&t);
        return code;
    }
    // The append mode only chooses the branch in Open; TextWrite accepts nothing but the output
    // mode.
    if (mode == kTextModeInOut) t.Mode = kTextModeOutput;
    return 0;
}

}  // namespace

// The record may be uninitialised but must not be open: zeroing it would lose the only pointer to
// its file variable. Cutting the name to kNameSize - 1 bytes keeps a terminating zero.
void VFSAssign(TVFSTextRec& t, const std::string& name) {
    std::memset(&t, 0, sizeof t);
    const std::size_t n = std::min(name.size(), TVFSTextRec::kNameSize - 1);
    std::memcpy(t.Name, name.data(), n);
    t.Mode = kTextModeClosed;
    t.Flags = kTextFlagCrLf;
    t.OpenFunc = &Open;
    t.CloseFunc = &Close;
}

std::int32_t TextReset(TVFSTextRec& t) { return OpenAs(t, kTextModeInput); }
std::int32_t TextRewrite(TVFSTextRec& t) { return OpenAs(t, kTextModeOutput); }
std::int32_t TextAppend(TVFSTextRec& t) { return OpenAs(t, kTextModeInOut); }

std::int32_t TextWrite(TVFSTextRec& t, std::string_view text) {
    if (t.Mode == kTextModeClosed) return kNotOpen;
    if (t.Mode != kTextModeOutput || !t.BufPtr || !t.InOutFunc) return kNotOutput;
    // A full buffer is drained only when more text follows. With a 16-byte buffer holding 6 bytes,
    // a text of 25 puts in 10, drains, then puts in 15, which wait for a later drain or the close.
    while (!text.empty()) {
        if (t.BufPos >= t.BufSize) {
            if (const std::int32_t code = t.InOutFunc(&t)) return code;
        }
        const std::size_t n = std::min<std::size_t>(text.size(), t.BufSize - t.BufPos);
        std::memcpy(t.BufPtr + t.BufPos, text.data(), n);
        t.BufPos += static_cast<std::uint32_t>(n);
        text.remove_prefix(n);
    }
    return 0;
}

std::int32_t TextWriteLine(TVFSTextRec& t, std::string_view text) {
    if (const std::int32_t code = TextWrite(t, text)) return code;
    return TextWrite(t, (t.Flags & kTextFlagCrLf) ? "\r\n" : "\n");
}

// False with error 0 means the end of the file. "a\r\n\r\nb" gives "a", an empty line, "b" and
// then false: the line feed alone makes an empty line count, and a last line needs none. On a
// failed fill, line keeps what was read so far.
bool TextReadLine(TVFSTextRec& t, std::string& line, std::int32_t* error) {
    line.clear();
    auto fail = [&](std::int32_t code) {
        if (error) *error = code;
        return false;
    };
    if (error) *error = 0;
    if (t.Mode == kTextModeClosed) return fail(kNotOpen);
    if (t.Mode != kTextModeInput || !t.BufPtr || !t.InOutFunc) return fail(kNotInput);
    bool any = false;
    for (;;) {
        if (t.BufPos >= t.BufEnd) {
            if (const std::int32_t code = t.InOutFunc(&t)) return fail(code);
            if (t.BufEnd == 0) break;
        }
        const char c = t.BufPtr[t.BufPos++];
        any = true;
        if (c == '\n') break;
        line.push_back(c);
    }
    // Done after the loop, so it also works when the carriage return and line feed fell into
    // different buffer fills.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

// May fill the buffer to find out; those characters stay there for the next read. A failed fill
// counts as the end.
bool TextEOF(TVFSTextRec& t) {
    if (t.Mode != kTextModeInput || !t.InOutFunc) return true;
    if (t.BufPos < t.BufEnd) return false;
    if (t.InOutFunc(&t) != 0) return true;
    return t.BufEnd == 0;
}

std::int32_t TextClose(TVFSTextRec& t) {
    if (t.Mode == kTextModeClosed) return kNotOpen;
    // The record becomes closed even when this fails, since Close has freed the content by then; a
    // second close gives 103.
    const std::int32_t code = t.CloseFunc ? t.CloseFunc(&t) : 0;
    t.Mode = kTextModeClosed;
    return code;
}

}  // namespace qev
