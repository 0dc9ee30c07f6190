/*
 * Holds the library's global client pointer and builds on it the calls that send messages and
 * create documents; it also implements the document notification, the command table and the
 * process depth counter. While a plug-in loads, a static initialiser binds the host's exports and
 * stores the client they report. Later calls go through GetClient and give an empty result when it
 * is null. Interface pointers received from the client are held in ComPtr, so early returns
 * release them, while the global client itself is not counted.
 */
#include "rtl/RT_ClientServerInterface.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "rtl/RT_API.h"
#include "rtl/Rt_Util.h"
#include "rtl/abi/ComPtr.h"

namespace qev {

namespace {

// Initialised to null before the dynamic initialiser of g_clientAtLoad runs, so the client stored
// there is not overwritten afterwards.
IClient* g_client = nullptr;

// Two addresses belong to the same library when dladdr reports the same load base for both. An
// address it cannot place counts as a different module.
bool SameModule(const void* a, const void* b) {
    Dl_info ia{}, ib{};
    if (!dladdr(a, &ia) || !dladdr(b, &ib)) return false;
    return ia.dli_fbase == ib.dli_fbase;
}

// A plug-in sees the host's client as soon as it is loaded. The host itself binds too, but takes
// no client at load time: its own export would only report its still empty global.
bool TakeClientAtLoad() {
    BindClientApi();
    void* entry = GetClientApiEntry("ClientAPI_GetClientInterface");
    // The address of this function stands for the library being loaded; if the export lies in the
    // same module, this is the host itself.
    if (entry && !SameModule(entry, reinterpret_cast<const void*>(&TakeClientAtLoad)))
        BindClientFromHost();
    return true;
}

// The value carries nothing; defining it makes TakeClientAtLoad run during loading.
const bool g_clientAtLoad = TakeClientAtLoad();

}  // namespace

// The reference taken here is dropped in the destructor. Assigning Document directly later would
// break that balance.
TDocumentNotification::TDocumentNotification(std::int32_t code, IServerDocument* document)
    : Code(code), Document(document) {
    if (Document) Document->AddRef();
}

TDocumentNotification::~TDocumentNotification() {
    if (Document) Document->Release();
}

void TDocumentNotification::GetDocument(IServerDocument** out) {
    if (!out) return;
    *out = Document;
    // The caller gets a reference of its own and must release it, so the document may outlive this
    // notification.
    if (Document) Document->AddRef();
}

// The vector stays sorted by upper-cased key, which the binary search in Find relies on, so both
// must use the same folding and comparison. After "Save", adding "SAVE" changes nothing, handlers
// included. An insertion can move the entries, so a pointer from Find is good only until the next
// AddCommand.
void TCommandLauncher::AddCommand(std::string_view name, TRunProc run, TStateProc state) {
    std::string key = UpperCaseAscii(name);
    auto it =
        std::lower_bound(commands_.begin(), commands_.end(), key,
                         [](const auto& entry, const std::string& k) { return entry.first < k; });
    if (it != commands_.end() && it->first == key) return;  // the first registration stays
    commands_.insert(it, {std::move(key), TCommandHandler{std::move(run), std::move(state)}});
}

const TCommandHandler* TCommandLauncher::Find(std::string_view name) const {
    const std::string key = UpperCaseAscii(name);
    auto it =
        std::lower_bound(commands_.begin(), commands_.end(), key,
                         [](const auto& entry, const std::string& k) { return entry.first < k; });
    return (it != commands_.end() && it->first == key) ? &it->second : nullptr;
}

bool TCommandLauncher::HasCommand(std::string_view name) const { return Find(name) != nullptr; }

// A handler may return 0 as well, so use HasCommand to tell an unknown name from such a result.
std::int32_t TCommandLauncher::LaunchCommand(const char* name, char* parameters,
                                             std::int32_t parametersSize, IInterface* view) {
    const TCommandHandler* h = name ? Find(name) : nullptr;
    if (!h || !h->RunProc) return 0;
    return h->RunProc(view, parameters, parametersSize);
}

void TCommandLauncher::GetCommandState(const char* name, char* parameters, IInterface* view,
                                       Bool32* enabled, Bool32* checked, Bool32* visible,
                                       char* caption, char* image) {
    // The presets come before the lookup, so an unknown command reports enabled and visible, and a
    // state handler needs to write only what differs. Null outputs are skipped here but reach the
    // handler as null, so it has to test them too.
    if (enabled) *enabled = kTrue32;
    if (checked) *checked = kFalse32;
    if (visible) *visible = kTrue32;
    if (caption) caption[0] = '\0';
    if (image) image[0] = '\0';
    const TCommandHandler* h = name ? Find(name) : nullptr;
    if (h && h->StateProc)
        h->StateProc(view, parameters, enabled, checked, visible, caption, image);
}

// The depth has no lower bound: each PostProcess must match an earlier PreProcess, or the count
// goes negative.
void TProcessControl::PostProcess(IInterface*, const char*) { --depth_; }

void TProcessControl::PreProcess(IInterface*, const char*) { ++depth_; }

IClient* GetClient() { return g_client; }

void SetClient(IClient* client) { g_client = client; }

void BindClientFromHost() {
    BindClientApi();
    IClient* client = nullptr;
    GetClientInterface(&client);
    // Stored even when null, so binding again after the host's client has gone clears the old
    // pointer.
    SetClient(client);
    // The global reference is not counted; the host keeps its client alive.
    if (client) client->Release();
}

bool SendClientMessage(const char* process, char* parameters, std::int32_t size, IInterface* view) {
    IClient* client = GetClient();
    if (!client) return false;
    void* obj = nullptr;
    if (client->QueryInterface(IID_IClientMessaging, &obj) != S_OK_ || !obj)
        throw std::runtime_error("The client does not support IClientMessaging");
    // QueryInterface has already counted this reference, so it is adopted and not added a second
    // time.
    auto messaging = ComPtr<IClientMessaging>::Adopt(static_cast<IClientMessaging*>(obj));

    // The receiver may write up to size bytes; a private copy keeps a read-only or short text
    // of the caller safe.
    const std::size_t length = parameters ? std::strlen(parameters) : 0;
    // With size 2 and "ABCDE" the buffer gets 6 bytes, so the whole text fits with its terminator
    // although the receiver is told 2. With size 0 it is still given the text, but nothing is
    // copied back.
    const std::size_t room =
        std::max<std::size_t>(size > 0 ? static_cast<std::size_t>(size) : 0, length + 1);
    std::vector<char> buffer(room, '\0');
    if (parameters) std::memcpy(buffer.data(), parameters, length);
    const std::int32_t result =
        messaging->SendMessage(process ? process : "", buffer.data(), size > 0 ? size : 0, view);
    if (parameters && size > 0) {
        // At most size - 1 bytes return, leaving room for the terminator. In the example above
        // that is one byte, so an unchanged "ABCDE" comes back as "A"; with size 1 only the
        // terminator is written.
        const std::size_t n = strnlen(buffer.data(), static_cast<std::size_t>(size) - 1);
        std::memcpy(parameters, buffer.data(), n);
        parameters[n] = '\0';
    }
    return result != 0;
}

WinHandle GetMainWindowHandle() {
    IClient* client = GetClient();
    return client ? client->GetMainWindowHandle() : 0;
}

// With "Sheet1.txt" open, base "Sheet" and ext "txt" give "Sheet2.txt". Only the client's
// documents are asked, not the disk. ext comes without its dot; an empty one leaves a trailing
// dot.
std::string UniqueDocumentName(std::string_view base, std::string_view ext) {
    const auto nameFor = [&](long n) {
        std::string s(base);
        s += std::to_string(n);
        s += '.';
        s += ext;
        return s;
    };
    IClient* client = GetClient();
    // Without a client there is nothing to compare with, so number 1 is given unchecked.
    if (!client) return nameFor(1);
    // Counting on until a free name turns up (there are only so many open documents) instead of
    // guessing a random one that may be taken.
    for (long n = 1;; ++n) {
        const std::string name = nameFor(n);
        ComPtr<IServerDocument> open;
        client->GetDocumentByPath(open.put(), name.c_str());
        if (!open) return name;
    }
}

// The server is started before its module is looked up, and its start result is ignored because a
// missing module ends the call anyway. The document is initialised before it is shown. *out is set
// last, so an exception on the way leaves it null and the ComPtr releases the document.
void CreateDocumentInServer(std::string_view kind, std::string_view server, std::string_view base,
                            IServerDocument** out, std::string_view ext) {
    if (!out) return;
    *out = nullptr;
    IClient* client = GetClient();
    if (!client) return;
    const std::string serverName(server);
    (void)client->StartServer(serverName.c_str());
    ComPtr<IServerModule> module;
    client->GetServerModuleByName(module.put(), serverName.c_str());
    if (!module) return;
    const std::string name = UniqueDocumentName(base, ext);
    const std::string kindName(kind);
    ComPtr<IServerDocument> document;
    module->OpenDocument(document.put(), kindName.c_str(), name.c_str());
    if (!document) return;
    document->Initialize();
    client->ShowDocument(document.get());
    *out = document.detach();
}

// Goes from the kind's name to its window kind, then to the server record, for the server name,
// base name and extension that CreateDocumentInServer needs. A missing link leaves *out null.
void CreateNewDocument(std::string_view kind, IServerDocument** out) {
    if (!out) return;
    *out = nullptr;
    IClient* client = GetClient();
    if (!client) return;
    const std::string kindName(kind);
    ComPtr<IServerWindowKind> windowKind;
    client->GetWindowKindByName(windowKind.put(), kindName.c_str());
    if (!windowKind) return;
    ComPtr<IServerRecord> record;
    windowKind->GetServerRecord(record.put());
    if (!record) return;
    // A std::string cannot be built from a null pointer, so a null text becomes empty here and
    // below.
    const std::string server = record->GetName() ? record->GetName() : "";
    const std::string base =
        windowKind->GetNewDocumentName() ? windowKind->GetNewDocumentName() : "";
    const std::string ext =
        windowKind->GetDefaultExtension() ? windowKind->GetDefaultExtension() : "";
    CreateDocumentInServer(kind, server, base, out, ext);
}

}  // namespace qev
