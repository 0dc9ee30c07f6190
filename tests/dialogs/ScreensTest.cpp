// Dialogs open on the monitor of the window the user works in: server dialogs and message boxes
// centred on it, file dialogs centred horizontally and one third down.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "rtl/dialogs/Rt_forms.h"
#include "rtl/dialogs/ZelvinMessageBox.h"

namespace qevtest {
namespace {

// Checks where dialogs open on a desktop of exactly two screens. Each test shows and activates a
// work window on one of them, opens a dialog owned by it or while it is active, and compares the
// dialog's position with literal coordinates or with CentreOn and FileDialogPlace. The hooks are
// installed before each test and removed after it, so the dialogs must be created and shown in
// between.
class TwoScreens : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::screens().size(), 2);
        qev::InstallDialogHooks();
    }
    void TearDown() override { qev::RemoveDialogHooks(); }

    // A window the user works in, on the given screen, active.
    void ActivateWindowAt(QWidget& w, QPoint topLeft) {
        w.setGeometry(QRect(topLeft, QSize(300, 200)));
        w.show();
        w.activateWindow();
        // Activation is asynchronous, so the test has to wait here: a dialog opened earlier could
        // still find another window active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    static QRect Right() { return QGuiApplication::screens()[1]->geometry(); }
    static QRect Left() { return QGuiApplication::screens()[0]->geometry(); }
};

TEST_F(TwoScreens, AServerDialogOpensCentredOnTheMonitorOfTheActiveWindow) {
    QWidget work;
    ActivateWindowAt(work, {1500, 100});
    qev::TServerDialog dialog(&work);
    dialog.resize(400, 300);
    dialog.show();
    // The right screen starts at x 1280 and measures 1920x1080: 1280 + (1920 - 400) / 2 = 2040 and
    // (1080 - 300) / 2 = 390.
    EXPECT_EQ(dialog.pos(), QPoint(2040, 390));

    QWidget onLeft;
    ActivateWindowAt(onLeft, {100, 100});
    qev::TServerDialog second(&onLeft);
    second.resize(400, 300);
    second.show();
    // The left screen is 1280x1024: (1280 - 400) / 2 = 440 and (1024 - 300) / 2 = 362. The first
    // dialog is still open on the right and must not attract this one.
    EXPECT_EQ(second.pos(), QPoint(440, 362));
}

TEST_F(TwoScreens, MessageBoxesOpenCentredOnTheActiveMonitor) {
    QWidget work;
    ActivateWindowAt(work, {1400, 500});
    QPoint ours, qts;
    QSize oursSize, qtsSize;
    // Queued before the modal call below, which blocks; the timer fires inside its event loop,
    // records the box and closes it so that the call returns.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        ours = box->pos();
        oursSize = box->size();
        box->close();
    });
    qev::MessageDlgPosHelp("A message", "Caption", qev::mtInformation, qev::mbOK, 0, -1, -1, "");
    EXPECT_EQ(ours, qev::CentreOn(Right(), oursSize));

    work.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&work));
    QMessageBox plain(QMessageBox::Information, "Caption", "Text", QMessageBox::Ok, &work);
    QTimer::singleShot(0, [&] {
        qts = plain.pos();
        // pos() includes the window frame, so the size to centre must include it too.
        qtsSize = plain.frameGeometry().size();
        plain.accept();
    });
    plain.exec();
    EXPECT_EQ(qts, qev::CentreOn(Right(), qtsSize));
}

TEST_F(TwoScreens, AFileDialogOpensOnTheMonitorOfTheWindowThatCalledIt) {
    QWidget work;
    ActivateWindowAt(work, {2000, 600});
    QFileDialog dialog(&work);
    // Qt's own dialog is needed, since only then do the widget's position and size describe what
    // is on screen.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.resize(600, 400);
    dialog.show();
    EXPECT_EQ(dialog.pos(), qev::FileDialogPlace(Right(), dialog.frameGeometry().size()));
    EXPECT_EQ(dialog.screen(), QGuiApplication::screens()[1]);
    dialog.hide();
    // Shown again it stays where the user left it.
    dialog.move(1300, 10);
    dialog.show();
    EXPECT_EQ(dialog.pos(), QPoint(1300, 10));
}

}  // namespace
}  // namespace qevtest
