// One copy, move, link, import or export of a file or folder between any two drives (the
// default file system included). Content goes through memory; a folder's items are copied one by
// one (an operating-system folder by the full names of its entries); a move sends its source to
// the recycle bin only once its target was made and everything arrived, and fails (code 2,
// both kept) when the source's storage will not give it up. Whether two paths name
// one folder is asked of the storage (VFSItemIdentity.h), never read from their texts. Links and
// shortcuts inside are never followed: each is copied as a link where the target can hold it
// with the same target, and otherwise skipped, which fails the job. A folder is walked without
// recursion, however deep; an item that cannot be read or written is counted and the walk goes
// on. Nothing is written through a link that stands in an operating-system target.
#pragma once

#include <string>
#include <vector>

#include "rtl/abi/ComPtr.h"
#include "vfs/abi/VirtualFileSystem.h"

namespace qev {

// The items of one job that did not arrive: how many, and the source paths of the first few.
struct CopyFailures {
    static constexpr std::size_t kNamed = 5;
    int count = 0;
    std::vector<std::string> first;
    void Note(const std::string& sourcePath) {
        ++count;
        if (first.size() < kNamed) first.push_back(sourcePath);
    }
};

class TVFSCopier {
public:
    // targetFolder gets a trailing "\"; every "/" is removed from targetName (empty: the copier
    // chooses). makeLink is ignored for a move. An empty targetFolder gives a job that Execute
    // refuses. Paths of the default file system may be written with "/" or "\".
    TVFSCopier(bool isMove, bool makeLink, bool import, bool copyFlag, const std::string& source,
               const std::string& targetFolder, const std::string& targetName);

    // Runs the job once. A drive's root ("D:\") is copied as the target folder itself: the
    // drive's items land in targetFolder. A move into the folder the source is in does nothing
    // and succeeds. false when it was refused (folder link, system item, folder into itself, a
    // root into its own drive or moved, empty target folder, an item name that cannot be a file
    // name) or failed, also when an item of a folder did not arrive (system items stay behind
    // without failing it); failures of drives, reads and writes also set code 2. options has no
    // effect.
    [[nodiscard]] bool Execute(const void* options = nullptr);

    // TargetFolder + TargetName.
    std::string TargetPath() const { return targetFolder_ + targetName_; }

    bool IsMove() const { return isMove_; }
    bool MakeLink() const { return makeLink_; }
    // After Execute: the items below a folder (or the item itself) that did not arrive. System
    // items, which stay behind by design, are not among them.
    const CopyFailures& Failures() const { return failures_; }

private:
    bool ResolveSource();
    void ChooseTargetName();
    bool TargetNameIsValid() const;
    bool CopyItem();
    bool CopyLink();
    bool CopyFolderItems();
    // Runs the job for one item of a folder walk: the item alone, never what a folder holds.
    bool ExecuteItem();
    bool StandsOnLink(const std::string& targetPath) const;

    bool isMove_;
    bool makeLink_;
    bool import_;
    bool copyFlag_;
    bool isFolder_ = false;
    bool isSystem_ = false;
    bool isLink_ = false;  // an operating-system link or a shortcut: copied as what it is
    bool refusedAsSystemItem_ = false;
    bool isRoot_ = false;  // the source is a drive's root ("D:\" or "D:")
    bool alreadyInPlace_ = false;
    bool targetIsOs_ = false;
    bool nameFromSource_ = false;
    bool itemOnly_ = false;  // one item of a folder walk: a folder's items are walked by the job
    CopyFailures failures_;
    std::string source_;
    std::string sourcePath_;
    std::string baseName_;  // the source's last part as read, before any "/" is removed
    std::string targetFolder_;
    std::string targetName_;
    ComPtr<IVirtualFileSystem> sourceFS_;
    ComPtr<IVirtualFileSystem> targetFS_;
};

// The entry functions: each makes one job, runs it and gives failed := not Execute and
// newName := the target path.
void VFS_CopyFileEx(const std::string& source, const std::string& destFolder, const void* options,
                    bool copyFlag, bool& failed, std::string& newName);
void VFS_CopyLinkEx(const std::string& source, const std::string& destFolder, const void* options,
                    bool copyFlag, bool& failed, std::string& newName);
void VFS_MoveFileEx(const std::string& source, const std::string& destFolder, const void* options,
                    bool copyFlag, bool& failed, std::string& newName);
void VFS_ImportFileEx(const std::string& source, const std::string& destFolder, const void* options,
                      bool copyFlag, bool import, bool makeLink, bool& failed,
                      std::string& newName);
// As VFS_CopyFileEx, and failures gets the items that did not arrive.
void VFS_CopyFileReport(const std::string& source, const std::string& destFolder, bool& failed,
                        std::string& newName, CopyFailures& failures);
// Copies source to the folder part of targetFile under targetFile's last part.
void VFS_ExportToFileEx(const std::string& source, const std::string& targetFile,
                        const void* options, bool copyFlag, bool& failed, std::string& newName);

std::string VFS_CopyFile(const std::string& source, const std::string& destFolder);
std::string VFS_CopyLink(const std::string& source, const std::string& destFolder);
std::string VFS_MoveFile(const std::string& source, const std::string& destFolder);
std::string VFS_ImportFile(const std::string& source, const std::string& destFolder, bool makeLink,
                           const void* options, bool import);
std::string VFS_ExportToFile(const std::string& source, const std::string& targetFile);

}  // namespace qev
