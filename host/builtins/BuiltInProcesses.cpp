/*
 * Registers the client's built-in commands with a command launcher. RegisterBuiltInProcesses makes
 * a temporary Registrar, which first fills in defaults for some services the caller left empty and
 * then adds the commands. The Registrar is gone when registration returns, so the handlers capture
 * copies of the service functions and never the Registrar itself. The window manager is asked for
 * when a command runs, not when it is registered, and may be null each time.
 */
#include "host/builtins/BuiltInProcesses.h"

#include <QCoreApplication>

#include "host/builtins/ExportDDBs.h"
#include "host/core/InternalClient.h"
#include "host/registry/RegistryServerDirectory.h"
#include "rtl/RT_ClientServerInterface.h"
#include "rtl/Rt_Param.h"
#include "rtl/Rt_Util.h"
#include "rtl/abi/ComPtr.h"

namespace qev {

namespace {

// Also returned when a service is absent or a message was shown instead, so the value does not
// tell whether the command did anything.
constexpr std::int32_t kDone = -1;

// Clears the value when the lookup fails, so a parameter that is absent and one that is empty look
// the same to the handlers.
std::string Parameter(const char* parameters, std::string_view name) {
    std::string value;
    if (!parameters || !GetParameter(parameters, name, value)) value.clear();
    return value;
}

// Default for the statusText service; without a client or a window manager the text is dropped.
void ClientStatusText(std::int32_t code, const std::string& text) {
    IClient* client = GetClient();
    if (!client) return;
    ComPtr<IGUIManager> gui;
    client->GetGUIManager(gui.put());
    if (gui) gui->SetStatusText(code, text.c_str());
}

// The kind of the view's document, "DefaultEditor" without a view, in the program's registry.
TServerWindowKind* WindowKindOfView(IInterface* view) {
    std::string kind = "DefaultEditor";
    void* out = nullptr;
    if (view && view->QueryInterface(IID_IServerDocumentView, &out) == S_OK_ && out) {
        // QueryInterface has already added a reference. Writing through put() stores the pointer
        // without adding another, so the release by ComPtr balances it.
        ComPtr<IServerDocumentView> documentView;
        *documentView.put() = static_cast<IServerDocumentView*>(out);
        ComPtr<IServerDocument> document;
        documentView->GetOwnerDocument(document.put());
        // A view without a document, or a document without a kind, keeps "DefaultEditor".
        if (document && document->GetKind()) kind = document->GetKind();
    }
    TInstalledServers* servers = CurrentInstalledServers();
    return servers ? servers->FindWindowKind(kind) : nullptr;
}

const std::string& PendingDescription(const std::string& process) {
    for (const auto& [name, description] : PendingBuiltInProcesses())
        if (name == process) return description;
    // The result is a reference, so the empty text for an unlisted process must outlive the call.
    static const std::string none;
    return none;
}

// Completes the services in its constructor; RegisterAll relies on that and calls some of them
// without a test.
class Registrar {
public:
    Registrar(TCommandLauncher& launcher, BuiltInServices services)
        : launcher_(launcher), s_(std::move(services)) {
        if (!s_.gui) s_.gui = [] { return GetClientGUIManager(); };
        if (!s_.closeApplication)
            s_.closeApplication = [] {
                if (IInternalClient* client = GetInternalClient()) client->CloseApplication();
            };
        if (!s_.statusText) s_.statusText = ClientStatusText;
        if (!s_.processEvents) s_.processEvents = [] { QCoreApplication::processEvents(); };
        // Must follow the default for s_.gui above, or the parametric commands would copy an empty
        // function.
        if (!s_.parametric.gui) s_.parametric.gui = s_.gui;
        if (!s_.parametric.windowKind) s_.parametric.windowKind = WindowKindOfView;
    }

