// Fakes for the client object's seams, all writing into one event log so a test can check the
// order in which the client used them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/core/ClientSetup.h"
#include "host/core/ClientUnit.h"
#include "rtl/abi/ComPtr.h"
#include "host/core/NullGUIManager.h"
#include "rtl/RT_ClientServerInterface.h"

namespace qevtest {

using Events = std::vector<std::string>;

// Folds names and kinds to one spelling for the lookups in FakeServerDirectory, which makes them
// ignore ASCII case.
std::string Upper(std::string_view s);

// Libraries that exist only in this process: "loading" a path gives a handle whose
// "ServerFactory" runs the factory registered for that path.
class FakeLibraryLoader final : public qev::LibraryLoader {
public:
    using Factory = std::function<void(qev::IServerModule** out, qev::IClient* client)>;
    // Keeps a reference to the log, so the log must outlive the loader.
    explicit FakeLibraryLoader(Events& events) : events_(events) {}
    // factory empty: a library without ServerFactory.
    void AddLibrary(const std::string& path, Factory factory);
    // A path that was not added gives null and an error text, and is neither counted nor logged.
    void* Load(const std::string& absolutePath, std::string& error) override;
    // Answers only to "ServerFactory". Call the result before asking for another symbol, since the
    // factory waits in a single shared slot. The handle must come from Load, because it is cast
    // back without a check.
    void* Symbol(void* handle, const char* name) override;
    void Unload(void* handle) override;
    // Successful loads so far; Unload does not lower it.
    int loads = 0;

private:
    Events& events_;
    // A null value marks a library without a factory. Handles are addresses of these values, so a
    // container that moves its elements would break them.
    std::map<std::string, std::unique_ptr<Factory>> libraries_;
};

// Delegates to another loader and counts.
class CountingLoader final : public qev::LibraryLoader {
public:
    explicit CountingLoader(qev::LibraryLoader& inner) : inner_(inner) {}
    void* Load(const std::string& p, std::string& e) override {
        // Counted before the call is passed on, so a failed load counts too, unlike in
        // FakeLibraryLoader.
        ++loads;
        return inner_.Load(p, e);
    }
    void* Symbol(void* h, const char* n) override { return inner_.Symbol(h, n); }
    void Unload(void* h) override {
        ++unloads;
        inner_.Unload(h);
    }
    // With three Load calls of which one fails, and two Unload calls, these read 3 and 2.
    int loads = 0, unloads = 0;

private:
    qev::LibraryLoader& inner_;
};

// A server record with nothing in it but its name.
class FakeRecord final : public qev::TInterfacedObjectNoRef<qev::IServerRecord> {
public:
    explicit FakeRecord(std::string name) : name_(std::move(name)) {}
    // The texts are empty strings rather than null, so a caller can build a std::string from them.
    const char* GetVersion() override { return ""; }
    const char* GetCopyright() override { return ""; }
    const char* GetDate() override { return ""; }
    const char* GetHelpAboutInfo() override { return ""; }
    qev::Bool32 GetSupportsDDB() override { return 0; }
    qev::Bool32 GetSupportsDDB2() override { return 0; }
    qev::Bool32 GetSystemExtension() override { return 0; }
    // Points into the record's own string, so it lasts as long as the record.
    const char* GetName() override { return name_.c_str(); }
    const char* GetInstallFileName() override { return ""; }
    const char* GetExePath() override { return ""; }
    const char* GetResourceFileName() override { return ""; }
    qev::Bool32 IsAvailable() override { return qev::kTrue32; }
    qev::Bool32 HasDocumentWizard() override { return 0; }
    const char* GetResourceFileName2() override { return ""; }
    std::int32_t GetWindowKindCount() override { return 0; }
    std::int32_t GetProcessCount() override { return 0; }
    // Writes null so that the caller's pointer is defined even though the count is 0.
    void GetProcess(qev::IServerProcess** out, std::int32_t) override { *out = nullptr; }
    void GetWindowKind(qev::IServerWindowKind** out, std::int32_t) override { *out = nullptr; }
    void GetWindowKindByName(qev::IServerWindowKind** out, const char*) override { *out = nullptr; }

private:
    std::string name_;
};

// An in-memory directory of servers keyed by upper-case name, so "Text" and "TEXT" are the same
// server. Lookups of unknown names give empty strings or null instead of failing.
class FakeServerDirectory final : public qev::ServerDirectory {
public:
    explicit FakeServerDirectory(Events& events) : events_(events) {}
    struct Server {
        std::string library;
        std::string description;
        std::string bitmap;
        // Must be in upper case: ServerNameForKind folds the kind it is asked for, but not these,
        // so an entry "text" would never match. ClientHarness::AddServer folds them beforehand.
        std::set<std::string> kinds;
    };
    // Adding a name again replaces both entries and destroys the old record, which ends pointers
    // that FindRecord gave out. A library handle already set for the name stays.
    void AddServer(const std::string& name, Server server) {
        servers_[Upper(name)] = std::move(server);
        records_[Upper(name)] = std::make_unique<FakeRecord>(name);
    }

