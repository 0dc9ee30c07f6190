#include "VFSCopier.h"

#include <algorithm>
#include <filesystem>

#include "rtl/Rt_Util.h"
#include "vfs/VFS.h"
#include "vfs/VFSMemoryStream.h"
#include "rtl/TextRules.h"

namespace qev {
namespace {

constexpr std::int32_t kFailed = 2;
constexpr std::int32_t kEveryAttribute = 63;

bool IsOsFileSystem(IVirtualFileSystem* fs) {
    const char* kind = fs ? fs->GetKind() : nullptr;
    return kind && std::string_view(kind) == "OSFS";
}

// Paths of the default file system arrive in either form; the copier works in the "\" form.
std::string NormalisedPath(const std::string& path) {
    if (VFS_IsVFSFileName(path)) return path;
    std::string s = path;
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
}

std::string WithoutSlashes(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '/'), s.end());
    return s;
}

}  // namespace

TVFSCopier::TVFSCopier(bool isMove, bool makeLink, bool import, bool copyFlag,
                       const std::string& source, const std::string& targetFolder,
                       const std::string& targetName)
    : isMove_(isMove),
      makeLink_(makeLink && !isMove),
      import_(import),
      copyFlag_(copyFlag),
      source_(NormalisedPath(source)),
      targetFolder_(NormalisedPath(targetFolder)),
      targetName_(WithoutSlashes(targetName)) {
    if (!targetFolder_.empty() && targetFolder_.back() != '\\') targetFolder_ += '\\';
}

bool TVFSCopier::SameFolderText(const std::string& a, const std::string& b) const {
    // Operating-system folders differ by case on this system; design databases ignore it.
    return targetIsOs_ ? a == b : SameTextNoCase(a, b);
}

bool TVFSCopier::ResolveSource() {
    sourcePath_ = source_;
    if (IsRelativeVFSPath(source_)) {
        const char* external = targetFS_->GetExternalPath();
        std::error_code ec;
        std::filesystem::path folder = (external && *external)
                                           ? std::filesystem::path(external).parent_path()
                                           : std::filesystem::current_path(ec);
        std::string relative = source_;
        std::replace(relative.begin(), relative.end(), '\\', '/');
        sourcePath_ = NormalisedPath((folder / relative).lexically_normal().string());
    }
    sourceFS_ = GetFileSystemForPath(sourcePath_);
    if (!sourceFS_) return false;
    TVFSFileInfo info{};
    (void)sourceFS_->GetFileInfo(sourcePath_.c_str(), &info, kVfsMaskAttributes, 0);
    isFolder_ = (info.Attributes & kVfsAttrFolder) != 0;
    isSystem_ = (info.Attributes & kVfsAttrSystem) != 0;
    isRoot_ = isFolder_ && VFS_IsNullAddress(sourcePath_);
    return true;
}

void TVFSCopier::ChooseTargetName() {
    baseName_ = VFS_ExtractFileName(sourcePath_);
    const std::string base = WithoutSlashes(baseName_);
    const std::string sourceFolder = VFS_ExtractFilePath(sourcePath_);
    nameFromSource_ = targetName_.empty();
    if (isMove_ && SameFolderText(sourceFolder, targetFolder_)) {
        targetName_ = base;
        alreadyInPlace_ = true;
        return;
    }
    std::string prefix, middle;
    if (targetName_.empty() && makeLink_) {
        prefix = "Shortcut ";
        middle = "to ";
    } else if (targetName_.empty() && SameFolderText(sourceFolder, targetFolder_)) {
        prefix = "Copy ";
        middle = "of ";
    }
    if (prefix.empty()) {
        if (targetName_.empty()) targetName_ = base;
        return;
    }
    targetName_ = prefix + middle + base;
    for (int n = 1; VFS_IsValidPath(TargetPath()); ++n)
        targetName_ = prefix + "(" + IntToString(n) + ") " + middle + base;
}

