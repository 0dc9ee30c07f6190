/*
 * Carries out the work of one mounted database as SQL on Items. A path is resolved to a row ID,
 * through remembered folders where possible and otherwise by one select and a TResolveTree; the
 * other methods then read, change, move or delete rows by ID. Query keeps the statements, and most
 * values are bound from the shared bindings_, whose slots must stay untouched until their
 * statement has run. Renaming, moving or deleting a row raises a counter that voids the remembered
 * folders. Reading content only queues an Accessed stamp, written later in batches.
 */
#include "VFSDatabaseFileSystem.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "plugins/vault/engine/VaultSettings.h"
#include "plugins/vault/format/Compression.h"
#include "plugins/vault/fs/ResolveTree.h"
#include "plugins/vault/fs/VaultPathText.h"
#include "rtl/Guarded.h"
#include "plugins/vault/fs/VaultSearch.h"

namespace qev {

namespace {

constexpr std::uint32_t Bit(int b) { return 1u << b; }
constexpr std::uint32_t kMaskID = Bit(0), kMaskParentID = Bit(1), kMaskName = Bit(2),
                        kMaskAttributes = Bit(3), kMaskAccessed = Bit(7), kMaskEditorName = Bit(10);
// Fields are numbered from 1 here but from 0 in TVFSFileInfo: TextFieldsMask(1, 4) gives bits 11
// to 14, 0x7800, which are TextField[0] to TextField[3].
constexpr std::uint32_t TextFieldsMask(int first, int last) {
    std::uint32_t m = 0;
    for (int k = first; k <= last; ++k) m |= Bit(10 + k);
    return m;
}
const char* const kWhereID = "Where \"ID\"=?";

// Shared by all file system objects of the process, so a change made through one of them makes the
// others drop their remembered folders too.
std::atomic<std::uint64_t> gTreeGeneration{1};
// Above this number KnownFolders forgets all folders at once instead of choosing some.
constexpr std::size_t kMostCachedFolders = 100000;

// The parent ID goes in as its raw bytes. They have a fixed length, so no separator is needed and
// two different pairs cannot give the same key. Lower case makes the lookup ignore ASCII case, as
// Walk does.
std::string FolderKey(std::int32_t parentID, const std::string& name) {
    std::string key(reinterpret_cast<const char*>(&parentID), sizeof parentID);
    key += LowerCaseAscii(name);
    return key;
}

}  // namespace

void TDDBFileSystem::TreeChanged() { ++gTreeGeneration; }

// "DDBFS>/data/a.ddb" opens "/data/a.ddb". With nothing after the prefix the connection is null;
// the object still exists, and IsConnected answers false.
TDDBFileSystem::TDDBFileSystem(std::string connectionString, const TIdleWorkFactory& idleWork)
    : TDDBFileSystem(
          connectionString,
          connectionString.size() > 6 ? CreateDBEConnection(connectionString.substr(6)) : nullptr,
          idleWork) {}

TDDBFileSystem::TDDBFileSystem(std::string connectionString,
                               std::unique_ptr<TDBEConnection> connection,
                               const TIdleWorkFactory& idleWork)
    : connectionString_(std::move(connectionString)), connection_(std::move(connection)) {
    // The six characters of the prefix are dropped unchecked.
    databasePath_ = connectionString_.size() > 6 ? connectionString_.substr(6) : std::string();
    if (!connection_ || !connection_->Connected()) return;
    // The counter behind the remembered folders sees only changes made in this process, so with a
    // server, which other clients may change, each path is looked up anew.
    cachesFolders_ = connection_->Dialect().Kind() == SqlDialectKind::FileDatabase;
    // A file opened read-only stays so for the connection; one that loses its write bits later
    // is seen when the stamps are written.
    stampsReads_ = !connection_->ReadOnly() && DatabaseFileWritable();
    if (stampsReads_ && idleWork) idleWork_ = idleWork([this] { WriteAccessedStamps(); });
    // Databases made from older templates have no such column.
    recordsContentSize_ = Guarded<bool>(
        false, [&] { return Query("Select \"ContentSize\" From Items Where \"ID\"=1").Execute(); });
}

TDDBFileSystem::~TDDBFileSystem() {
    // The order matters. The idle work goes first because its callback uses this object. The
    // waiting stamps need the open connection, and the searches and statements must be gone before
    // it is closed.
    idleWork_.reset();
    WriteAccessedStamps();
    for (VaultSearch* s : searches_) delete s;
    queries_.clear();
    if (connection_) connection_->Disconnect();
}

// The cache is keyed by the text, so values belong in parameters and not in the text. The
// reference stays owned by the cache: asking for the same text again returns the same statement,
// and a new text may empty the cache once it holds 64. Do not keep a reference across another call
// of Query.
TDBEQuery& TDDBFileSystem::Query(const std::string& sql) {
    auto it = queries_.find(sql);
    if (it == queries_.end()) {
        if (queries_.size() >= 64) queries_.clear();
        it = queries_.emplace(sql, connection_->CreateQuery()).first;
        it->second->SQL = sql;
    }
    TDBEQuery& q = *it->second;
    q.SQL = sql;
    q.Prepare();
    return q;
}

bool TDDBFileSystem::DatabaseFileWritable() const {
    if (!connection_ || connection_->ReadOnly()) return false;
    if (connection_->Dialect().Kind() != SqlDialectKind::FileDatabase) return true;
    struct stat st {};
    // A failed stat counts as writable and leaves the verdict to the statement itself. The test
    // looks for a write bit of owner, group or others, not for the rights of this user: mode 0444
    // gives false, 0644 true.
    return stat(databasePath_.c_str(), &st) != 0 || (st.st_mode & 0222) != 0;
}

const VaultSettings& TDDBFileSystem::Settings() {
    const auto now = std::chrono::steady_clock::now();
    // The generation is taken before the settings are read, so a change that falls between the two
    // causes another read next time instead of being missed. Without a change the copy is renewed
    // once it is a second old.
    const std::uint64_t generation = VaultSettingsGeneration();
    if (generation != settingsGeneration_ || now - settingsRead_ >= std::chrono::seconds(1)) {
        settings_ = CurrentVaultSettings();
        settingsGeneration_ = generation;
        settingsRead_ = now;
    }
    return settings_;
}

Bool32 TDDBFileSystem::IsConnected() noexcept {
    if (!connection_ || !connection_->Connected()) return kFalse32;
    return Guarded<Bool32>(kFalse32, [&]() -> Bool32 {
        // Only the running of the statement counts. No row is fetched, so a missing row 1 does not
        // make the answer false.
        TDBEQuery& q = Query("Select \"ID\" From Items Where \"ID\"=1");
        q.ExecSQL();
        return kTrue32;
    });
}

std::int32_t TDDBFileSystem::ResolvePath(const std::string& path) {
    const std::string p = ExtractItemPath(path);
    // The root needs no statement: "V:\" has become an empty text here.
    if (p.empty() || p == "\\" || p.find(':') != std::string::npos) return kRootItemID;
    // A database file cannot go away under an open connection here; a statement that fails
    // fails the resolution all the same. A server is asked first, as it may have gone.
    if (cachesFolders_ ? !connection_->Connected() : !IsConnected()) return -1;
    std::vector<std::string> parts = SplitItemPath(p);
    if (parts.empty()) return -1;
    // Names that break the rules end the search before a statement is built.
    for (const std::string& part : parts)
        if (!IsValidItemName(part)) return -1;
    return ResolveParts(parts);
}

// Returns how many leading parts are remembered and sets parent to the ID of the last of them. The
// final part is not looked up: for A\B\C with A and B remembered the result is 2 and parent is the
// ID of B.
std::size_t TDDBFileSystem::KnownFolders(const std::vector<std::string>& parts,
                                         std::int32_t& parent) {
    parent = kRootItemID;
    if (!cachesFolders_) return 0;
    const std::uint64_t generation = gTreeGeneration.load();
    if (generation != foldersGeneration_ || folders_.size() > kMostCachedFolders) {
        folders_.clear();
        foldersGeneration_ = generation;
    }
    std::size_t known = 0;
    while (known + 1 < parts.size()) {
        const auto it = folders_.find(FolderKey(parent, parts[known]));
        if (it == folders_.end()) break;
        parent = it->second;
        ++known;
    }
    return known;
}

// Gives the folder ID and the name that FindChild and ReadDataByName take, without a statement.
// False means only that the path has to be resolved in the usual way; parent may have been changed
// by then. The root gives false as well.
bool TDDBFileSystem::KnownFolderOf(const std::string& path, std::int32_t& parent,
                                   std::string& name) {
    if (!cachesFolders_ || !connection_->Connected()) return false;
    const std::string p = ExtractItemPath(path);
    if (p.empty() || p == "\\" || p.find(':') != std::string::npos) return false;
    const std::vector<std::string> parts = SplitItemPath(p);
    if (parts.empty()) return false;
    for (const std::string& part : parts)
        if (!IsValidItemName(part)) return false;
    if (KnownFolders(parts, parent) + 1 != parts.size()) return false;
    name = parts.back();
    return true;
}

std::int32_t TDDBFileSystem::ResolveParts(const std::vector<std::string>& parts) {
    // Folders known from earlier resolutions: one statement for the last name.
    std::int32_t parent = kRootItemID;
    // Without remembered folders KnownFolders returns 0, which would also fit a path of one part,
    // hence the second test.
    if (KnownFolders(parts, parent) + 1 == parts.size() && cachesFolders_)
        return FindChild(parent, parts.back());
    // One select for every distinct name of the path (fewer when names repeat ignoring case).
    std::vector<std::string> names = parts;
    // unique removes neighbours only, so the names are sorted by their lower-case form first. The
    // path A\b\a leaves two names to ask for.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return LowerCaseAscii(a) < LowerCaseAscii(b);
    });
    names.erase(std::unique(names.begin(), names.end(),
                            [](const std::string& a, const std::string& b) {
                                return SameTextNoCase(a, b);
                            }),
                names.end());
    return Guarded<std::int32_t>(-1, [&]() -> std::int32_t {
        std::string sql = "Select \"ID\",\"ParentID\",\"Name\" From Items Where ";
        const std::string test = connection_->Dialect().NameEquals("\"Name\"");
        for (std::size_t i = 0; i < names.size(); ++i) sql += (i ? " Or " : "") + test;
        TDBEQuery& q = Query(sql);
        // The names live outside this block and so outlast the statement; they need no copy in
        // bindings_.
        for (std::size_t i = 0; i < names.size(); ++i)
            q.BindString(static_cast<int>(i + 1), names[i]);
        if (!q.Execute()) return -1;
        // The select also returns items of the same name from other places in the database. The
        // tree sorts out which of them lie on the path.
        TResolveTree tree;
        while (q.FetchNext()) {
            std::int32_t id = 0, parentID = 0;
            std::string name;
            q.GetInteger(1, id);
            q.GetInteger(2, parentID);
            q.GetString(3, name);
            tree.Add(id, parentID, std::move(name));
        }
        tree.Link(kRootItemID);
        std::vector<std::int32_t> chain;
        const std::int32_t id = tree.Walk(parts, &chain);
        // For A\B\C this stores A under the root and B under A. C is left out, as it may not be a
        // folder and KnownFolders does not ask for the last part. A failed walk stores nothing,
        // because chain is then incomplete.
        if (cachesFolders_ && id != -1) {
            std::int32_t parent = kRootItemID;
            for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
                folders_[FolderKey(parent, parts[i])] = chain[i];
                parent = chain[i];
            }
        }
        return id;
    });
}

