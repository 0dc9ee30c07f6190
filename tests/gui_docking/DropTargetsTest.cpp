/*
 * Checks how a pointer position becomes a drop, using plain rectangles and no widgets.
 * FindDropTarget turns a hit into a window, a site and a frame; ResolveDropTarget then applies
 * refusals, the Ctrl key and drops onto the dragged frame itself, and adds the outline and the tab
 * marker; DropActionFor reduces the result to the action to carry out. ResolveDropTarget is also
 * given the window targeted before, which stays the target when the pointer offers no new one. The
 * remaining tests take the drag threshold, the floating outline and the outline's border strips on
 * their own.
 */
#include "gui/model/docking/DropTargets.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace qev;
using namespace qev::docking;

namespace {

// Window A: client (0,0)-(1000,800) with dock controls 20 high at top and bottom; a frame L
// docked at the left, 200 wide, with four tabs of 40 at the bottom; a frame F floating at
// (300,300)-(500,500) with two tabs; a frame U unpinned at the right (a 28-pixel strip, two
// edge buttons). Window B: client (1200,0)-(1800,600), no frames.
const int kL = 1, kF = 2, kU = 3, kWindowA = 10, kWindowB = 11;
// Frames and windows are identified by address, so each needs an object of its own; the numbers
// stored in them are not read.
const FrameId L = &kL;
const FrameId F = &kF;
const FrameId U = &kU;
const WindowId A = &kWindowA;
const WindowId B = &kWindowB;

// The order matters: hits and raw targets name windows and frames by index, so A is window 0 and B
// is 1, and within A the frames L, F and U are 0, 1 and 2.
std::vector<DropWindow> World() {
    // The first rectangle is the client area, from whose edges nearness to a site is measured; the
    // second leaves out the dock controls, and the site rectangles lie on its edges. In B the two
    // are the same.
    DropWindow a{A, {0, 0, 1000, 800}, {0, 20, 1000, 780}, {}};
    a.frames.push_back({L, {0, 20, 200, 780}, fsDocked, dsLeft, true});
    a.frames.push_back({F, {300, 300, 500, 500}, fsFloating, dsNone, true});
    a.frames.push_back({U, {972, 20, 1000, 780}, fsUnpinned, dsRight, true});
    DropWindow b{B, {1200, 0, 1800, 600}, {1200, 0, 1800, 600}, {}};
    return {a, b};
}

// Stands in for the windows' own answers. By default every site accepts the frame and the dragged
// frame belongs to A; a test refuses a site by adding the pair of window and site.
struct Queries : DropQueries {
    std::set<std::pair<WindowId, std::int32_t>> refused;
    WindowId owner = A;
    bool CanDockFrame(WindowId w, std::int32_t site) const override {
        return !refused.count({w, site});
    }
    bool OwnsFrame(WindowId w) const override { return w == owner; }
    // Tabs of 40 pixels from the frame's left edge; past the last tab: append.
    int InsertionIndexAt(FrameId f, QPoint pt) const override {
        const int pages = f == L ? 4 : 2;
        const int left = f == L ? 0 : f == F ? 300 : 972;
        // The edge buttons of U are stacked, so y decides here: below 60 is button 0, below 100 is
        // button 1, and anything further appends as 2. The point (980, 70) gives 1.
        if (f == U) return pt.y() < 60 ? 0 : pt.y() < 100 ? 1 : 2;
        // For L, x = 90 gives 90 / 40 = 2, the third tab, while x = 190 gives 4, which is past the
        // last tab and so means append.
        const int i = (pt.x() - left) / 40;
        return i < pages ? i : pages;
    }
    // The place for the marker in front of a given tab: 4 pixels into the tab and 8 above the
    // frame's bottom edge, or down the button column for U. Index 3 in L gives (124, 772).
    QPoint InsertionPoint(FrameId f, int index) const override {
        if (f == U) return {972, 22 + 40 * index};
        const int left = f == L ? 0 : 300;
        return {left + 40 * index + 4, f == L ? 772 : 492};
    }
};

// The floating and docked sizes differ from one another so that an expected outline shows which
// was used: 400 x 300 floating, 250 wide at a left or right site, 150 deep at the top or bottom.
// For a drag of a single tab the caller sets onePanel and the page fields afterwards.
DragState WholeFrame(FrameId dragged, const TLayoutRect& own, std::int32_t site, QPoint start) {
    DragState s;
    s.dragged = dragged;
    s.ownRect = own;
    s.ownSite = site;
    s.floatWidth = 400;
    s.floatHeight = 300;
    s.dockedWidth = 250;
    s.dockedHeight = 150;
    MeasureStartOffsets(s, own, start);
    return s;
}

// The second monitor starts at y = 100, lower than the first, so a test can tell which monitor's
// top limits the outline.
const std::vector<TLayoutRect> kMonitors{{0, 0, 1100, 900}, {1100, 100, 2000, 1000}};

}  // namespace

