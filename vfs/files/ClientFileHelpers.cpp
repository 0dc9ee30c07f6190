/*
 * File helpers that take a path either on a virtual drive or in the operating system.
 * VFS_IsVFSFileName makes the choice: virtual paths go to the VFS_ calls, others are translated to
 * a POSIX path before a system call. After virtual file work VFS_IOResult is read and dropped, so
 * a caller learns of a failure only through the returned value, if there is one. The
 * path-splitting functions work on text alone, and the backup, wildcard and button bitmap helpers
 * are built from them.
 */
#include "ClientFileHelpers.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>

#include "rtl/VfsPathMap.h"
#include "rtl/Rt_Util.h"
#include "vfs/VFS.h"
#include "vfs/files/VFSFile.h"
#include "rtl/PathParts.h"

namespace qev {
namespace {

// The colon counts too, so "C:NAME.TXT" splits into "C:" and "NAME.TXT".
constexpr std::string_view kSeparators = "\\/:";

// Created on first use, so SetModuleRemover also works when called during the static
// initialisation of another source file.
ModuleRemover& Remover() {
    static ModuleRemover remover;
    return remover;
}

// The result is also the length of the folder part with its separator: 7 for "A:\DIR\F.TXT", 0
// when there is no separator, and the full length when the path ends with one.
std::size_t AfterLastSeparator(const std::string& path) {
    const auto cut = path.find_last_of(kSeparators);
    return cut == std::string::npos ? 0 : cut + 1;
}

// The position of the extension dot of the last part, npos when it has none.
std::size_t ExtensionDot(const std::string& path) {
    // The start of the last part is needed to reject dots in folder names: in "A.B\C" the dot is
    // at 1 and the last part starts at 4, so there is no extension.
    const std::size_t start = AfterLastSeparator(path);
    const auto dot = path.rfind('.');
    return (dot == std::string::npos || dot < start) ? std::string::npos : dot;
}

std::optional<std::string> Posix(const std::string& path) { return VfsToPosixPath(path); }

// The contents of st count only when this returns true; a path that has no POSIX form fails just
// like a missing file.
bool StatOs(const std::string& path, struct stat& st) {
    const auto posix = Posix(path);
    return posix && ::stat(posix->c_str(), &st) == 0;
}

// The program's own files are found ignoring case: the real name of the file, or nothing.
std::optional<std::string> FindFileIgnoringCase(const std::string& path) {
    const std::string folder = PosixFolderWithSlash(path);
    const std::string name(PosixNamePart(path));
    struct stat st {};
    // The exact spelling is tried first. It saves reading the folder and wins when several files
    // differ only in case.
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return path;
    // A bare name has an empty folder part, which opendir would reject, so the current folder is
    // read instead.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return std::nullopt;
    std::optional<std::string> found;
    while (dirent* e = ::readdir(dir)) {
        if (!SameTextNoCase(e->d_name, name)) continue;
        const std::string candidate = folder + e->d_name;
        // A folder or other non-file with a matching name is passed over and the search goes on.
        // Among several matching files the first one in directory order is taken.
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            found = candidate;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

}  // namespace

// For operating system paths only a regular file, or a link to one, counts; a folder gives false.
bool FileExistsSpecific(const std::string& path) {
    if (VFS_IsVFSFileName(path)) {
        const bool ok = VFS_IsValidPath(path);
        (void)VFS_IOResult();
        return ok;
    }
    struct stat st {};
    return StatOs(path, st) && S_ISREG(st.st_mode);
}

// Missing files and folders in the operating system give 0, the same as an empty file, so
// existence has to be tested separately.
std::int32_t GetFileSizeSpecific(const std::string& path) {
    if (VFS_IsVFSFileName(path)) {
        const std::int32_t size = VFS_FileSizeByName(path);
        (void)VFS_IOResult();
        return size;
    }
    struct stat st {};
    if (!StatOs(path, st) || !S_ISREG(st.st_mode)) return 0;
    // Limits the size to the 32-bit result: a file of 3,000,000,000 bytes gives 2147483647, where
    // a plain cast would give a negative number.
    return st.st_size > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(st.st_size);
}

void EraseFileSpecific(const std::string& path) {
    if (VFS_IsVFSFileName(path)) {
        (void)VFS_DeleteFile(path, false);
        (void)VFS_IOResult();
        return;
    }
    struct stat st {};
    const auto posix = Posix(path);
    // lstat looks at a link itself and not at its target, so a link is removed even if it is
    // broken or points to a folder, and the target stays. Real folders are left alone.
    if (posix && ::lstat(posix->c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
        (void)::unlink(posix->c_str());
}

// The closing separator is kept ("C:\A\B.TXT" gives "C:\A\"), so a name can be appended directly,
// and this part plus the whole file name is the original path again.
std::string ExtractFileDirFromPath(const std::string& path) {
    return path.substr(0, AfterLastSeparator(path));
}

std::string ExtractFileNameFromPath(const std::string& path) {
    const std::string last = ExtractWholeFileNameFromPath(path);
    // Cuts at the first dot, while the extension starts at the last one: "A.B.C" has the name "A"
    // and the extension ".C", and ".B" is in neither. Without a dot the whole last part is
    // returned.
    return last.substr(0, last.find('.'));
}

// The dot is part of the result, unlike the ext argument of ForceFileNameExtension, which is given
// without one.
std::string ExtractFileExtFromPath(const std::string& path) {
    const std::size_t dot = ExtensionDot(path);
    return dot == std::string::npos ? std::string() : path.substr(dot);
}

std::string ExtractWholeFileNameFromPath(const std::string& path) {
    return path.substr(AfterLastSeparator(path));
}

// "C:\A\B.TXT" becomes "C:\A\*.TXT", and "C:\A\B" becomes "C:\A\*.*".
std::string ConvertFileNameToWildCard(const std::string& path) {
    const std::string ext = ExtractFileExtFromPath(path);
    return ExtractFileDirFromPath(path) + "*" + (ext.empty() ? std::string(".*") : ext);
}

// Only the last extension is replaced: "A.B.TXT" with "BMP" gives "A.B.BMP", and "A" gives
// "A.BMP". An empty ext removes an existing extension together with its dot.
std::string ForceFileNameExtension(const std::string& path, const std::string& ext) {
    const std::size_t dot = ExtensionDot(path);
    if (dot != std::string::npos)
        return ext.empty() ? path.substr(0, dot) : path.substr(0, dot + 1) + ext;
    return path + "." + ext;
}

bool IsFileReadOnlySpecific(const std::string& path) {
    // Files on a virtual drive and missing files are reported as writable, without looking at any
    // permission.
    if (VFS_IsVFSFileName(path) || !FileExistsSpecific(path)) return false;
    const auto posix = Posix(path);
    return posix && IsFileReadOnly(*posix);
}

// The file is moved and not copied, so after a successful backup nothing is left under the old
// name until the caller writes it again.
void MakeNewBackUp(const std::string& path) {
    if (!FileExistsSpecific(path)) return;
    std::string ext = ExtractFileExtFromPath(path);
    // The tilde takes the place of the first letter: ".TXT" becomes "~XT", so "A.TXT" is kept as
    // "A.~XT". A one-letter extension, a lone dot or none at all gives just "~". The size test
    // also keeps substr(2) within the text.
    ext = ext.size() > 1 ? "~" + ext.substr(2) : std::string("~");
    const std::string backUp = ForceFileNameExtension(path, ext);
    // One backup is kept per file, so the previous one makes room before the rename.
    EraseFileSpecific(backUp);
    if (VFS_IsVFSFileName(path)) {
        // A mapped drive is renamed through its own file system; the operating system cannot reach it.
        (void)VFS_RenameFile(path, ExtractWholeFileNameFromPath(backUp));
        (void)VFS_IOResult();
        return;
    }
    const auto from = Posix(path);
    const auto to = Posix(backUp);
    if (from && to) (void)std::rename(from->c_str(), to->c_str());
}

// Shortens a path by replacing its middle with "..":
// "C:\Projects\Models\Airport\Terminal\Layout.txt" becomes "C:\Projects\..\Layout.txt". The result
// is for display, not for opening the file, and can still be long because the first parts and the
// name are kept whole.
std::string FilePathInShort(const std::string& path) {
    if (path.size() < 40) return path;
    // One backslash anywhere makes the backslash the separator for the whole path; forward slashes
    // then count as ordinary characters.
    const char sep = path.find('\\') != std::string::npos ? '\\' : '/';
    const auto first = path.find(sep);
    if (first == std::string::npos) return path;
    const auto second = path.find(sep, first + 1);
    if (second == std::string::npos) return path;
    const auto last = path.rfind(sep);
    // With three parts or fewer nothing stands between the second part and the last one.
    if (last == second) return path;
    return path.substr(0, second) + sep + ".." + path.substr(last);
}

// Only the value 1 compares the last parts alone; any other value compares the full texts. Neither
// path is looked up, so two spellings of one file's location can differ.
bool SameFileNameSpecific(const std::string& a, const std::string& b, std::int32_t nameOnly) {
    if (nameOnly == 1)
        return SameTextNoCase(ExtractWholeFileNameFromPath(a), ExtractWholeFileNameFromPath(b));
    return SameTextNoCase(a, b);
}

// The caller's buffer must hold kPCharFileMax + 1 bytes: up to kPCharFileMax from the file and the
// terminator. A longer file is cut there.
void GetPCharFromFile(char* buffer, const std::string& path) {
    if (!buffer) return;
    TVFSDefaultOpenModeScope mode(kVfsModeRead);
    TVFSFile f{};
    (void)VFSAssignFile(f, path);
    VFS_Reset(f);
    // Starts at 0 so that the terminator has a defined place, giving an empty text, if the read
    // delivers nothing.
    std::int32_t read = 0;
    VFSBlockRead(f, buffer, static_cast<std::int32_t>(kPCharFileMax), read);
    buffer[read] = '\0';
    VFSCloseFile(f);
    (void)VFS_IOResult();
}

void SetFileFromPChar(const char* text, const std::string& path) {
    TVFSDefaultOpenModeScope mode(kVfsModeWrite);
    TVFSFile f{};
    (void)VFSAssignFile(f, path);
    VFS_Rewrite(f, "Text");
    // A null text skips the write but not the rewrite, so it is handled like an empty text. The
    // terminator is not written to the file.
    if (text) VFSBlockWriteRaw(f, text, static_cast<std::int32_t>(std::strlen(text)));
    VFSCloseFile(f);
    // A failed write-back keeps the file variable open; its content is given up here.
    if (f.Stream) {
        (void)VFS_IOResult();
        // Read mode is set so that the second close has nothing to write back and can let go of
        // the stream.
        f.Mode = kVfsModeRead;
        VFSCloseFile(f);
    }
    (void)VFS_IOResult();
}

// Despite the name no extension is added: "C:\X\Tool.dll" becomes the program's folder followed by
// "TOOL".
std::string ConvertFileNameToExeFileName(const std::string& name) {
    // Only the name is upper-cased: the program's folder keeps its case on this system.
    return GetProgramFolder() + UpperCaseAscii(ExtractFileNameFromPath(name));
}

std::int32_t RemoveModuleFromMemory(const std::string& fileName) {
    const std::string name = ExtractFileNameFromPath(fileName);
    // Returns 0 when no remover has been set or the path has no name part, so this can be called
    // before SetModuleRemover.
    if (name.empty() || !Remover()) return 0;
    // The remover receives the bare name, without folder or extension: "C:\X\Tool.dll" is passed
    // as "Tool".
    return Remover()(name);
}

void SetModuleRemover(ModuleRemover remover) { Remover() = std::move(remover); }

// Joined as plain text, so it relies on GetProgramFolder ending with a slash.
std::string GetButtonsFolder() { return GetProgramFolder() + "System/Buttons/"; }

// Tries three places after the name itself. For "X\open.ico" these are "open.BMP" in the buttons
// folder, then "OPEN" and "OPEN.BMP" in the program's folder, each ignoring case. The spelling
// found on disk is returned.
std::string FindButtonBitmapFile(const std::string& name) {
    if (name.empty() || FileExistsSpecific(name)) return name;
    const std::string first =
        GetButtonsFolder() + ForceFileNameExtension(ExtractWholeFileNameFromPath(name), "BMP");
    if (auto found = FindFileIgnoringCase(first)) return *found;
    // Going through the first candidate changes the folder as well: the buttons folder and the
    // extension are dropped, leaving the upper-case name in the program's folder.
    const std::string second = ConvertFileNameToExeFileName(first);
    if (auto found = FindFileIgnoringCase(second)) return *found;
    const std::string third = ForceFileNameExtension(second, "BMP");
    if (auto found = FindFileIgnoringCase(third)) return *found;
    // Reached when nothing was found, so a returned path is no proof that the file exists.
    return third;
}

// Only a file directly in the buttons folder loses its folder, and the comparison is exact in
// case; other paths come back unchanged. A stripped bitmap name can be found again through
// FindButtonBitmapFile, which looks in that folder first unless the bare name exists by itself.
std::string StripButtonsFolder(const std::string& path) {
    return ExtractFileDirFromPath(path) == GetButtonsFolder() ? ExtractWholeFileNameFromPath(path)
                                                              : path;
}

}  // namespace qev
