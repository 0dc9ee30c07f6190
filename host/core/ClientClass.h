// The client object as servers see it: IClient, and the process routing of IClientMessaging.
// TClient keeps the started server modules, routes process calls by process id to the command
// launcher of the server that owns them, queues calls for idle time, and runs the document and
// notification operations. TClient2001 (ClientUnit.h) fills in what is left open here.
//
// Everything runs on the GUI thread. Calls may re-enter (a process runs further processes, starts
// servers, pumps events), so module lists are iterated over copies.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "MessageHolder.h"
#include "ServerLifecycle.h"
#include "rtl/RT_ClientServerInterface.h"
#include "rtl/abi/ComPtr.h"

namespace qev {

// A process id split at its first colon. Without a colon the server is "All".
struct ProcessIdParts {
    std::string_view server;
    std::string_view process;
};
[[nodiscard]] ProcessIdParts SplitProcessId(std::string_view processId);

class TClient : public TInterfacedObjectNoRef<IClient, IClientMessaging> {
public:
    // Sets the global client. Throws std::logic_error when a client already exists.
    TClient();
    ~TClient() override;

    // IClient
    void BeginRecordOpenedDocuments() override;
    void BroadcastNotification(IInterface* notification) override;
    void CloseDocument(IServerDocument* document) override;
    void SendNotification(IServerModule* module, IInterface* notification) override;
    void EndRecordOpenedDocuments(Bool32 show) override;
    void ShowDocumentView(IServerDocumentView* view) override {}
    WinHandle GetApplicationHandle() override { return 0; }
    void GetCommandLauncher(ICommandLauncher** out) override { *out = nullptr; }
    std::int32_t GetServerModuleCount() override {
        return static_cast<std::int32_t>(modules_.size());
    }
    std::int32_t GetServerRecordCount() override { return 0; }
    void GetCurrentView(IServerDocumentView** out) override { *out = nullptr; }
    void GetDocumentByPath(IServerDocument** out, const char* fileName) override;
    WinHandle GetMainWindowHandle() override { return GetApplicationHandle(); }
    void GetProcessControl(IProcessControl** out) override { *out = nullptr; }
    void GetGUIManager(IGUIManager** out) override { *out = nullptr; }
    // An index out of range gives nullptr (no exception crosses into a server).
    void GetServerModule(IServerModule** out, std::int32_t index) override;
    void GetServerModuleByName(IServerModule** out, const char* name) override;
    void GetServerRecord(IServerRecord** out, std::int32_t) override { *out = nullptr; }
    void GetServerRecordByName(IServerRecord** out, const char*) override { *out = nullptr; }
    void GetWindowKindByName(IServerWindowKind** out, const char*) override { *out = nullptr; }
    Bool32 IsDocumentOpen(const char* fileName) override;
    void OpenDocument(IServerDocument** out, const char* kind, const char* fileName) override;
    Bool32 StartServer(const char* name) override;
    Bool32 StopServer(const char* name) override;
    const char* GetEditorNameForFile(const char*) override { return ""; }
    const char* GetDefaultExtensionForEditor(const char*) override { return ""; }
    Bool32 Reserved29(const char*) override { return kFalse32; }
    void AddServerView(IServerView*) override {}
    void ShowDocument(IServerDocument* document) override { ShowDocumentDontFocus(document); }
    void ShowDocumentDontFocus(IServerDocument*) override {}
    void Spare33() override {}
    void Spare34() override {}
    void BeginLock() override {}
    void EndLock() override {}
    Bool32 IsLocked() override { return kFalse32; }
    Bool32 Reserved38(const char*) override { return kFalse32; }
    const char* GetProcessLauncherFileName(const char*) override { return ""; }
    Bool32 Reserved40() override { return kFalse32; }
    Bool32 Reserved41() override { return kFalse32; }

    // IClientMessaging
    void PostMessage(const char* process, const char* parameters, std::int32_t parametersSize,
                     IInterface* view) override;
    std::int32_t SendMessage(const char* process, char* parameters, std::int32_t parametersSize,
                             IInterface* view) override;
    void GetProcessState(const char* process, char* parameters, IInterface* view, Bool32* enabled,
                         Bool32* checked, Bool32* visible, char* caption, char* image) override;

    // One idle pass: sends the oldest queued call (taken off the queue first), then calls every
    // started module's Idle.
    void ApplicationIdle();
    [[nodiscard]] bool HasQueuedMessages() const { return !queue_.empty(); }
    // The started module of that name (borrowed), ignoring case; nullptr when not started.
    [[nodiscard]] IServerModule* FindModule(std::string_view name) const;
    // Start by name, for callers inside the host. A start that failed is not tried again until
    // the server's library changes (see TServerLifecycle).
    virtual bool StartServerByName(std::string_view name);
    // Where each server stands: not loaded, loading, running or failed (with the reason).
    [[nodiscard]] const TServerLifecycle& Lifecycle() const { return lifecycle_; }
    // The started modules in start order (each with a reference of the copy).
    [[nodiscard]] std::vector<ComPtr<IServerModule>> ModulesSnapshot() const;

protected:
    // Hooks filled in by TClient2001.
    virtual void ShowException(const std::string& exceptionMessage, const std::string& hostText);
    // Handle of the server's library, loading it when needed; nullptr when there is none, and
    // then error says why when a library was there to load (empty when there is no library).
    virtual void* LoadServerModule(std::string_view name, std::string& error) { return nullptr; }
    // Identifies the server's library file as it is now (changes when the file is replaced).
    virtual std::string LibraryStamp(std::string_view name) { return {}; }
    // Tells that the server did not start and why; called once per failure.
    virtual void ReportStartFailure(std::string_view name, const std::string& reason);
    virtual bool UnloadServerModule(std::string_view name) { return false; }
    virtual void* FindServerFactory(void* libraryHandle) { return nullptr; }
    virtual std::string GetServerNameForKind(std::string_view kind) { return {}; }
    // The host's own launcher and control for the server "Client" (borrowed).
    virtual ICommandLauncher* HostCommandLauncher() { return nullptr; }
    virtual IProcessControl* HostProcessControl() { return nullptr; }
    [[nodiscard]] virtual bool ApplicationClosing() const { return false; }

    // Stops every started module by name, in start order (shut-down).
    void StopAllServers();
    void SetDestroying() { destroying_ = true; }
    [[nodiscard]] bool Destroying() const { return destroying_; }
    // Total number of documents over all started modules.
    [[nodiscard]] int TotalDocumentCount() const;
    // Broadcasts a fresh document or module notification.
    void BroadcastDocumentNotification(std::int32_t code, IServerDocument* document);
    void BroadcastModuleNotification(std::int32_t code, const std::string& moduleName);

private:
    struct FoldedHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept;
    };
    struct FoldedEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const noexcept;
    };

    [[nodiscard]] bool IsStillOpen(IServerDocument* document) const;
    // Loads the library and makes the module; false with reason when that failed.
    bool StartModule(std::string_view name, std::string& reason);

    std::deque<TMessageHolder> queue_;
    std::optional<std::vector<ComPtr<IServerDocument>>> recorded_;
    std::vector<ComPtr<IServerModule>> modules_;  // start order
    std::unordered_map<std::string, IServerModule*, FoldedHash, FoldedEqual>
        byName_;  // server name -> module
    TServerLifecycle lifecycle_;
    bool destroying_ = false;
};

}  // namespace qev
