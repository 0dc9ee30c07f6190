/*
 * Feeds icon data built in memory to the icon control and checks the size it takes, the decoded
 * pixels, how it blends over its parent, and that writing gives back the bytes that were read.
 * Broken variants of the data must throw and leave the previous icon untouched.
 */
#include <QImage>
#include <QPalette>

#include <gtest/gtest.h>

#include "controls/icon/XPIcon.h"
#include "support/IconFixture.h"

namespace {

using qev::TXPIcon;
using qevtest::IconFileBytes;

TEST(XPIcon, TakesItsImageSizeWhateverTheBoundsAndWritesBackWhatItRead) {
    TXPIcon icon;
    EXPECT_EQ(icon.size(), QSize(16, 16));
    EXPECT_TRUE(icon.WriteData().isEmpty());
    const QByteArray data = IconFileBytes(48, 48, [](int, int) { return qRgba(1, 2, 3, 255); });
    // The parts are the file header, one directory entry, the bitmap header, four bytes per pixel
    // and the one-bit mask. A mask row of 48 bits needs 6 bytes and is padded to 8.
    ASSERT_EQ(data.size(), 6 + 16 + 40 + 48 * 48 * 4 + 48 * 8);
    icon.ReadData(data);
    // The position is accepted, but the requested 100 x 100 gives way to the image size.
    icon.setGeometry(5, 6, 100, 100);
    EXPECT_EQ(icon.geometry(), QRect(5, 6, 48, 48));
    EXPECT_EQ(icon.WriteData(), data);
    icon.ReadData(QByteArray());  // empty data changes nothing
    EXPECT_EQ(icon.WriteData(), data);
}

TEST(XPIcon, PremultipliesAndTurnsBottomUpRowsRightWayUp) {
    TXPIcon icon;
    // The function is asked for pixels as seen, with row 0 on top, while the data stores the
    // bottom row first. Different colours in the two rows would reveal a missing flip.
    icon.ReadData(IconFileBytes(2, 2, [](int x, int y) {
        if (y == 0) return x == 0 ? qRgba(200, 100, 50, 128) : qRgba(200, 100, 50, 0);
        return qRgba(9, 8, 7, 255);
    }));
    const QImage& image = icon.Image();
    // Each channel is scaled by alpha: 200 * 128 / 255 is about 100. With alpha 0 nothing of the
    // colour is left.
    EXPECT_EQ(image.pixel(0, 0), qRgba(100, 50, 25, 128));  // stays premultiplied
    EXPECT_EQ(image.pixel(1, 0), qRgba(0, 0, 0, 0));
    EXPECT_EQ(image.pixel(0, 1), qRgba(9, 8, 7, 255));
}

TEST(XPIcon, BlendsOverWhatLiesBeneath) {
    QWidget parent;
    parent.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(255, 0, 0));
    parent.setPalette(palette);
    parent.resize(20, 20);
    TXPIcon icon(&parent);
    icon.ReadData(IconFileBytes(3, 1, [](int x, int) {
        return x == 0   ? qRgba(0, 0, 255, 255)
               : x == 1 ? qRgba(0, 0, 255, 0)
                        : qRgba(0, 0, 255, 128);
    }));
    // The parent is grabbed, not the icon, so that the red beneath is part of the picture. At
    // alpha 128 the red keeps 255 - 128 = 127.
    const QImage shown = parent.grab().toImage();
    EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(shown.pixel(1, 0), qRgb(255, 0, 0));
    const QColor half = shown.pixelColor(2, 0);
    EXPECT_NEAR(half.red(), 127, 1);
    EXPECT_NEAR(half.blue(), 128, 1);
}

TEST(XPIcon, RefusesDataItCannotShowAndKeepsItsImage) {
    TXPIcon icon;
    const QByteArray good = IconFileBytes(4, 4, [](int, int) { return qRgba(1, 1, 1, 255); });
    icon.ReadData(good);
    // Ten bytes end inside the directory entry, which follows the 6-byte header. The stored height
    // counts pixel rows and mask rows together, so it is twice the visible height and cannot be
    // odd.
    const struct {
        const char* name;
        QByteArray data;
    } rows[] = {
        {"cut inside the directory", good.left(10)},
        {"shorter than its image", good.left(good.size() - 20)},
        {"24 bits", IconFileBytes(
                        4, 4, [](int, int) { return 0u; }, 0, 24)},
        {"odd stored height", IconFileBytes(
                                  4, 4, [](int, int) { return 0u; }, 7)},
        {"negative stored height", IconFileBytes(
                                       4, 4, [](int, int) { return 0u; }, -8)},
        {"too wide", IconFileBytes(300, 1, [](int, int) { return 0u; })},
        {"no width", IconFileBytes(0, 4, [](int, int) { return 0u; })},
    };
    // A failed read must change neither the bytes, nor the size, so the data has to be checked
    // before anything is replaced.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_THROW(icon.ReadData(row.data), qev::EIconDataError);
        EXPECT_EQ(icon.WriteData(), good);
        EXPECT_EQ(icon.size(), QSize(4, 4));
    }
    // A count that claims more than the stream holds.
    QByteArray lying = good;
    // These are the two low bytes of the image size in the directory entry, which then claims
    // 65535 bytes.
    lying[14] = static_cast<char>(0xFF);
    lying[15] = static_cast<char>(0xFF);
    EXPECT_THROW(icon.ReadData(lying), qev::EIconDataError);
}

}  // namespace
