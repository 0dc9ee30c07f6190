// The host's side of the plug-in interfaces: object bases with reference counting and
// QueryInterface, the notification objects, the command launcher and process control that
// modules hand out, the global client reference and the helpers that create documents.
//
// Compiled into the host and into every plug-in (each has its own global client).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/Interfaced.h"
#include "rtl/abi/ClientServerInterface.h"

namespace qev {

// Notifications: made fresh for every broadcast, freed when the last module releases them.
template <class Iface>
class TNotificationWithCodeOf : public TInterfacedObject<Iface> {
public:
    explicit TNotificationWithCodeOf(std::int32_t code) : Code(code) {}
    std::int32_t Code;
};

class TNotificationWithCode : public TNotificationWithCodeOf<INotification> {
public:
    using TNotificationWithCodeOf::TNotificationWithCodeOf;
};

class TDocumentFormNotification : public TNotificationWithCodeOf<IDocumentFormNotification> {
public:
    using TNotificationWithCodeOf::TNotificationWithCodeOf;
    std::int32_t GetCode() override { return Code; }
};

class TModuleNotification : public TNotificationWithCodeOf<IModuleNotification> {
public:
    TModuleNotification(std::string moduleName, std::int32_t code)
        : TNotificationWithCodeOf(code), ModuleName(std::move(moduleName)) {}
    std::int32_t GetCode() override { return Code; }
    const char* GetModuleName() override { return ModuleName.c_str(); }
    std::string ModuleName;
};

class TDocumentNotification : public TInterfacedObject<IDocumentNotification> {
public:
    // Holds a reference to document (which may be nullptr).
    TDocumentNotification(std::int32_t code, IServerDocument* document);
    ~TDocumentNotification() override;
    std::int32_t GetCode() override { return Code; }
    void GetDocument(IServerDocument** out) override;
    const char* GetText() override { return Text.c_str(); }

    std::int32_t Code;
    IServerDocument* Document;
    std::string Text;  // empty in every notification the host makes
};

// Handlers of one process. The run handler receives the parameter buffer and its size in bytes
// (terminator included; 0 means read-only) and must not write past it. The state handler gets
// caption and image buffers of 1024 bytes.
using TRunProc =
    std::function<std::int32_t(IInterface* view, char* parameters, std::int32_t parametersSize)>;
using TStateProc =
    std::function<void(IInterface* view, char* parameters, Bool32* enabled, Bool32* checked,
                       Bool32* visible, char* caption, char* image)>;

struct TCommandHandler {
    TRunProc RunProc;
    TStateProc StateProc;
};

// A module's table of named processes. Names are compared ignoring case; a second registration
// of a name is ignored. Not reference counted: the owner keeps it alive.
class TCommandLauncher : public TInterfacedObjectNoRef<ICommandLauncher> {
public:
    void AddCommand(std::string_view name, TRunProc run, TStateProc state = {});
    bool HasCommand(std::string_view name) const;

    // The run handler's result; 0 when the name is unknown or has no run handler. An exception
    // of the handler passes through to the caller.
    std::int32_t LaunchCommand(const char* name, char* parameters, std::int32_t parametersSize,
                               IInterface* view) override;
    // Presets enabled and visible to true, checked to false and caption and image to empty,
    // then asks the state handler, if any.
    void GetCommandState(const char* name, char* parameters, IInterface* view, Bool32* enabled,
                         Bool32* checked, Bool32* visible, char* caption, char* image) override;

private:
    const TCommandHandler* Find(std::string_view name) const;
    // Sorted by the upper-cased name.
    std::vector<std::pair<std::string, TCommandHandler>> commands_;
};

// Counts nested process calls: PreProcess adds one, PostProcess takes one away.
class TProcessControl : public TInterfacedObjectNoRef<IProcessControl> {
public:
    std::int32_t GetProcessDepth() override { return depth_; }
    void PostProcess(IInterface* view, const char* parameters) override;
    void PreProcess(IInterface* view, const char* parameters) override;
    void SetProcessDepth(std::int32_t depth) override { depth_ = depth; }

private:
    std::int32_t depth_ = 0;
};

// The global client of this library: borrowed, not counted; nullptr before the host's client
// exists and after it is gone. In a plug-in it is taken from the host when the library loads.
IClient* GetClient();
void SetClient(IClient* client);
// Binds the host's exports again and takes the global client from the host.
void BindClientFromHost();

// Sends a process call through the client's IClientMessaging. parameters may be nullptr; the
// call works on a private copy of max(size, length + 1) bytes and copies the answer back into
// parameters only when size > 0. false without a client; true when SendMessage gives non-zero.
// Throws std::runtime_error when the client does not offer IClientMessaging.
bool SendClientMessage(const char* process, char* parameters, std::int32_t size, IInterface* view);

// The owner window of the system's dialogs: the client's main window, 0 without a client.
WinHandle GetMainWindowHandle();

// Base + n + "." + Ext for the first n = 1, 2, ... that names no open document.
std::string UniqueDocumentName(std::string_view base, std::string_view ext);
// Starts the server, opens a new document of that kind under a unique name, initialises and
// shows it. *out receives it (one reference) or nullptr.
void CreateDocumentInServer(std::string_view kind, std::string_view server, std::string_view base,
                            IServerDocument** out, std::string_view ext);
// Finds the window kind and its server and creates the document there.
void CreateNewDocument(std::string_view kind, IServerDocument** out);

}  // namespace qev
