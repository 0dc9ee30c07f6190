/*
 * Draws four kinds of flat panel and tells whether a point hits a panel's caption. Setters store a
 * value and queue a repaint, and the paint handlers build the picture again from the stored
 * fields. For the caption panel the face is filled first, then the caption is drawn, and the
 * length it returns decides where the grip lines or the plain rest begin. The hit test repeats the
 * caption's geometry in its own numbers, so the tab's measures have to be changed in both places.
 */
#include "controls/buttons/XPPanels.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

#include <array>
#include <cstdlib>
#include <vector>

#include "controls/utils/GdiPaint.h"
#include "rtl/Rt_Color.h"
#include "rtl/draw/Rt_Draw.h"

namespace qev {

namespace {

constexpr TColor kGripColor = RGB(160, 160, 160);

// A line from a to b without b, as the classic line drawing leaves it.
void PlotLine(QImage& image, QPoint a, QPoint b, QRgb color) {
    int x0 = a.x(), y0 = a.y();
    const int dx = std::abs(b.x() - x0), dy = -std::abs(b.y() - y0);
    const int sx = x0 < b.x() ? 1 : -1, sy = y0 < b.y() ? 1 : -1;
    // The error term of Bresenham's method, with dy kept negative. From (0,13) to (6,0) it starts
    // at 6 - 13 = -7; the first pass moves only y, to (0,12), the second moves both, to (1,11).
    int err = dx + dy;
    while (x0 != b.x() || y0 != b.y()) {
        if (image.rect().contains(x0, y0)) image.setPixel(x0, y0, color);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// Fills the four-connected region of from's colour round from, stopping at other colours.
void FloodFill(QImage& image, QPoint from, QRgb color) {
    if (!image.rect().contains(from)) return;
    const QRgb target = image.pixel(from);
    // Without this return a region already in color would go on matching target after being set,
    // and the loop would push neighbours for ever.
    if (target == color) return;
    std::vector<QPoint> stack{from};
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        // Neighbours are pushed unchecked and tested here; a point pushed twice is dropped the
        // second time because it no longer has the target colour.
        if (!image.rect().contains(p) || image.pixel(p) != target) continue;
        image.setPixel(p, color);
        stack.insert(stack.end(),
                     {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)});
    }
}

struct TabEndSpec {
    QPoint from, to, fill;
};

// Red marks what is not painted: the black edge splits the image, white fills the side of
// shape.fill, and the red left over becomes transparent. The fill spreads in four directions only,
// so it cannot slip through the edge's diagonal steps.
QImage MakeTabEnd(QSize size, const TabEndSpec& shape) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(qRgb(255, 0, 0));
    PlotLine(image, shape.from, shape.to, qRgb(0, 0, 0));
    FloodFill(image, shape.fill, qRgb(255, 255, 255));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(255, 0, 0)) image.setPixel(x, y, 0);
    return image;
}

// y is the top of the text, while drawText wants the baseline, hence the ascent. The opaque white
// cell forms the middle of the tab.
void TextOut(QPainter& p, int x, int y, const QString& text, TColor color, bool opaqueWhite) {
    const QFontMetrics fm(p.font());
    if (opaqueWhite) p.fillRect(QRect(x, y, fm.horizontalAdvance(text), fm.height()), Qt::white);
    p.setPen(ToQColor(color));
    p.drawText(x, y + fm.ascent(), text);
}

}  // namespace

