// TOSFileSystem: IVirtualFileSystem over the operating system's files and folders. Every path
// it gets is an operating-system path written the virtual file system's way (see OsPathMap.h);
// the folder of its connection string is not put in front of paths. No recycle bin and no fields
// beyond what the operating system keeps; MakeShortcut makes a link of the operating system to
// an operating-system path (no connection) where nothing stands yet.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

#include "rtl/Interfaced.h"
#include "vfs/abi/VirtualFileSystem.h"

namespace qev {

struct OsSearch;

class TOSFileSystem final : public TInterfacedObject<IVirtualFileSystem> {
public:
    static constexpr const char* kKind = "OSFS";
    static constexpr const char* kConnectionPrefix = "OSFS>";
    static constexpr const char* kTypeName = "Operating System Folder";

    // Starts with no reference; the creator takes the first.
    explicit TOSFileSystem(std::string connectionString);

    Bool32 CreateFile(const char* name, TVFSFileInfo* info) noexcept override;
    Bool32 DeleteToRecycleBin(const char* name) noexcept override;
    Bool32 DeleteFile(const char* name) noexcept override;
    void FindClose(TVFS_SearchRec* searchRec) noexcept override;
    std::int32_t FindFirst(const char* pattern, std::int32_t attr,
                           TVFS_SearchRec* searchRec) noexcept override;
    std::int32_t FindNext(TVFS_SearchRec* searchRec) noexcept override;
    Bool32 GetFileInfo(const char* name, TVFSFileInfo* info, std::uint32_t maskLow,
                       std::uint32_t maskHigh) noexcept override;
    const char* GetKind() noexcept override;
    const char* GetExternalPath() noexcept override;
    const char* GetConnectionString() noexcept override;
    Bool32 ReadFile(const char* name, IVFSStream* dest) noexcept override;
    Bool32 MoveFile(const char* name, const char* target) noexcept override;
    Bool32 FileExists(const char* name) noexcept override;
    Bool32 RenameFile(const char* name, const char* newName) noexcept override;
    Bool32 GetShortcutInfo(const char* name, char* connectionBuf, char* pathBuf) noexcept override;
    Bool32 RestoreFromRecycleBin(const char* name, char* pathBuf) noexcept override;
    Bool32 WriteFile(const char* name, IVFSStream* source) noexcept override;
    Bool32 SetFileInfo(const char* name, const TVFSFileInfo* info, std::uint32_t maskLow,
                       std::uint32_t maskHigh) noexcept override;
    Bool32 Reserved21() noexcept override;
    Bool32 MakeShortcut(const char* name, const char* targetConnection,
                        const char* targetPath) noexcept override;
    Bool32 IsConnected() noexcept override;

private:
    ~TOSFileSystem() override;

    std::string connectionString_;
    std::unordered_set<OsSearch*> searches_;  // the searches this object made and still owns
};

// The prefix test of the plug-in: case-sensitive, at the very start.
bool IsOSFileSystemConnectionString(const char* connectionString);

}  // namespace qev
