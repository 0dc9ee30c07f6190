// The interfaces by which the host and its servers talk.
//
// Rules for every interface here:
//  - slots are in the fixed order below; servers bind by position;
//  - texts are zero-terminated UTF-8; a text returned by a getter is owned by the object that
//    returns it and stays valid until the next call on that object (unless stated otherwise);
//  - out-texts are buffers of the caller; the caller passes or documents their size and the
//    callee never writes past it;
//  - an operation that returns an interface writes it, with one reference added, into the out
//    parameter that comes first; the caller releases it. nullptr means none;
//  - no C++ exception leaves an operation, except ICommandLauncher::LaunchCommand of a server,
//    which the host catches and shows in its exception dialog.
#pragma once

#include "AbiTypes.h"

namespace qev {

struct IServerDocument;
struct IServerModule;
struct IServerView;
struct IServerDocumentView;
struct IServerRecord;
struct IServerWindowKind;
struct IServerProcess;
struct ICommandLauncher;
struct IProcessControl;
struct IGUIManager;
struct IExternalFormHolder;

// The host. Implemented by the host only; 37 positions (3..39), two reserved, two empty.
struct IClient : IInterface {
    virtual void BeginRecordOpenedDocuments() = 0;                                       // 3
    virtual void BroadcastNotification(IInterface* notification) = 0;                    // 4
    virtual void CloseDocument(IServerDocument* document) = 0;                           // 5
    virtual void SendNotification(IServerModule* module, IInterface* notification) = 0;  // 6
    virtual void EndRecordOpenedDocuments(Bool32 show) = 0;                              // 7
    virtual void ShowDocumentView(IServerDocumentView* view) = 0;                        // 8
    virtual WinHandle GetApplicationHandle() = 0;                                        // 9
    virtual void GetCommandLauncher(ICommandLauncher** out) = 0;                         // 10
    virtual std::int32_t GetServerModuleCount() = 0;                                     // 11
    virtual std::int32_t GetServerRecordCount() = 0;                                     // 12
    virtual void GetCurrentView(IServerDocumentView** out) = 0;                          // 13
    virtual void GetDocumentByPath(IServerDocument** out, const char* fileName) = 0;     // 14
    virtual WinHandle GetMainWindowHandle() = 0;                                         // 15
    virtual void GetProcessControl(IProcessControl** out) = 0;                           // 16
    virtual void GetGUIManager(IGUIManager** out) = 0;                                   // 17
    // Index from 0 in start order; an index out of range gives nullptr.
    virtual void GetServerModule(IServerModule** out, std::int32_t index) = 0;        // 18
    virtual void GetServerModuleByName(IServerModule** out, const char* name) = 0;    // 19
    virtual void GetServerRecord(IServerRecord** out, std::int32_t index) = 0;        // 20
    virtual void GetServerRecordByName(IServerRecord** out, const char* name) = 0;    // 21
    virtual void GetWindowKindByName(IServerWindowKind** out, const char* kind) = 0;  // 22
    virtual Bool32 IsDocumentOpen(const char* fileName) = 0;                          // 23
    virtual void OpenDocument(IServerDocument** out, const char* kind,
                              const char* fileName) = 0;  // 24
    virtual Bool32 StartServer(const char* name) = 0;     // 25
    virtual Bool32 StopServer(const char* name) = 0;      // 26
    // Both return text in a host buffer of 256 bytes, valid until the next call of either.
    virtual const char* GetEditorNameForFile(const char* fileName) = 0;            // 27
    virtual const char* GetDefaultExtensionForEditor(const char* editorName) = 0;  // 28
    virtual Bool32 Reserved29(const char* text) = 0;                               // 29
    virtual void AddServerView(IServerView* view) = 0;                             // 30
    virtual void ShowDocument(IServerDocument* document) = 0;                      // 31
    virtual void ShowDocumentDontFocus(IServerDocument* document) = 0;             // 32
    virtual void Spare33() = 0;                                                    // 33
    virtual void Spare34() = 0;                                                    // 34
    virtual void BeginLock() = 0;                                                  // 35
    virtual void EndLock() = 0;                                                    // 36
    virtual Bool32 IsLocked() = 0;                                                 // 37
    virtual Bool32 Reserved38(const char* text) = 0;                               // 38
    // Name (no folder) of the resource file that declared the launcher; valid until the next call.
    virtual const char* GetProcessLauncherFileName(const char* launcherId) = 0;  // 39
    virtual Bool32 Reserved40() = 0;                                             // 40
    virtual Bool32 Reserved41() = 0;                                             // 41

protected:
    ~IClient() = default;
};
QEV_DECLARE_IID(IClient, 0x4C11EF71, 0x6297, 0x4E2B, 0x90, 0xD1, 0x7F, 0x5F, 0x1A, 0x9E, 0x2A, 0xDE)

// Process calls, reached by asking IClient for it. Parameters is a parameter string
// ("Name=Value|Name=Value"); for SendMessage it is a caller buffer of ParametersSize bytes in which
// the server may write its answer (never more than ParametersSize bytes, terminator included;
// size 0 means read-only). Caption and Image of GetProcessState are caller buffers of 1024 bytes.
struct IClientMessaging : IInterface {
    virtual void PostMessage(const char* process, const char* parameters,
                             std::int32_t parametersSize,
                             IInterface* view) = 0;  // 3
    virtual std::int32_t SendMessage(const char* process, char* parameters,
                                     std::int32_t parametersSize,
                                     IInterface* view) = 0;  // 4
    virtual void GetProcessState(const char* process, char* parameters, IInterface* view,
                                 Bool32* enabled, Bool32* checked, Bool32* visible, char* caption,
                                 char* image) = 0;  // 5

protected:
    ~IClientMessaging() = default;
};
QEV_DECLARE_IID(IClientMessaging, 0x8452C443, 0x703F, 0x4881, 0xB7, 0xAC, 0xC3, 0x35, 0x50, 0x79,
                0x4A, 0xA6)

// Table of a module's named processes.
struct ICommandLauncher : IInterface {
    // Runs the process; parameters is a buffer of parametersSize bytes the process may answer in.
    virtual std::int32_t LaunchCommand(const char* name, char* parameters,
                                       std::int32_t parametersSize,
                                       IInterface* view) = 0;  // 3
    // Caption and image are caller buffers of 1024 bytes.
    virtual void GetCommandState(const char* name, char* parameters, IInterface* view,
                                 Bool32* enabled, Bool32* checked, Bool32* visible, char* caption,
                                 char* image) = 0;  // 4

protected:
    ~ICommandLauncher() = default;
};
QEV_DECLARE_IID(ICommandLauncher, 0xB3F5F50A, 0xC728, 0x462B, 0x8C, 0x35, 0x0A, 0xF0, 0x7A, 0xEF,
                0xE6, 0xD5)

// Hooks around every process call; the depth counts nested calls.
struct IProcessControl : IInterface {
    virtual std::int32_t GetProcessDepth() = 0;                              // 3
    virtual void PostProcess(IInterface* view, const char* parameters) = 0;  // 4
    virtual void PreProcess(IInterface* view, const char* parameters) = 0;   // 5
    virtual void SetProcessDepth(std::int32_t depth) = 0;                    // 6

protected:
    ~IProcessControl() = default;
};
QEV_DECLARE_IID(IProcessControl, 0xBAF46BDA, 0x19A1, 0x4848, 0xBF, 0xAC, 0x2B, 0xEC, 0x07, 0x8C,
                0x89, 0x11)

// The module object a server library's ServerFactory returns. Implemented by servers.
struct IServerModule : IInterface {
    virtual void Idle() = 0;                                         // 3
    virtual void ReceiveNotification(IInterface* notification) = 0;  // 4
    virtual void OpenDocument(IServerDocument** out, const char* kind,
                              const char* fileName) = 0;                      // 5
    virtual void DestroyDocument(IServerDocument* document) = 0;              // 6
    virtual void Reserved07() = 0;                                            // 7
    virtual void GetCommandLauncher(ICommandLauncher** out) = 0;              // 8
    virtual std::int32_t GetDocumentCount() = 0;                              // 9
    virtual void GetDocument(IServerDocument** out, std::int32_t index) = 0;  // 10
    virtual void Reserved11() = 0;                                            // 11
    // The server name of its install file; owned by the module.
    virtual const char* GetModuleName() = 0;  // 12
    // nullptr when the module has no process control of its own.
    virtual void GetProcessControl(IProcessControl** out) = 0;  // 13

protected:
    ~IServerModule() = default;
};

// Entry every server library exports: writes the module (one reference) or nullptr to refuse.
using ServerFactoryFunc = void (*)(IServerModule** out, IClient* client);

// A server's document. 20 operations; the host calls only the ones named here.
struct IServerDocument : IInterface {
    virtual void Reserved03() = 0;                                    // 3
    virtual void Reserved04() = 0;                                    // 4
    virtual void SetShown(Bool32 shown) = 0;                          // 5
    virtual void SetClosing(Bool32 closing) = 0;                      // 6
    virtual void Reserved07() = 0;                                    // 7
    virtual void Initialize() = 0;                                    // 8
    virtual void Reserved09() = 0;                                    // 9
    virtual void Reserved10() = 0;                                    // 10
    virtual std::int32_t GetViewCount() = 0;                          // 11
    virtual const char* GetFileName() = 0;                            // 12 full file name
    virtual void Reserved13() = 0;                                    // 13
    virtual const char* GetKind() = 0;                                // 14 editor kind
    virtual void Reserved15() = 0;                                    // 15
    virtual void Reserved16() = 0;                                    // 16
    virtual void Reserved17() = 0;                                    // 17
    virtual void GetServerModule(IServerModule** out) = 0;            // 18
    virtual void GetView(IServerView** out, std::int32_t index) = 0;  // 19
    virtual void Reserved20() = 0;                                    // 20
    virtual void Reserved21() = 0;                                    // 21
    virtual void Reserved22() = 0;                                    // 22

protected:
    ~IServerDocument() = default;
};
QEV_DECLARE_IID(IServerDocument, 0xAFC2251E, 0xCC50, 0x4C65, 0xB5, 0x8F, 0x4C, 0x87, 0xF5, 0xF1,
                0x95, 0x84)

// A plug-in window hosted inside a host panel, the form's holder. The host calls Attach once the
// panel's window exists (the form re-parents its widget into IExternalFormHolder::GetHandle and
// shows it) and Detach before that window is destroyed (the form takes its widget out). Every
// change of the panel's bounds arrives as SetBounds(left, top, width, height).
struct IExternalForm : IInterface {
    virtual void SetHolder(IExternalFormHolder* holder) = 0;  // 3
    virtual void Attach() = 0;                                // 4
    virtual void Detach() = 0;                                // 5
    virtual void GetBounds(std::int32_t* left, std::int32_t* top, std::int32_t* width,
                           std::int32_t* height) = 0;  // 6
    virtual const char* GetCaption() = 0;              // 7
    virtual WinHandle GetHandle() = 0;                 // 8
    virtual void Hide() = 0;                           // 9
    virtual void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                           std::int32_t height) = 0;  // 10
    virtual void SetFocus() = 0;                      // 11
    virtual void Show() = 0;                          // 12

protected:
    ~IExternalForm() = default;
};
QEV_DECLARE_IID(IExternalForm, 0x85961389, 0x4EF1, 0x4825, 0x83, 0x7C, 0xAC, 0xB0, 0x84, 0xEA, 0xD2,
                0x6D)

