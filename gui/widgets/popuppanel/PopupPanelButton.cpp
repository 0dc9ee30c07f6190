/*
 * Draws an edge button and links its pop-up to the state object that decides when to slide, open
 * or close it. Mouse events go from the button into state_, and the state works back through the
 * methods here to place, show, snapshot and focus the pop-up. Probe supplies it with the current
 * pointer and focus situation. SetupButton must run before the pop-up has a view, and the button
 * deletes the pop-up when it goes.
 */
#include "gui/widgets/popuppanel/PopupPanelButton.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include "controls/utils/BmpRot.h"
#include "gui/widgets/popuppanel/PopupPanel.h"
#include "rtl/Rt_Color.h"
#include "rtl/SysColors.h"
#include "rtl/draw/Rt_Draw.h"

namespace qev {

// Reads the real pointer and active window. Both are replaceable functions, so a caller can pass
// others to the constructor.
PopupPointer SystemPopupPointer() {
    return {[] { return QApplication::widgetAt(QCursor::pos()); },
            [](const QWidget& window) { return QApplication::activeWindow() == &window; }};
}

TPopupPanelButton::TPopupPanelButton(QWidget* strip, TimerService& timers,
                                     std::function<docking::PopupPreferences()> preferences,
                                     PopupPointer pointer)
    : QWidget(strip),
      pointer_(std::move(pointer)),
      popup_(new TPopupPanel(strip ? strip->window() : nullptr)),
      state_(timers, *this, std::move(preferences)) {
    setObjectName("EdgeButton");
    resize(kThickness, kThickness);
    setAttribute(Qt::WA_OpaquePaintEvent);
    popup_->onResized = [this](QRect g) {
        // Only size changes from elsewhere reach the state; those made by SetPopupRect are its own
        // and would otherwise be fed back to it. The right and bottom edges are computed as
        // position plus size, because QRect::right() is one pixel less.
        if (!placing_)
            state_.PopupResized({g.left(), g.top(), g.left() + g.width(), g.top() + g.height()});
    };
}

TPopupPanelButton::~TPopupPanelButton() {
    // The pop-up belongs to the window: close it and give its view back before it goes.
    if (popup_) {
        popup_->hide();
        popup_->DetachView();
        delete popup_.data();
    }
}

// The site has to be set before Vertical() is asked. The length is the caption's width plus 12
// pixels, so a 48-pixel caption gives a 60-pixel button, tall at a vertical site and wide
// otherwise.
void TPopupPanelButton::SetupButton(QWidget* window, QWidget* view, const QString& caption,
                                    std::int32_t site) {
    caption_ = caption;
    state_.SetSite(site);
    const int length = fontMetrics().horizontalAdvance(caption) + 12;
    if (Vertical())
        resize(kThickness, length);
    else
        resize(length, kThickness);
    window_ = window;
    if (!popup_) return;
    if (window && popup_->parentWidget() != window) popup_->setParent(window);
    popup_->hide();
    popup_->AttachView(view, caption, site);
    // AttachView has just made a new grip, so its callbacks are connected here on each setup. The
    // clip rectangle is looked up at drag time, which lets onGetPopupClipRect be assigned later.
    if (TPopupPanelResizer* grip = popup_->Resizer()) {
        grip->onGetClipRect = [this] {
            return onGetPopupClipRect ? onGetPopupClipRect() : std::nullopt;
        };
        grip->onResized = [this](int delta) { state_.ResizeBy(delta); };
    }
    update();
}

// Converts to edges with an exclusive right and bottom: a rectangle at 10, 20 of size 300 by 200
// becomes 10, 20, 310, 220. Without a callback or rectangle there are no bounds.
std::optional<TLayoutRect> TPopupPanelButton::PopupBounds() {
    if (!onGetPopupBounds) return std::nullopt;
    const std::optional<QRect> r = onGetPopupBounds();
    if (!r) return std::nullopt;
    return TLayoutRect{r->left(), r->top(), r->left() + r->width(), r->top() + r->height()};
}

void TPopupPanelButton::SetPopupRect(const TLayoutRect& r) {
    if (!popup_) return;
    // Marks the geometry change as the state's own, so the onResized handler ignores it. Reversed
    // edges give size 0, not a negative one.
    placing_ = true;
    popup_->setGeometry(r.left, r.top, std::max(0, r.right - r.left),
                        std::max(0, r.bottom - r.top));
    placing_ = false;
}

void TPopupPanelButton::PreparePopup() {
    if (!popup_) return;
    popup_->raise();
    popup_->UpdateActiveLook();
    // Shows the view again after HideHostedView has hidden it.
    popup_->PrepareView();
}

void TPopupPanelButton::TakeSnapshot(int width, int height) {
    if (popup_) popup_->TakeSnapshot(QSize(width, height));
}

void TPopupPanelButton::ShowLive(bool live) {
    if (popup_) popup_->ShowLive(live);
}

void TPopupPanelButton::SetPopupVisible(bool visible) {
    if (!popup_) return;
    popup_->setVisible(visible);
    if (visible) popup_->raise();
}

void TPopupPanelButton::HideHostedView() {
    if (popup_ && popup_->ActiveViewControl()) popup_->ActiveViewControl()->hide();
}

// Lets pending repaints happen between slide steps. User input stays queued, but timers and other
// events can run here, so callers must expect the state to have changed.
void TPopupPanelButton::ProcessPaints() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TPopupPanelButton::FocusPopup() {
    if (!popup_) return;
    QWidget* target = popup_->ActiveViewControl();
    if (!target || target->focusPolicy() == Qt::NoFocus) {
        // The pop-up takes the focus itself when the view cannot.
        popup_->setFocusPolicy(Qt::StrongFocus);
        target = popup_;
    }
    target->setFocus(Qt::MouseFocusReason);
}

void TPopupPanelButton::PopupActivated() {
    if (popup_ && popup_->onActivate) popup_->onActivate();
}

void TPopupPanelButton::CaptionPressed() {
    if (popup_ && popup_->onCaptionMouseDown) popup_->onCaptionMouseDown();
}

// Everything is read afresh on each call. The pointer counts as over the pop-up only while that is
// visible, and any widget inside it counts too.
docking::PopupProbe TPopupPanelButton::Probe() {
    docking::PopupProbe p;
    QWidget* window = window_ ? window_.data() : this->window();
    p.windowActive = pointer_.windowActive && window && pointer_.windowActive(*window);
    p.focused = popup_ && popup_->IsActive();
    QWidget* under = pointer_.widgetUnderPointer ? pointer_.widgetUnderPointer() : nullptr;
    p.overButton = under == this;
    p.overPopup = under && popup_ && popup_->isVisible() &&
                  (under == popup_.data() || popup_->isAncestorOf(under));
    return p;
}

// The button lights up only while its window is active, even if the pointer is on it.
bool TPopupPanelButton::Hot() const {
    QWidget* window = window_ ? window_.data() : this->window();
    const bool active = pointer_.windowActive && window && pointer_.windowActive(*window);
    return active && pointer_.widgetUnderPointer && pointer_.widgetUnderPointer() == this;
}

// The face is drawn horizontally in both cases and turned by 90 degrees for a vertical site, so
// width and height are swapped first. It is 2 pixels smaller than the button each way: a vertical
// button 60 high gives a face 58 long. The minimum of 1 keeps the image valid for tiny buttons.
QImage TPopupPanelButton::PaintFace() const {
    const bool vertical = state_.Vertical();
    const int w = std::max(1, (vertical ? height() : width()) - 2);
    const int h = std::max(1, (vertical ? width() : height()) - 2);
    QImage face(w, h, QImage::Format_RGB32);
    const bool hot = Hot();
    QPainter p(&face);
    p.fillRect(face.rect(), ToQColor(LightenColor(clBtnFace, hot ? 20 : 10)));
    // An open pop-up keeps the darker border and text without the pointer, but the lighter
    // background is for the pointer alone.
    const bool marked = hot || state_.Open();
    const TColor border = DarkenColor(clBtnFace, marked ? 30 : 15);
    const TColor text = marked ? DarkenColor(cl3DDkShadow, 10) : cl3DDkShadow;
    p.setPen(ToQColor(border));
    p.setBrush(Qt::NoBrush);
    // A one-pixel pen draws on the far edge as well, so 1 is subtracted to keep the border inside
    // the image.
    p.drawRect(0, 0, w - 1, h - 1);
    p.setFont(font());
    p.setPen(ToQColor(text));
    p.drawText(QRect(4, 2, w - 4, h - 2), Qt::AlignLeft | Qt::AlignTop, caption_);
    // Painting must be finished before the image is rotated or returned.
    p.end();
    return vertical ? RotateBitmap90(face) : face;
}

void TPopupPanelButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The widget is marked opaque, so the one-pixel margin around the face must be filled here.
    p.fillRect(rect(), palette().window());
    p.drawImage(QPoint(1, 1), PaintFace());
}

void TPopupPanelButton::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    state_.MouseEnter();
}

void TPopupPanelButton::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    state_.MouseLeave();
}

void TPopupPanelButton::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    // Other buttons, and presses reported outside the rectangle, do not reach the state.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    state_.LeftButtonDown();
}

}  // namespace qev
