// An in-memory file system for the tests. It accepts connection strings beginning with "MEM>"
// and refuses to make a file system when the string holds "!" followed by its own tag. Paths
// compare ignoring case, like a design database. It exports only the factory and the validity
// test of the contract, plus a count of its live objects for the tests.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "vfs/abi/VirtualFileSystem.h"

using namespace qev;

namespace {

// The constructor and destructor of MemFs keep this count, so it returns to 0 once every reference
// has been released.
int g_live = 0;

// Changes ASCII letters only and ignores the locale, so other bytes, such as those of UTF-8 text,
// pass unchanged.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The path inside the drive: no drive, no leading or trailing "\", lower case.
std::string Key(const char* name) {
    // A null name is treated as the empty one, which is the key of the root.
    std::string s = name ? name : "";
    const auto colon = s.find(':');
    if (colon != std::string::npos) s.erase(0, colon + 1);
    while (!s.empty() && s.front() == '\\') s.erase(0, 1);
    while (!s.empty() && s.back() == '\\') s.pop_back();
    return Lower(s);
}

// Expects a text made by Key: "a\b\c" gives "a\b", and "a" gives "", the root. The root is its own
// parent.
std::string ParentOf(const std::string& key) {
    const auto cut = key.find_last_of('\\');
    return cut == std::string::npos ? std::string() : key.substr(0, cut);
}

std::string LastOf(const std::string& key) {
    const auto cut = key.find_last_of('\\');
    return cut == std::string::npos ? key : key.substr(cut + 1);
}

// Items hold no links to each other; the tree exists only in their keys in items_.
struct Item {
    std::int32_t id = 0;
    std::int32_t attributes = 0;
    std::string editor;
    std::string content;
};

// A snapshot of the matches, so creating or deleting items during a search does not disturb it.
// The search record owns it through Handle until FindClose.
struct Search {
    std::vector<TVFSFileInfo> found;
    std::size_t next = 0;
};

class MemFs final : public IVirtualFileSystem {
public:
    explicit MemFs(std::string connection) : connection_(std::move(connection)) {
        ++g_live;
        // The root must exist as a folder, or CreateFile would find no parent for top-level items
        // and FindFirst no folder to list.
        items_[""] = Item{1, kVfsAttrFolder, "Folder", {}};
    }

