/*
 * Carries one panel drag between the drag loop and the window manager. Run builds a session on the
 * stack and gives it to the dragger twice, as the dragged frame and as the host. Windows and
 * frames come in as untyped ids, which FormOf and FrameOf turn back into widgets. The frame is
 * held by a QPointer that turns null if the frame is destroyed during the drag, so the methods
 * that call into it test it first.
 */
#include "gui/widgets/wm/PanelDragSession.h"

#include <QGuiApplication>
#include <QScreen>

#include "gui/widgets/docform/FormPanelFrames.h"
#include "gui/widgets/paneldrag/DropWorld.h"
#include "gui/widgets/paneldrag/PanelDragger.h"
#include "gui/widgets/panels/PanelFrame.h"
#include "gui/widgets/wm/GUIManager.h"

namespace qev {

namespace {

// Only compares the id with the addresses of the listed forms and never follows it, so the id of a
// window that has left the list gives null. The form is cast to QWidget* before void*, since a
// base subobject may have another address than the form itself.
TDocumentForm* FormOf(TGUIManager& manager, docking::WindowId window) {
    for (TDocumentForm* f : manager.DocumentForms())
        if (static_cast<const void*>(static_cast<QWidget*>(f)) == window) return f;
    return nullptr;
}

// Follows the pointer, unlike FormOf, so the id must be null or the QWidget address of a live
// widget. A widget of another class gives null.
TPanelFrame* FrameOf(docking::FrameId frame) {
    return const_cast<TPanelFrame*>(
        qobject_cast<const TPanelFrame*>(static_cast<const QWidget*>(frame)));
}

}  // namespace

TPanelDragSession::TPanelDragSession(TGUIManager& manager, TPanelFrame& frame)
    : manager_(manager), frame_(&frame) {}

void TPanelDragSession::Run(TGUIManager& manager, TPanelFrame& frame, bool onePanel,
                            QPoint screen) {
    TPanelDragSession session(manager, frame);
    // The dragger is declared after the session it refers to, so it is destroyed first.
    TPanelDragger dragger(session, onePanel, session);
    dragger.Run(screen);
}

QWidget* TPanelDragSession::DragWidget() { return frame_.data(); }

PanelDragInfo TPanelDragSession::DragInfo(bool onePanel) {
    PanelDragInfo info;
    if (!frame_) return info;
    const TPanelFrameLayout& l = frame_->Layout();
    if (QWidget* bar = frame_->BarControl()) info.rect = ScreenRectOf(*bar);
    info.site = l.FrameDockSite;
    info.dockedWidth = l.FrameDockedWidth;
    info.dockedHeight = l.FrameDockedHeight;
    info.floatWidth = l.FrameFloatWidth;
    info.floatHeight = l.FrameFloatHeight;
    // A single panel torn out of its frame floats at its own size. If the layout has no panel of
    // the active name, the frame's size set above stays.
    if (onePanel)
        if (const TPanelLayout* p = l.PanelByName(frame_->ActivePanel())) {
            info.floatWidth = p->PanelFloatWidth;
            info.floatHeight = p->PanelFloatHeight;
        }
    info.activePage = frame_->ActivePageIndex();
    for (int i = 0; i < frame_->PageCount(); ++i)
        info.captions << QString::fromStdString(frame_->PageCaption(i));
    info.captionFont = frame_->font();
    return info;
}

QWidget* TPanelDragSession::ActiveViewControl() {
    return frame_ ? frame_->ActiveViewControl() : nullptr;
}

bool TPanelDragSession::CanDockFrame(docking::WindowId window, std::int32_t site) const {
    TDocumentForm* form = FormOf(manager_, window);
    return form && frame_ && form->PanelFrames().CanDockFrame(frame_, site);
}

bool TPanelDragSession::OwnsFrame(docking::WindowId window) const {
    TDocumentForm* form = FormOf(manager_, window);
    return form && frame_ && form->PanelFrames().OwnsFrame(frame_);
}

int TPanelDragSession::InsertionIndexAt(docking::FrameId frame, QPoint pt) const {
    TPanelFrame* f = FrameOf(frame);
    return f ? f->InsertionIndexAt(pt) : -1;
}

QPoint TPanelDragSession::InsertionPoint(docking::FrameId frame, int index) const {
    TPanelFrame* f = FrameOf(frame);
    return f ? f->InsertionPoint(index) : QPoint();
}

DropSnapshot TPanelDragSession::SnapshotAt(QPoint screen) {
    return BuildDropSnapshot(manager_.PanelDropWindows(), screen);
}

docking::WindowId TPanelDragSession::OwnWindow() {
    return frame_ ? static_cast<const void*>(frame_->OwnerWindow()) : nullptr;
}

std::vector<TLayoutRect> TPanelDragSession::Monitors() {
    std::vector<TLayoutRect> out;
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect r = s->geometry();
        // Right and bottom are exclusive here, while QRect::right() is left + width - 1: a screen
        // at 0 that is 1920 wide gives 1920, not 1919.
        out.push_back({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    }
    return out;
}

void TPanelDragSession::BeginPanelDrag() { manager_.BeginPanelDrag(frame_); }

void TPanelDragSession::EndPanelDrag() { manager_.EndPanelDrag(); }

void TPanelDragSession::SetForcedTransparency(bool on) { manager_.SetForcedTransparency(on); }

void TPanelDragSession::BringToFront(docking::WindowId window) {
    if (TDocumentForm* form = FormOf(manager_, window)) form->raise();
}

void TPanelDragSession::Drop(const docking::DropAction& action, bool onePanel) {
    TDocumentForm* form = FormOf(manager_, action.window);
    // The target window or the frame may have gone since the action was worked out; the drop then
    // changes nothing.
    if (!form || !frame_) return;
    if (action.kind == docking::DropKind::InsertTab) {
        form->PanelFrames().InsertFrameTab(frame_, FrameOf(action.frame), action.index, onePanel);
    } else if (action.kind == docking::DropKind::Dock) {
        // From edges to position and size: left 100, top 50, right 400, bottom 250 becomes a QRect
        // at 100, 50 of 300 by 200.
        const TLayoutRect& r = action.rect;
        form->PanelFrames().DockFrame(frame_, action.site, onePanel,
                                      QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
    }
}

}  // namespace qev
