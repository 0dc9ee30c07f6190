// ClientAPI_RemoveModuleFromMemory with the program's remover: only a server library that the
// host loaded and whose server is not running is unloaded, and only once.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../rtl/FakeClient.h"
#include "host/exports/ClientApiServices.h"
#include "rtl/RT_ClientServerInterface.h"
#include "rtl/Rt_Util.h"

extern "C" std::int32_t ClientAPI_RemoveModuleFromMemory(const char* fileName);

using namespace qev;

namespace {

// A record that carries nothing but a name; the other getters answer with empty text, zero or
// null, except that it reports itself available.
class NamedRecord final : public TInterfacedObjectNoRef<IServerRecord> {
public:
    explicit NamedRecord(std::string name) : name_(std::move(name)) {}
    const char* GetVersion() override { return ""; }
    const char* GetCopyright() override { return ""; }
    const char* GetDate() override { return ""; }
    const char* GetHelpAboutInfo() override { return ""; }
    Bool32 GetSupportsDDB() override { return 0; }
    Bool32 GetSupportsDDB2() override { return 0; }
    Bool32 GetSystemExtension() override { return 0; }
    // The pointer refers to name_, which is not changed after construction, so it stays valid as
    // long as the record lives.
    const char* GetName() override { return name_.c_str(); }
    const char* GetInstallFileName() override { return ""; }
    const char* GetExePath() override { return ""; }
    const char* GetResourceFileName() override { return ""; }
    Bool32 IsAvailable() override { return kTrue32; }
    Bool32 HasDocumentWizard() override { return 0; }
    const char* GetResourceFileName2() override { return ""; }
    std::int32_t GetWindowKindCount() override { return 0; }
    std::int32_t GetProcessCount() override { return 0; }
    void GetProcess(IServerProcess** out, std::int32_t) override { *out = nullptr; }
    void GetWindowKind(IServerWindowKind** out, std::int32_t) override { *out = nullptr; }
    void GetWindowKindByName(IServerWindowKind** out, const char*) override { *out = nullptr; }

private:
    std::string name_;
};

// Stands for a server that is running: the test puts it into the client's module map. It has no
// documents, and its out parameters are set to null so that a caller does not read an unset
// pointer.
class RunningModule final : public TInterfacedObjectNoRef<IServerModule> {
public:
    void Idle() override {}
    void ReceiveNotification(IInterface*) override {}
    void OpenDocument(IServerDocument** out, const char*, const char*) override { *out = nullptr; }
    void DestroyDocument(IServerDocument*) override {}
    void Reserved07() override {}
    void GetCommandLauncher(ICommandLauncher** out) override { *out = nullptr; }
    std::int32_t GetDocumentCount() override { return 0; }
    void GetDocument(IServerDocument** out, std::int32_t) override { *out = nullptr; }
    void Reserved11() override {}
    const char* GetModuleName() override { return "Busy"; }
    void GetProcessControl(IProcessControl** out) override { *out = nullptr; }
};

// Servers with a library each; handle nullptr: not loaded.
class Directory final : public ServerDirectory {
public:
    // The record sits behind a unique_ptr, so the raw pointers given out by RecordAt and
    // FindRecord stay valid when the vector grows and moves its entries.
    struct Server {
        std::unique_ptr<NamedRecord> record;
        std::string library;
        void* handle;
    };
    // Names are not checked for duplicates; with two equal names Find returns the one added first.
    void Add(const std::string& name, std::string library, void* handle) {
        servers_.push_back({std::make_unique<NamedRecord>(name), std::move(library), handle});
    }
    bool Load() override { return true; }
    bool Save(std::string&) override { return true; }
    int RecordCount() override { return static_cast<int>(servers_.size()); }
    // The index is not checked and must lie between 0 and RecordCount() - 1.
    IServerRecord* RecordAt(int i) override {
        return servers_[static_cast<std::size_t>(i)].record.get();
    }
    IServerRecord* FindRecord(std::string_view name) override {
        Server* s = Find(name);
        return s ? s->record.get() : nullptr;
    }
    IServerWindowKind* FindWindowKind(std::string_view) override { return nullptr; }
    std::string ServerNameForKind(std::string_view) override { return {}; }
    std::string LibraryPath(std::string_view name) override {
        Server* s = Find(name);
        return s ? s->library : std::string();
    }
    // Null means either an unknown server or one whose library is not loaded.
    void* LibraryHandle(std::string_view name) override {
        Server* s = Find(name);
        return s ? s->handle : nullptr;
    }
    // An unknown name is ignored; a null handle marks the library as not loaded.
    void SetLibraryHandle(std::string_view name, void* handle) override {
        if (Server* s = Find(name)) s->handle = handle;
    }
    std::vector<std::string> SystemExtensions() override { return {}; }
    std::string EditorDescription(std::string_view) override { return {}; }
    std::string StartupBitmap(std::string_view) override { return {}; }
    void LoadResourcesAndApplyUpdates(std::string_view) override {}
    std::string ProcessLauncherFileName(std::string_view) override { return {}; }

private:
    // Compares names ignoring case, so "editor" finds "Editor". The result points into the vector,
    // and a later Add may invalidate it.
    Server* Find(std::string_view name) {
        for (Server& s : servers_)
            if (SameTextNoCase(s.record->GetName(), name)) return &s;
        return nullptr;
    }
    std::vector<Server> servers_;
};

// Load fails for each request, so the handles in play are just those the test gave to Add.
class CountingLoader final : public LibraryLoader {
public:
    void* Load(const std::string&, std::string& error) override {
        error = "not here";
        return nullptr;
    }
    void* Symbol(void*, const char*) override { return nullptr; }
    // Keeps order and repeats, so unloading one handle twice would leave two entries.
    void Unload(void* handle) override { unloaded.push_back(handle); }
    std::vector<void*> unloaded;
};

// Makes distinct non-null values to compare, 0x1000 for 1 and 0x2000 for 2; they point to no real
// library and must not be dereferenced.
void* Handle(int n) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x1000 * n)); }