    // What Load returns; the attempt is logged either way.
    bool loadResult = true;
    // Handed out as it stands and not derived from the added servers, so a test fills it itself.
    std::vector<std::string> systemExtensions;

    bool Load() override;
    bool Save(std::string& error) override {
        events_.push_back("registry.save");
        // Assigned on success as well, which clears an older text in the caller's string.
        error = saveError;
        return saveError.empty();
    }
    std::string saveError;  // what Save reports; empty: it succeeds
    // Walking the records by index finds none, even after AddServer; they are reached by name
    // through FindRecord.
    int RecordCount() override { return 0; }
    qev::IServerRecord* RecordAt(int) override { return nullptr; }
    qev::IServerRecord* FindRecord(std::string_view name) override {
        const auto it = records_.find(Upper(name));
        return it == records_.end() ? nullptr : it->second.get();
    }
    qev::IServerWindowKind* FindWindowKind(std::string_view) override { return nullptr; }
    std::string ServerNameForKind(std::string_view kind) override;
    std::string LibraryPath(std::string_view name) override;
    void* LibraryHandle(std::string_view name) override;
    void SetLibraryHandle(std::string_view name, void* handle) override;
    std::vector<std::string> SystemExtensions() override { return systemExtensions; }
    std::string EditorDescription(std::string_view name) override;
    std::string StartupBitmap(std::string_view name) override;
    void LoadResourcesAndApplyUpdates(std::string_view name) override {
        // Logs the name as the caller spelled it, without folding its case.
        events_.push_back("resources:" + std::string(name));
    }
    std::string ProcessLauncherFileName(std::string_view) override { return {}; }

private:
    Events& events_;
    std::map<std::string, Server> servers_;
    std::map<std::string, std::unique_ptr<FakeRecord>> records_;
    // Kept apart from servers_, so a handle can be set for a name that was never added. The
    // pointers are stored only and never released here.
    std::map<std::string, void*> handles_;
};

// Preferences without storage: loading and saving leave an event, and a test makes Save fail by
// setting saveError.
class FakePreferences final : public qev::ClientPreferences {
public:
    explicit FakePreferences(Events& events) : events_(events) {}
    std::string FindIniFolder() override {
        events_.push_back("ini");
        return "/ini";
    }
    void Load() override { events_.push_back("preferences.load"); }
    bool Save(std::string& error) override {
        events_.push_back("preferences.save");
        error = saveError;
        return saveError.empty();
    }
    std::string saveError;
    // Both answers are false, so neither start-up display is suppressed through the preferences.
    bool SuppressStartupScreen() override { return false; }
    bool SuppressProductStartup() override { return false; }

private:
    Events& events_;
};

// A file system made of a set of names. It writes no events, so file queries do not appear in the
// log.
class FakeFiles final : public qev::FileServices {
public:
    // Compared exactly, including case: with "/a.txt" in the set, "/A.txt" does not exist.
    std::set<std::string> existing;
    // The answer for each file, whatever its name and whether or not it is in existing.
    std::string kind = "TEXT";
    bool FileExists(const std::string& f) override { return existing.count(f) > 0; }
    std::string EditorNameForFile(const std::string&) override { return kind; }
    std::string DefaultExtensionForEditor(const std::string&) override { return "TXT"; }
};

class FakeStartupWindows final : public qev::StartupWindows {
public:
    explicit FakeStartupWindows(Events& events) : events_(events) {}
    // The bitmap follows the colon, so an empty one gives just "splash.show:".
    void ShowStartUpWindow(const std::string& b) override { events_.push_back("splash.show:" + b); }
    void CloseStartUpWindow() override { events_.push_back("splash.close"); }
    void ShowProductStartup(const std::string& b) override {
        events_.push_back("product.show:" + b);
    }
    void HideProductStartup() override { events_.push_back("product.hide"); }

private:
    Events& events_;
};

// Keeps the shown messages in a list of its own. They are not in the event log, so their order
// relative to events is not recorded.
class RecordingExceptions final : public qev::ExceptionReporter {
public:
    struct Shown {
        std::string message, hostText;
    };
    std::vector<Shown> shown;
    void ShowException(const std::string& m, const std::string& h) override {
        shown.push_back({m, h});
    }
};

// Window manager spy: records what the client asks of it.
class SpyGUIManager final : public qev::NullGUIManager {
public:
    explicit SpyGUIManager(Events& events) : events_(events) {}
    // Separate from "gui.shutdown", so a test can check that the manager is shut down before it is
    // freed.
    ~SpyGUIManager() override { events_.push_back("gui.freed"); }
    void OpenMainWindow() override { events_.push_back("gui.open"); }
    void ShutDown() override { events_.push_back("gui.shutdown"); }
    void BeginDocumentsUpdate() override { events_.push_back("gui.begin"); }
    void EndDocumentsUpdate() override { events_.push_back("gui.end"); }
    void ShowNewDocumentsPanel() override { events_.push_back("gui.newdocs"); }
    void AddServerDocument(qev::IServerDocument* d) override {
        // Reads the file name at once, so the document must not be null and need not live on for
        // the log.
        events_.push_back("gui.add:" + std::string(d->GetFileName()));
    }
    void RemoveServerDocument(qev::IServerDocument* d) override {
        events_.push_back("gui.remove:" + std::string(d->GetFileName()));
    }
    void RefreshServerDocument(qev::IServerDocument* d) override {
        // Null is accepted here, unlike in the add and remove calls, and gives "gui.refresh:".
        events_.push_back("gui.refresh:" + std::string(d ? d->GetFileName() : ""));
    }
    void SetStatusText(std::int32_t index, const char* text) override {
        // Index 2 with the text "Ready" gives "status:2:Ready". The text must not be null.
        events_.push_back("status:" + std::to_string(index) + ":" + text);
    }

private:
    Events& events_;
};

// An in-process server module with its own launcher; documents without views.
class FakeModule;

// A document that knows only its kind, file name and module. It writes to the module's log, so
// SetClosing and Initialize need a module that is still attached.
class FakeDocument final : public qev::TInterfacedObject<qev::IServerDocument> {
public:
    FakeDocument(FakeModule* module, std::string kind, std::string file)
        : module_(module), kind_(std::move(kind)), file_(std::move(file)) {}
    void Reserved03() override {}
    void Reserved04() override {}
    void SetShown(qev::Bool32) override {}
    void SetClosing(qev::Bool32) override;
    void Reserved07() override {}
    void Initialize() override;
    void Reserved09() override {}
    void Reserved10() override {}
    // Matches GetView, which gives null for each index.
    std::int32_t GetViewCount() override { return 0; }
    const char* GetFileName() override { return file_.c_str(); }
    void Reserved13() override {}
    const char* GetKind() override { return kind_.c_str(); }
    void Reserved15() override {}
    void Reserved16() override {}
    void Reserved17() override {}
    void GetServerModule(qev::IServerModule** out) override;
    void GetView(qev::IServerView** out, std::int32_t) override { *out = nullptr; }
    void Reserved20() override {}
    void Reserved21() override {}
    void Reserved22() override {}
    // Not an owning pointer: the module holds references to its documents, and one in return would
    // keep both alive for good. Public because FakeModule sets it to null when it drops the
    // document or is destroyed.
    FakeModule* module_;

private:
    std::string kind_, file_;
};

// Owns its documents' list and logs under its name, as in "idle:Text". It lives until its last
// reference is released, and the destructor then reports "destroyed:" after the hooks have run.
class FakeModule final : public qev::TInterfacedObject<qev::IServerModule> {
public:
    FakeModule(std::string name, Events& events) : name_(std::move(name)), events_(events) {}
    ~FakeModule() override;
    // Called from the destructor (a server calling back while it stops).
    std::function<void()> onDestroy;
    // Runs right after onDestroy. The harness uses it to take the module out of its modules map,
    // so a setup function that replaces it would leave a dangling pointer there.
    std::function<void()> onGone;

