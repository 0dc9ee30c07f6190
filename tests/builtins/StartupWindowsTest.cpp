// Splash and product start-up windows offscreen: geometry, missing bitmaps and the fades.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "host/startup/ProductStartup.h"
#include "host/startup/StartUp.h"
#include "host/startup/StartupServices.h"

using namespace qev;

namespace {

class StartupWindowsTest : public ::testing::Test {
protected:
    // A failed ASSERT leaves only this helper, not the test that called it; the test goes on with
    // the failure recorded.
    void Bitmap(const QString& name, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(tmp.filePath(name), "BMP"));
    }
    std::string Folder() const { return tmp.path().toStdString(); }
    // Counts visible windows only. A closed window that still waits for its deletion is not
    // counted, but the tests deliver pending deletions first all the same.
    int TopLevelsNamed(const char* name) const {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible()) ++n;
        return n;
    }
    QTemporaryDir tmp;
};

// The top left corner moves by half the difference in size: from 200x100 to 100x50 at (100, 100),
// x becomes 100 + 100/2 = 150 and y becomes 100 + 50/2 = 125. Growing gives negative differences,
// and these must round towards zero too, or the window would land one pixel off.
TEST(StartupGeometryTest, ResizingKeepsTheCentreWithHalvesRoundedTowardsZero) {
    struct Case {
        QRect from;
        QSize to;
        QRect expected;
    };
    const std::vector<Case> cases{
        {QRect(100, 100, 200, 100), QSize(100, 50), QRect(150, 125, 100, 50)},
        {QRect(100, 100, 201, 101), QSize(100, 50), QRect(150, 125, 100, 50)},  // odd: 101/2 = 50
        {QRect(100, 100, 100, 50), QSize(201, 101),
         QRect(50, 75, 201, 101)},  // -101/2 = -50, -51/2 = -25
        {QRect(0, 0, 10, 10), QSize(10, 10), QRect(0, 0, 10, 10)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeepCentre(c.from, c.to), c.expected) << c.from.width() << "x" << c.to.width();
}

// Position is the frame's left edge plus the border, and the frame's bottom less border, status
// bars and bitmap height. With 22 pixels of status bars that is x = 200 + 4 = 204 and y = 100 +
// 600 - 4 - 22 - 40 = 634.
TEST(StartupGeometryTest, TheProductBitmapSitsAboveTheVisibleStatusBars) {
    const QSize bitmap(120, 40);
    const QRect frame(200, 100, 800, 600);
    struct Case {
        int statusBars;
        QPoint expected;
    };
    for (const Case c :
         {Case{0, QPoint(204, 100 + 600 - 4 - 40)}, Case{22, QPoint(204, 100 + 600 - 4 - 22 - 40)},
          Case{44, QPoint(204, 100 + 600 - 4 - 44 - 40)}})
        EXPECT_EQ(ProductStartupTopLeft(StartupAnchor{frame, 4, 4, c.statusBars}, bitmap),
                  c.expected)
            << c.statusBars;
    // Without an anchor the bitmap is placed exactly its own height above the top of the screen,
    // out of sight.
    EXPECT_EQ(ProductStartupTopLeft(std::nullopt, bitmap), QPoint(0, -40));
}

TEST_F(StartupWindowsTest, TheSplashShowsItsBitmapFoundIgnoringCaseAndCloses) {
    // Written as qev.BMP but asked for as QEV.bmp, which matters on file systems that tell case
    // apart.
    Bitmap("qev.BMP", QSize(300, 200));
    ShowStartUpWindow(Folder(), "QEV.bmp");
    TStartUpWindow* splash = CurrentStartUpWindow();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->Picture()->pixmap().size(), QSize(300, 200));
    // One pixel more than the picture on each side: 300 + 2 by 200 + 2.
    EXPECT_EQ(splash->size(), QSize(302, 202));
    EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
    CloseStartUpWindow();
    EXPECT_EQ(CurrentStartUpWindow(), nullptr);
    // Deferred deletions normally wait for the event loop, which does not run in this test, so
    // they are delivered by hand before counting.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TopLevelsNamed("StartUpWindow"), 0);
    CloseStartUpWindow();  // nothing open: nothing happens
}

TEST(ShippedSplashTest, TheProgramsOwnSplashBitmapLoads) {
    ShowStartUpWindow(QEV_SYSTEM_DIR, "QEV.bmp");
    ASSERT_NE(CurrentStartUpWindow(), nullptr);
    EXPECT_FALSE(CurrentStartUpWindow()->Picture()->pixmap().isNull());
    CloseStartUpWindow();
}