// The images are built at the first call and live until the program ends, so the reference stays
// valid. Indexes 0 and 1 serve captions at the top or right, 2 and 3 bottom or left; the mask
// turns 5 into 1.
const QImage& TXPPanel::TabEnd(bool vertical, int index) {
    static const std::array<QImage, 4> horizontalEnds = {
        MakeTabEnd({7, 14}, {{0, 13}, {6, 0}, {5, 12}}),
        MakeTabEnd({7, 14}, {{6, 13}, {0, 0}, {1, 5}}),
        MakeTabEnd({7, 14}, {{0, 0}, {6, 13}, {6, 1}}),
        MakeTabEnd({7, 14}, {{6, 0}, {0, 13}, {1, 1}}),
    };
    static const std::array<QImage, 4> verticalEnds = {
        MakeTabEnd({14, 7}, {{13, 6}, {0, 0}, {1, 5}}),
        MakeTabEnd({14, 7}, {{0, 6}, {13, 0}, {1, 1}}),
        MakeTabEnd({14, 7}, {{0, 6}, {13, 0}, {13, 1}}),
        MakeTabEnd({14, 7}, {{13, 6}, {0, 0}, {13, 5}}),
    };
    return (vertical ? verticalEnds : horizontalEnds)[static_cast<std::size_t>(index & 3)];
}

// Qt does not clear the background of an opaque widget, so paintEvent has to cover the whole
// rectangle itself.
TXPPanel::TXPPanel(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void TXPPanel::SetCaptionPos(TCaptionPos pos) {
    captionPos_ = pos;
    update();
}

void TXPPanel::SetDrawLines(bool value) {
    drawLines_ = value;
    update();
}

void TXPPanel::SetShowTab(bool value) {
    showTab_ = value;
    update();
}

void TXPPanel::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

int TXPPanel::CaptionWidth() const { return QFontMetrics(font()).horizontalAdvance(caption_); }

// Returns the length taken along the caption's edge, w without a tab and w + 22 with one, for
// paintEvent to continue from.
int TXPPanel::PaintCaption(QPainter& p) {
    const int w = CaptionWidth(), h = height(), cw = width();
    const bool sideways = captionPos_ == cpLeft || captionPos_ == cpRight;
    if (!sideways) {
        const bool top = captionPos_ == cpTop;
        if (!showTab_) {
            TextOut(p, 2, top ? 1 : 0, caption_, FontColor, false);
            return w;
        }
        const int endY = top ? 2 : 0;
        p.drawImage(2, endY, TabEnd(false, top ? 0 : 2));
        const int y0 = top ? 3 : 0, y1 = top ? h : h - 3;
        // The pieces join without gaps: for w = 40 the left end covers columns 2 to 8, this bar 9
        // to 12, the text's white cell 13 to 52, the second bar 53 to 56 and the right end 57 to
        // 63.
        gdi::Fill(p, QRect(9, y0, 4, y1 - y0), clWhite);
        gdi::Fill(p, QRect(w + 13, y0, 4, y1 - y0), clWhite);
        const int lineY = top ? 2 : h - 3;
        gdi::Line(p, 9, lineY, w + 17, lineY, clBlack);
        p.drawImage(w + 17, endY, TabEnd(false, top ? 1 : 3));
        TextOut(p, 13, top ? 3 : 0, caption_, clBlack, true);
        return w + 22;
    }
    const bool left = captionPos_ == cpLeft;
    // ref is the origin of the turned text. On the left the text runs upwards, so with a tab and w
    // = 40 it goes from y = 53 up to 13; on the right it starts at 13 and runs down.
    QPoint ref = left ? QPoint(-2, w + 4) : QPoint(cw, 2);
    if (showTab_) {
        ref = left ? QPoint(cw - 14, w + 13) : QPoint(cw - 3, 13);
        const int endX = left ? cw - 14 : 0;
        p.drawImage(endX, 2, TabEnd(true, left ? 2 : 0));
        const int lineX = left ? cw - 15 : cw - 2;
        gdi::Line(p, lineX, 9, lineX, w + 17, clBlack);
        p.drawImage(endX, w + 17, TabEnd(true, left ? 3 : 1));
    }
    p.save();
    p.translate(ref);
    p.rotate(left ? -90 : 90);
    TextOut(p, 0, 0, caption_, showTab_ ? clBlack : FontColor, showTab_);
    p.restore();
    return showTab_ ? w + 22 : w;
}

void TXPPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    const int h = height(), cw = width();
    gdi::Fill(p, rect(), Color);
    const int e = PaintCaption(p);
    const bool sideways = captionPos_ == cpLeft || captionPos_ == cpRight;
    if (drawLines_) {
        for (const int at : {5, 7, 9, 11}) {
            if (sideways)
                gdi::Line(p, at, e + 11, at, h - 3, kGripColor);
            else
                gdi::Line(p, e + 11, at, cw - 3, at, kGripColor);
        }
        return;
    }
    // e is a length and is added to the margin of 2: a top tab with w = 40 returns 62, so the rest
    // starts at 64, just past the tab's last column 63.
    QRect rest(2, 2, cw - 2, h - 2);
    if (sideways)
        rest.setTop(rest.top() + e);
    else
        rest.setLeft(rest.left() + e);
    gdi::Fill(p, rest, Color);
}

