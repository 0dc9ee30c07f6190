/*
 * Keeps a module's documents and answers the host's calls, logging many of them. OpenDocument
 * gives the list one reference to a new document and the host another, and DestroyDocument or the
 * module's destructor gives up the list's one. Commands arrive at LaunchCommand, which passes them
 * to the derived module's Run. PreProcess and PostProcess move a depth counter that the host can
 * also read and set.
 */
#include "StandinModule.h"

#include <algorithm>
#include <exception>

#include "StandinLog.h"
#include "rtl/TextRules.h"

namespace qev::standin {

namespace {

// Turns a null string into an empty one, since neither std::string nor string_view can be built
// from a null pointer.
const char* Safe(const char* s) { return s ? s : ""; }

}  // namespace

void WriteAnswer(char* buffer, std::int32_t size, std::string_view text) {
    // The test comes before the cast because a negative size would turn into a huge unsigned one.
    if (size > 0) CopyToBuffer(buffer, static_cast<std::size_t>(size), text);
}

// Takes one pair at a time off the front of params. The first match wins, and value is left
// untouched when there is none. In "A=1|b=x=y" the name "B" gives "x=y", because only the first
// '=' splits a pair; a piece without '=' is skipped.
bool FindParameter(std::string_view params, std::string_view name, std::string& value) {
    while (!params.empty()) {
        const std::size_t bar = params.find('|');
        const std::string_view pair = params.substr(0, bar);
        const std::size_t eq = pair.find('=');
        if (eq != std::string_view::npos &&
            SameTextNoCase(TrimText(pair.substr(0, eq)), TrimText(name))) {
            value = std::string(TrimText(pair.substr(eq + 1)));
            return true;
        }
        if (bar == std::string_view::npos) break;
        params.remove_prefix(bar + 1);
    }
    return false;
}

StandinDocument::StandinDocument(StandinModule* module, std::string kind, std::string fileName)
    : module_(module), kind_(std::move(kind)), fileName_(std::move(fileName)) {}

StandinDocument::~StandinDocument() {
    if (view_) {
        view_->Orphan();
        view_->Release();
    }
}

// Only index 0 can name a view. A view handed out carries a reference that the caller must
// release.
void StandinDocument::GetView(IServerView** out, std::int32_t index) {
    *out = index == 0 ? view_ : nullptr;
    if (*out) (*out)->AddRef();
}

void StandinDocument::SetShown(Bool32 shown) {
    // An orphaned document has no module to ask, so its lines carry an empty server name.
    LogLine(module_ ? module_->Name() : "", "document.shown")
        .Text("file", fileName_)
        .Number("shown", shown != 0)
        .Write();
}

void StandinDocument::SetClosing(Bool32 closing) {
    LogLine(module_ ? module_->Name() : "", "document.closing")
        .Text("file", fileName_)
        .Number("closing", closing != 0)
        .Write();
}

void StandinDocument::Initialize() {
    LogLine(module_ ? module_->Name() : "", "document.initialize").Text("file", fileName_).Write();
}

void StandinDocument::GetServerModule(IServerModule** out) {
    *out = module_;
    if (module_) module_->AddRef();
}

StandinModule::StandinModule(std::string name, IClient* client, bool withProcessControl)
    : name_(std::move(name)),
      client_(client),
      withProcessControl_(withProcessControl),
      hooksLogged_(EnvSet("QEV_STANDIN_LOG")) {}

// Documents point to the module without holding a reference, so they cannot keep it alive. One
// that the host still holds must lose that pointer here, before the list lets go of it.
StandinModule::~StandinModule() {
    for (StandinDocument* d : documents_) {
        d->Orphan();
        d->Release();
    }
    LogLine(name_, "destroyed").Number("idle", idleCount_).Write();
}

HResult StandinModule::QueryInterface(const Guid& iid, void** obj) noexcept {
    // The base class lists IProcessControl among its interfaces, so the refusal has to come before
    // the call to it.
    if (iid == IID_IProcessControl && !withProcessControl_) {
        if (obj) *obj = nullptr;
        return E_NOINTERFACE_;
    }
    return TInterfacedObject::QueryInterface(iid, obj);
}

void StandinModule::Idle() {
    // Only the first call is logged; the total appears in the destructor's line.
    if (++idleCount_ == 1) LogLine(name_, "idle").Number("count", idleCount_).Write();
}

// Asks for the known notification interfaces in turn, and the first that answers decides which
// fields are logged. A successful QueryInterface hands over a reference, hence the Release on each
// of those paths.
void StandinModule::ReceiveNotification(IInterface* notification) {
    if (!notification) return;
    void* p = nullptr;
    if (notification->QueryInterface(IID_IModuleNotification, &p) == S_OK_ && p) {
        auto* n = static_cast<IModuleNotification*>(p);
        LogLine(name_, "notification")
            .Text("interface", "module")
            .Number("code", n->GetCode())
            .Text("name", Safe(n->GetModuleName()))
            .Write();
        n->Release();
        return;
    }
    if (notification->QueryInterface(IID_IDocumentNotification, &p) == S_OK_ && p) {
        auto* n = static_cast<IDocumentNotification*>(p);
        // Starts as null so that a notification without a document is logged with an empty file
        // name.
        IServerDocument* doc = nullptr;
        n->GetDocument(&doc);
        LogLine(name_, "notification")
            .Text("interface", "document")
            .Number("code", n->GetCode())
            .Text("file", doc ? Safe(doc->GetFileName()) : "")
            .Write();
        if (doc) doc->Release();
        n->Release();
        return;
    }
    if (notification->QueryInterface(IID_IDocumentFormNotification, &p) == S_OK_ && p) {
        auto* n = static_cast<IDocumentFormNotification*>(p);
        LogLine(name_, "notification")
            .Text("interface", "form")
            .Number("code", n->GetCode())
            .Write();
        n->Release();
        return;
    }
    LogLine(name_, "notification").Text("interface", "other").Write();
}

void StandinModule::OpenDocument(IServerDocument** out, const char* kind, const char* fileName) {
    auto* doc = new StandinDocument(this, Safe(kind), Safe(fileName));
    // The list's reference. It is taken before MakeView, so that a view which adds and releases a
    // reference while it is built cannot delete the document.
    doc->AddRef();
    doc->SetView(MakeView(doc));
    documents_.push_back(doc);
    LogLine(name_, "document.open").Text("kind", Safe(kind)).Text("file", Safe(fileName)).Write();
    // The caller's reference, separate from the list's: the document lives until both are
    // released.
    doc->AddRef();
    *out = doc;
}

void StandinModule::DestroyDocument(IServerDocument* document) {
    // Compares addresses only, so the host's pointer is not dereferenced. A null pointer or a
    // document no longer in the list is ignored.
    auto it = std::find_if(documents_.begin(), documents_.end(), [&](StandinDocument* d) {
        return static_cast<IServerDocument*>(d) == document;
    });
    if (it == documents_.end()) return;
    StandinDocument* d = *it;
    documents_.erase(it);
    LogLine(name_, "document.destroy").Text("file", d->GetFileName()).Write();
    d->Orphan();
    // May delete the document, so its file name is logged before this.
    d->Release();
}

void StandinModule::GetCommandLauncher(ICommandLauncher** out) {
    *out = this;
    AddRef();
}

void StandinModule::GetDocument(IServerDocument** out, std::int32_t index) {
    if (index < 0 || index >= GetDocumentCount()) {
        *out = nullptr;
        return;
    }
    *out = documents_[static_cast<std::size_t>(index)];
    (*out)->AddRef();
}

void StandinModule::GetProcessControl(IProcessControl** out) {
    *out = withProcessControl_ ? static_cast<IProcessControl*>(this) : nullptr;
    if (*out) AddRef();
}

std::int32_t StandinModule::LaunchCommand(const char* name, char* parameters,
                                          std::int32_t parametersSize, IInterface* view) {
    const std::string process = Safe(name);
    // Run may write its answer over the parameters in the same buffer, so they are copied for the
    // log first.
    const std::string received = parameters ? std::string(parameters) : std::string();
    std::int32_t result = 0;
    try {
        result = Run(process, parameters, parametersSize, view);
    } catch (const std::exception& e) {
        // A null result marks a call that raised. Exceptions not derived from std::exception pass
        // through without a line.
        LogLine(name_, "process")
            .Text("process", process)
            .Text("parameters", received)
            .Number("size", parametersSize)
            .Null("result")
            .Text("raised", e.what())
            .Write();
        // Rethrows the original object, so the caller sees its full type.
        throw;
    }
    // By now the buffer holds whatever Run left in it, read up to its terminator. With a null
    // buffer or a size of 0 or less the answer is logged as empty.
    LogLine(name_, "process")
        .Text("process", process)
        .Text("parameters", received)
        .Number("size", parametersSize)
        .Number("result", result)
        .Text("answer", parameters && parametersSize > 0 ? parameters : "")
        .Number("view", view != nullptr)
        .Write();
    return result;
}

// Gives the same state for any command: enabled, unchecked and visible. Each output may be null.
// The caption and image buffers come without a size, so only a terminator is written to them.
void StandinModule::GetCommandState(const char* name, char* parameters, IInterface*,
                                    Bool32* enabled, Bool32* checked, Bool32* visible,
                                    char* caption, char* image) {
    LogLine(name_, "state")
        .Text("process", Safe(name))
        .Text("parameters", Safe(parameters))
        .Write();
    if (enabled) *enabled = kTrue32;
    if (checked) *checked = kFalse32;
    if (visible) *visible = kTrue32;
    if (caption) caption[0] = '\0';
    if (image) image[0] = '\0';
}

// The depth changes before it is logged: starting from 0, a PreProcess logs 1 and the matching
// PostProcess logs 0.
void StandinModule::PostProcess(IInterface*, const char*) {
    --depth_;
    if (hooksLogged_) LogLine(name_, "postprocess").Number("depth", depth_).Write();
}

void StandinModule::PreProcess(IInterface*, const char*) {
    ++depth_;
    if (hooksLogged_) LogLine(name_, "preprocess").Number("depth", depth_).Write();
}

}  // namespace qev::standin
