// The binder's pane tree, read through its text form: "[A,B*]" a pane with B its active tab,
// ">" before the active pane, "V(450:l,r)" side by side split at 450, "H(300:t,b)" stacked.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "gui/model/binder/BinderTree.h"

using namespace qev;

namespace {

BinderViewId V(char name) { return static_cast<BinderViewId>(name); }

// Ids from 128 up are written as numbers, which keeps ids that are not letters readable in the
// text form.
std::string Name(BinderViewId id) {
    return id < 128 ? std::string(1, static_cast<char>(id)) : std::to_string(id);
}

std::string Text(const BinderTree& t) { return t.ToText(Name); }

// A pane by the view it shows.
BinderPaneId PaneWith(const BinderTree& t, char view) { return t.PaneOf(V(view)); }

// One operation and the whole tree expected after it. Steps build on each other, so their order
// within a case matters.
struct Step {
    const char* what;
    // May hold expectations of its own, for return values that the text form cannot show.
    std::function<void(BinderTree&)> run;
    const char* text;  // the tree afterwards
};

struct Case {
    const char* name;
    BinderRect client;
    std::vector<Step> steps;
};

// These factories return closures for the tables below. They capture by value because the
// arguments are gone by the time a step runs.
std::function<void(BinderTree&)> Add(char v, bool activate = false) {
    return [=](BinderTree& t) { EXPECT_TRUE(t.AddView(V(v), activate)); };
}
std::function<void(BinderTree&)> Remove(char v) {
    return [=](BinderTree& t) { EXPECT_TRUE(t.RemoveView(V(v))); };
}
std::function<void(BinderTree&)> Show(char v) {
    return [=](BinderTree& t) { EXPECT_TRUE(t.ShowView(V(v))); };
}
// The result is left unchecked here, so a split that is refused shows only as an unchanged text.
std::function<void(BinderTree&)> Split(int orientation) {
    return [=](BinderTree& t) { t.SplitActivePane(orientation); };
}
// Checks the view returned by the switch; the step's text then checks that the tree agrees.
std::function<void(BinderTree&)> Switch(bool forward, char expected) {
    return [=](BinderTree& t) { EXPECT_EQ(Name(t.SwitchView(forward)), std::string(1, expected)); };
}
// A drop of the view onto the pane showing another, at index (-1 the end), activated.
std::function<void(BinderTree&)> Move(char v, char into, int index) {
    return [=](BinderTree& t) {
        // Looked up when the step runs, since the pane's id depends on the steps before it.
        const BinderPaneId target = PaneWith(t, into);
        EXPECT_TRUE(t.MoveView(V(v), target, index, true));
        t.ActivatePane(t.PaneOf(V(v)));
    };
}

// Splitting moves the active tab into a new second pane and halves the space: 900 wide gives
// V(450:...), 600 high gives H(300:...). When a pane loses its last view, its sibling takes the
// place of their split, except that a lone root pane stays behind empty as ">[]".
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases{
        {"split, split again, close the last views of panes",
         {0, 0, 900, 600},
         {
             {"add A", Add('A'), ">[A*]"},
             {"add B active", Add('B', true), ">[A,B*]"},
             {"split vertical", Split(kSideBySide), "V(450:[A*],>[B*])"},
             {"add C to the active pane", Add('C'), "V(450:[A*],>[B*,C])"},
             {"add D active", Add('D', true), "V(450:[A*],>[B,C,D*])"},
             {"split horizontal", Split(kStacked), "V(450:[A*],H(300:[B,C*],>[D*]))"},
             {"close D: its pane merges away", Remove('D'), "V(450:[A*],>[B,C*])"},
             {"close A: the root becomes a pane", Remove('A'), ">[B,C*]"},
             {"close C", Remove('C'), ">[B*]"},
             {"close B: one empty pane", Remove('B'), ">[]"},
         }},
        {"a one-tab pane does not split; a second add of a view changes nothing",
         {0, 0, 900, 600},
         {
             {"add A", Add('A'), ">[A*]"},
             {"split", Split(kSideBySide), ">[A*]"},
             {"add A again",
              [](BinderTree& t) {
                  // Asking for activation makes no difference: a view already in the tree is
                  // refused by both ways of adding.
                  EXPECT_FALSE(t.AddView(V('A'), true));
                  EXPECT_FALSE(t.InsertView(t.ActivePane(), V('A'), 0, true));
              },
              ">[A*]"},
         }},
        {"tile automatically: a wide binder gets columns split into rows",
         {0, 0, 900, 600},
         {
             {"add four",
              [](BinderTree& t) {
                  // The first view becomes active although activation is not asked for, and the
                  // later ones leave it so. Tiling then makes four panes of 450 by 300 in reverse
                  // order, with D at the top left and A, still active, at the bottom right.
                  for (char c : {'A', 'B', 'C', 'D'}) t.AddView(V(c), false);
              },
              ">[A*,B,C,D]"},
             {"tile", [](BinderTree& t) { EXPECT_TRUE(t.TileAuto()); },
              "V(450:H(300:[D*],[C*]),H(300:[B*],>[A*]))"},
             {"merge all: into the pane of the first view", [](BinderTree& t) { t.MergeAll(); },
              ">[A*,B,C,D]"},
         }},
        {"tile equal into columns, then rows, merging between",
         {0, 0, 900, 600},
         {
             {"add three",
              [](BinderTree& t) {
                  // Three equal parts need uneven nested splits: the outer one at 600 leaves 300
                  // for A, and the inner one at 300 halves the rest. For rows the same division of
                  // 600 gives 400 and 200. The second tiling starts from the columns and leaves
                  // none of them behind.
                  for (char c : {'A', 'B', 'C'}) t.AddView(V(c), false);
              },
              ">[A*,B,C]"},
             {"columns", [](BinderTree& t) { EXPECT_TRUE(t.TileEqual(false)); },
              "V(600:V(300:[C*],[B*]),>[A*])"},
             {"rows", [](BinderTree& t) { EXPECT_TRUE(t.TileEqual(true)); },
              "H(400:H(200:[C*],[B*]),>[A*])"},
             {"merge", [](BinderTree& t) { EXPECT_TRUE(t.MergeAll()); }, ">[A*,B,C]"},
         }},
        {"moving tabs between panes",
         {0, 0, 900, 600},
         {
             {"add A, B",
              [](BinderTree& t) {
                  // B is active when the split comes, so it goes to the right pane. Later C leaves
                  // that pane, which falls back to B, and moving B as well empties it, so the root
                  // becomes a single pane again.
                  t.AddView(V('A'), false);
                  t.AddView(V('B'), true);
              },
              ">[A,B*]"},
             {"split", Split(kSideBySide), "V(450:[A*],>[B*])"},
             {"add C", Add('C', true), "V(450:[A*],>[B,C*])"},
             {"C before A", Move('C', 'A', 0), "V(450:>[C*,A],[B*])"},
             {"the only tab of a pane into the other: the emptied pane goes", Move('B', 'A', -1),
              ">[C,A,B*]"},
         }},
        {"next and previous view run across panes and wrap",
         {0, 0, 900, 600},
         {
             {"two panes",
              [](BinderTree& t) {
                  // C is added after the split and so joins the active right pane. The order
                  // walked is A, B, C, and a pane that is left keeps its own active tab, as B does
                  // in the last step.
                  t.AddView(V('A'), false);
                  t.AddView(V('B'), true);
                  t.SplitActivePane(kSideBySide);
                  t.AddView(V('C'), false);
              },
              "V(450:[A*],>[B*,C])"},
             {"show C", Show('C'), "V(450:[A*],>[B,C*])"},
             {"forward from the last tab of the last pane", Switch(true, 'A'),
              "V(450:>[A*],[B,C*])"},
             {"backward from the first pane wraps to the last tab of the last", Switch(false, 'C'),
              "V(450:[A*],>[B,C*])"},
             {"backward", Switch(false, 'B'), "V(450:[A*],>[B*,C])"},
             {"backward into the previous pane", Switch(false, 'A'), "V(450:>[A*],[B*,C])"},
         }},
        {"nothing to merge or tile without views",
         {0, 0, 900, 600},
         {
             {"tile",
              [](BinderTree& t) {
                  // An empty tree still has its one pane, but all three operations report that
                  // nothing was done.
                  EXPECT_FALSE(t.TileAuto());
                  EXPECT_FALSE(t.TileEqual(true));
                  EXPECT_FALSE(t.MergeAll());
              },
              ">[]"},
             {"one view merges nothing",
              [](BinderTree& t) {
                  t.AddView(V('A'), false);
                  EXPECT_FALSE(t.MergeAll());
              },
              ">[A*]"},
         }},
    };
    return cases;
}

