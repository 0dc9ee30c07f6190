// The operations of IVirtualFileSystem on TDDBFileSystem: path handling around the own
// operations, the listing, contents and shortcuts.
#include <algorithm>
#include <cmath>

#include "plugins/vault/engine/VaultSettings.h"
#include "plugins/vault/format/Compression.h"
#include "plugins/vault/fs/VFSDatabaseFileSystem.h"
#include "plugins/vault/fs/VaultPathText.h"
#include "plugins/vault/fs/VaultSearch.h"
#include "rtl/Guarded.h"
#include "rtl/TextRules.h"
#include "rtl/PathParts.h"

namespace qev {

namespace {

constexpr std::uint32_t Bit(int b) { return 1u << b; }

// Read buffers above this size are freed after the read instead of kept for the next one.
constexpr std::size_t kKeptReadBuffer = 1u << 20;
// Contents up to this length inflate in one pass into a buffer of their own; longer ones go
// into the caller's stream in pieces.
constexpr std::uint64_t kWholeInflate = 16u << 20;

std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

bool ReadStream(IVFSStream* source, std::vector<std::uint8_t>& out) {
    std::uint64_t length = 0;
    if (source->Seek(0, kVfsSeekEnd, &length) != S_OK_ || length > 0x7FFFFFFF) return false;
    if (source->Seek(0, kVfsSeekSet, nullptr) != S_OK_) return false;
    out.resize(static_cast<std::size_t>(length));
    std::size_t done = 0;
    while (done < out.size()) {
        std::uint32_t got = 0;
        if (source->Read(out.data() + done, static_cast<std::uint32_t>(out.size() - done), &got) !=
            S_OK_)
            return false;
        if (got == 0) break;
        done += got;
    }
    out.resize(done);
    return true;
}

bool WritePieces(IVFSStream* dest, const std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        std::uint32_t wrote = 0;
        const auto piece = static_cast<std::uint32_t>(std::min<std::size_t>(size - done, 1u << 30));
        if (dest->Write(data + done, piece, &wrote) != S_OK_ || wrote == 0) return false;
        done += wrote;
    }
    return true;
}

bool WriteStream(IVFSStream* dest, const std::uint8_t* data, std::size_t size) {
    // The stream is sized once for the whole content, so it takes storage of that size and
    // no more, instead of growing with the writes.
    std::uint64_t at = 0, end = 0;
    if (dest->Seek(0, kVfsSeekCur, &at) != S_OK_ || dest->Seek(0, kVfsSeekEnd, &end) != S_OK_)
        return false;
    if (at + size > end && dest->SetSize(at + size) != S_OK_) return false;
    if (dest->Seek(static_cast<std::int64_t>(at), kVfsSeekSet, nullptr) != S_OK_) return false;
    return WritePieces(dest, data, size) && dest->Seek(0, kVfsSeekSet, nullptr) == S_OK_;
}

// Directory and file name of a connection string, split at its last "\" (or "/", which then
// stays with the directory so that joining gives the text back).
void SplitConnection(const std::string& text, std::string& dir, std::string& file) {
    auto at = text.find_last_of('\\');
    if (at != std::string::npos) {
        dir = text.substr(0, at);
        file = text.substr(at + 1);
        return;
    }
    at = text.find_last_of('/');
    dir = at == std::string::npos ? std::string() : text.substr(0, at + 1);
    file = at == std::string::npos ? text : text.substr(at + 1);
}

std::string JoinConnection(std::string_view dir, std::string_view file) {
    if (dir.empty()) return std::string(file);
    if (dir.back() == '/') return std::string(dir) + std::string(file);
    return std::string(dir) + "\\" + std::string(file);
}

}  // namespace

