/*
 * Pins the exact arithmetic of the drawing helpers by painting into small in-memory images and
 * reading pixels back. MulDiv comes first because the gradient test uses it to work out which band
 * owns each row, so a change in rounding would move both the picture and the expectation. The
 * palette test instead edits a colour table and checks which entries were replaced.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "rtl/draw/Rt_Draw.h"

namespace {

using namespace qev;

TEST(Drawing, MulDivRoundsHalvesAwayFromZero) {
    // Each row is a, b, c and the result. 13*10/256 is 0.508 and gives 1, while 7*-3/2 is -10.5
    // and gives -11. A zero divisor and a result beyond 32 bits both give -1.
    const std::tuple<int, int, int, int> cases[] = {
        {1, 1, 2, 1},       {-1, 1, 2, -1},         {3, 1, 2, 2},
        {5, 10, 256, 0},    {13, 10, 256, 1},       {1, 10, 0, -1},
        {255, 10, 256, 10}, {2147483647, 2, 1, -1}, {7, -3, 2, -11},
    };
    for (const auto& [a, b, c, r] : cases)
        EXPECT_EQ(MulDiv(a, b, c), r) << a << "*" << b << "/" << c;
}

TEST(Drawing, GradientBandsFollowTheRounding) {
    QImage image(4, 10, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter p(&image);
        FillGradientRect(p, QRect(0, 0, 4, 10), RGB(0, 0, 0), RGB(255, 0, 100));
    }
    // Row y is painted last by the highest band i with MulDiv(i, 10, 256) <= y; band i has red = i.
    for (int y = 0; y < 10; ++y) {
        int last = -1;
        // For row 0 the test picks band 12, as MulDiv(12, 10, 256) is 0 and MulDiv(13, 10, 256) is
        // 1; blue is then MulDiv(12, 100, 255) = 5. Row 9 ends at band 243, so ten rows never show
        // the end colour.
        for (int i = 0; i < 256; ++i)
            if (MulDiv(i, 10, 256) <= y && MulDiv(i + 1, 10, 256) > y) last = i;
        ASSERT_GE(last, 0);
        EXPECT_EQ(qRed(image.pixel(2, y)), last) << y;
        EXPECT_EQ(qBlue(image.pixel(2, y)), MulDiv(last, 100, 255)) << y;
    }

    // With one row per band the last row has exactly the end colour.
    QImage tall(1, 300, QImage::Format_RGB32);
    tall.fill(Qt::black);
    {
        QPainter p(&tall);
        FillGradientRect(p, QRect(0, 44, 1, 256), RGB(10, 20, 30), RGB(250, 20, 0));
    }
    EXPECT_EQ(FromQRgb(tall.pixel(0, 44)), RGB(10, 20, 30));
    EXPECT_EQ(FromQRgb(tall.pixel(0, 299)), RGB(250, 20, 0));
    EXPECT_EQ(FromQRgb(tall.pixel(0, 43)), clBlack);  // nothing above the rectangle
}

TEST(Drawing, SystemColourMappingReplacesTableEntries) {
    QImage image(2, 1, QImage::Format_Indexed8);
    image.setColorTable({qRgb(192, 192, 192), qRgb(255, 0, 255), qRgb(128, 128, 128),
                         qRgb(192, 192, 192), qRgb(1, 2, 3)});
    MapBitmapToSystemColors(image);
    const QList<QRgb> t = image.colorTable();
    EXPECT_EQ(FromQRgb(t[0]), ColorToRGB(clBtnFace));
    EXPECT_EQ(FromQRgb(t[1]), ColorToRGB(clWindow));
    EXPECT_EQ(FromQRgb(t[2]), ColorToRGB(clBtnShadow));
    EXPECT_EQ(FromQRgb(t[3]), RGB(192, 192, 192));  // only the first equal entry
    EXPECT_EQ(FromQRgb(t[4]), RGB(1, 2, 3));
    // No entry equals this colour, so nothing is replaced and the result is false.
    EXPECT_FALSE(ReplaceBitmapColor(image, RGB(9, 9, 9), clBlack));

    // An RGB32 image has no colour table, so even a matching pixel colour must be left alone.
    QImage plain(2, 2, QImage::Format_RGB32);
    plain.fill(qRgb(192, 192, 192));
    EXPECT_FALSE(ReplaceBitmapColor(plain, RGB(192, 192, 192), clBlack));
    EXPECT_EQ(plain.pixel(0, 0), qRgb(192, 192, 192));
}

}  // namespace
