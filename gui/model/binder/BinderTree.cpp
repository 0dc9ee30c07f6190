/*
 * Keeps views as tabs in panes, which are the leaves of a binary tree of splits. AddView and
 * InsertView list a view and put it in a pane; removing it or moving it to another pane goes
 * through TakeFromPane, which merges a pane away once it is empty. Between operations, therefore,
 * only the root's pane may be empty. Layout carries rectangles from a node down to its leaves, and
 * changes gather in changes_ until TakeChanges hands them over. views_ keeps the order in which
 * views were added, whatever pane they are in.
 */
#include "gui/model/binder/BinderTree.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>

namespace qev {

// The index answered is an insertion slot counted with the dragged tab still in place. With four
// tabs and tab 1 dragged in its own strip, dropping on tab 2 gives slot 3, and past the last tab
// slot 4. A tab dropped on itself, or the last tab dropped past the end, would not move and gives
// the default result.
BinderTabDrop TestTabDrop(bool overSource, int sourceIndex, int targetCount, int tabUnder) {
    if (overSource && (tabUnder == sourceIndex || (tabUnder < 0 && sourceIndex == targetCount - 1)))
        return {};
    int index = tabUnder < 0 ? targetCount : tabUnder;
    // Over its own strip, a tab dropped on a tab to its right lands after that tab; past the
    // last tab it is the end already.
    if (overSource && tabUnder >= 0 && index > sourceIndex) ++index;
    return {true, index};
}

// Turns a slot counted with the tab in place into its index once the tab is taken out, as MoveTab
// expects: from tab 1, slot 3 becomes 2, while slot 0 stays 0.
int OwnStripDropIndex(int sourceIndex, int dropIndex) {
    return dropIndex > sourceIndex ? dropIndex - 1 : dropIndex;
}

// A new tree is one leaf with an empty pane, already active, so there is a pane to add to before
// any view exists.
BinderTree::BinderTree() {
    root_ = NewNode(-1);
    NodeRef(root_).Pane = NewPane(root_);
    activePane_ = NodeRef(root_).Pane;
}

BinderNodeId BinderTree::NewNode(BinderNodeId parent) {
    TFractalTabNode node;
    node.Id = nextNode_++;
    node.Parent = parent;
    nodes_.emplace(node.Id, node);
    return node.Id;
}

BinderPaneId BinderTree::NewPane(BinderNodeId node) {
    BinderPane pane;
    pane.Id = nextPane_++;
    pane.Node = node;
    panes_.emplace(pane.Id, pane);
    Touch(pane.Id);
    return pane.Id;
}

void BinderTree::Touch(BinderPaneId pane) { changes_.Panes.push_back(pane); }

// Hands over the changes gathered since the last call and starts afresh. A pane touched several
// times is reported once, at its first place; a pane that has since merged away is dropped from
// Panes and appears only in Gone.
BinderTree::Changes BinderTree::TakeChanges() {
    Changes out = std::move(changes_);
    changes_ = Changes{};
    std::set<BinderPaneId> seen;
    std::vector<BinderPaneId> panes;
    for (BinderPaneId p : out.Panes)
        if (panes_.count(p) && seen.insert(p).second) panes.push_back(p);
    out.Panes = std::move(panes);
    return out;
}

BinderPaneId BinderTree::PaneOf(BinderViewId view) const {
    const auto it = paneOf_.find(view);
    return it == paneOf_.end() ? -1 : it->second;
}

const BinderPane* BinderTree::Pane(BinderPaneId id) const {
    const auto it = panes_.find(id);
    return it == panes_.end() ? nullptr : &it->second;
}

const TFractalTabNode* BinderTree::Node(BinderNodeId id) const {
    const auto it = nodes_.find(id);
    return it == nodes_.end() ? nullptr : &it->second;
}

BinderViewId BinderTree::ActiveView() const {
    const BinderPane* pane = Pane(activePane_);
    return pane ? pane->ActiveView() : 0;
}

BinderNodeId BinderTree::FirstLeaf(BinderNodeId node) const {
    while (node >= 0 && !nodes_.at(node).IsLeaf()) node = nodes_.at(node).Left;
    return node;
}

std::vector<BinderPaneId> BinderTree::PanesInOrder() const {
    std::vector<BinderPaneId> out;
    std::vector<BinderNodeId> stack{root_};
    while (!stack.empty()) {
        const TFractalTabNode& n = nodes_.at(stack.back());
        stack.pop_back();
        if (n.IsLeaf()) {
            out.push_back(n.Pane);
        } else {
            // The right child goes on first, so the left one is popped next and panes come out
            // left before right, top before bottom.
            stack.push_back(n.Right);
            stack.push_back(n.Left);
        }
    }
    return out;
}

// The view must be in no pane yet, because paneOf_ holds a single pane for it. An index outside 0
// to the tab count means the end.
void BinderTree::PutInPane(BinderPaneId paneId, BinderViewId view, int index, bool activate) {
    BinderPane& pane = PaneRef(paneId);
    const int count = static_cast<int>(pane.Tabs.size());
    if (index < 0 || index > count) index = count;
    pane.Tabs.insert(pane.Tabs.begin() + index, view);
    // Keeps the same view active when the new tab goes in at or before it: with tab 1 active, an
    // insert at 0 makes it tab 2.
    if (pane.ActiveTab >= index) ++pane.ActiveTab;
    // A strip without an active tab makes its first tab active.
    if (pane.ActiveTab < 0) pane.ActiveTab = index;
    if (activate) pane.ActiveTab = index;
    paneOf_[view] = paneId;
    Touch(paneId);
}

// Leaves views_ alone, so a view being moved keeps its place in the list. References to the source
// pane or its node may be dead afterwards, since an emptied pane merges away.
void BinderTree::TakeFromPane(BinderViewId view) {
    const auto it = paneOf_.find(view);
    if (it == paneOf_.end()) return;
    BinderPane& pane = PaneRef(it->second);
    paneOf_.erase(it);
    const int noted = pane.ActiveTab;
    const auto at = std::find(pane.Tabs.begin(), pane.Tabs.end(), view);
    if (at != pane.Tabs.end()) pane.Tabs.erase(at);
    Touch(pane.Id);
    if (!pane.Tabs.empty()) {
        // The active index moves one to the left whichever tab went, but not below 0: active index
        // 2 of three tabs becomes 1.
        pane.ActiveTab = std::clamp(noted - 1, 0, static_cast<int>(pane.Tabs.size()) - 1);
        return;
    }
    pane.ActiveTab = -1;
    if (NodeRef(pane.Node).Parent >= 0) MergeAway(pane.Node);
}

// The parent takes over the sibling's content and both children vanish. The parent keeps its id,
// so the link from above, or root_ itself, stays valid.
void BinderTree::MergeAway(BinderNodeId emptied) {
    const BinderNodeId parentId = NodeRef(emptied).Parent;
    TFractalTabNode& parent = NodeRef(parentId);
    const BinderNodeId siblingId = parent.Left == emptied ? parent.Right : parent.Left;
    const TFractalTabNode sibling = NodeRef(siblingId);
    const BinderPaneId gonePane = NodeRef(emptied).Pane;
    parent.SplitPosition = sibling.SplitPosition;
    parent.Orientation = sibling.Orientation;
    if (sibling.IsLeaf()) {
        parent.Pane = sibling.Pane;
        parent.Left = parent.Right = -1;
        PaneRef(sibling.Pane).Node = parentId;
    } else {
        parent.Pane = -1;
        parent.Left = sibling.Left;
        parent.Right = sibling.Right;
        NodeRef(sibling.Left).Parent = parentId;
        NodeRef(sibling.Right).Parent = parentId;
    }
    nodes_.erase(emptied);
    nodes_.erase(siblingId);
    if (gonePane >= 0) {
        panes_.erase(gonePane);
        changes_.Gone.push_back(gonePane);
    }
    Layout(parentId, NodeRef(parentId).Rect);
    // The active pane becomes the first leaf of the merged subtree even when the emptied pane was
    // not the active one; MergeAll therefore activates its target at the end.
    activePane_ = NodeRef(FirstLeaf(parentId)).Pane;
    changes_.ActivePane = true;
}

bool BinderTree::AddView(BinderViewId view, bool activate) {
    if (!view || HasView(view)) return false;
    if (activePane_ < 0 || !Pane(activePane_)) {
        activePane_ = NodeRef(FirstLeaf(root_)).Pane;
        changes_.ActivePane = true;
    }
    views_.push_back(view);
    PutInPane(activePane_, view, -1, activate);
    return true;
}

bool BinderTree::InsertView(BinderPaneId pane, BinderViewId view, int index, bool activate) {
    if (!view || HasView(view) || !Pane(pane)) return false;
    views_.push_back(view);
    PutInPane(pane, view, index, activate);
    return true;
}

bool BinderTree::RemoveView(BinderViewId view) {
    if (!HasView(view)) return false;
    views_.erase(std::find(views_.begin(), views_.end(), view));
    TakeFromPane(view);
    return true;
}

bool BinderTree::ShowView(BinderViewId view) {
    const BinderPaneId paneId = PaneOf(view);
    if (paneId < 0) return false;
    BinderPane& pane = PaneRef(paneId);
    if (activePane_ != paneId) {
        activePane_ = paneId;
        changes_.ActivePane = true;
    }
    const int index =
        static_cast<int>(std::find(pane.Tabs.begin(), pane.Tabs.end(), view) - pane.Tabs.begin());
    if (pane.ActiveTab != index) {
        pane.ActiveTab = index;
        Touch(paneId);
    }
    return true;
}

bool BinderTree::MoveView(BinderViewId view, BinderPaneId target, int index, bool activate) {
    const BinderPaneId from = PaneOf(view);
    if (from < 0 || !Pane(target)) return false;
    if (from == target) {
        const BinderPane& pane = PaneRef(from);
        const int at = static_cast<int>(std::find(pane.Tabs.begin(), pane.Tabs.end(), view) -
                                        pane.Tabs.begin());
        const int last = static_cast<int>(pane.Tabs.size()) - 1;
        // Within one pane, index is the place after the move; an index outside the strip means the
        // last place.
        MoveTab(from, at, index < 0 || index > last ? last : index);
        if (activate) SetActiveTab(from, PaneRef(from).ActiveTab);
        return true;
    }
    // Taken out first: an emptied source pane merges away, while the target pane lives on
    // (perhaps at another node).
    TakeFromPane(view);
    PutInPane(target, view, index, activate);
    return true;
}

bool BinderTree::MoveTab(BinderPaneId paneId, int from, int to) {
    if (!Pane(paneId)) return false;
    BinderPane& pane = PaneRef(paneId);
    const int count = static_cast<int>(pane.Tabs.size());
    if (from < 0 || from >= count || to < 0 || to >= count) return false;
    if (from == to) return true;
    const BinderViewId active = pane.ActiveView();
    const BinderViewId moved = pane.Tabs[static_cast<std::size_t>(from)];
    pane.Tabs.erase(pane.Tabs.begin() + from);
    pane.Tabs.insert(pane.Tabs.begin() + to, moved);
    // Searched by view, since the active tab's index may have shifted though the active view is
    // the same.
    pane.ActiveTab =
        static_cast<int>(std::find(pane.Tabs.begin(), pane.Tabs.end(), active) - pane.Tabs.begin());
    Touch(paneId);
    return true;
}

bool BinderTree::SetActiveTab(BinderPaneId paneId, int index) {
    if (!Pane(paneId)) return false;
    BinderPane& pane = PaneRef(paneId);
    if (index < 0 || index >= static_cast<int>(pane.Tabs.size())) return false;
    if (pane.ActiveTab != index) {
        pane.ActiveTab = index;
        Touch(paneId);
    }
    return true;
}

bool BinderTree::ActivatePane(BinderPaneId pane) {
    if (!Pane(pane)) return false;
    if (activePane_ != pane) {
        activePane_ = pane;
        changes_.ActivePane = true;
    }
    return true;
}

// Split positions keep their values when the client area changes, so room gained or lost along a
// split goes to its second part.
void BinderTree::SetClientRect(const BinderRect& rect) {
    client_ = rect;
    Layout(root_, rect);
}

// Spreads a rectangle over a subtree without recursion. The right and bottom edges are exclusive:
// a node 100 wide split at 30 gives children from 0 to 30 and from 30 to 100, with no gap between
// them.
void BinderTree::Layout(BinderNodeId id, const BinderRect& rect) {
    std::vector<std::pair<BinderNodeId, BinderRect>> todo{{id, rect}};
    changes_.Bounds = true;
    while (!todo.empty()) {
        auto [nodeId, r] = todo.back();
        todo.pop_back();
        TFractalTabNode& n = NodeRef(nodeId);
        n.Rect = r;
        if (n.IsLeaf()) continue;
        const int s = n.SplitPosition;
        if (n.Orientation == kSideBySide) {
            todo.push_back({n.Right, {r.left + s, r.top, r.right, r.bottom}});
            todo.push_back({n.Left, {r.left, r.top, r.left + s, r.bottom}});
        } else {
            todo.push_back({n.Right, {r.left, r.top + s, r.right, r.bottom}});
            todo.push_back({n.Left, {r.left, r.top, r.right, r.top + s}});
        }
    }
}

// A pane beside a sibling gives up a strip at its right and bottom edges; the root's pane has no
// sibling and fills the whole rectangle.
BinderRect BinderTree::PaneBounds(BinderPaneId paneId) const {
    const BinderPane* pane = Pane(paneId);
    if (!pane) return {};
    const TFractalTabNode& n = nodes_.at(pane->Node);
    BinderRect r = n.Rect;
    if (n.Parent >= 0) {
        r.right -= kBarStrip;
        r.bottom -= kBarStrip;
    }
    return r;
}

// Turns the leaf into an inner node that keeps its id: the old pane with its tabs goes to the left
// child, a new empty pane to the right. Callers must fill the right pane. A negative position
// means half the leaf, so a width of 301 splits at 150.
void BinderTree::SplitAtHalf(BinderNodeId leafId, int orientation, int position) {
    TFractalTabNode& leaf = NodeRef(leafId);
    leaf.Orientation = orientation == kSideBySide ? kSideBySide : kStacked;
    leaf.SplitPosition = position >= 0                     ? position
                         : leaf.Orientation == kSideBySide ? leaf.Rect.Width() / 2
                                                           : leaf.Rect.Height() / 2;
    const BinderPaneId pane = leaf.Pane;
    const BinderNodeId left = NewNode(leafId);
    const BinderNodeId right = NewNode(leafId);
    TFractalTabNode& node = NodeRef(leafId);
    node.Left = left;
    node.Right = right;
    node.Pane = -1;
    NodeRef(left).Pane = pane;
    PaneRef(pane).Node = left;
    NodeRef(right).Pane = NewPane(right);
    Layout(leafId, node.Rect);
}

// Needs at least two tabs, so that both panes have one after the active tab has moved to the new
// right or lower pane. If the split pane was the active one, the new pane becomes active instead.
bool BinderTree::Split(BinderNodeId leafId, int orientation, int position) {
    const TFractalTabNode* leaf = Node(leafId);
    if (!leaf || !leaf->IsLeaf() || PaneRef(leaf->Pane).Tabs.size() < 2) return false;
    const BinderPaneId leftPane = leaf->Pane;
    const bool wasActive = activePane_ == leftPane;
    SplitAtHalf(leafId, orientation, position);
    const BinderPaneId rightPane = NodeRef(NodeRef(leafId).Right).Pane;
    BinderPane& left = PaneRef(leftPane);
    if (!left.Tabs.empty()) {
        const BinderViewId moved = left.ActiveTab >= 0 ? left.ActiveView() : left.Tabs.front();
        MoveView(moved, rightPane, -1, false);
    }
    if (wasActive) ActivatePane(rightPane);
    return true;
}

bool BinderTree::SplitActivePane(int orientation) {
    const BinderPane* pane = Pane(activePane_);
    return pane && Split(pane->Node, orientation);
}

// Halves the strip instead of moving one tab: of five tabs the first two go to the right pane and
// the last three stay left.
bool BinderTree::TileSplit(BinderNodeId leafId, int orientation) {
    const TFractalTabNode* leaf = Node(leafId);
    if (!leaf || !leaf->IsLeaf() || PaneRef(leaf->Pane).Tabs.size() < 2) return false;
    const BinderPaneId leftPane = leaf->Pane;
    const bool wasActive = activePane_ == leftPane;
    SplitAtHalf(leafId, orientation, -1);
    const BinderPaneId rightPane = NodeRef(NodeRef(leafId).Right).Pane;
    BinderPane& left = PaneRef(leftPane);
    BinderPane& right = PaneRef(rightPane);
    // The first half moves in one go; the active tabs end where moving them one at a time
    // would leave them.
    const int moved = static_cast<int>(left.Tabs.size()) / 2;
    right.Tabs.assign(left.Tabs.begin(), left.Tabs.begin() + moved);
    left.Tabs.erase(left.Tabs.begin(), left.Tabs.begin() + moved);
    for (BinderViewId v : right.Tabs) paneOf_[v] = rightPane;
    right.ActiveTab = 0;
    // With active index 3 and two tabs moved, index 1 is still the same view; when the active view
    // itself moved, the first remaining tab takes over.
    left.ActiveTab = std::max(0, left.ActiveTab - moved);
    Touch(leftPane);
    Touch(rightPane);
    if (wasActive) ActivatePane(rightPane);
    return true;
}

// Gathers the views in the pane of the first listed view, in list order after the tabs already
// there. Emptied panes merge away one by one until only that pane is left, at the root.
bool BinderTree::MergeAll() {
    if (views_.size() < 2) return false;
    const BinderPaneId target = PaneOf(views_.front());
    for (std::size_t i = 1; i < views_.size(); ++i)
        if (PaneOf(views_[i]) != target) MoveView(views_[i], target, -1, false);
    ActivatePane(target);
    return true;
}

void BinderTree::TileAllFrom(BinderNodeId start,
                             const std::function<int(BinderNodeId)>& orientation) {
    // Depth first, left before right: the first pane with more than one tab is split next.
    std::vector<BinderNodeId> stack{start};
    while (!stack.empty()) {
        const BinderNodeId id = stack.back();
        stack.pop_back();
        const TFractalTabNode& n = NodeRef(id);
        if (n.IsLeaf()) {
            if (PaneRef(n.Pane).Tabs.size() < 2) continue;
            TileSplit(id, orientation(id));
        }
        // After TileSplit the same id names an inner node, so its halves are queued like those of
        // a split that was already there.
        const TFractalTabNode& split = NodeRef(id);
        stack.push_back(split.Right);
        stack.push_back(split.Left);
    }
}

// Starts over from one pane and halves until each pane has one tab. The root is split across its
// longer side; below it the parent's shape decides. In a 200 by 100 area the root splits side by
// side, its 100 by 100 halves split stacked, and the 100 by 50 quarters split side by side again.
bool BinderTree::TileAuto() {
    if (views_.empty()) return false;
    MergeAll();
    const int first = client_.Width() > client_.Height() ? kSideBySide : kStacked;
    TileAllFrom(root_, [this, first](BinderNodeId id) {
        const TFractalTabNode& n = NodeRef(id);
        if (n.Parent < 0) return first;
        const BinderRect& r = NodeRef(n.Parent).Rect;
        return r.Width() > r.Height() ? int(kStacked) : int(kSideBySide);
    });
    return true;
}

int BinderTree::CountLeaves(BinderNodeId id, std::unordered_map<BinderNodeId, int>& counts) const {
    // Children are counted before their parents.
    std::vector<std::pair<BinderNodeId, bool>> stack{{id, false}};
    while (!stack.empty()) {
        auto [n, expanded] = stack.back();
        stack.pop_back();
        const TFractalTabNode& node = nodes_.at(n);
        if (node.IsLeaf()) {
            counts[n] = 1;
        } else if (expanded) {
            counts[n] = counts[node.Left] + counts[node.Right];
        } else {
            stack.push_back({n, true});
            stack.push_back({node.Right, false});
            stack.push_back({node.Left, false});
        }
    }
    return counts[id];
}

// After tiling each pane holds one view, so the leaves on a side tell how much room it needs. With
// three views in a width of 900 the step is 300: the root splits at 600, its left part at 300, and
// the panes get 300 each. A remainder goes to the last pane.
bool BinderTree::TileEqual(bool horizontal) {
    if (views_.empty()) return false;
    MergeAll();
    const int orientation = horizontal ? kStacked : kSideBySide;
    TileAllFrom(root_, [orientation](BinderNodeId) { return orientation; });
    const int extent = horizontal ? client_.Height() : client_.Width();
    const int step = std::max(1, extent / static_cast<int>(views_.size()));
    std::unordered_map<BinderNodeId, int> counts;
    CountLeaves(root_, counts);
    for (auto& [id, node] : nodes_)
        if (!node.IsLeaf()) node.SplitPosition = step * counts[node.Left];
    Layout(root_, NodeRef(root_).Rect);
    return true;
}

// Steps through the tabs of a pane and then on to the neighbouring pane in tree order, wrapping
// round at either end. Answers the view now shown, or 0 when the active pane has no tabs.
BinderViewId BinderTree::SwitchView(bool forward) {
    const BinderPane* active = Pane(activePane_);
    if (!active || active->Tabs.empty()) return 0;
    const std::vector<BinderPaneId> order = PanesInOrder();
    const int count = static_cast<int>(order.size());
    int p = static_cast<int>(std::find(order.begin(), order.end(), activePane_) - order.begin());
    int tab = active->ActiveTab + (forward ? 1 : -1);
    if (tab < 0 || tab >= static_cast<int>(active->Tabs.size())) {
        p = (p + (forward ? 1 : count - 1)) % count;
        const BinderPane& next = panes_.at(order[static_cast<std::size_t>(p)]);
        tab = forward ? 0 : static_cast<int>(next.Tabs.size()) - 1;
    }
    const BinderPane& pane = panes_.at(order[static_cast<std::size_t>(p)]);
    if (tab < 0) return 0;
    const BinderViewId view = pane.Tabs[static_cast<std::size_t>(tab)];
    ShowView(view);
    return view;
}

// The hit names the parent node, which is the id SetSplitPosition takes. The first match wins, so
// an outer bar beats an inner one where both are in reach.
std::optional<BinderSplitHit> BinderTree::SplitBarAt(int x, int y) const {
    // A bar is the strip along the split between two siblings: the right edge of a left child
    // side by side, the bottom edge of a top child stacked (and the matching edge of the other
    // child). Parents are searched before children, left before right.
    std::vector<BinderNodeId> stack{root_};
    while (!stack.empty()) {
        const TFractalTabNode& parent = nodes_.at(stack.back());
        stack.pop_back();
        if (parent.IsLeaf()) continue;
        for (BinderNodeId childId : {parent.Left, parent.Right}) {
            const BinderRect& r = nodes_.at(childId).Rect;
            const bool isLeft = childId == parent.Left;
            if (parent.Orientation == kSideBySide) {
                // The right edge is exclusive, so the left child's last column is one less: a
                // split at 30 is measured from column 29 and from column 30.
                const int edge = isLeft ? r.right - 1 : r.left;
                if (y >= r.top && y < r.bottom && std::abs(x - edge) < kBarStrip)
                    return BinderSplitHit{parent.Id, true};
            } else {
                const int edge = isLeft ? r.bottom - 1 : r.top;
                if (x >= r.left && x < r.right && std::abs(y - edge) < kBarStrip)
                    return BinderSplitHit{parent.Id, false};
            }
        }
        stack.push_back(parent.Right);
        stack.push_back(parent.Left);
    }
    return std::nullopt;
}

// Answers the width or height a subtree needs for its panes to keep their minimum. For a node
// split at 200 along the axis, with one pane after the split, that is 200 (or the minimum if
// larger) plus the minimum; across the axis the more demanding child counts.
int BinderTree::NeededExtent(BinderNodeId id, bool alongX) const {
    const TFractalTabNode& n = nodes_.at(id);
    const int minimum = alongX ? kMinWidth : kMinHeight;
    if (n.IsLeaf()) return minimum;
    // Splits count from the left or top edge: along the same axis the first part keeps its
    // size, the second must keep its own minimum.
    if ((n.Orientation == kSideBySide) == alongX)
        return std::max(n.SplitPosition, minimum) + NeededExtent(n.Right, alongX);
    return std::max(NeededExtent(n.Left, alongX), NeededExtent(n.Right, alongX));
}

// Leaves each side room for the splits inside it. With an extent of 800, a left need of 100 and a
// right need of 250, the range is 100 to 550, so a wanted 600 becomes 550. A leaf or an unknown
// node gives wanted back unchanged.
int BinderTree::ClampSplit(BinderNodeId id, int wanted) const {
    const TFractalTabNode* n = Node(id);
    if (!n || n->IsLeaf()) return wanted;
    const bool alongX = n->Orientation == kSideBySide;
    const int extent = alongX ? n->Rect.Width() : n->Rect.Height();
    const int low = NeededExtent(n->Left, alongX);
    const int high = extent - NeededExtent(n->Right, alongX);
    // Must come before std::clamp, whose behaviour is undefined when low exceeds high.
    if (low > high) {
        // Too small for both: the plain rule of a margin at either edge.
        const int margin = alongX ? kMinWidth : kMinHeight;
        if (wanted < margin) return margin;
        return extent - wanted < margin ? extent - margin : wanted;
    }
    return std::clamp(wanted, low, high);
}

// The stored position is the clamped one, so it may differ from wanted while the answer is still
// true. Only this subtree is laid out again, within its unchanged rectangle.
bool BinderTree::SetSplitPosition(BinderNodeId id, int wanted) {
    const TFractalTabNode* n = Node(id);
    if (!n || n->IsLeaf()) return false;
    NodeRef(id).SplitPosition = ClampSplit(id, wanted);
    Layout(id, n->Rect);
    return true;
}

// Writes V for side by side and H for stacked, with > before the active pane and * after each
// pane's active tab. A split at 400 may read V(400:[1,2*],>[3*]).
void BinderTree::Text(BinderNodeId id, const std::function<std::string(BinderViewId)>& name,
                      std::string& out) const {
    const TFractalTabNode& n = nodes_.at(id);
    if (n.IsLeaf()) {
        const BinderPane& pane = panes_.at(n.Pane);
        if (pane.Id == activePane_) out += '>';
        out += '[';
        for (std::size_t i = 0; i < pane.Tabs.size(); ++i) {
            if (i) out += ',';
            out += name ? name(pane.Tabs[i]) : std::to_string(pane.Tabs[i]);
            if (static_cast<int>(i) == pane.ActiveTab) out += '*';
        }
        out += ']';
        return;
    }
    out += n.Orientation == kSideBySide ? "V(" : "H(";
    out += std::to_string(n.SplitPosition) + ":";
    Text(n.Left, name, out);
    out += ',';
    Text(n.Right, name, out);
    out += ')';
}

std::string BinderTree::ToText(const std::function<std::string(BinderViewId)>& name) const {
    std::string out;
    Text(root_, name, out);
    return out;
}

// Gathers the broken rules it finds into one text, separated by semicolons; an empty text means
// that no check failed. The tree is not changed.
std::string BinderTree::CheckInvariant() const {
    std::ostringstream why;
    const TFractalTabNode* root = Node(root_);
    if (!root) return "no root";
    if (root->Parent != -1) why << "the root has a parent; ";
    std::set<BinderNodeId> reached;
    std::set<BinderPaneId> panesReached;
    std::vector<BinderNodeId> stack{root_};
    while (!stack.empty()) {
        const BinderNodeId id = stack.back();
        stack.pop_back();
        const TFractalTabNode* n = Node(id);
        if (!n) {
            why << "node " << id << " is missing; ";
            continue;
        }
        // Skipping a node seen before also ends the walk when the links form a cycle.
        if (!reached.insert(id).second) {
            why << "node " << id << " is reached twice; ";
            continue;
        }
        if (n->IsLeaf()) {
            if (n->Left >= 0 || n->Right >= 0) why << "leaf " << id << " has children; ";
            const BinderPane* pane = Pane(n->Pane);
            if (!pane) {
                why << "leaf " << id << " has no pane; ";
                continue;
            }
            panesReached.insert(pane->Id);
            if (pane->Node != id) why << "pane " << pane->Id << " names another node; ";
            // Only the root's pane may be empty, and only while there are no views.
            if (pane->Tabs.empty() && (id != root_ || !views_.empty()))
                why << "pane " << pane->Id << " is empty; ";
            const int count = static_cast<int>(pane->Tabs.size());
            if (count == 0 ? pane->ActiveTab != -1
                           : (pane->ActiveTab < 0 || pane->ActiveTab >= count))
                why << "pane " << pane->Id << " has active tab " << pane->ActiveTab << "; ";
            for (BinderViewId v : pane->Tabs)
                if (PaneOf(v) != pane->Id) why << "view " << v << " is not known in its pane; ";
            continue;
        }
        for (BinderNodeId c : {n->Left, n->Right}) {
            const TFractalTabNode* child = Node(c);
            if (!child) {
                why << "inner node " << id << " lacks a child; ";
                continue;
            }
            if (child->Parent != id) why << "node " << c << " names another parent; ";
            stack.push_back(c);
        }
    }
    // Each reached id was found in nodes_, so equal sizes mean that no node is left outside.
    if (reached.size() != nodes_.size()) why << "nodes outside the tree; ";
    if (panesReached.size() != panes_.size()) why << "panes outside the tree; ";
    const TFractalTabNode* activeNode = Pane(activePane_) ? Node(Pane(activePane_)->Node) : nullptr;
    if (!activeNode || !activeNode->IsLeaf() || !reached.count(activeNode->Id))
        why << "the active pane is not a leaf of the tree; ";
    std::set<BinderViewId> listed;
    std::size_t tabs = 0;
    for (const auto& [id, pane] : panes_) tabs += pane.Tabs.size();
    for (BinderViewId v : views_) {
        if (!listed.insert(v).second) why << "view " << v << " is listed twice; ";
        if (PaneOf(v) < 0) why << "view " << v << " is in no pane; ";
    }
    if (tabs != views_.size() || paneOf_.size() != views_.size())
        why << "the panes hold " << tabs << " tabs for " << views_.size() << " views; ";
    std::string text = why.str();
    if (text.size() >= 2) text.resize(text.size() - 2);
    return text;
}

}  // namespace qev
