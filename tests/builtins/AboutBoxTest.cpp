// The about box offscreen: its texts and the servers dialog it opens.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "host/startup/HelpAbout.h"

using namespace qev;

namespace {

TEST(AboutBoxTest, TheLabelsShowTheHostRecordAsPlainText) {
    TAboutBox box(
        {"Veltrana Design Environment", "Version 1.00", "<i>Copyright</i> Korbant", "Protected."},
        {});
    EXPECT_EQ(box.windowTitle(), "About Veltrana");
    EXPECT_EQ(box.size(), QSize(469, 436));
    EXPECT_EQ(box.NameString()->text(), "Veltrana Design Environment Version 1.00");
    EXPECT_EQ(box.Copyright()->text(), "<i>Copyright</i> Korbant");
    EXPECT_EQ(box.Copyright()->textFormat(), Qt::PlainText);
    EXPECT_EQ(box.Warning()->text(), "Protected.");
    EXPECT_EQ(box.OK()->text(), "Close");
    EXPECT_TRUE(box.OK()->isDefault());
    EXPECT_EQ(box.SystemInfoButton()->text(), "System Info...");
    EXPECT_EQ(box.findChild<QLabel*>("Picture")->pixmap().size(), QSize(450, 301));
}

TEST(AboutBoxTest, SystemInfoOpensTheServersDialogOverTheBoxAndCloseEndsIt) {
    // Checked after ShowAboutBox returns, since the expectations inside the callback prove nothing
    // if it is never called.
    int serverDialogs = 0;
    ShowAboutBox(
        {"D", "V", "C", "W"},
        [&](QWidget* owner) {
            ++serverDialogs;
            EXPECT_NE(qobject_cast<TAboutBox*>(owner), nullptr);  // opened over the box
        },
        [&](TAboutBox& box) {
            box.show();
            // click() runs the connected code before it returns, so the servers dialog has come
            // and gone by the next line.
            box.SystemInfoButton()->click();
            EXPECT_TRUE(box.isVisible());  // back to the box afterwards
            box.OK()->click();
            EXPECT_FALSE(box.isVisible());
            EXPECT_EQ(box.result(), QDialog::Accepted);
        });
    EXPECT_EQ(serverDialogs, 1);
}

}  // namespace
