/*
 * Renders the drag images and reads pixels, sizes and positions back as numbers. Expected widths
 * are measured with the same font at run time, because they depend on the installed fonts. The
 * tests for the images and the marker switch layered windows to translucent before they create
 * one; the outline test looks at widget geometry and visibility alone.
 */
#include "gui/widgets/paneldrag/PanelDragImages.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

#include "gui/widgets/paneldrag/DragOutline.h"

using namespace qev;

TEST(DragImages, TheWholeFrameImageStacksTheCaptionsAndFades) {
    SetLayeredWindowsTranslucent(true);
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    QFont plain = font;
    plain.setStyleStrategy(QFont::NoAntialias);
    const QStringList captions{"Files", "Projects and more"};
    // The width is measured without antialiasing, like the text in the image; metrics of the
    // original font could differ from it.
    const int w = QFontMetrics(plain).horizontalAdvance(captions[1]);
    TPanelDragCursor image;
    image.SetFrame(captions, 0, font, false);
    image.RenderImage();
    EXPECT_EQ(image.Image().size(), QSize(w + 30, 27));
    // Alpha: 200 - 3y - x/4 rounded half to even, premultiplied into the pixel.
    struct Row {
        int x, y, alpha;
    };
    // At x = 2 the value is 199.5 and goes to the even 200; at x = 6 it is 198.5 and goes to 198.
    // Rounding halves up would give 199 there.
    for (const Row r : {Row{0, 0, 200}, Row{2, 0, 200}, Row{6, 0, 198}, Row{0, 10, 170}}) {
        SCOPED_TRACE(testing::Message() << r.x << "," << r.y);
        EXPECT_EQ(image.PixelAlpha(r.x, r.y), r.alpha);
    }
    // This point lies below the 27-pixel image, and the formula would give -10 there; the answer
    // is 0.
    EXPECT_EQ(image.PixelAlpha(0, 70), 0);
    // The caption of the first page lies on top, on the caption colour; the frames around the
    // rectangles and the corner outside them are holes.
    const QImage& img = image.Image();
    EXPECT_EQ(qAlpha(img.pixel(img.width() - 1, 0)), 0);
    EXPECT_EQ(qAlpha(img.pixel(1, 1)), 200 - 3);
    EXPECT_EQ(qAlpha(img.pixel(10, 16)), 0) << "the frame of the first rectangle";
    EXPECT_GT(qAlpha(img.pixel(12, 20)), 0) << "the second rectangle below it";
    int holesInCaption = 0;
    for (int x = 5; x < 25; ++x)
        for (int y = 2; y < 14; ++y)
            if (qAlpha(img.pixel(x, y)) == 0) ++holesInCaption;
    // A threshold out of 240 pixels is used because the exact glyph shapes depend on the font.
    EXPECT_GT(holesInCaption, 10) << "the text is cut out of the image";
}

TEST(DragImages, OnePanelShowsTheActiveCaptionOnly) {
    SetLayeredWindowsTranslucent(true);
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    QFont plain = font;
    plain.setStyleStrategy(QFont::NoAntialias);
    TPanelDragCursor image;
    image.SetFrame({"A", "Longer caption"}, 1, font, true);
    image.RenderImage();
    EXPECT_EQ(image.Image().size(),
              QSize(QFontMetrics(plain).horizontalAdvance("Longer caption") + 20, 16));
    image.MoveTo({300, 200});
    // The image sits 24 left of the pointer and 5 above it.
    EXPECT_EQ(image.pos(), QPoint(276, 195));
}

TEST(DragImages, TheMarkerTipTouchesThePointInEveryDirection) {
    SetLayeredWindowsTranslucent(true);
    struct Row {
        int direction;
        QPoint topLeft;
        QPoint tip;   // a pixel of the tip inside the image
        QPoint hole;  // a corner the triangle leaves open
    };
    const QPoint at(100, 50);
    // The corner follows from the 10 by 10 size: pointing left, the tip is on the left edge, so x
    // stays 100 and y is 50 - 5; pointing right, x is 100 - 10.
    const Row rows[] = {
        {TTabInsertionWindow::PointsLeft, {100, 45}, {0, 4}, {0, 0}},
        {TTabInsertionWindow::PointsRight, {90, 45}, {9, 4}, {9, 0}},
        {TTabInsertionWindow::PointsUp, {95, 50}, {4, 0}, {0, 0}},
        {TTabInsertionWindow::PointsDown, {95, 40}, {4, 9}, {0, 9}},
    };
    // One marker serves all rows, so each change of direction must also redraw its image.
    TTabInsertionWindow marker;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.direction);
        marker.ShowAt(at, r.direction);
        EXPECT_EQ(marker.pos(), r.topLeft);
        EXPECT_EQ(marker.Direction(), r.direction);
        EXPECT_TRUE(marker.isVisible());
        const QImage& img = marker.Image();
        EXPECT_EQ(img.size(), QSize(10, 10));
        EXPECT_EQ(qAlpha(img.pixel(r.tip)), 255);
        EXPECT_EQ(qAlpha(img.pixel(r.hole)), 0);
        // The mask drops the alpha so that just the colour is compared.
        EXPECT_EQ(img.pixel(5, 5) & RGB_MASK, marker.FillColor() & RGB_MASK);
    }
    // The same direction again only moves it.
    marker.ShowAt({200, 80}, TTabInsertionWindow::PointsDown);
    EXPECT_EQ(marker.pos(), QPoint(195, 70));
}

TEST(DragImages, OutlineStripsFrameTheRectangle) {
    DragOutlineStrips strips;
    strips.Show({10, 20, 110, 70});
    // The side strips take the full height of 50 and the other two fit between them, 100 - 2 * 4 =
    // 92 wide, so no corner is covered twice.
    EXPECT_EQ(strips.Strip(0)->geometry(), QRect(10, 20, 4, 50));
    EXPECT_EQ(strips.Strip(1)->geometry(), QRect(14, 20, 92, 4));
    EXPECT_EQ(strips.Strip(2)->geometry(), QRect(106, 20, 4, 50));
    EXPECT_EQ(strips.Strip(3)->geometry(), QRect(14, 66, 92, 4));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(strips.Strip(i)->isVisible());
    // An empty rectangle hides all four strips.
    strips.Show({});
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(strips.Strip(i)->isVisible());
}
