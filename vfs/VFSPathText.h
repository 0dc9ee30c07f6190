// Text functions of virtual-file-system paths: drive name, ":", "\", then the folders and the
// name. No file system is asked and the result code is untouched. The extract functions treat
// both "\" and the drive's ":" as separators. Only the first ":" with no "\" or "/" before it
// ends a drive name; any other ":" is a character of a name ("\home\with:colon\x").
#pragma once

#include <string>

namespace qev {

struct TVFSPathParts {
    std::string drive;
    std::string dir;
    std::string name;
};

// The text before the drive's ":"; empty when there is none or it is the first character. A
// one-letter drive counts ("C:\x" gives "C"); "\a\b:c" has no drive.
std::string VFS_ExtractFileDrive(const std::string& path);
// Drive as above; then the rest without one leading ":" and one leading "\", split into its
// directory part (no trailing "\") and its last part.
TVFSPathParts VFS_ProcessPath(const std::string& path);
// Up to and including the last "\" or ":".
std::string VFS_ExtractFilePath(const std::string& path);
// As VFS_ExtractFilePath without the final "\", unless it follows ":" or "\" ("D:\x" gives "D:\").
std::string VFS_ExtractFileDir(const std::string& path);
// After the last "\" or ":".
std::string VFS_ExtractFileName(const std::string& path);
// From the last "." of the name, dot included; empty when the name has none.
std::string VFS_ExtractFileExt(const std::string& path);
// "D", "D:" and "D:\" all give "D:\"; an empty drive gives "\".
std::string VFS_MakePath(const std::string& drive, const std::string& dir, const std::string& name);
std::string VFS_ChangeFileName(const std::string& path, const std::string& newName);
// The folder that holds path ("D:\a\b" gives "D:\a", "D:\a" gives "D:\", "D:\" stays).
std::string VFS_PreviousFolder(const std::string& path);
// The path inside the drive, without drive and leading "\".
std::string VFS_GetFullPathForFile(const std::string& path);
// "\" + dir + "\" + name ("D:\a\b" gives "\a\b").
std::string VFS_GetFullPathDisplay(const std::string& path);
// Both dir and name empty ("D:", "D:\", "\", "").
bool VFS_IsNullAddress(const std::string& path);
// Relative resolved against the folder of base; "..\" goes one folder up, never above the root.
std::string VFS_ExpandRelativePath(const std::string& base, const std::string& relative);
// Dest relative to the folder of base (shared leading folders ignoring case); dest unchanged
// when the drives differ.
std::string VFS_ExtractRelativePath(const std::string& base, const std::string& dest);
std::string IncludeTrailingBackslashVFS(const std::string& path);
std::string ExcludeTrailingBackslashVFS(const std::string& path);
// No ":" and no leading "\".
bool IsRelativeVFSPath(const std::string& path);

}  // namespace qev