Bool32 TDDBFileSystem::CreateFile(const char* name, TVFSFileInfo* info) noexcept {
    return Guarded<Bool32>(kFalse32, [&]() -> Bool32 {
        if (!name || !info) return kFalse32;
        const std::string path(name);
        const std::int32_t folder = ResolvePath(DrivePathFolderPart(path));
        if (folder == -1) return kFalse32;
        // Cut to 50 bytes; InsertItem checks the name that results.
        VfsSetString(info->Name, DrivePathLastPart(path));
        return ToBool32(InsertItem(folder, *info));
    });
}

Bool32 TDDBFileSystem::DeleteToRecycleBin(const char* name) noexcept {
    return Guarded<Bool32>(kFalse32, [&]() -> Bool32 {
        const std::string path = Text(name);
        if (!CanModifyPath(path)) return kFalse32;
        const std::int32_t id = ResolvePath(path);
        if (id == -1) return kFalse32;
        return ToBool32(MoveItemToRecycleBin(id, DrivePathFolderPart(path)));
    });
}

Bool32 TDDBFileSystem::DeleteFile(const char* name) noexcept {
    return Guarded<Bool32>(kFalse32, [&]() -> Bool32 {
        const std::string path = Text(name);
        if (!CanModifyPath(path)) return kFalse32;
        const std::int32_t id = ResolvePath(path);
        if (id == -1) return kFalse32;
        return ToBool32(DeleteRow(id));
    });
}

void TDDBFileSystem::FindClose(TVFS_SearchRec* searchRec) noexcept {
    // Only a search of this object is ours to free.
    if (!searchRec || !searchRec->Handle ||
        searchRec->FileSystem != static_cast<IVirtualFileSystem*>(this))
        return;
    auto* search = static_cast<VaultSearch*>(searchRec->Handle);
    if (searches_.erase(search)) delete search;
    searchRec->Handle = nullptr;
}

std::int32_t TDDBFileSystem::FindFirst(const char* pattern, std::int32_t,
                                       TVFS_SearchRec* searchRec) noexcept {
    return Guarded<std::int32_t>(-1, [&]() -> std::int32_t {
        if (!pattern || !searchRec) return -1;
        const std::string text(pattern);
        const std::int32_t folder = ResolvePath(DrivePathFolderPart(text));
        if (folder == -1) return -1;
        std::string mask = std::string(TrimText(DrivePathLastPart(text)));
        mask = mask == "*.*" ? std::string("%") : connection_->Dialect().LikePattern(mask);

        auto search = std::make_unique<VaultSearch>();
        TDBEQuery& q = Query(
            SelectText(kMaskAllButData, "Where \"ParentID\"=? And " +
                                            connection_->Dialect().NameLike("\"Name\"") + " And " +
                                            connection_->Dialect().HoldsNoNul("\"Name\"")));
        bindings_.Key = folder;
        bindings_.Texts[2] = mask;
        q.BindInteger(1, bindings_.Key);
        q.BindString(2, bindings_.Texts[2]);
        if (q.Execute()) {
            // The listing is read at once: no cursor stays open while the caller works on items.
            while (q.FetchNext()) {
                TVFSFileInfo info{};
                std::string name;
                ReadFields(q, info, kMaskAllButData, &name);
                ApplyWaitingStamp(info.ID, info);
                // Names that cannot stand for an item ("..", "a\b", too long, holding NUL) are
                // never listed: the name as stored is checked, not the cut one that would name
                // another item or none.
                if (IsValidItemName(name)) search->Rows.push_back(info);
            }
        }
        // A record still holding a search (of this or another file system) is ended first by
        // the object that made it.
        CloseSearchThroughOwner(searchRec);
        AddRef();
        searchRec->FileSystem = static_cast<IVirtualFileSystem*>(this);
        searchRec->Handle = search.get();
        searches_.insert(search.release());
        return FindNext(searchRec);
    });
}

std::int32_t TDDBFileSystem::FindNext(TVFS_SearchRec* searchRec) noexcept {
    if (!searchRec || !searchRec->Handle) return -1;
    auto* search = static_cast<VaultSearch*>(searchRec->Handle);
    if (!searches_.count(search) || search->Next >= search->Rows.size()) return -1;
    searchRec->Info = search->Rows[search->Next++];
    return 0;
}