// Climbs from the item to the root and puts each name in front, one statement per level. The root
// itself gives an empty text, and so does a failure, so the two look alike to the caller.
std::string TDDBFileSystem::GetItemPath(std::int32_t id) {
    std::string path;
    std::set<std::int32_t> visited;
    return Guarded<std::string>(std::string(), [&]() -> std::string {
        std::int32_t at = id;
        while (at != kRootItemID) {
            // An ID met twice means the stored parents form a loop, which would otherwise keep
            // this running forever.
            if (!visited.insert(at).second) return std::string();
            TDBEQuery& q = Query("Select \"ParentID\",\"Name\" From Items Where \"ID\"=?");
            bindings_.Key = at;
            q.BindInteger(1, bindings_.Key);
            if (!q.Execute() || !q.FetchNext()) return std::string();
            std::int32_t parentID = 0;
            std::string name;
            q.GetInteger(1, parentID);
            q.GetString(2, name);
            if (!IsValidItemName(name)) return std::string();
            path = "\\" + name + path;
            at = parentID;
        }
        return path;
    });
}

std::int32_t TDDBFileSystem::FindChild(std::int32_t parentID, const std::string& name) {
    if (!connection_) return -1;
    return Guarded<std::int32_t>(-1, [&]() -> std::int32_t {
        TDBEQuery& q = Query("Select \"ID\" From Items Where \"ParentID\"=? And " +
                             connection_->Dialect().NameEquals("\"Name\""));
        // Key and Texts[2] are overwritten here, so this must not be called between the binding
        // and the running of another statement that uses them.
        bindings_.Key = parentID;
        bindings_.Texts[2] = name;
        q.BindInteger(1, bindings_.Key);
        q.BindString(2, bindings_.Texts[2]);
        if (!q.Execute() || !q.FetchNext()) return -1;
        std::int32_t id = -1;
        q.GetInteger(1, id);
        return id;
    });
}

