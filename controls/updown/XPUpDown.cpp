/*
 * Turns mouse input into single steps for a pair of arrow buttons and paints them. The mouse
 * handlers update the inside and held flags and pass the point to HotTrack, which derives the hot
 * and pressed looks and repaints on a change. Steps come from the repeat timer and from the
 * release of the left button, not from the press; both go through StepUp or StepDown, which call
 * the target first and emit the signal after.
 */
#include "controls/updown/XPUpDown.h"

#include <QMouseEvent>
#include <QPainter>

#include "controls/utils/GdiPaint.h"
#include "controls/utils/XPUtils.h"

namespace qev {

namespace {

constexpr TColor kDisabledFace = RGB(236, 233, 216);
constexpr TColor kInactiveArrow = RGB(172, 168, 153);
constexpr TColor kPressedFace = RGB(133, 146, 181);
constexpr TColor kHotFace = RGB(182, 189, 210);
constexpr TColor kActiveFrame = RGB(10, 36, 106);
constexpr int kFirstDelayMs = 500;
constexpr int kRepeatMs = 100;

}  // namespace

TXPUpDown::TXPUpDown(QWidget* parent, IUpDownTarget* target) : QWidget(parent), target_(target) {
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    // Qt clears nothing behind an opaque widget, so paintEvent has to cover every pixel; the up,
    // middle and down rectangles together do that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(32, 16);
    connect(&timer_, &QTimer::timeout, this, &TXPUpDown::RepeatTick);
}

void TXPUpDown::SetKind(TUpDownKind kind) {
    kind_ = kind;
    resize(kind == udkHorizontal ? QSize(32, 16) : QSize(16, 32));
    update();
}

void TXPUpDown::SetUpEnabled(bool value) {
    if (upEnabled_ == value) return;
    upEnabled_ = value;
    upPressed_ = false;
    update();
}

void TXPUpDown::SetDownEnabled(bool value) {
    if (downEnabled_ == value) return;
    downEnabled_ = value;
    downPressed_ = false;
    update();
}

QRect TXPUpDown::GetUpRect() const {
    const int w = width(), h = height();
    return kind_ == udkHorizontal ? QRect(0, 0, w / 2, h) : QRect(0, 0, w, h / 2);
}

QRect TXPUpDown::GetMiddleRect() const {
    const int w = width(), h = height();
    return kind_ == udkHorizontal ? QRect(w / 2, 0, w - 2 * (w / 2), h)
                                  : QRect(0, h / 2, w, h - 2 * (h / 2));
}

QRect TXPUpDown::GetDownRect() const {
    const int w = width(), h = height();
    return kind_ == udkHorizontal ? QRect(w - w / 2, 0, w / 2, h) : QRect(0, h - h / 2, w, h / 2);
}

void TXPUpDown::StepUp() {
    if (!upEnabled_) return;
    if (target_) {
        // A blocked target ends the step before the signal, so listeners hear nothing either.
        if (target_->StepBlocked()) return;
        target_->StepBy(1);
    }
    UpClick();
}

void TXPUpDown::StepDown() {
    if (!downEnabled_) return;
    if (target_) {
        if (target_->StepBlocked()) return;
        target_->StepBy(-1);
    }
    DownClick();
}

void TXPUpDown::UpClick() { emit upClick(); }
void TXPUpDown::DownClick() { emit downClick(); }

void TXPUpDown::RepeatTick() {
    timer_.setInterval(kRepeatMs);
    if (pressOnUp_)
        StepUp();
    else
        StepDown();
}

void TXPUpDown::DrawArrow(QPainter& p, const QRect& r, TColor color, bool isUp) {
    const int w = r.width(), h = r.height(), d = isUp ? -1 : 1;
    if (kind_ == udkHorizontal) {
        // Four lines of 7, 5, 3 and 1 pixels make the triangle, from base to tip. In a 16 x 16 up
        // button at the origin y0 is 4 and x runs from 9 down to 6; the down button at x = 16
        // mirrors this with 22 to 25.
        const int y0 = r.top() + (h - 7) / 2;
        const int x0 = isUp ? r.left() + (w + 4) / 2 - 1 : r.left() + w - (w + 4) / 2;
        for (int e = 0; e <= 3; ++e)
            gdi::Line(p, x0 + d * e, y0 + e, x0 + d * e, y0 + 7 - e, color);
    } else {
        const int x0 = r.left() + (w - 7) / 2;
        const int y0 = isUp ? r.top() + (h + 4) / 2 - 1 : r.top() + h - (h + 4) / 2;
        for (int e = 0; e <= 3; ++e)
            gdi::Line(p, x0 + e, y0 + d * e, x0 + 7 - e, y0 + d * e, color);
    }
}

void TXPUpDown::DrawButton(QPainter& p, const QRect& r, bool pressed, bool hot, bool isUp) {
    const bool active = isUp ? upEnabled_ : downEnabled_;
    TColor face = clBtnFace, arrow = clWindowText;
    bool frame = false;
    // The order sets the precedence: a disabled control tree wins over a disabled button, and that
    // over pressed and hot. Pressed is tested before hot because HotTrack sets it only on a hot
    // button.
    if (!ControlTreeEnabled(this)) {
        face = kDisabledFace;
        arrow = kInactiveArrow;
    } else if (!active) {
        arrow = kInactiveArrow;
    } else if (pressed) {
        face = kPressedFace;
        arrow = clWindow;
        frame = true;
    } else if (hot) {
        face = kHotFace;
        frame = true;
    }
    gdi::Fill(p, r, face);
    if (frame) gdi::Frame(p, r, kActiveFrame);
    DrawArrow(p, r, arrow, isUp);
}

void TXPUpDown::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DrawButton(p, GetUpRect(), upPressed_, upHot_, true);
    gdi::Fill(p, GetMiddleRect(), ControlTreeEnabled(this) ? clBtnFace : kDisabledFace);
    DrawButton(p, GetDownRect(), downPressed_, downHot_, false);
}

