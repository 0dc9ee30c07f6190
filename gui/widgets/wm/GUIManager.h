// The window manager: the one owner of the host's document windows, of the panel views servers
// register and of the view components of every shown server document. It opens the first
// window from the merged tools layouts, makes further windows, tracks the active one and routes
// documents, views, bars and status texts to it. Every operation acts on the active window and
// does nothing (answers nothing) without one.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/model/layout/PanelFrameLayout.h"
#include "gui/model/layout/ToolsLayout.h"
#include "gui/widgets/commands/FormCommands.h"
#include "gui/widgets/docform/DocumentForm.h"
#include "gui/widgets/panels/AbstractPanelFrame.h"
#include "gui/widgets/wm/WindowSystemHooks.h"
#include "gui/widgets/wm/BarWindowTransparency.h"
#include "host/core/ClientGUIManager.h"

namespace qev {

class PromptService;
class TaskBarList;
class TIconLibrary;
class TDocumentForm;
class TDocumentViewComponents;
class TInstalledServers;
struct DropWindowWidgets;

// What the window manager is built from. Empty members take the program's own service.
struct GUIManagerSetup {
    // Folder of "QEV.TLT" and the other "*.TLT" files (the System folder beside the program).
    std::string systemFolder;
    // Folder of "UserTools.TLT"; empty: the user folder of the system.
    std::string userFolder;
    // The preference "Autosave Tools Layout"; empty: the program's preferences.
    std::function<bool()> autosaveToolsLayout;
    // Work areas of the monitors, screen coordinates; empty: the screens' available geometry.
    std::function<std::vector<TLayoutRect>()> workAreas;
    // Ends the program when the last window has closed; empty: RequestTermination.
    std::function<void()> terminate;
    // The transparency preferences; empty: the program's preferences.
    std::function<TransparencyPreferences()> transparency;
    // The installed servers whose shortcut tables and menus the windows use (nullptr while there
    // are none); empty: the program's registry.
    std::function<TInstalledServers*()> servers;
    // Answers the layout files' error questions; nullptr: the program's prompt service.
    PromptService* prompts = nullptr;
    // The taskbar list of the windows (borrowed); nullptr: the program's list.
    TaskBarList* taskBar = nullptr;
    // Told when the user's layout could not be saved at shut-down (what and why). Empty: the
    // failure is only logged.
    std::function<void(const std::string&)> saveFailed;
    // The document-kind icons the windows show (borrowed); nullptr: documents show no icons.
    const TIconLibrary* icons = nullptr;
    // What every window is built with. The manager puts in its own work areas, taskbar list and
    // icons (the members above); the other members go to the windows as they stand.
    DocumentFormSetup forms;
};

class ResourceStore;

class TGUIManager final : public ClientWindowManager, public PanelViewSource {
public:
    explicit TGUIManager(GUIManagerSetup setup);
    ~TGUIManager() override;

    // IInterface: the manager lives as long as the client; counting does not free it.
    HResult QueryInterface(const Guid& iid, void** obj) noexcept override;
    std::uint32_t AddRef() noexcept override { return 0; }
    std::uint32_t Release() noexcept override { return 0; }

    // IGUIManager (shortcut keys and pop-up menus of the active window: gui/widgets/commands)
    void ExecuteFoundHotkey() override;
    Bool32 HandleHotkey(std::int32_t key) override;
    Bool32 FindHotkey(std::int32_t key, Bool32 alt, Bool32 shift, Bool32 ctrl) override;
    Bool32 HandleKeyMessage(KeyMessage* message) override;
    void PopupMenuByName(const char* name) override;

    // IGUIManager (transparency of the bar windows)
    void BeginAutoTransparency(const Rect32* rect) override;
    void EndAutoTransparency() override;
    void UpdateAutoTransparency() override;

    // IGUIManager (status texts of the active window)
    const char* GetStatusText(std::int32_t index) override;
    void SetStatusText(std::int32_t index, const char* text) override;

    // Panels of the active window (of the main window until one has been activated).
    Bool32 IsPanelVisible(const char* name) override;
    void ShowPanel(const char* name, Bool32 show) override;
    void FocusPanel(const char* name) override;
    Bool32 IsPanelFloating(const char* name) override;
    void GetPanelRect(const char* name, Rect32* rect) override;
    std::int32_t SetPanelBounds(const char* name, std::int32_t left, std::int32_t top,
                                std::int32_t right, std::int32_t bottom) override;
    void ShowNewDocumentsPanel() override;
    void DisablePanelFrames() override;
    void EnablePanelFrames() override;
    // Runs on every change of the application's focus: the frame losing it and the one gaining
    // it renew their looks.
    void ActiveControlChanged() override;
    // TileDocuments' caller reports that it did not tile.
    bool TileDocuments(DocumentTiling tiling) override;