bool TDDBFileSystem::ReadRow(std::int32_t id, TVFSFileInfo& info, std::uint32_t mask) {
    // The content has its own way out through ReadData and is not loaded here.
    mask &= kMaskAllButData;
    // ReadFields corrects the folder and system bits by the editor name, so that name has to come
    // from the same row.
    if (mask & kMaskAttributes) mask |= kMaskEditorName;
    bool fetched = false;
    if (connection_) {
        fetched = Guarded(false, [&] {
            // An empty mask still selects the ID, which turns the call into a test whether the row
            // exists.
            TDBEQuery& q = Query(SelectText(mask ? mask : kMaskID, kWhereID));
            bindings_.Key = id;
            q.BindInteger(1, bindings_.Key);
            if (q.Execute() && q.FetchNext()) {
                if (mask) ReadFields(q, info, mask);
                // While a stamp waits, the database still holds the older time, so the waiting one
                // is laid over it.
                if (mask & kMaskAccessed) ApplyWaitingStamp(id, info);
                return true;
            }
            return false;
        });
    }
    // The root is a folder whatever its row says, even when the row could not be read.
    if (id == kRootItemID) info.Attributes |= kVfsAttrFolder;
    return fetched;
}

bool TDDBFileSystem::UpdateRow(std::int32_t id, const TVFSFileInfo& info, std::uint32_t mask) {
    // The ID is the key of the condition and is not rewritten. If nothing else is masked the call
    // succeeds without a statement, since an update needs at least one column.
    mask &= kMaskAllButData & ~kMaskID;
    if (!connection_) return false;
    if (!mask) return true;
    // The value written is later than the read that left its stamp waiting.
    if (mask & kMaskAccessed) accessed_.erase(id);
    // Raised even if the update then fails; that costs only another lookup of the folders.
    if (mask & (kMaskParentID | kMaskName)) TreeChanged();
    return Guarded<bool>(false, [&]() -> bool {
        TDBEQuery& q = Query(UpdateText(mask, kWhereID));
        const int next = BindFields(q, info, mask, bindings_);
        // Two masked columns leave parameter 3 for the ID.
        bindings_.Key = id;
        q.BindInteger(next, bindings_.Key);
        return q.Execute();
    });
}