    void RegisterAll();

private:
    // The handlers here only read their parameters.
    using Run = std::function<std::int32_t(const char* parameters)>;
    // For commands that need neither the view nor the size of the parameter buffer: both are
    // dropped here. Without a state argument the launcher gets an empty state function.
    void Add(const char* name, Run run, TStateProc state = {}) {
        launcher_.AddCommand(
            name,
            [run = std::move(run)](IInterface*, char* parameters, std::int32_t) {
                return run(parameters);
            },
            std::move(state));
    }
    using ParametricRun = std::int32_t (*)(const ParametricViewServices&, IInterface*, const char*);
    using ParametricState = void (*)(const ParametricViewServices&, IInterface*, const char*,
                                     const CommandState&);
    void AddParametric(const char* name, ParametricRun run, ParametricState state) {
        // One copy of the services is shared by the run and the state handler and lives until the
        // launcher has dropped both.
        auto services = std::make_shared<ParametricViewServices>(s_.parametric);
        launcher_.AddCommand(
            name,
            [services, run](IInterface* view, char* parameters, std::int32_t) {
                return run(*services, view, parameters);
            },
            [services, state](IInterface* view, char* parameters, Bool32* enabled, Bool32* checked,
                              Bool32* visible, char* caption, char* image) {
                state(*services, view, parameters, {enabled, checked, visible, caption, image});
            });
    }
    // Checked mirrors the visibility of a status bar (true: the client bar, false: the process bar).
    TStateProc StatusBarState(bool clientBar) const {
        // Copied to a local because capturing the member would capture this, and the Registrar
        // does not live as long as the handler.
        auto gui = s_.gui;
        return
            [gui, clientBar](IInterface*, char*, Bool32*, Bool32* checked, Bool32*, char*, char*) {
                IClientGUIManager* g = gui();
                // The caller may pass no place for the answer; without a window manager the item
                // shows unchecked.
                if (checked) *checked = ToBool32(g && g->IsStatusBarVisible(clientBar));
            };
    }
    // Reads the visibility at the moment of the command and sets the opposite, so it keeps no
    // state that could differ from the window's.
    Run ToggleStatusBar(bool clientBar) const {
        auto gui = s_.gui;
        return [gui, clientBar](const char*) {
            if (IClientGUIManager* g = gui())
                g->SetStatusBarVisible(clientBar, !g->IsStatusBarVisible(clientBar));
            return kDone;
        };
    }

