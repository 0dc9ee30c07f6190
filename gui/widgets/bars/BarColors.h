// The colours bars are drawn in: the flat-control palette shared with the rest of the program.
#pragma once

#include <QColor>

namespace qev::bars {

struct BarColors {
    static QColor Face() { return QColor(212, 208, 200); }
    static QColor HotFace() { return QColor(182, 189, 210); }
    static QColor PressedFace() { return QColor(133, 146, 181); }
    static QColor HotFrame() { return QColor(10, 36, 106); }
    static QColor Shadow() { return QColor(128, 128, 128); }
    static QColor Text() { return QColor(0, 0, 0); }
    static QColor GrayText() { return QColor(128, 128, 128); }
    static QColor CaptionText() { return QColor(255, 255, 255); }
    static QColor FrameBorder() { return QColor(128, 128, 128); }
};

}  // namespace qev::bars
