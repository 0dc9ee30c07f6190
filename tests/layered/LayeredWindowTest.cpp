// Layered image windows: the key colour and premultiplication, what a grab of the shown window
// holds, moving without repainting, the shape where no compositor runs, and never taking the
// focus from the window the user works in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBitmap>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include "platform/layered/GUITransparentWindow.h"

namespace qevtest {
namespace {

// 40 x 20: the left half red at alpha 128, the right half the key colour (white), one blue
// pixel at (30, 10) at alpha 200 inside the white.
class TestWindow final : public qev::TTransparentWindow {
public:
    using qev::TTransparentWindow::TTransparentWindow;
    // Counts the calls of PaintImage, so the tests can prove that a move or a new constant alpha
    // reuses the rendered image.
    int paints = 0;
    bool perPixel = true;

protected:
    // Replaces the image it is given, so size and format are set here and the window takes its 40
    // x 20 from them. All pixels painted here have alpha 255; the translucency comes from
    // PixelAlpha alone.
    void PaintImage(QImage& image) override {
        ++paints;
        image = QImage(40, 20, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.fillRect(0, 0, 20, 20, QColor(200, 100, 50));
        p.end();
        image.setPixel(30, 10, qRgb(0, 0, 255));
    }
    // The white half answers 255, fully opaque, so a hole there can come only from the key colour
    // and not from the alpha.
    int PixelAlpha(int x, int y) const override {
        if (x == 30 && y == 10) return 200;
        return x < 20 ? 128 : 255;
    }
    bool UsePerPixelAlpha() const override { return perPixel; }
};

TEST(LayeredWindow, PremultiplyingScalesEachColourByItsAlpha) {
    struct Case {
        int alpha;
        QRgb in, out;
    };
    // The product is divided by 255 and the fraction dropped: 200 * 128 / 255 = 100.4 gives 100,
    // and at alpha 1 a channel of 255 stays 1 while 254 falls to 0. Alpha 0 clears the colour as
    // well, so the whole pixel is 0.
    const Case cases[] = {
        {128, qRgb(200, 100, 50), qRgba(100, 50, 25, 128)},
        {0, qRgb(200, 100, 50), 0},
        {255, qRgb(200, 100, 50), qRgba(200, 100, 50, 255)},
        {1, qRgb(255, 255, 254), qRgba(1, 1, 0, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qev::TTransparentWindow::PremultiplyPixel(c.alpha, c.in), c.out) << c.alpha;
}

TEST(LayeredWindow, KeyColourBecomesAHoleWhateverItsAlphaAndOtherPixelsArePremultiplied) {
    qev::SetLayeredWindowsTranslucent(true);
    TestWindow w;
    w.RenderImage();
    const QImage& image = w.Image();
    EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(image.pixel(5, 5), qRgba(100, 50, 25, 128));
    EXPECT_EQ(image.pixel(25, 5), 0u);  // white, PixelAlpha 255
    // Full blue at alpha 200 is stored as 255 * 200 / 255 = 200, so colour and alpha are equal
    // here.
    EXPECT_EQ(image.pixel(30, 10), qRgba(0, 0, 200, 200));
    EXPECT_EQ(w.size(), QSize(40, 20));

    TestWindow untouched;
    // With per-pixel alpha off, neither the key colour nor PixelAlpha is applied: white stays
    // white and the red keeps its painted values.
    untouched.perPixel = false;
    untouched.RenderImage();
    EXPECT_EQ(untouched.Image().pixel(25, 5), qRgb(255, 255, 255));
    EXPECT_EQ(untouched.Image().pixel(5, 5), qRgb(200, 100, 50));
}

TEST(LayeredWindow, AWindowRenderedBeforeItIsShownShowsItsAlphaAndMovesWithoutRepainting) {
    qev::SetLayeredWindowsTranslucent(true);
    TestWindow w;
    w.RenderImage();
    // The move comes before show(), and the position must survive the showing; it is checked
    // below.
    w.MoveWindowTo(100, 80);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QImage shown = w.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(shown.pixel(5, 5), qRgba(100, 50, 25, 128));
    EXPECT_EQ(qAlpha(shown.pixel(25, 5)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(30, 10)), 200);
    EXPECT_EQ(w.pos(), QPoint(100, 80));

    // QImage shares its data until one side writes, so this copy keeps the old pixels even if the
    // window were to paint into its own image again.
    const QImage before = w.Image();
    w.MoveWindowTo(300, 200);
    EXPECT_EQ(w.pos(), QPoint(300, 200));
    EXPECT_EQ(w.paints, 1);
    EXPECT_EQ(w.Image(), before);

    // The constant alpha scales the whole image.
    w.SetConstantAlpha(51);
    // 51 is a fifth of 255, so alpha 128 becomes about 25; the tolerance of 1 allows for rounding
    // on the way through the grab.
    const QImage faded = w.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_NEAR(qAlpha(faded.pixel(5, 5)), 128 / 5, 1);
    EXPECT_EQ(w.paints, 1);
}

TEST(LayeredWindow, WithoutACompositorTheWindowIsShapedFromItsAlpha) {
    qev::SetLayeredWindowsTranslucent(false);
    TestWindow w;
    w.RenderImage();
    // The mask is there after RenderImage alone, before the window is shown. The blue pixel
    // belongs to it and the white around it does not.
    const QRegion shape = w.mask();
    EXPECT_TRUE(shape.contains(QPoint(5, 5)));
    EXPECT_TRUE(shape.contains(QPoint(30, 10)));
    EXPECT_FALSE(shape.contains(QPoint(25, 5)));
    EXPECT_FALSE(shape.contains(QPoint(39, 19)));
    // What shows is opaque, in the picture's own colours.
    w.show();
    const QImage shown = w.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(shown.pixel(5, 5)), 255);
    // The setting is not tied to one window, so it is put back for whatever test runs next.
    qev::SetLayeredWindowsTranslucent(true);
}

TEST(LayeredWindow, ShowingOrActivatingItLeavesTheUsersWindowActiveAndFocused) {
    qev::SetLayeredWindowsTranslucent(true);
    QWidget work;
    auto* edit = new QLineEdit(&work);
    work.show();
    work.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&work));
    edit->setFocus();

    TestWindow w;
    w.RenderImage();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Both requests are made outright, because a window that merely opens quietly could still take
    // the focus when asked. The short wait lets late activation events arrive before the check.
    w.activateWindow();
    w.setFocus();
    QTest::qWait(20);
    EXPECT_EQ(QApplication::activeWindow(), &work);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowTransparentForInput);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowDoesNotAcceptFocus);
}

}  // namespace
}  // namespace qevtest
