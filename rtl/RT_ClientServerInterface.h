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
#include <type_traits>
#include <vector>

#include "rtl/abi/ClientServerInterface.h"

namespace qev {

// The base interface of each interface, so QueryInterface answers for the bases too.
template <class T>
struct InterfaceBase {
    using type = IInterface;
};
template <>
struct InterfaceBase<IServerView> {
    using type = IExternalForm;
};
template <>
struct InterfaceBase<IServerDocumentView> {
    using type = IServerView;
};
template <>
struct InterfaceBase<IDocumentNotification> {
    using type = INotification;
};
template <>
struct InterfaceBase<IDocumentFormNotification> {
    using type = INotification;
};
template <>
struct InterfaceBase<IModuleNotification> {
    using type = INotification;
};

template <class T, class = void>
struct HasInterfaceId : std::false_type {};
template <class T>
struct HasInterfaceId<T, std::void_t<decltype(IidTraits<T>::iid)>> : std::true_type {};

namespace detail {

template <class Iface, class Self>
bool QueryChain(Self* self, const Guid& iid, void** obj) {
    if constexpr (std::is_same_v<Iface, IInterface>) {
        return false;
    } else {
        if constexpr (HasInterfaceId<Iface>::value) {
            if (IidTraits<Iface>::iid == iid) {
                *obj = static_cast<Iface*>(self);
                return true;
            }
        }
        return QueryChain<typename InterfaceBase<Iface>::type>(self, iid, obj);
    }
}

}  // namespace detail

// QueryInterface over a list of interfaces that self implements (with their bases). IInterface
// itself is answered with the first interface of the list. On success one reference is added.
template <class First, class... Rest, class Self>
HResult QueryInterfaceOf(Self* self, const Guid& iid, void** obj) noexcept {
    if (!obj) return E_NOINTERFACE_;
    *obj = nullptr;
    if (iid == IID_IInterface) {
        *obj = static_cast<First*>(self);
    } else if (!detail::QueryChain<First>(self, iid, obj)) {
        (void)(detail::QueryChain<Rest>(self, iid, obj) || ...);
    }
    if (!*obj) return E_NOINTERFACE_;
    static_cast<IInterface*>(static_cast<First*>(self))->AddRef();
    return S_OK_;
}

// Reference-counted implementation of the interfaces listed. The count starts at 0; the last
// Release frees the object.
template <class... Ifaces>
class TInterfacedObject : public Ifaces... {
public:
    TInterfacedObject() = default;
    TInterfacedObject(const TInterfacedObject&) = delete;
    TInterfacedObject& operator=(const TInterfacedObject&) = delete;
    virtual ~TInterfacedObject() = default;

    HResult QueryInterface(const Guid& iid, void** obj) noexcept override {
        return QueryInterfaceOf<Ifaces...>(this, iid, obj);
    }
    std::uint32_t AddRef() noexcept override { return ++refCount_; }
    std::uint32_t Release() noexcept override {
        const std::uint32_t left = --refCount_;
        if (left == 0) delete this;
        return left;
    }
    std::uint32_t RefCount() const { return refCount_; }

private:
    std::uint32_t refCount_ = 0;
};

// For objects whose owner frees them (the client, launchers, registry records): AddRef and
// Release return 0 and never free.
template <class... Ifaces>
class TInterfacedObjectNoRef : public TInterfacedObject<Ifaces...> {
public:
    std::uint32_t AddRef() noexcept override { return 0; }
    std::uint32_t Release() noexcept override { return 0; }
};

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
