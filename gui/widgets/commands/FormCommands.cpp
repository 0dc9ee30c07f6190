/*
 * Connects document windows to the command model: bars, popup trees and hotkeys. FormCommands is
 * the adapter through which that model reaches one window, and Of makes it on first use.
 * InstallDocumentFormCommands fills a window setup with callbacks that look up the installed
 * servers at each call and go through the adapter. FormHotkeys keeps one HotkeyService for the
 * current servers and hands it the active window's adapter and view with each key.
 */
#include "gui/widgets/commands/FormCommands.h"

#include <QCursor>

#include <memory>
#include <optional>
#include <vector>

#include "gui/model/barbuilder/BarBuilder.h"
#include "gui/widgets/docform/DocumentForm.h"
#include "gui/widgets/images/ClientImageList.h"
#include "host/registry/InstalledServers.h"
#include "host/registry/RegistryServerDirectory.h"
#include "host/registry/ServerWindowKind.h"
#include "host/resources/ProcessLauncherTree.h"
#include "host/resources/ResourceRegistry.h"
#include "host/resources/ResourceStore.h"
#include "platform/keys/KeyTranslation.h"
#include "rtl/Rt_Util.h"
#include "vfs/files/ClientFileHelpers.h"

namespace qev {

// The form is the QObject parent and deletes this object. The image source keeps a pointer to the
// form's image list, so that list has to live as long as the bar host may ask for images.
FormCommands::FormCommands(TDocumentForm& form) : QObject(&form), form_(form) {
    form.BarHost().SetImageSource(
        [images = &form.CommandImages()](int index) { return images->Image(index); });
}

// Keeps one adapter per window by looking it up among the form's children. The search is limited
// to direct children, so the adapter of a form nested inside is not taken by mistake. Callers do
// not delete the result.
FormCommands& FormCommands::Of(TDocumentForm& form) {
    if (auto* existing = form.findChild<FormCommands*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new FormCommands(form);
}

bars::BarManager& FormCommands::BarManagerOfWindow() { return form_.BarManager(); }

IInterface* FormCommands::ActiveView() { return form_.GetActiveDocumentView(); }

bool FormCommands::IsCustomizing() const { return form_.IsCustomizing(); }

ImageIndexer FormCommands::Images() const {
    return [images = &form_.CommandImages()](const std::string& name) {
        return images->ImageIndexOf(name);
    };
}

std::string FormCommands::CurrentWindowKind() { return form_.CurrentWindowKind(); }

// A window without a layout works on the member emptyLayout_, so the reference stays valid after
// the call and bar layouts added through it are kept with this adapter.
TToolsLayout& FormCommands::ToolsLayoutOfWindow() {
    TToolsLayout* layout = form_.ToolsLayout();
    return layout ? *layout : emptyLayout_;
}

void FormCommands::PopupTree(TPLTree& tree) {
    ShowTreeAsPopup(form_.BarManager(), tree, *this,
                    [this](bars::PopupMenu& menu) { form_.BarHost().Popup(menu, QCursor::pos()); });
}

// A window kind the servers do not know has its resource bars hidden, not left showing those of an
// earlier kind. The qev:: below is needed because this method hides the free function of the same
// name.
void FormCommands::RebuildBars(TInstalledServers& servers) {
    TServerWindowKind* kind = servers.FindWindowKind(form_.CurrentWindowKind());
    if (!kind) {
        HideResourceBars(form_.BarManager());
        return;
    }
    qev::RebuildBars(form_.BarManager(), *kind, ToolsLayoutOfWindow(), form_.IsCustomizing(),
                     *this);
}

void FormCommands::ShowOneBar(TInstalledServers& servers, const std::string& barName) {
    TToolsLayout& layout = ToolsLayoutOfWindow();
    // Runs before the kind is looked at, so the layout has an entry for the bar even when the bar
    // is then hidden.
    TBarLayout& barLayout = layout.FindOrAddBarLayout(barName);
    TServerWindowKind* kind = servers.FindWindowKind(form_.CurrentWindowKind());
    // A hotkey table appears as a bar only while the window is being customized. Outside that a
    // bar that exists is hidden, and none is made. With an unknown kind the check is passed over
    // and the bar is shown.
    if (kind && kind->GetBarType(barName) == btHotkeyTable && !form_.IsCustomizing()) {
        if (bars::Bar* bar = form_.BarManager().BarByName(QString::fromStdString(barName)))
            bar->SetVisible(false);
        return;
    }
    qev::ShowOneBar(form_.BarManager(), servers.Resources().Registry(), barName, barLayout, *this);
}

// Each callback keeps its own copy of servers and calls it when it runs, so the servers may appear
// or be replaced after the setup was filled. While there are none, the bar callbacks do nothing.
void InstallDocumentFormCommands(DocumentFormSetup& setup,
                                 std::function<TInstalledServers*()> servers) {
    if (!servers) servers = [] { return CurrentInstalledServers(); };
    setup.commandImages = std::make_shared<TClientImageList>(
        [](const std::string& name) { return FindButtonBitmapFile(name); });
    setup.buildBars = [servers](TDocumentForm& form) {
        if (TInstalledServers* s = servers()) FormCommands::Of(form).RebuildBars(*s);
    };
    setup.showOneBar = [servers](TDocumentForm& form, const std::string& barName) {
        if (TInstalledServers* s = servers()) FormCommands::Of(form).ShowOneBar(*s, barName);
    };
    setup.refreshBars = [servers](TDocumentForm& form, const std::string& kindName) {
        TInstalledServers* s = servers();
        TServerWindowKind* kind = s ? s->FindWindowKind(kindName) : nullptr;
        if (!kind) return;
        // Emptied in every window, also one that shows another kind now: a bar it keeps
        // hidden would otherwise show the old items when the window comes back to the kind.
        ClearBarsOfKind(form.BarManager(), *kind);
        // Window kind names are compared without regard to case. A window showing another kind is
        // left with the emptied bars.
        if (SameTextNoCase(kindName, form.CurrentWindowKind())) form.RebuildBars();
    };
    setup.listToolbars =
        [servers](TDocumentForm& form) -> std::optional<std::vector<DocumentFormToolbar>> {
        TInstalledServers* s = servers();
        TServerWindowKind* kind = s ? s->FindWindowKind(form.CurrentWindowKind()) : nullptr;
        // No value means the window's kind is unknown; a known kind without toolbars gives an
        // empty list instead.
        if (!kind) return std::nullopt;
        std::vector<std::pair<std::string, TPLTree*>> trees;
        kind->GetBarTrees(trees);
        std::vector<DocumentFormToolbar> toolbars;
        for (const auto& [id, tree] : trees)
            if (kind->GetBarType(id) == btToolbar) toolbars.push_back({id, tree->Caption()});
        return toolbars;
    };
}

FormHotkeys::FormHotkeys(std::function<TInstalledServers*()> servers)
    : servers_(std::move(servers)) {}

FormHotkeys::~FormHotkeys() = default;

TInstalledServers* FormHotkeys::Servers() const {
    return servers_ ? servers_() : CurrentInstalledServers();
}

// The service is bound to one servers object and is made anew when Servers returns another
// address. That also drops the state of the old service, such as a hotkey found but not yet
// executed.
HotkeyService* FormHotkeys::Service() {
    TInstalledServers* servers = Servers();
    if (!servers) return nullptr;
    if (!service_ || serviceServers_ != servers) {
        // The modifier keys are read when the service asks for them, not when it is made.
        service_ = std::make_unique<HotkeyService>(*servers, [] {
            return static_cast<int>(MakeShiftState(IsShiftDown(), IsCtrlDown(), IsAltDown()));
        });
        serviceServers_ = servers;
    }
    return service_.get();
}

// Works without an active window: the service then gets a null adapter. Handle and
// HandleKeyMessage need a window and return false without one.
bool FormHotkeys::Find(TDocumentForm* active, std::int32_t key, bool alt, bool shift, bool ctrl) {
    HotkeyService* service = Service();
    return service && service->FindHotkey(active ? &FormCommands::Of(*active) : nullptr, key, alt,
                                          shift, ctrl);
}

// Relies on an earlier Find on the same service, which remembers the hotkey; the view is taken
// from the window active now.
void FormHotkeys::ExecuteFound(TDocumentForm* active) {
    if (HotkeyService* service = Service())
        service->ExecuteFoundHotkey(active ? active->GetActiveDocumentView() : nullptr);
}

bool FormHotkeys::Handle(TDocumentForm* active, std::int32_t key) {
    HotkeyService* service = Service();
    if (!service || !active) return false;
    return service->HandleHotkey(&FormCommands::Of(*active), active->GetActiveDocumentView(), key);
}

bool FormHotkeys::HandleKeyMessage(TDocumentForm* active, const KeyMessage* message) {
    HotkeyService* service = Service();
    if (!service || !active) return false;
    return service->HandleKeyMessage(&FormCommands::Of(*active), active->GetActiveDocumentView(),
                                     message);
}

// A name without a tree in the registry opens nothing, as does a null name or a missing window.
void FormHotkeys::PopupMenuByName(TDocumentForm* active, const char* name) {
    TInstalledServers* servers = Servers();
    if (!active || !servers || !name) return;
    if (TPLTree* tree = servers->Resources().Registry().FindTree(name))
        FormCommands::Of(*active).PopupTree(*tree);
}

}  // namespace qev