    TCommandLauncher& launcher_;
    BuiltInServices s_;
};

void Registrar::RegisterAll() {
    auto gui = s_.gui;
    Add("ArrangeAllWindows", [gui](const char* p) {
        // Any How other than "Horizontally", an absent one included, passes false.
        if (IClientGUIManager* g = gui())
            g->TileDocumentWindows(SameTrimmedText(Parameter(p, "How"), "Horizontally"));
        return kDone;
    });
    // A window shows its documents as tabs and tiled panes, never as overlapping windows.
    Add("CascadeAllOpenDocuments", [](const char*) {
        ShowInformationMessage(
            "The documents cannot be cascaded: each window shows its documents as tabs and tiled "
            "panes. Tile Documents shows them side by side.");
        return kDone;
    });
    // The name must match an entry of PendingBuiltInProcesses, or the notice appears with an empty
    // description.
    Add("CrossProbe", [](const char*) {
        ShowPendingBuiltInProcess("CrossProbe");
        return kDone;
    });
    AddParametric("CustomizeResources", DoCustomizeResources, GetCustomizeResourcesState);
    // This service has no default; left empty, the command does nothing. The same holds for the
    // dialog services of RunCommonDialog, RunProcess and SetupEDAServers where they are tested
    // here.
    Add("HelpAbout", [about = s_.showAboutBox](const char*) {
        if (about) about();
        return kDone;
    });
    // Called without a test, since the constructor has put in a default if the caller gave none.
    Add("QuitFromZelvin", [close = s_.closeApplication](const char*) {
        close();
        return kDone;
    });
    // Goes to the launcher directly because the dialogs take the parameter buffer together with
    // its size, which Add does not pass on.
    launcher_.AddCommand("RunCommonDialog", [file = s_.fileDialog, color = s_.colorDialog](
                                                IInterface*, char* p, std::int32_t size) {
        const std::string dialog = Parameter(p, "Dialog");
        // Both names take the same path, and the result of ExecuteFileDialog is returned in place
        // of kDone.
        if (SameTrimmedText(dialog, "FileOpenSave") || SameTrimmedText(dialog, "DDBBrowser"))
            return ExecuteFileDialog(p, size, file);
        if (SameTrimmedText(dialog, "Color")) {
            if (color) color(p, size);
        } else {
            ShowErrorMessage("There is no common dialog \"" + std::string(TrimText(dialog)) +
                             "\": Dialog names FileOpenSave, DDBBrowser or Color.");
        }
        return kDone;
    });
    Add("RunProcess", [dialog = s_.runProcessDialog](const char* p) {
        if (dialog) dialog(p);
        return kDone;
    });
    Add("SetupEDAServers", [servers = s_.setupServers](const char*) {
        if (servers) servers();
        return kDone;
    });
    Add("TileAllOpenDocuments", [gui](const char* p) {
        IClientGUIManager* g = gui();
        if (!g) return kDone;
        // Asked before tiling so that a missing window and a window with too few documents get
        // different messages.
        if (!g->GetActiveDocumentForm()) {
            ShowInformationMessage("There is nothing to tile: no document window is active.");
            return kDone;
        }
        // An absent Mode reads as empty.
        const std::string mode = Parameter(p, "Mode");
        // No Mode gives Auto, "horizontal" in any letter case gives Horizontal, and any other
        // text, "Vertical" or "Grid" alike, gives Vertical.
        DocumentTiling tiling = DocumentTiling::Auto;
        if (!mode.empty())
            tiling = SameTextNoCase(mode, "Horizontal") ? DocumentTiling::Horizontal
                                                        : DocumentTiling::Vertical;
        if (!g->TileDocuments(tiling))
            ShowInformationMessage(
                "There is nothing to tile: the window shows fewer than two documents.");
        return kDone;
    });
    Add("ToggleClientStatusBar", ToggleStatusBar(true), StatusBarState(true));
    Add("ToggleProcessStatusBar", ToggleStatusBar(false), StatusBarState(false));
    Add("ExportDDBs",
        [open = s_.openFiles, status = s_.statusText, events = s_.processEvents](const char*) {
            // There is no default file chooser, so without one there is nothing to export.
            if (!open) return kDone;
            const std::vector<std::string> files = open(kDesignDatabaseFilter, true);
            // An empty choice starts no export. The status and event functions go along so that
            // the export can report and keep the windows responding.
            if (!files.empty())
                (void)ExportDesignDatabases(files, DatabaseExportHooks{status, events});
            return kDone;
        });
    AddParametric("ViewToolsMenu", DoViewToolsMenu, GetViewToolsMenuState);
    Add("NewDocumentForm", [gui](const char*) {
        // A form that could not be created is not shown, and no message appears.
        if (IClientGUIManager* g = gui())
            if (TDocumentForm* form = g->CreateDocumentForm()) g->ShowDocumentForm(form);
        return kDone;
    });
    Add("SwitchViews", [gui](const char* p) {
        // An absent ViewKind reads as empty and is refused too, so the parameter must be given.
        if (const std::string kind = Parameter(p, "ViewKind"); !SameTextNoCase(kind, "Editor")) {
            ShowErrorMessage("Views of the kind \"" + kind +
                             "\" cannot be switched: only ViewKind=Editor switches views.");
            return kDone;
        }
        const std::string direction = Parameter(p, "Direction");
        // An absent Direction means forward; any text other than "Forward", such as "Back", means
        // backward.
        const bool forward = direction.empty() || SameTextNoCase(direction, "Forward");
        // The message appears only when a window manager exists and reports that it did not
        // switch; without one the command ends silently.
        if (IClientGUIManager* g = gui(); g && !g->SwitchEditorView(forward))
            ShowInformationMessage(
                "There is no other document to switch to: the window shows fewer than two "
                "documents.");
        return kDone;
    });
    Add("ChangeTransparency", [](const char*) {
        ShowInformationMessage(
            "The transparency of floating bars is not changed by a command: it follows the "
            "preferences Auto Transparent Toolbars, Dynamic Auto Transparency and Transparency "
            "Force.");
        return kDone;
    });
    AddParametric("CustomizeStatusBarButtons", DoCustomizeStatusBarButtons,
                  GetCustomizeStatusBarButtonsState);
}

}  // namespace

// The table is built on the first call, so it is ready even for a caller that runs during static
// initialisation.
const std::vector<std::pair<std::string, std::string>>& PendingBuiltInProcesses() {
    static const std::vector<std::pair<std::string, std::string>> pending{
        {"CrossProbe", "Cross probe to matching objects in different documents."},
    };
    return pending;
}

void ShowPendingBuiltInProcess(const std::string& process) {
    // The process is shown with its server prefix, for example "Client:CrossProbe", but looked up
    // without it.
    ShowNotImplemented("Client:" + process, PendingDescription(process));
}

// The launcher is used only during this call; what stays behind is the handlers it now holds.
void RegisterBuiltInProcesses(TCommandLauncher& launcher, BuiltInServices services) {
    Registrar(launcher, std::move(services)).RegisterAll();
}

}  // namespace qev