// Each case starts from an empty tree and carries it through its steps, comparing the text and the
// invariant after every one. The nested traces name the case and the step in a failure message.
TEST(BinderTree, OperationsLeaveTheTreeTheyShouldAndKeepItsInvariant) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        BinderTree t;
        // Set before the steps because the split positions in the expected texts are derived from
        // this size.
        t.SetClientRect(c.client);
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.what);
            s.run(t);
            EXPECT_EQ(Text(t), s.text);
            // The check returns a description of what is broken, so an empty string means that the
            // invariant holds.
            EXPECT_EQ(t.CheckInvariant(), "");
        }
    }
}

TEST(BinderTree, TilingEquallyGivesPanesOfOneSize) {
    BinderTree t;
    t.SetClientRect({0, 0, 900, 600});
    for (char c : {'A', 'B', 'C'}) t.AddView(V(c), false);
    t.TileEqual(false);
    std::vector<int> lefts;
    // Panes are taken in tree order, so the list also shows that the columns run from left to
    // right.
    for (BinderPaneId p : t.PanesInOrder()) lefts.push_back(t.PaneBounds(p).left);
    EXPECT_EQ(lefts, (std::vector<int>{0, 300, 600}));
    // Panes below the root leave the bar strip at their right and bottom.
    EXPECT_EQ(t.PaneBounds(t.PanesInOrder()[0]), (BinderRect{0, 0, 295, 595}));
}