TEST(ModuleRemover, UnloadsOnlyAnIdleServerLibraryTheHostLoadedAndOnlyOnce) {
    Directory servers;
    servers.Add("Editor", "/opt/qev/System/Editor.so", Handle(1));
    servers.Add("Busy", "/opt/qev/System/Busy.so", Handle(2));
    servers.Add("Idle", "/opt/qev/System/Idle.so", nullptr);
    CountingLoader loader;
    RunningModule busy;
    qevtest::FakeClient client;
    // The key differs in case from the directory's "Busy", so the running server has to be
    // recognised regardless of case.
    client.modules["BUSY"] = &busy;
    qevtest::ClientScope scope(&client);
    SetModuleRemover(MakeServerModuleRemover(servers, loader));

    // The rows run in order against the same directory. "EDITOR.DLL" matches Editor.so although
    // folder, case and extension differ, and returns 1; the last row expects 0 only because that
    // row came before it.
    struct Case {
        const char* fileName;
        std::int32_t result;
        const char* why;
    } cases[] = {
        {"libc.so.6", 0, "no server's library"},
        {"C:\\Program\\Busy.dll", 0, "its server runs: its objects are alive"},
        {"Idle.so", 0, "never loaded"},
        {"", 0, "no name"},
        {"C:\\Program\\EDITOR.DLL", 1,
         "loaded and idle: unloaded, the name compared ignoring case"},
        {"Editor.so", 0, "already unloaded: not again"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClientAPI_RemoveModuleFromMemory(c.fileName), c.result) << c.why;
    // One exact list covers two rules: Editor's handle was unloaded a single time, and Busy's
    // 0x2000 never reached the loader.
    EXPECT_EQ(loader.unloaded, std::vector<void*>{Handle(1)});
    EXPECT_EQ(servers.LibraryHandle("Editor"), nullptr);
    EXPECT_EQ(servers.LibraryHandle("Busy"), Handle(2));
    // Takes the remover out before servers and loader go out of scope. The checks above are
    // EXPECTs, so a failed one does not return early and skip this.
    SetModuleRemover(nullptr);
}

}  // namespace
