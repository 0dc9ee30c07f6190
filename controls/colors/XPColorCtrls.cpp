/*
 * Draws and runs three colour controls: a honeycomb of fixed colours, a luminance bar with a
 * pointer, and a hue/saturation field with a cross marker. Mouse and key handlers turn a position
 * or a step into a value and pass it to a setter. The setters for selection, luminance, hue and
 * saturation clamp the value, return early when nothing changes, and otherwise emit a signal and
 * ask for a repaint, so controls wired to each other settle instead of looping. The honeycomb's
 * geometry, hit test and key steps are free functions over a cell index, shared by painting and
 * input.
 */
#include "controls/colors/XPColorCtrls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <cstdlib>

#include "controls/colors/HlsColor.h"
#include "rtl/draw/Rt_Draw.h"

namespace qev {

namespace {

// The widest row spans x 3 to 185, which leaves three pixels on either side. The outermost ring of
// the selection mark, drawn three pixels outside a cell, needs that margin.
constexpr int kHexWidth = 188, kHexHeight = 204;

// In the default rounding mode ties go to the even number: 2.5 gives 2 and 3.5 gives 4.
int Round(double v) { return static_cast<int>(std::nearbyint(v)); }

// The table is written as RRGGBB while a TColor keeps red in the low byte, so 0x003366 becomes
// 0x663300. The argument must not exceed 0xFFFFFF, since the red part is not masked.
constexpr TColor Hex(unsigned rgb) { return RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// The row (0..12) of a colour cell and its place in the row.
void CellRow(int index, int& row, int& place) {
    // Rows grow from 7 cells to 13 in row 6 and shrink back to 7 in row 12, 127 in all. Index 70
    // is the first one past row 6, so it gives row 7, place 0. The loop has no upper bound of its
    // own, so the index must be that of a cell.
    row = 0;
    int first = 0;
    for (;; ++row) {
        const int count = row < 7 ? row + 7 : 13 - (row - 6);
        if (index < first + count) break;
        first += count;
    }
    place = index - first;
}

// The span is half open: x1 itself is not painted, and an empty or reversed span paints nothing.
void FillSpan(QPainter& p, int x0, int x1, int y, const QColor& c) {
    if (x1 > x0) p.fillRect(QRect(x0, y, x1 - x0, 1), c);
}

// A hexagon in a box at (x, y) of width e and height d with slopes c rows high.
void Hexagon(QPainter& p, int x, int y, int c, int d, int e, TColor color) {
    const QColor q = ToQColor(color);
    // Each step away from the tip widens the row by two pixels on either side, at the top and
    // bottom alike. With c 3, d 15 and e 14 the rows are 3, 7 and 11 pixels wide, then nine full
    // rows of 14 follow.
    for (int k = 0; k < c; ++k) {
        FillSpan(p, x + 2 * (c - k) - 1, x + e - 2 * (c - k), y + k, q);
        FillSpan(p, x + 2 * (c - k) - 1, x + e - 2 * (c - k), y + d - 1 - k, q);
    }
    for (int row = y + c; row <= y + d - c - 1; ++row) FillSpan(p, x, x + e, row, q);
}

// A line from a up to, not including, b.
void Line(QPainter& p, QPoint a, QPoint b, const QColor& c) {
    // Bresenham's method: error holds the distance from the ideal line, with dy kept negative, and
    // one pass may step in both directions. Because b is left out, the sides of a closed outline
    // can be joined without painting a corner twice.
    int x = a.x(), y = a.y();
    const int dx = std::abs(b.x() - x), dy = -std::abs(b.y() - y);
    const int sx = x < b.x() ? 1 : -1, sy = y < b.y() ? 1 : -1;
    int error = dx + dy;
    while (x != b.x() || y != b.y()) {
        p.fillRect(QRect(x, y, 1, 1), c);
        const int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y += sy;
        }
    }
}

// The points start at the lower left corner and go clockwise, so the first three sides are the
// left and the top ones and the last three the right and the bottom ones. Two colours therefore
// give a raised or sunken edge.
void Outline(QPainter& p, const std::array<QPoint, 6>& points, TColor first, TColor last) {
    for (int i = 0; i < 6; ++i)
        Line(p, points[i], points[(i + 1) % 6], ToQColor(i < 3 ? first : last));
}

bool IsLarge(int index) { return index == kHexWhite || index == kHexBlack; }

// The right and bottom edges are outside, so boxes that share an edge never both claim a point.
bool InBox(QPoint point, int left, int top, int right, int bottom) {
    return point.x() >= left && point.x() < right && point.y() >= top && point.y() < bottom;
}

// A filled triangle with its tip at (tip, y) and its base column at base, a rows above and below.
void Triangle(QPainter& p, int tip, int base, int y, int a, const QColor& c) {
    for (int k = -a; k <= a; ++k) {
        // The middle row runs the full width from tip to base and the outer rows shrink to the
        // base column alone. A height of 0 would divide by zero, so it takes the whole width; a
        // negative one skips the loop.
        const int from = a > 0 ? tip + (base - tip) * std::abs(k) / a : tip;
        FillSpan(p, from, base + 1, y + k, c);
    }
}

}  // namespace

const std::array<TColor, kHexCellCount>& HexCellColors() {
    // Row by row from the top left, in the order CellRow counts. The middle cell, index 63, is
    // 0xF8F8F8 rather than pure white, so white belongs only to the large cell.
    static const std::array<TColor, kHexCellCount> colors{
        Hex(0x003366), Hex(0x336699), Hex(0x3366CC), Hex(0x003399), Hex(0x000099), Hex(0x0000CC),
        Hex(0x000066), Hex(0x006666), Hex(0x006699), Hex(0x0099CC), Hex(0x0066CC), Hex(0x0033CC),
        Hex(0x0000FF), Hex(0x3333FF), Hex(0x333399), Hex(0x008080), Hex(0x009999), Hex(0x33CCCC),
        Hex(0x00CCFF), Hex(0x0099FF), Hex(0x0066FF), Hex(0x3366FF), Hex(0x3333CC), Hex(0x666699),
        Hex(0x339966), Hex(0x00CC99), Hex(0x00FFCC), Hex(0x00FFFF), Hex(0x33CCFF), Hex(0x3399FF),
        Hex(0x6699FF), Hex(0x6666FF), Hex(0x6600FF), Hex(0x6600CC), Hex(0x339933), Hex(0x00CC66),
        Hex(0x00FF99), Hex(0x66FFCC), Hex(0x66FFFF), Hex(0x66CCFF), Hex(0x99CCFF), Hex(0x9999FF),
        Hex(0x9966FF), Hex(0x9933FF), Hex(0x9900FF), Hex(0x006600), Hex(0x00CC00), Hex(0x00FF00),
        Hex(0x66FF99), Hex(0x99FFCC), Hex(0xCCFFFF), Hex(0xCCECFF), Hex(0xCCCCFF), Hex(0xCC99FF),
        Hex(0xCC66FF), Hex(0xCC00FF), Hex(0x9900CC), Hex(0x003300), Hex(0x008000), Hex(0x33CC33),
        Hex(0x66FF66), Hex(0x99FF99), Hex(0xCCFFCC), Hex(0xF8F8F8), Hex(0xFFCCFF), Hex(0xFF99FF),
        Hex(0xFF66FF), Hex(0xFF00FF), Hex(0xCC00CC), Hex(0x660066), Hex(0x336600), Hex(0x009900),
        Hex(0x66FF33), Hex(0x99FF66), Hex(0xCCFF99), Hex(0xFFFFCC), Hex(0xFFCCCC), Hex(0xFF99CC),
        Hex(0xFF66CC), Hex(0xFF33CC), Hex(0xCC0099), Hex(0x800080), Hex(0x333300), Hex(0x669900),
        Hex(0x99FF33), Hex(0xCCFF66), Hex(0xFFFF99), Hex(0xFFCC99), Hex(0xFF9999), Hex(0xFF6699),
        Hex(0xFF3399), Hex(0xCC3399), Hex(0x990099), Hex(0x666633), Hex(0x99CC00), Hex(0xCCFF33),
        Hex(0xFFFF66), Hex(0xFFCC66), Hex(0xFF9966), Hex(0xFF7C80), Hex(0xFF0066), Hex(0xD60093),
        Hex(0x993366), Hex(0x808000), Hex(0xCCCC00), Hex(0xFFFF00), Hex(0xFFCC00), Hex(0xFF9933),
        Hex(0xFF6600), Hex(0xFF5050), Hex(0xCC0066), Hex(0x660033), Hex(0x996633), Hex(0xCC9900),
        Hex(0xFF9900), Hex(0xCC6600), Hex(0xFF3300), Hex(0xFF0000), Hex(0xCC0000), Hex(0x990033),
        Hex(0x663300), Hex(0x996600), Hex(0xCC3300), Hex(0x993300), Hex(0x990000), Hex(0x800000),
        Hex(0xA50021)};
    return colors;
}

QPoint HexCellPosition(int index) {
    if (index == kHexWhite) return {3, 169};
    if (index == kHexBlack) return {kHexWidth - 32, 169};
    if (index <= HexGrey(0)) {
        // Grey indices run downwards from HexGrey(0), so the difference is the grey's number. Even
        // ones lie in the upper row and odd ones in the lower, half a cell to the right: grey 3
        // has m 1 and lies at (59, 186).
        const int g = HexGrey(0) - index, m = g / 2;
        return g % 2 == 0 ? QPoint(38 + 14 * m, 174) : QPoint(45 + 14 * m, 186);
    }
    int row = 0, place = 0;
    CellRow(index, row, place);
    // Each row starts 7 pixels, half a cell, further left down to row 6 at x 3, and below that
    // moves right again. Rows are 12 apart although cells are 15 high, so the slopes interlock.
    // Index 70 lies at (10, 87).
    if (row < 7) return {45 - 7 * row + 14 * place, 3 + 12 * row};
    const int j = row - 6;
    return {3 + 7 * j + 14 * place, 75 + 12 * j};
}

// Tests plain boxes instead of the hexagon shapes. A small cell's box is 12 high, the same as the
// row distance, so boxes of neighbouring rows meet without overlapping and each point has at most
// one cell.
int HexHitTest(QPoint point) {
    for (int i = 0; i < kHexCellCount; ++i) {
        const QPoint at = HexCellPosition(i);
        if (InBox(point, at.x(), at.y() + 1, at.x() + 14, at.y() + 13)) return i;
    }
    for (int g = 0; g < kHexGreyCount; ++g) {
        const QPoint at = HexCellPosition(HexGrey(g));
        if (InBox(point, at.x(), at.y() + 1, at.x() + 14, at.y() + 13)) return HexGrey(g);
    }
    for (int large : {kHexWhite, kHexBlack}) {
        const QPoint at = HexCellPosition(large);
        if (InBox(point, at.x(), at.y() + 3, at.x() + 28, at.y() + 26)) return large;
    }
    return kHexNone;
}

// Makes an arbitrary number a usable index: too large gives the last cell, -25 and below the last
// grey, and the unused gap from -9 to -4 gives no selection.
int HexClampIndex(int index) {
    if (index >= kHexCellCount) return kHexCellCount - 1;
    if (index <= -25) return HexGrey(kHexGreyCount - 1);
    if (index >= -9 && index <= -4) return kHexNone;
    return index;
}

// Left and Right walk one chain: the cells in order, white, the greys, black. Both ends hold
// still, and with nothing selected either key picks cell 0.
int HexKeyStep(int index, int key) {
    const int lastGrey = HexGrey(kHexGreyCount - 1);
    const auto left = [&] {
        if (index == kHexNone) return 0;
        if (index >= 0) return index == 0 ? 0 : index - 1;
        if (index == kHexWhite) return kHexCellCount - 1;
        if (index == HexGrey(0)) return kHexWhite;
        if (index == kHexBlack) return lastGrey;
        return index + 1;  // the grey before
    };
    const auto right = [&] {
        if (index == kHexNone) return 0;
        if (index >= 0) return index == kHexCellCount - 1 ? kHexWhite : index + 1;
        if (index == kHexWhite) return HexGrey(0);
        if (index == lastGrey) return kHexBlack;
        if (index == kHexBlack) return kHexBlack;
        return index - 1;  // the next grey
    };
    // The distances to the upper left and the lower right neighbour of an inner cell, which depend
    // on the row lengths. Cell 16 is row 2, place 1: up is 9 and leads to cell 7, down is 10 and
    // leads to cell 26.
    int up = 0, down = 0;
    if (index >= 0) {
        int row = 0, place = 0;
        CellRow(index, row, place);
        if (row < 7) {
            up = row + 7;
            down = row == 6 ? 13 : row + 8;
        } else {
            up = 14 - (row - 6);
            down = 13 - (row - 6);
        }
    }
    switch (key) {
        case Qt::Key_Left: return left();
        case Qt::Key_Right: return right();
        // Where the step would leave the honeycomb, and for white, black and the greys, Up acts as
        // Left and Down as Right. Down from the last row thus goes to the next cell and finally to
        // white.
        case Qt::Key_Up: return index >= 0 && index >= up ? index - up : left();
        case Qt::Key_Down:
            return index >= 0 && index + down < kHexCellCount ? index + down : right();
        default: return index;
    }
}

THexagonalColorControl::THexagonalColorControl(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(kHexWidth, kHexHeight);
}

// Puts the fixed size back after a move if something has changed it, since all cell positions are
// absolute pixels.
void THexagonalColorControl::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (size() != QSize(kHexWidth, kHexHeight)) resize(kHexWidth, kHexHeight);
}