bool TDDBFileSystem::InsertItem(std::int32_t parentID, TVFSFileInfo& info) {
    if (!connection_ || !connection_->Connected()) return false;
    const std::string name(VfsGetString(info.Name));
    if (!IsValidItemName(name)) return false;
    if (FindChild(parentID, name) != -1) return false;
    info.ParentID = parentID;
    // TreeChanged is not called: a new row does not alter the ID of a folder already remembered.
    const bool inserted = Guarded(false, [&] {
        const std::uint32_t mask = kMaskParentID | kMaskName | kMaskAttributes | kMaskEditorName;
        TDBEQuery& q = Query(InsertText(mask));
        BindFields(q, info, mask, bindings_);
        return q.Execute();
    });
    if (!inserted) return false;
    // The insert does not report the new ID, so the row is looked up by folder and name. The test
    // above made sure that the name was free there.
    info.ID = FindChild(parentID, name);
    return info.ID != -1;
}

bool TDDBFileSystem::MoveItemToRecycleBin(std::int32_t id, const std::string& originalFolder) {
    if (!connection_ || id == kRootItemID) return false;
    TVFSFileInfo info{};
    if (!ReadRow(id, info, kMaskAllButData)) return false;
    // The bin is an ordinary row and is found by its path like other items. The bin itself cannot
    // be moved into the bin.
    const std::int32_t bin = ResolvePath("\\Recycle Bin");
    if (bin == -1 || bin == id) return false;
    info.ParentID = bin;
    // The name has to be saved before the next line replaces it. The ID serves as the new name, so
    // two items called Gear do not clash in the bin: they lie there as, say, 57 and 58.
    // RestoreItem takes the name and folder back from the first two text fields; what these four
    // fields held before is lost.
    VfsSetString(info.TextField[0], VfsGetString(info.Name));
    VfsSetString(info.Name, std::to_string(id));
    VfsSetString(info.TextField[1], ExtractItemPath(originalFolder));
    VfsSetString(info.TextField[2], FormatDateTime(NowDateTime()));
    VfsSetString(info.TextField[3], "Admin");
    return UpdateRow(id, info, kMaskName | kMaskParentID | TextFieldsMask(1, 4));
}