bool PointInPanelCaption(TCaptionPos pos, bool showTab, int w, int cw, int h, int x, int y) {
    const bool sideways = pos == cpLeft || pos == cpRight;
    if (!showTab) {
        // QRect's corner points are inclusive, hence the - 1: w = 40 gives 2 to 41. isValid comes
        // first because contains can accept points in an inverted rectangle.
        const QRect r = sideways ? QRect(QPoint(2, 2), QPoint(cw - 1, 2 + w - 1))
                                 : QRect(QPoint(2, 2), QPoint(2 + w - 1, h - 1));
        return r.isValid() && r.contains(x, y);
    }
    QPolygon tab;
    // The outlines follow the tab that PaintCaption draws, wide side on the panel's edge. For
    // cpTop with w = 40 and h = 16 the corners are (2,16), (9,2), (57,2) and (64,16): (30,8) hits,
    // (3,3) misses beside the slant.
    switch (pos) {
        case cpTop:
            tab << QPoint(2, h) << QPoint(9, 2) << QPoint(w + 17, 2) << QPoint(w + 24, h);
            break;
        case cpBottom:
            tab << QPoint(2, 0) << QPoint(9, h - 3) << QPoint(w + 17, h - 3) << QPoint(w + 24, 0);
            break;
        case cpLeft:
            tab << QPoint(cw, 2) << QPoint(cw - 14, 9) << QPoint(cw - 14, w + 17)
                << QPoint(cw, w + 24);
            break;
        case cpRight:
            tab << QPoint(0, 2) << QPoint(14, 9) << QPoint(14, w + 17) << QPoint(0, w + 24);
            break;
    }
    return tab.containsPoint(QPoint(x, y), Qt::OddEvenFill);
}

bool PointInPanelCaption(const TXPPanel& panel, int x, int y) {
    return PointInPanelCaption(panel.CaptionPos(), panel.ShowTab(), panel.CaptionWidth(),
                               panel.width(), panel.height(), x, y);
}

TXPTransparentPanel::TXPTransparentPanel(QWidget* parent) : QWidget(parent) {}

void TXPTransparentPanel::SetShowBorder(bool value) {
    showBorder_ = value;
    update();
}

void TXPTransparentPanel::SetBorderColor(TColor color) {
    borderColor_ = color;
    update();
}

void TXPTransparentPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRect r = rect();
    if (showBorder_) {
        gdi::Frame(p, r, borderColor_);
        // Shrunk by one pixel so that the fill leaves the frame standing.
        r.adjust(1, 1, -1, -1);
    }
    if (!Transparent) gdi::Fill(p, r, Color);
}

TXPGradientPanel::TXPGradientPanel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TXPGradientPanel::SetBeginColor(TColor color) {
    begin_ = color;
    update();
}

void TXPGradientPanel::SetEndColor(TColor color) {
    end_ = color;
    update();
}

void TXPGradientPanel::SetGradientStyle(TGradientPanelStyle style) {
    if (style_ == style) return;
    style_ = style;
    update();
}