// Mouse, keys and SetSelectedColor all end here. The clamp comes before the comparison, so an out
// of range index that lands on the present selection emits nothing.
void THexagonalColorControl::SetSelectionIndex(int index) {
    index = HexClampIndex(index);
    if (index == index_) return;
    index_ = index;
    emit changed();
    update();
}

TColor THexagonalColorControl::SelectedColor() const {
    if (index_ >= 0) return HexCellColors()[static_cast<std::size_t>(index_)];
    if (index_ == kHexWhite) return RGB(255, 255, 255);
    if (index_ <= HexGrey(0)) return HexGreyColor(HexGrey(0) - index_);
    return 0;
}

// Looks the colour up by exact match, cells before greys, and the first hit wins. A colour the
// honeycomb does not hold clears the selection, which also emits changed if something was
// selected.
void THexagonalColorControl::SetSelectedColor(TColor color) {
    int index = kHexNone;
    if (color == RGB(255, 255, 255)) {
        index = kHexWhite;
    } else if (color == 0) {
        index = kHexBlack;
    } else {
        for (int i = 0; i < kHexCellCount && index == kHexNone; ++i)
            if (HexCellColors()[static_cast<std::size_t>(i)] == color) index = i;
        for (int g = 0; g < kHexGreyCount && index == kHexNone; ++g)
            if (HexGreyColor(g) == color) index = HexGrey(g);
    }
    SetSelectionIndex(index);
}

void THexagonalColorControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    for (int i = 0; i < kHexCellCount; ++i) {
        const QPoint at = HexCellPosition(i);
        Hexagon(p, at.x(), at.y(), 3, 15, 14, HexCellColors()[static_cast<std::size_t>(i)]);
    }
    for (int g = 0; g < kHexGreyCount; ++g) {
        const QPoint at = HexCellPosition(HexGrey(g));
        Hexagon(p, at.x(), at.y(), 3, 15, 14, HexGreyColor(g));
    }
    // A black hexagon with a smaller one inset by a pixel on top leaves a black border, without
    // which the white cell would have no visible edge on a light background.
    for (const auto& [index, color] :
         {std::pair{kHexWhite, RGB(255, 255, 255)}, std::pair{kHexBlack, TColor(0)}}) {
        const QPoint at = HexCellPosition(index);
        Hexagon(p, at.x(), at.y(), 7, 31, 28, 0);
        Hexagon(p, at.x() + 1, at.y() + 1, 6, 29, 26, color);
    }
    // The mark comes last because its rings reach up to three pixels over the neighbouring cells,
    // which would otherwise paint over it.
    if (index_ == kHexNone) return;
    const QPoint at = HexCellPosition(index_);
    const int x = at.x(), y = at.y();
    const bool large = IsLarge(index_);
    const int c = large ? 7 : 3, d = large ? 31 : 15, e = large ? 27 : 14;
    const int f = y + d - c - 1, t = y + c, b = y + d, g = x + e / 2, r = x + e;
    constexpr TColor white = RGB(255, 255, 255), black = 0, silver = RGB(192, 192, 192);
    // Four nested rings: white one pixel outside the cell, black two outside, then a two-coloured
    // one on the cell's own edge and another three outside. The last two swap black and silver, so
    // the frame looks bevelled.
    Outline(p, {QPoint(x - 1, f), {x - 1, t}, {g, y - 1}, {r, t}, {r, f}, {g, b}}, white, white);
    Outline(p,
            {QPoint(x - 2, f + 1),
             {x - 2, t - 1},
             {g, y - 2},
             {r + 1, t - 1},
             {r + 1, f + 1},
             {g, b + 1}},
            black, black);
    Outline(p, {QPoint(x, f), {x, t}, {g, y}, {r - 1, t}, {r - 1, f}, {g, b - 1}}, black, silver);
    Outline(p,
            {QPoint(x - 3, f + 1),
             {x - 3, t - 1},
             {g, y - 3},
             {r + 2, t - 1},
             {r + 2, f + 1},
             {g, b + 2}},
            silver, black);
}