bool TDDBFileSystem::RestoreItem(std::int32_t id, std::string& path) {
    if (!connection_) return false;
    TVFSFileInfo info{};
    if (!ReadRow(id, info, kMaskName | kMaskParentID | TextFieldsMask(1, 4))) return false;
    // Only an item lying in the recycle bin can be restored.
    const std::int32_t bin = ResolvePath("\\Recycle Bin");
    if (bin == -1 || info.ParentID != bin) return false;
    const std::string folderPath(VfsGetString(info.TextField[1]));
    // An empty stored folder resolves to the root, so an item from the top level goes back there.
    // A folder that is gone is not made again, and the item stays in the bin.
    const std::int32_t folder = ResolvePath(folderPath);
    if (folder == -1) return false;
    // A text field is wider than a name, so its content is cut to the limit of a name and then
    // checked like a new one.
    const std::string name = std::string(CutUtf8(VfsGetString(info.TextField[0]), 50));
    if (!IsValidItemName(name) || FindChild(folder, name) != -1) return false;
    VfsSetString(info.Name, name);
    // Empties the four fields filled on the way into the bin. The mask of the update must cover
    // them, or the old entries would stay in the row.
    for (int k = 0; k < 4; ++k) VfsSetString(info.TextField[k], "");
    info.ParentID = folder;
    const bool ok = UpdateRow(id, info, kMaskName | kMaskParentID | TextFieldsMask(1, 4));
    // Filled in once the update has been tried, so path counts only together with a true result.
    path = folderPath + "\\" + name;
    return ok;
}

bool TDDBFileSystem::DeleteRow(std::int32_t id) {
    if (!connection_ || id == kRootItemID) return false;
    // The row may be a folder with others below it, and any of them may be remembered.
    TreeChanged();
    return Guarded<bool>(false, [&]() -> bool {
        // The row and everything below it, in one statement.
        TDBEQuery& q = Query(connection_->Dialect().DeleteTree());
        bindings_.Key = id;
        q.BindInteger(1, bindings_.Key);
        return q.Execute();
    });
}

bool TDDBFileSystem::IsInside(std::int32_t id, std::int32_t ancestor) {
    std::set<std::int32_t> visited;
    std::int32_t at = id;
    // Climbs from id towards the root. With 9 inside 5 and 5 inside 1, IsInside(9, 5) is true and
    // IsInside(5, 9) false; an item also counts as inside itself. The insert fails on the second
    // visit to an ID and so ends a loop.
    while (at > 0 && visited.insert(at).second) {
        if (at == ancestor) return true;
        if (at == kRootItemID) return false;
        TVFSFileInfo info{};
        if (!ReadRow(at, info, kMaskParentID)) return false;
        at = info.ParentID;
    }
    // A loop in the stored parents: treat as inside, so nothing is moved into it.
    return at > 0;
}