TEST(DropTargets, TheWindowSearchFindsSitesAndFramesInItsOrder) {
    const auto world = World();
    struct Row {
        const char* what;
        // What lies under the pointer: the kind, the index of the window and, for a frame, its
        // index within that window.
        DropHit hit;
        QPoint pt;
        FrameId dragged;
        int window;
        std::int32_t site;
        TLayoutRect rect;
        int frame;
    };
    // A site is found less than 30 pixels from a client edge, as long as no other frame holds that
    // side; an unpinned frame holds it too. A free site gives a line without depth on the inner
    // edge, such as {0, 20, 1000, 20} for the top, and a side held by the dragged frame gives that
    // frame's own rectangle. With a frame under the pointer but no site, the rectangle is the
    // whole inner area.
    const Row rows[] = {
        {"29 below the top, top free",
         {HitKind::Window, 0},
         {500, 29},
         F,
         0,
         dsTop,
         {0, 20, 1000, 20},
         -1},
        {"30 below the top: nothing", {HitKind::Window, 0}, {500, 30}, F, -1, dsNone, {}, -1},
        {"corner: top before left",
         {HitKind::Window, 0},
         {10, 10},
         U,
         0,
         dsTop,
         {0, 20, 1000, 20},
         -1},
        {"bottom edge, inclusive",
         {HitKind::Window, 0},
         {500, 800},
         F,
         0,
         dsBottom,
         {0, 780, 1000, 780},
         -1},
        {"left taken by another frame", {HitKind::Window, 0}, {5, 400}, F, -1, dsNone, {}, -1},
        {"left held by the dragged frame: its own rectangle",
         {HitKind::Frame, 0, 0},
         {5, 400},
         L,
         0,
         dsLeft,
         {0, 20, 200, 780},
         0},
        {"right held by an unpinned frame",
         {HitKind::Window, 0},
         {990, 400},
         F,
         -1,
         dsNone,
         {},
         -1},
        {"outside the client rectangle", {HitKind::Window, 0}, {1001, 400}, F, -1, dsNone, {}, -1},
        {"over the binder: no docking", {HitKind::Binder, 0}, {500, 5}, F, -1, dsNone, {}, -1},
        {"a frame under the pointer",
         {HitKind::Frame, 0, 1},
         {350, 450},
         L,
         0,
         dsNone,
         {0, 20, 1000, 780},
         1},
        {"a frame near an edge gives both",
         {HitKind::Frame, 0, 0},
         {100, 10},
         F,
         0,
         dsTop,
         {0, 20, 1000, 20},
         0},
        {"other window's right edge",
         {HitKind::Window, 1},
         {1790, 300},
         L,
         1,
         dsRight,
         {1800, 0, 1800, 600},
         -1},
        {"nothing under the pointer", {HitKind::None}, {500, 5}, F, -1, dsNone, {}, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const RawDropTarget t = FindDropTarget(world, r.hit, r.pt, r.dragged);
        EXPECT_EQ(t.window, r.window);
        EXPECT_EQ(t.site, r.site);
        EXPECT_EQ(t.frame, r.frame);
        // Without a window the rectangle has no meaning, so it is not compared.
        if (r.window >= 0) EXPECT_EQ(t.rect, r.rect);
    }
}

TEST(DropTargets, ResolvingFiltersRefusalsCtrlAndSelfDrops) {
    const auto world = World();
    struct Row {
        const char* what;
        DropHit hit;
        QPoint pt;
        bool ctrl;
        bool onePanel;
        FrameId dragged;
        // The page being dragged when onePanel is set, or -1 when the whole frame is.
        int startPage;
        std::set<std::pair<WindowId, std::int32_t>> refused;
        // expected
        WindowId window;
        std::int32_t site;
        FrameId frame;
        int index;
        bool valid;
        int marker;  // direction, -1 for no marker
        TLayoutRect outline;
    };
    // These repeat the rectangles of F and L in World() and have to be changed together with them.
    const TLayoutRect fOwn{300, 300, 500, 500};
    const TLayoutRect lOwn{0, 20, 200, 780};
    // Tab indexes count the pages with the dragged one still in place. Dropping page 1 before page
    // 2 would leave it where it is, so a drop on a later tab goes behind that tab: onto tab 2
    // gives 3. The end stays at 4, while a page dropped on itself, or the last page on the end,
    // gives no drop. Merging into a docked frame also needs the window to accept that frame's
    // site; where it refuses, the dragged frame floats.
    const Row rows[] = {
        {"top site, deep as the docked height",
         {HitKind::Window, 0},
         {500, 10},
         false,
         false,
         F,
         -1,
         {},
         A,
         dsTop,
         nullptr,
         -1,
         true,
         -1,
         {0, 20, 1000, 170}},
        {"Ctrl over a site floats",
         {HitKind::Window, 0},
         {500, 10},
         true,
         false,
         F,
         -1,
         {},
         A,
         dsNone,
         nullptr,
         -1,
         true,
         -1,
         {400, 0, 800, 300}},
        {"refused at the top: floats",
         {HitKind::Window, 0},
         {500, 10},
         false,
         false,
         F,
         -1,
         {{A, dsTop}},
         A,
         dsNone,
         nullptr,
         -1,
         true,
         -1,
         {400, 0, 800, 300}},
        {"own site of an own frame: own rectangle",
         {HitKind::Frame, 0, 0},
         {5, 400},
         false,
         false,
         L,
         -1,
         {},
         A,
         dsLeft,
         nullptr,
         -1,
         true,
         -1,
         lOwn},
        {"whole frame over its own tabs: no merge",
         {HitKind::Frame, 0, 1},
         {350, 495},
         false,
         false,
         F,
         -1,
         {},
         A,
         dsNone,
         nullptr,
         -1,
         true,
         -1,
         {250, 395, 650, 695}},
        {"tab of another frame, pinned: marker up",
         {HitKind::Frame, 0, 0},
         {90, 770},
         false,
         false,
         F,
         -1,
         {},
         A,
         dsNone,
         L,
         2,
         true,
         2,
         lOwn},
        {"tab target refused at its site",
         {HitKind::Frame, 0, 0},
         {90, 770},
         false,
         false,
         F,
         -1,
         {{A, dsLeft}},
         A,
         dsNone,
         nullptr,
         -1,
         true,
         -1,
         {-10, 670, 390, 970}},
        {"Ctrl over a tab floats",
         {HitKind::Frame, 0, 0},
         {90, 770},
         true,
         false,
         F,
         -1,
         {},
         A,
         dsNone,
         nullptr,
         -1,
         true,
         -1,
         {-10, 670, 390, 970}},
        {"edge button column of an unpinned right frame",
         {HitKind::Frame, 0, 2},
         {980, 70},
         false,
         false,
         F,
         -1,
         {},
         A,
         dsNone,
         U,
         1,
         true,
         1,
         {972, 20, 1000, 780}},
        {"second of four onto the third: behind it",
         {HitKind::Frame, 0, 0},
         {90, 770},
         false,
         true,
         L,
         1,
         {},
         A,
         dsNone,
         L,
         3,
         true,
         2,
         lOwn},
        {"second of four onto itself: no drop",
         {HitKind::Frame, 0, 0},
         {50, 770},
         false,
         true,
         L,
         1,
         {},
         A,
         dsNone,
         L,
         -1,
         false,
         -1,
         {}},
        {"last of four onto the end: no drop",
         {HitKind::Frame, 0, 0},
         {190, 770},
         false,
         true,
         L,
         3,
         {},
         A,
         dsNone,
         L,
         -1,
         false,
         -1,
         {}},
        {"second of four onto the end",
         {HitKind::Frame, 0, 0},
         {190, 770},
         false,
         true,
         L,
         1,
         {},
         A,
         dsNone,
         L,
         4,
         true,
         2,
         lOwn},
        {"first of four onto the second's tab moves behind it",
         {HitKind::Frame, 0, 0},
         {50, 770},
         false,
         true,
         L,
         0,
         {},
         A,
         dsNone,
         L,
         2,
         true,
         2,
         lOwn},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Queries q;
        q.refused = r.refused;
        const TLayoutRect own = r.dragged == L ? lOwn : fOwn;
        // Grabbed 100 pixels in from the left and the top, so a floating outline starts 100 before
        // the pointer: (350, 495) gives {250, 395, 650, 695}. At (500, 10) the top would be -90
        // and is held at 0, the monitor's top.
        DragState s = WholeFrame(r.dragged, own, r.dragged == L ? dsLeft : dsNone,
                                 {own.left + 100, own.top + 100});
        s.onePanel = r.onePanel;
        s.startPage = r.startPage;
        // Has to match the four pages that Queries reports for L, as the rules for the last tab
        // depend on the count.
        s.startPageCount = r.onePanel ? 4 : -1;
        const RawDropTarget raw = FindDropTarget(world, r.hit, r.pt, r.dragged);
        const ResolvedTarget t = ResolveDropTarget(world, raw, r.pt, r.ctrl, s, q, A, kMonitors);
        EXPECT_EQ(t.window, r.window);
        EXPECT_EQ(t.site, r.site);
        EXPECT_EQ(t.frame, r.frame);
        EXPECT_EQ(t.index, r.index);
        EXPECT_EQ(t.valid, r.valid);
        // The direction is compared only when a marker is expected; without one it has no meaning.
        EXPECT_EQ(t.marker, r.marker >= 0);
        if (r.marker >= 0) EXPECT_EQ(t.markerDirection, r.marker);
        EXPECT_EQ(t.outline, r.outline);
    }
}

TEST(DropTargets, TheSecondTabOntoTheThirdMarksTheFourthTab) {
    const auto world = World();
    Queries q;
    DragState s = WholeFrame(L, {0, 20, 200, 780}, dsLeft, {50, 770});
    s.onePanel = true;
    s.startPage = 1;
    s.startPageCount = 4;
    const QPoint pt{90, 770};
    const ResolvedTarget t = ResolveDropTarget(
        world, FindDropTarget(world, {HitKind::Frame, 0, 0}, pt, L), pt, false, s, q, A, kMonitors);
    EXPECT_EQ(t.index, 3);
    // The marker belongs to the corrected index 3 and not to tab 2 under the pointer, so its x is
    // 124 rather than 84.
    EXPECT_EQ(t.markerPoint, QPoint(3 * 40 + 4, 772));
}

TEST(DropTargets, TheTargetWindowStaysWhenNothingOffersATarget) {
    // Crossing window B's edge makes B the target; leaving for the desktop keeps it, so the
    // floating drop goes to B.
    const auto world = World();
    Queries q;
    const DragState s = WholeFrame(F, {300, 300, 500, 500}, dsNone, {400, 400});
    const QPoint overB{1795, 300};
    const ResolvedTarget t1 =
        ResolveDropTarget(world, FindDropTarget(world, {HitKind::Window, 1}, overB, F), overB,
                          false, s, q, A, kMonitors);
    EXPECT_EQ(t1.window, B);
    EXPECT_EQ(t1.site, dsRight);
    // Docked at the right, the outline reaches the docked width of 250 inwards from the edge: 1800
    // - 250 = 1550.
    EXPECT_EQ(t1.outline, (TLayoutRect{1550, 0, 1800, 600}));
    const QPoint desktop{1900, 700};
    // An empty hit means that nothing is under the pointer. The window from the first step is
    // passed on as the previous target, and this is what keeps B.
    const ResolvedTarget t2 = ResolveDropTarget(world, FindDropTarget(world, {}, desktop, F),
                                                desktop, false, s, q, t1.window, kMonitors);
    EXPECT_EQ(t2.window, B);
    const DropAction drop = DropActionFor(t2);
    // A floating drop is a Dock action too; dsNone as the site tells it apart, and the rectangle
    // is then the floating outline.
    EXPECT_EQ(drop.kind, DropKind::Dock);
    EXPECT_EQ(drop.window, B);
    EXPECT_EQ(drop.site, dsNone);
    EXPECT_EQ(drop.rect, t2.outline);
    // A refusal does not take the target window either.
    q.refused = {{B, dsRight}};
    const ResolvedTarget t3 =
        ResolveDropTarget(world, FindDropTarget(world, {HitKind::Window, 1}, overB, F), overB,
                          false, s, q, A, kMonitors);
    EXPECT_EQ(t3.window, A);
}

TEST(DropTargets, TheFloatingOutlineKeepsTheGrabAndStaysOnTheMonitor) {
    struct Row {
        const char* what;
        TLayoutRect frame;
        QPoint start, pt;
        TLayoutRect expected;
    };
    // On each axis the distance to the nearer edge of the frame is kept. Grabbed at x = 130 in 100
    // to 300, that is 30 from the left, so the pointer at 630 gives 600; grabbed at 290, it is 10
    // from the right, so the right edge lands on 640. In the fourth row the kept distance of 500
    // exceeds the width of 400, which would end the outline at 900, so it moves until its right
    // edge meets the pointer at 1000.
    const Row rows[] = {
        {"grabbed 30 from the left",
         {100, 100, 300, 400},
         {130, 150},
         {630, 450},
         {600, 400, 1000, 700}},
        {"grabbed nearer the right and bottom",
         {100, 100, 300, 400},
         {290, 390},
         {630, 450},
         {240, 160, 640, 460}},
        {"a tie counts for the left",
         {100, 100, 300, 400},
         {200, 150},
         {630, 450},
         {530, 400, 930, 700}},
        {"the float size is smaller than the grab: pulled under the pointer",
         {0, 0, 1000, 1000},
         {500, 500},
         {1000, 700},
         {600, 400, 1000, 700}},
        {"never above the nearest monitor's top",
         {100, 100, 300, 400},
         {130, 150},
         {1500, 120},
         {1470, 100, 1870, 400}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        DragState s = WholeFrame(F, r.frame, dsNone, r.start);
        const TLayoutRect o = FloatingOutline(s, r.pt, kMonitors);
        EXPECT_EQ(o, r.expected);
        // Both edges count as inside, since a pulled outline ends exactly at the pointer.
        EXPECT_TRUE(r.pt.x() >= o.left && r.pt.x() <= o.right);
    }
}

TEST(DropTargets, ThresholdAndStrips) {
    // Each axis is judged by itself: 9 pixels on both are not enough, although the diagonal is
    // longer than 10, while 10 on one axis alone is.
    EXPECT_FALSE(DragThresholdPassed({100, 100}, {109, 109}));
    EXPECT_FALSE(DragThresholdPassed({100, 100}, {91, 91}));
    EXPECT_TRUE(DragThresholdPassed({100, 100}, {110, 100}));
    EXPECT_TRUE(DragThresholdPassed({100, 100}, {100, 90}));

    const auto strips = OutlineStrips({10, 20, 110, 70});
    ASSERT_EQ(strips.size(), 4u);
    // The border is 4 thick. The left and right strips take the full height and so own the
    // corners; the top and bottom ones run only from 14 to 106 between them, which avoids covering
    // a corner twice.
    EXPECT_EQ(strips[0], (TLayoutRect{10, 20, 14, 70}));
    EXPECT_EQ(strips[1], (TLayoutRect{14, 20, 106, 24}));
    EXPECT_EQ(strips[2], (TLayoutRect{106, 20, 110, 70}));
    EXPECT_EQ(strips[3], (TLayoutRect{14, 66, 106, 70}));
    // Every pixel of the border is covered exactly once, none inside.
    std::map<std::pair<int, int>, int> hits;
    for (const auto& s : strips)
        for (int x = s.left; x < s.right; ++x)
            for (int y = s.top; y < s.bottom; ++y) ++hits[{x, y}];
    for (const auto& [p, n] : hits) EXPECT_EQ(n, 1);
    // The outline is 100 x 50 and the part left free inside is 92 x 42, so 5000 - 3864 = 1136
    // pixels must be covered. Together with the count of one for each pixel, this rules out gaps
    // as well as overlaps.
    EXPECT_EQ(hits.size(), 100u * 50u - 92u * 42u);
    EXPECT_TRUE(OutlineStrips({}).empty());
}

TEST(DropTargets, DropActions) {
    ResolvedTarget t;
    // A target as first constructed, before any search has filled it in, must lead to no action.
    EXPECT_EQ(DropActionFor(t).kind, DropKind::None);
    t.window = A;
    t.valid = true;
    t.frame = L;
    t.index = 2;
    DropAction a = DropActionFor(t);
    EXPECT_EQ(a.kind, DropKind::InsertTab);
    EXPECT_EQ(a.index, 2);
    t.frame = nullptr;
    t.site = dsTop;
    t.outline = {0, 0, 10, 10};
    a = DropActionFor(t);
    EXPECT_EQ(a.kind, DropKind::Dock);
    EXPECT_EQ(a.site, dsTop);
    // Only this flag changes: the window, site and outline are still set, so it alone must be
    // enough to stop the drop.
    t.valid = false;
    EXPECT_EQ(DropActionFor(t).kind, DropKind::None);
}
