// The host's top-level document window: the bar manager with its four dock sites, the document
// area between them, the client status bar at the bottom and, while the window shows no
// document, the start page. Each window owns its tools layout and has its own taskbar entry.
//
// The window manager creates the windows and keeps their list; a window reaches the manager,
// the client and the workspace server through the host's interfaces.
//
// Bars: the window owns its bar manager and the widgets of its dock sites. RebuildBars runs the
// bar builder of the window's setup inside the update brackets; without one the window has no
// bars.
#pragma once

#include <QPointer>
#include <QElapsedTimer>
#include <QFont>
#include <QList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/widgets/bars/BarHost.h"
#include "gui/widgets/panels/PanelFrame.h"
#include "gui/widgets/docform/StartPage.h"
#include "gui/model/bars/BarManager.h"
#include "gui/model/layout/ToolsLayout.h"
#include "gui/model/services/StatusTexts.h"
#include "gui/widgets/taskbar/TaskBarForm.h"
#include "rtl/abi/ClientServerInterface.h"

class QMenu;
class QTimer;

namespace qev {

namespace bars {
class BarAction;
class ItemLinks;
class PopupMenu;
}  // namespace bars

class CommandStateRefresher;
class TBinderView;
class TDocumentForm;
class TClientImageList;
class TIconLibrary;
class StatusPanel;
class ClientPanelViews;
class TFormPanelFrames;
class TDockSplitters;
class ProcessStatusBar;
class TViewComponent;

// The bar builder: fills a window's bar manager from the resource trees of its current window
// kind and its layout. The window calls it inside its update brackets.
using DocumentFormBarBuilder = std::function<void(TDocumentForm& form)>;

// The tool bars the tool-bar menu lists for a window: those of its current window kind that
// exist as resource trees, in the kind's order, by bar name (the tree's ID) and caption.
// Nothing when no window kind is known for the window.
struct DocumentFormToolbar {
    std::string name;
    std::string caption;
};
using DocumentFormToolbarLister =
    std::function<std::optional<std::vector<DocumentFormToolbar>>(TDocumentForm& form)>;

// The work areas of the monitors (screen coordinates, right and bottom exclusive) that windows
// are placed into.
using DocumentFormWorkAreas = std::function<std::vector<TLayoutRect>()>;

// Makes the customisation dialog for a window (modeless; it calls EndCustomize when it closes).
using CustomizeDialogFactory = std::function<QWidget*(TDocumentForm& form)>;

// What a document window is built with. The window manager hands the same setup to every window
// it makes; an empty member leaves the window without that part or with the default named.
struct DocumentFormSetup {
    DocumentFormBarBuilder buildBars;        // empty: no bars from resource trees
    DocumentFormToolbarLister listToolbars;  // empty: no window kind known, the menu stays empty
    DocumentFormWorkAreas workAreas;         // empty: the screens' available geometry
    std::function<bool()> canMaximize;       // empty: WindowSystemMaximizesWindows()
    CustomizeDialogFactory customizeDialog;  // empty: no customisation dialog opens
    // The trees of the named window kind changed: the window's bars of that kind are emptied
    // and built again. Empty: RebuildBars when the window shows that kind.
    std::function<void(TDocumentForm& form, const std::string& kind)> refreshBars;
    // Builds or finds the bar of the named resource tree and shows or hides it as the window
    // layout's BarActive says. Empty: the bars are rebuilt instead.
    std::function<void(TDocumentForm& form, const std::string& barName)> showOneBar;
    // The open customisation window: a customising drop onto it counts as a drop away from every
    // bar. Empty: the program's customisation dialog (CurrentCustomizeDialog).
    std::function<QWidget*()> customizationWindow;
    // F1 on a bar button or a highlighted menu entry: help on the item's command, answering
    // whether it consumed the key. Empty: F1 there does nothing.
    std::function<bool(bars::BarItem&)> commandHelp;
    // The images of the command buttons and entries, shared by the windows. Empty: the window
    // makes its own list, which reads image names as file paths.
    std::shared_ptr<TClientImageList> commandImages;
    TaskBarList* taskBar = nullptr;  // as for TTaskBarForm
    // The document-kind icons of the binder's tabs (borrowed; nullptr: none).
    const TIconLibrary* icons = nullptr;
    // The panel views the window's frames show (borrowed); nullptr: the window manager's.
    PanelViewSource* panelViews = nullptr;
    // Runs the drag of a panel frame, or of its active panel (onePanel), from a press at the
    // screen point; empty: frames are not dragged.
    std::function<void(TPanelFrame& frame, bool onePanel, QPoint screen)> beginPanelDrag;
    // Makes the edge buttons and pop-ups of an unpinned frame; empty: plain edge buttons.
    PanelFrameStripFactory panelStrip;
    // What the start page's links reach (empty members: the program's own).
    StartPageServices startPage;
};

class TDocumentForm final : public TTaskBarForm {
    Q_OBJECT
public:
    explicit TDocumentForm(DocumentFormSetup setup = {});
    ~TDocumentForm() override;

