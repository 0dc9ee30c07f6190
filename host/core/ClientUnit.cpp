/*
 * Runs the host program's life as one object: constructing the client is the start-up, destroying
 * it is the shut-down. In between, its methods mostly pass a call on to a borrowed service or to
 * the window manager, while the base class TClient does the shared module and document work.
 * Overrides that call the base add the host's part around it, such as notifications, status text
 * or window updates. After a failed start there is no window manager or launcher, so the
 * forwarding methods test for one first. Start-up and shut-down each depend on their order of
 * steps.
 */
#include "ClientUnit.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "NullGUIManager.h"
#include "Termination.h"
#include "platform/idle/IdleDispatcher.h"
#include "rtl/Rt_Param.h"
#include "rtl/Rt_Util.h"
#include "rtl/ServerAbsence.h"

#include <QCoreApplication>

namespace qev {

namespace {

// Owns the object, but is filled only after the constructor has returned. Code that runs during
// start-up finds it empty and has to go through gInstance.
std::unique_ptr<TClient2001> gClient;
// Set for the whole life of the object, also while its constructor (the start-up) runs.
TClient2001* gInstance = nullptr;

// Call this only from inside a catch block: the bare throw raises the current exception again to
// learn its type, and with none being handled it would end the program.
void LogFailure(const char* where) {
    try {
        throw;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qev: %s failed: %s\n", where, e.what());
    } catch (...) {
        std::fprintf(stderr, "qev: %s failed\n", where);
    }
}

}  // namespace

TClient2001::TClient2001(ClientServiceSet services) : services_(std::move(services)) {
    gInstance = this;
    // Idle passes come from Qt's event loop, so without an application object there is nothing to
    // attach to and ApplicationIdle has to be called directly.
    if (services_.installIdleHandler && QCoreApplication::instance())
        idle_ = std::make_unique<IdleDispatcher>([this] { ApplicationIdle(); },
                                                 [this] { return HasQueuedMessages(); });

    // Both managers are created before the preferences and install files are read.
    if (services_.createFileSystemManager) fileSystemManager_ = services_.createFileSystemManager();
    if (services_.createDriveManager) driveManager_ = services_.createDriveManager();

    const std::string iniFolder = services_.preferences->FindIniFolder();
    services_.preferences->Load();
    if (!services_.preferences->SuppressStartupScreen())
        services_.startupWindows->ShowStartUpWindow("QEV.bmp");

    if (services_.servers->Load()) {
        // The destructor saves only when this is set. After a failed load it stays false, so
        // incomplete data is not written over the user's files.
        startSucceeded_ = true;
        commandLauncher_ = std::make_unique<TCommandLauncher>();
        iniFolder_ = iniFolder;
        processControl_ = std::make_unique<TProcessControl>();
        windowManager_ = services_.createWindowManager ? services_.createWindowManager() : nullptr;
        if (!windowManager_) windowManager_ = std::make_unique<NullGUIManager>();
        RegisterClientProcesses();
        // The extensions start before the main window opens, and the command line is handled last,
        // when both can serve what it asks for.
        StartSystemExtensions();
        services_.startupWindows->CloseStartUpWindow();
        windowManager_->OpenMainWindow();
        ProcessCommandLine();
    } else {
        // The directory has told the user; the program ends without saving anything.
        services_.startupWindows->CloseStartUpWindow();
        Terminate();
    }
}

TClient2001::~TClient2001() {
    // Idle passes call back into this object, so they stop before anything is taken apart.
    idle_.reset();
    CloseAllDocuments();
    if (windowManager_) {
        // An exception leaving a destructor ends the program at once. Each step that may throw is
        // caught here, so a failing window manager does not cost the user the saves below.
        try {
            windowManager_->ShutDown();
        } catch (...) {
            LogFailure("window manager shut-down");
        }
    }
    if (startSucceeded_) {
        auto note = [this](const std::string& text) {
            std::fprintf(stderr, "qev: %s\n", text.c_str());
            if (services_.saveFailures) services_.saveFailures->Note(text);
        };
        std::string error;
        try {
            if (!services_.preferences->Save(error)) note(error);
        } catch (...) {
            LogFailure("saving the preferences");
            note("The preferences were not saved.");
        }
        // The same string serves both saves, and clearing it keeps the first failure's text out of
        // the second one's report.
        error.clear();
        try {
            if (!services_.servers->Save(error)) note(error);
        } catch (...) {
            LogFailure("saving the resources");
            note("The user's resources were not saved.");
        }
    }
    // The modules stop before anything they may call back into (launcher, window manager) goes.
    SetDestroying();
    StopAllServers();
    // From here GetClientGUIManager answers nullptr, before the window manager it would hand out
    // is freed. The test leaves a different registered client in place.
    if (GetClient() == this) SetClient(nullptr);
    commandLauncher_.reset();
    windowManager_.reset();
    driveManager_.reset();
    fileSystemManager_.reset();
    if (gInstance == this) gInstance = nullptr;
}

void TClient2001::Terminate() {
    if (services_.terminate)
        services_.terminate();
    else
        RequestTermination();
}

// nullptr when start-up failed, and also while the constructor has not yet reached the window
// manager. Callers must test the result.
IGUIManager* TClient2001::GuiManager() const {
    return windowManager_ ? windowManager_->AsGUIManager() : nullptr;
}

IClientGUIManager* TClient2001::ClientGUIManager() const {
    return windowManager_ ? windowManager_->AsClientGUIManager() : nullptr;
}

void TClient2001::SetStatusText(std::int32_t index, const char* text) const {
    if (IGUIManager* gui = GuiManager()) gui->SetStatusText(index, text);
}

// Puts the visible part of a start around the base class, which does the actual starting. A server
// already running counts as success without any display, and nothing new starts once shut-down has
// begun.
bool TClient2001::StartServerByName(std::string_view name) {
    if (Destroying()) return false;
    if (FindModule(name)) return true;
    IServerRecord* record = services_.servers->FindRecord(name);

    BeginWaitCursor();
    // Undoes the display on every way out, including an exception from the start. The two flags
    // record what was really shown, so a bitmap or status text that never appeared is not taken
    // away.
    struct EndStart {
        TClient2001& self;
        std::string_view name;
        bool bitmapShown = false;
        bool statusPushed = false;
        ~EndStart() {
            if (bitmapShown) self.services_.startupWindows->HideProductStartup();
            if (statusPushed) self.SetStatusText(kStatusPop, "");
            EndWaitCursor();
        }
    } end{*this, name};

    // A server without a record gets no bitmap, status text or resources, but the base class still
    // tries to start it.
    if (record) {
        const std::string bitmap = services_.servers->StartupBitmap(name);
        if (!bitmap.empty() && !services_.preferences->SuppressProductStartup()) {
            services_.startupWindows->ShowProductStartup(bitmap);
            end.bitmapShown = true;
        }
        SetStatusText(kStatusPush, "");
        end.statusPushed = true;
        const std::string text = "Starting " + services_.servers->EditorDescription(name) + " ...";
        SetStatusText(1, text.c_str());
        // The resources and updates are applied before the base class starts the server, so they
        // are in place when its code first runs.
        services_.servers->LoadResourcesAndApplyUpdates(name);
    }
    return TClient::StartServerByName(name);
}

// nullptr has two meanings: with error left untouched the server has no library, with a text in
// error the load failed.
void* TClient2001::LoadServerModule(std::string_view name, std::string& error) {
    // The host's own server has no library; its factory must never be looked up.
    if (SameTextNoCase(name, "Client")) return nullptr;
    // A library loaded earlier is reused, without a second load or a second kModuleLoaded
    // notification.
    if (void* handle = services_.servers->LibraryHandle(name)) return handle;
    const std::string path = services_.servers->LibraryPath(name);
    if (path.empty()) return nullptr;
    void* handle = services_.loader->Load(path, error);
    if (!handle) {
        if (error.empty()) error = "the library " + path + " did not load";
        return nullptr;
    }
    // The handle is stored before the broadcast, so a listener that asks the directory for it
    // already finds it.
    services_.servers->SetLibraryHandle(name, handle);
    BroadcastModuleNotification(kModuleLoaded, std::string(name));
    return handle;
}

bool TClient2001::UnloadServerModule(std::string_view name) {
    void* handle = services_.servers->LibraryHandle(name);
    if (!handle) return false;
    const std::string server(name);
    // Listeners hear this while the library is still loaded and can let go of what they hold from
    // it.
    BroadcastModuleNotification(kModuleAboutToUnload, server);
    services_.loader->Unload(handle);
    BroadcastModuleNotification(kModuleUnloaded, server);
    services_.servers->SetLibraryHandle(server, nullptr);
    return true;
}

// Gives a text to compare for equality, which differs once the file is replaced or rewritten.
// Device 5, inode 42, 1000 bytes, changed at 7 s and 20 ns gives "5:42:1000:7.20". It is empty for
// a server without a library and "missing" when the file cannot be examined.
std::string TClient2001::LibraryStamp(std::string_view name) {
    if (SameTextNoCase(name, "Client")) return {};
    const std::string path = services_.servers->LibraryPath(name);
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return path.empty() ? "" : "missing";
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" +
           std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
}

void TClient2001::ReportStartFailure(std::string_view name, const std::string& reason) {
    TClient::ReportStartFailure(name, reason);
    ShowErrorMessage("The server \"" + std::string(name) + "\" could not be started:\n" + reason);
}

void* TClient2001::FindServerFactory(void* libraryHandle) {
    return services_.loader->Symbol(libraryHandle, "ServerFactory");
}

void TClient2001::StartSystemExtensions() {
    // The result is ignored, so an extension that reports failure does not hold up the next one.
    for (const std::string& name : services_.servers->SystemExtensions()) StartServerByName(name);
}

void TClient2001::CloseAllDocuments() {
    for (const auto& module : ModulesSnapshot()) {
        // Counts down so that a removal does not shift the documents still to come. Closing one
        // may take others with it: if closing index 4 of five leaves two, 3 and 2 are skipped by
        // the test below and the loop goes on at 1.
        for (std::int32_t i = module->GetDocumentCount() - 1; i >= 0; --i) {
            if (i >= module->GetDocumentCount()) continue;
            ComPtr<IServerDocument> document;
            module->GetDocument(document.put(), i);
            if (document) CloseDocument(document.get());
        }
    }
}

void TClient2001::CloseDocument(IServerDocument* document) {
    // Keeps the document alive until this method ends, even when the window manager and the base
    // class drop their references.
    ComPtr<IServerDocument> keep(document);
    if (document) BroadcastDocumentNotification(kDocumentAboutToClose, document);
    // The window manager removes the document while it is still open; only then does the base
    // class close it.
    if (IClientGUIManager* gui = ClientGUIManager()) gui->RemoveServerDocument(document);
    TClient::CloseDocument(document);
    SetStatusText(1, "");
    // While CloseApplication is at work closing_ is set, so the panel does not come up as the
    // documents go.
    if (!closing_ && TotalDocumentCount() <= 1) {
        if (IClientGUIManager* gui = ClientGUIManager()) gui->ShowNewDocumentsPanel();
    }
}

void TClient2001::SendNotification(IServerModule* module, IInterface* notification) {
    TClient::SendNotification(module, notification);
    if (!notification) return;
    void* p = nullptr;
    if (notification->QueryInterface(IID_IDocumentNotification, &p) != S_OK_ || !p) return;
    // QueryInterface already counted a reference. Adopt takes it over without adding another, so
    // it is released exactly once.
    auto n = ComPtr<IDocumentNotification>::Adopt(static_cast<IDocumentNotification*>(p));
    if (n->GetCode() != kDocumentRefreshWindows) return;
    ComPtr<IServerDocument> document;
    n->GetDocument(document.put());
    if (IClientGUIManager* gui = ClientGUIManager()) gui->RefreshServerDocument(document.get());
}

void TClient2001::ShowDocumentView(IServerDocumentView* view) {
    if (IClientGUIManager* gui = ClientGUIManager()) gui->ShowDocumentView(view);
}

void TClient2001::ShowDocumentDontFocus(IServerDocument* document) {
    if (!document) return;
    BroadcastDocumentNotification(kDocumentShown, document);
    if (IClientGUIManager* gui = ClientGUIManager()) gui->AddServerDocument(document);
}

void TClient2001::ShowDocument(IServerDocument* document) {
    ShowDocumentDontFocus(document);
    IClientGUIManager* gui = ClientGUIManager();
    // Without this test, a document that has no view would send the focus to whichever view
    // happens to be active.
    if (document && gui && gui->DocumentViewByIndex(document, 0)) gui->FocusActiveView();
}

void TClient2001::AddServerView(IServerView* view) {
    if (IClientGUIManager* gui = ClientGUIManager()) gui->AddServerPanelView(view);
}

void TClient2001::GetCurrentView(IServerDocumentView** out) {
    *out = nullptr;
    if (IClientGUIManager* gui = ClientGUIManager()) gui->GetActiveDocumentView(out);
}

void TClient2001::DisablePanelFrames() {
    if (IClientGUIManager* gui = ClientGUIManager()) gui->DisablePanelFrames();
}

void TClient2001::EnablePanelFrames() {
    if (IClientGUIManager* gui = ClientGUIManager()) gui->EnablePanelFrames();
}

WinHandle TClient2001::GetApplicationHandle() {
    return services_.applicationHandle ? services_.applicationHandle() : 0;
}

void TClient2001::GetCommandLauncher(ICommandLauncher** out) { *out = commandLauncher_.get(); }

void TClient2001::GetProcessControl(IProcessControl** out) { *out = processControl_.get(); }

void TClient2001::GetGUIManager(IGUIManager** out) {
    *out = GuiManager();
    if (*out) (*out)->AddRef();
}

std::int32_t TClient2001::GetServerRecordCount() { return services_.servers->RecordCount(); }

void TClient2001::GetServerRecord(IServerRecord** out, std::int32_t index) {
    *out = nullptr;
    if (index < 0 || index >= services_.servers->RecordCount()) return;
    *out = services_.servers->RecordAt(index);
    // The directory only lends its pointer; the added reference is the caller's to release.
    if (*out) (*out)->AddRef();
}

// A null name is looked up as an empty one, because a string_view must not be built from a null
// pointer.
void TClient2001::GetServerRecordByName(IServerRecord** out, const char* name) {
    *out = services_.servers->FindRecord(name ? name : "");
    if (*out) (*out)->AddRef();
}

void TClient2001::GetWindowKindByName(IServerWindowKind** out, const char* kind) {
    *out = services_.servers->FindWindowKind(kind ? kind : "");
    if (*out) (*out)->AddRef();
}

std::string TClient2001::GetServerNameForKind(std::string_view kind) {
    return services_.servers->ServerNameForKind(kind);
}

const char* TClient2001::GetEditorNameForFile(const char* fileName) {
    // GetDefaultExtensionForEditor writes to the same buffer, so the returned text holds only
    // until the next call of either method. Copy it to keep it.
    CopyToBuffer(editorNameBuffer_, services_.files->EditorNameForFile(fileName ? fileName : ""));
    return editorNameBuffer_.data();
}

const char* TClient2001::GetDefaultExtensionForEditor(const char* editorName) {
    CopyToBuffer(editorNameBuffer_,
                 services_.files->DefaultExtensionForEditor(editorName ? editorName : ""));
    return editorNameBuffer_.data();
}

const char* TClient2001::GetProcessLauncherFileName(const char* launcherId) {
    launcherFileName_ = services_.servers->ProcessLauncherFileName(launcherId ? launcherId : "");
    return launcherFileName_.c_str();
}

void TClient2001::ShowException(const std::string& exceptionMessage, const std::string& hostText) {
    services_.exceptions->ShowException(exceptionMessage, std::string(CutUtf8(hostText, 255)));
}

// Asks the workspace server to close everything and ends the program only on a clear yes. closing_
// turns away a second call made meanwhile, and stays set once the close is confirmed.
void TClient2001::CloseApplication() {
    if (closing_) return;
    closing_ = true;
    bool confirmed = false;
    {
        IClientGUIManager* gui = ClientGUIManager();
        // Whatever happens inside, the bulk mode ends and an unconfirmed close can be tried again.
        struct Guard {
            TClient2001& self;
            IClientGUIManager* gui;
            bool& confirmed;
            ~Guard() {
                if (gui) gui->EndDocumentsUpdate();
                if (!confirmed) self.closing_ = false;
            }
        } guard{*this, gui, confirmed};
        if (gui) gui->BeginDocumentsUpdate();

        // Carries the request out and the reply back. The request fills 24 of the 256 zeroed
        // bytes, so it is already terminated; passing 255 as the length keeps one byte for the
        // terminator.
        char buffer[256] = {0};
        const std::string_view request = "ObjectKind=All|Quit=True";
        std::copy(request.begin(), request.end(), buffer);
        SendMessage("Plenorin:CloseObject", buffer, 255, nullptr);
        std::string result;
        // The request itself holds no Result, so a message nobody answered counts as unconfirmed
        // and leads to the fallback.
        confirmed = GetParameter(buffer, "Result", result) && SameTextNoCase(result, "True");
        if (!confirmed) confirmed = CloseWithoutWorkspace();
    }
    // Stands outside the block so that the guard has ended the bulk update before the program is
    // told to stop.
    if (confirmed) Terminate();
}

bool TClient2001::CloseWithoutWorkspace() {
    std::string absence = ServerAbsence(this, "workspace server", "Plenorin");
    // A running workspace server that declines has told the user why itself.
    if (absence.empty()) return false;
    std::int32_t documents = 0;
    for (const auto& module : ModulesSnapshot()) documents += module->GetDocumentCount();
    // The host's own files are saved at shut-down whatever the answer; only the documents,
    // whose saving the workspace server coordinates, would be lost.
    if (documents == 0) return true;
    if (!services_.confirmCloseWithoutWorkspace) {
        ShowErrorMessage("The program cannot be closed: " + absence + ".");
        return false;
    }
    // The reason now opens a sentence and needs a capital. It cannot be empty after the test
    // above, and the cast is needed because toupper is undefined for negative char values.
    absence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(absence[0])));
    return services_.confirmCloseWithoutWorkspace(
        absence + ", so the open documents cannot be saved. Close QEV anyway?");
}