// The host panel a form lives in; it lives as long as the panel and does not count references.
struct IExternalFormHolder : IInterface {
    // Window handle of the holding panel (its QWidget), 0 while it has none; never makes one.
    virtual WinHandle GetHandle() = 0;  // 3

protected:
    ~IExternalFormHolder() = default;
};
QEV_DECLARE_IID(IExternalFormHolder, 0x4BAA917E, 0x1FFF, 0x4381, 0x9A, 0x43, 0x24, 0x95, 0x2D, 0x17,
                0x96, 0xB1)

struct IServerView : IExternalForm {
    virtual Bool32 IsPanel() = 0;           // 13
    virtual const char* GetViewName() = 0;  // 14
    // Empty: a panel for every document kind.
    virtual const char* GetDocumentKind() = 0;  // 15
    virtual void Reserved16() = 0;              // 16

protected:
    ~IServerView() = default;
};
QEV_DECLARE_IID(IServerView, 0xE41CD335, 0x2DA9, 0x45DA, 0x84, 0xBB, 0x7A, 0x20, 0x65, 0xF0, 0xE1,
                0x07)

struct IServerDocumentView : IServerView {
    virtual void GetOwnerDocument(IServerDocument** out) = 0;  // 17
    // Called right after the view's window was created in a new tab and its bounds set.
    virtual void LayoutChanged() = 0;  // 18

protected:
    ~IServerDocumentView() = default;
};
QEV_DECLARE_IID(IServerDocumentView, 0xCBB0773D, 0xD227, 0x45E6, 0x84, 0x79, 0x0C, 0x6B, 0xB1, 0x3D,
                0xC8, 0xD3)