// A point between or beyond the cells leaves the selection as it was, so dragging off the
// honeycomb keeps the last cell touched.
void THexagonalColorControl::HitAt(QPoint point) {
    const int index = HexHitTest(point);
    hit_ = index != kHexNone;
    if (hit_) SetSelectionIndex(index);
}

void THexagonalColorControl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    tracking_ = true;
    HitAt(event->position().toPoint());
}

void THexagonalColorControl::mouseMoveEvent(QMouseEvent* event) {
    if (tracking_) HitAt(event->position().toPoint());
}

void THexagonalColorControl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !tracking_) return;
    tracking_ = false;
    // Sent once for each press and release, even if the pointer ended up off the cells; changed
    // has already reported the selections made on the way.
    emit clicked();
}

// Qt sends this in place of the second press, so tracking_ stays false and the release that
// follows emits no further clicked.
void THexagonalColorControl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    HitAt(event->position().toPoint());
    emit doubleClicked();
}

void THexagonalColorControl::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down)
        return QWidget::keyPressEvent(event);
    SetSelectionIndex(HexKeyStep(index_, key));
}

void THexagonalColorControl::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void THexagonalColorControl::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

TLuminationColorControl::TLuminationColorControl(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // The width just holds the bar, a gap of three pixels and the arrow's arrowSize_ + 1 columns.
    // The height leaves 256 rows between the arrow margins, one for each luminance.
    resize(barWidth_ + arrowSize_ + 4, 2 * arrowSize_ + 256);
}

