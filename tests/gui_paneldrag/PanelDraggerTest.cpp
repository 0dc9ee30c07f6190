/*
 * Runs a real TPanelDragger over two small windows and checks what reaches a recording host. The
 * fixture presses the mouse, queues the steps on a zero timer and calls Run, whose event loop then
 * plays them as window events. The host answers the dragger's questions from live widget geometry
 * and counts the begin, end and drop calls. Afterwards the tests compare those records with the
 * way Run ended; one test also samples the images, cursor and outline after each step while the
 * drag is running. The timer has to be queued before Run, because Run returns only when tracking
 * is over.
 */
#include "gui/widgets/paneldrag/PanelDragger.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "gui/widgets/paneldrag/DragOutline.h"
#include "gui/widgets/paneldrag/DropWorld.h"
#include "gui/widgets/paneldrag/PanelDragImages.h"

using namespace qev;
using namespace qev::docking;

namespace {

// A frame: a header over pages with a row of 30-pixel tabs along its bottom.
struct Frame final : QWidget, PanelDragFrame {
    QStringList captions;
    int active = 0;
    // The frame is the Qt parent and deletes the view. Passing this is possible here because the
    // QWidget base is constructed before the members.
    QLabel* view = new QLabel("view", this);
    Frame(QWidget* parent, QStringList pages) : QWidget(parent), captions(std::move(pages)) {
        view->setFocusPolicy(Qt::StrongFocus);
        view->setGeometry(0, 16, 100, 100);
    }
    QWidget* DragWidget() override { return this; }
    PanelDragInfo DragInfo(bool) override {
        PanelDragInfo i;
        i.rect = ScreenRectOf(*this);
        i.site = dsLeft;
        // These sizes reappear in the expected rectangles: a dock at the top of A is 120 high,
        // from 120 to 240, and a floating drop is 300 by 200.
        i.dockedWidth = 180;
        i.dockedHeight = 120;
        i.floatWidth = 300;
        i.floatHeight = 200;
        i.activePage = active;
        i.captions = captions;
        return i;
    }
    QWidget* ActiveViewControl() override { return view; }
    int TabAt(QPoint screen) const {
        // Tabs are 30 wide, so x = 75 gives tab 2. Anything past the last tab is capped at the tab
        // count, which means the place behind it: with four tabs x = 140 gives 4. The height of
        // the point is not looked at.
        const int i = mapFromGlobal(screen).x() / 30;
        return std::min<int>(i, captions.size());
    }
};

// Two windows: A (600 x 400 at 100,100) with a frame L docked at its left (150 wide, pages
// a-d) and a binder in the middle; B (400 x 300 at 900,100), a frame R docked at its left.
struct Host final : PanelDragHost {
    // A test may delete this window during a drag. The pointer then turns null, as does the one to
    // its child frame, and the functions below test for that. It must be declared before the
    // children, whose initializers use it.
    QPointer<QWidget> a = new QWidget;
    QWidget* b = new QWidget;
    QWidget* binder = new QWidget(a);
    QPointer<Frame> left = new Frame(a, {"a", "b", "c", "d"});
    Frame* right = new Frame(b, {"x", "y"});
    std::set<std::pair<WindowId, std::int32_t>> refused;
    int begun = 0, ended = 0, transparencyOff = 0, raised = 0;
    std::vector<DropAction> drops;
    // Called on each snapshot request, which lets a test count them; it may be left empty.
    std::function<void()> onMove;

