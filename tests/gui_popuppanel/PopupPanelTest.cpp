/*
 * Drives one edge button and its pop-up through hovering, clicks, sliding, resizing and
 * destruction, with time and pointer supplied by the test. The fixture's clock moves only when a
 * test advances it, and the button asks callbacks which widget is under the pointer and whether
 * its window is active. A test therefore sets that state first, then advances the clock and looks
 * at the pop-up. Mouse input goes through the window's QWindow, so Qt itself picks the receiving
 * widget. The remaining test checks the snapshot's offset without a button.
 */
#include "gui/widgets/popuppanel/PopupPanel.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "controls/buttons/XPButton.h"
#include "gui/widgets/popuppanel/PopupPanelButton.h"
#include "rtl/SysColors.h"
#include "rtl/draw/Rt_Draw.h"

using namespace qev;
using namespace qev::docking;

namespace {

// A document window 800 x 600 with a 28-pixel strip at the left holding one edge button; the
// pointer and the active window are what the test says.
struct PopupFixture : ::testing::Test {
    ManualTimerService clock;
    // The button fetches these through a callback that returns the current value, so a test can
    // switch animation on after SetUp has built the button.
    PopupPreferences prefs{25, 25, 25, false};
    QPointer<QWidget> window = new QWidget;
    QPointer<QWidget> strip = new QWidget(window);
    QPointer<QLineEdit> view = new QLineEdit;  // the page's view: never owned by the pop-up
    QWidget* under = nullptr;
    bool active = true;
    QPointer<TPopupPanelButton> button;
    int activated = 0, captionPressed = 0;

    void SetUp() override {
        window->setGeometry(50, 50, 800, 600);
        strip->setGeometry(0, 0, 28, 600);
        button = new TPopupPanelButton(
            strip, clock, [this] { return prefs; },
            PopupPointer{[this] { return under; }, [this](const QWidget&) { return active; }});
        button->SetupButton(window, view, "Files", dsLeft);
        button->move(2, 2);
        // Bounds are in window coordinates, starting where the 28-pixel strip ends; the clip
        // rectangle below has the same corner but in screen coordinates. Both reach the window's
        // bottom, 24 + 576 = 600, and the clip also its right edge, 28 + 772 = 800.
        button->onGetPopupBounds = [] { return std::optional<QRect>(QRect(28, 24, 200, 576)); };
        button->onGetPopupClipRect = [this] {
            return std::optional<QRect>(
                QRect(window->mapToGlobal(QPoint(28, 24)), QSize(772, 576)));
        };
        button->Popup()->onActivate = [this] { ++activated; };
        button->Popup()->onCaptionMouseDown = [this] { ++captionPressed; };
        window->show();
        QApplication::setActiveWindow(window);
    }
    // The window goes first, taking the strip and button with it, and the view is deleted
    // separately because the pop-up does not own it. A test may already have deleted the window;
    // its QPointer is then null and the delete does nothing.
    void TearDown() override {
        delete window.data();
        delete view.data();
    }
    // Steps the clock one millisecond at a time, so the result is the exact moment of the change.
    // It returns 0 if the state already holds, and the limit if the state never comes, so a failed
    // wait ends in a wrong number rather than a hang.
    std::int64_t MsUntil(bool visible, int limit = 5000) {
        const std::int64_t start = clock.Now();
        while (button->Popup()->isVisible() != visible && clock.Now() - start < limit)
            clock.Advance(1);
        return clock.Now() - start;
    }
};

// Unites all pixels that are neither background nor border, skipping the outermost ring and
// ignoring alpha. The result is empty when nothing is drawn. The caller samples the background
// from the face, so that sample must miss the caption.
QRect InkBounds(const QImage& face, QRgb background, QRgb border) {
    QRect ink;
    for (int y = 1; y < face.height() - 1; ++y)
        for (int x = 1; x < face.width() - 1; ++x) {
            const QRgb c = face.pixel(x, y) & RGB_MASK;
            if (c != (background & RGB_MASK) && c != (border & RGB_MASK)) ink |= QRect(x, y, 1, 1);
        }
    return ink;
}

}  // namespace

