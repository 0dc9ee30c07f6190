// The panel frames of one document window: which frame stands at which side, the frames made
// from the window's tools layout and captured back into it, the frames following the active
// document, the drops of dragged frames and panels, and the panel requests the window manager
// forwards to the window (show, hide, focus a panel by name; its rectangle and bounds).
//
// Frames are kept in creation order. The frame docked at a side is the first frame whose bar is
// visible, whose layout is docked (or unpinned, when asked) and whose layout site is that side.
#pragma once

#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/model/layout/ToolsLayout.h"
#include "gui/widgets/panels/PanelFrame.h"

namespace qev {

namespace bars {
class BarHost;
}

class TViewComponent;

class TFormPanelFrames {
public:
    struct Hooks {
        // The window's tools layout (nullptr before it has one).
        std::function<TToolsLayout*()> layout;
        std::function<IServerDocument*()> activeDocument;
        // The window's central area between the dock sites, in screen coordinates.
        std::function<QRect()> dockArea;
        // The window lays its centre out again.
        std::function<void()> docksChanged;
        std::function<void()> focusWindow;
        // The binder of the window (the one control docking is refused over), or nullptr.
        std::function<QWidget*()> binder;
        // The frames of the window that widget belongs to, for drops from other windows.
        std::function<TFormPanelFrames*(QWidget* window)> framesOf;
        // A drag of a frame (or of its active panel) begins; empty: frames are not dragged.
        std::function<void(TPanelFrame& frame, bool onePanel, QPoint screen)> beginDrag;
        PanelFrameStripFactory strip;
    };

    TFormPanelFrames(QWidget& window, bars::BarHost& host, PanelViewSource& views, Hooks hooks);
    ~TFormPanelFrames();
    TFormPanelFrames(const TFormPanelFrames&) = delete;
    TFormPanelFrames& operator=(const TFormPanelFrames&) = delete;

    // One frame per frame layout of the window's layout, in layout order, showing the panels of
    // the active document. Frames made before are given back and freed first.
    void ApplyLayout();
    // Every frame writes its state and sizes into its layout.
    void Capture();
    // Every frame gives its views back (before the window or the views go).
    void DetachAllViews();
    // Frames and their bars go now.
    void Clear();

    // Frames follow a new active document: hidden frames that would show something again merge
    // into the frame docked at their side; every frame shows the document's panels, the one that
    // held the focus keeping its page.
    void ActiveDocumentChanged(TPanelFrame* focused);
    // The registered panel views changed: every frame looks for its pages again.
    void RefreshAll();
    // Panel-frame update bracket: frames are locked while it is open.
    void BeginUpdate();
    void EndUpdate();
    [[nodiscard]] bool Updating() const { return updating_ > 0; }
    // The contents of every frame are disabled (customising) or enabled again.
    void SetFramesEnabled(bool enabled);

    [[nodiscard]] std::vector<TPanelFrame*> Frames() const;
    [[nodiscard]] TPanelFrame* FrameOfLayout(const TPanelFrameLayout* layout) const;
    [[nodiscard]] TPanelFrame* DockedFrameAt(std::int32_t site, bool includeUnpinned) const;
    [[nodiscard]] bool OwnsFrame(const TPanelFrame* frame) const;
    // The frame of this window holding the widget, or nullptr.
    [[nodiscard]] TPanelFrame* FindPanelFrameAt(const QWidget* control) const;
    // Whether the control belongs to this window (the window, its bars and dock sites, its
    // binder, its frames) and whether docking is allowed over it (everywhere but the binder).
    bool HitTestControl(const QWidget* control, bool& dockingAllowed) const;
    // The dock site (Left 0, Top 1, Right 2, Bottom 3, None 4) a frame dragged to cursor (screen)
    // over control would take, and its rectangle on screen.
    void FindDockSite(const QWidget* control, const TPanelFrame* dragged, std::int32_t& site,
                      QRect& rect, QPoint cursor) const;
    [[nodiscard]] bool CanDockFrame(const TPanelFrame* dragged, std::int32_t site) const;

    // The drops. The dragged frame may belong to another window; it may be freed by the drop
    // (hold it in a QPointer).
    void DockFrame(TPanelFrame* dragged, std::int32_t site, bool onePanel, const QRect& drop);
    void InsertFrameTab(TPanelFrame* dragged, TPanelFrame* target, int index, bool onePanel);
    // Around every panel drag of any window.
    void BeginPanelDrag(const TPanelFrame* dragged);
    void EndPanelDrag();

    // Panel requests
    void ShowPanelView(TViewComponent* view, bool show);
    void ShowPanel(const std::string& name, bool show);
    // The panel's page leaves its frame (a frame left without pages hides) and its layout is
    // marked hidden; for a panel that shows in another window now.
    void HidePanel(const std::string& name);
    [[nodiscard]] bool IsPanelVisible(const std::string& name) const;
    void FocusPanel(const std::string& name);
    // 0 when the panel has no frame or its frame no bar window; else the bounds call's result.
    std::int32_t SetPanelBounds(const std::string& name, const QRect& bounds);
    [[nodiscard]] bool IsPanelButtonVisible(TViewComponent* view);
    void ShowNewDocumentsPanel();

private:
    TPanelFrame& CreateFrame(TPanelFrameLayout& layout);
    void DestroyFrame(TPanelFrame* frame);
    void LayoutChanged();
    // Gives the panel a frame layout when it has none (a hidden panel); the frame layout.
    TPanelFrameLayout* EnsureFrameLayout(const std::string& name);
    [[nodiscard]] bool IsSharedPanel(const std::string& name) const;
    [[nodiscard]] IServerDocument* ActiveDocument() const;
    [[nodiscard]] TToolsLayout* Layout() const;

    QPointer<QWidget> window_;
    bars::BarHost& host_;
    PanelViewSource& views_;
    Hooks hooks_;
    std::vector<std::unique_ptr<TPanelFrame>> frames_;
    int updating_ = 0;
};

}  // namespace qev
