// Device-context style painting over QPainter: rectangles exclude their right and bottom edges
// and lines leave out their end point, so coordinates read as in the classic drawing functions.
#pragma once

#include <QPainter>
#include <QRect>

#include "rtl/SysColors.h"
#include "rtl/draw/Rt_Draw.h"

namespace qev::gdi {

inline void Fill(QPainter& p, const QRect& r, TColor color) {
    if (r.width() > 0 && r.height() > 0) p.fillRect(r, ToQColor(color));
}

// A one-pixel frame on the outermost pixels of r.
inline void Frame(QPainter& p, const QRect& r, TColor color) {
    if (r.width() <= 0 || r.height() <= 0) return;
    const QColor c = ToQColor(color);
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
    p.fillRect(QRect(r.left(), r.top() + r.height() - 1, r.width(), 1), c);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), c);
    p.fillRect(QRect(r.left() + r.width() - 1, r.top(), 1, r.height()), c);
}

// The frame in pen, the inside in brush.
inline void Rectangle(QPainter& p, const QRect& r, TColor pen, TColor brush) {
    Fill(p, r.adjusted(1, 1, -1, -1), brush);
    Frame(p, r, pen);
}

// A horizontal or vertical line from (x0, y0) up to, not including, (x1, y1).
inline void Line(QPainter& p, int x0, int y0, int x1, int y1, TColor color) {
    const QColor c = ToQColor(color);
    if (y0 == y1) {
        const int from = x1 < x0 ? x1 + 1 : x0, to = x1 < x0 ? x0 + 1 : x1;
        if (to > from) p.fillRect(QRect(from, y0, to - from, 1), c);
    } else if (x0 == x1) {
        const int from = y1 < y0 ? y1 + 1 : y0, to = y1 < y0 ? y0 + 1 : y1;
        if (to > from) p.fillRect(QRect(x0, from, 1, to - from), c);
    } else {
        p.save();
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(c);
        p.drawLine(x0, y0, x1, y1);
        p.restore();
    }
}

}  // namespace qev::gdi