void TXPGradientPanel::PaintGradient(QPainter& p, const QRect& r) const {
    switch (style_) {
        case gsLeftToRight: {
            const TColor b = ColorToRGB(begin_), e = ColorToRGB(end_);
            // The difference is signed, so a channel may fall as well as rise: from 200 to 100 it
            // is 200 at i = 0 and 100 at i = 255.
            auto channel = [](unsigned from, unsigned to, int i) {
                return static_cast<int>(from) +
                       MulDiv(i, static_cast<int>(to) - static_cast<int>(from), 255);
            };
            // An empty rectangle would make a null row image with no scan line to write to.
            if (r.width() <= 0 || r.height() <= 0) break;
            // The bands of one row, repeated down the panel.
            QImage row(r.width(), 1, QImage::Format_RGB32);
            auto* line = reinterpret_cast<QRgb*>(row.scanLine(0));
            // Each band ends where the next begins and the last one ends at the width itself, so
            // there are no gaps and no write past the row. At width 512 band 10 covers x = 20 and
            // 21.
            for (int i = 0; i < 256; ++i) {
                const int x0 = MulDiv(i, r.width(), 256), x1 = MulDiv(i + 1, r.width(), 256);
                const QRgb c = qRgb(channel(GetRValue(b), GetRValue(e), i),
                                    channel(GetGValue(b), GetGValue(e), i),
                                    channel(GetBValue(b), GetBValue(e), i));
                for (int x = x0; x < x1; ++x) line[x] = c;
            }
            p.drawTiledPixmap(r, QPixmap::fromImage(row));
            break;
        }
        case gsTopToBottom: FillGradientRect(p, r, begin_, end_); break;
        case gsTopShadow: {
            const double ratios[] = {0, 0.6, 0.8, 0.95};
            // Four blended rows, one ratio each, lie above a plain end_ area; the height test
            // keeps them inside a lower panel.
            for (int y = 0; y < 4 && y < r.height(); ++y)
                gdi::Fill(p, QRect(r.left(), r.top() + y, r.width(), 1),
                          BlendColors(ColorToRGB(begin_), ColorToRGB(end_), ratios[y]));
            gdi::Fill(p, QRect(r.left(), r.top() + 4, r.width(), r.height() - 4), end_);
            break;
        }
    }
}

void TXPGradientPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintGradient(p, rect());
}

TXPBitmapPanel::TXPBitmapPanel(QWidget* parent) : QWidget(parent) {}

void TXPBitmapPanel::SetBitmap(const QImage& bitmap) {
    bitmap_ = bitmap;
    update();
}

void TXPBitmapPanel::SetTransparent(bool value) {
    if (transparent_ == value) return;
    transparent_ = value;
    update();
}

void TXPBitmapPanel::SetAlignment(TAlignment alignment) {
    if (alignment_ == alignment) return;
    alignment_ = alignment;
    update();
}

void TXPBitmapPanel::SetStretch(bool value) {
    if (stretch_ == value) return;
    stretch_ = value;
    update();
}

void TXPBitmapPanel::SetLayout(TTextLayout layout) {
    if (layout_ == layout) return;
    layout_ = layout;
    update();
}

// Unless stretched, the bitmap keeps its size and may stick out: 140 pixels centred in a width of
// 100 start at x = -20.
QRect TXPBitmapPanel::BitmapRect() const {
    if (stretch_) return rect();
    const int bw = bitmap_.width(), bh = bitmap_.height();
    const int x = alignment_ == taLeftJustify    ? 0
                  : alignment_ == taRightJustify ? width() - bw
                                                 : (width() - bw) / 2;
    const int y = layout_ == tlTop      ? 0
                  : layout_ == tlCenter ? (height() - bh) / 2
                                        : height() - bh + 1;
    return QRect(x, y, bw, bh);
}

void TXPBitmapPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!transparent_) gdi::Fill(p, rect(), Color);
    if (bitmap_.isNull()) return;
    QImage image = bitmap_;
    if (transparent_) {
        image = image.convertToFormat(QImage::Format_ARGB32);
        // Alpha is forced to full on both sides of the comparison, so only the colour counts.
        // scanLine detaches the copy, so bitmap_ keeps its pixels.
        const QRgb key = image.pixel(0, image.height() - 1) | 0xFF000000u;
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((line[x] | 0xFF000000u) == key) line[x] = 0;
        }
    }
    p.drawImage(BitmapRect(), image);
}

}  // namespace qev
