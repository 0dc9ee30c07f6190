// The first window's tool bar shows the images of the host's own commands, drawn from the
// shipped button bitmaps.
#include "QevRun.h"

#include <QColor>
#include <QImage>

namespace {

using qevtest::QevInstall;

// Whether the image holds a pixel of exactly that colour within its top rows.
bool HasColourAtTop(const QImage& image, QColor colour, int rows) {
    for (int y = 0; y < std::min(rows, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour) return true;
    return false;
}

TEST(ToolbarImages, TheStandardToolBarShowsTheShippedButtonImages) {
    QevInstall qev;
    const std::string shot = qev.Root() + "/shot.png";
    qev.SetEnvironment("QEV_SCREENSHOT", shot);
    qev.SetEnvironment("QEV_SCREENSHOT_DELAY_MS", "1500");
    const qevtest::RunResult r = qev.Run({});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const QImage image(QString::fromStdString(shot));
    ASSERT_FALSE(image.isNull()) << r.err;
    // The green of "Run Process..." and the blue of "About Veltrana..." (scripts/make_buttons.py)
    // stand in the tool bar below the menu.
    EXPECT_TRUE(HasColourAtTop(image, QColor(20, 140, 60), 80));
    EXPECT_TRUE(HasColourAtTop(image, QColor(40, 90, 190), 80));
}

TEST(ToolbarImages, WithoutTheButtonFolderTheButtonsShowNoImages) {
    QevInstall qev;
    std::filesystem::remove_all(qev.System() + "/Buttons");
    const std::string shot = qev.Root() + "/shot.png";
    qev.SetEnvironment("QEV_SCREENSHOT", shot);
    qev.SetEnvironment("QEV_SCREENSHOT_DELAY_MS", "1500");
    const qevtest::RunResult r = qev.Run({});
    ASSERT_TRUE(r.finished);
    const QImage image(QString::fromStdString(shot));
    ASSERT_FALSE(image.isNull()) << r.err;
    EXPECT_FALSE(HasColourAtTop(image, QColor(20, 140, 60), 80));
}

}  // namespace
