/*
 * Implements fakes that append to one event log, so that a test can compare the order of a
 * client's calls with what it expects. A start runs through the loader: Load gives a handle,
 * Symbol remembers the factory behind it, and the function it returns runs that factory once. The
 * factories registered by the harness make a module and keep a plain pointer to it until its
 * destructor removes that pointer. Start hands the client pointers into the harness, which
 * therefore has to outlive the client and stay at its address.
 */
#include "ClientFakes.h"

#include "host/core/ClientUnit.h"

namespace qevtest {

// Changes only the bytes 'a' to 'z', so "Txt-1" becomes "TXT-1" and bytes outside ASCII stay as
// they are.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

namespace {
// Carries the factory from Symbol to Trampoline, because a plain function pointer cannot capture
// it. There is one slot: a second Symbol call before the first function is run replaces the
// factory.
FakeLibraryLoader::Factory* gPendingFactory = nullptr;

void Trampoline(qev::IServerModule** out, qev::IClient* client) {
    FakeLibraryLoader::Factory* f = gPendingFactory;
    // Cleared before the factory runs, so one Symbol call pays for one run. Calling the pointer
    // again without a new Symbol leaves *out null.
    gPendingFactory = nullptr;
    *out = nullptr;
    if (f) (*f)(out, client);
}
}  // namespace

void FakeLibraryLoader::AddLibrary(const std::string& path, Factory factory) {
    // An empty factory becomes a null entry: Load still succeeds for the path, but Symbol finds
    // nothing.
    libraries_[path] = factory ? std::make_unique<Factory>(std::move(factory)) : nullptr;
}

void* FakeLibraryLoader::Load(const std::string& path, std::string& error) {
    const auto it = libraries_.find(path);
    if (it == libraries_.end()) {
        error = "no such library";
        return nullptr;
    }
    ++loads;
    events_.push_back("load:" + path);
    // The handle is the address of the map's value. Map nodes do not move when others are added,
    // so it stays valid while the entry exists.
    return &it->second;
}

void* FakeLibraryLoader::Symbol(void* handle, const char* name) {
    auto* slot = static_cast<std::unique_ptr<Factory>*>(handle);
    if (std::string(name) != "ServerFactory" || !*slot) return nullptr;
    gPendingFactory = slot->get();
    return reinterpret_cast<void*>(&Trampoline);
}

void FakeLibraryLoader::Unload(void* handle) {
    // Finds the path by comparing addresses. The entry is kept, so the same path can be loaded
    // again.
    for (const auto& [path, slot] : libraries_)
        if (&slot == handle) events_.push_back("unload:" + path);
}

bool FakeServerDirectory::Load() {
    events_.push_back("registry.load");
    return loadResult;
}

std::string FakeServerDirectory::ServerNameForKind(std::string_view kind) {
    // Goes through the names in key order, so when two servers share a kind the first upper-case
    // name wins.
    for (const auto& [name, s] : servers_)
        if (s.kinds.count(Upper(kind))) return name;
    return {};
}

std::string FakeServerDirectory::LibraryPath(std::string_view name) {
    const auto it = servers_.find(Upper(name));
    return it == servers_.end() ? std::string() : it->second.library;
}

void* FakeServerDirectory::LibraryHandle(std::string_view name) {
    const auto it = handles_.find(Upper(name));
    return it == handles_.end() ? nullptr : it->second;
}

void FakeServerDirectory::SetLibraryHandle(std::string_view name, void* handle) {
    handles_[Upper(name)] = handle;
}

std::string FakeServerDirectory::EditorDescription(std::string_view name) {
    const auto it = servers_.find(Upper(name));
    return it == servers_.end() ? std::string() : it->second.description;
}

std::string FakeServerDirectory::StartupBitmap(std::string_view name) {
    const auto it = servers_.find(Upper(name));
    return it == servers_.end() ? std::string() : it->second.bitmap;
}

void FakeDocument::SetClosing(qev::Bool32) { module_->events().push_back("closing:" + file_); }
void FakeDocument::Initialize() { module_->events().push_back("initialize:" + file_); }

void FakeDocument::GetServerModule(qev::IServerModule** out) {
    *out = module_;
    // The caller gets a reference of its own. A document that has been cut off from its module
    // gives null.
    if (module_) module_->AddRef();
}

FakeModule::~FakeModule() {
    // This hook runs first, while the documents still point to the module and the onGone hook has
    // not yet run.
    if (onDestroy) onDestroy();
    if (onGone) onGone();
    // Others may still hold references to the documents, so their back pointers must not survive
    // the module.
    for (auto& d : documents) d->module_ = nullptr;
    events_.push_back("destroyed:" + name_);
}

void FakeModule::ReceiveNotification(qev::IInterface* n) {
    if (auto m = qev::ComPtr<qev::IInterface>(n).As<qev::IModuleNotification>()) {
        events_.push_back("notify:" + name_ + ":module:" + std::to_string(m->GetCode()) + ":" +
                          m->GetModuleName());
    } else if (auto d = qev::ComPtr<qev::IInterface>(n).As<qev::IDocumentNotification>()) {
        qev::ComPtr<qev::IServerDocument> doc;
        d->GetDocument(doc.put());
        events_.push_back("notify:" + name_ + ":document:" + std::to_string(d->GetCode()) + ":" +
                          (doc ? doc->GetFileName() : ""));
    }
}

void FakeModule::OpenDocument(qev::IServerDocument** out, const char* kind, const char* file) {
    events_.push_back("open:" + std::string(file));
    qev::ComPtr<FakeDocument> d(new FakeDocument(this, kind, file));
    // The list keeps one reference, and detach passes the local one to the caller.
    documents.push_back(d);
    *out = d.detach();
}

void FakeModule::DestroyDocument(qev::IServerDocument* doc) {
    for (auto it = documents.begin(); it != documents.end(); ++it) {
        if (static_cast<qev::IServerDocument*>(it->get()) == doc) {
            // Logged before the erase, which may release the last reference and with it the file
            // name.
            events_.push_back("destroy:" + std::string(doc->GetFileName()));
            (*it)->module_ = nullptr;
            documents.erase(it);
            return;
        }
    }
}

void FakeModule::GetDocument(qev::IServerDocument** out, std::int32_t i) {
    *out = nullptr;
    if (i < 0 || i >= GetDocumentCount()) return;
    *out = documents[static_cast<std::size_t>(i)].get();
    (*out)->AddRef();
}

ClientHarness::ClientHarness() = default;

// The client goes first, while the fakes and the log it uses still exist.
ClientHarness::~ClientHarness() { client_.reset(); }

void ClientHarness::AddServer(const std::string& name, std::function<void(FakeModule&)> setup,
                              std::set<std::string> kinds) {
    const std::string path = "/fake/" + name + ".so";
    std::set<std::string> upperKinds;
    for (const auto& k : kinds) upperKinds.insert(Upper(k));
    servers.AddServer(name, {path, name + " server", "", upperKinds});
    loader.AddLibrary(path, [this, name, setup](qev::IServerModule** out, qev::IClient*) {
        auto* m = new FakeModule(name, events);
        // This is the reference that *out hands over; the modules map holds none.
        m->AddRef();
        modules[name] = m;
        m->onGone = [this, name] { modules.erase(name); };
        if (setup) setup(*m);
        *out = m;
    });
}

qev::TClient2001& ClientHarness::Start() {
    qev::ClientServiceSet s;
    s.loader = realLoader ? realLoader : &loader;
    s.servers = &servers;
    s.preferences = &preferences;
    s.files = realFiles ? realFiles : &files;
    s.startupWindows = &startup;
    s.exceptions = &exceptions;
    s.createWindowManager = [this] {
        events.push_back("gui.create");
        return std::make_unique<SpyGUIManager>(events);
    };
    // Construction and destruction both leave an event, so the log shows when the client makes and
    // frees the service.
    s.createFileSystemManager = [this] {
        struct M : qev::ClientOwnedService {
            Events& e;
            explicit M(Events& ev) : e(ev) { e.push_back("fsm.create"); }
            ~M() override { e.push_back("fsm.free"); }
        };
        return std::make_unique<M>(events);
    };
    s.createDriveManager = [this] {
        struct M : qev::ClientOwnedService {
            Events& e;
            explicit M(Events& ev) : e(ev) { e.push_back("drives.create"); }
            ~M() override { e.push_back("drives.free"); }
        };
        return std::make_unique<M>(events);
    };
    s.arguments = arguments;
    s.terminate = [this] {
        // Only counts and logs, so the test process keeps running.
        ++terminations;
        events.push_back("terminate");
    };
    s.installIdleHandler = idleHandler;
    s.confirmCloseWithoutWorkspace = confirmCloseWithoutWorkspace;
    client_ = std::make_unique<qev::TClient2001>(std::move(s));
    return *client_;
}

Events ClientHarness::Matching(const std::string& prefix) const {
    Events out;
    for (const auto& e : events)
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
}

}  // namespace qevtest
