/*
 * Runs a drag as a nested event loop and returns how and where it ended. Run fills the members for
 * one drag, TrackGuard installs the tracker as application event filter and takes the mouse, and
 * the loop then blocks the caller. Meanwhile eventFilter records pointer and modifiers in result_
 * and calls the client. Finish notes the reason and stops the loop, after which Run undoes the
 * setup and returns result_. A non-null loop_ marks a running drag; without it events pass through
 * untouched.
 */
#include "platform/modal/ModalTracker.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace qev {

namespace {

// Counts live TrackGuards; a counter rather than a flag, so the end of an inner loop would not
// hide an outer one that still runs.
int g_active = 0;

std::function<bool()>& PrimaryDownProbe() {
    static std::function<bool()> probe;
    return probe;
}

bool PrimaryDown() {
    if (PrimaryDownProbe()) return PrimaryDownProbe()();
    return QGuiApplication::mouseButtons() & Qt::LeftButton;
}

// Undoes everything Run set up, on every path out of it.
struct TrackGuard {
    QWidget* grabber;
    QObject* filter;
    TrackGuard(QWidget* g, QObject* f) : grabber(g), filter(f) {
        ++g_active;
        qApp->installEventFilter(filter);
        grabber->grabMouse();
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~TrackGuard() {
        QGuiApplication::restoreOverrideCursor();
        // Asks Qt for the current grabber instead of using the stored pointer, since the widget
        // may have been destroyed while the loop ran.
        if (QWidget* g = QWidget::mouseGrabber()) g->releaseMouse();
        qApp->removeEventFilter(filter);
        --g_active;
    }
};

}  // namespace

ModalTracker::ModalTracker() = default;
ModalTracker::~ModalTracker() = default;

bool ModalTracker::Active() { return g_active > 0; }

// An empty function brings back the default, the button state Qt itself keeps.
void ModalTracker::SetPrimaryDownProbe(std::function<bool()> probe) {
    PrimaryDownProbe() = std::move(probe);
}

// Both edges are inclusive: a clip at (10, 10) of 100 x 50 allows x 10 to 109 and y 10 to 59, so
// (200, 5) becomes (109, 10). An empty clip limits nothing; its right edge lies left of its left
// one, which std::clamp does not allow.
QPoint ModalTracker::Clamp(QPoint p) const {
    if (!clip_ || clip_->isEmpty()) return p;
    return {std::clamp(p.x(), clip_->left(), clip_->right()),
            std::clamp(p.y(), clip_->top(), clip_->bottom())};
}

TrackResult ModalTracker::Run(QWidget& grabber, TrackClient& client, QPoint start, QObject* owner,
                              std::optional<QRect> clip) {
    result_ = TrackResult{TrackEnd::Released, Clamp(start), QGuiApplication::keyboardModifiers()};
    clip_ = clip;
    if (!PrimaryDown() || !grabber.isVisible()) return result_;

    client_ = &client;
    grabber_ = &grabber;
    owner_ = owner;
    // A null owner_ alone could mean "none given" or "destroyed since"; this flag tells them
    // apart.
    watchOwner_ = owner != nullptr;
    finished_ = false;
    QEventLoop loop;
    loop_ = &loop;
    QMetaObject::Connection ownerGone;
    if (owner)
        ownerGone =
            connect(owner, &QObject::destroyed, this, [this] { Finish(TrackEnd::OwnerGone); });
    {
        TrackGuard guard(&grabber, this);
        loop.exec();
        // Finish did not end the loop, so something outside the tracker did.
        if (!finished_) result_.end = TrackEnd::Quit;
    }
    disconnect(ownerGone);
    // The loop is a local of Run; the pointer must not outlive it.
    loop_ = nullptr;
    client_ = nullptr;
    if (result_.end == TrackEnd::Quit) {
        // exit() of the application reached our loop first: hand it on to the outer loops.
        QCoreApplication::exit(0);
    }
    return result_;
}

// The first reason wins, later calls change nothing. exit only makes exec return once the current
// handler is done, so eventFilter may go on after this call.
void ModalTracker::Finish(TrackEnd end) {
    if (finished_ || !loop_) return;
    finished_ = true;
    result_.end = end;
    loop_->exit(0);
}

bool ModalTracker::eventFilter(QObject* watched, QEvent* event) {
    if (!loop_ || finished_) return false;
    const QEvent::Type t = event->type();
    if (t == QEvent::ApplicationDeactivate) {
        Finish(TrackEnd::CaptureLost);
        return false;
    }
    // Qt hands input to the native window object first and makes the widget's event from it;
    // swallowing it there would leave the tracker without moves.
    if (!watched->isWidgetType()) return false;
    switch (t) {
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(event);
            result_.screen = Clamp(me->globalPosition().toPoint());
            result_.modifiers = me->modifiers();
            client_->Moved(result_.screen, result_.modifiers);
            // The client may have destroyed the owner inside Moved.
            if (watchOwner_ && !owner_) Finish(TrackEnd::OwnerGone);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(event);
            result_.screen = Clamp(me->globalPosition().toPoint());
            result_.modifiers = me->modifiers();
            if (me->button() == Qt::LeftButton) Finish(TrackEnd::Released);
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::HoverMove:
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut: return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* ke = static_cast<QKeyEvent*>(event);
            if (ke->key() == Qt::Key_Escape) {
                Finish(TrackEnd::Escape);
            } else if (ke->key() == Qt::Key_Control) {
                // The Ctrl key's own event reports the state before it; turn it into the state after.
                result_.modifiers = t == QEvent::KeyPress ? ke->modifiers() | Qt::ControlModifier
                                                          : ke->modifiers() & ~Qt::ControlModifier;
                // Key events carry no position, so the client gets the last recorded one.
                client_->CtrlChanged(result_.screen, result_.modifiers);
            }
            return true;
        }
        case QEvent::UngrabMouse:
            if (grabber_ && watched == grabber_.data()) Finish(TrackEnd::CaptureLost);
            return false;
        default: return false;
    }
}

}  // namespace qev
