// A client object with the real window manager, the stand-in servers of the System folder and
// a call log, for the window tests (offscreen).
#pragma once

#include <QTemporaryDir>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/widgets/docform/DocumentForm.h"
#include "gui/widgets/images/IconLibrary.h"
#include "gui/widgets/wm/GUIManager.h"
#include "host/core/ClientUnit.h"
#include "platform/loader/DlLibraryLoader.h"
#include "rtl/RT_ClientServerInterface.h"
#include "support/ScriptedPrompts.h"

namespace qevtest {

// A line of the stand-ins' call log.
struct LogEntry {
    std::string server, event, process, parameters, interface, file;
    int code = -1;
};

// An editor view with a plain widget as its window, which it puts into its holder on Attach.
class FakeView final : public qev::TInterfacedObject<qev::IServerDocumentView> {
public:
    FakeView(qev::IServerDocument* owner, std::string name, bool panel = false,
             std::string kind = {});
    ~FakeView() override;
    void SetHolder(qev::IExternalFormHolder* holder) override { holder_ = holder; }
    void Attach() override;
    void Detach() override;
    void GetBounds(std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*) override {}
    const char* GetCaption() override { return name_.c_str(); }
    qev::WinHandle GetHandle() override { return reinterpret_cast<qev::WinHandle>(widget_.data()); }
    void Hide() override {}
    void SetBounds(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void SetFocus() override {}
    void Show() override {}
    qev::Bool32 IsPanel() override { return panel_ ? qev::kTrue32 : 0; }
    const char* GetViewName() override { return name_.c_str(); }
    const char* GetDocumentKind() override { return kind_.c_str(); }
    void Reserved16() override {}
    void GetOwnerDocument(qev::IServerDocument** out) override;
    void LayoutChanged() override {}
    int attached = 0, detached = 0;

private:
    qev::IServerDocument* owner_;
    std::string name_;
    bool panel_;
    std::string kind_;
    QPointer<QWidget> widget_;
    qev::IExternalFormHolder* holder_ = nullptr;
};

class FakeDocument final : public qev::TInterfacedObject<qev::IServerDocument> {
public:
    FakeDocument(std::string file, std::string kind = "TEXT")
        : file_(std::move(file)), kind_(std::move(kind)) {}
    // Views are made with the document; panel: whether each is a panel.
    void AddView(const std::string& name, bool panel = false);
    void Reserved03() override {}
    void Reserved04() override {}
    void SetShown(qev::Bool32 s) override { shown = s != 0; }
    void SetClosing(qev::Bool32) override {}
    void Reserved07() override {}
    void Initialize() override {}
    void Reserved09() override {}
    void Reserved10() override {}
    std::int32_t GetViewCount() override { return static_cast<std::int32_t>(views_.size()); }
    const char* GetFileName() override { return file_.c_str(); }
    void Reserved13() override {}
    const char* GetKind() override { return kind_.c_str(); }
    void Reserved15() override {}
    void Reserved16() override {}
    void Reserved17() override {}
    void GetServerModule(qev::IServerModule** out) override { *out = nullptr; }
    void GetView(qev::IServerView** out, std::int32_t index) override;
    void Reserved20() override {}
    void Reserved21() override {}
    void Reserved22() override {}
    bool shown = false;

private:
    std::string file_, kind_;
    std::vector<qev::ComPtr<FakeView>> views_;
};

struct WindowHarness {
    WindowHarness();
    ~WindowHarness();

    // Builds the client (the start-up, which opens the first window).
    void Start();
    // Frees the client (the shut-down).
    void Stop();

    qev::TGUIManager& Manager();
    [[nodiscard]] std::vector<qev::TDocumentForm*> Forms() { return Manager().DocumentForms(); }
    // Makes the window the active one, as the window system would.
    void Activate(QWidget* window);
    // Runs the queued events (deferred deletions included).
    static void Settle();
    // The call log so far.
    [[nodiscard]] std::vector<LogEntry> Log() const;
    // Log entries of that event.
    [[nodiscard]] std::vector<LogEntry> Events(const std::string& event) const;
    void StartPlenorin();

    QTemporaryDir user, system, runtime;
    std::string logPath;
    bool autosave = true;
    // The monitors' work areas the window manager sees.
    std::vector<qev::TLayoutRect> workAreas{{0, 0, 1280, 1024}};
    int terminations = 0;
    // The document-kind icons the windows show (borrowed); nullptr: none.
    const qev::TIconLibrary* icons = nullptr;
    // What the windows are built with, set before Start (the manager adds its work areas).
    qev::DocumentFormSetup forms;
    std::vector<std::string> filesAsked;  // file tests of opened files, in order
    ScriptedPrompts prompts;

private:
    struct Services;
    std::unique_ptr<Services> services_;
};

}  // namespace qevtest