TEST_F(StartupWindowsTest, AMissingOrBrokenBitmapShowsNothing) {
    // Opening for writing creates an empty file, and the temporary QFile closes it again at the
    // end of the statement. The name is then found but holds no picture.
    ASSERT_TRUE(QFile(tmp.filePath("Broken.bmp")).open(QIODevice::WriteOnly));
    // Covers a missing file, a file that is no bitmap, a path that leaves the folder and an empty
    // name. None of them may leave a window behind.
    for (const char* name : {"QEV.bmp", "Broken.bmp", "../QEV.bmp", ""}) {
        ShowStartUpWindow(Folder(), name);
        EXPECT_EQ(CurrentStartUpWindow(), nullptr) << name;
    }
    ProductStartup product(Folder(), {});
    product.Show("Missing.bmp");
    EXPECT_EQ(product.Window(), nullptr);
    EXPECT_FALSE(product.Fading());
}

// Calls Step directly instead of waiting for the timer, so the alpha after each step can be
// checked exactly.
TEST_F(StartupWindowsTest, FadesRiseToTheirEndAndAHideMidwayStillClosesTheWindow) {
    Bitmap("A.bmp", QSize(60, 30));
    ProductStartup product(Folder(), [] {
        return std::optional<StartupAnchor>(StartupAnchor{QRect(0, 0, 400, 300), 2, 2, 20});
    });
    product.Show("A.bmp");
    ASSERT_NE(product.Window(), nullptr);
    EXPECT_EQ(product.Window()->Alpha(), 0);
    // x is 0 + 2, and y is 300 - 2 - 20 - 30 = 248.
    EXPECT_EQ(product.Window()->pos(), QPoint(2, 300 - 2 - 20 - 30));
    for (int i = 0; i < ProductStartup::kSteps; ++i) product.Step();
    EXPECT_EQ(product.Window()->Alpha(), 250);
    EXPECT_FALSE(product.Fading());

    // Showing again starts from 0, not from the 250 reached before: seven steps of 10 give 70.
    product.Show("A.bmp");
    for (int i = 0; i < 7; ++i) product.Step();
    EXPECT_EQ(product.Window()->Alpha(), 70);
    product.Hide();
    product.Step();
    EXPECT_EQ(product.Window()->Alpha(), 60);
    // The fade out lasts kSteps steps in all, even from 70: one was taken above, this loop takes
    // kSteps - 2, and the last one follows below. Alpha reaches 0 early and stays there, and only
    // the final step closes the window.
    for (int i = 1; i < ProductStartup::kSteps - 1; ++i) product.Step();
    ASSERT_NE(product.Window(), nullptr);
    EXPECT_EQ(product.Window()->Alpha(), 0);
    product.Step();
    EXPECT_EQ(product.Window(), nullptr);
    EXPECT_FALSE(product.Fading());
}

TEST_F(StartupWindowsTest, ASecondServerReplacesTheFirstBitmapWithoutTwoWindows) {
    Bitmap("A.bmp", QSize(60, 30));
    Bitmap("B.bmp", QSize(80, 20));
    ProductStartup product(Folder(), {});
    product.Show("A.bmp");
    // Lifts the first window above alpha 0, so the later check for 0 proves that the second bitmap
    // starts its own fade.
    product.Step();
    product.Show("B.bmp");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TopLevelsNamed("ProductStartupForm"), 1);
    EXPECT_EQ(product.Window()->size(), QSize(80, 20));
    EXPECT_EQ(product.Window()->Alpha(), 0);
    // Without a document window the bitmap stays above the screen.
    EXPECT_EQ(product.Window()->pos(), QPoint(0, -20));
    // The timer runs the fade by itself.
    QElapsedTimer clock;
    clock.start();
    // The time limit keeps a fade that never ends from hanging the test; the alpha check below
    // would then fail instead.
    while (product.Fading() && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(product.Window()->Alpha(), 250);
}

// Each pattern is followed by its lower and upper case forms, leaving out repeats: *.txt gives two
// patterns, while the mixed *.Log gives three. The catch-all *.* becomes *, so that files without
// a dot match as well.
TEST(FileFilterTest, InstallFileFiltersBecomeQtFiltersMatchingEitherCase) {
    EXPECT_EQ(QtNameFilters("Fennick Design Databases (*.DDB)|*.DDB|All Files|*.*"),
              "Fennick Design Databases (*.DDB *.ddb);;All Files (*)");
    EXPECT_EQ(QtNameFilters("Text|*.txt;*.Log"), "Text (*.txt *.TXT *.Log *.log *.LOG)");
    EXPECT_EQ(QtNameFilters(""), "");
}

}  // namespace
