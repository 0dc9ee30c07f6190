// The command image list: one image per bitmap file, missing files looked up again, bitmaps
// brought to 18 x 18 with their transparent colour, and change notices batched.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include "gui/widgets/images/ClientImageList.h"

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

}  // namespace
}  // namespace qevtest