    Host() {
        a->setGeometry(100, 100, 600, 400);
        b->setGeometry(900, 100, 400, 300);
        // Child positions are relative to the window, so the left frame covers 100,120 to 250,480
        // on the screen.
        left->setGeometry(0, 20, 150, 360);
        binder->setGeometry(150, 20, 450, 360);
        right->setGeometry(0, 0, 150, 300);
        a->show();
        b->show();
    }
    ~Host() {
        // Deleting null is harmless if the window was closed during the test; child widgets go
        // with their window.
        delete a.data();
        delete b;
    }
    std::vector<DropWindowWidgets> Windows() {
        // The list is built anew for each request, so a closed window drops out instead of leaving
        // dangling widgets in it.
        std::vector<DropWindowWidgets> w;
        if (a) w.push_back({a, binder, {100, 120, 700, 480}, {{left, left, fsDocked, dsLeft}}});
        w.push_back({b, nullptr, {900, 100, 1300, 400}, {{right, right, fsDocked, dsLeft}}});
        return w;
    }
    DropSnapshot SnapshotAt(QPoint screen) override {
        if (onMove) onMove();
        return BuildDropSnapshot(Windows(), screen);
    }
    WindowId OwnWindow() override { return a.data(); }
    std::vector<TLayoutRect> Monitors() override { return {{0, 0, 2000, 1500}}; }
    void BeginPanelDrag() override { ++begun; }
    void EndPanelDrag() override { ++ended; }
    void SetForcedTransparency(bool on) override {
        // Just switching off is counted: the tests expect it once for a drop and not at all for a
        // drag that ends without one.
        if (!on) ++transparencyOff;
    }
    void BringToFront(WindowId) override { ++raised; }
    void Drop(const DropAction& action, bool) override { drops.push_back(action); }
    bool CanDockFrame(WindowId w, std::int32_t site) const override {
        return !refused.count({w, site});
    }
    bool OwnsFrame(WindowId w) const override { return w == a.data(); }
    int InsertionIndexAt(FrameId f, QPoint pt) const override {
        // The id is taken back to QWidget first and then down to Frame. The cast is unchecked and
        // relies on the frame ids handed out by Windows being Frame objects.
        return static_cast<const Frame*>(static_cast<const QWidget*>(f))->TabAt(pt);
    }
    QPoint InsertionPoint(FrameId f, int index) const override {
        auto* frame = static_cast<const QWidget*>(f);
        // The point lies 4 right of the start of the tab and 5 above the bottom edge. Index 3 in
        // the left frame gives 100 + 94 = 194 and 480 - 5 = 475 on the screen.
        return frame->mapToGlobal(QPoint(30 * index + 4, frame->height() - 5));
    }
};

// Positions are in screen coordinates and matter for Move and Release; the other kinds leave them
// at the default.
struct Step {
    enum Kind { Move, CtrlDown, CtrlUp, Escape, Release, Deactivate, CloseWindow } kind;
    QPoint screen;
};

struct DragFixture : ::testing::Test {
    // Each test gets a new host with new windows, but the rows of one table share it and have to
    // reset its records themselves.
    Host host;
    // Presses on the frame at start (screen), then plays the steps through the window system's
    // path into the grabbing window, as a real pointer would arrive.
    TrackEnd Drag(Frame& frame, bool onePanel, QPoint start, std::vector<Step> steps,
                  std::function<void(const TPanelDragger&, std::size_t)> afterStep = {}) {
        QWindow* win = frame.window()->windowHandle();
        // A step can delete this window while Run is still on the stack, so it is checked through
        // a guarded pointer before each use.
        QPointer<QWidget> top = frame.window();
        QTest::mousePress(win, Qt::LeftButton, {}, top->mapFromGlobal(start));
        // Remembers whether Ctrl is held, so that a later button release carries the same modifier
        // state as the keyboard.
        Qt::KeyboardModifiers mods;
        TPanelDragger* running = nullptr;
        // The steps are copied, while the locals are captured by reference. That holds because the
        // timer fires inside Run, before this function returns.
        QTimer::singleShot(0, [&, steps] {
            for (std::size_t i = 0; i < steps.size(); ++i) {
                const Step& s = steps[i];
                // With the window gone there is nothing left to send events to, so the remaining
                // steps are skipped.
                if (!top) break;
                QWindow* w = top->windowHandle();
                const QPoint local = top->mapFromGlobal(s.screen);
                switch (s.kind) {
                    case Step::Move: QTest::mouseMove(w, local); break;
                    case Step::CtrlDown:
                        mods = Qt::ControlModifier;
                        QTest::keyPress(w, Qt::Key_Control);
                        break;
                    case Step::CtrlUp:
                        mods = {};
                        QTest::keyRelease(w, Qt::Key_Control, Qt::ControlModifier);
                        break;
                    case Step::Escape: QTest::keyPress(w, Qt::Key_Escape); break;
                    case Step::Release: QTest::mouseRelease(w, Qt::LeftButton, mods, local); break;
                    case Step::Deactivate: {
                        QEvent e(QEvent::ApplicationDeactivate);
                        // sendEvent delivers at once and does not take ownership, so the event can
                        // live on the stack.
                        QCoreApplication::sendEvent(qApp, &e);
                        break;
                    }
                    case Step::CloseWindow: delete top.data(); break;
                }
                // A release ends the drag, and with it the images that a callback would want to
                // look at.
                if (afterStep && running && s.kind != Step::Release) afterStep(*running, i);
            }
        });
        // Declared before the dragger so that it outlives it, since the dragger holds a pointer to
        // it.
        DragOutlineStrips outline;
        TPanelDragger dragger(frame, onePanel, host, &outline);
        // Set before Run, because the steps start inside it and pass this pointer to the callback.
        running = &dragger;
        const TrackEnd end = dragger.Run(start);
        // However the drag ended, the mouse grab, the modal state, the cursor, the outline and
        // both images must be gone.
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        EXPECT_FALSE(ModalTracker::Active());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(outline.Shown(), TLayoutRect{});
        for (int i = 0; i < 4; ++i) EXPECT_FALSE(outline.Strip(i)->isVisible());
        EXPECT_EQ(dragger.DragImage(), nullptr);
        EXPECT_EQ(dragger.Marker(), nullptr);
        // After such an ending the button still counts as pressed from the call above. Releasing
        // it lets the next row start from a clean press.
        if (top && end != TrackEnd::Released)
            QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, QPoint(1, 1));
        return end;
    }
};

}  // namespace

