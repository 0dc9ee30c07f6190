/*
 * Runs a client with the real window manager inside a test, over services that do almost nothing
 * and temporary folders. The constructor prepares folders and environment, Start hands services
 * and callbacks to the client, and Stop destroys it. In between, tests drive Manager() and Settle
 * and read the counters, prompts and call log. The client gets plain pointers to the services, so
 * the harness has to outlive it.
 */
#include "WindowHarness.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>

#include "host/core/Termination.h"
#include "support/TestSupport.h"

namespace qevtest {

// The owner is kept as a plain pointer without AddRef: the document holds its views through
// ComPtr, and a counted pointer back would keep both alive for good.
FakeView::FakeView(qev::IServerDocument* owner, std::string name, bool panel, std::string kind)
    : owner_(owner),
      name_(std::move(name)),
      panel_(panel),
      kind_(std::move(kind)),
      widget_(new QWidget) {}

// The QPointer is null here if a Qt parent already deleted the widget, and deleting null does
// nothing.
FakeView::~FakeView() { delete widget_.data(); }

// The holder's handle is taken to be a QWidget pointer. setParent hides a widget, so show has to
// follow it. Without a holder the call is still counted, but the widget stays where it is.
void FakeView::Attach() {
    ++attached;
    if (auto* holder = holder_ ? reinterpret_cast<QWidget*>(holder_->GetHandle()) : nullptr) {
        widget_->setParent(holder);
        widget_->show();
    }
}

// Taking the widget out of its parent keeps it from being deleted along with the holder's window.
void FakeView::Detach() {
    ++detached;
    widget_->hide();
    widget_->setParent(nullptr);
}

void FakeView::GetOwnerDocument(qev::IServerDocument** out) {
    *out = owner_;
    if (owner_) owner_->AddRef();
}

void FakeDocument::AddView(const std::string& name, bool panel) {
    views_.emplace_back(new FakeView(this, name, panel));
}

// The result is null for an index outside 0 to GetViewCount() - 1; otherwise it carries a
// reference that the caller must release.
void FakeDocument::GetView(qev::IServerView** out, std::int32_t index) {
    *out = nullptr;
    if (index < 0 || index >= GetViewCount()) return;
    *out = views_[static_cast<std::size_t>(index)].get();
    (*out)->AddRef();
}

namespace {

// Knows the stand-in servers by their libraries in the System folder; no install files.
class StandinDirectory final : public qev::ServerDirectory {
public:
    bool Load() override { return true; }
    bool Save(std::string&) override { return true; }
    int RecordCount() override { return 0; }
    qev::IServerRecord* RecordAt(int) override { return nullptr; }
    qev::IServerRecord* FindRecord(std::string_view) override { return nullptr; }
    qev::IServerWindowKind* FindWindowKind(std::string_view) override { return nullptr; }
    std::string ServerNameForKind(std::string_view) override { return {}; }
    // Plenorin becomes QEV_SYSTEM_DIR/Plenorin.so, or an empty string if no such file exists. The
    // harness's temporary system folder is a separate one, holding the layout file.
    std::string LibraryPath(std::string_view name) override {
        const std::string path = std::string(QEV_SYSTEM_DIR) + "/" + std::string(name) + ".so";
        return std::filesystem::exists(path) ? path : std::string();
    }
    void* LibraryHandle(std::string_view name) override {
        auto it = handles_.find(std::string(name));
        return it == handles_.end() ? nullptr : it->second;
    }
    void SetLibraryHandle(std::string_view name, void* handle) override {
        if (handle)
            handles_[std::string(name)] = handle;
        else
            handles_.erase(std::string(name));
    }
    std::vector<std::string> SystemExtensions() override { return {}; }
    std::string EditorDescription(std::string_view name) override { return std::string(name); }
    std::string StartupBitmap(std::string_view) override { return {}; }
    void LoadResourcesAndApplyUpdates(std::string_view) override {}
    std::string ProcessLauncherFileName(std::string_view) override { return {}; }

private:
    std::map<std::string, void*> handles_;
};

class Preferences final : public qev::ClientPreferences {
public:
    void Load() override {}
    bool Save(std::string&) override { return true; }
    bool SuppressStartupScreen() override { return true; }
    bool SuppressProductStartup() override { return true; }
};

// Reports each file as missing but notes its name in the harness's filesAsked, which is declared
// before services_ and so outlives this reference.
class Files final : public qev::FileServices {
public:
    explicit Files(std::vector<std::string>& asked) : asked_(asked) {}
    bool FileExists(const std::string& f) override {
        asked_.push_back(f);
        return false;
    }
    std::string EditorNameForFile(const std::string&) override { return {}; }
    std::string DefaultExtensionForEditor(const std::string&) override { return {}; }

private:
    std::vector<std::string>& asked_;
};

class NoWindows final : public qev::StartupWindows {
public:
    void ShowStartUpWindow(const std::string&) override {}
    void CloseStartUpWindow() override {}
    void ShowProductStartup(const std::string&) override {}
    void HideProductStartup() override {}
};

class NoExceptions final : public qev::ExceptionReporter {
public:
    void ShowException(const std::string&, const std::string&) override {}
};

}  // namespace

struct WindowHarness::Services {
    explicit Services(std::vector<std::string>& asked) : files(asked) {}
    qev::DlLibraryLoader loader;
    StandinDirectory servers;
    Preferences preferences;
    Files files;
    NoWindows startup;
    NoExceptions exceptions;
};

WindowHarness::WindowHarness() : services_(std::make_unique<Services>(filesAsked)) {
    logPath = runtime.filePath("calls.jsonl").toStdString();
    qputenv("QEV_STANDIN_LOG", QByteArray::fromStdString(logPath));
    qunsetenv("QEV_STANDIN_PLENORIN_RESULT");
    QFile::copy(QString::fromStdString(Fixture("tlt/system/QEV.TLT")), system.filePath("QEV.TLT"));
    qev::ResetTerminationRequest();
}

// Stop comes first, while the services and the fields read by the callbacks still exist.
WindowHarness::~WindowHarness() {
    Stop();
    qunsetenv("QEV_STANDIN_LOG");
    qunsetenv("QEV_STANDIN_PLENORIN_RESULT");
    qev::ResetTerminationRequest();
}

void WindowHarness::Start() {
    qev::ClientServiceSet s;
    s.loader = &services_->loader;
    s.servers = &services_->servers;
    s.preferences = &services_->preferences;
    s.files = &services_->files;
    s.startupWindows = &services_->startup;
    s.exceptions = &services_->exceptions;
    s.installIdleHandler = false;
    s.arguments = {"-RNone:Nothing"};  // no start-up call to the workspace server
    s.terminate = [this] { ++terminations; };
    // The autosave and workAreas callbacks read the harness when called, so a test may change them
    // after Start; icons and forms are copied into the setup when the manager is made.
    s.createWindowManager = [this] {
        qev::GUIManagerSetup setup;
        setup.systemFolder = system.path().toStdString();
        setup.userFolder = user.path().toStdString();
        setup.autosaveToolsLayout = [this] { return autosave; };
        setup.workAreas = [this] { return workAreas; };
        setup.terminate = [this] { ++terminations; };
        setup.prompts = &prompts;
        setup.icons = icons;
        setup.forms = forms;
        return qev::CreateGUIManager(std::move(setup));
    };
    qev::CreateClient(std::move(s));
}

// A second call finds no client and returns, so a test may call Stop itself before the destructor
// does.
void WindowHarness::Stop() {
    if (!qev::GetClientObject()) return;
    qev::DestroyClient();
    Settle();
}

qev::TGUIManager& WindowHarness::Manager() {
    auto* gui = dynamic_cast<qev::TGUIManager*>(qev::GetClientGUIManager());
    if (!gui) throw std::runtime_error("no window manager");
    return *gui;
}

void WindowHarness::Activate(QWidget* window) {
    QApplication::setActiveWindow(window);
    Settle();
}

// processEvents leaves deferred deletions alone when no event loop is running, so they are sent
// explicitly. A handler may post further events, which the repeated passes can pick up.
void WindowHarness::Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

void WindowHarness::StartPlenorin() { qev::GetClientObject()->StartServerByName("Plenorin"); }

// Reads the file afresh, one JSON object per line. A file that can't be opened gives an empty
// list, and the empty piece after the last newline is skipped.
std::vector<LogEntry> WindowHarness::Log() const {
    std::vector<LogEntry> entries;
    QFile file(QString::fromStdString(logPath));
    if (!file.open(QIODevice::ReadOnly)) return entries;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.trimmed().isEmpty()) continue;
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        LogEntry e;
        e.server = o.value("server").toString().toStdString();
        e.event = o.value("event").toString().toStdString();
        e.process = o.value("process").toString().toStdString();
        e.parameters = o.value("parameters").toString().toStdString();
        e.interface = o.value("interface").toString().toStdString();
        e.file = o.value("file").toString().toStdString();
        // -1 marks an entry without a code, which keeps it apart from a logged 0.
        e.code = o.contains("code") ? o.value("code").toInt() : -1;
        entries.push_back(e);
    }
    return entries;
}

std::vector<LogEntry> WindowHarness::Events(const std::string& event) const {
    std::vector<LogEntry> out;
    for (const LogEntry& e : Log())
        if (e.event == event) out.push_back(e);
    return out;
}

}  // namespace qevtest
