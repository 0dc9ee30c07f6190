/*
 * Paints a flat button and follows the mouse for it. The mouse handlers turn events into a draw
 * state, SetMouseState asks for a repaint when that state changes, and paintEvent derives fill,
 * frame, glyph and caption from it and the down flag. Whether the pointer is inside is kept apart
 * from the state, so a crossing is reported once even when it must be worked out from positions
 * during a press. The two scroll buttons reuse all this and add a white border that leaves one
 * side open.
 */
#include "controls/buttons/XPButton.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include "controls/utils/GdiPaint.h"
#include "controls/utils/XPUtils.h"
#include "rtl/Rt_Color.h"

namespace qev {

namespace {

constexpr TColor kHeldFace = RGB(239, 237, 222);
constexpr TColor kHeldEdge = RGB(138, 134, 122);

// Runs from 0 for black to 765 for white. System colours are resolved first, because their values
// hold no channels.
int ChannelSum(TColor c) {
    const TColor rgb = ColorToRGB(c);
    return static_cast<int>(GetRValue(rgb) + GetGValue(rgb) + GetBValue(rgb));
}

// The glyph with its transparent pixels (the colour of its top-left pixel) cleared; disabled:
// every other pixel that is not white becomes the shadow colour, white ones are cleared too.
QImage PreparedGlyph(const QImage& glyph, bool enabled) {
    // This format has four bytes per pixel, which the cast of each line to QRgb relies on. The
    // glyph must not be null, as its first pixel is read; paintEvent checks that.
    QImage out = glyph.convertToFormat(QImage::Format_ARGB32);
    // The alpha is forced to opaque here and in the loop, so pixels are compared by colour alone.
    const QRgb transparent = out.pixel(0, 0) | 0xFF000000u;
    const QRgb shadow = ToQColor(clBtnShadow).rgb();
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = line[x] | 0xFF000000u;
            if (c == transparent)
                line[x] = 0;
            else if (!enabled)
                line[x] = c == qRgb(255, 255, 255) ? 0 : shadow;
        }
    }
    return out;
}

// A missing resource gives a null image, which paintEvent leaves out.
QImage Glyph(const char* name) { return QImage(QString(":/qev/controls/%1.png").arg(name)); }

}  // namespace

TXPButton::TXPButton(QWidget* parent) : QWidget(parent) {
    // Qt then does not clear the background, so paintEvent has to cover the whole area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_Hover, false);
}

void TXPButton::SetBitmap(const QImage& glyph) {
    Bitmap = glyph;
    update();
}

void TXPButton::SetPressedBitmap(const QImage& glyph) {
    PressedBitmap = glyph;
    update();
}

void TXPButton::SetDown(bool down) {
    if (down_ == down) return;
    down_ = down;
    update();
}

void TXPButton::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void TXPButton::SetMouseState(TDrawState state) {
    // While the button stays down, every requested state becomes Held. SetStayDown(false) works
    // the real state out again from the pointer.
    if (stayDown_) state = TDrawState::Held;
    if (state == state_) return;
    state_ = state;
    update();
}

void TXPButton::SetStayDown(bool value) {
    stayDown_ = value;
    UpdateMouseState();
}

void TXPButton::UpdateMouseState(std::optional<QPoint> local) {
    bool over = false;
    if (local) {
        over = rect().contains(*local);
    } else {
        const QPoint global = QCursor::pos();
        // Lying within the rectangle is not enough: another widget or window may cover the button
        // at that point.
        over = rect().contains(mapFromGlobal(global)) && QApplication::widgetAt(global) == this;
    }
    SetMouseState(over ? TDrawState::Hot : TDrawState::Normal);
}

void TXPButton::UseFlatColors() {
    FontColor = cl3DDkShadow;
    // The hot colours below are derived from the two set here, so this order must stay.
    FrameColor = DarkenColor(ColorToRGB(clBtnFace), 30);
    Color = LightenColor(ColorToRGB(clBtnFace), 10);
    HotColor = LightenColor(Color, 10);
    HotFrameColor = DarkenColor(FrameColor, 15);
    DownColor = clBtnFace;
    PressedColor = clBtnFace;
    update();
}

