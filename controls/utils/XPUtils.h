// Drawing helpers shared by the flat controls.
#pragma once

#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>

#include "rtl/SysColors.h"

class QWidget;

namespace qev {

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// Fills rect with a gradient from beginColor to endColor: left to right when horizontal, else
// top to bottom. Pixel i of n gets begin + round(i x (end - begin) / (n - 1)) per channel, ties
// to even; a rectangle one pixel across is the begin colour, an empty one draws nothing.
void GradientFillCanvas(QPainter& painter, const QRect& rect, TColor beginColor, TColor endColor,
                        bool horizontal);

// One line of text, vertically centred in rect, with a transparent background. "&" marks the
// next character as an accelerator ("&&" draws one "&"). The painter is left as it was.
void DrawAlignedText(QPainter& painter, const QRect& rect, const QString& text, const QFont& font,
                     TColor color, TAlignment alignment);

// The control and every parent up to its window are enabled; false for no control.
bool ControlTreeEnabled(const QWidget* control);

}  // namespace qev
