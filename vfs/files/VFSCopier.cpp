#include "VFSCopier.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "VFSItemIdentity.h"
#include "rtl/Rt_Util.h"
#include "rtl/TextRules.h"
#include "rtl/VfsPathMap.h"
#include "vfs/VFS.h"
#include "vfs/VFSMemoryStream.h"
#include "rtl/PathParts.h"

namespace qev {
namespace {

constexpr std::int32_t kFailed = 2;
constexpr std::int32_t kEveryAttribute = 63;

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

bool IsOsLink(const std::string& posix) {
    struct stat st {};
    return !posix.empty() && ::lstat(posix.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::optional<std::string> LinkText(const std::string& posix) {
    std::string text(4096, '\0');
    const ssize_t n = ::readlink(posix.c_str(), text.data(), text.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= text.size()) return std::nullopt;
    text.resize(static_cast<std::size_t>(n));
    return text;
}

// The full names of an operating-system folder, in name order. Listings cut names to what their
// record holds; a folder's copy must try every item by its real name. Names holding "\" cannot
// be written in a path of this system and are left out, as listings leave them out.
std::optional<std::vector<std::string>> OsFolderNames(const std::string& posix) {
    DIR* dir = posix.empty() ? nullptr : ::opendir(posix.c_str());
    if (!dir) return std::nullopt;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == ".." || name.find('\\') != std::string_view::npos) continue;
        names.emplace_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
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
    // A link is taken for what it is, never for what it points at: an operating-system link is
    // seen without following it, a shortcut by its attribute.
    isLink_ = (info.Attributes & kVfsAttrShortcut) != 0;
    if (IsOsFileSystem(sourceFS_.get()) && IsOsLink(PosixPathOf(sourcePath_))) {
        isLink_ = true;
        isSystem_ = false;
    }
    if (isLink_) isFolder_ = false;
    isRoot_ = isFolder_ && VFS_IsNullAddress(sourcePath_);
    return true;
}

void TVFSCopier::ChooseTargetName() {
    baseName_ = VFS_ExtractFileName(sourcePath_);
    const std::string base = WithoutSlashes(baseName_);
    const std::string sourceFolder = VFS_ExtractFilePath(sourcePath_);
    nameFromSource_ = targetName_.empty();
    // One folder has many spellings: "in its own folder" is asked of the storage.
    const bool sameFolder =
        !isRoot_ && SameFolder(sourceFS_.get(), sourceFolder, targetFS_.get(), targetFolder_);
    if (isMove_ && sameFolder) {
        targetName_ = base;
        alreadyInPlace_ = true;
        return;
    }
    std::string prefix, middle;
    if (targetName_.empty() && makeLink_) {
        prefix = "Shortcut ";
        middle = "to ";
    } else if (targetName_.empty() && sameFolder) {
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
    if (isSystem_) {
        refusedAsSystemItem_ = true;
        return false;
    }
    // Refused before anything is written: a folder never goes into itself or below itself,
    // however either path is spelled.
    if (isFolder_ &&
        FolderIsOrLiesBelow(targetFS_.get(), targetFolder_, sourceFS_.get(), sourcePath_))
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
    bool complete = true;
    if (isLink_) {
        // A link the target cannot hold is skipped: the job fails, the code stays clear, so the
        // walk through a folder goes on.
        if (!CopyLink()) {
            failures_.Note(sourcePath_);
            return false;
        }
    } else {
        if (!CopyItem()) {
            failures_.Note(sourcePath_);
            if (VFS_PeekIOResult() == 0) VFS_SetIOResult(kFailed);
            return false;
        }
        if (isFolder_ && !itemOnly_) complete = CopyFolderItems();
    }
    if (VFS_PeekIOResult() != 0) return false;
    // An item that did not arrive fails the job, and a move then keeps its source.
    if (!complete) return false;
    if (isMove_) {
        // Only a move whose target was made gives up its source.
        if (!VFS_IsValidPath(TargetPath())) return false;
        // A source its storage keeps (a read-only database, a protected item) leaves a copy,
        // not a move: the job fails, and both stay as they are.
        if (!sourceFS_->DeleteToRecycleBin(sourcePath_.c_str())) {
            VFS_SetIOResult(kFailed);
            return false;
        }
    }
    return true;
}

bool TVFSCopier::CopyLink() {
    const std::string targetPath = TargetPath();
    // A link never takes the place of an item that is there.
    if (VFS_IsValidPath(targetPath)) return false;
    std::string connection, path;
    const bool osLink = IsOsFileSystem(sourceFS_.get());
    if (osLink) {
        const std::string posix = PosixPathOf(sourcePath_);
        const std::optional<std::string> text = LinkText(posix);
        if (!text) return false;
        path = *text;
        // A database keeps no folder to resolve a relative link against.
        if (!targetIsOs_ && !path.empty() && path.front() != '/') {
            path = (std::filesystem::path(PosixParent(posix)) / path).lexically_normal().string();
            if (path.size() > 1 && path.back() == '/') path.pop_back();
        }
    } else if (!VFS_GetShortcutInfo(sourcePath_, connection, path)) {
        (void)VFS_IOResult();
        return false;
    }
    if (targetIsOs_) {
        // An operating-system folder holds links to operating-system paths only.
        return connection.empty() &&
               targetFS_->MakeShortcut(targetPath.c_str(), nullptr, path.c_str()) != 0;
    }
    TVFSFileInfo info{};
    (void)sourceFS_->GetFileInfo(sourcePath_.c_str(), &info, kVfsMaskAllButData, 0);
    VfsSetString(info.Name, targetName_);
    info.Attributes = kVfsAttrShortcut;
    if (osLink || import_) VfsSetString(info.EditorName, import_ ? "Text" : "TEXT");
    if (!targetFS_->CreateFile(targetPath.c_str(), &info)) return false;
    const char* targetConnection = connection.empty() ? nullptr : connection.c_str();
    std::string madeConnection, madePath;
    const bool made = targetFS_->MakeShortcut(targetPath.c_str(), targetConnection, path.c_str());
    // The shortcut must lead where the source led; one the target could only keep changed is
    // not made.
    if (made && VFS_GetShortcutInfo(targetPath, madeConnection, madePath) &&
        madeConnection == connection && madePath == path)
        return true;
    (void)VFS_IOResult();
    (void)targetFS_->DeleteFile(targetPath.c_str());
    return false;
}

bool TVFSCopier::CopyItem() {
    TVFSFileInfo info{};
    if (!sourceFS_->GetFileInfo(sourcePath_.c_str(), &info, kVfsMaskAllButData, 0)) return false;
    TVFSFileInfo target = info;
    VfsSetString(target.Name, targetName_);
    const std::string targetPath = TargetPath();

    {
        if (import_) VfsSetString(target.EditorName, "Text");
        // A design database knows a folder by its editor name: a folder stays a folder there,
        // whatever editor name its source reported or an import would give.
        if (isFolder_) VfsSetString(target.EditorName, "Folder");
        // The copy of a root is the target folder, named without its trailing "\".
        const std::string createPath = ExcludeTrailingBackslashVFS(targetPath);
        // A link where the item is to go would lead the write, or the folder's items, elsewhere.
        if (StandsOnLink(createPath)) return false;
        // The content is read before anything is made: an item that cannot be read leaves no
        // empty stand-in behind.
        std::string content;
        TVFSMemoryStream stream(content);
        if (!isFolder_ && !sourceFS_->ReadFile(sourcePath_.c_str(), &stream)) return false;
        const bool exists = VFS_IsValidPath(targetPath);
        // An existing file of an operating-system folder is replaced whole by the write below, so
        // that a failed copy leaves it as it was.
        const bool create =
            isFolder_ ? !exists : !(exists && targetIsOs_ && !VFS_IsDirectory(targetPath));
        (void)VFS_IOResult();
        VfsSetString(target.Name, VFS_ExtractFileName(createPath));
        if (create && !targetFS_->CreateFile(createPath.c_str(), &target)) return false;
        if (!isFolder_) {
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

bool TVFSCopier::StandsOnLink(const std::string& targetPath) const {
    return targetIsOs_ && IsOsLink(PosixPathOf(targetPath));
}

bool TVFSCopier::ExecuteItem() {
    itemOnly_ = true;
    return Execute();
}

namespace {

// The names of a folder's items: an operating-system folder by the full names of its entries,
// any other through the file system's listing. Nothing when the folder cannot be listed.
std::optional<std::vector<std::string>> ItemNames(IVirtualFileSystem* fs,
                                                  const std::string& folder) {
    if (IsOsFileSystem(fs)) return OsFolderNames(PosixPathOf(folder));
    std::vector<std::string> names;
    TVFS_SearchRec rec{};
    for (std::int32_t found = VFS_FindFirst(folder + "*", kEveryAttribute, rec); found == 0;
         found = VFS_FindNext(rec))
        names.emplace_back(VfsGetString(rec.Info.Name));
    VFS_FindClose(rec);
    return names;
}

}  // namespace

bool TVFSCopier::CopyFolderItems() {
    // The folders still to copy, each with the folder its copy went to. A list, not a recursion:
    // a tree of any depth is walked with the same stack.
    struct Pending {
        std::string source;  // with a trailing "\"
        std::string target;
    };
    std::vector<Pending> pending{{IncludeTrailingBackslashVFS(sourcePath_), TargetPath()}};
    while (!pending.empty()) {
        const Pending at = std::move(pending.back());
        pending.pop_back();
        const std::optional<std::vector<std::string>> names = ItemNames(sourceFS_.get(), at.source);
        if (!names) {
            failures_.Note(at.source);
            continue;
        }
        // Kept in listing order: the last pushed is walked first, so push in reverse.
        std::vector<Pending> folders;
        for (const std::string& name : *names) {
            // Each item is a plain copy, also when this job is a move or an import.
            TVFSCopier item(false, false, false, copyFlag_, at.source + name, at.target,
                            std::string());
            const bool arrived = item.ExecuteItem();
            // A failed item is counted and the walk goes on with the next one.
            (void)VFS_IOResult();
            if (!arrived) {
                // System items stay behind by design.
                if (!item.refusedAsSystemItem_) failures_.Note(at.source + name);
                continue;
            }
            if (item.isFolder_ && !item.isLink_)
                folders.push_back(
                    {IncludeTrailingBackslashVFS(item.sourcePath_), item.TargetPath()});
        }
        for (auto it = folders.rbegin(); it != folders.rend(); ++it) pending.push_back(*it);
    }
    return failures_.count == 0;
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

void VFS_CopyFileReport(const std::string& source, const std::string& destFolder, bool& failed,
                        std::string& newName, CopyFailures& failures) {
    TVFSCopier job(false, false, false, false, source, destFolder, std::string());
    Run(job, failed, newName);
    failures = job.Failures();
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