Bool32 TDDBFileSystem::GetFileInfo(const char* name, TVFSFileInfo* info, std::uint32_t maskLow,
                                   std::uint32_t) noexcept {
    return Guarded<Bool32>(kFalse32, [&]() -> Bool32 {
        if (!info) return kFalse32;
        const std::int32_t id = ResolvePath(Text(name));
        if (id == -1) return kFalse32;
        return ToBool32(ReadRow(id, *info, maskLow));
    });
}

const char* TDDBFileSystem::GetKind() noexcept { return "DDBFS"; }
const char* TDDBFileSystem::GetExternalPath() noexcept { return databasePath_.c_str(); }
const char* TDDBFileSystem::GetConnectionString() noexcept { return connectionString_.c_str(); }

Bool32 TDDBFileSystem::ReadFile(const char* name, IVFSStream* dest) noexcept {
    return Guarded<Bool32>(kFalse32, [&]() -> Bool32 {
        if (!dest) return kFalse32;
        const std::string path = Text(name);
        TStoredContent content;
        // With its folder known, the item is looked up and read in one statement.
        std::int32_t folder = -1;
        std::string last;
        if (KnownFolderOf(path, folder, last)) {
            if (!ReadDataByName(folder, last, content)) return kFalse32;
        } else {
            const std::int32_t id = ResolvePath(path);
            if (id == -1 || !ReadData(id, content)) return kFalse32;
        }
        if (!(content.Attributes & kVfsAttrCompressed))
            return ToBool32(WriteStream(dest, content.Data.data(), content.Data.size()));
        const bool ok = InflateInto(content, dest);
        inflated_.Trim(kKeptReadBuffer);
        return ToBool32(ok);
    });
}

bool TDDBFileSystem::InflateInto(const TStoredContent& content, IVFSStream* dest) {
    const std::uint64_t limit = Settings().InflateLimit;
    const std::uint8_t* stored = content.Data.data();
    const std::size_t length = content.Data.size();
    // The recorded length is outside input too: it only chooses how to inflate, and a stream
    // that does not match it is inflated as one of unknown length.
    const auto size = static_cast<std::uint64_t>(content.ContentSize) <= limit
                          ? static_cast<std::uint64_t>(content.ContentSize)
                          : 0;
    if (size > 0 && size <= kWholeInflate) {
        inflated_.Resize(static_cast<std::size_t>(size));
        if (InflateExactly(stored, length, inflated_.Data(), inflated_.Size()))
            return WriteStream(dest, inflated_.Data(), inflated_.Size());
    } else if (size > kWholeInflate) {
        // A large content goes into the stream piece by piece, the stream sized once for it,
        // instead of through a second buffer of its size.
        std::uint64_t at = 0, end = 0, done = 0;
        if (dest->Seek(0, kVfsSeekCur, &at) != S_OK_ || dest->Seek(0, kVfsSeekEnd, &end) != S_OK_)
            return false;
        if (at + size > end && dest->SetSize(at + size) != S_OK_) return false;
        if (dest->Seek(static_cast<std::int64_t>(at), kVfsSeekSet, nullptr) != S_OK_) return false;
        const bool ok =
            InflateToSink(stored, length, limit, [&](const std::uint8_t* piece, std::size_t n) {
                done += n;
                return WritePieces(dest, piece, n);
            });
        // A recorded length that was wrong leaves no bytes of its own behind.
        if (ok && done < size && at + size > end)
            (void)dest->SetSize(std::max<std::uint64_t>(at + done, end));
        return ok && dest->Seek(0, kVfsSeekSet, nullptr) == S_OK_;
    }
    // Length not recorded (older databases) or recorded wrongly.
    return InflateContent(stored, length, limit, inflated_) &&
           WriteStream(dest, inflated_.Data(), inflated_.Size());
}

