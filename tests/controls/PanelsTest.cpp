/*
 * Renders panels off-screen with grab() and reads single pixels to check gradients, transparency,
 * borders, bitmaps, grip lines and the tab. Bitmap placement and the hit test for captions are
 * also checked as plain geometry, without painting. Most tests change properties of one panel and
 * grab it again, so each step builds on the settings left by the one before.
 */
#include <QFont>
#include <QImage>

#include <gtest/gtest.h>

#include "controls/buttons/XPPanels.h"
#include "rtl/draw/Rt_Draw.h"

namespace {

using qev::RGB;
using qev::TColor;

TColor At(const QImage& image, int x, int y) { return qev::FromQRgb(image.pixel(x, y)); }

TEST(XPGradientPanel, BandsRoundLikeMulDivAndTheTopShadowBlends) {
    qev::TXPGradientPanel panel;
    panel.SetGradientStyle(qev::gsLeftToRight);
    panel.SetBeginColor(RGB(0, 0, 0));
    panel.SetEndColor(RGB(255, 255, 255));
    panel.resize(256, 4);
    const QImage wide = panel.grab().toImage();
    // At a width of 256 each colour band is exactly one pixel wide, so the column number is also
    // the expected grey value.
    for (const int x : {0, 1, 127, 128, 254, 255}) EXPECT_EQ(At(wide, x, 2), RGB(x, x, x)) << x;
    // One pixel: MulDiv(128, 1, 256) rounds the half up, so band 127 covers it (rounding halves
    // to even would give band 128).
    panel.resize(1, 4);
    // Band 127 runs from MulDiv(127, 1, 256) = 0 to MulDiv(128, 1, 256) = 1 and fills the pixel.
    // The bands after it start at 1, outside the panel.
    EXPECT_EQ(At(panel.grab().toImage(), 0, 0), RGB(127, 127, 127));

    panel.SetGradientStyle(qev::gsTopShadow);
    panel.SetBeginColor(RGB(200, 200, 200));
    panel.SetEndColor(RGB(100, 100, 100));
    panel.resize(10, 8);
    const QImage shadow = panel.grab().toImage();
    // Row 0 has the end colour. Rows 1 to 3 match the begin colour with 40, 20 and 5 percent of
    // the end colour mixed in, for example 200 - 40 = 160. From row 4 on the end colour is plain
    // again.
    const int rows[] = {100, 160, 180, 195, 100, 100};
    for (int y = 0; y < 6; ++y) EXPECT_EQ(At(shadow, 5, y), RGB(rows[y], rows[y], rows[y])) << y;

    panel.SetGradientStyle(qev::gsTopToBottom);
    panel.SetBeginColor(RGB(0, 0, 0));
    panel.SetEndColor(RGB(255, 0, 0));
    panel.resize(3, 256);
    const QImage down = panel.grab().toImage();
    EXPECT_EQ(At(down, 1, 0), RGB(0, 0, 0));
    EXPECT_EQ(At(down, 1, 255), RGB(255, 0, 0));
}

TEST(XPTransparentPanel, ShowsItsParentAndDrawsItsBorder) {
    QWidget parent;
    parent.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::red);
    parent.setPalette(palette);
    parent.resize(40, 40);
    qev::TXPTransparentPanel panel(&parent);
    panel.setGeometry(10, 10, 20, 20);
    // The parent is grabbed so that the red behind the panel can show through; (20, 20) is well
    // inside the panel.
    EXPECT_EQ(At(parent.grab().toImage(), 20, 20), RGB(255, 0, 0));
    panel.SetShowBorder(true);
    panel.SetBorderColor(RGB(0, 0, 255));
    const QImage framed = parent.grab().toImage();
    // The panel covers 10 to 29 both ways, so this pixel and the next lie on its first and last
    // columns.
    EXPECT_EQ(At(framed, 10, 10), RGB(0, 0, 255));
    EXPECT_EQ(At(framed, 29, 20), RGB(0, 0, 255));
    EXPECT_EQ(At(framed, 20, 20), RGB(255, 0, 0));
    // Transparent is assigned directly, so the repaint is requested by hand.
    panel.Transparent = false;
    panel.update();
    EXPECT_EQ(At(parent.grab().toImage(), 20, 20), RGB(212, 208, 200));
}