// Status indexes of IGUIManager::SetStatusText besides the panels 1 to 4.
inline constexpr std::int32_t kStatusReset = -1;
inline constexpr std::int32_t kStatusCaption = -2;  // the window's caption
inline constexpr std::int32_t kStatusPush = -3;     // save the four panel texts
inline constexpr std::int32_t kStatusPop = -4;      // restore them
inline constexpr std::int32_t kStatusBeginProgress = -5;
inline constexpr std::int32_t kStatusEndProgress = -6;
inline constexpr std::int32_t kStatusStepProgress = -7;

// Window services for servers. Status indexes of SetStatusText: 1..4 status panels, -1 reset,
// -2 window caption, -3 push the four texts, -4 pop them, -5 begin progress, -6 end progress,
// -7 step progress.
struct IGUIManager : IInterface {
    virtual void ExecuteFoundHotkey() = 0;                                                   // 3
    virtual Bool32 HandleHotkey(std::int32_t key) = 0;                                       // 4
    virtual Bool32 FindHotkey(std::int32_t key, Bool32 alt, Bool32 shift, Bool32 ctrl) = 0;  // 5
    virtual Bool32 HandleKeyMessage(KeyMessage* message) = 0;                                // 6
    virtual void PopupMenuByName(const char* name) = 0;                                      // 7
    virtual void BeginAutoTransparency(const Rect32* screenRect) = 0;                        // 8
    virtual void EndAutoTransparency() = 0;                                                  // 9
    virtual void UpdateAutoTransparency() = 0;                                               // 10
    // Owned by the window manager; valid until the next call.
    virtual const char* GetStatusText(std::int32_t index) = 0;             // 11
    virtual void SetStatusText(std::int32_t index, const char* text) = 0;  // 12
    virtual Bool32 IsPanelVisible(const char* name) = 0;                   // 13
    virtual void ShowPanel(const char* name, Bool32 show) = 0;             // 14
    virtual void FocusPanel(const char* name) = 0;                         // 15
    virtual Bool32 IsPanelFloating(const char* name) = 0;                  // 16
    virtual void GetPanelRect(const char* name, Rect32* rect) = 0;         // 17
    virtual std::int32_t SetPanelBounds(const char* name, std::int32_t left, std::int32_t top,
                                        std::int32_t right, std::int32_t bottom) = 0;  // 18

protected:
    ~IGUIManager() = default;
};
QEV_DECLARE_IID(IGUIManager, 0xA0686DF3, 0x2C65, 0x4875, 0x94, 0x7F, 0xDE, 0x69, 0xA3, 0xB1, 0x6E,
                0x2A)