TEST_F(PopupFixture, AVerticalButtonIsAsLongAsItsCaptionAndReadsDownwards) {
    const int w = button->fontMetrics().horizontalAdvance("Files");
    EXPECT_EQ(button->size(), QSize(22, w + 12));
    const QImage face = button->PaintFace();
    EXPECT_EQ(face.size(), QSize(20, w + 10));
    const QRect ink = InkBounds(face, face.pixel(5, face.height() / 2), face.pixel(0, 0));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.height(), ink.width()) << "the caption runs down the button";
    EXPECT_LE(ink.top(), 6) << "it starts at the top";
    EXPECT_GE(ink.right(), face.width() - 5) << "its top line lies on the right";

    TPopupPanelButton horizontal(strip, clock, [this] { return prefs; });
    horizontal.SetupButton(window, nullptr, "Files", dsBottom);
    EXPECT_EQ(horizontal.size(), QSize(w + 12, 22));
    const QImage flat = horizontal.PaintFace();
    const QRect flatInk = InkBounds(flat, flat.pixel(flat.width() / 2, 17), flat.pixel(0, 0));
    EXPECT_GT(flatInk.width(), flatInk.height());
}

TEST_F(PopupFixture, HoverOpensThePageBesideTheStripAndLeavingHidesIt) {
    under = button;
    EXPECT_EQ(MsUntil(true), 50 + 850);
    TPopupPanel* popup = button->Popup();
    EXPECT_EQ(popup->parentWidget(), window.data());
    EXPECT_EQ(popup->geometry(), QRect(28, 24, 200, 576));
    EXPECT_EQ(view->parentWidget()->parentWidget()->parentWidget(), popup)
        << "the view shows inside the pop-up's scroll box";
    EXPECT_TRUE(view->isVisible());
    under = view;  // over the pop-up: it stays
    clock.Advance(3000);
    EXPECT_TRUE(popup->isVisible());
    under = nullptr;
    EXPECT_EQ(MsUntil(false), 50 + 850);
}

TEST_F(PopupFixture, AnimatedPanelsSlideOutOfTheStripAndBack) {
    prefs.animated = true;
    under = button;
    clock.Advance(900);
    TPopupPanel* popup = button->Popup();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->width(), 0);
    EXPECT_TRUE(popup->SnapshotPanel()->isVisible()) << "the snapshot stands in while it slides";
    EXPECT_FALSE(popup->MainPanel()->isVisible());
    clock.Advance(10);
    // After 10 ms 30 of 200 pixels are out, and the snapshot is drawn from 200 - 30 = 170, so its
    // right part emerges first.
    EXPECT_EQ(popup->geometry(), QRect(28, 24, 30, 576));
    EXPECT_EQ(popup->SnapshotPanel()->SourceOffset(), QPoint(170, 0));
    // At 30 pixels per 10 ms, seven steps would give 210; the width must stop at the full 200,
    // where the real page replaces the snapshot.
    clock.Advance(60);
    EXPECT_EQ(popup->width(), 200);
    EXPECT_TRUE(popup->MainPanel()->isVisible());
    EXPECT_FALSE(popup->SnapshotPanel()->isVisible());
    under = nullptr;
    clock.Advance(50 + 850);
    EXPECT_TRUE(button->State().SlidingIn());
    clock.Advance(100);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(popup->x(), 28);
}

TEST_F(PopupFixture, AClickThroughTheWindowOpensAndFocusesAndASecondOneCloses) {
    QWindow* w = window->windowHandle();
    const QPoint at = button->mapTo(window, QPoint(10, 10));
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
    TPopupPanel* popup = button->Popup();
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(popup->IsActive());
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(captionPressed, 1) << "the press may go on as a one-panel drag";
    // The pointer now rests on the button, which would normally open the pop-up after 900 ms; the
    // 5000 ms below show that the closing click holds that back.
    under = button;
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
    EXPECT_FALSE(popup->isVisible());
    clock.Advance(5000);
    EXPECT_FALSE(popup->isVisible()) << "no reopening until the pointer has left the button";
}

TEST_F(PopupFixture, WhileAnotherWindowIsActiveNothingOpensOrHidesByItself) {
    active = false;
    under = button;
    clock.Advance(5000);
    EXPECT_FALSE(button->Popup()->isVisible());
    active = true;
    // The elapsed time is not checked here, but the last expectation fails if this wait never
    // opened the pop-up.
    MsUntil(true);
    active = false;
    under = nullptr;
    clock.Advance(5000);
    EXPECT_TRUE(button->Popup()->isVisible());
}

