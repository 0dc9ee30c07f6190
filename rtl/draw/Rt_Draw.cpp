/*
 * Converts between TColor and Qt colours, fills gradients and recolours the colour tables of
 * indexed images. MulDiv supplies the rounding for both band edges and channel values. The replace
 * functions share ReplaceTableEntry, and colours pass through ColorToRGB first, so system colours
 * work as arguments.
 */
#include "rtl/draw/Rt_Draw.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <limits>

namespace qev {

std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
    if (c == 0) return -1;
    const std::int64_t p = static_cast<std::int64_t>(a) * b;
    const std::int64_t ap = std::llabs(p), ac = std::llabs(static_cast<std::int64_t>(c));
    // Rounds on the magnitudes and restores the sign afterwards, which sends halves away from
    // zero: -5 x 1 / 2 gives (5 + 1) / 2 = 3, then -3.
    std::int64_t q = (ap + ac / 2) / ac;
    if ((p < 0) != (c < 0)) q = -q;
    if (q > std::numeric_limits<std::int32_t>::max() ||
        q < std::numeric_limits<std::int32_t>::min())
        return -1;
    return static_cast<std::int32_t>(q);
}

QColor ToQColor(TColor color) {
    const TColor c = ColorToRGB(color);
    return QColor(static_cast<int>(GetRValue(c)), static_cast<int>(GetGValue(c)),
                  static_cast<int>(GetBValue(c)));
}

TColor FromQRgb(QRgb rgb) {
    return RGB(static_cast<unsigned>(qRed(rgb)), static_cast<unsigned>(qGreen(rgb)),
               static_cast<unsigned>(qBlue(rgb)));
}

void FillGradientRect(QPainter& painter, const QRect& rect, TColor beginColor, TColor endColor) {
    const TColor b = ColorToRGB(beginColor), e = ColorToRGB(endColor);
    const int h = rect.height();
    auto channel = [](unsigned from, unsigned to, int i) {
        // The signed casts let a channel fall as well as rise. Dividing by 255 makes the last band
        // hit the end colour exactly.
        return static_cast<int>(from) +
               MulDiv(i, static_cast<int>(to) - static_cast<int>(from), 255);
    };
    for (int i = 0; i < 256; ++i) {
        const int y0 = rect.top() + MulDiv(i, h, 256);
        const int y1 = rect.top() + MulDiv(i + 1, h, 256);
        // Below 256 rows some bands are empty: at height 100 band 0 runs from 0 to 0 and band 1
        // from 0 to 1. Each band starts where the one before ended, so no row is missed.
        if (y1 <= y0) continue;
        const QColor color(channel(GetRValue(b), GetRValue(e), i),
                           channel(GetGValue(b), GetGValue(e), i),
                           channel(GetBValue(b), GetBValue(e), i));
        painter.fillRect(QRect(rect.left(), y0, rect.width(), y1 - y0), color);
    }
}

namespace {

bool ReplaceTableEntry(QImage& bitmap, TColor from, TColor to) {
    // This is a copy, so a change takes effect only through setColorTable. The entry keeps its
    // alpha.
    QList<QRgb> table = bitmap.colorTable();
    const TColor f = ColorToRGB(from);
    for (qsizetype i = 0; i < table.size() && i < 256; ++i) {
        if (FromQRgb(table[i]) == f) {
            const QColor t = ToQColor(to);
            table[i] = qRgba(t.red(), t.green(), t.blue(), qAlpha(table[i]));
            bitmap.setColorTable(table);
            return true;
        }
    }
    return false;
}

}  // namespace

bool ReplacePaletteColor(QImage& bitmap, TColor from, TColor to) {
    return ReplaceTableEntry(bitmap, from, to);
}

bool ReplaceDIBColor(QImage& bitmap, TColor from, TColor to) {
    return ReplaceTableEntry(bitmap, from, to);
}

bool ReplaceBitmapColor(QImage& bitmap, TColor from, TColor to) {
    return ReplaceTableEntry(bitmap, from, to);
}

void MapBitmapToSystemColors(QImage& bitmap) {
    ReplaceBitmapColor(bitmap, RGB(191, 191, 191), clBtnFace);
    ReplaceBitmapColor(bitmap, RGB(192, 192, 192), clBtnFace);
    ReplaceBitmapColor(bitmap, RGB(128, 128, 128), clBtnShadow);
    ReplaceBitmapColor(bitmap, RGB(255, 0, 255), clWindow);
}

int GetScreenColorDepth() {
    // Screens belong to a QGuiApplication; a console program may have a plain QCoreApplication or
    // none.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 32;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 32;
}

}  // namespace qev