    void Idle() override { events_.push_back("idle:" + name_); }
    void ReceiveNotification(qev::IInterface* n) override;
    void OpenDocument(qev::IServerDocument** out, const char* kind, const char* file) override;
    void DestroyDocument(qev::IServerDocument* d) override;
    void Reserved07() override {}
    // Points at a member and adds no reference, so the launcher lasts only as long as the module.
    // GetProcessControl works the same way.
    void GetCommandLauncher(qev::ICommandLauncher** out) override { *out = &launcher; }
    std::int32_t GetDocumentCount() override { return static_cast<std::int32_t>(documents.size()); }
    void GetDocument(qev::IServerDocument** out, std::int32_t i) override;
    void Reserved11() override {}
    const char* GetModuleName() override { return name_.c_str(); }
    void GetProcessControl(qev::IProcessControl** out) override { *out = &control; }

    qev::TCommandLauncher launcher;
    qev::TProcessControl control;
    // In the order of opening, which is also the index for GetDocument. Destroying one shifts
    // those after it: of A, B and C, removing A leaves B at index 0.
    std::vector<qev::ComPtr<FakeDocument>> documents;
    // Lets the documents write to the same log as their module.
    Events& events() { return events_; }

private:
    std::string name_;
    Events& events_;
};

// A client built from the fakes. Servers are added before Start().
struct ClientHarness {
    // Declared before the fakes that keep a reference to it, so it is built first and destroyed
    // after them.
    Events events;
    FakeLibraryLoader loader{events};
    FakeServerDirectory servers{events};
    FakePreferences preferences{events};
    FakeFiles files;
    FakeStartupWindows startup{events};
    RecordingExceptions exceptions;
    // How often the client called its terminate function.
    int terminations = 0;
    std::vector<std::string> arguments{"-RNone:Nothing"};  // not empty: no start-up OpenObject
    // The pointers own nothing. An entry appears when the factory runs and goes when the module is
    // destroyed, so look it up again after a restart.
    std::map<std::string, FakeModule*> modules;            // live modules by name
    // Read in Start, so set it before that call; the harness does not own the object.
    qev::LibraryLoader* realLoader = nullptr;  // used instead of the fake loader when set
    qev::FileServices* realFiles = nullptr;    // used instead of the fake files when set
    bool idleHandler = false;
    // The question asked before ending without the workspace server; empty: none is set.
    std::function<bool(const std::string& text)> confirmCloseWithoutWorkspace;

    ClientHarness();
    ~ClientHarness();
    // A server "name" with library "/fake/<name>.so" whose factory makes a FakeModule set up by
    // setup (run on every start).
    void AddServer(const std::string& name, std::function<void(FakeModule&)> setup = {},
                   std::set<std::string> kinds = {});
    // The reference is good until Stop, another Start or the end of the harness.
    qev::TClient2001& Start();
    // Destroys the client (the shut-down); the events stay.
    void Stop() { client_.reset(); }
    // Valid only between Start and Stop, since it dereferences the pointer without a check.
    qev::TClient2001& client() { return *client_; }
    // Events that begin with prefix, in order.
    Events Matching(const std::string& prefix) const;

private:
    // Empty until Start and again after Stop.
    std::unique_ptr<qev::TClient2001> client_;
};

}  // namespace qevtest
