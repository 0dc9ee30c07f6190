/*
 * Paints gradients and single lines of text for controls and tells whether a control is enabled. A
 * gradient passes both colours through ColorToRGB first, then mixes them pixel by pixel with Blend
 * and Channel.
 */
#include "controls/utils/XPUtils.h"

#include <QImage>
#include <QWidget>

#include <cmath>

#include "rtl/draw/Rt_Draw.h"

namespace qev {

namespace {

// The offset is rounded, not the sum: from 1 to 2 over three pixels the middle offset 0.5 goes to
// 0 and gives 1. The casts to int let a channel fall as well as rise, and n = 1 would divide by
// zero.
int Channel(unsigned from, unsigned to, int i, int n) {
    if (n <= 1) return static_cast<int>(from);
    const double step =
        static_cast<double>(i) * (static_cast<int>(to) - static_cast<int>(from)) / (n - 1);
    return static_cast<int>(from) + static_cast<int>(std::nearbyint(step));
}

QRgb Blend(TColor b, TColor e, int i, int n) {
    return qRgb(Channel(GetRValue(b), GetRValue(e), i, n),
                Channel(GetGValue(b), GetGValue(e), i, n),
                Channel(GetBValue(b), GetBValue(e), i, n));
}

// Pairs save with restore on every way out; a copy would restore twice for one save, hence no
// copying.
class PainterState {
public:
    explicit PainterState(QPainter& p) : p_(p) { p_.save(); }
    ~PainterState() { p_.restore(); }
    PainterState(const PainterState&) = delete;
    PainterState& operator=(const PainterState&) = delete;

private:
    QPainter& p_;
};

}  // namespace

void GradientFillCanvas(QPainter& painter, const QRect& rect, TColor beginColor, TColor endColor,
                        bool horizontal) {
    if (rect.width() <= 0 || rect.height() <= 0) return;
    const TColor b = ColorToRGB(beginColor), e = ColorToRGB(endColor);
    if (horizontal) {
        // One row of pixels, repeated down the rectangle.
        const int w = rect.width();
        // RGB32 stores one QRgb per pixel, which the cast of the scan line relies on.
        QImage row(w, 1, QImage::Format_RGB32);
        auto* line = reinterpret_cast<QRgb*>(row.scanLine(0));
        for (int x = 0; x < w; ++x) line[x] = Blend(b, e, x, w);
        const QPixmap strip = QPixmap::fromImage(row);
        painter.drawTiledPixmap(rect, strip);
    } else {
        const int h = rect.height();
        for (int y = 0; y < h; ++y)
            painter.fillRect(QRect(rect.left(), rect.top() + y, rect.width(), 1),
                             QColor::fromRgb(Blend(b, e, y, h)));
    }
}

void DrawAlignedText(QPainter& painter, const QRect& rect, const QString& text, const QFont& font,
                     TColor color, TAlignment alignment) {
    PainterState state(painter);
    painter.setFont(font);
    painter.setPen(ToQColor(color));
    painter.setBackgroundMode(Qt::TransparentMode);
    int flags = Qt::TextSingleLine | Qt::AlignVCenter | Qt::TextShowMnemonic;
    switch (alignment) {
        case taLeftJustify: flags |= Qt::AlignLeft; break;
        case taRightJustify: flags |= Qt::AlignRight; break;
        case taCenter: flags |= Qt::AlignHCenter; break;
    }
    painter.drawText(rect, flags, text);
}

bool ControlTreeEnabled(const QWidget* control) {
    if (!control) return false;
    for (const QWidget* w = control; w; w = w->parentWidget()) {
        if (!w->isEnabled()) return false;
        // The window's own state counts, but not that of its parent: a dialog is not judged by the
        // window it belongs to.
        if (w->isWindow()) break;
    }
    return true;
}

}  // namespace qev
