/*
 * Paints into small off-screen images and reads pixels back to pin down the drawing helpers:
 * gradient fill, aligned text and quarter-turn rotation, with one test for the enabled state up a
 * widget tree. Gradient() leaves a red border around the filled area and Ink() finds the box
 * around everything that differs from a background, so the tests see both what was drawn and what
 * was left alone. Text is checked by its position, or against the same text drawn by Qt, so no
 * test depends on the glyph shapes of one font.
 */
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include "controls/utils/BmpRot.h"
#include "controls/utils/XPUtils.h"
#include "rtl/draw/Rt_Draw.h"

namespace {

using qev::RGB;
using qev::TColor;

TColor PixelAt(const QImage& image, int x, int y) { return qev::FromQRgb(image.pixel(x, y)); }

// The image is one pixel larger on every side than the filled rectangle, so paint that strays
// outside replaces red. The filled area therefore starts at (1, 1), and callers shift their
// indices by one.
QImage Gradient(int w, int h, TColor from, TColor to, bool horizontal) {
    QImage image(w + 2, h + 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter p(&image);
    qev::GradientFillCanvas(p, QRect(1, 1, w, h), from, to, horizontal);
    return image;
}

// The middle pixels tell rounding to even from rounding halves away from zero.
TEST(GradientFillCanvas, ChannelsRoundHalvesToEvenAndEveryLineRepeatsTheFirst) {
    // Three pixels put the middle one exactly halfway. In the second row rounding to even gives 0,
    // 2, 2, where rounding away from zero would give 1, 2, 3. The third row shows that the
    // difference is rounded, not the sum: 127.5 becomes 128 and 255 - 128 is 127, while rounding
    // 127.5 at the end would give 128.
    const struct {
        TColor from, to, middle;
    } rows[] = {
        {RGB(0, 0, 0), RGB(255, 255, 255), RGB(128, 128, 128)},  // 127.5 -> 128
        {RGB(0, 0, 0), RGB(1, 3, 5), RGB(0, 2, 2)},              // 0.5, 1.5, 2.5
        {RGB(255, 255, 255), RGB(0, 0, 0), RGB(127, 127, 127)},  // 255 - 127.5 -> 255 - 128
    };
    for (const auto& row : rows) {
        // The gradient runs over three pixels and the other side has four, so mixing up the two
        // directions would show in the colours.
        for (const bool horizontal : {true, false}) {
            SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
            const QImage g = horizontal ? Gradient(3, 4, row.from, row.to, true)
                                        : Gradient(4, 3, row.from, row.to, false);
            for (int k = 1; k <= 4; ++k) {
                // Maps step i along the gradient and line k across it to image coordinates. Only i
                // needs the shift past the border, since k already counts from 1.
                const auto at = [&](int i) {
                    return horizontal ? PixelAt(g, i + 1, k) : PixelAt(g, k, i + 1);
                };
                EXPECT_EQ(at(0), row.from);
                EXPECT_EQ(at(1), row.middle);
                EXPECT_EQ(at(2), row.to);
            }
            EXPECT_EQ(PixelAt(g, 0, 0), RGB(255, 0, 0));  // nothing outside the rectangle
            EXPECT_EQ(PixelAt(g, g.width() - 1, g.height() - 1), RGB(255, 0, 0));
        }
    }
}

TEST(GradientFillCanvas, OnePixelAcrossIsTheBeginColourAndEmptyDrawsNothing) {
    // With one pixel there is no distance between the two ends, so a step computed over width - 1
    // would divide by zero; the begin colour is expected instead.
    const QImage one = Gradient(1, 3, RGB(10, 20, 30), RGB(200, 200, 200), true);
    for (int y = 1; y <= 3; ++y) EXPECT_EQ(PixelAt(one, 1, y), RGB(10, 20, 30));
    // A width of 0 still gives an image two pixels wide, so (1, 1) is a valid border pixel and
    // must still be red.
    const QImage none = Gradient(0, 3, RGB(10, 20, 30), RGB(200, 200, 200), true);
    EXPECT_EQ(PixelAt(none, 1, 1), RGB(255, 0, 0));
    // System colours are resolved first.
    const QImage sys = Gradient(2, 1, qev::clBtnFace, qev::clBtnShadow, true);
    EXPECT_EQ(PixelAt(sys, 1, 1), RGB(212, 208, 200));
    EXPECT_EQ(PixelAt(sys, 2, 1), RGB(128, 128, 128));
}

// Starts from a null rectangle, which united() ignores, so the first differing pixel becomes the
// whole result. If no pixel differs the result stays empty, and callers must check that before
// they use its edges.
QRect Ink(const QImage& image, QRgb background) {
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background) r = r.united(QRect(x, y, 1, 1));
    return r;
}

TEST(DrawAlignedText, AlignsCentresVerticallyAndRestoresThePainter) {
    QFont font(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    font.setPixelSize(12);
    const QRect box(10, 10, 120, 40);
    for (const auto alignment : {qev::taLeftJustify, qev::taRightJustify, qev::taCenter}) {
        SCOPED_TRACE(alignment);
        QImage image(140, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        // The pen and brush differ from a new painter's defaults and from the text colour, so a
        // helper that leaves its own state behind is noticed.
        const QPen pen(Qt::green);
        p.setPen(pen);
        p.setBrush(Qt::blue);
        qev::DrawAlignedText(p, box, "Wide", font, RGB(0, 0, 255), alignment);
        EXPECT_EQ(p.pen(), pen);
        EXPECT_EQ(p.brush().color(), QColor(Qt::blue));
        p.end();
        const QRect ink = Ink(image, qRgb(255, 255, 255));
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(box.contains(ink));
        // Ink is centred only roughly, because a line of text also reserves room for descenders
        // and "Wide" has none. In a box 40 pixels high, text at the top or bottom edge would still
        // miss by far more than 3.
        EXPECT_NEAR(ink.center().y(), box.center().y(), 3);
        if (alignment == qev::taLeftJustify) {
            // A glyph may begin a little inside its own cell, so the ink need not touch the edge
            // of the box.
            EXPECT_LE(ink.left() - box.left(), 3);
        } else if (alignment == qev::taRightJustify) {
            EXPECT_LE(box.right() - ink.right(), 3);
        } else {
            EXPECT_NEAR(ink.center().x(), box.center().x(), 2);
        }
    }
}

TEST(DrawAlignedText, DoubleAmpersandDrawsOneAmpersand) {
    QFont font(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    font.setPixelSize(12);
    // Draws the same words through the helper with a doubled ampersand, or directly with a single
    // one. Whole images are compared, so font, colour and position have to agree as well.
    auto draw = [&](bool helper) {
        QImage image(80, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        if (helper) {
            qev::DrawAlignedText(p, image.rect(), "a&&b", font, qev::clBlack, qev::taLeftJustify);
        } else {
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(image.rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, "a&b");
        }
        return image;
    };
    EXPECT_EQ(draw(true), draw(false));
}

TEST(ControlTreeEnabled, NeedsTheControlAndEveryParentEnabled) {
    EXPECT_FALSE(qev::ControlTreeEnabled(nullptr));
    QWidget top;
    QWidget middle(&top);
    QWidget child(&middle);
    EXPECT_TRUE(qev::ControlTreeEnabled(&child));
    // Qt passes the disabled state down to the children and lifts it again when the parent is
    // enabled, unless a child was disabled itself. That is why the child can be disabled on its
    // own after this.
    top.setEnabled(false);
    EXPECT_FALSE(qev::ControlTreeEnabled(&child));
    top.setEnabled(true);
    child.setEnabled(false);
    EXPECT_FALSE(qev::ControlTreeEnabled(&child));
    // The check looks upwards only, so a disabled child leaves its parent enabled.
    EXPECT_TRUE(qev::ControlTreeEnabled(&middle));
}

TEST(RotateBitmap90, TurnsClockwiseKeepingFormatAndColourTable) {
    // Two different pixels are enough to tell the direction: clockwise puts the left one on top,
    // counterclockwise would put the right one there.
    QImage two(2, 1, QImage::Format_RGB32);
    two.setPixel(0, 0, qRgb(1, 2, 3));
    two.setPixel(1, 0, qRgb(4, 5, 6));
    const QImage turned = qev::RotateBitmap90(two);
    ASSERT_EQ(turned.size(), QSize(1, 2));
    EXPECT_EQ(turned.pixel(0, 0), qRgb(1, 2, 3));  // A on top
    EXPECT_EQ(turned.pixel(0, 1), qRgb(4, 5, 6));
    EXPECT_EQ(two.size(), QSize(2, 1));  // the caller's image stays as it was

    // One bit per pixel, nine columns: the ninth column sits in a second byte of each row.
    QImage mono(9, 2, QImage::Format_Mono);
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    mono.fill(0);
    // A clockwise turn sends (x, y) to (height - 1 - y, x), so (8, 0) lands at (2 - 1 - 0, 8) =
    // (1, 8). The loop below checks all 18 pixels, so a stray bit from the padding of a row would
    // be found.
    mono.setPixel(8, 0, 1);
    const QImage m = qev::RotateBitmap90(mono);
    ASSERT_EQ(m.size(), QSize(2, 9));
    EXPECT_EQ(m.format(), QImage::Format_Mono);
    EXPECT_EQ(m.colorTable(), mono.colorTable());
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(m.pixelIndex(x, y), x == 1 && y == 8 ? 1 : 0) << x << "," << y;

    for (const QImage::Format format :
         {QImage::Format_Mono, QImage::Format_Indexed8, QImage::Format_RGB32, QImage::Format_ARGB32,
          QImage::Format_RGB888}) {
        SCOPED_TRACE(format);
        QImage image(5, 3, format);
        // With up to 8 bits setPixel() takes an index into the colour table, otherwise a colour.
        // One-bit images have only the indices 0 and 1, hence the different remainder.
        if (image.depth() <= 8) {
            image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(9, 9, 9)});
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 5; ++x)
                    image.setPixel(x, y, (x * 3 + y) % (image.depth() == 1 ? 2 : 3));
        } else {
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 5; ++x) image.setPixel(x, y, qRgba(x * 40, y * 80, 7, 255));
        }
        // Four quarter turns must give back the same image. The sides are unequal, so the turns
        // alternate between 5 x 3 and 3 x 5 and rows of both lengths are handled in each format.
        QImage r = image;
        for (int i = 0; i < 4; ++i) r = qev::RotateBitmap90(r);
        EXPECT_EQ(r, image);
    }
    EXPECT_TRUE(qev::RotateBitmap90(QImage()).isNull());
}

TEST(RotateBitmap90, ACaptionReadsTopToBottom) {
    QImage caption(30, 10, QImage::Format_RGB32);
    caption.fill(Qt::white);
    caption.setPixel(0, 4, qRgb(0, 0, 0));  // the start of the text, at the left
    const QImage r = qev::RotateBitmap90(caption);
    ASSERT_EQ(r.size(), QSize(10, 30));
    // Row 4 of the source becomes column 10 - 1 - 4 = 5, counted from the right because the turn
    // is clockwise.
    EXPECT_EQ(r.pixel(10 - 1 - 4, 0), qRgb(0, 0, 0));  // now at the top
}

}  // namespace
