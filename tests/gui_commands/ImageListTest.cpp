// The command image list: one image per bitmap file, missing files looked up again, bitmaps
// brought to 18 x 18 with their transparent colour, and change notices batched.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include "CommandsFixture.h"
#include "gui/widgets/images/ClientImageList.h"
#include "host/resources/ProcessLauncher.h"
#include "host/resources/ResourceRegistry.h"

namespace qevtest {
namespace {

class CommandsImages : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }
    void WriteBitmap(const char* name, int w, int h, QColor fill, QColor corner) const {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(fill);
        image.setPixel(0, h - 1, corner.rgb());
        ASSERT_TRUE(image.save(dir_.filePath(name), "BMP"));
    }
    QTemporaryDir dir_;
    // Names resolve inside the temporary folder, as the buttons folder does for the program.
    qev::TClientImageList list_{
        [this](const std::string& name) { return name.empty() ? name : Path(name.c_str()); }};
};

TEST_F(CommandsImages, EachFileIsLoadedOnceAndAMissingOneIsTriedAgain) {
    EXPECT_EQ(list_.Count(), 1);  // the system-menu glyph
    EXPECT_EQ(list_.Image(0).size(), QSize(18, 18));
    EXPECT_EQ(list_.ImageIndexOf("Later.bmp"), -1);
    EXPECT_EQ(list_.ImageIndexOf(""), -1);
    WriteBitmap("Open.bmp", 18, 18, Qt::red, Qt::red);
    const int open = list_.ImageIndexOf("Open.bmp");
    EXPECT_EQ(open, 1);
    EXPECT_EQ(list_.ImageIndexOf("Open.bmp"), open);
    EXPECT_EQ(list_.Count(), 2);
    WriteBitmap("Later.bmp", 18, 18, Qt::blue, Qt::blue);
    EXPECT_EQ(list_.ImageIndexOf("Later.bmp"), 2);
    EXPECT_TRUE(list_.Image(5).isNull());
}

TEST_F(CommandsImages, BitmapsAreCutOrPaddedAndTheirCornerColourIsTransparent) {
    WriteBitmap("Wide.bmp", 24, 10, Qt::green, Qt::white);
    const QImage image = list_.Image(list_.ImageIndexOf("Wide.bmp"))
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(18, 18));
    EXPECT_EQ(qAlpha(image.pixel(0, 9)), 0);                   // the transparent colour
    EXPECT_EQ(qAlpha(image.pixel(17, 17)), 0);                 // padding
    EXPECT_EQ(QColor(image.pixel(17, 0)), QColor(Qt::green));  // cut at 18 columns
}

TEST_F(CommandsImages, ChangesAreReportedOnceTheOutermostBracketCloses) {
    QSignalSpy changed(&list_, &qev::TClientImageList::Changed);
    list_.EndUpdate();  // without a begin: nothing
    EXPECT_EQ(changed.count(), 0);
    WriteBitmap("A.bmp", 18, 18, Qt::red, Qt::red);
    WriteBitmap("B.bmp", 18, 18, Qt::blue, Qt::blue);
    list_.BeginUpdate();
    list_.BeginUpdate();
    list_.ImageIndexOf("A.bmp");
    list_.ImageIndexOf("B.bmp");
    list_.EndUpdate();
    EXPECT_EQ(changed.count(), 0);
    list_.EndUpdate();
    EXPECT_EQ(changed.count(), 1);
    WriteBitmap("C.bmp", 18, 18, Qt::blue, Qt::blue);
    list_.ImageIndexOf("C.bmp");
    EXPECT_EQ(changed.count(), 2);
}

// Every command of the host's own that a shipped menu or tool bar shows has a button image in the
// shipped buttons folder: an 18 x 18 bitmap whose transparent corner leaves a picture.
class ShippedButtons : public CommandsTest {};

TEST_F(ShippedButtons, EveryHostCommandHasAnImageThatLoads) {
    const std::string folder = std::string(QEV_SOURCE_DIR) + "/System/files/Buttons/";
    qev::TClientImageList images(
        [&](const std::string& name) { return name.empty() ? name : folder + name + ".bmp"; });
    int checked = 0;
    for (qev::TProcessLauncher* launcher : Resources().CollectResources<qev::TProcessLauncher>()) {
        if (launcher->ServerName() != "Client") continue;
        SCOPED_TRACE(launcher->ID());
        ++checked;
        ASSERT_FALSE(launcher->Image().empty());
        const int index = images.ImageIndexOf(launcher->Image());
        ASSERT_GT(index, 0);
        const QImage image = images.Image(index).toImage();
        EXPECT_EQ(image.size(), QSize(18, 18));
        EXPECT_EQ(qAlpha(image.pixel(0, 17)), 0);
        int opaque = 0;
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 18; ++x) opaque += qAlpha(image.pixel(x, y)) != 0;
        EXPECT_GT(opaque, 30);
    }
    EXPECT_GE(checked, 4);
}

}  // namespace
}  // namespace qevtest