// 0 tells that the pointer came in, 1 that it left.
void TXPButton::DoMouseHover(int state) { emit mouseHover(state); }

// A hook for subclasses: they draw their border and shrink the rectangle to what the rest of the
// painting may use.
void TXPButton::PaintBorder(QPainter&, QRect&) {}

// Takes the glyph of the current state, then one for a dark or light face, then the plain one.
// With the face 212, 208, 200 the sum is 620, so LightBitmap is tried before Bitmap. The result
// can still be a null image.
const QImage& TXPButton::ChosenGlyph() const {
    const QImage* glyph = nullptr;
    if (down_)
        glyph = &DownBitmap;
    else if (state_ == TDrawState::Hot)
        glyph = &HotBitmap;
    else if (state_ == TDrawState::Pressed)
        glyph = &PressedBitmap;
    if (!glyph || glyph->isNull()) {
        const int sum = ChannelSum(Color);
        if (sum < 150)
            glyph = &DarkBitmap;
        else if (sum > 600)
            glyph = &LightBitmap;
    }
    if (!glyph || glyph->isNull()) glyph = &Bitmap;
    return *glyph;
}

void TXPButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRect r = rect();
    PaintBorder(p, r);
    if (state_ == TDrawState::Held) {
        gdi::Rectangle(p, r, kHeldFace, kHeldFace);
        // Right and bottom lie one past the last pixel, unlike QRect's own: a width of 20 from 0
        // gives 20, with the last column at 19. The edge is drawn on three sides and the bottom
        // stays open.
        const int left = r.left(), top = r.top(), right = r.left() + r.width(),
                  bottom = r.top() + r.height();
        gdi::Line(p, left, bottom - 1, left, top - 1, kHeldEdge);
        gdi::Line(p, left, top, right, top, kHeldEdge);
        gdi::Line(p, right - 1, top, right - 1, bottom, kHeldEdge);
    } else {
        TColor pen = FrameColor, brush = Color;
        // Being down outranks hovering: the frame is the hot one either way, and only the fill
        // depends on the mouse.
        if (down_) {
            pen = HotFrameColor;
            brush = state_ == TDrawState::Normal ? DownColor : PressedColor;
        } else if (state_ == TDrawState::Hot) {
            pen = HotFrameColor;
            brush = HotColor;
        } else if (state_ == TDrawState::Pressed) {
            pen = HotFrameColor;
            brush = PressedColor;
        }
        gdi::Rectangle(p, r, pen, brush);
    }
    r.adjust(1, 1, -1, -1);
    const QImage& glyph = ChosenGlyph();
    if (!glyph.isNull()) {
        // Centres the glyph, rounding halves up: left 1, width 18 and a glyph of 7 give 14 / 2 =
        // 7. A glyph larger than the area starts at its left or top edge and not before it.
        const int x = std::max(r.left(), (2 * r.left() + r.width() - glyph.width() + 1) / 2);
        const int y = std::max(r.top(), (2 * r.top() + r.height() - glyph.height() + 1) / 2);
        p.drawImage(x, y, PreparedGlyph(glyph, isEnabled()));
    }
    if (!caption_.isEmpty()) {
        QRect textRect = r;
        if (state_ == TDrawState::Pressed) textRect.translate(1, 1);
        DrawAlignedText(p, textRect, caption_, font(), FontColor, taCenter);
    }
}

void TXPButton::Enter() {
    // During a press this is called for every mouse move inside, so the guard keeps it to one
    // report per crossing. Coming back with the button still held shows Pressed again.
    if (inside_) return;
    inside_ = true;
    SetMouseState(mouseDown_ ? TDrawState::Pressed : TDrawState::Hot);
    DoMouseHover(0);
}

