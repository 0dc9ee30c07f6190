/*
 * Drives the button and the scroll box with synthetic enter, leave and mouse events, then reads
 * the outcome from their state, from signal spies and from pixels of a grabbed picture. The events
 * are delivered synchronously, so a check can follow at once without running an event loop.
 * Scrolling is stepped by hand instead of waiting for the timer. A QApplication must exist before
 * any of these widgets is made.
 */
#include <QApplication>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "controls/buttons/XPButton.h"
#include "controls/buttons/XPScrollBox.h"
#include "rtl/draw/Rt_Draw.h"

namespace {

using qev::RGB;
using qev::TColor;
using qev::TXPButton;

// Renders the whole widget for one pixel, which also works while it is hidden. The coordinates are
// those of the image, so they match the widget's only at a device pixel ratio of 1.
TColor At(QWidget& w, int x, int y) { return qev::FromQRgb(w.grab().toImage().pixel(x, y)); }

// Stands in for the pointer coming over the widget; the real pointer is not moved.
void Enter(QWidget& w) {
    QEnterEvent e(QPointF(2, 2), QPointF(2, 2), w.mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(&w, &e);
}

void Leave(QWidget& w) {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(&w, &e);
}

// A 4 x 4 glyph whose top-left pixel alone has the key colour. The button is expected to leave
// that pixel transparent.
QImage Solid(QRgb key, QRgb body) {
    QImage g(4, 4, QImage::Format_RGB32);
    g.fill(body);
    g.setPixel(0, 0, key);
    return g;
}

TEST(XPButton, FaceAndFrameFollowStateAndDown) {
    const struct {
        const char* name;
        bool down, hot, held;
        TColor frame, face;
    } rows[] = {
        {"normal", false, false, false, RGB(0, 0, 0), RGB(212, 208, 200)},
        {"hot", false, true, false, RGB(10, 36, 106), RGB(182, 189, 210)},
        {"down", true, false, false, RGB(10, 36, 106), RGB(212, 208, 200)},
        {"hot and down", true, true, false, RGB(10, 36, 106), RGB(133, 146, 181)},
        {"held, whatever the colours", true, true, true, RGB(138, 134, 122), RGB(239, 237, 222)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TXPButton b;
        b.resize(32, 22);
        b.SetDown(row.down);
        if (row.hot) Enter(b);
        if (row.held) {
            // A colour found in no row, so the face could not match by chance if the held look
            // took it into account. This row is hot and down as well, and held must win over both.
            b.Color = RGB(1, 2, 3);
            b.SetStayDown(true);
        }
        EXPECT_EQ(At(b, 0, 0), row.frame);
        // The middle of the 32 x 22 button, well clear of the frame.
        EXPECT_EQ(At(b, 16, 11), row.face);
        if (row.held) {
            EXPECT_EQ(At(b, 0, 5), RGB(138, 134, 122));    // left edge
            EXPECT_EQ(At(b, 10, 0), RGB(138, 134, 122));   // top edge
            EXPECT_EQ(At(b, 31, 5), RGB(138, 134, 122));   // right edge
            EXPECT_EQ(At(b, 10, 21), RGB(239, 237, 222));  // the bottom stays in the face colour
        }
    }
}

TEST(XPButton, GlyphFollowsTheFaceBrightnessAndDisabledDrawsASilhouette) {
    const QRgb key = qRgb(0, 255, 0);
    // The brightness is the sum of the three channels. The plain bitmap still applies at both
    // limits: 3 x 50 = 150 is not yet dark and 3 x 200 = 600 is not yet light.
    const struct {
        const char* name;
        TColor face;
        QRgb expected;
    } rows[] = {
        {"dark face", RGB(0, 0, 0), qRgb(10, 10, 10)},
        {"light face", RGB(255, 255, 255), qRgb(20, 20, 20)},
        {"sum exactly 150", RGB(50, 50, 50), qRgb(30, 30, 30)},
        {"sum exactly 600", RGB(200, 200, 200), qRgb(30, 30, 30)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TXPButton b;
        b.resize(10, 10);
        b.Color = row.face;
        // Each bitmap has its own body colour, so a single pixel tells which one was drawn.
        b.DarkBitmap = Solid(key, qRgb(10, 10, 10));
        b.LightBitmap = Solid(key, qRgb(20, 20, 20));
        b.SetBitmap(Solid(key, qRgb(30, 30, 30)));
        // The 4 x 4 glyph sits at (3, 3) inside the frame; its top-left pixel shows the face.
        EXPECT_EQ(b.grab().toImage().pixel(5, 5), row.expected);
        EXPECT_EQ(At(b, 3, 3), row.face);
    }
    TXPButton b;
    b.resize(10, 10);
    QImage glyph = Solid(key, qRgb(200, 0, 0));
    // With the glyph placed at (3, 3), this white pixel lands on (4, 4) of the button, and the red
    // one at (2, 2) lands on (5, 5).
    glyph.setPixel(1, 1, qRgb(255, 255, 255));
    b.SetBitmap(glyph);
    b.setEnabled(false);
    EXPECT_EQ(At(b, 5, 5), RGB(128, 128, 128));  // coloured pixels in the shadow colour
    EXPECT_EQ(At(b, 4, 4), RGB(212, 208, 200));  // white ones leave the face
}

TEST(XPButton, CanBeDownTogglesOnEveryReleaseButClicksOnlyOverIt) {
    TXPButton b;
    b.resize(30, 20);
    b.CanBeDown = true;
    QSignalSpy clicks(&b, &TXPButton::clicked);
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(b.State(), TXPButton::TDrawState::Pressed);
    // Released outside the button: the down state still toggles, but no click is reported and the
    // button does not stay hot.
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_TRUE(b.Down());
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(b.State(), TXPButton::TDrawState::Normal);
    // Toggles back up and counts as the first click. The state ends as Hot because the release was
    // over the button, although no enter event was sent.
    QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(b.Down());
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(b.State(), TXPButton::TDrawState::Hot);
    // A double click is two clicks.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        // Qt sends a double-click event in place of the second press. If the button ignored it,
        // the second click would be lost and the count would stop at 2 instead of 3.
        const bool down = type != QEvent::MouseButtonRelease;
        // The last button argument lists what is held after the event, so on a release the left
        // button is no longer in it.
        QMouseEvent e(type, QPointF(5, 5), b.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&b, &e);
    }
    EXPECT_EQ(clicks.count(), 3);
    // The right button marks the press but does not look pressed.
    QTest::mousePress(&b, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_NE(b.State(), TXPButton::TDrawState::Pressed);
    QTest::mouseRelease(&b, Qt::RightButton, {}, QPoint(5, 5));
}

// A header holding the button starts a drag on the presses that reach it.
class PressRecorder : public QWidget {
public:
    // The buttons of the presses that arrived, in order.
    std::vector<Qt::MouseButton> presses;

protected:
    void mousePressEvent(QMouseEvent* event) override { presses.push_back(event->button()); }
};

TEST(XPButton, TheLeftPressStaysWithTheButtonAndOtherPressesGoOnToItsParent) {
    PressRecorder header;
    header.resize(100, 20);
    // Owned by the header, which deletes it at the end of the test.
    auto* b = new TXPButton(&header);
    b->setGeometry(70, 2, 16, 16);
    QSignalSpy clicks(b, &TXPButton::clicked);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 1);
    QTest::mouseClick(b, Qt::RightButton, {}, QPoint(5, 5));
    // Qt offers a press that a widget ignores to its parent. Exactly one entry shows both that the
    // right press went on and that the left one did not.
    EXPECT_EQ(header.presses, std::vector<Qt::MouseButton>{Qt::RightButton});
}

TEST(XPButton, DraggingOffAndBackWhilePressedAndHoverReports) {
    TXPButton b;
    b.resize(30, 20);
    QSignalSpy hover(&b, &TXPButton::mouseHover);
    Enter(b);
    EXPECT_EQ(b.State(), TXPButton::TDrawState::Hot);
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
    // A move changes no button, hence NoButton, while the left one is listed as held. At x = 40 it
    // lies outside the 30 wide button.
    QMouseEvent out(QEvent::MouseMove, QPointF(40, 5), b.mapToGlobal(QPointF(40, 5)), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&b, &out);
    EXPECT_EQ(b.State(), TXPButton::TDrawState::Normal);
    QMouseEvent back(QEvent::MouseMove, QPointF(5, 5), b.mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&b, &back);
    EXPECT_EQ(b.State(), TXPButton::TDrawState::Pressed);
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(5, 5));
    Leave(b);
    EXPECT_EQ(b.State(), TXPButton::TDrawState::Normal);
    // Only the first and last reports are fixed, 0 for entering and 1 for leaving; there may be
    // others between them.
    ASSERT_GE(hover.count(), 2);
    EXPECT_EQ(hover.first().at(0).toInt(), 0);
    EXPECT_EQ(hover.last().at(0).toInt(), 1);
}

TEST(XPScrollBox, ScrollsWhileOverAStripAndStopsAtBothEnds) {
    // Parent, box and child are declared in this order so that they are destroyed in reverse. Each
    // then leaves its parent first, and no parent deletes a child that lives on the stack.
    QWidget parent;
    parent.resize(200, 200);
    qev::TXPScrollBox box(&parent);
    box.setGeometry(10, 10, 100, 50);
    box.ScrollDelta = 30;
    QWidget child(&box);
    child.setGeometry(0, 0, 100, 40);
    parent.show();
    box.Realign();
    EXPECT_FALSE(box.DownButton()->isVisibleTo(&parent));  // everything fits
    child.resize(100, 120);
    box.Realign();
    ASSERT_TRUE(box.DownButton()->isVisibleTo(&parent));
    // The strip is placed in the parent's coordinates: the box starts at y = 10 and is 50 high, so
    // it ends at 60, and the 11 high strip starts at 49.
    EXPECT_EQ(box.DownButton()->geometry(), QRect(10, 60 - 11, 100, 11));
    EXPECT_EQ(box.ScrollTimer().interval(), 20);

    Enter(*box.DownButton());
    EXPECT_TRUE(box.ScrollTimer().isActive());
    // Takes the place of one timer tick and moves the content by ScrollDelta.
    box.ScrollStep();
    EXPECT_EQ(child.y(), -30);
    EXPECT_TRUE(box.UpButton()->isVisibleTo(&parent));
    box.ScrollStep();
    box.ScrollStep();  // only 10 of the 30 are left to the end of the content
    // The content is 120 high in a box of 50, so it can move by 70 at most: the offsets run -30,
    // -60, -70.
    EXPECT_EQ(box.ScrollOffset(), -70);
    EXPECT_EQ(child.y() + child.height(), box.height());
    box.ScrollStep();
    EXPECT_EQ(box.ScrollOffset(), -70);
    EXPECT_FALSE(box.ScrollTimer().isActive());
    EXPECT_FALSE(box.DownButton()->isVisibleTo(&parent));

    Enter(*box.UpButton());
    // Three steps are enough to get back, -40, -10 and 0; the two extra ones must not push the
    // content past the top.
    for (int i = 0; i < 5; ++i) box.ScrollStep();
    EXPECT_EQ(box.ScrollOffset(), 0);
    EXPECT_EQ(child.y(), 0);
    EXPECT_FALSE(box.ScrollTimer().isActive());
    Leave(*box.UpButton());

    Enter(*box.DownButton());
    // One step leaves the offset at -30, away from both ends, so it is the leave event that has to
    // stop the timer.
    box.ScrollStep();
    Leave(*box.DownButton());
    EXPECT_FALSE(box.ScrollTimer().isActive());
    // Goes back to the top and hides both strips, although the content is still taller than the
    // box.
    box.ResetScroll();
    EXPECT_EQ(box.ScrollOffset(), 0);
    EXPECT_EQ(child.y(), 0);
    EXPECT_FALSE(box.UpButton()->isVisibleTo(&parent));
    EXPECT_FALSE(box.DownButton()->isVisibleTo(&parent));

    // The box must notice the deletion and report null instead of a dangling pointer, and the two
    // calls that follow have to cope with that.
    delete box.UpButton();  // someone else's doing: the box goes on without it
    box.Realign();
    box.ResetScroll();
    EXPECT_EQ(box.UpButton(), nullptr);
}

}  // namespace