// Notifications. A fresh, reference-counted object is made for every broadcast.
// Document codes: 0 opened, 1 shown, 2 closing, 3 current document changed, 4 refresh the
// document's windows (raised by servers), 8 about to close. Document-window codes: 0 activated,
// 1 deactivated. Module codes: 0 loaded, 1 unloaded, 2 about to unload.
// Codes of the notifications the host broadcasts (GetCode).
// Document notifications (IDocumentNotification):
inline constexpr std::int32_t kDocumentOpened = 0;
inline constexpr std::int32_t kDocumentShown = 1;
inline constexpr std::int32_t kDocumentClosing = 2;
inline constexpr std::int32_t kCurrentDocumentChanged = 3;
inline constexpr std::int32_t kDocumentRefreshWindows = 4;  // raised by servers
inline constexpr std::int32_t kDocumentAboutToClose = 8;
// Document-window notifications (IDocumentFormNotification):
inline constexpr std::int32_t kDocumentFormActivated = 0;
inline constexpr std::int32_t kDocumentFormDeactivated = 1;
// Module notifications (IModuleNotification):
inline constexpr std::int32_t kModuleLoaded = 0;
inline constexpr std::int32_t kModuleUnloaded = 1;
inline constexpr std::int32_t kModuleAboutToUnload = 2;

struct INotification : IInterface {
protected:
    ~INotification() = default;
};
QEV_DECLARE_IID(INotification, 0x467DF16E, 0x5433, 0x43C2, 0x8B, 0x16, 0x7A, 0x64, 0x60, 0x38, 0x11,
                0xF2)

struct IDocumentNotification : INotification {
    virtual std::int32_t GetCode() = 0;                   // 3
    virtual void GetDocument(IServerDocument** out) = 0;  // 4
    virtual const char* GetText() = 0;                    // 5

protected:
    ~IDocumentNotification() = default;
};
QEV_DECLARE_IID(IDocumentNotification, 0x85857F06, 0xB665, 0x4EA4, 0x91, 0x5E, 0x75, 0x2F, 0x02,
                0x7C, 0x32, 0xB2)