bool TDDBFileSystem::ReparentItem(std::int32_t id, std::int32_t newParentID,
                                  const std::string& name) {
    if (!connection_ || newParentID == id || id == kRootItemID) return false;
    // The name serves only to look for a clash in the new folder. The statement changes ParentID
    // alone, so the caller has to pass the name that the item really has.
    if (FindChild(newParentID, name) != -1) return false;
    // Never under itself: the new folder must not lie inside the item.
    if (IsInside(newParentID, id)) return false;
    TreeChanged();
    return Guarded<bool>(false, [&]() -> bool {
        TDBEQuery& q = Query("Update Items Set \"ParentID\"=? Where \"ID\"=?");
        // The slots are filled only now because FindChild and IsInside have used Key for their own
        // statements.
        bindings_.Integers[1] = newParentID;
        bindings_.Key = id;
        q.BindInteger(1, bindings_.Integers[1]);
        q.BindInteger(2, bindings_.Key);
        return q.Execute();
    });
}

bool TDDBFileSystem::RenameItem(std::int32_t id, const std::string& newName) {
    if (!connection_ || id == kRootItemID) return false;
    // A name over 50 bytes is shortened, not refused, so the item may end up with a shorter name
    // than the caller gave.
    const std::string name = std::string(CutUtf8(newName, 50));
    if (!IsValidItemName(name)) return false;
    TVFSFileInfo info{};
    if (!ReadRow(id, info, kMaskID | kMaskParentID | kMaskName)) return false;
    // A change of letter case only is refused: the old name is found.
    if (FindChild(info.ParentID, name) != -1) return false;
    VfsSetString(info.Name, name);
    // The Name bit makes UpdateRow call TreeChanged, so paths remembered under the old name are
    // dropped.
    return UpdateRow(id, info, kMaskName);
}

// The order of the columns must stay that of ContentColumns. first is 1 in ReadData and 2 in
// ReadDataByName, where the ID comes before them.
bool TDDBFileSystem::ReadContentColumns(TDBEQuery& q, int first, TStoredContent& content) {
    q.GetInteger(first, content.Attributes);
    content.Data = q.GetStreamView(first + 1);
    if (recordsContentSize_) {
        std::int32_t size = 0;
        q.GetInteger(first + 2, size);
        // A negative stored length becomes 0.
        content.ContentSize = std::max<std::int32_t>(size, 0);
    }
    return true;
}

std::string TDDBFileSystem::ContentColumns() const {
    return recordsContentSize_ ? "\"Attributes\",\"Data\",\"ContentSize\""
                               : "\"Attributes\",\"Data\"";
}

bool TDDBFileSystem::ReadData(std::int32_t id, TStoredContent& content) {
    if (!connection_) return false;
    content = TStoredContent{};
    const bool fetched = Guarded<bool>(false, [&]() -> bool {
        TDBEQuery& q = Query("Select " + ContentColumns() + " From Items Where \"ID\"=?");
        bindings_.Key = id;
        q.BindInteger(1, bindings_.Key);
        return q.Execute() && q.FetchNext() && ReadContentColumns(q, 1, content);
    });
    if (!fetched) return false;
    // The stamp is queued only after the content was found, so a failed read leaves the time
    // alone.
    if (stampsReads_) StampAccessed(id);
    return true;
}

// Finds and reads the item in one statement, which spares the separate search by FindChild. The ID
// is selected as well because the stamp needs it.
bool TDDBFileSystem::ReadDataByName(std::int32_t parentID, const std::string& name,
                                    TStoredContent& content) {
    if (!connection_) return false;
    content = TStoredContent{};
    std::int32_t id = -1;
    const bool fetched = Guarded<bool>(false, [&]() -> bool {
        TDBEQuery& q =
            Query("Select \"ID\"," + ContentColumns() + " From Items Where \"ParentID\"=? And " +
                  connection_->Dialect().NameEquals("\"Name\""));
        bindings_.Key = parentID;
        bindings_.Texts[2] = name;
        q.BindInteger(1, bindings_.Key);
        q.BindString(2, bindings_.Texts[2]);
        if (!q.Execute() || !q.FetchNext()) return false;
        q.GetInteger(1, id);
        return ReadContentColumns(q, 2, content);
    });
    if (!fetched) return false;
    if (stampsReads_) StampAccessed(id);
    return true;
}