void TLuminationColorControl::SetArrowSize(int size) {
    if (size == arrowSize_) return;
    arrowSize_ = size;
    update();
}

// Changes only what is drawn: the luminance stays and no signal is sent.
void TLuminationColorControl::SetBarColor(TColor color) {
    if (color == barColor_) return;
    barColor_ = color;
    update();
}

void TLuminationColorControl::SetBarWidth(int width) {
    if (width == barWidth_) return;
    barWidth_ = width;
    update();
}

void TLuminationColorControl::SetLumination(int value) {
    value = std::clamp(value, 0, 255);
    if (value == lumination_) return;
    lumination_ = value;
    emit changed();
    update();
}

// The margins of arrowSize_ above and below let the arrow stay whole at both ends. At the initial
// height, luminance 0 is at row arrowSize_ + 255 and luminance 255 at row arrowSize_.
int TLuminationColorControl::PointerRow() const {
    const int h = height() - 2 * arrowSize_;
    return h + arrowSize_ - Round(h * lumination_ / 256.0) - 1;
}

// The inverse of PointerRow. Rows in the margins give values outside 0 to 255, which SetLumination
// clamps. With no room between the margins the present value comes back, so a click changes
// nothing and the division is avoided.
int TLuminationColorControl::LuminationAt(int y) const {
    const int h = height() - 2 * arrowSize_;
    if (h <= 0) return lumination_;
    return Round((height() - y - arrowSize_ - 1) * 256.0 / h);
}

void TLuminationColorControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int H = height(), A = arrowSize_, W = barWidth_;
    // Resolved at each paint, so a system colour set as the bar colour follows the present scheme.
    const TColor bar = ColorToRGB(barColor_);
    const auto band = [&](int top, int bottom, TColor begin, TColor end) {
        const int n = bottom - top;
        for (int i = 0; i < n; ++i) {
            const auto mix = [&](unsigned b, unsigned e) {
                // The difference is taken signed because a channel may fall as well as rise.
                // Dividing by n - 1 makes the first row exactly begin and the last exactly end.
                return static_cast<unsigned>(
                    static_cast<int>(b) +
                    MulDiv(i, static_cast<int>(e) - static_cast<int>(b), n - 1));
            };
            const TColor c =
                RGB(mix(GetRValue(begin), GetRValue(end)), mix(GetGValue(begin), GetGValue(end)),
                    mix(GetBValue(begin), GetBValue(end)));
            p.fillRect(QRect(0, top + i, W, 1), ToQColor(c));
        }
    };
    // White at the top runs to the bar colour in the middle and on to black at the bottom.
    band(A, H / 2, RGB(255, 255, 255), bar);
    band(H / 2, H - A, bar, 0);
    const int y = PointerRow();
    Triangle(p, W + 3, W + 3 + A, y, A, Qt::black);
    // Without focus a grey triangle inside the black one leaves just an outline; a solid black
    // arrow shows the focus.
    if (!hasFocus()) Triangle(p, W + 4, W + 2 + A, y, A - 2, QColor(127, 127, 127));
}

void TLuminationColorControl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    tracking_ = true;
    SetLumination(LuminationAt(event->position().toPoint().y()));
}

void TLuminationColorControl::mouseMoveEvent(QMouseEvent* event) {
    // Qt keeps sending moves to this control while the button is down, so y may lie far outside
    // it; the clamp then holds the pointer at an end.
    if (tracking_) SetLumination(LuminationAt(event->position().toPoint().y()));
}

void TLuminationColorControl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) tracking_ = false;
}

void TLuminationColorControl::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
        // Steps past an end are cut by the clamp: 252 goes up to 255, not 260.
        case Qt::Key_Up: SetLumination(lumination_ + 8); break;
        case Qt::Key_Right:
        case Qt::Key_Down: SetLumination(lumination_ - 8); break;
        default: QWidget::keyPressEvent(event);
    }
}

void TLuminationColorControl::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void TLuminationColorControl::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

THueSaturationColorControl::THueSaturationColorControl(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    resize(256, 256);
    // A hidden widget gets its resize event only when it is shown, so the image is built here to
    // exist from the start.
    RebuildField();
}

void THueSaturationColorControl::SetHue(int value) {
    value = std::clamp(value, 0, 255);
    if (value == hue_) return;
    hue_ = value;
    emit hueChanged();
    update();
}

