/*
 * Runs a blocking mouse-tracking loop against synthetic input and checks each way it can end:
 * release, Escape, a deleted owner, or a button that is already up. Run does not return until the
 * drag is over, so the tests queue their input with a zero timer beforehand. Moves and Ctrl
 * changes arrive at the client, while the end reason, final point and modifiers come back in the
 * result.
 */
#include "platform/modal/ModalTracker.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace qev;

namespace {

struct Recorder : TrackClient {
    std::vector<QPoint> moves;
    int ctrl = 0;
    void Moved(QPoint screen, Qt::KeyboardModifiers) override { moves.push_back(screen); }
    void CtrlChanged(QPoint, Qt::KeyboardModifiers) override { ++ctrl; }
};

struct TrackerFixture : ::testing::Test {
    QWidget window;
    // The window is the parent and deletes the label with itself.
    QLabel* target = new QLabel("target", &window);
    void SetUp() override {
        // Synthetic presses do not hold down a real button, so the probe answers for it. It is
        // static state, which is why TearDown resets it for the next test.
        ModalTracker::SetPrimaryDownProbe([] { return true; });
        window.setGeometry(100, 100, 300, 200);
        target->setGeometry(150, 50, 100, 50);
        window.show();
    }
    void TearDown() override { ModalTracker::SetPrimaryDownProbe({}); }
};

}  // namespace

TEST_F(TrackerFixture, TimersRunDuringTheDragAndTheReleaseEndsIt) {
    Recorder client;
    bool timerRan = false;
    // This fires inside the loop started by Run, proving that timers are still served during a
    // drag.
    QTimer::singleShot(0, [&] {
        timerRan = true;
        QTest::mouseMove(target, QPoint(10, 10));
        EXPECT_TRUE(ModalTracker::Active());
        QTest::mouseRelease(target, Qt::LeftButton, Qt::ControlModifier, QPoint(20, 15));
    });
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(5, 5));
    ModalTracker tracker;
    const TrackResult r = tracker.Run(window, client, window.mapToGlobal(QPoint(5, 5)));
    EXPECT_TRUE(timerRan);
    EXPECT_EQ(r.end, TrackEnd::Released);
    EXPECT_EQ(r.screen, target->mapToGlobal(QPoint(20, 15)));
    EXPECT_TRUE(r.modifiers & Qt::ControlModifier);
    // The release point is handed back in the result and is not reported as a further move.
    ASSERT_EQ(client.moves.size(), 1u);
    EXPECT_EQ(client.moves[0], target->mapToGlobal(QPoint(10, 10)));
    EXPECT_FALSE(ModalTracker::Active());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(TrackerFixture, EscapeCtrlClipAndAGoneOwnerEndTheLoopCleanly) {
    {
        Recorder client;
        QTimer::singleShot(0, [&] {
            QTest::keyPress(target, Qt::Key_Control);
            QTest::mouseMove(target, QPoint(90, 45));  // outside the clip
            QTest::keyPress(target, Qt::Key_Escape);
        });
        QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(5, 5));
        ModalTracker tracker;
        // The move lands at (240, 95) in the window, far outside this 50 by 50 clip, so the client
        // gets the nearest corner, (49, 49) from the clip's origin.
        const QRect clip(window.mapToGlobal(QPoint(0, 0)), QSize(50, 50));
        const TrackResult r = tracker.Run(window, client, clip.topLeft(), nullptr, clip);
        // Escape ended the loop with the synthetic button still pressed; this release balances the
        // press above.
        QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(r.end, TrackEnd::Escape);
        EXPECT_EQ(client.ctrl, 1);
        ASSERT_EQ(client.moves.size(), 1u);
        EXPECT_EQ(client.moves[0], clip.bottomRight());
    }
    {
        Recorder client;
        QPointer<QObject> owner = new QObject;
        QTimer::singleShot(0, [&] { delete owner.data(); });
        ModalTracker tracker;
        // The owner is alive when Run starts and is deleted by the timer inside the loop.
        EXPECT_EQ(tracker.Run(window, client, QPoint(), owner).end, TrackEnd::OwnerGone);
    }
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_FALSE(ModalTracker::Active());
}

TEST_F(TrackerFixture, AButtonAlreadyUpEndsAtOnce) {
    ModalTracker::SetPrimaryDownProbe([] { return false; });
    Recorder client;
    ModalTracker tracker;
    // No input is queued here, so Run has to notice the raised button by itself to return.
    EXPECT_EQ(tracker.Run(window, client, QPoint(7, 7)).end, TrackEnd::Released);
    EXPECT_TRUE(client.moves.empty());
}