    // IClientGUIManager
    void OpenMainWindow() override;
    void ShutDown() override;
    void BeginDocumentsUpdate() override;
    void EndDocumentsUpdate() override;
    void GetActiveDocumentView(IServerDocumentView** out) override;
    void ShowDocumentView(IServerDocumentView* view) override;
    void AddServerDocument(IServerDocument* document) override;
    void RemoveServerDocument(IServerDocument* document) override;
    void AddServerPanelView(IServerView* view) override;
    void RefreshServerDocument(IServerDocument* document) override;
    TViewComponent* DocumentViewByIndex(IServerDocument* document, std::int32_t index) override;
    void FocusActiveView() override;
    TDocumentForm* GetActiveDocumentForm() override { return active_.data(); }
    TDocumentForm* CreateDocumentForm() override;
    void DocumentFormClosed(TDocumentForm* form) override;
    std::int32_t DocumentFormCount() override { return static_cast<std::int32_t>(forms_.size()); }
    void SetActiveDocumentForm(TDocumentForm* form) override;
    TDocumentForm* DocumentFormAtPoint(std::int32_t x, std::int32_t y, bool& accepts) override;
    std::int32_t PanelViewCount(IServerDocument* document) override;
    TViewComponent* PanelViewByIndex(IServerDocument* document, std::int32_t index) override;
    TViewComponent* PanelViewByName(IServerDocument* document, const char* name) override;
    std::int32_t DocumentViewCount(IServerDocument* document) override;
    TViewComponent* DocumentViewByName(IServerDocument* document, const char* viewName) override;
    bool IsBarActive(const char* barName) override;
    void SetBarActive(const char* barName, bool active) override;
    void HidePanelInOtherForms(const char* panelName) override;
    void SyncPanelButtonVisible(const char* panelName) override;
    void RefreshServerResources(TServerWindowKind* kind) override;
    void ShowCustomizeDialog() override;
    bool IsStatusBarVisible(bool which) override;
    void SetStatusBarVisible(bool which, bool visible) override;
    bool SwitchEditorView(bool forward) override;
    void SetForcedTransparency(bool on) override { transparency_.SetForced(on); }
    bool GetForcedTransparency() override { return transparency_.Forced(); }
    void ShowDocumentForm(TDocumentForm* form) override;
    void TileDocumentWindows(bool horizontally) override;
    TDocumentForm* FindPanelDockTarget(std::int32_t x, std::int32_t y, TPanelFrame* dragged,
                                       std::int32_t& site, Rect32& rect,
                                       TPanelFrame*& target) override;
    void BeginPanelDrag(TPanelFrame* dragged) override;
    void EndPanelDrag() override;
    // Between BeginPanelDrag and EndPanelDrag: the frame being dragged.
    [[nodiscard]] bool PanelDragging() const { return panelDragging_; }
    [[nodiscard]] TPanelFrame* PanelDragged() const { return panelDragged_; }

    // PanelViewSource
    TViewComponent* PanelViewByName(IServerDocument* document, const std::string& name) override;

    // The panel views for the active window: global ones (no document kind), or those of the
    // current document's kind (or "DefaultEditor") followed by the document's own. Empty
    // without an active window.
    [[nodiscard]] std::vector<std::pair<std::string, TViewComponent*>> ListPanelViews(bool global);
    // Windows in creation order.
    [[nodiscard]] std::vector<TDocumentForm*> DocumentForms() const;
    // The visible windows and their shown frames as a panel drag sees them, in list order.
    [[nodiscard]] std::vector<DropWindowWidgets> PanelDropWindows() const;

    // The window that holds the application's main-window role, nullptr without windows.
    [[nodiscard]] TDocumentForm* MainForm() const { return main_.data(); }

private:
    [[nodiscard]] TDocumentForm* FormShowing(IServerDocument* document) const;
    [[nodiscard]] TDocumentViewComponents* ViewSetOf(IServerDocument* document) const;
    [[nodiscard]] std::vector<TViewComponent*> PanelViewList(IServerDocument* document) const;
    [[nodiscard]] bool IsRegisteredPanel(const std::string& name) const;
    void CaptureActiveLayout();
    [[nodiscard]] std::string UserLayoutPath() const;
    [[nodiscard]] std::vector<TLayoutRect> WorkAreas() const;
    [[nodiscard]] DocumentFormSetup FormSetup();
    [[nodiscard]] TInstalledServers* Servers() const;
    // An update pass changed the resources: every kind's bars are refreshed once control is back
    // in the event loop (the pass may run inside a command of a bar item that the refresh frees).
    void ListenToResourcePasses();
    void StopListeningToResourcePasses();
    void PostResourceRefresh(int delayMs);
    void RefreshAllServerResources();
    [[nodiscard]] TDocumentForm* PanelTarget() const;

    // The wait cursor and key state live as long as the manager, past its windows.
    TWindowSystemHooks systemHooks_;
    GUIManagerSetup setup_;
    // The shortcut lookup of the windows, the manager's own.
    FormHotkeys hotkeys_;
    std::vector<std::unique_ptr<TViewComponent>> panelViews_;  // sorted by name, ignoring case
    std::vector<std::unique_ptr<TDocumentViewComponents>> viewSets_;
    std::vector<QPointer<TDocumentForm>> forms_;
    QPointer<TDocumentForm> active_;
    QPointer<TDocumentForm> main_;
    QPointer<TAbstractPanelFrame> focusedFrame_;
    BarWindowTransparency transparency_;
    // The user's layout file did not load whole: it is kept as a backup before it is replaced.
    bool userLayoutDamaged_ = false;
    std::string statusText_;
    bool panelDragging_ = false;
    TPanelFrame* panelDragged_ = nullptr;
    ResourceStore* passStore_ = nullptr;
    int passListener_ = -1;
    bool refreshPosted_ = false;
    QObject refreshContext_;  // ends posted refreshes with the manager
};

// The window manager of the program (construction only).
[[nodiscard]] std::unique_ptr<ClientWindowManager> CreateGUIManager(GUIManagerSetup setup);

// The document window holding the application's main-window role (the last one activated; a
// closing window hands the role on), nullptr when there is none.
[[nodiscard]] TDocumentForm* MainDocumentForm();

}  // namespace qev