// Hue and saturation have a signal each, so a listener can follow one without the other.
void THueSaturationColorControl::SetSaturation(int value) {
    value = std::clamp(value, 0, 255);
    if (value == saturation_) return;
    saturation_ = value;
    emit saturationChanged();
    update();
}

// The image depends on the size alone, at a fixed luminance of 128, so choosing a colour only
// moves the marker over it and needs no rebuild.
void THueSaturationColorControl::RebuildField() {
    const int W = width(), H = height();
    // At least one pixel each way, so that paintEvent has a valid image even at zero size.
    field_ = QImage(std::max(W, 1), std::max(H, 1), QImage::Format_RGB32);
    if (W <= 0 || H <= 0) return;
    std::vector<int> hues(static_cast<std::size_t>(W));
    // Worked out once, since the hues are the same in each row. At width 256 a column's number is
    // its hue; HlsToRgb wraps at 240, so the columns beyond that start again with the hues from
    // the left edge.
    for (int a = 0; a < W; ++a) hues[static_cast<std::size_t>(a)] = Round(a * 256.0 / W);
    for (int i = 0; i < H; ++i) {
        // Saturation grows upwards, with 0 in the bottom row.
        const int s = Round((H - i - 1) * 256.0 / H);
        auto* line = reinterpret_cast<QRgb*>(field_.scanLine(i));
        for (int a = 0; a < W; ++a) {
            const TColor c = HlsToRgb(hues[static_cast<std::size_t>(a)], 128, s);
            line[a] = qRgb(static_cast<int>(GetRValue(c)), static_cast<int>(GetGValue(c)),
                           static_cast<int>(GetBValue(c)));
        }
    }
}

void THueSaturationColorControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    RebuildField();
}

void THueSaturationColorControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, field_);
    const int W = width(), H = height();
    // The inverse of PickAt, so the marker centres on the pixel that was clicked when the field is
    // 256 by 256.
    const int x = Round(hue_ * W / 256.0), y = H - Round(saturation_ * H / 256.0) - 1;
    const QColor c = ToQColor(hasFocus() ? clBtnText : clBtnHighlight);
    const auto box = [&](int l, int t, int r, int b) { p.fillRect(QRect(l, t, r - l, b - t), c); };
    // Four bars around the point, left, top, right and bottom, with a gap in the middle that keeps
    // the chosen colour visible.
    box(x - 9, y - 1, x - 4, y + 2);
    box(x - 1, y - 9, x + 2, y - 4);
    box(x + 5, y - 1, x + 10, y + 2);
    box(x - 1, y + 4, x + 2, y + 10);
}

void THueSaturationColorControl::PickAt(QPoint point) {
    const int W = width(), H = height();
    if (W <= 0 || H <= 0) return;
    // The hue goes first, so a listener to hueChanged still sees the old saturation when a drag
    // changes both. Points outside the field are clamped by the setters.
    SetHue(Round(point.x() * 256.0 / W));
    SetSaturation(Round((H - point.y() - 1) * 256.0 / H));
}

void THueSaturationColorControl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    tracking_ = true;
    PickAt(event->position().toPoint());
}

void THueSaturationColorControl::mouseMoveEvent(QMouseEvent* event) {
    if (tracking_) PickAt(event->position().toPoint());
}

void THueSaturationColorControl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) tracking_ = false;
}

void THueSaturationColorControl::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        // Left and Right move along the hue and Up and Down along the saturation, as the marker
        // does. The hue stops at 0 and 255 instead of going round.
        case Qt::Key_Left: SetHue(hue_ - 8); break;
        case Qt::Key_Right: SetHue(hue_ + 8); break;
        case Qt::Key_Up: SetSaturation(saturation_ + 8); break;
        case Qt::Key_Down: SetSaturation(saturation_ - 8); break;
        default: QWidget::keyPressEvent(event);
    }
}

void THueSaturationColorControl::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void THueSaturationColorControl::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

}  // namespace qev
