// Where a dragged bar goes under the pointer, and what a drop does to the rows of the sites.
#include "gui/model/bars/BarDropTarget.h"
#include "gui/model/bars/BarManager.h"

#include <QStringList>

#include <tuple>

#include <gtest/gtest.h>

namespace {

using namespace qev::bars;

// Checks the two halves of a drop. FindBarDropTarget turns a pointer position and the way the bar
// is held into a side, row and offset, or a floating position, from plain rectangles and without
// widgets. DockBarAt and FloatBar then apply such a result to a BarManager and renumber the rows.
// Both halves read the row the same way: without newRow the bar joins that row, with it a row is
// inserted there and the later ones move on.
constexpr int kAllSides = (1 << 1) | (1 << 2) | (1 << 3) | (1 << 4);

// A window whose dock area is (0, 0, 1000, 700): at the top the main menu (row 0, a row of its
// own) and a toolbar row (row 1), 26 pixels each; one toolbar column at the right; the left and
// bottom sites empty.
BarDragWorld Window() {
    BarDragWorld w;
    w.area = QRect(0, 0, 1000, 700);
    // A row entry holds its number, its start and end across the site in window coordinates, and
    // whether its bar takes the whole row. The column at the right thus runs from 970 to 1000, not
    // from 0 to 30.
    w.sites.push_back({DockingStyle::Top, QRect(0, 0, 1000, 52), {{0, 0, 26, true}, {1, 26, 52}}});
    w.sites.push_back({DockingStyle::Bottom, QRect(0, 700, 1000, 0), {}});
    // An empty site has no thickness but keeps its edge. This one starts at y 52, below the top
    // site, so offsets along it count from there.
    w.sites.push_back({DockingStyle::Left, QRect(0, 52, 0, 648), {}});
    w.sites.push_back({DockingStyle::Right, QRect(970, 52, 30, 648), {{0, 970, 1000}}});
    return w;
}

// The distances from the bar's start to the pointer all differ, so using the wrong one shows. At
// (300, 39) a docked bar gets offset 300 - 4 = 296, and a floating one gets position (292, 30).
BarGrab Toolbar(int sides = kAllSides) {
    BarGrab g;
    g.alongHorizontal = 4;
    g.alongVertical = 6;
    g.floating = QPoint(8, 9);
    g.dockableSides = sides;
    return g;
}

BarDropTarget Docked(DockingStyle style, int row, bool newRow, int offset) {
    BarDropTarget t;
    t.style = style;
    t.row = row;
    t.newRow = newRow;
    t.offset = offset;
    return t;
}

// Style, row, newRow and offset keep their defaults, and the test compares them too, so a floating
// result must leave them untouched.
BarDropTarget Floating(QPoint at) {
    BarDropTarget t;
    t.floatPos = at;
    return t;
}

TEST(BarDropTarget, DockSideRowAndOffsetUnderThePointer) {
    const BarGrab menu = [] {
        BarGrab g = Toolbar();
        g.wholeRow = true;
        return g;
    }();
    // Each side's bit is 1 shifted by its DockingStyle value; this clears one of the four.
    const int noRight = kAllSides & ~(1 << int(DockingStyle::Right));
    // The toolbar row spans 26 to 52, so its quarters end at 32.5 and 45.5: y 27 opens a row
    // before it, 39 joins it and 50 opens one after it. A whole-row bar splits it at the middle,
    // 39, instead, so the menu at y 45 goes after a row that a toolbar would join there. The strip
    // of an empty site excludes its far end: a pointer exactly at kEmptySiteSnap already floats.
    struct Case {
        const char* what;
        QPoint cursor;
        BarGrab grab;
        bool noDock;
        BarDropTarget expected;
    } cases[] = {
        {"joins the toolbar row in its middle",
         {300, 39},
         Toolbar(),
         false,
         Docked(DockingStyle::Top, 1, false, 296)},
        {"a new row before the toolbar row at its upper quarter",
         {300, 27},
         Toolbar(),
         false,
         Docked(DockingStyle::Top, 1, true, 296)},
        {"a new row after the toolbar row at its lower quarter",
         {300, 50},
         Toolbar(),
         false,
         Docked(DockingStyle::Top, 2, true, 296)},
        {"nothing joins the menu's row: its upper half goes before",
         {300, 10},
         Toolbar(),
         false,
         Docked(DockingStyle::Top, 0, true, 296)},
        {"nothing joins the menu's row: its lower half goes after",
         {300, 20},
         Toolbar(),
         false,
         Docked(DockingStyle::Top, 1, true, 296)},
        {"the offset never goes before the row's start",
         {2, 39},
         Toolbar(),
         false,
         Docked(DockingStyle::Top, 1, false, 0)},
        {"the top site wins in the corner it shares with the left",
         {5, 5},
         Toolbar(),
         false,
         Docked(DockingStyle::Top, 0, true, 1)},
        {"an empty left site docks along its edge strip",
         {5, 300},
         Toolbar(),
         false,
         Docked(DockingStyle::Left, 0, false, 300 - 52 - 6)},
        {"past the strip of an empty site the bar floats",
         {kEmptySiteSnap, 300},
         Toolbar(),
         false,
         Floating({kEmptySiteSnap - 8, 300 - 9})},
        {"an empty bottom site docks along its edge strip",
         {400, 695},
         Toolbar(),
         false,
         Docked(DockingStyle::Bottom, 0, false, 396)},
        {"joins the column at the right",
         {985, 200},
         Toolbar(),
         false,
         Docked(DockingStyle::Right, 0, false, 200 - 52 - 6)},
        {"a side the bar may not dock at leaves it floating",
         {985, 200},
         Toolbar(noRight),
         false,
         Floating({977, 191})},
        {"the no-dock key keeps it floating over a site",
         {300, 39},
         Toolbar(),
         true,
         Floating({292, 30})},
        {"outside the window it floats", {-50, 39}, Toolbar(), false, Floating({-58, 30})},
        {"in the middle of the window it floats",
         {500, 400},
         Toolbar(),
         false,
         Floating({492, 391})},
        {"the main menu takes a new row, never joins one: upper half",
         {300, 30},
         menu,
         false,
         Docked(DockingStyle::Top, 1, true, 0)},
        {"the main menu takes a new row, never joins one: lower half",
         {300, 45},
         menu,
         false,
         Docked(DockingStyle::Top, 2, true, 0)},
    };
    for (const Case& c : cases) {
        const BarDropTarget t = FindBarDropTarget(Window(), c.grab, c.cursor, c.noDock);
        EXPECT_EQ(int(t.style), int(c.expected.style)) << c.what;
        EXPECT_EQ(t.row, c.expected.row) << c.what;
        EXPECT_EQ(t.newRow, c.expected.newRow) << c.what;
        EXPECT_EQ(t.offset, c.expected.offset) << c.what;
        // For a docked target the floating position carries no expectation, so it is left out.
        if (!IsDocked(c.expected.style)) EXPECT_EQ(t.floatPos, c.expected.floatPos) << c.what;
    }
}

// "Top: A0 B1 C1 | Left: D0": the visible bars of each side with their rows, in creation order.
std::string Rows(const BarManager& m) {
    // Sides come in the fixed order below and drop out when they show no bar. Within a side the
    // bars are not sorted by row: "Left: B1 D0" lists B first because it was created first.
    QStringList sides;
    const std::pair<DockingStyle, const char*> names[] = {{DockingStyle::Top, "Top"},
                                                          {DockingStyle::Bottom, "Bottom"},
                                                          {DockingStyle::Left, "Left"},
                                                          {DockingStyle::Right, "Right"},
                                                          {DockingStyle::None, "Floating"}};
    for (auto [style, name] : names) {
        QStringList bars;
        // Hidden bars are skipped, so a bar must be made visible to count in these strings.
        for (Bar* b : m.Bars())
            if (b->Visible() && b->Docking() == style)
                bars << b->Name() + (IsDocked(style) ? QString::number(b->Row()) : QString());
        if (!bars.isEmpty()) sides << QString(name) + ": " + bars.join(' ');
    }
    return sides.join(" | ").toStdString();
}

// A0 B1 C1 at the top, D0 at the left.
void Populate(BarManager& m) {
    // B and C share row 1 while A is alone in row 0. Moving B away therefore leaves C's number as
    // it is, but moving A away closes a gap.
    for (auto [name, style, row] :
         {std::tuple{"A", DockingStyle::Top, 0}, std::tuple{"B", DockingStyle::Top, 1},
          std::tuple{"C", DockingStyle::Top, 1}, std::tuple{"D", DockingStyle::Left, 0}}) {
        Bar& b = m.AddBar(name);
        b.SetDocking(style);
        b.SetRow(row);
        b.SetVisible(true);
    }
}

struct Sites : ::testing::Test {
    BarManager m;
    void SetUp() override { Populate(m); }
    // Dereferences the lookup, so the name must be one that Populate added.
    Bar& At(const char* name) { return *m.BarByName(name); }
};

// Rows are given as they stand before the bar leaves. C dropped as a new row 1 pushes B from 1 to
// 2. A joining row 1 empties row 0, so all three end in row 0. D as a new top row 0 moves A to 1
// and B and C to 2, and the left side disappears from the string.
TEST(BarDrop, DropsMoveRowsAndCloseTheGapsLeftBehind) {
    struct Case {
        const char* bar;
        DockingStyle style;
        int row;
        bool newRow;
        const char* after;
    } cases[] = {
        {"C", DockingStyle::Top, 1, true, "Top: A0 B2 C1 | Left: D0"},
        {"C", DockingStyle::Top, 2, true, "Top: A0 B1 C2 | Left: D0"},
        {"A", DockingStyle::Top, 1, false, "Top: A0 B0 C0 | Left: D0"},
        {"B", DockingStyle::Left, 1, true, "Top: A0 C1 | Left: B1 D0"},
        {"D", DockingStyle::Top, 0, true, "Top: A1 B2 C2 D0"},
        {"A", DockingStyle::Bottom, 0, false, "Top: B0 C0 | Bottom: A0 | Left: D0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bar) + " -> " + c.after);
        // Each drop renumbers rows, so every case needs its own manager to start from the same
        // layout.
        BarManager fresh;
        Populate(fresh);
        Bar& bar = *fresh.BarByName(c.bar);
        ASSERT_TRUE(fresh.DockBarAt(bar, c.style, c.row, c.newRow, 40));
        EXPECT_EQ(Rows(fresh), c.after);
        // DockedOffset reads the offset along whichever side the bar is now on, so one check fits
        // horizontal and vertical sites.
        EXPECT_EQ(bar.DockedOffset(), 40);
    }
}

TEST_F(Sites, OffsetGoesAlongTheRowOfTheNewSideAndFloatingKeepsTheWindowPlace) {
    ASSERT_TRUE(m.DockBarAt(At("B"), DockingStyle::Right, 0, false, 120));
    // At a vertical side the offset runs downwards, so it is stored as the top, not the left.
    EXPECT_EQ(At("B").DockedTop(), 120);
    EXPECT_EQ(At("B").DockedOffset(), 120);
    m.FloatBar(At("B"), QPoint(300, 200));
    EXPECT_EQ(Rows(m), "Top: A0 C1 | Left: D0 | Floating: B");
    EXPECT_EQ(At("B").FloatLeft(), 300);
    EXPECT_EQ(At("B").FloatTop(), 200);
    // A floating bar still remembers the side it was last docked at.
    EXPECT_EQ(int(At("B").DockedDocking()), int(DockingStyle::Right));
    // Floating leaves no gap among the rows it left.
    m.FloatBar(At("A"), QPoint(0, 0));
    // A was alone in row 0, so C moves up from 1 to 0; when B left earlier, nothing had to close.
    EXPECT_EQ(Rows(m), "Top: C0 | Left: D0 | Floating: A B");
}

TEST_F(Sites, RefusedSidesAndFrameBarRowsFollowTheDockingRules) {
    Bar& b = At("B");
    b.SetAllowedSides(1 << int(DockingStyle::Top));
    // A refused drop reports false and must change nothing, which the unchanged row string
    // confirms.
    EXPECT_FALSE(m.DockBarAt(b, DockingStyle::Left, 0, false, 0));
    EXPECT_EQ(Rows(m), "Top: A0 B1 C1 | Left: D0");

    // A frame bar takes the first row at the bottom whatever row it was dropped at, and no
    // second frame bar joins a side that holds one.
    Bar& frame = m.AddBar("F");
    frame.SetHoldsFrame(true);
    frame.SetDocking(DockingStyle::None);
    frame.SetVisible(true);
    ASSERT_TRUE(m.DockBarAt(frame, DockingStyle::Bottom, 3, true, 0));
    // Row 3 was asked for at an empty side, yet the result is 0.
    EXPECT_EQ(frame.Row(), 0);
    Bar& second = m.AddBar("G");
    second.SetHoldsFrame(true);
    second.SetDocking(DockingStyle::None);
    second.SetVisible(true);
    EXPECT_FALSE(m.DockBarAt(second, DockingStyle::Bottom, 0, false, 0));
    // The refusal leaves the second bar undocked, as it was before the call.
    EXPECT_EQ(int(second.Docking()), int(DockingStyle::None));
}

}  // namespace