bool TClient2001::OpenFile(const std::string& fileName) {
    std::string name = fileName;
    std::error_code ec;
    // Only a real file on disk has its name converted; any other name goes unchanged to the
    // virtual file system's test. The error code makes an unreadable path count as no file instead
    // of throwing.
    if (!name.empty() && std::filesystem::is_regular_file(name, ec)) name = GetLongFileName(name);
    if (!services_.files->FileExists(name)) return false;
    // Copied into a string of its own, because the returned buffer is overwritten by the next
    // lookup, which opening the document may cause.
    const std::string kind = GetEditorNameForFile(name.c_str());
    ComPtr<IServerDocument> document;
    OpenDocument(document.put(), kind.c_str(), name.c_str());
    if (!document) {
        // A server that refused the file says why itself; without one nobody else would.
        (void)SayWhyKindCannotBeMade(name + " cannot be opened", kind);
        return false;
    }
    ShowDocument(document.get());
    return true;
}

void CreateClient(ClientServiceSet services) {
    // gInstance is tested too because gClient is still empty while the constructor runs. A
    // repeated call does nothing and drops its services.
    if (gClient || gInstance) return;
    gClient = std::make_unique<TClient2001>(std::move(services));
}

// The pointer is emptied before the destructor runs, while gInstance stays valid until its end for
// modules that call back as they stop.
void DestroyClient() { gClient.reset(); }

TClient2001* GetClientObject() { return gInstance; }

IInternalClient* GetInternalClient() { return gInstance; }

IClientGUIManager* GetClientGUIManager() {
    IClient* client = GetClient();
    if (!client) return nullptr;
    ComPtr<IGUIManager> gui;
    client->GetGUIManager(gui.put());
    // The temporary reference is released on return, so the pointer is only borrowed. It stays
    // usable because the client owns the window manager, and must not be kept beyond the client's
    // life.
    return gui ? gui.As<IClientGUIManager>().get() : nullptr;
}

}  // namespace qev