TEST(BinderTree, ASplitBarIsFoundOnlyAlongTheSplitBetweenTwoPanes) {
    BinderTree t;
    t.SetClientRect({0, 0, 900, 600});
    // Only C is activated, so the split below takes C to the right and leaves A and B together.
    for (char c : {'A', 'B', 'C'}) t.AddView(V(c), c == 'C');
    t.SplitActivePane(kSideBySide);  // V(450:[A,B],[C])
    t.SplitActivePane(kStacked);     // does nothing: [C] has one tab
    // The active pane has to move back to the left column first; the next split then puts A in the
    // lower row.
    t.ShowView(V('A'));
    t.SplitActivePane(kStacked);  // V(450:H(300:..),[C])
    ASSERT_EQ(Text(t), "V(450:H(300:[B*],>[A*]),[C*])");
    const BinderNodeId root = t.Root();
    // Node ids are read after the last split, when the left child is the stacked split and not a
    // pane.
    const BinderNodeId rows = t.Node(root)->Left;
    struct Probe {
        int x, y;
        // The split whose position a drag at this point would change.
        BinderNodeId node;  // -1: no bar
        bool vertical;
    };
    // The strip is the 5 px before a split position: 445 to 449 for the columns and 295 to 299 for
    // the rows. At y = 597 the point is in the strip below the lower row, where there is nothing
    // on the other side to resize.
    for (const Probe& p : std::vector<Probe>{
             {447, 100, root, true},  // the strip at the right of the left column
             {445, 500, root, true},
             {444, 100, -1, false},    // just outside it
             {200, 297, rows, false},  // between the two rows
             {200, 597, -1, false},    // the bottom strip of the lower row borders no sibling
             {700, 597, -1, false},
             {10, 10, -1, false},
         }) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        const std::optional<BinderSplitHit> hit = t.SplitBarAt(p.x, p.y);
        if (p.node < 0) {
            EXPECT_FALSE(hit.has_value());
            // Without a hit there is no node or direction to compare.
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->Node, p.node);
        EXPECT_EQ(hit->VerticalBar, p.vertical);
    }
}