struct IDocumentFormNotification : INotification {
    virtual std::int32_t GetCode() = 0;  // 3

protected:
    ~IDocumentFormNotification() = default;
};
QEV_DECLARE_IID(IDocumentFormNotification, 0xD26A9078, 0xE72F, 0x464A, 0x8F, 0x70, 0x87, 0xD1, 0x68,
                0x86, 0x82, 0x28)

struct IModuleNotification : INotification {
    virtual std::int32_t GetCode() = 0;       // 3
    virtual const char* GetModuleName() = 0;  // 4

protected:
    ~IModuleNotification() = default;
};
QEV_DECLARE_IID(IModuleNotification, 0x39D66CD3, 0xAC05, 0x4E75, 0x8C, 0x8D, 0x07, 0xA9, 0x16, 0xC4,
                0x82, 0x41)

// Read-only views of the server registry. Texts are owned by the record and valid while it lives.
// Indexes are 0-based; an index out of range gives nullptr or empty text.
struct IServerRecord : IInterface {
    virtual const char* GetVersion() = 0;                                             // 3
    virtual const char* GetCopyright() = 0;                                           // 4
    virtual const char* GetDate() = 0;                                                // 5
    virtual const char* GetHelpAboutInfo() = 0;                                       // 6
    virtual Bool32 GetSupportsDDB() = 0;                                              // 7
    virtual Bool32 GetSupportsDDB2() = 0;                                             // 8
    virtual Bool32 GetSystemExtension() = 0;                                          // 9
    virtual const char* GetName() = 0;                                                // 10
    virtual const char* GetInstallFileName() = 0;                                     // 11
    virtual const char* GetExePath() = 0;                                             // 12
    virtual const char* GetResourceFileName() = 0;                                    // 13
    virtual Bool32 IsAvailable() = 0;                                                 // 14
    virtual Bool32 HasDocumentWizard() = 0;                                           // 15
    virtual const char* GetResourceFileName2() = 0;                                   // 16
    virtual std::int32_t GetWindowKindCount() = 0;                                    // 17
    virtual std::int32_t GetProcessCount() = 0;                                       // 18
    virtual void GetProcess(IServerProcess** out, std::int32_t index) = 0;            // 19
    virtual void GetWindowKind(IServerWindowKind** out, std::int32_t index) = 0;      // 20
    virtual void GetWindowKindByName(IServerWindowKind** out, const char* name) = 0;  // 21

protected:
    ~IServerRecord() = default;
};
QEV_DECLARE_IID(IServerRecord, 0xE2619F21, 0x3246, 0x4D52, 0xBA, 0x72, 0x0C, 0x6D, 0xA0, 0x4D, 0x94,
                0x34)

struct IServerWindowKind : IInterface {
    virtual void GetServerRecord(IServerRecord** out) = 0;    // 3
    virtual const char* GetName() = 0;                        // 4
    virtual const char* GetNewDocumentName() = 0;             // 5
    virtual const char* GetDefaultExtension() = 0;            // 6
    virtual const char* GetDescription() = 0;                 // 7
    virtual const char* GetIconName() = 0;                    // 8
    virtual Bool32 GetFlag() = 0;                             // 9
    virtual Bool8 CanSave() = 0;                              // 10 one-byte Boolean
    virtual std::int32_t GetLoadKindCount() = 0;              // 11
    virtual std::int32_t GetSaveKindCount() = 0;              // 12
    virtual const char* GetLoadKind(std::int32_t index) = 0;  // 13
    virtual const char* GetSaveKind(std::int32_t index) = 0;  // 14

protected:
    ~IServerWindowKind() = default;
};
QEV_DECLARE_IID(IServerWindowKind, 0x71D65662, 0x2FB4, 0x4287, 0x96, 0xAC, 0xB6, 0xA8, 0x59, 0xAD,
                0xFD, 0xE6)

struct IServerProcess : IInterface {
    virtual const char* GetName() = 0;                             // 3
    virtual const char* GetLongSummary() = 0;                      // 4
    virtual const char* GetLongSummary2() = 0;                     // 5
    virtual const char* GetParameterName(std::int32_t index) = 0;  // 6
    virtual std::int32_t GetParameterCount() = 0;                  // 7

protected:
    ~IServerProcess() = default;
};
QEV_DECLARE_IID(IServerProcess, 0x610726A8, 0x5331, 0x4683, 0xB7, 0x2A, 0x3D, 0x3E, 0x6A, 0x10,
                0xB8, 0x51)

}  // namespace qev

// Exported by every server library.
extern "C" QEV_EXPORT void ServerFactory(qev::IServerModule** out, qev::IClient* client);
