// A minimal server: its module offers a command launcher whose processes call back into the
// host's client through raw vtable positions, and it keeps the code of the last document
// notification it received.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "rtl/abi/ClientServerInterface.h"

namespace {

using namespace qev;

// Set by ServerFactory and borrowed: no reference is taken, so the client must outlive every
// command launched here.
IClient* g_host = nullptr;
// -1 until a document notification arrives.
int g_lastNotification = -1;

// Calls the operation at vtable position slot of an interface, as a caller that knows only
// the published positions would.
template <class R, class... A>
R CallSlot(void* iface, int slot, A... args) {
    // Relies on the object beginning with its vtable pointer and on the object being passed as the
    // first argument. Nothing checks the slot or the types, so R and the arguments must match the
    // real operation exactly.
    void** vtable = *static_cast<void***>(iface);
    return reinterpret_cast<R (*)(void*, A...)>(vtable[slot])(iface, args...);
}

// Cuts the text to size - 1 characters and always ends it with a zero: "Code=7" in a buffer of 4
// becomes "Cod". A null buffer or a size of 0 or less is left alone.
void Answer(char* buffer, std::int32_t size, const std::string& text) {
    if (!buffer || size <= 0) return;
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// The single instance is static, so AddRef and Release count nothing and QueryInterface need not
// take a reference.
class Launcher final : public ICommandLauncher {
public:
    HResult QueryInterface(const Guid& iid, void** obj) noexcept override {
        if (iid == IID_IInterface || iid == IID_ICommandLauncher) {
            *obj = static_cast<ICommandLauncher*>(this);
            return S_OK_;
        }
        *obj = nullptr;
        return E_NOINTERFACE_;
    }
    std::uint32_t AddRef() noexcept override { return 1; }
    std::uint32_t Release() noexcept override { return 1; }

    // Returns 1 for a command it knows and 0 otherwise. The answer overwrites the parameters
    // buffer, whose incoming text is not read.
    std::int32_t LaunchCommand(const char* name, char* parameters, std::int32_t size,
                               IInterface*) override {
        const std::string n = name ? name : "";
        // Without a host the command falls through and is reported as unknown.
        if (n == "CallHost" && g_host) {
            // 25 StartServer, 39 GetProcessLauncherFileName, 15 GetMainWindowHandle.
            const Bool32 started = CallSlot<Bool32>(g_host, 25, "Other");
            // May come back null; it is then written as an empty name, since adding a null pointer
            // to a string is undefined.
            const char* file = CallSlot<const char*>(g_host, 39, "Other:Go");
            const WinHandle window = CallSlot<WinHandle>(g_host, 15);
            Answer(parameters, size,
                   "Started=" + std::to_string(started) + "|File=" + (file ? file : "") +
                       "|Window=" + std::to_string(window));
            return 1;
        }
        if (n == "LastNotification") {
            Answer(parameters, size, "Code=" + std::to_string(g_lastNotification));
            return 1;
        }
        return 0;
    }
    void GetCommandState(const char*, char*, IInterface*, Bool32* enabled, Bool32* checked,
                         Bool32* visible, char* caption, char* image) override {
        *enabled = kFalse32;
        *checked = kTrue32;
        *visible = kTrue32;
        // No buffer size is passed in; the caption needs 16 bytes with its final zero, and the
        // image at least one.
        std::snprintf(caption, 1024, "%s", "From the server");
        image[0] = '\0';
    }
};

Launcher g_launcher;

// Lives on the heap and deletes itself when the last reference goes, so it must be created with
// new and never by value.
class Module final : public IServerModule {
public:
    HResult QueryInterface(const Guid& iid, void** obj) noexcept override {
        if (iid == IID_IInterface) {
            *obj = static_cast<IServerModule*>(this);
            AddRef();
            return S_OK_;
        }
        *obj = nullptr;
        return E_NOINTERFACE_;
    }
    std::uint32_t AddRef() noexcept override { return ++refs_; }
    std::uint32_t Release() noexcept override {
        // The count is copied first because refs_ no longer exists after the delete.
        const std::uint32_t left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    void Idle() override {}
    void ReceiveNotification(IInterface* notification) override {
        void* obj = nullptr;
        if (notification &&
            notification->QueryInterface(IID_IDocumentNotification, &obj) == S_OK_ && obj) {
            // QueryInterface handed out a reference of its own, hence the Release once the code is
            // read. Other kinds of notification leave the last code unchanged.
            auto* doc = static_cast<IDocumentNotification*>(obj);
            g_lastNotification = doc->GetCode();
            doc->Release();
        }
    }
    void OpenDocument(IServerDocument** out, const char*, const char*) override { *out = nullptr; }
    void DestroyDocument(IServerDocument*) override {}
    void Reserved07() override {}
    void GetCommandLauncher(ICommandLauncher** out) override {
        *out = &g_launcher;
        g_launcher.AddRef();
    }
    std::int32_t GetDocumentCount() override { return 0; }
    void GetDocument(IServerDocument** out, std::int32_t) override { *out = nullptr; }
    void Reserved11() override {}
    const char* GetModuleName() override { return "TestServer"; }
    void GetProcessControl(IProcessControl** out) override { *out = nullptr; }

private:
    // Starts at 0; ServerFactory takes the first reference on the caller's behalf.
    std::uint32_t refs_ = 0;
};

}  // namespace

// C linkage keeps the exported name unmangled, so a loader can look it up by that name. The caller
// receives the module with one reference and has to release it.
extern "C" QEV_EXPORT void ServerFactory(qev::IServerModule** out, qev::IClient* client) {
    g_host = client;
    auto* module = new Module;
    module->AddRef();
    *out = module;
}
