// The binder: the document area in the middle of a document window. It shows the editor views of
// the window's documents as tabs in panes; the user splits panes, drags their split bars, drags
// tabs within a strip, into another pane or window or out of every window, tiles all views into
// panes or merges them back into one.
//
// The pane tree is a model (BinderTree); every change goes through it and Sync, the one place
// that makes, updates and removes the tab controls and places the views. Structural changes run
// inside update brackets, so the widgets follow once, when the outermost bracket closes.
//
// The binder knows nothing of documents: it reports to its window through four hooks. It does
// not own the views (the window manager does): every view is given back before the binder goes.
#pragma once

#include <QPointer>
#include <QSize>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "controls/buttons/XPPanels.h"
#include "gui/model/binder/BinderTree.h"

class QMenu;

namespace qev {

class TBinderViewControl;
class TFractalTabResizer;
class TIconLibrary;
class TViewComponent;

class TBinderView final : public TXPGradientPanel {
    Q_OBJECT
public:
    // icons: the document-kind icons of the tabs (borrowed; nullptr: no icons).
    explicit TBinderView(QWidget* parent, const TIconLibrary* icons = nullptr);
    ~TBinderView() override;

    // The hooks to the window. Drag over: may a tab dragged over this screen point, outside
    // every tab strip, drop there? Drop outside: the tab was dropped there. View moved in: a
    // tab of another binder was dropped into this one. Active view changed: at the end of every
    // outermost update bracket and when the user activates another pane or tab.
    std::function<bool(TBinderView& binder, QPoint screen)> onDragOver;
    std::function<void(TBinderView& binder, TViewComponent* view, QPoint screen)> onDropOutside;
    std::function<void(TBinderView& target, TBinderView& source, TViewComponent* view)>
        onViewMovedIn;
    std::function<void(TBinderView& binder)> onActiveViewChanged;
    // The document kind whose icon a view's tab shows; empty: the view's own kind.
    std::function<std::string(TViewComponent* view)> kindOf;

    // The menu popped up by the right button on a tab strip (borrowed; nullptr: none).
    void SetPopupMenu(QMenu* menu);
    [[nodiscard]] QMenu* PopupMenu() const;

    // Appends the view to the active pane; activate: it becomes the pane's active tab; sizeNow:
    // the view is given its size and told of it at once. A view listed already: nothing.
    void AddView(TViewComponent* view, bool activate, bool sizeNow = true);
    // The view leaves the binder and is given back (hidden, without parent).
    void RemoveView(TViewComponent* view);
    // The pane holding the view becomes active and shows it; ignored inside an update bracket.
    void ShowView(TViewComponent* view);
    [[nodiscard]] TViewComponent* ActiveView() const;
    [[nodiscard]] bool HasView(const TViewComponent* view) const;
    // In order of addition.
    [[nodiscard]] std::vector<TViewComponent*> Views() const;

    // Orientation kSideBySide for "Split Vertical", kStacked for "Split Horizontal".
    void SplitActivePane(int orientation);
    void MergeAll();
    void TileAuto();
    void TileEqual(bool horizontal);
    [[nodiscard]] int PaneCount() const { return tree_.PaneCount(); }
    // Tabs of the active pane.
    [[nodiscard]] int ActivePaneTabCount() const;
    // The next or previous view across panes becomes active and takes the focus.
    void SwitchView(bool forward);
    // The view's tab takes the view's caption again ("&" shows as itself).
    void RefreshTabCaption(TViewComponent* view);
    void RefreshTabCaptions();
    void RepaintActiveTab();

    void BeginUpdate();
    // Closes a bracket; the outermost brings the widgets in line, reports the active view and,
    // with focus, gives the active view the focus.
    void EndUpdate(bool focus);
    [[nodiscard]] bool Updating() const { return updateDepth_ > 0; }

    // Gives every view back (before the binder or the views go).
    void DetachAll();

    [[nodiscard]] const BinderTree& Tree() const { return tree_; }
    // The tab control of a pane, nullptr when it has none.
    [[nodiscard]] TBinderViewControl* Control(BinderPaneId pane) const;
    [[nodiscard]] std::vector<TBinderViewControl*> Controls() const;
    // The tree's text form with views named by their tab captions.
    [[nodiscard]] std::string TreeText() const;

    // Called by the tab controls.
    void TabPressed(TBinderViewControl& control, QPoint at, Qt::MouseButton button);
    void ControlFocused(TBinderViewControl& control);
    // A tab of source dropped on one of this binder's controls at a strip index.
    void DropFrom(TBinderView* source, BinderPaneId targetPane, int index);

    // Text of a view's tab: its caption (or view name) with every "&" doubled.
    [[nodiscard]] static QString TabCaption(const TViewComponent& view);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class TFractalTabResizer;
    static BinderViewId Id(const TViewComponent* view) {
        return reinterpret_cast<BinderViewId>(view);
    }
    [[nodiscard]] TViewComponent* ViewOf(BinderViewId id) const;
    void WatchView(TViewComponent* view);
    void Sync();
    void PlaceViews(TBinderViewControl& control, const BinderPane& pane);
    void FocusActive();
    [[nodiscard]] QPixmap IconOf(TViewComponent* view) const;
    void RunTabDrag(TBinderViewControl& control, QPoint at);

    const TIconLibrary* icons_;
    BinderTree tree_;
    std::map<BinderPaneId, TBinderViewControl*> controls_;
    std::unordered_map<BinderViewId, QPointer<TViewComponent>> views_;
    // Views to be given their size and told of it when they are placed.
    std::set<BinderViewId> sizeNow_;
    QPointer<QMenu> popup_;
    int updateDepth_ = 0;
    bool destroying_ = false;
    std::unique_ptr<TFractalTabResizer> resizer_;
    QMetaObject::Connection focusWatch_;
};

}  // namespace qev