void TXPUpDown::HotTrack(QPoint at) {
    const bool upHot = mouseInside_ && GetUpRect().contains(at);
    const bool upPressed = upHot && leftDown_;
    const bool downHot = mouseInside_ && GetDownRect().contains(at);
    const bool downPressed = downHot && leftDown_;
    const bool changed = upHot != upHot_ || upPressed != upPressed_ || downHot != downHot_ ||
                         downPressed != downPressed_;
    upHot_ = upHot;
    upPressed_ = upPressed;
    downHot_ = downHot;
    downPressed_ = downPressed;
    if (changed) repaint();
}

void TXPUpDown::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    mouseInside_ = rect().contains(at);
    leftDown_ = true;
    HotTrack(at);
    timer_.start(kFirstDelayMs);
    pressOnUp_ = GetUpRect().contains(at);
}

void TXPUpDown::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // No enter or leave arrives while the button is held: tell inside from the position.
    mouseInside_ = rect().contains(at);
    // Sliding off the button that was pressed pauses the repeat and sliding back resumes it.
    // start() without an argument keeps the current interval: 500 ms if no tick has come yet, 100
    // ms after one.
    if (leftDown_) {
        const bool onPressed = (pressOnUp_ ? GetUpRect() : GetDownRect()).contains(at);
        if (!onPressed)
            timer_.stop();
        else if (!timer_.isActive())
            timer_.start();
    }
    HotTrack(at);
}

void TXPUpDown::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    timer_.stop();
    timer_.setInterval(kFirstDelayMs);
    leftDown_ = false;
    pressOnUp_ = GetUpRect().contains(at);
    // The timer is stopped before this, so a handler that runs its own event loop gets no more
    // ticks from this hold. A point in the middle strip counts as down.
    if (rect().contains(at)) {
        if (pressOnUp_)
            StepUp();
        else
            StepDown();
    }
    mouseInside_ = rect().contains(at);
    HotTrack(at);
}

// Qt sends the second press of a fast pair as this event. The release built here steps once right
// away, and the press then starts a new hold with the first delay.
void TXPUpDown::mouseDoubleClickEvent(QMouseEvent* event) {
    QMouseEvent release(QEvent::MouseButtonRelease, event->position(), event->globalPosition(),
                        event->button(), Qt::NoButton, event->modifiers());
    mouseReleaseEvent(&release);
    mousePressEvent(event);
}

void TXPUpDown::enterEvent(QEnterEvent* event) {
    mouseInside_ = true;
    HotTrack(event->position().toPoint());
}

void TXPUpDown::leaveEvent(QEvent*) {
    mouseInside_ = false;
    HotTrack(QPoint(-1, -1));
}

}  // namespace qev