    HResult QueryInterface(const Guid& iid, void** obj) noexcept override {
        *obj = nullptr;
        if (!(iid == IID_IInterface || iid == IID_IVirtualFileSystem)) return E_NOINTERFACE_;
        *obj = static_cast<IVirtualFileSystem*>(this);
        // The pointer handed out carries its own reference, which the caller has to release.
        AddRef();
        return S_OK_;
    }
    std::uint32_t AddRef() noexcept override { return ++refs_; }
    std::uint32_t Release() noexcept override {
        // The count is copied first because refs_ is gone after the delete.
        const std::uint32_t left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    Bool32 CreateFile(const char* name, TVFSFileInfo* info) noexcept override {
        const std::string key = Key(name);
        auto parent = items_.find(ParentOf(key));
        // Refuses the root, a name already taken, and a parent that is missing or no folder. The
        // test against end() must come before the parent is read.
        if (key.empty() || items_.count(key) || parent == items_.end() ||
            !(parent->second.attributes & kVfsAttrFolder))
            return kFalse32;
        Item item{nextId_++, info->Attributes, std::string(VfsGetString(info->EditorName)), {}};
        items_[key] = item;
        info->ID = item.id;
        info->ParentID = parent->second.id;
        return kTrue32;
    }
    Bool32 DeleteToRecycleBin(const char* name) noexcept override { return DeleteFile(name); }
    Bool32 DeleteFile(const char* name) noexcept override {
        const std::string key = Key(name);
        // The empty key is refused so that the root can't be deleted.
        if (key.empty() || !items_.erase(key)) return kFalse32;
        // Removes everything below the item too. The added backslash keeps neighbours apart:
        // deleting "a" takes "a\x" but not "ab\x".
        for (auto it = items_.begin(); it != items_.end();)
            it = it->first.rfind(key + "\\", 0) == 0 ? items_.erase(it) : std::next(it);
        return kTrue32;
    }
    void FindClose(TVFS_SearchRec* rec) noexcept override {
        // Clearing the handle makes a second close harmless, and FindNext then returns -1.
        delete static_cast<Search*>(rec->Handle);
        rec->Handle = nullptr;
    }
    std::int32_t FindFirst(const char* pattern, std::int32_t,
                           TVFS_SearchRec* rec) noexcept override {
        const std::string key = Key(pattern);
        const std::string folder = ParentOf(key);
        const std::string mask = LastOf(key);
        // A missing folder leaves the record untouched. When the folder exists but nothing
        // matches, the result is also -1, yet Handle is set and still needs FindClose.
        if (!items_.count(folder)) return -1;
        auto* search = new Search;
        for (const auto& [k, item] : items_) {
            // The root is skipped because it counts as its own parent and would list itself. The
            // mask is either "*" or one exact name; no other wildcards work.
            if (k.empty() || ParentOf(k) != folder || (mask != "*" && mask != LastOf(k))) continue;
            TVFSFileInfo info{};
            Fill(k, item, info);
            search->found.push_back(info);
        }
        rec->Handle = search;
        rec->FileSystem = static_cast<IVirtualFileSystem*>(this);
        // This reference belongs to the pointer stored in the record. FindClose does not give it
        // back.
        AddRef();
        return FindNext(rec);
    }
    std::int32_t FindNext(TVFS_SearchRec* rec) noexcept override {
        auto* search = static_cast<Search*>(rec->Handle);
        if (!search || search->next >= search->found.size()) return -1;
        rec->Info = search->found[search->next++];
        return 0;
    }
    Bool32 GetFileInfo(const char* name, TVFSFileInfo* info, std::uint32_t,
                       std::uint32_t) noexcept override {
        const std::string key = Key(name);
        auto it = items_.find(key);
        if (it == items_.end()) return kFalse32;
        // An item with this key must have been created first; its real data is then replaced by
        // the fixed pattern.
        if (key == "layout") {
            FillPattern(*info);
            return kTrue32;
        }
        Fill(key, it->second, *info);
        return kTrue32;
    }
    const char* GetKind() noexcept override { return "MEM" MEM_TAG; }
    const char* GetExternalPath() noexcept override { return "/external/" MEM_TAG; }
    // The pointer stays valid only as long as this object lives.
    const char* GetConnectionString() noexcept override { return connection_.c_str(); }
    Bool32 ReadFile(const char* name, IVFSStream* dest) noexcept override {
        auto it = items_.find(Key(name));
        if (it == items_.end()) return kFalse32;
        const std::string& c = it->second.content;
        dest->Write(c.data(), static_cast<std::uint32_t>(c.size()), nullptr);
        // Rewinds the stream so that the caller can read the content from its start.
        dest->Seek(0, kVfsSeekSet, nullptr);
        return kTrue32;
    }
    Bool32 MoveFile(const char*, const char*) noexcept override { return kFalse32; }
    Bool32 FileExists(const char* name) noexcept override {
        return ToBool32(items_.count(Key(name)) != 0);
    }
    Bool32 RenameFile(const char* name, const char* newName) noexcept override {
        auto it = items_.find(Key(name));
        if (it == items_.end() || it->first.empty()) return kFalse32;
        std::string target = ParentOf(it->first);
        // Only the last part of newName counts, so an item stays in its folder: "a\old" becomes
        // "a\new". At the top level no backslash is added, as keys never begin with one.
        target = (target.empty() ? "" : target + "\\") + LastOf(Key(newName));
        // Copied before the erase, which destroys the item that the iterator refers to.
        Item item = it->second;
        items_.erase(it);
        items_[target] = item;
        return kTrue32;
    }
    // A shortcut keeps "connection|path" as its content; any other item names itself.
    Bool32 GetShortcutInfo(const char* name, char* connectionBuf, char* pathBuf) noexcept override {
        auto it = items_.find(Key(name));
        if (it == items_.end()) return kFalse32;
        if (it->second.attributes & kVfsAttrShortcut) {
            const std::string& c = it->second.content;
            // "MEM>x|\a" splits into "MEM>x" and "\a". Without a bar, npos + 1 wraps to 0 and both
            // buffers get the whole content.
            const auto bar = c.find('|');
            CopyToBuffer(connectionBuf, kVfsPathBufferSize, c.substr(0, bar));
            CopyToBuffer(pathBuf, kVfsPathBufferSize, c.substr(bar + 1));
        } else {
            CopyToBuffer(connectionBuf, kVfsPathBufferSize, connection_);
            CopyToBuffer(pathBuf, kVfsPathBufferSize, "\\" + it->first);
        }
        return kTrue32;
    }
    Bool32 RestoreFromRecycleBin(const char*, char* pathBuf) noexcept override {
        // DeleteToRecycleBin erases for good, so no item comes back here; only a fixed path is
        // reported.
        CopyToBuffer(pathBuf, kVfsPathBufferSize, "\\restored");
        return kTrue32;
    }
    Bool32 WriteFile(const char* name, IVFSStream* source) noexcept override {
        auto it = items_.find(Key(name));
        if (it == items_.end()) return kFalse32;
        std::string content;
        // Takes the stream from its start, wherever the caller left it.
        source->Seek(0, kVfsSeekSet, nullptr);
        char buffer[256];
        std::uint32_t got = 0;
        // Reads until a call brings no bytes: 600 bytes arrive as 256, 256 and 88. The item must
        // already exist, and its old content is replaced, not extended.
        while (source->Read(buffer, sizeof buffer, &got) == S_OK_ && got > 0)
            content.append(buffer, got);
        it->second.content = content;
        return kTrue32;
    }
    Bool32 SetFileInfo(const char* name, const TVFSFileInfo* info, std::uint32_t mask,
                       std::uint32_t) noexcept override {
        auto it = items_.find(Key(name));
        if (it == items_.end()) return kFalse32;
        // Only the fields named in the mask are taken over. Bits other than these two are ignored
        // and the call still succeeds.
        if (mask & kVfsFieldAttributes) it->second.attributes = info->Attributes;
        if (mask & kVfsFieldEditorName)
            it->second.editor = std::string(VfsGetString(info->EditorName));
        return kTrue32;
    }
    Bool32 Reserved21() noexcept override { return kFalse32; }
    Bool32 MakeShortcut(const char*, const char*, const char*) noexcept override {
        return kFalse32;
    }
    Bool32 IsConnected() noexcept override { return kTrue32; }

private:
    // Private, so outside code cannot delete the object and has to go through Release.
    ~MemFs() { --g_live; }

    // Leaves ParentID, the dates and the other fields as they were. The name comes from the key
    // and is therefore lower case.
    static void Fill(const std::string& key, const Item& item, TVFSFileInfo& info) {
        info.ID = item.id;
        VfsSetString(info.Name, LastOf(key));
        info.Attributes = item.attributes;
        info.Size = static_cast<std::int32_t>(item.content.size());
        VfsSetString(info.EditorName, item.editor);
    }

    // Every field with its own value, for the layout test on the host side.
    static void FillPattern(TVFSFileInfo& info) {
        info.ID = 0x11223344;
        info.ParentID = 0x55667788;
        VfsSetString(info.Name, "N");
        info.Attributes = 0x00400010;
        info.Size = 0x0A0B0C0D;
        VfsSetString(info.Description, "D");
        VfsSetString(info.Comments, "C");
        VfsSetString(info.EditorName, "E");
        info.Created = 1.5;
        info.Modified = 2.5;
        info.Accessed = 3.5;
        // k = 1 gives "a" and 100.0, k = 10 gives "j" and 1000.0. TextField is indexed from 0,
        // while SetNumberField is given k itself.
        for (int k = 1; k <= 10; ++k) {
            char text[2] = {static_cast<char>('a' + k - 1), 0};
            VfsSetString(info.TextField[k - 1], text);
            info.SetNumberField(k, k * 100.0);
        }
    }

    // Starts at 1 for the reference that the factory's caller receives.
    std::uint32_t refs_ = 1;
    std::string connection_;
    // Keyed by the result of Key, with "" for the root. The map is sorted, so searches list items
    // in key order.
    std::map<std::string, Item> items_;
    std::int32_t nextId_ = 100;
};

}  // namespace

extern "C" {

// Clears the result first, so a refusal shows as a null pointer. The "MEM>" prefix is not checked
// here, only in VFSIsValidConnectionStringFunc.
void VirtualFileSystemFactory(IVirtualFileSystem** out, const char* connectionString) {
    *out = nullptr;
    const std::string text = connectionString ? connectionString : "";
    // With the tag "A", "MEM>x!A" is refused, while a build with the tag "B" accepts it.
    if (text.find("!" MEM_TAG) != std::string::npos) return;
    *out = new MemFs(text);
}

Bool32 VFSIsValidConnectionStringFunc(const char* connectionString) {
    // The null test must come first, as strncmp needs a real string. The prefix is compared with
    // case, so "mem>" is not valid.
    return ToBool32(connectionString && std::strncmp(connectionString, "MEM>", 4) == 0);
}

QEV_EXPORT int TestPluginLiveObjects() { return g_live; }

}  // extern "C"
