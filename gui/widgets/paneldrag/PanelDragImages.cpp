/*
 * Paints two small pictures: caption cards placed near the pointer, and a 10 x 10 arrow whose tip
 * sits at a given point. Both take their fill from the active caption colour and a key colour that
 * is chosen to differ from that fill. SetFrame and ShowAt store the state that PaintImage later
 * reads, so they come before the painting.
 */
#include "gui/widgets/paneldrag/PanelDragImages.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <array>
#include <cmath>

#include "rtl/SysColors.h"

namespace qev {

namespace {

QRgb ActiveCaption() {
    const TColor c = ColorToRGB(clActiveCaption);
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Text in the key colour must hit it exactly, so it is drawn without smoothing.
QFont Unsmoothed(QFont font) {
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

}  // namespace

TPanelDragCursor::TPanelDragCursor() = default;

void TPanelDragCursor::SetFrame(const QStringList& captions, int activePage, const QFont& font,
                                bool onePanel) {
    captions_ = captions;
    activePage_ = activePage;
    font_ = Unsmoothed(font);
    onePanel_ = onePanel;
}

// The pointer ends up 24 px right of and 5 px below the picture's top-left corner.
void TPanelDragCursor::MoveTo(QPoint screen) { MoveWindowTo(screen.x() - 24, screen.y() - 5); }

QRgb TPanelDragCursor::KeyColor() const {
    // Black unless the caption colour is itself black; the mask leaves alpha out of the
    // comparison.
    return (ActiveCaption() & RGB_MASK) == 0 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
}

int TPanelDragCursor::PixelAlpha(int x, int y) const {
    // x / 4 rounded to the nearest integer, halves to even.
    const int quarter = static_cast<int>(std::nearbyint(x / 4.0));
    // Fades toward the right and, faster, toward the bottom: x = 6, y = 10 gives 200 - 30 - 2 =
    // 168, and from row 67 on the result is 0.
    return std::max(0, 200 - 3 * y - quarter);
}

void TPanelDragCursor::PaintImage(QImage& image) {
    const QFontMetrics metrics(font_);
    const QColor caption = QColor::fromRgb(ActiveCaption());
    const QColor key = QColor::fromRgb(KeyColor());
    if (onePanel_) {
        // A page index out of range gives an empty text and so a blank card 20 px wide.
        const QString text =
            activePage_ >= 0 && activePage_ < captions_.size() ? captions_[activePage_] : QString();
        image = QImage(metrics.horizontalAdvance(text) + 20, 16, QImage::Format_ARGB32);
        image.fill(caption);
        QPainter p(&image);
        p.setFont(font_);
        p.setPen(key);
        p.drawText(QRect(5, 0, image.width() - 5, 16), Qt::AlignLeft | Qt::AlignVCenter, text);
        return;
    }
    const int n = static_cast<int>(captions_.size());
    int w = 0;
    for (const QString& c : captions_) w = std::max(w, metrics.horizontalAdvance(c));
    // Cards are w + 20 by 16, each 10 px right of and 11 px below the one before. Three captions
    // with w = 60 need 20 + 80 = 100 by 22 + 16 = 38 pixels.
    image = QImage(std::max(1, 10 * n + w + 10), std::max(1, 11 * n + 5), QImage::Format_ARGB32);
    image.fill(key);
    QPainter p(&image);
    p.setFont(font_);
    // Painted from last to first so that the first page's card lies on top.
    for (int i = n - 1; i >= 0; --i) {
        const QRect r(10 * i, 11 * i, w + 20, 16);
        p.fillRect(r, caption);
        p.setPen(key);
        p.drawText(QRect(r.left() + 5, r.top(), r.width() - 5, 16),
                   Qt::AlignLeft | Qt::AlignVCenter, captions_[i]);
        p.setPen(key);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(-1, -1, 0, 0));  // one pixel outside on every side
    }
}

TTabInsertionWindow::TTabInsertionWindow() = default;

QRgb TTabInsertionWindow::FillColor() const {
    const QRgb c = ActiveCaption();
    // The inverse of the caption colour: (10, 36, 106) gives (245, 219, 149).
    return qRgb(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c));
}

QRgb TTabInsertionWindow::KeyColor() const {
    return (FillColor() & RGB_MASK) == 0xFFFFFF ? qRgb(0, 128, 0) : qRgb(255, 255, 255);
}

void TTabInsertionWindow::PaintImage(QImage& image) {
    // Rows 0 to 3 have their tip at the left, right, top and bottom edge. The tip is two points
    // wide because a side of 10 pixels has no middle one.
    static constexpr std::array<std::array<QPoint, 4>, 4> kPoints{{
        {QPoint(0, 5), QPoint(0, 4), QPoint(9, 0), QPoint(9, 9)},
        {QPoint(9, 5), QPoint(9, 4), QPoint(0, 0), QPoint(0, 9)},
        {QPoint(5, 0), QPoint(4, 0), QPoint(0, 9), QPoint(9, 9)},
        {QPoint(5, 9), QPoint(4, 9), QPoint(0, 0), QPoint(9, 0)},
    }};
    image = QImage(10, 10, QImage::Format_ARGB32);
    image.fill(QColor::fromRgb(KeyColor()));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::black);
    p.setBrush(QColor::fromRgb(FillColor()));
    const auto& pts = kPoints[std::clamp(direction_, 0, 3)];
    p.drawPolygon(pts.data(), static_cast<int>(pts.size()));
}

void TTabInsertionWindow::ShowAt(QPoint screen, int direction) {
    // Places the tip at the point and centres the other axis by half of 10: for (100, 50) an arrow
    // pointing right goes to (90, 45), one pointing down to (95, 40).
    int left = screen.x(), top = screen.y();
    switch (direction) {
        case PointsLeft: top = screen.y() - 5; break;
        case PointsRight:
            top = screen.y() - 5;
            left = screen.x() - 10;
            break;
        case PointsUp: left = screen.x() - 5; break;
        default:
            left = screen.x() - 5;
            top = screen.y() - 10;
            break;
    }
    // With the direction unchanged the painted image still fits, so the window only moves.
    if (direction == direction_ && Painted()) {
        MoveWindowTo(left, top);
        if (!isVisible()) show();
        return;
    }
    // Hidden first, so the old arrow is not seen while image and position change.
    hide();
    // Set before rendering, since PaintImage picks its points by direction_.
    direction_ = direction;
    RenderImage();
    MoveWindowTo(left, top);
    show();
}

}  // namespace qev