TEST(BinderTree, ASplitBarStopsWhereAPaneOnEitherSideWouldGetTooSmall) {
    BinderTree t;
    t.SetClientRect({0, 0, 900, 600});
    for (char c : {'A', 'B', 'C'}) t.AddView(V(c), c == 'C');
    t.SplitActivePane(kSideBySide);  // V(450:[A,B*],[C])
    const BinderNodeId root = t.Root();
    // Side by side, 100 px stay free at both ends: 30 is raised to 100, and 850 is lowered to 900
    // - 100 = 800.
    EXPECT_EQ(t.ClampSplit(root, 30), 100);
    EXPECT_EQ(t.ClampSplit(root, 500), 500);
    EXPECT_EQ(t.ClampSplit(root, 850), 800);
    // The right column split into two columns at 200: the outer bar keeps 200 + 100 px for it.
    t.ShowView(V('A'));
    // The left pane gets a third tab and the right one a second, so that each has enough tabs to
    // be split later on.
    t.AddView(V('D'), false);
    t.ShowView(V('C'));
    t.AddView(V('E'), true);
    ASSERT_EQ(Text(t), "V(450:[A*,B,D],>[C,E*])");
    t.SplitActivePane(kSideBySide);
    // The right child has just turned from a pane into a split, and its id is needed to place the
    // inner bar.
    const BinderNodeId right = t.Node(root)->Right;
    ASSERT_TRUE(t.SetSplitPosition(right, 200));
    // The inner split at 200 and the 100 px after it need 300 px, so the outer bar stops at 900 -
    // 300 = 600.
    EXPECT_EQ(t.ClampSplit(root, 700), 600);
    // Setting a position clamps it too: 700 is accepted but stored as 600.
    ASSERT_TRUE(t.SetSplitPosition(root, 700));
    EXPECT_EQ(t.Node(root)->SplitPosition, 600);
    // Pane bounds leave out the bar strip, so it is added back before the width is compared with
    // the minimum.
    EXPECT_GE(t.PaneBounds(t.PaneOf(V('E'))).right - t.PaneBounds(t.PaneOf(V('E'))).left +
                  BinderTree::kBarStrip,
              BinderTree::kMinWidth);
    // Stacked panes keep 50 px.
    t.ShowView(V('A'));
    t.SplitActivePane(kStacked);
    // Read again after the split, since the left child is now the stacked one.
    const BinderNodeId rows = t.Node(t.Node(root)->Left)->Id;
    // With a height of 600 the limits are 50 and 600 - 50 = 550.
    EXPECT_EQ(t.ClampSplit(rows, 10), 50);
    EXPECT_EQ(t.ClampSplit(rows, 590), 550);
}

TEST(BinderTree, TheTabStripTestOfADrag) {
    struct Row {
        const char* what;
        bool overSource;
        // The dragged tab's index, the number of tabs in the strip under the mouse, and the tab
        // hit there, or -1 past the last tab.
        int source, count, under;
        bool allowed;
        // Counted with the dragged tab still in the strip. Going right within its own strip it
        // lands after the tab hit, so tab 0 over tab 2 gives 3; going left it lands before it.
        int index;    // as the mark shows it
        int ownPage;  // the page index in its own strip, -1 when not over it
    };
    for (const Row& r : std::vector<Row>{
             {"onto its own position", true, 1, 3, 1, false, -1, -1},
             {"past the end of its strip while last", true, 2, 3, -1, false, -1, -1},
             {"the first over the third goes after it", true, 0, 3, 2, true, 3, 2},
             {"the last over the first", true, 2, 3, 0, true, 0, 0},
             {"the first past the end", true, 0, 3, -1, true, 3, 2},
             {"into another strip over a tab", false, 0, 2, 1, true, 1, -1},
             {"into another strip past its tabs", false, 0, 2, -1, true, 2, -1},
         }) {
        SCOPED_TRACE(r.what);
        const BinderTabDrop d = TestTabDrop(r.overSource, r.source, r.count, r.under);
        EXPECT_EQ(d.Allowed, r.allowed);
        // A refused drop has no index worth comparing.
        if (!r.allowed) continue;
        EXPECT_EQ(d.Index, r.index);
        // Taking the tab out shifts those after it by one, so mark 3 for tab 0 becomes page 2.
        // From tab 2 to mark 0 nothing before the mark moves and the index stays 0.
        if (r.ownPage >= 0) EXPECT_EQ(OwnStripDropIndex(r.source, d.Index), r.ownPage);
    }
    // The first of three dropped over the third ends after it.
    BinderTree t;
    for (char c : {'A', 'B', 'C'}) t.AddView(V(c), false);
    const BinderTabDrop d = TestTabDrop(true, 0, 3, 2);
    // The mark's index of 3 has to be converted first, because MoveTab takes the final page, here
    // 2.
    t.MoveTab(t.ActivePane(), 0, OwnStripDropIndex(0, d.Index));
    EXPECT_EQ(Text(t), ">[B,C,A*]");
}

