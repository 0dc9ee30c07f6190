/*
 * Checks how the icon library numbers its images and where it finds them, using a temporary System
 * folder filled per test. A test first writes the icon files it needs, then builds a library on
 * that folder, adds kinds to it and looks at the indexes and pixels that come out. The small and
 * the large list share one numbering, so they must keep the same length whatever is added.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "gui/widgets/images/IconLibrary.h"
#include "support/IconFixture.h"

namespace {

using qev::TIconLibrary;

// An opaque colour with three different channels, so that a swapped channel or a blend with
// another picture shows in a comparison.
constexpr QRgb kMarker = qRgba(17, 201, 83, 255);

// A System folder (with or without DocumentIcons) and stand-ins for the program and a server.
struct Install {
    // The two files hold only text, so no picture can come from them; the server matters because
    // AddIcon refuses a module that does not exist. The temporary folder removes everything when
    // the object goes.
    Install() {
        system = dir.path() + "/System";
        QDir().mkpath(system);
        program = (dir.path() + "/qev").toStdString();
        server = (system + "/Sketch.so").toStdString();
        std::ofstream(program) << "program";
        std::ofstream(server) << "server";
    }
    void Icon(const QString& folder, const QString& file, const QByteArray& bytes) const {
        QDir().mkpath(system + "/" + folder);
        // A failed assertion here leaves only this function, so the test itself runs on and
        // reports more failures.
        ASSERT_TRUE(qevtest::WriteBytes(system + "/" + folder + "/" + file, bytes));
    }
    TIconLibrary Library() const { return TIconLibrary(system.toStdString(), program); }

    QTemporaryDir dir;
    QString system;
    std::string program, server;
};

TEST(IconLibrary, StartsWithTheArrowAndFourImagesPerBuiltInKind) {
    Install install;
    const TIconLibrary icons = install.Library();
    EXPECT_EQ(icons.SmallImages().size(), 25u);
    EXPECT_EQ(icons.LargeImages().size(), 25u);
    EXPECT_EQ(icons.OverlayIndex(), 0);
    const char* kinds[] = {"Unknown", "Folder", "RecycleBin", "DESKTOP", "DATABASE", "WORKSTATION"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(kinds[i]);
        // One arrow and six kinds of four images make 25. A kind's first index is 1 + 4 x its
        // position; the first flag, the arrow, adds 1 and the second, fading, adds 2, so the faded
        // DATABASE without the arrow is 1 + 16 + 2 = 19.
        EXPECT_EQ(icons.ImageIndexOf(kinds[i], false, false), 1 + 4 * i);
        EXPECT_EQ(icons.ImageIndexOf(kinds[i], true, false), 2 + 4 * i);
        EXPECT_EQ(icons.ImageIndexOf(kinds[i], false, true), 3 + 4 * i);
        EXPECT_EQ(icons.ImageIndexOf(kinds[i], true, true), 4 + 4 * i);
    }
    EXPECT_EQ(icons.ImageIndexOf("folder", false, false), 5);
    // An unknown kind gives the plain image of "Unknown", even with both flags set.
    EXPECT_EQ(icons.ImageIndexOf("NoSuchKind", true, true), 1);
    for (const QImage& image : icons.SmallImages()) EXPECT_EQ(image.size(), QSize(16, 16));
    for (const QImage& image : icons.LargeImages()) EXPECT_EQ(image.size(), QSize(32, 32));
    // The built-in kinds are distinct pictures.
    EXPECT_NE(icons.SmallImages()[1], icons.SmallImages()[5]);
}

TEST(IconLibrary, AnIconFileInDocumentIconsIsFoundIgnoringCaseAndGivesFourVariants) {
    Install install;
    install.Icon("documenticons", "sketchicon.ico", qevtest::SolidIcon(32, kMarker));
    TIconLibrary icons = install.Library();
    ASSERT_TRUE(icons.AddIcon("SKETCH", "SKETCHICON", true, install.server));
    const int plain = icons.ImageIndexOf("sketch", false, false);
    // The next free index after the 25 built-in images; the four variants take 25 to 28.
    EXPECT_EQ(plain, 25);
    EXPECT_EQ(icons.ImageIndexOf("Sketch", true, true), 28);
    EXPECT_EQ(icons.SmallImages().size(), 29u);
    EXPECT_EQ(icons.LargeImages().size(), 29u);
    for (const bool large : {false, true}) {
        const QImage image = icons.GetIcon(plain, large).toImage();
        // Near the top in the middle, which the arrow does not reach, so the plain colour must
        // come through scaling unchanged.
        EXPECT_EQ(image.pixel(image.width() / 2, 2), kMarker);
        // The arrow lies over the bottom-left corner only.
        const QImage arrow = icons.GetIcon(plain + 1, large).toImage();
        const int s = image.width();
        // For the small image these two points are (14, 1) at the top right and (3, 12) at the
        // bottom left.
        EXPECT_EQ(arrow.pixel(s - 2, 1), kMarker);
        EXPECT_NE(arrow.pixel(3, s - 4), kMarker);
    }
    // Faded toward white at 150 of 255: 17 -> 17 + (255 - 17) x 150 / 255.
    const QColor faded = icons.GetIcon(plain + 2, false).toImage().pixelColor(8, 2);
    // 238 x 150 / 255 = 140, so red becomes 157, and green 201 + 31 = 232. The tolerance of 1
    // leaves room for rounding.
    EXPECT_NEAR(faded.red(), 17 + (255 - 17) * 150 / 255, 1);
    EXPECT_NEAR(faded.green(), 201 + (255 - 201) * 150 / 255, 1);
    // There are 29 images, so index 99 is past the end and gives a null icon instead of failing.
    EXPECT_TRUE(icons.GetIcon(99, false).isNull());
}

TEST(IconLibrary, FadingKeepsTransparencyAndSmallIconsStillFillTheLargeList) {
    Install install;
    // Left half opaque black, right half fully transparent, and only in the size of 16.
    install.Icon("DocumentIcons", "HALF.ICO", qevtest::IconFileBytes(16, 16, [](int x, int) {
                     return x < 8 ? qRgba(0, 0, 0, 255) : qRgba(0, 0, 0, 0);
                 }));
    TIconLibrary icons = install.Library();
    ASSERT_TRUE(icons.AddIcon("Half", "HALF", true, install.server));
    const QImage faded = icons.GetIcon(icons.ImageIndexOf("Half", false, true), false).toImage();
    // Black fades to 0 + 255 x 150 / 255 = 150 and stays opaque, while a transparent pixel must
    // not turn into a pale one.
    EXPECT_NEAR(faded.pixelColor(2, 2).red(), 150, 1);
    EXPECT_EQ(faded.pixelColor(2, 2).alpha(), 255);
    EXPECT_EQ(qAlpha(faded.pixel(12, 2)), 0);
    EXPECT_EQ(icons.LargeImages().size(), icons.SmallImages().size());
}

TEST(IconLibrary, WhatIsNotRegistered) {
    Install install;
    install.Icon("DocumentIcons", "SKETCHICON.ICO", qevtest::SolidIcon(32, kMarker));
    TIconLibrary icons = install.Library();
    // No such module: nothing at all.
    EXPECT_FALSE(
        icons.AddIcon("Gone", "SKETCHICON", true, install.system.toStdString() + "/Gone.so"));
    EXPECT_EQ(icons.ImageIndexOf("Gone", false, false), 1);
    EXPECT_EQ(icons.SmallImages().size(), 25u);
    // A known kind, in any case, adds no images either.
    EXPECT_FALSE(icons.AddIcon("folder", "SKETCHICON", true, install.server));
    EXPECT_EQ(icons.SmallImages().size(), 25u);
    EXPECT_EQ(icons.ImageIndexOf("Folder", false, false), 5);
}

TEST(IconLibrary, WithoutVariantsAllFourAreThePlainImage) {
    Install install;
    TIconLibrary icons = install.Library();
    ASSERT_TRUE(icons.AddIcon("Plain", "NOTANYWHERE", false, install.server));
    const int plain = icons.ImageIndexOf("Plain", false, false);
    EXPECT_EQ(icons.ImageIndexOf("Plain", true, true), plain);
    // Only one image is added, and every combination of flags leads to it.
    EXPECT_EQ(icons.SmallImages().size(), 26u);
    // Found nowhere: the program's main icon; a server's kind never gets the program's artwork.
    EXPECT_EQ(icons.LoadIcon(install.server, "NOTANYWHERE"),
              icons.LoadIcon(install.program, "MAINICON"));
    EXPECT_EQ(icons.LoadIcon(install.server, "FOLDER"),
              icons.LoadIcon(install.program, "MAINICON"));
    // The program does have its own folder picture, so the equality above comes from the rule for
    // servers and not from a picture that is lacking.
    EXPECT_NE(icons.LoadIcon(install.program, "FOLDER"),
              icons.LoadIcon(install.program, "MAINICON"));
}

}  // namespace