TEST(XPBitmapPanel, PlacesTheBitmapByAlignmentAndLayout) {
    qev::TXPBitmapPanel panel;
    panel.resize(20, 10);
    QImage bitmap(6, 4, QImage::Format_RGB32);
    bitmap.fill(Qt::blue);
    panel.SetBitmap(bitmap);
    // The free space is 20 - 6 = 14 across and 10 - 4 = 6 down. Centring takes half of each, 7 and
    // 3, while the bottom layout goes one further than the free space, to 7.
    const struct {
        qev::TAlignment alignment;
        qev::TTextLayout layout;
        QPoint at;
    } rows[] = {
        {qev::taLeftJustify, qev::tlTop, {0, 0}},
        {qev::taRightJustify, qev::tlTop, {14, 0}},
        {qev::taCenter, qev::tlCenter, {7, 3}},
        {qev::taLeftJustify, qev::tlBottom, {0, 7}},
    };
    for (const auto& row : rows) {
        panel.SetAlignment(row.alignment);
        panel.SetLayout(row.layout);
        EXPECT_EQ(panel.BitmapRect(), QRect(row.at, bitmap.size()));
    }
    // Stretching overrides the alignment and layout still set from the last row.
    panel.SetStretch(true);
    EXPECT_EQ(panel.BitmapRect(), panel.rect());

    // A bitmap as high as the panel at the bottom lies one pixel low: its last row is cut.
    qev::TXPBitmapPanel low;
    low.resize(4, 10);
    QImage tall(4, 10, QImage::Format_RGB32);
    tall.fill(Qt::green);
    for (int x = 0; x < 4; ++x) tall.setPixel(x, 9, qRgb(255, 0, 0));
    low.SetBitmap(tall);
    low.SetLayout(qev::tlBottom);
    const QImage shown = low.grab().toImage();
    // The bitmap starts at row 1, so row 0 shows the panel. Row 9 shows the bitmap's row 8, still
    // green, and its red last row falls outside.
    EXPECT_EQ(At(shown, 1, 0), RGB(212, 208, 200));
    EXPECT_EQ(At(shown, 1, 9), RGB(0, 255, 0));
}

TEST(PointInPanelCaption, RectanglesWithoutTabAndTabShapesWithIt) {
    // Without a tab the caption runs from 2 up to but not including 2 + 20 = 22 along its edge, so
    // 21 is inside and 22 is not. For the left position this range applies to y. With a tab at the
    // left, x 55 is inside and 40 is not, as the tab takes the 16 pixels next to x 60; at the
    // right it takes the first 16.
    const int w = 20, cw = 60, h = 16;
    const struct {
        qev::TCaptionPos pos;
        bool tab;
        int x, y;
        bool inside;
    } rows[] = {
        {qev::cpTop, false, 2, 2, true},     {qev::cpTop, false, 21, 15, true},
        {qev::cpTop, false, 22, 5, false},   {qev::cpTop, false, 1, 5, false},
        {qev::cpTop, false, 5, 16, false},   {qev::cpLeft, false, 59, 21, true},
        {qev::cpLeft, false, 30, 22, false}, {qev::cpTop, true, 20, 8, true},
        {qev::cpTop, true, 3, 3, false},     {qev::cpTop, true, 40, 14, true},
        {qev::cpBottom, true, 20, 6, true},  {qev::cpBottom, true, 3, 12, false},
        {qev::cpLeft, true, 55, 20, true},   {qev::cpLeft, true, 40, 20, false},
        {qev::cpRight, true, 5, 20, true},   {qev::cpRight, true, 20, 20, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << row.pos << (row.tab ? " tab " : " ") << row.x << "," << row.y);
        EXPECT_EQ(qev::PointInPanelCaption(row.pos, row.tab, w, cw, h, row.x, row.y), row.inside);
    }
    // An empty caption without a tab has no caption area at all.
    for (int x = 0; x < 10; ++x)
        EXPECT_FALSE(qev::PointInPanelCaption(qev::cpTop, false, 0, cw, h, x, 5));
}

TEST(XPPanel, GripLinesAndTheTabCaption) {
    qev::TXPPanel panel;
    panel.resize(60, 16);
    panel.SetShowTab(false);
    panel.SetDrawLines(true);
    const QImage grip = panel.grab().toImage();
    // The four lines lie on every other row and reach from x 11 to 60 - 4 = 56.
    for (const int y : {5, 7, 9, 11}) {
        EXPECT_EQ(At(grip, 11, y), RGB(160, 160, 160)) << y;
        EXPECT_EQ(At(grip, 56, y), RGB(160, 160, 160)) << y;
        EXPECT_EQ(At(grip, 57, y), RGB(212, 208, 200)) << y;  // the line stops before cw - 3
    }
    // The row between two lines and the pixel left of their start must keep the background.
    EXPECT_EQ(At(grip, 11, 6), RGB(212, 208, 200));
    EXPECT_EQ(At(grip, 10, 5), RGB(212, 208, 200));

    // The lines are switched off first, so the dark pixels found below belong to the tab.
    panel.SetDrawLines(false);
    panel.SetShowTab(true);
    const QImage tab = panel.grab().toImage();  // empty caption: the tab is 22 wide
    EXPECT_EQ(At(tab, 9, 2), RGB(0, 0, 0));     // the edge line from x 9
    EXPECT_EQ(At(tab, 16, 2), RGB(0, 0, 0));
    EXPECT_EQ(At(tab, 10, 8), RGB(255, 255, 255));  // white strips beside the end images
    // Beyond the right end of the tab the panel's background shows again.
    EXPECT_EQ(At(tab, 30, 8), RGB(212, 208, 200));
}

}  // namespace
