// The host-internal side of the window manager: what the client object asks of it. Servers see
// the same object as IGUIManager; host code reaches this interface through GetClientGUIManager.
//
// Host-internal, so not frozen like the plug-in contract, but kept in the window manager's own
// operation order: new operations are appended. Every operation acts on the active document
// window; without one it does nothing and a query answers nothing.
#pragma once

#include <functional>
#include <memory>

#include "rtl/abi/ClientServerInterface.h"

namespace qev {

class TDocumentForm;
class TPanelFrame;
class TViewComponent;
class TServerWindowKind;

// How a window's documents are tiled: automatically, or in equal panes stacked one above the
// other (horizontal) or side by side (vertical).
enum class DocumentTiling { Auto, Horizontal, Vertical };

struct IClientGUIManager : IInterface {
    // Loads the tools layouts and shows the first document window (end of start-up).
    virtual void OpenMainWindow() = 0;
    // Captures and writes the tools layout, hides the windows (shut-down).
    virtual void ShutDown() = 0;
    virtual void BeginDocumentsUpdate() = 0;
    virtual void EndDocumentsUpdate() = 0;
    virtual void ShowNewDocumentsPanel() = 0;
    // The view of the active window's active binder page (one reference), or nullptr.
    virtual void GetActiveDocumentView(IServerDocumentView** out) = 0;
    virtual void ShowDocumentView(IServerDocumentView* view) = 0;
    virtual void AddServerDocument(IServerDocument* document) = 0;
    virtual void RemoveServerDocument(IServerDocument* document) = 0;
    // Registers a panel view; a view that is not a panel is refused with the error box.
    virtual void AddServerPanelView(IServerView* view) = 0;
    virtual void RefreshServerDocument(IServerDocument* document) = 0;
    // Editor view component of the document by index (borrowed), nullptr without a view set.
    virtual TViewComponent* DocumentViewByIndex(IServerDocument* document, std::int32_t index) = 0;
    virtual void DisablePanelFrames() = 0;
    virtual void EnablePanelFrames() = 0;
    // The active document window focuses its active view.
    virtual void FocusActiveView() = 0;

    // Document windows (borrowed pointers; the windows belong to the window manager)
    virtual TDocumentForm* GetActiveDocumentForm() = 0;
    // A new window with a copy of the current layout, hidden; the caller shows it.
    virtual TDocumentForm* CreateDocumentForm() = 0;
    // The window closed: it leaves the list; the last one gone ends the program.
    virtual void DocumentFormClosed(TDocumentForm* form) = 0;
    virtual std::int32_t DocumentFormCount() = 0;
    // The window calls this when it is activated.
    virtual void SetActiveDocumentForm(TDocumentForm* form) = 0;
    // The window under a screen point, and whether it accepts a dropped tab there.
    virtual TDocumentForm* DocumentFormAtPoint(std::int32_t x, std::int32_t y, bool& accepts) = 0;

    // The panel views that apply to the document (nullptr: those without a document kind).
    virtual std::int32_t PanelViewCount(IServerDocument* document) = 0;
    virtual TViewComponent* PanelViewByIndex(IServerDocument* document, std::int32_t index) = 0;
    virtual TViewComponent* PanelViewByName(IServerDocument* document, const char* name) = 0;
    virtual std::int32_t DocumentViewCount(IServerDocument* document) = 0;
    virtual TViewComponent* DocumentViewByName(IServerDocument* document, const char* viewName) = 0;

    // Bars, panels and status bars of the active window
    virtual bool IsBarActive(const char* barName) = 0;
    virtual void SetBarActive(const char* barName, bool active) = 0;
    virtual void HidePanelInOtherForms(const char* panelName) = 0;
    virtual void SyncPanelButtonVisible(const char* panelName) = 0;
    // Every window refreshes the bars built from that kind's trees.
    virtual void RefreshServerResources(TServerWindowKind* kind) = 0;
    virtual void ShowCustomizeDialog() = 0;
    // which: true the client status bar, false the process status bar.
    virtual bool IsStatusBarVisible(bool which) = 0;
    virtual void SetStatusBarVisible(bool which, bool visible) = 0;
    // The next or previous document of the active window comes to the front. false: there is
    // no other (no active window, or it shows fewer than two documents).
    virtual bool SwitchEditorView(bool forward) = 0;
    virtual void SetForcedTransparency(bool on) = 0;
    virtual bool GetForcedTransparency() = 0;
    // The focused control of the application changed.
    virtual void ActiveControlChanged() = 0;

    // Shows a window made by CreateDocumentForm; nothing for a window not in the list.
    virtual void ShowDocumentForm(TDocumentForm* form) = 0;
    // Every visible document window, a maximised one restored first, tiled over the work area:
    // horizontally stacked one above the other, else side by side; each then comes to the front.
    virtual void TileDocumentWindows(bool horizontally) = 0;
    // The active window's document area shows one pane per document. false: it cannot tile (no
    // active window, or it shows fewer than two documents).
    virtual bool TileDocuments(DocumentTiling tiling) = 0;

    // ---- dragging panel frames between windows
    // The window whose frame the dragged frame joins as a tab, or whose dock site (Left 0, Top 1,
    // Right 2, Bottom 3; None 4) takes it, at the screen point; target and site say which and
    // rect where. target is nullptr and site 4 unless a window found one.
    virtual TDocumentForm* FindPanelDockTarget(std::int32_t x, std::int32_t y, TPanelFrame* dragged,
                                               std::int32_t& site, Rect32& rect,
                                               TPanelFrame*& target) = 0;
    // Every window prepares its frames as merge targets for the dragged frame, and ends it.
    virtual void BeginPanelDrag(TPanelFrame* dragged) = 0;
    virtual void EndPanelDrag() = 0;

protected:
    ~IClientGUIManager() = default;
};
QEV_DECLARE_IID(IClientGUIManager, 0x609EB5D9, 0xE896, 0x43D9, 0xA4, 0x6E, 0x36, 0xF7, 0x94, 0x2D,
                0xB5, 0xDD)

// The window manager as the client object owns it: one object with both interfaces, created once
// during start-up (construction only) and freed at shut-down after the modules have stopped.
class ClientWindowManager : public IGUIManager, public IClientGUIManager {
public:
    virtual ~ClientWindowManager() = default;
    IGUIManager* AsGUIManager() { return this; }
    IClientGUIManager* AsClientGUIManager() { return this; }
};

using WindowManagerFactory = std::function<std::unique_ptr<ClientWindowManager>()>;

// The client's window manager as IClientGUIManager (borrowed), nullptr before the client exists.
IClientGUIManager* GetClientGUIManager();

}  // namespace qev