Bool32 TDDBFileSystem::MoveFile(const char* name, const char* target) noexcept {
    return Guarded<Bool32>(kFalse32, [&]() -> Bool32 {
        const std::string path = Text(name);
        if (!CanModifyPath(path)) return kFalse32;
        const std::int32_t id = ResolvePath(path);
        const std::int32_t folder = ResolvePath(Text(target));
        if (id == -1 || folder == -1) return kFalse32;
        return ToBool32(ReparentItem(id, folder, std::string(DrivePathLastPart(path))));
    });
}

Bool32 TDDBFileSystem::FileExists(const char* name) noexcept {
    return Guarded<Bool32>(kFalse32,
                           [&]() -> Bool32 { return ToBool32(ResolvePath(Text(name)) != -1); });
}

Bool32 TDDBFileSystem::RenameFile(const char* name, const char* newName) noexcept {
    return Guarded<Bool32>(kFalse32, [&]() -> Bool32 {
        const std::string path = Text(name);
        if (!CanModifyPath(path)) return kFalse32;
        const std::int32_t id = ResolvePath(path);
        if (id == -1) return kFalse32;
        return ToBool32(RenameItem(id, std::string(DrivePathLastPart(Text(newName)))));
    });
}

Bool32 TDDBFileSystem::GetShortcutInfo(const char* name, char* connectionBuf,
                                       char* pathBuf) noexcept {
    std::string connection, target;
    const bool ran = Guarded([&] {
        const std::string path = Text(name);
        TVFSFileInfo info{};
        GetFileInfo(name, &info, kMaskAllButData, 0);
        const std::string kind(VfsGetString(info.TextField[0]));
        if (!(info.Attributes & kVfsAttrShortcut)) {
            connection = connectionString_;
            target = VaultPathWithoutDrive(path);
        } else if (kind == "Internal") {
            connection = connectionString_;
            const double targetID = info.GetNumberField(1);
            // A stored number is outside input: only a whole number in range names a row.
            if (std::isfinite(targetID) && targetID >= 1 && targetID <= 2147483647.0)
                target = GetItemPath(static_cast<std::int32_t>(std::lround(targetID)));
        } else if (kind == "External") {
            connection =
                JoinConnection(VfsGetString(info.TextField[2]), VfsGetString(info.TextField[3]));
            const std::string_view folder = VfsGetString(info.TextField[4]);
            target = folder.empty() ? "\\" + std::string(VfsGetString(info.TextField[5]))
                                    : "\\" + std::string(folder) + "\\" +
                                          std::string(VfsGetString(info.TextField[5]));
        } else if (kind == "ExternalFile") {
            target = std::string(VfsGetString(info.TextField[1]));
        }
    });
    if (!ran) {
        connection.clear();
        target.clear();
    }
    CopyToBuffer(connectionBuf, kVfsPathBufferSize, connection);
    CopyToBuffer(pathBuf, kVfsPathBufferSize, target);
    return kTrue32;
}

Bool32 TDDBFileSystem::RestoreFromRecycleBin(const char* name, char* pathBuf) noexcept {
    return Guarded<Bool32>(kFalse32, [&]() -> Bool32 {
        const std::int32_t id = ResolvePath(Text(name));
        if (id == -1) return kFalse32;
        std::string restored;
        const bool ok = RestoreItem(id, restored);
        if (ok) CopyToBuffer(pathBuf, kVfsPathBufferSize, restored);
        return ToBool32(ok);
    });
}

Bool32 TDDBFileSystem::WriteFile(const char* name, IVFSStream* source) noexcept {
    return Guarded<Bool32>(kFalse32, [&]() -> Bool32 {
        if (!source) return kFalse32;
        const std::int32_t id = ResolvePath(Text(name));
        if (id == -1) return kFalse32;
        TVFSFileInfo info{};
        ReadRow(id, info, Bit(3));
        std::int32_t attributes = info.Attributes & ~kVfsAttrCompressed;
        std::vector<std::uint8_t> content;
        if (!ReadStream(source, content)) return kFalse32;
        const auto length = static_cast<std::int64_t>(content.size());
        if (ShouldCompress(content.size(), attributes)) {
            std::vector<std::uint8_t> packed;
            if (!DeflateContent(content, packed)) return kFalse32;
            content.swap(packed);
            attributes |= kVfsAttrCompressed;
        }
        return ToBool32(WriteData(id, content, attributes, length));
    });
}

