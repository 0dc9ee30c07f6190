/*
 * Hands Qt an ordered family list, so its font matching picks the substitute when the face is
 * missing.
 */
#include "rtl/draw/FaceFont.h"

#include <QStringList>

namespace qev {

QFont FaceFont(const QString& face, int pointSize) {
    QFont font;
    font.setFamilies(QStringList{face} << "Liberation Sans" << "DejaVu Sans" << "Sans Serif");
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(pointSize);
    return font;
}

}  // namespace qev