void TXPButton::Leave() {
    if (!inside_) return;
    inside_ = false;
    // Dragging out of a pressed button shows it as normal, since a release there is no click.
    if ((state_ == TDrawState::Hot && !mouseDown_) || (state_ == TDrawState::Pressed && mouseDown_))
        SetMouseState(TDrawState::Normal);
    DoMouseHover(1);
}

void TXPButton::enterEvent(QEnterEvent*) { Enter(); }

void TXPButton::leaveEvent(QEvent*) { Leave(); }

// The left press is the button's own: passed on, it would also reach the parent, where a panel
// header starts a drag that takes the release away from the button. Other presses go on (a right
// press opens the parent's menu).
void TXPButton::mousePressEvent(QMouseEvent* event) {
    inside_ = true;
    mouseDown_ = true;
    if (event->button() == Qt::LeftButton) {
        SetMouseState(TDrawState::Pressed);
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

// A second click in quick succession is an ordinary click.
void TXPButton::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

// While a button is held the pointer crossing the edge sends no enter or leave: tell them from
// the position.
void TXPButton::mouseMoveEvent(QMouseEvent* event) {
    if (mouseDown_) {
        if (rect().contains(event->position().toPoint()))
            Enter();
        else
            Leave();
    }
    QWidget::mouseMoveEvent(event);
}

void TXPButton::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const bool over = rect().contains(at);
    if (event->button() == Qt::LeftButton) {
        if (CanBeDown) SetDown(!down_);
        mouseDown_ = false;
        // Set without a hover report, because the moves during the press have already reported
        // crossings.
        inside_ = over;
        UpdateMouseState(at);
        QWidget::mouseReleaseEvent(event);
        // Sent last, when the down flag and the state are settled, so a slot sees the new values.
        if (over) emit clicked();
        return;
    }
    QWidget::mouseReleaseEvent(event);
    mouseDown_ = false;
}

void TXPButton::changeEvent(QEvent* event) {
    // The glyph is drawn differently when disabled, so the change needs a repaint.
    if (event->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(event);
}

TXPScrollUpButton::TXPScrollUpButton(QWidget* parent) : TXPButton(parent) {
    Bitmap = Glyph("ARROWUP");
    Color = RGB(212, 208, 200);
    FrameColor = clBtnShadow;
    // Starts 11 pixels high and hidden until its owner shows it.
    resize(width(), 11);
    hide();
}

void TXPScrollUpButton::PaintBorder(QPainter& p, QRect& r) {
    const int left = r.left(), top = r.top(), right = r.left() + r.width(),
              bottom = r.top() + r.height();
    gdi::Line(p, left, bottom - 1, left, top - 1, clWhite);
    gdi::Line(p, left, top, right, top, clWhite);
    gdi::Line(p, right - 1, top, right - 1, bottom, clWhite);
    // Leaves out the three white sides and keeps the bottom row: 20 by 11 pixels become 18 by 10.
    r.adjust(1, 1, -1, 0);
}

TXPScrollDownButton::TXPScrollDownButton(QWidget* parent) : TXPButton(parent) {
    Bitmap = Glyph("ARROWDOWN");
    Color = RGB(212, 208, 200);
    FrameColor = clBtnShadow;
    resize(width(), 11);
    hide();
}

void TXPScrollDownButton::PaintBorder(QPainter& p, QRect& r) {
    const int left = r.left(), top = r.top(), right = r.left() + r.width(),
              bottom = r.top() + r.height();
    gdi::Line(p, left, top, left, bottom, clWhite);
    gdi::Line(p, left, bottom - 1, right, bottom - 1, clWhite);
    gdi::Line(p, right - 1, top, right - 1, bottom, clWhite);
    // The mirror image of the up button: the top row stays in use and the white line runs along
    // the bottom.
    r.adjust(1, 0, -1, -1);
}

}  // namespace qev
