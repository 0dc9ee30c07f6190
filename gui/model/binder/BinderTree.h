// The pane tree of a binder, the document area of a window: a binary tree of TFractalTabNode. A
// leaf holds one pane (the model of a tab control: its tabs, each a view, and its active tab); an
// inner node holds two children side by side or stacked and the position of the split bar between
// them. The binder's widgets follow this model; nothing here knows a widget.
//
// Panes have identities of their own: splitting a leaf hands its pane to the new left child and
// merging hands the surviving sibling's pane to the parent, so the widget of a pane lives on while
// its node changes.
//
// Invariants (CheckInvariant): every view the binder lists sits in exactly one pane and no view is
// listed twice; only the root may be an empty pane, and only while no view is listed; inner nodes
// have two children that name them as parent; the active pane is a leaf of the tree.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace qev {

using BinderViewId = std::uint64_t;
using BinderNodeId = int;
using BinderPaneId = int;

// Rectangles in the binder's client coordinates, right and bottom exclusive.
struct BinderRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    [[nodiscard]] int Width() const { return right - left; }
    [[nodiscard]] int Height() const { return bottom - top; }
    bool operator==(const BinderRect&) const = default;
};

enum BinderOrientation : int {
    kStacked = 0,     // one above the other, a horizontal split bar
    kSideBySide = 1,  // next to each other, a vertical split bar
};

struct TFractalTabNode {
    BinderNodeId Id = -1;
    BinderNodeId Parent = -1;
    BinderNodeId Left = -1, Right = -1;
    BinderRect Rect{-1000, -1000, 100, 100};
    // Pixels from the node's left (side by side) or top (stacked) edge.
    int SplitPosition = -1;
    int Orientation = kStacked;
    // The leaf's pane; -1 for an inner node.
    BinderPaneId Pane = -1;
    [[nodiscard]] bool IsLeaf() const { return Pane >= 0; }
};

struct BinderPane {
    BinderPaneId Id = -1;
    BinderNodeId Node = -1;
    std::vector<BinderViewId> Tabs;
    int ActiveTab = -1;  // -1 exactly when there are no tabs
    [[nodiscard]] BinderViewId ActiveView() const {
        return ActiveTab >= 0 && ActiveTab < static_cast<int>(Tabs.size())
                   ? Tabs[static_cast<std::size_t>(ActiveTab)]
                   : 0;
    }
};

// A split bar under a point: the inner node whose split it is and the bar's direction.
struct BinderSplitHit {
    BinderNodeId Node = -1;
    bool VerticalBar = false;  // true: dragged left and right
};

// Where a dragged tab would land in a tab strip.
struct BinderTabDrop {
    bool Allowed = false;
    int Index = -1;  // insertion index in the target strip, as the mark shows it
};

// The tab-strip test of a tab drag. overSource: the pointer is over the strip the tab came from;
// sourceIndex: the dragged tab's index there; targetCount: the tabs of the strip under the
// pointer; tabUnder: the tab under the pointer, -1 for none.
[[nodiscard]] BinderTabDrop TestTabDrop(bool overSource, int sourceIndex, int targetCount,
                                        int tabUnder);

// The page index a tab dropped at a strip index takes in its own strip (the drop index counts
// the dragged tab itself).
[[nodiscard]] int OwnStripDropIndex(int sourceIndex, int dropIndex);

class BinderTree {
public:
    // The gap at the right and bottom of every pane below the root, where split bars lie.
    static constexpr int kBarStrip = 5;
    // The nearest a split bar comes to either edge of a pane: vertical bars, horizontal bars.
    static constexpr int kMinWidth = 100;
    static constexpr int kMinHeight = 50;

    BinderTree();

    // Views, in order of addition.
    [[nodiscard]] const std::vector<BinderViewId>& Views() const { return views_; }
    [[nodiscard]] bool HasView(BinderViewId view) const { return paneOf_.count(view) != 0; }
    // The pane showing the view, -1 when none.
    [[nodiscard]] BinderPaneId PaneOf(BinderViewId view) const;

    // Appends the view to the active pane (with no active pane the first leaf becomes active);
    // activate: it becomes that pane's active tab. False, changing nothing, when the view is
    // listed already.
    bool AddView(BinderViewId view, bool activate);
    // Inserts a view not listed yet into a pane at index (-1: the end); false when listed.
    bool InsertView(BinderPaneId pane, BinderViewId view, int index, bool activate);
    // The view leaves the list and its pane; a pane left empty merges away. False when unknown.
    bool RemoveView(BinderViewId view);
    // The pane holding the view becomes active and shows it. False when unknown.
    bool ShowView(BinderViewId view);
    // A listed view goes to another pane at index (-1: the end); it keeps its place in the list.
    bool MoveView(BinderViewId view, BinderPaneId pane, int index, bool activate);
    // Moves a tab within its own strip: from and to are page indexes.
    bool MoveTab(BinderPaneId pane, int from, int to);
    // The pane's tab at index becomes active; false when out of range.
    bool SetActiveTab(BinderPaneId pane, int index);
    // The pane becomes the active pane; false when it is not a leaf of the tree.
    bool ActivatePane(BinderPaneId pane);