bool TVFSCopier::TargetNameIsValid() const {
    // The name comes from the source's storage, which may be a database someone else made: it
    // must name an item inside the target folder.
    auto plain = [](std::string_view name) {
        return !name.empty() && name != "." && name != ".." &&
               name.find_first_of(std::string_view("\\:\0", 3)) == std::string_view::npos;
    };
    // A root has no name of its own: its copy is the target folder itself.
    if (isRoot_ && nameFromSource_ && targetName_.empty()) return true;
    if (!plain(targetName_)) return false;
    // On an operating-system folder a "/" would be a separator: a source name holding one is
    // refused rather than silently changed.
    if (targetIsOs_ && nameFromSource_ && baseName_.find('/') != std::string::npos) return false;
    return true;
}

bool TVFSCopier::Execute(const void*) {
    (void)VFS_IOResult();
    if (targetFolder_.empty()) return false;
    targetFS_ = GetFileSystemForPath(targetFolder_);
    if (!targetFS_) return false;
    targetIsOs_ = IsOsFileSystem(targetFS_.get());
    if (!ResolveSource()) return false;

    if (isFolder_ && makeLink_) return false;
    if (isSystem_) return false;
    if (isFolder_ && StartsWithNoCase(targetFolder_, IncludeTrailingBackslashVFS(sourcePath_)))
        return false;
    // A root cannot be given up after its copy.
    if (isRoot_ && isMove_) return false;

    ChooseTargetName();
    if (!TargetNameIsValid()) {
        VFS_SetIOResult(kFailed);
        return false;
    }
    if (alreadyInPlace_) return true;
    if (makeLink_) {
        VFS_MakeShortCut(TargetPath(), source_);
        return true;
    }
    if (!CopyItem()) {
        if (VFS_PeekIOResult() == 0) VFS_SetIOResult(kFailed);
        return false;
    }
    bool complete = true;
    if (isFolder_) complete = CopyFolderItems();
    if (VFS_PeekIOResult() != 0) return false;
    if (isMove_) {
        // Only a move whose every item arrived gives up its source.
        if (!complete) return false;
        (void)sourceFS_->DeleteToRecycleBin(sourcePath_.c_str());
    }
    return true;
}

bool TVFSCopier::CopyItem() {
    TVFSFileInfo info{};
    if (!sourceFS_->GetFileInfo(sourcePath_.c_str(), &info, kVfsMaskAllButData, 0)) return false;
    TVFSFileInfo target = info;
    VfsSetString(target.Name, targetName_);
    const std::string targetPath = TargetPath();

    if (info.Attributes & kVfsAttrShortcut) {
        VFS_MakeShortCut(targetPath, source_);
    } else {
        if (import_) VfsSetString(target.EditorName, "Text");
        // A design database knows a folder by its editor name: a folder stays a folder there,
        // whatever editor name its source reported or an import would give.
        if (isFolder_) VfsSetString(target.EditorName, "Folder");
        const bool exists = VFS_IsValidPath(targetPath);
        // An existing file of an operating-system folder is replaced whole by the write below, so
        // that a failed copy leaves it as it was.
        const bool create =
            isFolder_ ? !exists : !(exists && targetIsOs_ && !VFS_IsDirectory(targetPath));
        (void)VFS_IOResult();
        // The copy of a root is the target folder, named without its trailing "\".
        const std::string createPath = ExcludeTrailingBackslashVFS(targetPath);
        VfsSetString(target.Name, VFS_ExtractFileName(createPath));
        if (create && !targetFS_->CreateFile(createPath.c_str(), &target)) return false;
        if (!isFolder_) {
            std::string content;
            TVFSMemoryStream stream(content);
            if (!sourceFS_->ReadFile(sourcePath_.c_str(), &stream)) return false;
            (void)stream.Seek(0, kVfsSeekSet, nullptr);
            if (!targetFS_->WriteFile(targetPath.c_str(), &stream)) return false;
        }
    }
    if (VFS_PeekIOResult() == 0 && !isFolder_) {
        TVFSFileInfo modified{};
        modified.Modified = info.Modified;
        (void)targetFS_->SetFileInfo(targetPath.c_str(), &modified, kVfsMaskModified, 0);
    }
    return true;
}

