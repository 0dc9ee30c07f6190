// The client singleton: TClient with the server registry, the window manager, the exception
// dialog and library loading filled in. Its constructor is the start-up sequence and its
// destructor the shut-down sequence.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ClientClass.h"
#include "ClientSetup.h"
#include "InternalClient.h"

namespace qev {

class IdleDispatcher;

class TClient2001 final : public TClient, public IInternalClient {
public:
    explicit TClient2001(ClientServiceSet services);
    ~TClient2001() override;

    // IClient overrides
    void CloseDocument(IServerDocument* document) override;
    void SendNotification(IServerModule* module, IInterface* notification) override;
    void ShowDocumentView(IServerDocumentView* view) override;
    WinHandle GetApplicationHandle() override;
    void GetCommandLauncher(ICommandLauncher** out) override;
    std::int32_t GetServerRecordCount() override;
    void GetCurrentView(IServerDocumentView** out) override;
    void GetProcessControl(IProcessControl** out) override;
    void GetGUIManager(IGUIManager** out) override;
    void GetServerRecord(IServerRecord** out, std::int32_t index) override;
    void GetServerRecordByName(IServerRecord** out, const char* name) override;
    void GetWindowKindByName(IServerWindowKind** out, const char* kind) override;
    const char* GetEditorNameForFile(const char* fileName) override;
    const char* GetDefaultExtensionForEditor(const char* editorName) override;
    void AddServerView(IServerView* view) override;
    void ShowDocument(IServerDocument* document) override;
    void ShowDocumentDontFocus(IServerDocument* document) override;
    void BeginLock() override { ++lockCount_; }
    void EndLock() override {
        if (lockCount_ > 0) --lockCount_;
    }
    Bool32 IsLocked() override { return ToBool32(lockCount_ > 0); }
    const char* GetProcessLauncherFileName(const char* launcherId) override;

    bool StartServerByName(std::string_view name) override;

    // IInternalClient
    [[nodiscard]] bool IsClosing() const override { return closing_; }
    void CloseApplication() override;
    bool OpenFile(const std::string& fileName) override;

    // Start-up pieces
    void ProcessCommandLine();
    void RegisterClientProcesses();
    void StartSystemExtensions();
    void DisablePanelFrames();
    void EnablePanelFrames();

    [[nodiscard]] bool StartSucceeded() const { return startSucceeded_; }
    [[nodiscard]] const std::string& IniFolder() const { return iniFolder_; }
    // The host's launcher of the built-in processes; nullptr after a failed start.
    [[nodiscard]] TCommandLauncher* CommandLauncher() const { return commandLauncher_.get(); }
    [[nodiscard]] IClientGUIManager* ClientGUIManager() const;

protected:
    void ShowException(const std::string& exceptionMessage, const std::string& hostText) override;
    void* LoadServerModule(std::string_view name, std::string& error) override;
    std::string LibraryStamp(std::string_view name) override;
    // Also shows the reason to the user.
    void ReportStartFailure(std::string_view name, const std::string& reason) override;
    bool UnloadServerModule(std::string_view name) override;
    void* FindServerFactory(void* libraryHandle) override;
    std::string GetServerNameForKind(std::string_view kind) override;
    ICommandLauncher* HostCommandLauncher() override { return commandLauncher_.get(); }
    IProcessControl* HostProcessControl() override { return processControl_.get(); }
    [[nodiscard]] bool ApplicationClosing() const override { return closing_; }

private:
    void CloseAllDocuments();
    // Whether a close the workspace server did not confirm ends the program all the same: when
    // that server is not running, with no document open, or when the user agrees to lose them.
    bool CloseWithoutWorkspace();
    void Terminate();
    IGUIManager* GuiManager() const;
    void SetStatusText(std::int32_t index, const char* text) const;

    ClientServiceSet services_;
    std::unique_ptr<ClientOwnedService> fileSystemManager_;
    std::unique_ptr<ClientOwnedService> driveManager_;
    std::string iniFolder_;
    std::int32_t lockCount_ = 0;
    std::unique_ptr<TCommandLauncher> commandLauncher_;
    std::unique_ptr<TProcessControl> processControl_;
    std::unique_ptr<ClientWindowManager> windowManager_;
    bool closing_ = false;
    bool startSucceeded_ = false;
    std::unique_ptr<IdleDispatcher> idle_;
    std::array<char, 256> editorNameBuffer_{};
    std::string launcherFileName_;
};

// Builds the singleton (the whole start-up) unless one exists. Exceptions of the start-up pass on.
void CreateClient(ClientServiceSet services);
// Frees the singleton (the whole shut-down) and clears the reference.
void DestroyClient();
// The singleton, nullptr when none exists.
TClient2001* GetClientObject();

}  // namespace qev
