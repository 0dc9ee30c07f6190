// TDDBFileSystem: a design database seen as a drive. Every operation of IVirtualFileSystem works
// on the one table Items through the engine layer; paths resolve to row IDs with one select and
// a small tree; contents over 1024 bytes are stored as zlib streams; deletion goes to the
// recycle bin; shortcuts are rows that name a target.
#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "plugins/vault/engine/DBEngine.h"
#include "plugins/vault/engine/VaultSettings.h"
#include "plugins/vault/format/Compression.h"
#include "plugins/vault/fs/DDBRows.h"
#include "plugins/vault/fs/IdleWork.h"
#include "rtl/Interfaced.h"
#include "vfs/abi/VirtualFileSystem.h"

namespace qev {

struct VaultSearch;

// The stored content of a row as the engine holds it: valid until the next statement of the file
// system that read it.
struct TStoredContent {
    std::span<const std::uint8_t> Data;
    std::int32_t Attributes = 0;
    // The length of the content before compression, when the row records it (0: not known).
    std::int64_t ContentSize = 0;
};

class TDDBFileSystem final : public TInterfacedObject<IVirtualFileSystem> {
public:
    // Connects to the database named by connectionString from its seventh character on. The
    // Accessed stamps of reads are written through the idle work that idleWork makes, if any.
    explicit TDDBFileSystem(std::string connectionString, const TIdleWorkFactory& idleWork = {});
    // Over a connection made elsewhere (nullptr: not connected).
    TDDBFileSystem(std::string connectionString, std::unique_ptr<TDBEConnection> connection,
                   const TIdleWorkFactory& idleWork = {});
    ~TDDBFileSystem() override;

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

    // Own operations; each reports failure by its result (statement errors never escape).
    virtual bool InsertItem(std::int32_t parentID, TVFSFileInfo& info);
    virtual bool MoveItemToRecycleBin(std::int32_t id, const std::string& originalFolder);
    virtual bool RestoreItem(std::int32_t id, std::string& path);
    virtual bool DeleteRow(std::int32_t id);
    virtual bool ReparentItem(std::int32_t id, std::int32_t newParentID, const std::string& name);
    virtual bool RenameItem(std::int32_t id, const std::string& newName);
    virtual bool ReadRow(std::int32_t id, TVFSFileInfo& info, std::uint32_t mask);
    // The stored content of the row with its Attributes (and its length before compression).
    virtual bool ReadData(std::int32_t id, TStoredContent& content);
    // Content, its stored length, the Attributes and Modified in one statement, with the length
    // before compression (contentSize) where the database has room for it.
    virtual bool WriteData(std::int32_t id, const std::vector<std::uint8_t>& data,
                           std::int32_t attributes, std::int64_t contentSize);

    // The row ID of the item at path (the root is 1), or -1.
    std::int32_t ResolvePath(const std::string& path);
    // "\a\b" of the item with id, or empty text (the root, a missing row, a loop, a bad name).
    std::string GetItemPath(std::int32_t id);
    bool UpdateRow(std::int32_t id, const TVFSFileInfo& info, std::uint32_t mask);
    // ID of the child of parentID named name (ignoring case), or -1.
    std::int32_t FindChild(std::int32_t parentID, const std::string& name);

    // Writes the Accessed stamps that reads have left waiting, in one transaction, unless the
    // database file has lost its write permission since it was connected. Reads record their
    // stamp (the latest one per item) instead of committing an update each. The stamps are
    // written by the idle work once the program is back in its event loop kAccessedDelay after
    // the first of them (or when it is about to quit), at a read once the oldest has waited
    // kAccessedLongest or kAccessedBatch are waiting, and when the object goes. An explicit write
    // of an item's Accessed replaces its waiting stamp; other writes leave the stamps waiting.
    // Until then this object reports the waiting stamps as the items' Accessed. A crash loses
    // only stamps.
    void WriteAccessedStamps();
    std::size_t WaitingAccessedStamps() const { return accessed_.size(); }
    static constexpr std::chrono::milliseconds kAccessedDelay{1000};
    static constexpr std::chrono::milliseconds kAccessedLongest{10000};
    static constexpr std::size_t kAccessedBatch = 20000;

    // The column "ContentSize" (the length of a content before compression) exists: compressed
    // contents then inflate in one pass into storage of their exact size.
    bool RecordsContentSize() const { return recordsContentSize_; }

    const std::string& DatabasePath() const { return databasePath_; }
    TDBEConnection* Connection() const { return connection_.get(); }

private:
    // A prepared statement for sql, kept for the object's life (IDs and names are parameters,
    // so the set of texts is small).
    TDBEQuery& Query(const std::string& sql);
    // False when the database file cannot be written now (its write permission bits are gone).
    bool DatabaseFileWritable() const;
    // The settings, read again when their source changed and otherwise at most once a second.
    const VaultSettings& Settings();
    // Resolution of the path parts below the root; the folder cache serves all but the last.
    std::int32_t ResolveParts(const std::vector<std::string>& parts);
    // How many of the folders of parts (all but the last) the cache knows; parent := the ID of
    // the last one known (the root when none is).
    std::size_t KnownFolders(const std::vector<std::string>& parts, std::int32_t& parent);
    // True when the cache knows every folder of path: parent := the folder, name := the last part.
    bool KnownFolderOf(const std::string& path, std::int32_t& parent, std::string& name);
    // The content of the item named name in parentID in one statement, as ReadData.
    bool ReadDataByName(std::int32_t parentID, const std::string& name, TStoredContent& content);
    std::string ContentColumns() const;
    bool ReadContentColumns(TDBEQuery& q, int first, TStoredContent& content);
    // Every change of the tree (names, parents, rows added or removed) by any file system of
    // this process empties the folder caches.
    static void TreeChanged();
    // Inflates a compressed content into dest.
    bool InflateInto(const TStoredContent& content, IVFSStream* dest);
    bool IsInside(std::int32_t id, std::int32_t ancestor);
    void StampAccessed(std::int32_t id);
    // info.Accessed := the waiting stamp of id, if there is one.
    void ApplyWaitingStamp(std::int32_t id, TVFSFileInfo& info) const;

    std::string connectionString_;
    std::string databasePath_;
    std::unique_ptr<TDBEConnection> connection_;
    std::unordered_map<std::string, std::unique_ptr<TDBEQuery>> queries_;
    std::unordered_set<VaultSearch*> searches_;
    TFileBindingAttributes bindings_;
    std::map<std::int32_t, TDBETimeStamp> accessed_;
    // Reads stamp Accessed: the connection can write (learnt when it was made).
    bool stampsReads_ = false;
    std::unique_ptr<TIdleWork> idleWork_;
    VaultSettings settings_;
    std::uint64_t settingsGeneration_ = 0;
    std::chrono::steady_clock::time_point settingsRead_;
    bool recordsContentSize_ = false;
    // Folder IDs by parent ID and name folded to lower case (file databases only: a server
    // database is shared with other clients, whose changes this process never hears of).
    bool cachesFolders_ = false;
    std::unordered_map<std::string, std::int32_t> folders_;
    std::uint64_t foldersGeneration_ = 0;
    // The inflate buffer, kept from one read to the next for its storage.
    ContentBuffer inflated_;
    std::chrono::steady_clock::time_point oldestAccessed_;
};

}  // namespace qev
