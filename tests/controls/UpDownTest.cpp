/*
 * Checks a control made of two step buttons by its rectangles, its grabbed pixels and the click
 * signals that Steps counts. A press starts the repeat timer, each tick steps once more, and the
 * release stops the timer and makes the final step if a button is under the pointer. Ticks are
 * made by calling RepeatTick directly, so no test waits for real time. An optional target receives
 * the steps as a direction and can block them, in which case no click is reported either.
 */
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "controls/updown/XPUpDown.h"
#include "rtl/draw/Rt_Draw.h"

namespace {

using qev::RGB;
using qev::TColor;
using qev::TXPUpDown;

TColor At(const QImage& image, int x, int y) { return qev::FromQRgb(image.pixel(x, y)); }

TEST(XPUpDown, ButtonRectanglesLeaveAMiddleStripWhenOdd) {
    TXPUpDown u;
    EXPECT_EQ(u.size(), QSize(32, 16));
    // Each button gets half the width rounded down, 33 / 2 = 16, and the odd pixel becomes the
    // strip between them.
    u.resize(33, 16);
    EXPECT_EQ(u.GetUpRect(), QRect(0, 0, 16, 16));
    EXPECT_EQ(u.GetMiddleRect(), QRect(16, 0, 1, 16));
    EXPECT_EQ(u.GetDownRect(), QRect(17, 0, 16, 16));
    u.resize(32, 16);
    EXPECT_TRUE(u.GetMiddleRect().isEmpty());
    u.move(5, 7);
    // Changing the kind swaps width and height and leaves the position alone: 32 x 16 becomes 16 x
    // 32 at (5, 7).
    u.SetKind(qev::udkVertical);
    EXPECT_EQ(u.geometry(), QRect(5, 7, 16, 32));
    u.resize(16, 33);
    EXPECT_EQ(u.GetUpRect(), QRect(0, 0, 16, 16));
    EXPECT_EQ(u.GetMiddleRect(), QRect(0, 16, 16, 1));
    EXPECT_EQ(u.GetDownRect(), QRect(0, 17, 16, 16));
}

TEST(XPUpDown, ArrowsAndLooks) {
    TXPUpDown u;
    const QImage idle = u.grab().toImage();
    const TColor face = RGB(212, 208, 200), text = RGB(0, 0, 0);
    for (int y = 4; y < 11; ++y)
        EXPECT_EQ(At(idle, 9, y), text) << y;  // the base of the left arrow
    EXPECT_EQ(At(idle, 9, 11), face);
    EXPECT_EQ(At(idle, 6, 7), text);  // its tip
    EXPECT_EQ(At(idle, 6, 6), face);
    EXPECT_EQ(At(idle, 5, 7), face);
    // The right arrow mirrors the left one at 31 - x: base 9 becomes 22 and tip 6 becomes 25.
    EXPECT_EQ(At(idle, 22, 4), text);  // the right arrow's base, then its tip
    EXPECT_EQ(At(idle, 25, 7), text);
    EXPECT_EQ(At(idle, 26, 7), face);
    EXPECT_EQ(At(idle, 0, 0), face);  // no frame when neither hot nor pressed

    QTest::mouseMove(&u, QPoint(3, 3));
    // The control is never shown here, so the enter event that makes a button hot is sent by hand.
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QApplication::sendEvent(&u, &enter);
    ASSERT_TRUE(u.UpHot());
    const QImage hot = u.grab().toImage();
    EXPECT_EQ(At(hot, 0, 0), RGB(10, 36, 106));
    EXPECT_EQ(At(hot, 2, 2), RGB(182, 189, 210));
    // Only the button under the mouse looks hot; the other half keeps the face colour.
    EXPECT_EQ(At(hot, 20, 2), face);

    QTest::mousePress(&u, Qt::LeftButton, {}, QPoint(3, 3));
    const QImage pressed = u.grab().toImage();
    EXPECT_EQ(At(pressed, 2, 2), RGB(133, 146, 181));
    EXPECT_EQ(At(pressed, 9, 7), RGB(255, 255, 255));
    // The button is released so that the looks checked next are not those of a press.
    QTest::mouseRelease(&u, Qt::LeftButton, {}, QPoint(3, 3));

    u.SetDownEnabled(false);
    // Disabling one button greys its arrow; disabling the whole control below also changes the
    // background.
    EXPECT_EQ(At(u.grab().toImage(), 22, 7), RGB(172, 168, 153));
    u.setEnabled(false);
    const QImage off = u.grab().toImage();
    EXPECT_EQ(At(off, 2, 2), RGB(236, 233, 216));
    EXPECT_EQ(At(off, 9, 7), RGB(172, 168, 153));
}

// Counts the click signals from its construction on, so it is made before the first mouse event of
// a test.
struct Steps {
    explicit Steps(TXPUpDown& u) : up(&u, &TXPUpDown::upClick), down(&u, &TXPUpDown::downClick) {}
    QSignalSpy up, down;
};

// A move has no button that caused it, so the first button argument is NoButton; the second says
// that the left one is still held down.
void MoveHeld(TXPUpDown& u, QPoint at) {
    QMouseEvent e(QEvent::MouseMove, at, u.mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(&u, &e);
}

TEST(XPUpDown, ClicksStepOnReleaseAndHeldButtonsRepeat) {
    TXPUpDown u;
    Steps s(u);
    QTest::mouseClick(&u, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(s.up.count(), 1);

    QTest::mousePress(&u, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(u.RepeatTimer().isActive());
    EXPECT_EQ(u.RepeatTimer().interval(), 500);
    u.RepeatTick();
    // The first wait is 500 ms; after the first tick the interval drops to 100 ms.
    EXPECT_EQ(u.RepeatTimer().interval(), 100);
    u.RepeatTick();
    u.RepeatTick();
    QTest::mouseRelease(&u, Qt::LeftButton, {}, QPoint(3, 3));
    // One earlier click, then three ticks and the release: 1 + 3 + 1 = 5.
    EXPECT_EQ(s.up.count(), 1 + 4);
    EXPECT_FALSE(u.RepeatTimer().isActive());

    // Pressed on up, dragged onto down: the repeat pauses, the release steps down.
    QTest::mousePress(&u, Qt::LeftButton, {}, QPoint(3, 3));
    u.RepeatTick();
    MoveHeld(u, QPoint(25, 3));
    EXPECT_FALSE(u.RepeatTimer().isActive());
    // Moving back onto the button that was pressed resumes the repeat.
    MoveHeld(u, QPoint(4, 3));
    EXPECT_TRUE(u.RepeatTimer().isActive());
    MoveHeld(u, QPoint(25, 3));
    QTest::mouseRelease(&u, Qt::LeftButton, {}, QPoint(25, 3));
    // Five steps so far plus one tick make 6; the release adds to down only, because the button
    // under the pointer counts.
    EXPECT_EQ(s.up.count(), 6);
    EXPECT_EQ(s.down.count(), 1);

    // Released outside: no step, repeat over.
    QTest::mousePress(&u, Qt::LeftButton, {}, QPoint(25, 3));
    QTest::mouseRelease(&u, Qt::LeftButton, {}, QPoint(60, 3));
    EXPECT_EQ(s.down.count(), 1);
    EXPECT_FALSE(u.RepeatTimer().isActive());
}

TEST(XPUpDown, ADisabledButtonIgnoresClicksAndRepeats) {
    TXPUpDown u;
    Steps s(u);
    QTest::mousePress(&u, Qt::LeftButton, {}, QPoint(3, 3));
    // Disabling a held button drops its press, so neither the tick nor the release steps.
    u.SetUpEnabled(false);
    EXPECT_FALSE(u.UpPressed());
    u.RepeatTick();
    QTest::mouseRelease(&u, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(s.up.count(), 0);
    QTest::mouseClick(&u, Qt::LeftButton, {}, QPoint(25, 3));
    EXPECT_EQ(s.down.count(), 1);
}

// Records steps as a sum: up adds 1 and down subtracts 1, so two ups and one down leave 1.
class Target final : public qev::IUpDownTarget {
public:
    bool blocked = false;
    int value = 0;
    bool StepBlocked() const override { return blocked; }
    void StepBy(int direction) override { value += direction; }
};

TEST(XPUpDown, AReadOnlyTargetBlocksTheStepAndItsClick) {
    // Declared before the control that is given its address, so it outlives it.
    Target target;
    TXPUpDown u(nullptr, &target);
    Steps s(u);
    u.StepUp();
    u.StepUp();
    u.StepDown();
    EXPECT_EQ(target.value, 1);
    target.blocked = true;
    u.StepUp();
    EXPECT_EQ(target.value, 1);
    EXPECT_EQ(s.up.count(), 2);
}

}  // namespace
