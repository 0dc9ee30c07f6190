// Safe replacement of files: every file the program writes goes through here.
#pragma once

#include <string>
#include <string_view>

namespace qev {

// Writes content to a temporary file beside path, flushes it to disk, then renames it over path
// and syncs the folder. The new file keeps the old one's owner, group and mode; when the owner
// cannot be kept (another user's file) nothing is replaced. On any failure the old file (if any)
// is left untouched, the temporary file is removed, false is returned and error (when given)
// says why.
bool WriteFileAtomically(const std::string& path, std::string_view content,
                         std::string* error = nullptr);

// Whether a file that exists may be replaced for the caller: it must be writable by the caller
// itself (a writable folder alone would let the rename through) and its mode must allow writing
// at all, which binds root too. A missing path is writable. Links are followed.
bool MayReplaceFile(const std::string& path);

// The same with a mode for the written file, whatever the old one had (mode 0600 for a file that
// holds a password).
bool WriteFileAtomically(const std::string& path, std::string_view content, std::string* error,
                         unsigned mode);

// A file of the user's own folder: as WriteFileAtomically, but when path is a symbolic link the
// file it leads to (through any chain of links) is replaced and the link stays. mode < 0: the
// old file's mode, else 0666 under the umask.
bool WriteUserFile(const std::string& path, std::string_view content, std::string* error = nullptr,
                   int mode = -1);

// Where path leads when it is a symbolic link (followed through a chain of at most 40); path
// itself when it is none; empty for a longer chain or a loop. The end need not exist.
[[nodiscard]] std::string FollowLinks(const std::string& path);

// Removes the temporary files that an interrupted write left in folder (names of the form
// <file>.tmp-XXXXXX, as WriteFileAtomically makes them; only plain files, never links). Called
// at start, before any file of the folder is written. Gives the number removed.
int RemoveStaleTemporaryFiles(const std::string& folder);

// Reads a whole file. false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& content, std::string* error = nullptr);

// Copies path to path + suffix (replacing an older backup) before a file that failed to load is
// overwritten; the copy gets the file's mode, or mode when that is given. false when the copy
// could not be made.
bool BackUpFile(const std::string& path, const std::string& suffix = ".bak",
                std::string* error = nullptr, int mode = -1);

// Test seam: when set, WriteFileAtomically calls it after writing this many bytes of the
// temporary file and fails there, as a full disk or a crash would. Negative: off.
void SetAtomicWriteFailureAfterBytesForTesting(long bytes);

}  // namespace qev
