// Drawing helpers over QPainter and QImage with the rounding of the classic device-context
// functions. Rectangles exclude their right and bottom edges, as QRect(x, y, width, height).
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <cstdint>

#include "rtl/SysColors.h"

namespace qev {

// a x b / c with the 64-bit product rounded to the nearest (halves away from zero); -1 when c
// is 0 or the result leaves the 32-bit range.
std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c);

QColor ToQColor(TColor color);  // system colours resolved
TColor FromQRgb(QRgb rgb);

// 256 bands from top to bottom, band i from top + MulDiv(i, h, 256) to top + MulDiv(i + 1, h, 256)
// in the colour begin + MulDiv(i, end - begin, 255) per channel, each filled solid.
void FillGradientRect(QPainter& painter, const QRect& rect, TColor beginColor, TColor endColor);

// A bitmap's colour table lives in the QImage (indexed formats). Each replaces the first entry
// equal to from (alpha ignored) by to; an image without a colour table is left alone.
bool ReplacePaletteColor(QImage& bitmap, TColor from, TColor to);
bool ReplaceDIBColor(QImage& bitmap, TColor from, TColor to);
// Both of the above; the palette and the colour table are one table here, so it is replaced once.
bool ReplaceBitmapColor(QImage& bitmap, TColor from, TColor to);
// RGB(191,191,191) and RGB(192,192,192) become the button face, RGB(128,128,128) the button
// shadow, RGB(255,0,255) the window colour.
void MapBitmapToSystemColors(QImage& bitmap);

// Bits per pixel of the primary screen, 32 when there is none.
int GetScreenColorDepth();

}  // namespace qev
