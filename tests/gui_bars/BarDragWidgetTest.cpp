// A bar dragged by its grip through the real tracking loop: it follows the pointer to another
// side while the button is held, stays there on release, and Escape puts every bar back.
#include "BarsTestUtil.h"

#include "gui/widgets/bars/BarControl.h"
#include "gui/widgets/bars/BarHost.h"
#include "gui/widgets/bars/DockControl.h"
#include "platform/modal/ModalTracker.h"

#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace qev::bars;
using namespace barstest;

namespace {

// Lays out bars in a real window, lets the host build their controls with Sync, and plays drags on
// them with synthetic mouse and key events. A drag runs in the modal tracker, so its moves cannot
// simply follow the press: DragBy puts them on a timer that waits for the tracker to become
// active, then pumps events until the drag is over. State that exists only while the button is
// held is captured inside that callback and checked afterwards. The tracker's button probe is
// static, so whoever sets it must clear it again.
struct Drag : ::testing::Test {
    QWidget window;
    BarManager manager{&window};
    // Refers to the window and the manager, so it is declared after them and is destroyed first.
    std::unique_ptr<BarHost> host;

    // Docks a two-item bar at the top. The control for it can be counted on only after the test
    // has called Sync.
    Bar& Toolbar(const QString& name, int row, int offset) {
        Bar& bar = manager.AddBar(name);
        bar.SetDocking(DockingStyle::Top);
        bar.SetRow(row);
        bar.SetDockedLeft(offset);
        Fill(manager, bar.Links(), {name + "1", name + "2"});
        bar.SetVisible(true);
        return bar;
    }
    void SetUp() override {
        // A synthetic press holds no real button down, so the tracker is told that one is held.
        qev::ModalTracker::SetPrimaryDownProbe([] { return true; });
        window.setGeometry(50, 50, 600, 400);
        host = std::make_unique<BarHost>(manager, window);
    }
    void TearDown() override {
        host.reset();
        qev::ModalTracker::SetPrimaryDownProbe({});
    }
    // Presses on the bar's grip, then runs during the drag and ends it with release or Escape.
    void DragBy(Bar& bar, const std::function<void()>& during, bool escape) {
        BarControl* c = host->ControlOf(bar.Id());
        // A failed assertion here leaves only this helper; the test that called it carries on.
        ASSERT_NE(c, nullptr);
        QTest::mousePress(c, Qt::LeftButton, {}, QPoint(3, c->height() / 2));
        // Runs once the drag has begun (it starts after the press has been handled).
        bool done = false;
        std::function<void()> once;
        once = [&] {
            // The press returns before the tracker is running, so this tries again every 5 ms.
            // Moves sent earlier would not belong to the drag.
            if (!qev::ModalTracker::Active()) {
                QTimer::singleShot(5, once);
                return;
            }
            during();
            if (escape)
                QTest::keyPress(&window, Qt::Key_Escape);
            else
                QTest::mouseRelease(&window, Qt::LeftButton, {},
                                    window.mapFromGlobal(QCursor::pos()));
            done = true;
        };
        QTimer::singleShot(1, once);
        // Both conditions count: the script may be done while the tracker is still unwinding. The
        // limit of about two seconds turns a drag that never starts or ends into a failed
        // expectation instead of a hang.
        for (int waited = 0; waited < 2000 && (!done || qev::ModalTracker::Active()); waited += 10)
            QTest::qWait(10);
    }
    void MoveTo(QPoint local) { QTest::mouseMove(&window, local); }
};

}  // namespace

TEST_F(Drag, TheBarFollowsThePointerToTheLeftAndStaysThereOnRelease) {
    Bar& a = Toolbar("A", 0, 0);
    Bar& b = Toolbar("B", 1, 0);
    window.show();
    host->Sync();
    // Measured after Sync, while the top site still holds two rows; with one row left it must be
    // smaller.
    const int topBefore = host->Dock(DockingStyle::Top)->height();
    bool leftWhileHeld = false;
    DragBy(
        a,
        [&] {
            MoveTo(QPoint(30, 150));
            MoveTo(QPoint(4, 200));
            // Checks the model and the widget tree together: the bar must say Left, and its
            // control must already be a child of the left dock before the release.
            leftWhileHeld =
                a.Docking() == DockingStyle::Left &&
                host->ControlOf(a.Id())->parentWidget() == host->Dock(DockingStyle::Left);
        },
        false);
    EXPECT_TRUE(leftWhileHeld);
    EXPECT_EQ(int(a.Docking()), int(DockingStyle::Left));
    EXPECT_EQ(b.Row(), 0) << "the top rows close up";
    EXPECT_LT(host->Dock(DockingStyle::Top)->height(), topBefore);
    EXPECT_GT(host->Dock(DockingStyle::Left)->width(), 0);
    EXPECT_FALSE(qev::ModalTracker::Active());
}

