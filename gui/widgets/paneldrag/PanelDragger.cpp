/*
 * Runs one drag of a panel frame from press to release. Run copies the frame's data into state_,
 * makes the caption image and the marker window, and blocks in ModalTracker, which calls back into
 * Moved and CtrlChanged. Both lead to TrackMove, which replaces target_ from a fresh snapshot of
 * the windows and makes image, marker and outline match it. After the loop Run clears the visuals,
 * tells the host, and only then turns the last target_ into a drop.
 */
#include "gui/widgets/paneldrag/PanelDragger.h"

#include <QApplication>
#include <QWidget>

#include "gui/widgets/paneldrag/DragOutline.h"
#include "gui/widgets/paneldrag/PanelDragImages.h"

namespace qev {

TPanelDragger::TPanelDragger(PanelDragFrame& frame, bool onePanel, PanelDragHost& host,
                             OutlineSink* outline)
    : frame_(frame),
      frameWidget_(frame.DragWidget()),
      onePanel_(onePanel),
      host_(host),
      ownOutline_(outline ? nullptr : std::make_unique<DragOutlineStrips>()),
      outline_(outline ? outline : ownOutline_.get()) {}

TPanelDragger::~TPanelDragger() = default;

TrackEnd TPanelDragger::Run(QPoint start) {
    QWidget* widget = frameWidget_.data();
    if (!widget || ModalTracker::Active()) return TrackEnd::OwnerGone;
    const PanelDragInfo info = frame_.DragInfo(onePanel_);
    state_ = {};
    state_.dragged = widget;
    state_.onePanel = onePanel_;
    // Page and page count matter only when a single page is dragged; -1 stands for a drag of the
    // whole frame.
    state_.startPage = onePanel_ ? info.activePage : -1;
    state_.startPageCount = onePanel_ ? static_cast<int>(info.captions.size()) : -1;
    state_.floatWidth = info.floatWidth;
    state_.floatHeight = info.floatHeight;
    state_.ownRect = info.rect;
    state_.ownSite = info.site;
    state_.dockedWidth = info.dockedWidth;
    state_.dockedHeight = info.dockedHeight;
    docking::MeasureStartOffsets(state_, info.rect, start);
    target_ = {};
    target_.window = host_.OwnWindow();
    started_ = dropped_ = false;
    // A QPointer, because the drop may rebuild or destroy the page; it then reads as null and the
    // focus step is skipped.
    QPointer<QWidget> view = frame_.ActiveViewControl();

    image_ = std::make_unique<TPanelDragCursor>();
    image_->SetFrame(info.captions, info.activePage, info.captionFont, onePanel_);
    image_->RenderImage();
    marker_ = std::make_unique<TTabInsertionWindow>();
    marker_->RenderImage();

    ModalTracker tracker;
    const TrackResult result = tracker.Run(*widget->window(), *this, start, widget);

    outline_->Show({});
    image_.reset();
    marker_.reset();
    if (started_) host_.EndPanelDrag();
    // frameWidget_ is null if the frame was destroyed during the loop, so a release after that
    // drops nothing.
    if (started_ && target_.valid && result.end == TrackEnd::Released && frameWidget_) {
        const docking::DropAction action = docking::DropActionFor(target_);
        if (action.kind != docking::DropKind::None) {
            host_.SetForcedTransparency(false);
            host_.Drop(action, onePanel_);
            dropped_ = true;
            // Lets the events queued by the drop run before the visibility test below, while user
            // input waits.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            if (view && view->isVisible() && view->focusPolicy() != Qt::NoFocus)
                view->setFocus(Qt::OtherFocusReason);
        }
    }
    return result.end;
}

void TPanelDragger::Moved(QPoint screen, Qt::KeyboardModifiers modifiers) {
    TrackMove(screen, modifiers & Qt::ControlModifier);
}

void TPanelDragger::CtrlChanged(QPoint screen, Qt::KeyboardModifiers modifiers) {
    TrackMove(screen, modifiers & Qt::ControlModifier);
}

void TPanelDragger::TrackMove(QPoint screen, bool ctrl) {
    if (!frameWidget_) return;
    if (!started_) {
        // Below the threshold nothing begins, so a plain click leaves started_ false and the host
        // gets neither a begin nor an end.
        if (!docking::DragThresholdPassed(state_.start, screen)) return;
        host_.BeginPanelDrag();
        started_ = true;
    }
    const docking::WindowId oldWindow = target_.window;
    const DropSnapshot snapshot = host_.SnapshotAt(screen);
    const docking::RawDropTarget raw =
        docking::FindDropTarget(snapshot.windows, snapshot.hit, screen, state_.dragged);
    target_ = docking::ResolveDropTarget(snapshot.windows, raw, screen, ctrl, state_, host_,
                                         oldWindow, host_.Monitors());
    if (target_.valid) {
        QGuiApplication::changeOverrideCursor(Qt::ArrowCursor);
        image_->MoveTo(screen);
        image_->show();
    } else {
        QGuiApplication::changeOverrideCursor(Qt::ForbiddenCursor);
        image_->hide();
    }
    if (target_.marker)
        marker_->ShowAt(target_.markerPoint, target_.markerDirection);
    else
        marker_->hide();
    // Raised only when the target window changes, not on every move within it.
    if (target_.window != oldWindow && target_.window) host_.BringToFront(target_.window);
    outline_->Show(target_.outline);
}

}  // namespace qev
