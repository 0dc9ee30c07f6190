// File-name and file helpers that take both kinds of path: a path whose drive part names a mapped
// drive goes to the virtual file system, any other path to the operating system. Failures give
// 0, false or empty text; no error is passed on. Also the button-bitmap folder helpers and the
// primary mouse button of the window framework.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qev {

// Room GetPCharFromFile fills: this many bytes and a terminating zero.
constexpr std::size_t kPCharFileMax = 64000;

bool FileExistsSpecific(const std::string& path);
// A VFS path: its size (-1 when not found); an OS path: its size, 0 when missing.
std::int32_t GetFileSizeSpecific(const std::string& path);
void EraseFileSpecific(const std::string& path);
// The folder part with its trailing separator ("\", "/" or ":").
std::string ExtractFileDirFromPath(const std::string& path);
// The last part cut before its first ".".
std::string ExtractFileNameFromPath(const std::string& path);
// From the last "." of the last part, dot included.
std::string ExtractFileExtFromPath(const std::string& path);
std::string ExtractWholeFileNameFromPath(const std::string& path);
// Folder part + "*" + extension (".*" without one).
std::string ConvertFileNameToWildCard(const std::string& path);
// ext empty: the extension is removed (a name without one gets a "." at its end).
std::string ForceFileNameExtension(const std::string& path, const std::string& ext);
// False for missing files and VFS paths; else whether the file cannot be written.
bool IsFileReadOnlySpecific(const std::string& path);
// Renames an existing file to the back-up name (".SCH" gives ".~CH", no extension ".~"),
// replacing an older back-up.
void MakeNewBackUp(const std::string& path);
// Paths of 40 characters or more with four parts or more become first\second\..\last.
std::string FilePathInShort(const std::string& path);
// nameOnly 1: the last parts compared ignoring case; otherwise the whole texts.
bool SameFileNameSpecific(const std::string& a, const std::string& b, std::int32_t nameOnly);
// Up to kPCharFileMax bytes of the file and a zero after them; buffer holds kPCharFileMax + 1.
void GetPCharFromFile(char* buffer, const std::string& path);
// The file's whole content becomes text (editor name "Text" for a new file).
void SetFileFromPChar(const char* text, const std::string& path);
// The folder of the program + ExtractFileNameFromPath(name) in upper case.
std::string ConvertFileNameToExeFileName(const std::string& name);

// Unloads the module that the file name names, when that is allowed; the number of unload calls
// made, 0 when none. Without a remover installed, nothing is ever unloaded.
std::int32_t RemoveModuleFromMemory(const std::string& fileName);
// moduleName is ExtractFileNameFromPath of the caller's file name. The function returns the
// number of unloads done (0 or 1).
using ModuleRemover = std::function<std::int32_t(const std::string& moduleName)>;
void SetModuleRemover(ModuleRemover remover);

// The program's "System/Buttons/" folder, with its trailing separator.
std::string GetButtonsFolder();
// Name as it is when empty or an existing file; else the button bitmap found for it (files of
// the program's folders are found ignoring case), else the program folder's NAME.BMP.
std::string FindButtonBitmapFile(const std::string& name);
// The last part when the folder part is GetButtonsFolder(); else path.
std::string StripButtonsFolder(const std::string& path);

}  // namespace qev