TEST(BinderTree, ChangesNameThePanesTouchedAndThoseGone) {
    BinderTree t;
    t.SetClientRect({0, 0, 900, 600});
    t.AddView(V('A'), false);
    t.AddView(V('B'), true);
    (void)t.TakeChanges();
    // Both panes are named as changed: the left one lost B and the new right one received it.
    t.SplitActivePane(kSideBySide);
    BinderTree::Changes c = t.TakeChanges();
    EXPECT_EQ(c.Panes.size(), 2u);
    EXPECT_TRUE(c.Bounds);
    EXPECT_TRUE(c.Gone.empty());
    // The id is kept before the view is removed, as afterwards B no longer leads to its pane.
    const BinderPaneId right = t.PaneOf(V('B'));
    t.RemoveView(V('B'));
    c = t.TakeChanges();
    EXPECT_EQ(c.Gone, std::vector<BinderPaneId>{right});
    // The pane that went away was the active one, so the active pane changes as well.
    EXPECT_TRUE(c.ActivePane);
    t.AddView(V('C'), false);
    c = t.TakeChanges();
    // Taking the changes also clears them, so only the pane that received C is listed.
    EXPECT_EQ(c.Panes, std::vector<BinderPaneId>{t.PaneOf(V('A'))});
}

// A seeded run of every operation in random order keeps the invariant after each step.
TEST(BinderTree, ARandomSequenceOfOperationsKeepsTheInvariant) {
    // Fixed seeds make a failure repeatable, and the trace tells which one to run again.
    for (unsigned seed : {1u, 7u, 2024u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        // The standard fixes the output of mt19937, so with a plain modulo the picks do not depend
        // on the library. The argument must be above zero, or the modulo would divide by zero.
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        BinderTree t;
        t.SetClientRect({0, 0, 1200, 800});
        // Ids start well above 0, which stands for "no view" below, and are not used twice within
        // a run.
        BinderViewId next = 1000;
        for (int step = 0; step < 400; ++step) {
            const std::vector<BinderViewId> views = t.Views();
            // The empty case is handled first because there is nothing to pick from; operations on
            // a view are then skipped.
            const BinderViewId some =
                views.empty() ? 0 : views[static_cast<std::size_t>(pick(int(views.size())))];
            const std::vector<BinderPaneId> panes = t.PanesInOrder();
            // No such guard is needed for panes: a tree without views still has one.
            const BinderPaneId pane = panes[static_cast<std::size_t>(pick(int(panes.size())))];
            // Adding has two of the twelve numbers so that the tree tends to fill up, and 11 falls
            // through to the default.
            const int op = pick(12);
            // Declared outside the switch because the failure message after it names the
            // operation.
            std::string what;
            switch (op) {
                case 0:
                case 1:
                    what = "add";
                    t.AddView(next++, pick(2) == 0);
                    break;
                case 2:
                    what = "remove";
                    if (some) t.RemoveView(some);
                    break;
                case 3:
                    what = "show";
                    if (some) t.ShowView(some);
                    break;
                case 4:
                    what = "split";
                    t.SplitActivePane(pick(2));
                    break;
                case 5:
                    what = "tile auto";
                    t.TileAuto();
                    break;
                case 6:
                    what = "tile equal";
                    t.TileEqual(pick(2) == 0);
                    break;
                case 7:
                    what = "merge all";
                    t.MergeAll();
                    break;
                case 8:
                    what = "move";
                    // The index runs from -1, meaning the end, to 2, which may lie beyond the tabs
                    // of the pane. The target may also be the pane the view is already in.
                    if (some) t.MoveView(some, pane, pick(4) - 1, pick(2) == 0);
                    break;
                case 9:
                    what = "switch";
                    t.SwitchView(pick(2) == 0);
                    break;
                case 10: {
                    what = "drag a split bar";
                    const TFractalTabNode* n = t.Node(t.Root());
                    // A root that is a leaf has no bar to drag. Positions run from -100 to 1299 on
                    // a width of 1200, so they overshoot at both ends and put the clamping to
                    // work.
                    if (!n->IsLeaf()) t.SetSplitPosition(n->Id, pick(1400) - 100);
                    break;
                }
                default:
                    what = "activate a pane";
                    t.ActivatePane(pane);
                    break;
            }
            const std::string broken = t.CheckInvariant();
            // Stops at the first broken step, since later ones would only build on a damaged tree;
            // the message gives the step, the operation and the tree.
            ASSERT_EQ(broken, "") << "step " << step << " (" << what << "): " << t.ToText();
        }
    }
}

}  // namespace