    // The command images of the window's bars and menus (see DocumentFormSetup).
    [[nodiscard]] TClientImageList& CommandImages() const { return *setup_.commandImages; }

    // Keeps the layout (ownership passes to the window) and rebuilds the bars.
    void ApplyToolsLayout(std::unique_ptr<TToolsLayout> layout);
    // Writes the window placement and the bar states back into the layout.
    void CaptureToolsLayout();
    [[nodiscard]] TToolsLayout* ToolsLayout() const { return layout_.get(); }
    // Shows the window: status texts reset, caption, then the placement of the layout, fitted
    // into the work area of its monitor (moved in, then shrunk where still too large). Where the
    // window system cannot maximize windows (no window manager), a maximized placement gives the
    // window the whole work area instead; while it keeps that geometry CaptureToolsLayout
    // records it as maximized with the layout's normal rectangle, fitted.
    void ShowForm();

    // Documents
    void AddDocument(IServerDocument* document);
    void RemoveDocument(IServerDocument* document);
    [[nodiscard]] bool HasDocument(IServerDocument* document) const;
    void ActivateDocument(IServerDocument* document);
    // The owner document of the active view, nullptr without one.
    [[nodiscard]] IServerDocument* GetActiveDocument() const;
    [[nodiscard]] IServerDocumentView* GetActiveDocumentView() const;
    [[nodiscard]] int DocumentCount() const { return static_cast<int>(documents_.size()); }
    [[nodiscard]] IServerDocument* GetDocument(int index) const;
    void BeginDocumentsUpdate();
    void EndDocumentsUpdate();
    // Shows the "NewDocuments" panel when its frame can; inside a documents bracket the request
    // waits for the bracket's end (carried out there when documents were removed).
    void ShowNewDocumentsPanel();
    // The editor view of the active document with the view's name comes to the front.
    void ShowDocumentView(IServerView* view);
    // Brings exactly this view component to the front when this window shows it.
    void ShowViewComponent(TViewComponent* view);
    void SwitchEditorView(bool forward);
    void FocusActiveView();
    void FocusWindow();
    void UpdateCaption();
    // Re-reads the captions of the views shown.
    void RefreshViewCaptions();
    // Gives every view back to the window manager (before the window or the views go).
    void DetachAllViews();
    [[nodiscard]] TBinderView* Binder() const { return area_; }
    // The window's panel frames, their drops and the panel requests.
    [[nodiscard]] TFormPanelFrames& PanelFrames() { return *frames_; }
    // The dock splitters beside the dock sites that hold docked frames.
    [[nodiscard]] TDockSplitters& DockSplitters() { return *splitters_; }
    [[nodiscard]] TStartPage* StartPage() const { return startPage_; }

    // Bars
    // The font of the window's bars and menus: "Microsoft Sans Serif" 8 pt, or its stand-in.
    [[nodiscard]] static QFont BarFont();
    [[nodiscard]] bars::BarManager& BarManager() { return barManager_; }
    [[nodiscard]] bars::BarHost& BarHost() { return *barHost_; }
    // The editor kind whose bars the window shows: the active document's kind, or
    // "DefaultEditor" without one.
    [[nodiscard]] std::string CurrentWindowKind() const;
    // Inside the panel-frame and bar-manager brackets: the resource bars are hidden and those of
    // the current kind built again.
    void RebuildBars();
    // The bars built from that kind's trees are emptied; when it is the current kind, or one of
    // them is shown now, the bars are rebuilt.
    void RefreshResources(const std::string& kindName);
    // Inside the panel-frame bracket: the layout's record of the bar (made when missing) takes
    // the flag, then that one bar is built or found and shown or hidden.
    void SetBarActive(const std::string& barName, bool active);
    // The panel-frame update bracket: while it is open, bars shown or hidden are not the user's
    // doing and the layout's BarActive stays as it is, and the panel frames are locked. Brackets
    // nest; an end without a begin does nothing.
    void BeginFramesUpdate();
    void EndFramesUpdate();
    [[nodiscard]] bool IsFramesUpdating() const { return framesUpdating_ > 0; }
    // The menu of bars on the bar manager's bars and dock sites: a check entry per tool bar of
    // the current window kind (FillMenuWithToolbars), then "Customize..." beginning a group.
    // Nothing at all when no window kind is known. The entries of the menu shown before are
    // freed first; the last ones live until the next menu or the window's end.
    void FillToolbarsPopup(bars::PopupMenu& menu);
    // The check entries alone: captioned with the bar's caption, checked as the layout's
    // BarActive of the bar says (a layout record is added where missing); choosing one switches
    // the bar with SetBarActive. Returns false when no window kind is known (nothing added).
    bool FillMenuWithToolbars(bars::ItemLinks& links);
    // Refreshes the states of the items on the shown bars (each action asks its command once),
    // at most once every 500 ms and only while the window is active; true when a pass ran. nowMs:
    // a monotonic clock; a time before the last pass counts as due. While the window is active a
    // timer calls it on the window's own clock.
    bool UpdateCommandStates(qint64 nowMs);