TEST_F(Drag, EscapePutsTheBarAndTheRowsItMovedBack) {
    Bar& a = Toolbar("A", 0, 0);
    Bar& b = Toolbar("B", 1, 30);
    Bar& c = Toolbar("C", 2, 0);
    window.show();
    host->Sync();
    // B starts at offset 30 in the middle row, so a lost offset, row or neighbour would show in
    // this rectangle.
    const QRect before = host->ControlOf(b.Id())->geometry();
    bool floated = false;
    DragBy(
        b,
        [&] {
            // Above the first row: a new row there moves A and C down; then away to float.
            MoveTo(QPoint(100, 2));
            MoveTo(QPoint(300, 250));
            floated = b.Docking() == DockingStyle::None && host->ControlOf(b.Id())->isWindow();
        },
        true);
    EXPECT_TRUE(floated);
    EXPECT_EQ(int(b.Docking()), int(DockingStyle::Top));
    // With B floating, the rows left behind close up and C stands in row 1. Escape therefore has
    // to restore the neighbours as well as the dragged bar.
    EXPECT_EQ((std::vector<int>{a.Row(), b.Row(), c.Row()}), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(b.DockedLeft(), 30);
    ASSERT_NE(host->ControlOf(b.Id()), nullptr);
    EXPECT_FALSE(host->ControlOf(b.Id())->isWindow());
    EXPECT_EQ(host->ControlOf(b.Id())->geometry(), before);
}

TEST_F(Drag, ABarDraggedToTheStartOfItsRowGoesBeforeTheOthersAndTheyMoveBackWhenItLeaves) {
    Bar& a = Toolbar("A", 0, 0);
    Bar& b = Toolbar("B", 0, 300);
    window.show();
    host->Sync();
    const int aAt = host->ControlOf(a.Id())->x();
    // The middle of the row is the band where a bar joins it; near the upper or lower edge the
    // same drag would open a new row.
    const int bRowY = host->ControlOf(b.Id())->geometry().center().y();
    const int bAt = host->ControlOf(b.Id())->x();
    bool firstWhileHeld = false;
    DragBy(
        b,
        [&] {
            MoveTo(QPoint(bAt - 100, bRowY));
            MoveTo(QPoint(4, bRowY));
            // Read before the next move, which takes B out of first place again.
            firstWhileHeld = host->ControlOf(b.Id())->x() < host->ControlOf(a.Id())->x();
            // On along the row past A again: A goes back to where it stood.
            MoveTo(QPoint(bAt + 40, bRowY));
        },
        false);
    EXPECT_TRUE(firstWhileHeld);
    EXPECT_EQ(host->ControlOf(a.Id())->x(), aAt);
    EXPECT_GT(host->ControlOf(b.Id())->x(), aAt);
    EXPECT_EQ(a.DockedLeft(), aAt) << "offsets hold the places shown";

    // The second drag ends at the start of the row, so this time the new order has to outlast the
    // release.
    DragBy(
        b, [&] { MoveTo(QPoint(4, bRowY)); }, false);
    EXPECT_LT(b.DockedLeft(), a.DockedLeft()) << "the order is kept in the offsets";
    EXPECT_LT(host->ControlOf(b.Id())->x(), host->ControlOf(a.Id())->x());
    EXPECT_EQ((std::vector<int>{a.Row(), b.Row()}), (std::vector<int>{0, 0}));
}

TEST_F(Drag, TheMainMenuMovesToARowOfItsOwnAndStaysTheWholeRowLong) {
    Bar& menu = Toolbar("Menu", 0, 0);
    menu.SetMainMenu(true);
    Bar& tools = Toolbar("Tools", 1, 0);
    window.show();
    host->Sync();
    const QRect toolsAt = host->ControlOf(tools.Id())->geometry();
    // Onto the middle of the toolbar's row: the menu joins no row, it goes below this one.
    DragBy(
        menu, [&] { MoveTo(QPoint(200, toolsAt.center().y() + 2)); }, false);
    // The pointer is just below the middle of row 1, so the menu asks for a new row 2. Row 0,
    // which it left, then closes: Tools goes from 1 to 0 and the menu from 2 to 1.
    EXPECT_EQ((std::vector<int>{tools.Row(), menu.Row()}), (std::vector<int>{0, 1}));
    BarControl* c = host->ControlOf(menu.Id());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->width(), host->Dock(DockingStyle::Top)->width());
    EXPECT_GT(c->y(), host->ControlOf(tools.Id())->y());
    // The pointer was at x 200, but a bar as long as its row has nowhere to shift to.
    EXPECT_EQ(menu.DockedLeft(), 0);
}

TEST(DragWindowGone, AWindowClosedWhileItsBarIsDraggedEndsTheDrag) {
    qev::ModalTracker::SetPrimaryDownProbe([] { return true; });
    // These live on the heap because the window and host are deleted in the middle of the drag.
    auto* window = new QWidget;
    window->setGeometry(50, 50, 600, 400);
    auto* manager = new BarManager(window);
    auto* host = new BarHost(*manager, *window);
    Bar& bar = manager->AddBar("A");
    bar.SetDocking(DockingStyle::Top);
    Fill(*manager, bar.Links(), {"A1"});
    bar.SetVisible(true);
    window->show();
    host->Sync();
    // Becomes null when the window is destroyed, which lets the loop below stop without touching
    // the dead widget.
    QPointer<QWidget> gone(window);
    QTest::mousePress(host->ControlOf(bar.Id()), Qt::LeftButton, {}, QPoint(3, 5));
    QTimer::singleShot(1, [&] {
        QTest::mouseMove(window, QPoint(4, 200));
        // The host goes with its window, before the window's own end.
        delete host;
        delete window;
    });
    for (int waited = 0; waited < 2000 && gone; waited += 10) QTest::qWait(10);
    EXPECT_TRUE(gone.isNull());
    // The tracker is shared by the whole process, so a drag left active here would leak into later
    // tests.
    EXPECT_FALSE(qev::ModalTracker::Active());
    delete manager;
    qev::ModalTracker::SetPrimaryDownProbe({});
}
