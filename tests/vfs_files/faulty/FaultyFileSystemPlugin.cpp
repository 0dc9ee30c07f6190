// A file system whose reads or writes fail on demand, for the tests of callers that must notice.
// Connection strings begin with "FAULTY>"; "failread" in the string makes every ReadFile fail,
// "failwrite" every WriteFile. It holds one file, "file.txt" ("hello"), and whatever is created.
#include <cstring>
#include <map>
#include <string>

#include "vfs/abi/VirtualFileSystem.h"

using namespace qev;

namespace {

// Turns a path into the key of both maps by dropping the drive and the outer backslashes:
// Bad:\file.txt becomes file.txt. A drive's root and a null name both give the empty key. Case is
// kept, so names must match exactly.
std::string Key(const char* name) {
    std::string s = name ? name : "";
    const auto colon = s.find(':');
    if (colon != std::string::npos) s.erase(0, colon + 1);
    while (!s.empty() && s.front() == '\\') s.erase(0, 1);
    while (!s.empty() && s.back() == '\\') s.pop_back();
    return s;
}

// Two maps share the same keys: items_ holds the attributes and alone decides whether something
// exists, while content_ holds the bytes. The object counts its references and deletes itself when
// the last one is released.
class FaultyFs final : public IVirtualFileSystem {
public:
    // The search is case-sensitive, and one string may ask for both failures at once.
    explicit FaultyFs(std::string connection)
        : connection_(std::move(connection)),
          failRead_(connection_.find("failread") != std::string::npos),
          failWrite_(connection_.find("failwrite") != std::string::npos) {
        // The root is an item like the others, so asking about the drive itself succeeds.
        items_[""] = kVfsAttrFolder;
        items_["file.txt"] = 0;
        content_["file.txt"] = "hello";
    }
    // The result is null unless the interface is known. On success the caller gets a reference of
    // its own, which it must release.
    HResult QueryInterface(const Guid& iid, void** obj) noexcept override {
        *obj = nullptr;
        if (!(iid == IID_IInterface || iid == IID_IVirtualFileSystem)) return E_NOINTERFACE_;
        *obj = static_cast<IVirtualFileSystem*>(this);
        AddRef();
        return S_OK_;
    }
    std::uint32_t AddRef() noexcept override { return ++refs_; }
    std::uint32_t Release() noexcept override {
        // The count is kept in a local variable because members must not be read after the delete.
        const std::uint32_t left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    // Creation works even with failwrite, so a caller gets as far as WriteFile before it meets the
    // failure. Creating an existing name replaces its attributes but not its bytes.
    Bool32 CreateFile(const char* name, TVFSFileInfo* info) noexcept override {
        items_[Key(name)] = info ? info->Attributes : 0;
        return kTrue32;
    }
    // There is no recycle bin here: the item is removed at once.
    Bool32 DeleteToRecycleBin(const char* name) noexcept override { return DeleteFile(name); }
    Bool32 DeleteFile(const char* name) noexcept override {
        return ToBool32(items_.erase(Key(name)) != 0);
    }
    void FindClose(TVFS_SearchRec* rec) noexcept override { rec->Handle = nullptr; }
    // Searches find nothing, so the items can be reached only by name.
    std::int32_t FindFirst(const char*, std::int32_t, TVFS_SearchRec*) noexcept override {
        return -1;
    }
    std::int32_t FindNext(TVFS_SearchRec*) noexcept override { return -1; }
    Bool32 GetFileInfo(const char* name, TVFSFileInfo* info, std::uint32_t,
                       std::uint32_t) noexcept override {
        const auto it = items_.find(Key(name));
        if (it == items_.end()) return kFalse32;
        VfsSetString(info->Name, it->first);
        info->Attributes = it->second;
        // An item that was created but never written gets an empty content entry here and so has
        // size 0.
        info->Size = static_cast<std::int32_t>(content_[it->first].size());
        VfsSetString(info->EditorName, (it->second & kVfsAttrFolder) ? "Folder" : "TEXT");
        return kTrue32;
    }
    const char* GetKind() noexcept override { return "FAULTY"; }
    const char* GetExternalPath() noexcept override { return ""; }
    const char* GetConnectionString() noexcept override { return connection_.c_str(); }
    Bool32 ReadFile(const char* name, IVFSStream* dest) noexcept override {
        // The failure comes before dest is touched, so the caller's stream stays as it was.
        if (failRead_ || !items_.count(Key(name))) return kFalse32;
        const std::string& c = content_[Key(name)];
        dest->Write(c.data(), static_cast<std::uint32_t>(c.size()), nullptr);
        // The stream is rewound so that the caller can read the content from its start.
        dest->Seek(0, kVfsSeekSet, nullptr);
        return kTrue32;
    }
    Bool32 MoveFile(const char*, const char*) noexcept override { return kFalse32; }
    Bool32 FileExists(const char* name) noexcept override {
        return ToBool32(items_.count(Key(name)) != 0);
    }
    Bool32 RenameFile(const char*, const char*) noexcept override { return kFalse32; }
    Bool32 GetShortcutInfo(const char*, char*, char*) noexcept override { return kFalse32; }
    Bool32 RestoreFromRecycleBin(const char*, char*) noexcept override { return kFalse32; }
    // The name must have been created first, since writing makes no new item. A refused write
    // leaves the old bytes in place.
    Bool32 WriteFile(const char* name, IVFSStream* source) noexcept override {
        if (failWrite_ || !items_.count(Key(name))) return kFalse32;
        std::string content;
        char buffer[256];
        std::uint32_t got = 0;
        // The source may be at its end after the caller filled it, so it is rewound first.
        source->Seek(0, kVfsSeekSet, nullptr);
        // Reads until nothing more comes: 600 bytes arrive as 256, 256 and 88, and then a count of
        // 0 ends the loop.
        while (source->Read(buffer, sizeof buffer, &got) == S_OK_ && got > 0)
            content.append(buffer, got);
        content_[Key(name)] = content;
        return kTrue32;
    }
    Bool32 SetFileInfo(const char* name, const TVFSFileInfo*, std::uint32_t,
                       std::uint32_t) noexcept override {
        // Reports success for an existing item but stores nothing.
        return ToBool32(items_.count(Key(name)) != 0);
    }
    Bool32 Reserved21() noexcept override { return kFalse32; }
    Bool32 MakeShortcut(const char*, const char*, const char*) noexcept override {
        return kFalse32;
    }
    Bool32 IsConnected() noexcept override { return kTrue32; }

private:
    // The private destructor leaves Release as the way to end the object's life.
    ~FaultyFs() = default;
    // The count starts at 1 for the reference that the factory hands to its caller.
    std::uint32_t refs_ = 1;
    // Members are initialised in the order of declaration, so this must stay above the two flags,
    // which are worked out from it.
    std::string connection_;
    bool failRead_;
    bool failWrite_;
    std::map<std::string, std::int32_t> items_;
    std::map<std::string, std::string> content_;
};

}  // namespace

extern "C" {
void VirtualFileSystemFactory(IVirtualFileSystem** out, const char* connectionString) {
    *out = new FaultyFs(connectionString ? connectionString : "");
}
// Compares the first seven characters, in exact case; a null string is refused.
Bool32 VFSIsValidConnectionStringFunc(const char* connectionString) {
    return ToBool32(connectionString && std::strncmp(connectionString, "FAULTY>", 7) == 0);
}
}
