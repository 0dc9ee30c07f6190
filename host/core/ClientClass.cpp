/*
 * Keeps the started server modules and carries calls between them, the host and their documents. A
 * process id is split into server and process; the server is looked up or started, and the call
 * goes to its launcher between the control's pre- and post-steps. Posted calls wait in a queue,
 * and each idle pass sends one through the same route. The module list owns the references while
 * the name map only borrows the same pointers, so both must change together. Exceptions from the
 * calls into servers are mostly caught here and turned into a log line or a dialog.
 */
#include "ClientClass.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <set>
#include <stdexcept>

#include "rtl/Prompt.h"
#include "rtl/Rt_Util.h"
#include "rtl/TextRules.h"

namespace qev {

namespace {

// Compared ignoring case. Calls for this server go to the host's own launcher and control when no
// started module has the name.
constexpr std::string_view kHostServer = "Client";

// Works by rethrowing the exception in flight, so it may only be called inside a catch block;
// elsewhere the bare throw would end the program.
std::string CurrentExceptionText() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

// A failure at a host-to-server call that no dialog reports: one line on stderr.
void LogServerFailure(std::string_view where, const std::string& what) {
    // A string_view need not end in a zero, so the length is passed along with the pointer.
    std::fprintf(stderr, "qev: %.*s failed: %s\n", static_cast<int>(where.size()), where.data(),
                 what.c_str());
}

// Gives the answer that stands when no launcher fills in another: enabled, unchecked, visible,
// with empty texts. Each pointer may be null and is then skipped.
void PresetState(Bool32* enabled, Bool32* checked, Bool32* visible, char* caption, char* image) {
    if (enabled) *enabled = kTrue32;
    if (checked) *checked = kFalse32;
    if (visible) *visible = kTrue32;
    if (caption) caption[0] = '\0';
    if (image) image[0] = '\0';
}

}  // namespace

// Both parts are views into the caller's text and live no longer than it does. "A:B:C" gives
// server "A" and process "B:C"; "B" gives "All" and "B"; ":B" gives an empty server, which the
// callers here turn away.
ProcessIdParts SplitProcessId(std::string_view processId) {
    const std::size_t colon = processId.find(':');
    if (colon == std::string_view::npos) return {"All", processId};
    return {processId.substr(0, colon), processId.substr(colon + 1)};
}

// Lower-cases each character before mixing it in, because the map finds a key only when names that
// FoldedEqual calls equal also have equal hashes. Change the two together.
std::size_t TClient::FoldedHash::operator()(std::string_view s) const noexcept {
    std::size_t h = 1469598103934665603ull;
    for (char c : s) h = (h ^ static_cast<unsigned char>(AsciiLower(c))) * 1099511628211ull;
    return h;
}

bool TClient::FoldedEqual::operator()(std::string_view a, std::string_view b) const noexcept {
    return SameTextNoCase(a, b);
}

// When this throws, the destructor does not run, so the client that already exists stays
// registered.
TClient::TClient() {
    if (GetClient()) throw std::logic_error("Can't create another instance. This is a singleton.");
    SetClient(this);
}

TClient::~TClient() {
    // From here on StartServerByName refuses, so a module that calls back while it is being
    // released cannot start a server.
    destroying_ = true;
    // TClient2001 has stopped the modules by name already; what is left is held elsewhere and
    // only loses the list's reference here.
    byName_.clear();
    modules_.clear();
    // Comes after the modules are released, so code that runs in their destructors still finds a
    // client through GetClient.
    if (GetClient() == this) SetClient(nullptr);
    queue_.clear();
    recorded_.reset();
}

// The result carries no reference. It stays valid only while the module is in modules_, so code
// that may stop the server must take its own reference, as StopServer does.
IServerModule* TClient::FindModule(std::string_view name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

// Each copied pointer holds a reference, so a snapshot that is still alive raises the count that
// StopServer tests.
std::vector<ComPtr<IServerModule>> TClient::ModulesSnapshot() const { return modules_; }

// The caller receives its own reference and must release it; the index follows start order.
void TClient::GetServerModule(IServerModule** out, std::int32_t index) {
    *out = nullptr;
    if (index < 0 || index >= GetServerModuleCount()) return;
    *out = modules_[static_cast<std::size_t>(index)].get();
    (*out)->AddRef();
}

void TClient::GetServerModuleByName(IServerModule** out, const char* name) {
    *out = FindModule(name ? name : "");
    if (*out) (*out)->AddRef();
}

Bool32 TClient::StartServer(const char* name) {
    return ToBool32(StartServerByName(name ? name : ""));
}

// Takes the server from Loading to one of three ends: running, failed with a reason, or back to
// not loaded. Only a failure with a reason is recorded and reported; without one, a later call may
// try again.
bool TClient::StartServerByName(std::string_view name) {
    if (destroying_) return false;
    if (FindModule(name)) return true;
    // Loading (a start that re-enters itself), or failed with the same library: no new attempt.
    if (!lifecycle_.BeginStart(name, LibraryStamp(name))) return false;
    // Whatever leaves the attempt without a verdict (an exception) leaves it not loaded.
    struct Settle {
        // Runs on every way out of the function, after any Mark call, so it acts only when the
        // state is still Loading: after an exception, or after a start that ended without a
        // reason.
        TServerLifecycle& lifecycle;
        std::string_view name;
        ~Settle() {
            if (lifecycle.State(name) == ServerState::Loading) lifecycle.MarkNotLoaded(name);
        }
    } settle{lifecycle_, name};

    std::string reason;
    if (!StartModule(name, reason)) {
        // A server without a library (the host's own, or no installed server of that name), or
        // one whose factory declined, is simply not started.
        if (reason.empty()) return false;
        // The state is settled before the report goes out, so a report that leads to another start
        // request for this server already meets the failed state.
        lifecycle_.MarkFailed(name, reason);
        ReportStartFailure(name, reason);
        return false;
    }
    lifecycle_.MarkRunning(name);
    return true;
}

// An empty reason together with false means there was nothing to load or the server declined; the
// caller treats that as no failure. The module enters the list and the map only after its name has
// been checked.
bool TClient::StartModule(std::string_view name, std::string& reason) {
    void* handle = LoadServerModule(name, reason);
    if (!handle) return false;
    // Without the entry the library stays loaded under its record.
    auto factory = reinterpret_cast<ServerFactoryFunc>(FindServerFactory(handle));
    if (!factory) {
        reason = "the library has no ServerFactory entry";
        return false;
    }

    IServerModule* raw = nullptr;
    try {
        factory(&raw, this);
    } catch (...) {
        reason = "its ServerFactory failed: " + CurrentExceptionText();
        LogServerFailure("ServerFactory of " + std::string(name), CurrentExceptionText());
        raw = nullptr;
    }
    // Takes over the reference the factory handed out instead of adding one, which keeps the count
    // at what StopServer expects.
    ComPtr<IServerModule> module = ComPtr<IServerModule>::Adopt(raw);
    if (module) {
        // A module that answers to another name could never be found again: each call would
        // start it anew and route its processes elsewhere.
        const char* reported = nullptr;
        // A module that throws when asked for its name is handled like one that gives none: it is
        // rejected.
        try {
            reported = module->GetModuleName();
        } catch (...) {
            reported = nullptr;
        }
        if (!reported || !SameTextNoCase(reported, name)) {
            reason =
                "its module answers to the name \"" + std::string(reported ? reported : "") + "\"";
            // The module must go before its library is unloaded below, since its release runs code
            // from that library.
            module.reset();
        }
    } else if (reason.empty()) {
        // The server declined this time; its library is unloaded and a later start asks again.
        std::fprintf(stderr, "qev: server \"%.*s\" declined to start\n",
                     static_cast<int>(name.size()), name.data());
    }
    if (!module) {
        UnloadServerModule(name);
        return false;
    }
    // The key is the name as it was asked for, which may differ in case from the reported one. The
    // map borrows the pointer, and the list takes over the reference on the next line.
    byName_.emplace(std::string(name), module.get());
    modules_.push_back(std::move(module));
    return true;
}

void TClient::ReportStartFailure(std::string_view name, const std::string& reason) {
    std::fprintf(stderr, "qev: server \"%.*s\" not started: %s\n", static_cast<int>(name.size()),
                 name.data(), reason.c_str());
}

// Answers true in every case, also for an unknown name or a module that stays because it is held
// elsewhere, so the result does not tell whether the server stopped.
Bool32 TClient::StopServer(const char* name) {
    const std::string_view n = name ? name : "";
    ComPtr<IServerModule> module(FindModule(n));
    if (!module) return kTrue32;
    // The list, this check and the probe itself make 3; more means somebody else holds it.
    const std::uint32_t count = module->AddRef();
    module->Release();
    if (count > 3) return kTrue32;

    const auto it = byName_.find(n);
    // Copied before the erase, which destroys the entry and its key; the unloading and the state
    // change below still need the name.
    const std::string key = it->first;
    byName_.erase(it);
    modules_.erase(std::find_if(modules_.begin(), modules_.end(),
                                [&](const auto& m) { return m.get() == module.get(); }));
    // Drops the last reference held here before the library is unloaded, as the module's
    // destructor is code in that library.
    module.reset();
    UnloadServerModule(key);
    lifecycle_.MarkNotLoaded(key);
    return kTrue32;
}

// The names are gathered first because StopServer changes both containers. The snapshot also has
// to be gone before the second loop: its reference would make the count 4 instead of 3, and each
// module would be left running.
void TClient::StopAllServers() {
    std::vector<std::string> names;
    for (const auto& m : ModulesSnapshot()) {
        // The list gives the start order and the map gives the name, so each module is looked up
        // in the map by its pointer.
        for (const auto& [key, value] : byName_)
            if (value == m.get()) names.push_back(key);
    }
    for (const std::string& n : names) StopServer(n.c_str());
}

// Returns the launcher's result, or 0 when the server part is empty, the server cannot be started,
// there is no launcher, or the call throws. A failed PreProcess does not stop the launch, and
// PostProcess runs even after a failed launch.
std::int32_t TClient::SendMessage(const char* process, char* parameters,
                                  std::int32_t parametersSize, IInterface* view) {
    const std::string_view id = process ? process : "";
    const ProcessIdParts parts = SplitProcessId(id);
    if (parts.server.empty()) return 0;
    const bool hostServer = SameTextNoCase(parts.server, kHostServer);

    // A started server needs no start attempt (it would answer true at once).
    IServerModule* module = FindModule(parts.server);
    if (!module) {
        bool started = false;
        try {
            started = StartServerByName(parts.server);
        } catch (...) {
            LogServerFailure("start of " + std::string(parts.server), CurrentExceptionText());
        }
        // Only the host's server may go on without a started module; its launcher and control come
        // from the hooks below.
        if (!started && !hostServer) return 0;
        module = FindModule(parts.server);
    }

    ComPtr<IProcessControl> control;
    ComPtr<ICommandLauncher> launcher;
    if (module) {
        try {
            module->GetProcessControl(control.put());
            module->GetCommandLauncher(launcher.put());
        } catch (...) {
            LogServerFailure("module of " + std::string(parts.server), CurrentExceptionText());
            return 0;
        }
    } else if (hostServer) {
        control = ComPtr<IProcessControl>(HostProcessControl());
        launcher = ComPtr<ICommandLauncher>(HostCommandLauncher());
    }
    if (!launcher) return 0;

    char empty[1] = {'\0'};
    // The launcher and the control get a valid, writable empty string in place of null.
    if (!parameters) {
        parameters = empty;
        parametersSize = 0;
    }
    // The process name runs to the end of the id, so it is zero-terminated in place.
    const char* processName = parts.process.data();

    if (control) {
        try {
            control->PreProcess(view, parameters);
        } catch (...) {
            LogServerFailure("PreProcess", CurrentExceptionText());
        }
    }
    std::int32_t result = 0;
    try {
        result = launcher->LaunchCommand(processName, parameters, parametersSize, view);
    } catch (...) {
        result = 0;
        // Unlike the other failures here, this one is shown to the user, since it interrupts a
        // command that was asked for.
        ShowException(CurrentExceptionText(),
                      "Exception Occurred In \r" + std::string(parts.process));
    }
    if (control) {
        try {
            control->PostProcess(view, parameters);
        } catch (...) {
            LogServerFailure("PostProcess", CurrentExceptionText());
        }
    }
    return result;
}

// Copies both texts and holds a reference to the view, so the caller's buffers may go away before
// the call is sent. The size is ignored: the text is read up to its first zero, and
// ApplicationIdle works out the size anew.
void TClient::PostMessage(const char* process, const char* parameters, std::int32_t,
                          IInterface* view) {
    TMessageHolder holder;
    holder.view = ComPtr<IInterface>(view);
    holder.process = process ? process : "";
    holder.parameters = parameters ? parameters : "";
    queue_.push_back(std::move(holder));
}

// Only looks for a started module and never starts one. For a server that is not running, the
// presets are the answer.
void TClient::GetProcessState(const char* process, char* parameters, IInterface* view,
                              Bool32* enabled, Bool32* checked, Bool32* visible, char* caption,
                              char* image) {
    PresetState(enabled, checked, visible, caption, image);
    const ProcessIdParts parts = SplitProcessId(process ? process : "");
    if (parts.server.empty()) return;
    ComPtr<ICommandLauncher> launcher;
    try {
        if (IServerModule* module = FindModule(parts.server)) {
            module->GetCommandLauncher(launcher.put());
        } else if (SameTextNoCase(parts.server, kHostServer)) {
            launcher = ComPtr<ICommandLauncher>(HostCommandLauncher());
        }
        if (launcher)
            launcher->GetCommandState(parts.process.data(), parameters, view, enabled, checked,
                                      visible, caption, image);
    } catch (...) {
        // Item states are asked on every bar update: report each failure once, keep the presets.
        static std::set<std::string> reported;
        const std::string what = CurrentExceptionText();
        if (reported.insert(std::string(process) + "\n" + what).second)
            LogServerFailure(std::string("state of ") + process, what);
        // The launcher may have written some of the values before it threw, so all of them are set
        // again.
        PresetState(enabled, checked, visible, caption, image);
    }
}

void TClient::ApplicationIdle() {
    if (!queue_.empty()) {
        // Off the queue before it is sent: a nested loop inside the call must not send it again.
        TMessageHolder holder = std::move(queue_.front());
        queue_.pop_front();
        // SendMessage wants a writable buffer, so the text is copied. The size passed on counts
        // the closing zero: "Id=1" is sent with size 5.
        std::vector<char> buffer(holder.parameters.begin(), holder.parameters.end());
        buffer.push_back('\0');
        try {
            SendMessage(holder.process.c_str(), buffer.data(),
                        static_cast<std::int32_t>(buffer.size()), holder.view.get());
        } catch (...) {
            LogServerFailure("queued call " + holder.process, CurrentExceptionText());
        }
    }
    // An Idle call may start a server and so grow modules_; iterating over a copy keeps the loop
    // valid, and the new module gets its first Idle on the next pass.
    for (const auto& module : ModulesSnapshot()) {
        if (std::none_of(modules_.begin(), modules_.end(),
                         [&](const auto& m) { return m.get() == module.get(); }))
            continue;
        try {
            module->Idle();
        } catch (...) {
            LogServerFailure("Idle", CurrentExceptionText());
        }
    }
}

// With a module, only that one is told; with null, all started modules are told in start order,
// and one that throws does not keep the rest from hearing it.
void TClient::SendNotification(IServerModule* module, IInterface* notification) {
    if (module) {
        try {
            module->ReceiveNotification(notification);
        } catch (...) {
            LogServerFailure("notification", CurrentExceptionText());
        }
        return;
    }
    for (const auto& m : ModulesSnapshot()) {
        if (std::none_of(modules_.begin(), modules_.end(),
                         [&](const auto& x) { return x.get() == m.get(); }))
            continue;
        try {
            m->ReceiveNotification(notification);
        } catch (...) {
            LogServerFailure("notification", CurrentExceptionText());
        }
    }
}

void TClient::BroadcastNotification(IInterface* notification) {
    // The class name in front bypasses virtual dispatch, so the broadcast uses this class's loop
    // even when a derived class overrides SendNotification.
    TClient::SendNotification(nullptr, notification);
}

void TClient::BroadcastDocumentNotification(std::int32_t code, IServerDocument* document) {
    // The cast chooses the interface through which the new object is passed on; the local pointer
    // keeps it alive until every module has been told.
    ComPtr<IInterface> n(
        static_cast<IDocumentNotification*>(new TDocumentNotification(code, document)));
    TClient::SendNotification(nullptr, n.get());
}

void TClient::BroadcastModuleNotification(std::int32_t code, const std::string& moduleName) {
    ComPtr<IInterface> n(
        static_cast<IModuleNotification*>(new TModuleNotification(moduleName, code)));
    TClient::SendNotification(nullptr, n.get());
}

// A second call before the end discards the list so far and starts an empty one.
void TClient::BeginRecordOpenedDocuments() { recorded_.emplace(); }

void TClient::EndRecordOpenedDocuments(Bool32 show) {
    if (!recorded_) return;
    // Moved out first: showing or closing may start a new recording.
    std::vector<ComPtr<IServerDocument>> documents = std::move(*recorded_);
    // Moving the vector out leaves the optional set, so it must be reset to end the recording;
    // otherwise OpenDocument would go on collecting.
    recorded_.reset();
    for (const auto& d : documents) {
        // Showing or closing one document may close another further down the list. The recorded
        // references keep the objects alive, so their addresses can still be compared.
        if (!IsStillOpen(d.get())) continue;
        if (show)
            ShowDocument(d.get());
        else
            CloseDocument(d.get());
    }
}

// Compares addresses only and makes no call on the document itself, so it also suits one that its
// module has already given up.
bool TClient::IsStillOpen(IServerDocument* document) const {
    for (const auto& m : modules_) {
        for (std::int32_t i = 0, n = m->GetDocumentCount(); i < n; ++i) {
            ComPtr<IServerDocument> d;
            m->GetDocument(d.put(), i);
            if (d.get() == document) return true;
        }
    }
    return false;
}

int TClient::TotalDocumentCount() const {
    int total = 0;
    for (const auto& m : modules_) total += m->GetDocumentCount();
    return total;
}

// Both names are turned into path keys before they are compared. The first match in start order
// wins, and the caller gets a reference to it; documents without a name are passed over.
void TClient::GetDocumentByPath(IServerDocument** out, const char* fileName) {
    *out = nullptr;
    // Two names that differ in case are two files here; two spellings of one path are not.
    const std::string wanted = DocumentPathKey(fileName ? fileName : "");
    for (const auto& m : ModulesSnapshot()) {
        for (std::int32_t i = 0, n = m->GetDocumentCount(); i < n; ++i) {
            ComPtr<IServerDocument> d;
            m->GetDocument(d.put(), i);
            const char* name = d ? d->GetFileName() : nullptr;
            if (name && DocumentPathKey(name) == wanted) {
                *out = d.detach();
                return;
            }
        }
    }
}

Bool32 TClient::IsDocumentOpen(const char* fileName) {
    ComPtr<IServerDocument> d;
    GetDocumentByPath(d.put(), fileName);
    return ToBool32(static_cast<bool>(d));
}

// A file that is already open is returned as it is, whatever kind was asked for, and is neither
// recorded nor announced again. Otherwise the kind decides which server is started to open it, and
// null comes back when a step fails.
void TClient::OpenDocument(IServerDocument** out, const char* kind, const char* fileName) {
    *out = nullptr;
    GetDocumentByPath(out, fileName);
    if (*out) return;
    const std::string server = GetServerNameForKind(kind ? kind : "");
    if (server.empty() || !StartServerByName(server)) return;
    IServerModule* module = FindModule(server);
    if (!module) return;
    ComPtr<IServerDocument> document;
    try {
        module->OpenDocument(document.put(), kind ? kind : "", fileName ? fileName : "");
        if (!document) return;
        document->Initialize();
    } catch (...) {
        LogServerFailure("OpenDocument", CurrentExceptionText());
        return;
    }
    // Reached only after Initialize has succeeded, so neither the recording nor the modules hear
    // of a document that failed to open.
    if (recorded_) recorded_->push_back(document);
    BroadcastDocumentNotification(kDocumentOpened, document.get());
    *out = document.detach();
}

// The order matters: the current view is taken away if it belongs to the document, the document is
// marked as closing, the modules are told, and only then is it destroyed. A failure before the
// broadcast leaves it undestroyed and unannounced.
void TClient::CloseDocument(IServerDocument* document) {
    if (!document) return;
    // Holds the document through the whole method, so it is still valid for the broadcast and for
    // DestroyDocument even if others let go of it.
    ComPtr<IServerDocument> keep(document);
    ComPtr<IServerModule> module;
    try {
        document->GetServerModule(module.put());
        if (!module) return;
        ComPtr<IServerDocumentView> current;
        GetCurrentView(current.put());
        if (current) {
            for (std::int32_t i = 0, n = document->GetViewCount(); i < n; ++i) {
                ComPtr<IServerView> view;
                document->GetView(view.put(), i);
                // Both sides are compared as the same interface type, because one object may have
                // different addresses for different interfaces.
                if (view && view.As<IServerDocumentView>().get() == current.get())
                    ShowDocumentView(nullptr);
            }
        }
        document->SetClosing(kTrue32);
    } catch (...) {
        LogServerFailure("CloseDocument", CurrentExceptionText());
        return;
    }
    BroadcastDocumentNotification(kDocumentClosing, document);
    try {
        module->DestroyDocument(document);
    } catch (...) {
        LogServerFailure("DestroyDocument", CurrentExceptionText());
    }
}

// The exception text comes first, then a blank line and the place: "Bad value" in process "Run"
// shows as "Bad value", an empty line, "Exception Occurred In" and "Run".
void TClient::ShowException(const std::string& exceptionMessage, const std::string& hostText) {
    MessageBoxEx(exceptionMessage + "\r\r" + hostText, "Error", mtError, mbOK);
}

}  // namespace qev
