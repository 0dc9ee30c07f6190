// The drag of a tab: within its strip, into another pane or binder, or out of every binder.
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <algorithm>

#include "gui/widgets/binder/BinderView.h"
#include "gui/widgets/binder/BinderViewControl.h"
#include "gui/widgets/views/ViewComponent.h"
#include "platform/modal/ModalTracker.h"

namespace qev {

namespace {

TBinderViewControl* ControlAt(QPoint screen) {
    // The walk up the parents makes any point inside a control count, including the contents of
    // the view shown in it. The control found may belong to another binder.
    for (QWidget* w = QApplication::widgetAt(screen); w; w = w->parentWidget())
        if (auto* control = qobject_cast<TBinderViewControl*>(w)) return control;
    return nullptr;
}

// Follows the pointer: decides where a drop would go and shows it with the cursor and the
// insertion mark.
class TabDragTracker final : public TrackClient {
public:
    TabDragTracker(TBinderView& binder, TBinderViewControl& source, int sourceIndex)
        : binder_(binder), source_(&source), sourceIndex_(sourceIndex) {}
    ~TabDragTracker() { ClearMark(); }

    void Moved(QPoint screen, Qt::KeyboardModifiers) override {
        // tracked_ lets the first call through even if the pointer is at (0, 0), the value last_
        // starts with.
        if (tracked_ && screen == last_) return;
        tracked_ = true;
        last_ = screen;
        TBinderViewControl* control = ControlAt(screen);
        BinderTabDrop drop;
        if (control) {
            const int under = control->TabAt(control->mapFromGlobal(screen));
            // The first argument tells a move within the tab's own strip from one into another
            // strip, as sourceIndex_ has a meaning only in the former.
            drop = TestTabDrop(control == source_, sourceIndex_, control->Count(), under);
        }
        if (drop.Allowed) {
            // The mark is touched only when control or index changes, so moving about over one tab
            // does not redraw it.
            if (control != target_ || drop.Index != index_) {
                ClearMark();
                target_ = control;
                index_ = drop.Index;
                target_->SetDropMark(index_);
            }
            allowed_ = true;
        } else {
            ClearMark();
            target_ = nullptr;
            index_ = -1;
            // This is also reached over a control that refuses the drop, so the owner's callback
            // may still allow it there. Without a callback nothing may drop.
            allowed_ = binder_.onDragOver && binder_.onDragOver(binder_, screen);
        }
        // Qt changes only an override cursor that is already set, so one must be in place while
        // the tracker gets moves.
        QGuiApplication::changeOverrideCursor(allowed_ ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    }

    void ClearMark() {
        if (target_) target_->SetDropMark(-1);
    }

    [[nodiscard]] bool Allowed() const { return allowed_; }
    [[nodiscard]] TBinderViewControl* Target() const { return target_.data(); }
    [[nodiscard]] int Index() const { return index_; }
    [[nodiscard]] QPoint Last() const { return last_; }

private:
    TBinderView& binder_;
    // Controls can be deleted while the drag runs; the guarded pointers then turn null instead of
    // dangling.
    QPointer<TBinderViewControl> source_;
    int sourceIndex_;
    QPointer<TBinderViewControl> target_;
    int index_ = -1;
    // The first verdict of a drag is that nothing may drop.
    bool allowed_ = false;
    bool tracked_ = false;
    QPoint last_;
};

}  // namespace

void TBinderView::RunTabDrag(TBinderViewControl& control, QPoint at) {
    const int sourceIndex = control.TabAt(at);
    // A press beside the tabs starts nothing, nor does one made while another modal drag is
    // running.
    if (sourceIndex < 0 || ModalTracker::Active()) return;
    TabDragTracker tracker(*this, control, sourceIndex);
    ModalTracker loop;
    // Run returns when the drag has ended; the verdict, target and index of the last move are then
    // read from the tracker.
    const TrackResult result = loop.Run(control, tracker, control.mapToGlobal(at), this);
    tracker.ClearMark();
    // Escape drops nothing, as for panels.
    if (result.end != TrackEnd::Released || !tracker.Allowed()) return;
    if (TBinderViewControl* target = tracker.Target()) {
        // Handled once the drag's events are over; either binder may be gone by then.
        QPointer<TBinderView> targetBinder(&target->Binder()), source(this);
        // Pane and index are copied out now, because the target control may be deleted before the
        // queued call runs.
        const BinderPaneId pane = target->Pane();
        const int index = tracker.Index();
        QMetaObject::invokeMethod(
            targetBinder.data(),
            [targetBinder, source, pane, index] {
                if (targetBinder) targetBinder->DropFrom(source.data(), pane, index);
            },
            Qt::QueuedConnection);
        return;
    }
    // No target but an allowed drop means the callback accepted the place. The active view is the
    // dragged one, as TabPressed activates the pressed tab before starting the drag.
    if (TViewComponent* view = ActiveView(); view && onDropOutside)
        onDropOutside(*this, view, tracker.Last());
}

void TBinderView::DropFrom(TBinderView* source, BinderPaneId targetPane, int index) {
    // Time has passed since the drop: the source binder or the target pane may have gone, and then
    // nothing moves.
    if (!source || !Control(targetPane)) return;
    const BinderPaneId sourcePane = source->tree_.ActivePane();
    TViewComponent* view = source->ActiveView();
    if (!view || sourcePane < 0) return;
    const BinderViewId id = Id(view);
    if (source == this) {
        BeginUpdate();
        if (targetPane == sourcePane) {
            const BinderPane* pane = tree_.Pane(sourcePane);
            const int from = static_cast<int>(std::find(pane->Tabs.begin(), pane->Tabs.end(), id) -
                                              pane->Tabs.begin());
            // The position is held to the last tab: with three tabs last is 2, so a computed 3
            // becomes 2.
            const int last = static_cast<int>(pane->Tabs.size()) - 1;
            tree_.MoveTab(sourcePane, from, std::min(last, OwnStripDropIndex(from, index)));
        } else {
            tree_.MoveView(id, targetPane, index, true);
            tree_.ActivatePane(targetPane);
        }
        EndUpdate(true);
        return;
    }
    // A view already listed here must not be entered a second time.
    if (HasView(view)) return;
    // Both binders are held in an update so that neither lays out or reports a change while the
    // view is in transit. The end of update inside RemoveView only lowers the source's depth from
    // 2 to 1.
    source->BeginUpdate();
    BeginUpdate();
    source->RemoveView(view);
    // The source's removal may have merged panes there, never here: the target pane stands.
    views_[id] = view;
    // The view is entered in views_ before the tree lists it, since the later Sync looks it up by
    // id. RemoveView dropped the source's watch on it, so this binder sets its own.
    tree_.InsertView(targetPane, id, index, true);
    tree_.ActivatePane(targetPane);
    WatchView(view);
    // The source finishes first and without focus, so the focus ends in the target. The callback
    // runs when both binders are in step again.
    source->EndUpdate(false);
    EndUpdate(true);
    if (onViewMovedIn) onViewMovedIn(*this, *source, view);
}

}  // namespace qev
