/*
 * Shows views as tabs in panes that divide the binder's area, with draggable bars between them.
 * The tree holds the arrangement in ids alone, while views_ and controls_ map those ids to the
 * widgets. An operation changes the tree between BeginUpdate and EndUpdate; the outermost
 * EndUpdate lays the tree out and calls Sync, which makes, fills, places or drops the tab controls
 * to match. It then reports the active view and may move the focus to it. Presses on tabs come in
 * from the controls through TabPressed, those on the bars between panes through the binder's own
 * mouse handlers.
 */
#include "gui/widgets/binder/BinderView.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

#include "gui/widgets/binder/BinderViewControl.h"
#include "gui/widgets/binder/FractalTabResizer.h"
#include "gui/widgets/images/IconLibrary.h"
#include "gui/widgets/views/ViewComponent.h"

namespace qev {

TBinderView::TBinderView(QWidget* parent, const TIconLibrary* icons)
    : TXPGradientPanel(parent), icons_(icons) {
    setObjectName("BinderView");
    SetBeginColor(clBtnFace);
    SetEndColor(clBtnFace);
    SetGradientStyle(gsTopToBottom);
    // Without tracking, moves arrive only while a button is held, and the cursor would not change
    // over a split bar.
    setMouseTracking(true);
    // The tree needs the area before the first Sync, which gives the starting controls their
    // geometry from it.
    tree_.SetClientRect({0, 0, width(), height()});
    Sync();
    // The current tab's text shows whether its view holds the focus.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this] { RepaintActiveTab(); });
}

TBinderView::~TBinderView() {
    // From here on EndUpdate and DetachAll no longer call Sync or the owner's callbacks.
    destroying_ = true;
    // Children going below may move the focus: this part of the binder is gone by then.
    disconnect(focusWatch_);
    resizer_.reset();
    // Views are handed back before Qt deletes the child widgets, since a view still parented to a
    // page would be deleted with it.
    DetachAll();
}

void TBinderView::SetPopupMenu(QMenu* menu) { popup_ = menu; }

QMenu* TBinderView::PopupMenu() const { return popup_.data(); }

QString TBinderView::TabCaption(const TViewComponent& view) {
    // A view without a caption shows its view name. The doubling below turns "A&B.txt" into
    // "A&&B.txt", which is drawn with a single "&".
    const std::string& text = view.Caption().empty() ? view.ViewName() : view.Caption();
    // A file name's "&" must not turn the next character into a shortcut.
    return QString::fromStdString(text).replace("&", "&&");
}

TViewComponent* TBinderView::ViewOf(BinderViewId id) const {
    // An unknown id gives null, so callers have to check the result.
    const auto it = views_.find(id);
    return it == views_.end() ? nullptr : it->second.data();
}

bool TBinderView::HasView(const TViewComponent* view) const {
    return view && tree_.HasView(Id(view));
}

std::vector<TViewComponent*> TBinderView::Views() const {
    std::vector<TViewComponent*> out;
    for (BinderViewId id : tree_.Views())
        if (TViewComponent* v = ViewOf(id)) out.push_back(v);
    return out;
}

TViewComponent* TBinderView::ActiveView() const { return ViewOf(tree_.ActiveView()); }

int TBinderView::ActivePaneTabCount() const {
    const BinderPane* pane = tree_.Pane(tree_.ActivePane());
    return pane ? static_cast<int>(pane->Tabs.size()) : 0;
}

TBinderViewControl* TBinderView::Control(BinderPaneId pane) const {
    const auto it = controls_.find(pane);
    return it == controls_.end() ? nullptr : it->second;
}

std::vector<TBinderViewControl*> TBinderView::Controls() const {
    std::vector<TBinderViewControl*> out;
    for (BinderPaneId p : tree_.PanesInOrder())
        if (TBinderViewControl* c = Control(p)) out.push_back(c);
    return out;
}

std::string TBinderView::TreeText() const {
    return tree_.ToText([this](BinderViewId id) {
        const TViewComponent* v = ViewOf(id);
        // The doubled "&" of the tab caption is undone for plain text, and an id without a view
        // shows as "?".
        return v ? TabCaption(*v).replace("&&", "&").toStdString() : std::string("?");
    });
}

QPixmap TBinderView::IconOf(TViewComponent* view) const {
    if (!icons_ || !view) return {};
    std::string kind;
    // The owner's callback decides the kind if it is set; otherwise the document's kind is used
    // unless null or empty, and last the view's own.
    if (kindOf) {
        kind = kindOf(view);
    } else if (IServerDocument* document = view->OwnerDocument();
               document && document->GetKind() && *document->GetKind()) {
        kind = document->GetKind();
    } else {
        kind = view->DocumentKind();
    }
    return icons_->GetIcon(icons_->ImageIndexOf(kind, false, false), false);
}

void TBinderView::AddView(TViewComponent* view, bool activate, bool sizeNow) {
    // Null and a view already listed are ignored, so a repeated call neither adds a second tab nor
    // activates the first.
    if (!view || HasView(view)) return;
    BeginUpdate();
    const BinderViewId id = Id(view);
    // Entered before EndUpdate, because Sync turns the tree's ids back into views through this
    // map.
    views_[id] = view;
    tree_.AddView(id, activate);
    // A single request: the next PlaceViews that handles the view sizes it and removes the id.
    if (sizeNow) sizeNow_.insert(id);
    WatchView(view);
    EndUpdate(false);
}

void TBinderView::WatchView(TViewComponent* view) {
    // A view that goes away while listed leaves the tree with it.
    const BinderViewId id = Id(view);
    // The id is captured instead of the view, which is already being destroyed when the signal
    // comes. The map entry goes first, so the Sync that follows cannot reach the view.
    connect(view, &QObject::destroyed, this, [this, id] {
        views_.erase(id);
        sizeNow_.erase(id);
        BeginUpdate();
        tree_.RemoveView(id);
        EndUpdate(false);
    });
}

void TBinderView::RemoveView(TViewComponent* view) {
    if (!HasView(view)) return;
    BeginUpdate();
    const BinderViewId id = Id(view);
    tree_.RemoveView(id);
    views_.erase(id);
    sizeNow_.erase(id);
    // Otherwise the view's later destruction, perhaps in another binder, would still run this
    // binder's handler.
    disconnect(view, &QObject::destroyed, this, nullptr);
    // Given back at once: the view may be shown elsewhere next.
    view->DetachFromContainer();
    EndUpdate(false);
}

void TBinderView::ShowView(TViewComponent* view) {
    // Dropped without effect during an update, unlike AddView and RemoveView, which nest.
    if (Updating() || !HasView(view)) return;
    BeginUpdate();
    tree_.ShowView(Id(view));
    EndUpdate(false);
}

void TBinderView::SplitActivePane(int orientation) {
    BeginUpdate();
    tree_.SplitActivePane(orientation);
    EndUpdate(true);
}

void TBinderView::MergeAll() {
    // With fewer than two views there is nothing to merge, and the layout stays as it is.
    if (tree_.Views().size() < 2) return;
    BeginUpdate();
    tree_.MergeAll();
    EndUpdate(true);
}

void TBinderView::TileAuto() {
    if (tree_.Views().empty()) return;
    BeginUpdate();
    tree_.TileAuto();
    EndUpdate(true);
}

void TBinderView::TileEqual(bool horizontal) {
    if (tree_.Views().empty()) return;
    BeginUpdate();
    tree_.TileEqual(horizontal);
    EndUpdate(true);
}

void TBinderView::SwitchView(bool forward) {
    BeginUpdate();
    tree_.SwitchView(forward);
    EndUpdate(true);
}

void TBinderView::RefreshTabCaption(TViewComponent* view) {
    if (!HasView(view)) return;
    // The control may be missing if the tree has a pane that Sync has not yet given one.
    if (TBinderViewControl* c = Control(tree_.PaneOf(Id(view))))
        c->SetTabText(c->IndexOf(view), TabCaption(*view));
}

void TBinderView::RefreshTabCaptions() {
    for (TViewComponent* v : Views()) {
        v->ReadCaption();
        RefreshTabCaption(v);
    }
}

void TBinderView::RepaintActiveTab() {
    if (TBinderViewControl* c = Control(tree_.ActivePane())) c->update();
}

void TBinderView::BeginUpdate() {
    // Updates nest, and only the outermost one stops painting. Each call needs its EndUpdate, or
    // the binder stays frozen.
    if (updateDepth_++ == 0 && isVisible()) setUpdatesEnabled(false);
}

void TBinderView::EndUpdate(bool focus) {
    // An unmatched call does nothing. An inner call only lowers the depth, so its focus wish is
    // lost and the outermost call decides.
    if (updateDepth_ == 0 || --updateDepth_ > 0) return;
    if (destroying_) return;
    // The layout comes before Sync, which reads the pane bounds from the tree.
    tree_.Layout(tree_.Root(), tree_.ClientRect());
    Sync();
    if (!updatesEnabled()) setUpdatesEnabled(true);
    update();
    // The callback runs at the end of every outermost update, even when the active view is the
    // same as before, so its receiver must cope with repeats.
    if (onActiveViewChanged) onActiveViewChanged(*this);
    if (focus) FocusActive();
}

void TBinderView::FocusActive() {
    TViewComponent* v = ActiveView();
    // Nothing is focused during an update or while the binder or view is not visible. The depth is
    // already 0 when EndUpdate calls this.
    if (Updating() || !isVisible() || !v || !v->isVisible()) return;
    // The widget takes the Qt focus first, then the server view, if there is one, is told to take
    // its own.
    v->setFocus();
    if (IServerView* view = v->View()) view->SetFocus();
}

void TBinderView::Sync() {
    BinderTree::Changes changes = tree_.TakeChanges();
    for (BinderPaneId gone : changes.Gone) {
        auto it = controls_.find(gone);
        // A pane can come and go between two calls of Sync, and then it never had a control.
        if (it == controls_.end()) continue;
        // The control may be handling the very event that emptied it: it goes later.
        it->second->hide();
        it->second->deleteLater();
        // Erased at once although the widget is deleted later, so Control no longer finds it.
        controls_.erase(it);
    }
    bool made = false;
    for (BinderPaneId p : changes.Panes) {
        const BinderPane* pane = tree_.Pane(p);
        // A pane listed as changed may have been removed since.
        if (!pane) continue;
        TBinderViewControl* control = Control(p);
        if (!control) {
            control = new TBinderViewControl(*this, p);
            controls_[p] = control;
            made = true;
        }
        PlaceViews(*control, *pane);
    }
    // A new control needs its geometry even when no bounds changed, and it stays hidden until it
    // is shown here.
    if (changes.Bounds || made)
        for (const auto& [id, control] : controls_) {
            const BinderRect r = tree_.PaneBounds(id);
            // A pane squeezed below nothing gets size 0: a width of -3 becomes 0.
            control->setGeometry(r.left, r.top, std::max(0, r.Width()), std::max(0, r.Height()));
            if (control->isHidden()) control->show();
        }
    // The current tab is drawn as such in whichever pane holds it.
    if (changes.ActivePane)
        for (const auto& [id, control] : controls_) control->update();
}

void TBinderView::PlaceViews(TBinderViewControl& control, const BinderPane& pane) {
    std::vector<TViewComponent*> views;
    views.reserve(pane.Tabs.size());
    // Missing views stay in the list as null, so its positions keep matching the pane's tab
    // indices.
    for (BinderViewId id : pane.Tabs) views.push_back(ViewOf(id));
    // Read before SetTabs replaces the tabs, or a change of the active view could not be noticed.
    const TViewComponent* before = control.ViewAt(control.ActiveTab());
    const bool listChanged = control.SetTabs(
        views, pane.ActiveTab, [](TViewComponent* v) { return v ? TabCaption(*v) : QString(); },
        [this](TViewComponent* v) { return IconOf(v); });
    TViewComponent* active = control.ViewAt(control.ActiveTab());
    QWidget* page = control.Page();
    // When neither the list nor the active view changed, the inactive views are left alone.
    if (listChanged || before != active) {
        for (TViewComponent* v : views) {
            if (!v) continue;
            const BinderViewId id = Id(v);
            // erase returns 1 only if the id was waiting, so the test and the removal of the
            // request are one step.
            if (sizeNow_.erase(id)) {
                // Placed and sized now, so the view's window exists and knows its size.
                v->PlaceIn(page);
                if (IServerDocumentView* dv = v->DocumentView()) dv->LayoutChanged();
                // Placing the view was needed only for its size; an inactive one is hidden again.
                if (v != active) v->hide();
            } else if (v->parentWidget() != page) {
                v->setParent(page);
                v->hide();
            } else if (v != active && !v->isHidden()) {
                v->hide();
            }
        }
    }
    // The active view is placed last, after the others are hidden, and also when nothing changed.
    if (active) active->PlaceIn(page);
}

void TBinderView::TabPressed(TBinderViewControl& control, QPoint at, Qt::MouseButton button) {
    // While a split bar is being dragged, presses on tabs are ignored.
    if (resizer_) return;
    const int tab = control.TabAt(at);
    // Read before ActivatePane below, after which the answer would always be yes.
    const bool wasActivePane = tree_.ActivePane() == control.Pane();
    BeginUpdate();
    // A press beside the tabs still activates the pane but keeps its current tab.
    if (tab >= 0) tree_.SetActiveTab(control.Pane(), tab);
    tree_.ActivatePane(control.Pane());
    EndUpdate(true);
    // A press in an inactive pane only activates it; dragging a tab takes a press in the pane that
    // is already active. RunTabDrag returns only when the drag is over, so nothing follows it
    // here.
    if (button == Qt::LeftButton && wasActivePane && tab >= 0) {
        RunTabDrag(control, at);
    } else if (button == Qt::RightButton && popup_) {
        popup_->popup(control.mapToGlobal(at));
    }
}

void TBinderView::ControlFocused(TBinderViewControl& control) {
    // Only the active pane's control passes the focus on to the view; another control getting it
    // changes nothing.
    if (control.Pane() == tree_.ActivePane()) FocusActive();
}

void TBinderView::DetachAll() {
    for (auto& [id, view] : views_)
        if (view) {
            // Disconnected first, so that a view destroyed later does not call back into this
            // binder.
            disconnect(view, &QObject::destroyed, this, nullptr);
            view->DetachFromContainer();
        }
    // The ids are copied because RemoveView changes the tree while the loop runs.
    const std::vector<BinderViewId> ids = tree_.Views();
    for (BinderViewId id : ids) tree_.RemoveView(id);
    views_.clear();
    sizeNow_.clear();
    if (!destroying_) Sync();
}

void TBinderView::resizeEvent(QResizeEvent* event) {
    TXPGradientPanel::resizeEvent(event);
    if (destroying_) return;
    tree_.SetClientRect({0, 0, width(), height()});
    // During an update the outermost EndUpdate lays out and syncs with the new area.
    if (!Updating()) Sync();
}

void TBinderView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // resizer_ exists exactly while a split bar is being dragged, so a second press cannot start
    // another drag.
    if (event->button() == Qt::LeftButton && !resizer_)
        if (const auto hit = tree_.SplitBarAt(at.x(), at.y())) {
            resizer_ = std::make_unique<TFractalTabResizer>(*this, hit->Node, hit->VerticalBar, at);
            event->accept();
            return;
        }
    if (event->button() == Qt::RightButton && popup_ && !resizer_) {
        event->accept();
        popup_->popup(mapToGlobal(at));
        return;
    }
    TXPGradientPanel::mousePressEvent(event);
}

void TBinderView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // During a drag the moves go to the resizer, and the cursor keeps its shape even when the
    // pointer leaves the bar.
    if (resizer_) {
        resizer_->Track(at);
        return;
    }
    const auto hit = tree_.SplitBarAt(at.x(), at.y());
    if (!hit)
        unsetCursor();
    else
        setCursor(hit->VerticalBar ? Qt::SplitHCursor : Qt::SplitVCursor);
}

void TBinderView::mouseReleaseEvent(QMouseEvent* event) {
    if (!resizer_ || event->button() != Qt::LeftButton)
        return TXPGradientPanel::mouseReleaseEvent(event);
    // Taken out of resizer_ first, so the drag counts as over during Sync; the local pointer keeps
    // the object alive until the end.
    const std::unique_ptr<TFractalTabResizer> drag = std::move(resizer_);
    const int wanted = drag->Finish(event->position().toPoint());
    tree_.SetSplitPosition(drag->Node(), wanted);
    // Sync is called directly, as only the bounds change: no active-view callback runs and the
    // focus stays where it is.
    Sync();
}

}  // namespace qev
