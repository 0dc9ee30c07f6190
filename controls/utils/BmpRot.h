// A bitmap turned a quarter clockwise: pixel (x, y) of a W x H image lands at (H - 1 - y, x) of
// an H x W image of the same format, colour table and resolution. The source is not touched;
// a null image gives a null image.
#pragma once

#include <QImage>

namespace qev {

[[nodiscard]] QImage RotateBitmap90(const QImage& bitmap);

}  // namespace qev