TEST_F(PopupFixture, AFrameOrWindowDestroyedWhileThePopupIsOpenLeavesNothingBehind) {
    button->ShowInstant();
    QPointer<TPopupPanel> popup = button->Popup();
    ASSERT_TRUE(popup && popup->isVisible());
    // The pop-up is a child of the window, not of the strip, so only the button's own destruction
    // can remove it here. It must also stop its timers and hand the view back without a parent.
    delete strip.data();  // the frame goes with its buttons
    EXPECT_TRUE(popup.isNull());
    EXPECT_EQ(clock.RunningCount(), 0);
    ASSERT_FALSE(view.isNull());
    EXPECT_EQ(view->parentWidget(), nullptr);
    clock.Advance(5000);  // nothing left to tick

    // The window itself closed under an open pop-up.
    QPointer<QWidget> strip2 = new QWidget(window);
    // The same view can be used again because the first pop-up released it. The strip owns this
    // button, so deleting the window below destroys both.
    auto* b = new TPopupPanelButton(strip2, clock, [this] { return prefs; });
    b->SetupButton(window, view, "Files", dsLeft);
    b->onGetPopupBounds = [] { return std::optional<QRect>(QRect(28, 24, 200, 576)); };
    b->ShowInstant();
    QPointer<TPopupPanel> popup2 = b->Popup();
    delete window.data();
    EXPECT_TRUE(popup2.isNull());
    EXPECT_EQ(clock.RunningCount(), 0);
    ASSERT_FALSE(view.isNull());
    EXPECT_EQ(view->parentWidget(), nullptr);
}

TEST_F(PopupFixture, TheGripChangesTheDepthAndEscapeLeavesIt) {
    // A frame at the right: the pop-up stands left of the strip, its grip at its left edge.
    button->SetupButton(window, view, "Files", dsRight);
    // The right edge is 572 + 200 = 772, which is 28 short of the window's width; a drag to the
    // left must keep that edge and move only the left one.
    button->onGetPopupBounds = [] { return std::optional<QRect>(QRect(572, 24, 200, 576)); };
    button->ShowInstant();
    TPopupPanel* popup = button->Popup();
    TPopupPanelResizer* grip = popup->Resizer();
    ASSERT_NE(grip, nullptr);
    EXPECT_EQ(grip->geometry(), QRect(0, 0, 4, 576));
    struct Row {
        const char* what;
        bool escape;
        QRect expected;
    };
    for (const Row r : {Row{"dragged 50 to the left", false, QRect(522, 24, 250, 576)},
                        Row{"Escape", true, QRect(522, 24, 250, 576)}}) {
        SCOPED_TRACE(r.what);
        QWindow* w = window->windowHandle();
        const QPoint at = grip->mapTo(window, QPoint(2, 100));
        bool barSeen = false;
        // Queued before the press because the press does not return until the drag ends; the moves
        // and the release have to run from inside the grip's own loop.
        QTimer::singleShot(0, [&] {
            QTest::mouseMove(w, at - QPoint(50, 0));
            // The grab point is 2 pixels inside the grip, so a move of 50 puts the bar's left edge
            // at at.x() - 52: 574 - 52 = 522 in the first row.
            barSeen = grip->Bar() && grip->Bar()->isVisible() && grip->Bar()->x() == at.x() - 52;
            if (r.escape)
                QTest::keyPress(w, Qt::Key_Escape);
            else
                QTest::mouseRelease(w, Qt::LeftButton, {}, at - QPoint(50, 0));
        });
        // The press runs the grip's loop until the release or Escape.
        QTest::mousePress(w, Qt::LeftButton, {}, at);
        // Escape ended the drag with the button still down, so it is let go here before anything
        // else uses the mouse.
        if (r.escape) QTest::mouseRelease(w, Qt::LeftButton, {}, at);
        EXPECT_TRUE(barSeen);
        EXPECT_EQ(grip->Bar(), nullptr);
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        EXPECT_EQ(popup->geometry(), r.expected);
    }
    // The depth stays when the pop-up is placed again.
    button->RepositionPopup();
    // The callback still answers 572 and 200, so the 250 must come from the remembered drag, laid
    // out from the same right edge.
    EXPECT_EQ(popup->geometry(), QRect(522, 24, 250, 576));
}

TEST(PopupSnapshot, TheSnapshotSlidesFromUnderTheStrip) {
    struct Row {
        std::int32_t site;
        QPoint offset;
    };
    // At the left and top the offset is the image size less the panel size, 200 - 50 = 150 and 100
    // - 20 = 80; at the right and bottom the image is drawn from its origin.
    for (const Row r : {Row{dsLeft, {150, 0}}, Row{dsTop, {0, 80}}, Row{dsRight, {0, 0}},
                        Row{dsBottom, {0, 0}}}) {
        SCOPED_TRACE(r.site);
        QWidget parent;
        TPopupBitmapPanel panel(&parent, r.site);
        panel.Bitmap = QImage(200, 100, QImage::Format_RGB32);
        panel.resize(50, 20);
        EXPECT_EQ(panel.SourceOffset(), r.offset);
    }
}
