// The pictures of the start page, drawn by the program itself: a 48 x 48 icon per task in the
// icon control's stored form, and the watermark behind the links.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace qev {

// The stored form of one icon image (a one-entry icon file at 32 bits with its mask).
[[nodiscard]] QByteArray IconDataOf(const QImage& image);
// The icon of a start-page control by its name; a plain tile for a name it does not know.
[[nodiscard]] QImage StartPageIconImage(const QString& name);
// The watermark: shades of grey around its top-left colour, so tinting it keeps the shading.
[[nodiscard]] QImage DrawnWatermark();

}  // namespace qev