    // Customisation
    void ShowCustomizeDialog();
    void EndCustomize();
    [[nodiscard]] bool IsCustomizing() const { return customizing_; }
    // True once the window's destructor runs.
    [[nodiscard]] bool IsDestroying() const { return destroying_; }

    // Status bars
    // The texts of the client status bar and the caption servers set; the bar redraws on each
    // change.
    [[nodiscard]] TStatusTexts& StatusTexts() { return statusTexts_; }
    [[nodiscard]] const TStatusTexts& StatusTexts() const { return statusTexts_; }
    // What panel index (0-3) of the status bars shows: 0-2 the client status bar's, 3 the
    // process status bar's.
    [[nodiscard]] std::string StatusBoxText(int index) const;
    // clientBar: true the client status bar, false the process status bar.
    [[nodiscard]] bool IsStatusBarVisible(bool clientBar) const;
    void SetStatusBarVisible(bool clientBar, bool visible);
    // One client status-bar button per panel view of the active document whose button shows.
    void RebuildPanelButtons();

    // Is the widget this window, or inside it (its bars and dock sites, its document area)?
    [[nodiscard]] bool OwnsWidget(const QWidget* widget) const;
    // Would a dropped tab be accepted over the widget (anywhere but the document area)?
    [[nodiscard]] bool AcceptsDropAt(const QWidget* widget) const;

    [[nodiscard]] bool IsActiveForm() const { return active_; }
    // Dropped files: the window comes to the front and opens each local file, in order.
    void OpenDroppedFiles(const QList<QUrl>& urls);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool CloseQuery();
    void FormClose();
    void LayoutCentralArea();
    void UpdateStartPageVisibility();
    void ActiveViewChanged();
    void Activated();
    void Deactivated();
    bool IsOwnBarWindow(const QWidget* window) const;
    void ApplyWindowPlacement();
    // The widths of the window system's frame around the client area (zero until known).
    [[nodiscard]] QMargins FrameMargins() const;
    // Moves the window into the work area of its monitor, then shrinks it where still too large.
    void FitIntoWorkArea();
    // Gives the window the whole work area of the monitor of its normal rectangle.
    void MaximizeByHand();
    std::string DocumentListParameters() const;
    // The binder, its pop-up menu and its hooks (DocumentFormBinder.cpp).
    void CreateBinder();
    void BinderPopup();
    void CloseActiveDocument();
    void CloseAllDocuments();
    void OpenInNewWindow();
    bool BinderDragOver(QPoint screen);
    void BinderDropOutside(TViewComponent* view, QPoint screen);
    void BinderViewMovedIn(TBinderView& source, TViewComponent* view);
    void BroadcastFormNotification(std::int32_t code);
    void FreeToolbarMenuItems();

    [[nodiscard]] std::vector<TLayoutRect> WorkAreas() const;
    [[nodiscard]] bool CanMaximize() const;

    DocumentFormSetup setup_;
    bars::BarManager barManager_;
    std::unique_ptr<CommandStateRefresher> commandStates_;
    QTimer* commandTimer_ = nullptr;
    QElapsedTimer commandClock_;
    std::unique_ptr<bars::BarHost> barHost_;
    std::unique_ptr<ClientPanelViews> clientPanelViews_;
    std::unique_ptr<TFormPanelFrames> frames_;
    std::unique_ptr<TDockSplitters> splitters_;
    TBinderView* area_ = nullptr;
    QMenu* binderPopup_ = nullptr;
    std::vector<QPointer<QWidget>> disabledBinders_;
    TStartPage* startPage_ = nullptr;
    StatusPanel* statusBar_ = nullptr;
    ProcessStatusBar* processBar_ = nullptr;
    TStatusTexts statusTexts_;
    int framesUpdating_ = 0;
    std::unique_ptr<TToolsLayout> layout_;
    std::vector<IServerDocument*> documents_;
    QPointer<QWidget> refocus_;
    std::vector<QPointer<QWidget>> hiddenWindows_;
    QPointer<QWidget> customizeDialog_;
    bool customizing_ = false;
    bool active_ = false;
    bool bulk_ = false;
    bool removedInBulk_ = false;
    bool newDocumentsDeferred_ = false;
    bool destroying_ = false;
    bool closing_ = false;
    QElapsedTimer minimizeRefused_;
    // A maximized placement done by hand: the geometry given and the normal rectangle kept.
    QRect handMaximized_, handNormal_;
    qint64 lastCommandRefresh_ = -1;
    Qt::WindowStates stateBeforeMinimize_ = Qt::WindowNoState;
    // The entries of the last tool-bar menu and the actions that show their check marks.
    std::vector<bars::ItemId> toolbarMenuItems_;
    std::vector<std::unique_ptr<bars::BarAction>> toolbarMenuActions_;
};

// The program's one customisation dialog, nullptr when none is open.
[[nodiscard]] QWidget* CurrentCustomizeDialog();

}  // namespace qev