Bool32 TDDBFileSystem::SetFileInfo(const char* name, const TVFSFileInfo* info,
                                   std::uint32_t maskLow, std::uint32_t) noexcept {
    return Guarded<Bool32>(kFalse32, [&]() -> Bool32 {
        if (!info) return kFalse32;
        const std::string path = Text(name);
        std::uint32_t mask = maskLow & kMaskAllButData & ~Bit(0);
        const std::int32_t id = ResolvePath(path);
        if (id == -1) return kFalse32;
        // Callers pass the whole record back with Name and ParentID masked as they read them:
        // only a real change of either is a rename or a move.
        if (mask & (Bit(1) | Bit(2))) {
            TVFSFileInfo current{};
            if (!ReadRow(id, current, Bit(1) | Bit(2))) return kFalse32;
            if (current.ParentID == info->ParentID) mask &= ~Bit(1);
            if (VfsGetString(current.Name) == VfsGetString(info->Name)) mask &= ~Bit(2);
        }
        // Renaming or moving through the item's info respects the same rules as RenameFile and
        // MoveFile: protected items stay, names stay valid, nothing goes under itself.
        const bool moves = mask & (Bit(1) | Bit(2));
        if (moves && (id == kRootItemID || !CanModifyPath(path))) return kFalse32;
        if ((mask & Bit(2)) && !IsValidItemName(VfsGetString(info->Name))) return kFalse32;
        if ((mask & Bit(1)) && (info->ParentID == id || IsInside(info->ParentID, id)))
            return kFalse32;
        return ToBool32(UpdateRow(id, *info, mask));
    });
}

Bool32 TDDBFileSystem::Reserved21() noexcept { return kFalse32; }

Bool32 TDDBFileSystem::MakeShortcut(const char* name, const char* targetConnection,
                                    const char* targetPath) noexcept {
    return Guarded<Bool32>(kFalse32, [&]() -> Bool32 {
        const std::int32_t id = ResolvePath(Text(name));
        if (id == -1) return kFalse32;
        const std::uint32_t mask = Bit(1) | Bit(2) | Bit(3) | Bit(10) | Bit(11) | Bit(12) |
                                   Bit(13) | Bit(14) | Bit(15) | Bit(16) | Bit(21);
        TVFSFileInfo info{};
        ReadRow(id, info, mask);
        info.Attributes = kVfsAttrShortcut;
        for (int k = 1; k < 6; ++k) VfsSetString(info.TextField[k], "");
        info.SetNumberField(1, 0);
        const std::string path = Text(targetPath);
        if (targetConnection && databasePath_ == targetConnection) {
            VfsSetString(info.TextField[0], "Internal");
            info.SetNumberField(1, ResolvePath(path));
        } else if (targetConnection) {
            VfsSetString(info.TextField[0], "External");
            std::string dir, file;
            SplitConnection(targetConnection, dir, file);
            VfsSetString(info.TextField[2], dir);
            VfsSetString(info.TextField[3], file);
            std::string folder = DrivePathFolderPart(path);
            if (!folder.empty() && folder.front() == '\\') folder.erase(0, 1);
            VfsSetString(info.TextField[4], folder);
            VfsSetString(info.TextField[5], DrivePathLastPart(path));
        } else {
            VfsSetString(info.TextField[0], "ExternalFile");
            VfsSetString(info.TextField[1], path);
        }
        return ToBool32(UpdateRow(id, info, mask));
    });
}

}  // namespace qev
