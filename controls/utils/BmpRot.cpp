/*
 * Copies the pixels one by one into a new image with swapped sides, by index for depths below 8
 * bits and as whole bytes otherwise.
 */
#include "controls/utils/BmpRot.h"

#include <cstring>

namespace qev {

QImage RotateBitmap90(const QImage& bitmap) {
    if (bitmap.isNull()) return {};
    const int w = bitmap.width(), h = bitmap.height();
    QImage out(h, w, bitmap.format());
    if (out.isNull()) return {};
    out.setColorTable(bitmap.colorTable());
    // The axes trade places, so the two resolutions do too.
    out.setDotsPerMeterX(bitmap.dotsPerMeterY());
    out.setDotsPerMeterY(bitmap.dotsPerMeterX());
    const int depth = bitmap.depth();
    // Several pixels share a byte here, so memcpy cannot move one alone.
    if (depth < 8) {
        out.fill(0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) out.setPixel(h - 1 - y, x, bitmap.pixelIndex(x, y));
        return out;
    }
    const int bytes = depth / 8;
    for (int y = 0; y < h; ++y) {
        const uchar* from = bitmap.constScanLine(y);
        for (int x = 0; x < w; ++x)
            std::memcpy(out.scanLine(x) + (h - 1 - y) * bytes, from + x * bytes,
                        static_cast<std::size_t>(bytes));
    }
    return out;
}

}  // namespace qev