bool TVFSCopier::CopyFolderItems() {
    TVFS_SearchRec rec{};
    const std::string folder = IncludeTrailingBackslashVFS(sourcePath_);
    const std::string into = TargetPath();
    bool complete = true;
    std::int32_t found = VFS_FindFirst(folder + "*", kEveryAttribute, rec);
    while (found == 0) {
        bool failed = false;
        std::string newName;
        VFS_CopyFileEx(folder + std::string(VfsGetString(rec.Info.Name)), into, nullptr, copyFlag_,
                       failed, newName);
        if (failed) complete = false;
        if (VFS_PeekIOResult() != 0) break;
        found = VFS_FindNext(rec);
    }
    VFS_FindClose(rec);
    return complete;
}

namespace {

void Run(TVFSCopier& job, bool& failed, std::string& newName) {
    failed = !job.Execute();
    newName = job.TargetPath();
}

}  // namespace

void VFS_CopyFileEx(const std::string& source, const std::string& destFolder, const void*,
                    bool copyFlag, bool& failed, std::string& newName) {
    TVFSCopier job(false, false, false, copyFlag, source, destFolder, std::string());
    Run(job, failed, newName);
}

void VFS_CopyLinkEx(const std::string& source, const std::string& destFolder, const void*,
                    bool copyFlag, bool& failed, std::string& newName) {
    TVFSCopier job(false, true, false, copyFlag, source, destFolder, std::string());
    Run(job, failed, newName);
}

void VFS_MoveFileEx(const std::string& source, const std::string& destFolder, const void*,
                    bool copyFlag, bool& failed, std::string& newName) {
    TVFSCopier job(true, false, false, copyFlag, source, destFolder, std::string());
    Run(job, failed, newName);
}

void VFS_ImportFileEx(const std::string& source, const std::string& destFolder, const void*,
                      bool copyFlag, bool import, bool makeLink, bool& failed,
                      std::string& newName) {
    TVFSCopier job(false, makeLink, import, copyFlag, source, destFolder, std::string());
    Run(job, failed, newName);
}

void VFS_ExportToFileEx(const std::string& source, const std::string& targetFile, const void*,
                        bool copyFlag, bool& failed, std::string& newName) {
    const std::string target = NormalisedPath(targetFile);
    TVFSCopier job(false, false, false, copyFlag, source, VFS_ExtractFilePath(target),
                   VFS_ExtractFileName(target));
    Run(job, failed, newName);
}

std::string VFS_CopyFile(const std::string& source, const std::string& destFolder) {
    bool failed = false;
    std::string newName;
    VFS_CopyFileEx(source, destFolder, nullptr, false, failed, newName);
    return newName;
}

std::string VFS_CopyLink(const std::string& source, const std::string& destFolder) {
    bool failed = false;
    std::string newName;
    VFS_CopyLinkEx(source, destFolder, nullptr, false, failed, newName);
    return newName;
}

std::string VFS_MoveFile(const std::string& source, const std::string& destFolder) {
    bool failed = false;
    std::string newName;
    VFS_MoveFileEx(source, destFolder, nullptr, false, failed, newName);
    return newName;
}

std::string VFS_ImportFile(const std::string& source, const std::string& destFolder, bool makeLink,
                           const void* options, bool import) {
    bool failed = false;
    std::string newName;
    VFS_ImportFileEx(source, destFolder, options, false, import, makeLink, failed, newName);
    return newName;
}

std::string VFS_ExportToFile(const std::string& source, const std::string& targetFile) {
    bool failed = false;
    std::string newName;
    VFS_ExportToFileEx(source, targetFile, nullptr, false, failed, newName);
    return newName;
}

}  // namespace qev