bool TDDBFileSystem::WriteData(std::int32_t id, const std::vector<std::uint8_t>& data,
                               std::int32_t attributes, std::int64_t contentSize) {
    if (!connection_) return false;
    return Guarded<bool>(false, [&]() -> bool {
        // Content, length, compressed flag and time together: a failed write leaves the old
        // content readable.
        TDBEQuery& q =
            Query(recordsContentSize_ ? "Update Items Set \"Size\"=?, \"Data\"=?, \"Modified\"=?, "
                                        "\"Attributes\"=?, \"ContentSize\"=? Where \"ID\"=?"
                                      : "Update Items Set \"Size\"=?, \"Data\"=?, \"Modified\"=?, "
                                        "\"Attributes\"=? Where \"ID\"=?");
        // Size counts the bytes as they are stored, while ContentSize is the length before
        // compression.
        bindings_.Integers[4] = static_cast<std::int32_t>(data.size());
        bindings_.TimeStamps[6] = DateTimeToODBCTimeStamp(NowDateTime());
        bindings_.Integers[3] = attributes;
        bindings_.ContentSize = static_cast<std::int32_t>(contentSize);
        bindings_.Key = id;
        // The numbers must follow the question marks in the text. The optional ContentSize stands
        // before the condition, so the ID is parameter 6 with that column and 5 without it.
        int param = 1;
        q.BindInteger(param++, bindings_.Integers[4]);
        q.BindStream(param++, data);
        q.BindTimeStamp(param++, bindings_.TimeStamps[6]);
        q.BindInteger(param++, bindings_.Integers[3]);
        if (recordsContentSize_) q.BindInteger(param++, bindings_.ContentSize);
        q.BindInteger(param, bindings_.Key);
        return q.Execute();
    });
}

void TDDBFileSystem::StampAccessed(std::int32_t id) {
    const auto now = std::chrono::steady_clock::now();
    // Only the first stamp of a batch asks for idle work; the later ones are written along with
    // it. Its time also starts the longest wait.
    if (accessed_.empty()) {
        oldestAccessed_ = now;
        if (idleWork_) idleWork_->Request(kAccessedDelay);
    }
    // Reading the same item again replaces its stamp, so ten reads of one item cost a single
    // update.
    accessed_[id] = DateTimeToODBCTimeStamp(NowDateTime());
    // Limits the size and age of a batch even where there is no idle work. The age is looked at
    // only when another read comes in.
    if (accessed_.size() >= kAccessedBatch || now - oldestAccessed_ >= kAccessedLongest)
        WriteAccessedStamps();
}

void TDDBFileSystem::ApplyWaitingStamp(std::int32_t id, TVFSFileInfo& info) const {
    const auto it = accessed_.find(id);
    if (it != accessed_.end()) info.Accessed = ODBCTimeStampToDateTime(it->second);
}

void TDDBFileSystem::WriteAccessedStamps() {
    if (accessed_.empty()) return;
    // The stamps leave the queue before anything is tried, so a batch that fails is dropped and
    // not tried again.
    const std::map<std::int32_t, TDBETimeStamp> stamps = std::move(accessed_);
    // A map that was moved from is not guaranteed to be empty, and StampAccessed relies on an
    // empty one to start the next batch.
    accessed_.clear();
    if (!connection_ || !connection_->Connected() || !DatabaseFileWritable()) return;
    const bool ran = Guarded([&] {
        const bool together = connection_->BeginTransaction();
        bool ok = true;
        TDBEQuery& u = Query("Update Items Set \"Accessed\"=? Where \"ID\"=?");
        for (const auto& [id, stamp] : stamps) {
            bindings_.Key = id;
            bindings_.TimeStamps[7] = stamp;
            u.BindTimeStamp(1, bindings_.TimeStamps[7]);
            u.BindInteger(2, bindings_.Key);
            // Execute stands first so that the remaining stamps are still tried after one has
            // failed.
            ok = u.Execute() && ok;
        }
        // Inside a transaction the batch is kept whole or not at all. If none could be begun, each
        // update stands by itself and there is nothing to undo.
        if (together && !(ok && connection_->Commit())) connection_->Rollback();
    });
    // The block broke off before its own commit or rollback, so a transaction may still be open
    // and would otherwise take in the statements that follow.
    if (!ran) connection_->Rollback();
}

}  // namespace qev