TEST_F(DragFixture, EachKindOfDropReachesTheHostOnce) {
    struct Row {
        const char* what;
        bool onePanel;
        std::vector<Step> steps;
        DropKind kind;
        WindowId window;
        std::int32_t site;
        FrameId frame;
        int index;
        TLayoutRect rect;  // for docks
    };
    const QPoint start{150, 300};  // inside L, 50 from its left edge
    Host& h = host;
    // A floating frame keeps its offset to the pointer, 50 across and 180 down from the press.
    // Released at 1500,800 it starts at 1450,620; at 400,110 the top would be -70 and is held at
    // the monitor's edge, 0. In the last row x = 175 is over tab 2, but a page moving to a later
    // tab goes behind it, hence index 3.
    const Row rows[] = {
        {"the top of its window",
         false,
         {{Step::Move, {400, 115}}, {Step::Move, {400, 110}}, {Step::Release, {400, 110}}},
         DropKind::Dock,
         h.a.data(),
         dsTop,
         nullptr,
         -1,
         {100, 120, 700, 240}},
        {"Ctrl over the top floats",
         false,
         {{Step::Move, {400, 110}}, {Step::CtrlDown}, {Step::Release, {400, 110}}},
         DropKind::Dock,
         h.a.data(),
         dsNone,
         nullptr,
         -1,
         {350, 0, 650, 200}},
        {"Ctrl pressed and released docks again",
         false,
         {{Step::Move, {400, 110}}, {Step::CtrlDown}, {Step::CtrlUp}, {Step::Release, {400, 110}}},
         DropKind::Dock,
         h.a.data(),
         dsTop,
         nullptr,
         -1,
         {100, 120, 700, 240}},
        {"the other window's tab strip",
         false,
         {{Step::Move, {700, 300}}, {Step::Move, {945, 395}}, {Step::Release, {945, 395}}},
         DropKind::InsertTab,
         h.b,
         dsNone,
         h.right,
         1,
         {}},
        {"the other window's bottom edge, then the desktop: floats into it",
         false,
         {{Step::Move, {1100, 390}}, {Step::Move, {1500, 800}}, {Step::Release, {1500, 800}}},
         DropKind::Dock,
         h.b,
         dsNone,
         nullptr,
         -1,
         {1450, 620, 1750, 820}},
        {"one page onto a later tab of its own frame",
         true,
         {{Step::Move, {160, 300}}, {Step::Move, {175, 475}}, {Step::Release, {175, 475}}},
         DropKind::InsertTab,
         h.a.data(),
         dsNone,
         h.left,
         3,
         {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The host is shared by the rows, so whatever the previous one recorded has to go first.
        host.drops.clear();
        host.begun = host.ended = host.transparencyOff = 0;
        host.left->active = 1;
        EXPECT_EQ(Drag(*host.left, r.onePanel, start, r.steps), TrackEnd::Released);
        EXPECT_EQ(host.begun, 1);
        EXPECT_EQ(host.ended, 1);
        EXPECT_EQ(host.transparencyOff, 1);
        // Stops the test here if the count is wrong, since the next line reads the first element.
        ASSERT_EQ(host.drops.size(), 1u);
        const DropAction& d = host.drops[0];
        EXPECT_EQ(d.kind, r.kind);
        EXPECT_EQ(d.window, r.window);
        // Each kind of drop fills its own fields; the rest of a row is filler and is not compared.
        if (r.kind == DropKind::Dock) {
            EXPECT_EQ(d.site, r.site);
            EXPECT_EQ(d.rect, r.rect);
        } else {
            EXPECT_EQ(d.frame, r.frame);
            EXPECT_EQ(d.index, r.index);
        }
    }
}

TEST_F(DragFixture, EndingsWithoutADropReleaseEverything) {
    struct Row {
        const char* what;
        bool onePanel;
        std::vector<Step> steps;
        TrackEnd end;
        int begun;
    };
    const QPoint start{150, 300};
    // Moving 9 pixels on both axes begins nothing, while 10 on one axis does in the rows that
    // start at 160,300, so the axes are not added up. The other rows without a drop either break
    // off or put a page where it already is.
    const Row rows[] = {
        {"below the threshold",
         false,
         {{Step::Move, {159, 309}}, {Step::Release, {159, 309}}},
         TrackEnd::Released,
         0},
        {"Escape", false, {{Step::Move, {400, 110}}, {Step::Escape}}, TrackEnd::Escape, 1},
        {"Escape before the drag began", false, {{Step::Escape}}, TrackEnd::Escape, 0},
        {"the application loses the focus",
         false,
         {{Step::Move, {400, 110}}, {Step::Deactivate}},
         TrackEnd::CaptureLost,
         1},
        {"one page onto its own tab",
         true,
         {{Step::Move, {160, 300}}, {Step::Move, {155, 475}}, {Step::Release, {155, 475}}},
         TrackEnd::Released,
         1},
        {"the last page onto the end of its own strip",
         true,
         {{Step::Move, {160, 300}}, {Step::Move, {240, 475}}, {Step::Release, {240, 475}}},
         TrackEnd::Released,
         1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        host.drops.clear();
        host.begun = host.ended = host.transparencyOff = 0;
        // For the last row page 3 has to be active: x = 240 is 140 into the strip, which gives
        // index 4, right behind that page, so nothing would move. The other rows use page 1, the
        // tab under x = 155.
        host.left->active = std::string(r.what).find("last") != std::string::npos ? 3 : 1;
        EXPECT_EQ(Drag(*host.left, r.onePanel, start, r.steps), r.end);
        EXPECT_EQ(host.begun, r.begun);
        // An end call must follow exactly when a begin call was made, so a press that never became
        // a drag reports neither.
        EXPECT_EQ(host.ended, r.begun);
        EXPECT_EQ(host.transparencyOff, 0);
        EXPECT_TRUE(host.drops.empty());
    }
}

TEST_F(DragFixture, AWholeFrameOverItsOwnTabsDoesNotMergeIntoItself) {
    // The pointer stays inside the left frame, which spans 100 to 250; the step to 160 is the one
    // that begins the drag.
    EXPECT_EQ(
        Drag(*host.left, false, {150, 300},
             {{Step::Move, {160, 300}}, {Step::Move, {195, 300}}, {Step::Release, {195, 300}}}),
        TrackEnd::Released);
    ASSERT_EQ(host.drops.size(), 1u);
    EXPECT_EQ(host.drops[0].kind, DropKind::Dock);  // a floating drop, not a tab of itself
    EXPECT_EQ(host.drops[0].site, dsNone);
}

TEST_F(DragFixture, TheFeedbackFollowsThePointer) {
    int moves = 0;
    host.onMove = [&] { ++moves; };
    struct Seen {
        bool image, marker, forbidden;
        QPoint imagePos, markerPos;
        int markerDirection;
        TLayoutRect outline;
    };
    // Values are copied at each step because the image and the marker no longer exist once Run has
    // returned.
    std::vector<Seen> seen;
    host.left->active = 1;
    Drag(*host.left, true, {150, 300},
         {{Step::Move, {160, 300}},
          {Step::Move, {155, 475}},
          {Step::Move, {600, 300}},
          {Step::Release, {600, 300}}},
         [&](const TPanelDragger& d, std::size_t) {
             // The override cursor can be null, so the shape is read only after a check.
             const QCursor* c = QGuiApplication::overrideCursor();
             seen.push_back({d.DragImage()->isVisible(), d.Marker()->isVisible(),
                             c && c->shape() == Qt::ForbiddenCursor, d.DragImage()->pos(),
                             d.Marker()->pos(), d.Marker()->Direction(), d.Outline().Shown()});
         });
    // One snapshot for each move; the release does not ask for another.
    EXPECT_EQ(moves, 3);
    ASSERT_EQ(seen.size(), 3u);
    // Over a later tab of its own frame: the image, the marker pointing up at the tab behind.
    EXPECT_TRUE(seen[0].image);
    EXPECT_TRUE(seen[0].marker);
    EXPECT_FALSE(seen[0].forbidden);
    EXPECT_EQ(seen[0].markerDirection, TTabInsertionWindow::PointsUp);
    // Over tab 2 the page would go to index 3, whose point is 94 across. The marker is 10 wide and
    // points up, so its left edge is 5 less and its top is on the point.
    EXPECT_EQ(seen[0].markerPos, QPoint(100 + 3 * 30 + 4 - 5, 120 + 360 - 5));
    EXPECT_EQ(seen[0].outline, (TLayoutRect{100, 120, 250, 480}));
    // Over its own tab: nothing would change, so no image, no marker, the no-drop cursor.
    EXPECT_FALSE(seen[1].image);
    EXPECT_FALSE(seen[1].marker);
    EXPECT_TRUE(seen[1].forbidden);
    EXPECT_EQ(seen[1].outline, TLayoutRect{});
    // Over the binder: floating, the image beside the pointer.
    EXPECT_TRUE(seen[2].image);
    EXPECT_FALSE(seen[2].forbidden);
    EXPECT_EQ(seen[2].imagePos, QPoint(600 - 24, 300 - 5));
    // The pointer at 600,300 less the grip of 50 and 180 gives 550,120, and the size is the
    // floating 300 by 200.
    EXPECT_EQ(seen[2].outline, (TLayoutRect{550, 120, 850, 320}));
}

TEST_F(DragFixture, AWindowClosedUnderTheDragEndsItWithoutADrop) {
    // A server closes the frame's window while the loop runs.
    EXPECT_EQ(Drag(*host.left, false, {150, 300},
                   {{Step::Move, {400, 110}}, {Step::CloseWindow}, {Step::Move, {400, 120}}}),
              TrackEnd::OwnerGone);
    EXPECT_EQ(host.begun, 1);
    // The end call still has to come although the window that started the drag is gone; otherwise
    // the host would stay in its dragging state.
    EXPECT_EQ(host.ended, 1);
    EXPECT_TRUE(host.drops.empty());
}