    [[nodiscard]] BinderPaneId ActivePane() const { return activePane_; }
    // The active tab's view of the active pane, 0 for none.
    [[nodiscard]] BinderViewId ActiveView() const;
    [[nodiscard]] int PaneCount() const { return static_cast<int>(panes_.size()); }
    [[nodiscard]] const BinderPane* Pane(BinderPaneId id) const;
    [[nodiscard]] const TFractalTabNode* Node(BinderNodeId id) const;
    [[nodiscard]] BinderNodeId Root() const { return root_; }
    // Every pane, left before right, depth first.
    [[nodiscard]] std::vector<BinderPaneId> PanesInOrder() const;

    // Splits the active pane at half its size; only a pane with more than one tab splits.
    bool SplitActivePane(int orientation);
    // Splits a leaf (position -1: half): the leaf's pane goes to the new left child, a new empty
    // pane to the right child, and the left pane's active tab moves over there. An active split
    // pane passes the active role to the right pane.
    bool Split(BinderNodeId leaf, int orientation, int position = -1);
    // Splits a leaf of at least two tabs at half; the first half of its tabs goes right.
    bool TileSplit(BinderNodeId leaf, int orientation);
    // Every view into the pane of the first view listed; fewer than two views: nothing.
    bool MergeAll();
    // One pane per view, columns and rows alternating by the shape of each area.
    bool TileAuto();
    // One pane per view, all of one size: rows (horizontal) or columns.
    bool TileEqual(bool horizontal);
    // The next or previous view, across panes, wrapping; it is shown. 0 when there is none.
    BinderViewId SwitchView(bool forward);

    // Lays the tree out into the binder's client rectangle.
    void SetClientRect(const BinderRect& rect);
    [[nodiscard]] BinderRect ClientRect() const { return client_; }
    // Lays one node out at a rectangle (its subtree follows).
    void Layout(BinderNodeId node, const BinderRect& rect);
    // The rectangle a pane's tab control takes: its node's, less the bar strip below the root.
    [[nodiscard]] BinderRect PaneBounds(BinderPaneId pane) const;

    // The split bar at a client point, if any.
    [[nodiscard]] std::optional<BinderSplitHit> SplitBarAt(int x, int y) const;
    // The nearest split position to wanted that leaves both sides of the node their minimum size
    // (each pane at least kMinWidth wide or kMinHeight high along the axis, nested panes counted
    // as they are split now).
    [[nodiscard]] int ClampSplit(BinderNodeId node, int wanted) const;
    // Sets a clamped split position and lays the node out again.
    bool SetSplitPosition(BinderNodeId node, int wanted);

    // Compact text: a pane "[A,B*]" (the active tab starred, the active pane after ">"), a
    // node "V(300:left,right)" for side by side and "H(..)" for stacked, split position first.
    [[nodiscard]] std::string ToText(
        const std::function<std::string(BinderViewId)>& name = {}) const;
    // Empty when every invariant holds, else what is wrong.
    [[nodiscard]] std::string CheckInvariant() const;

    // What changed since the last call: the panes whose tabs or active tab changed, the panes
    // made and gone, and whether any bounds changed.
    struct Changes {
        std::vector<BinderPaneId> Panes;
        std::vector<BinderPaneId> Gone;
        bool Bounds = false;
        bool ActivePane = false;
    };
    Changes TakeChanges();

private:
    TFractalTabNode& NodeRef(BinderNodeId id) { return nodes_.at(id); }
    BinderPane& PaneRef(BinderPaneId id) { return panes_.at(id); }
    BinderNodeId NewNode(BinderNodeId parent);
    BinderPaneId NewPane(BinderNodeId node);
    void Touch(BinderPaneId pane);
    void PutInPane(BinderPaneId pane, BinderViewId view, int index, bool activate);
    // Takes the view out of its pane; an emptied pane below the root merges away.
    void TakeFromPane(BinderViewId view);
    void MergeAway(BinderNodeId emptied);
    [[nodiscard]] BinderNodeId FirstLeaf(BinderNodeId node) const;
    void SplitAtHalf(BinderNodeId leaf, int orientation, int position);
    void TileAllFrom(BinderNodeId start, const std::function<int(BinderNodeId)>& orientation);
    int CountLeaves(BinderNodeId node, std::unordered_map<BinderNodeId, int>& counts) const;
    // The smallest extent a node needs along an axis with its current nested splits.
    [[nodiscard]] int NeededExtent(BinderNodeId node, bool alongX) const;
    void Text(BinderNodeId node, const std::function<std::string(BinderViewId)>& name,
              std::string& out) const;

    std::map<BinderNodeId, TFractalTabNode> nodes_;
    std::map<BinderPaneId, BinderPane> panes_;
    std::vector<BinderViewId> views_;
    std::unordered_map<BinderViewId, BinderPaneId> paneOf_;
    BinderNodeId root_ = -1;
    BinderPaneId activePane_ = -1;
    BinderRect client_{0, 0, 0, 0};
    int nextNode_ = 0, nextPane_ = 0;
    Changes changes_;
};

}  // namespace qev
