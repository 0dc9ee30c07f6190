// Fonts asked for by face name. Forms and bars keep the small fonts they were laid out for
// whatever the desktop's font is; most of those faces are not installed on Linux, so the
// nearest sans serif stands in at the same point size.
#pragma once

#include <QFont>
#include <QString>

namespace qev {

// The face at that point size; where it is missing "Liberation Sans", then "DejaVu Sans", then
// the system's sans serif.
[[nodiscard]] QFont FaceFont(const QString& face, int pointSize);

}  // namespace qev
