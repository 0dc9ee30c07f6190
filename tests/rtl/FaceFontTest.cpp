// Fonts by face name: an installed face is used as it is; a face this system lacks gets the
// first installed stand-in, at the point size asked for.
#include "rtl/draw/FaceFont.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>

namespace qev {
namespace {

TEST(FaceFont, AMissingFaceGetsTheFirstInstalledStandInAtTheSameSize) {
    struct Case {
        const char* face;
        int points;
    };
    const Case cases[] = {{"MS Sans Serif", 8},
                          {"Microsoft Sans Serif", 8},
                          {"Tahoma", 11},
                          {"DejaVu Sans", 9},
                          {"No Such Face Anywhere", 8}};
    QString standIn;
    for (const char* family : {"Liberation Sans", "DejaVu Sans"})
        if (standIn.isEmpty() && QFontDatabase::hasFamily(family)) standIn = family;
    ASSERT_FALSE(standIn.isEmpty()) << "the build installs fonts-liberation2 and fonts-dejavu-core";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        const QFontInfo shown(FaceFont(c.face, c.points));
        EXPECT_EQ(shown.family().toStdString(),
                  (QFontDatabase::hasFamily(c.face) ? QString(c.face) : standIn).toStdString());
        EXPECT_EQ(shown.pointSize(), c.points);
    }
}

}  // namespace
}  // namespace qev
