/*
 * Works out a drop in stages that hold no state of their own: a hit becomes a raw target, the raw
 * target is resolved against the windows' answers, and the result becomes an action. Raw targets
 * carry indexes, not pointers, so resolving needs the same list of windows that the search used.
 * MeasureStartOffsets must have filled the drag state before FloatingOutline reads it. A frame
 * target takes precedence over a dock site, and with neither the drop floats.
 */
#include "gui/model/docking/DropTargets.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace qev::docking {

namespace {

const DropFrame* FrameById(const std::vector<DropWindow>& windows, FrameId id) {
    for (const DropWindow& w : windows)
        for (const DropFrame& f : w.frames)
            if (f.id == id) return &f;
    return nullptr;
}

// Squared distance from the point to the rectangle (0 inside).
long long DistanceSquared(const TLayoutRect& r, QPoint pt) {
    // The right edge is exclusive, hence the + 1: with right at 100, x = 99 gives 0 and x = 100
    // gives 1.
    const long long dx = pt.x() < r.left     ? r.left - pt.x()
                         : pt.x() >= r.right ? pt.x() - r.right + 1
                                             : 0;
    const long long dy = pt.y() < r.top       ? r.top - pt.y()
                         : pt.y() >= r.bottom ? pt.y() - r.bottom + 1
                                              : 0;
    return dx * dx + dy * dy;
}

// Returns a pointer into the given list, or null when the list is empty. On equal distances the
// earlier monitor stays.
const TLayoutRect* NearestMonitor(const std::vector<TLayoutRect>& monitors, QPoint pt) {
    const TLayoutRect* best = nullptr;
    long long bestDistance = std::numeric_limits<long long>::max();
    for (const TLayoutRect& m : monitors) {
        const long long d = DistanceSquared(m, pt);
        if (d < bestDistance) {
            bestDistance = d;
            best = &m;
        }
    }
    return best;
}

}  // namespace

int DockedFrameAt(const DropWindow& window, std::int32_t site, bool withUnpinned) {
    for (std::size_t i = 0; i < window.frames.size(); ++i) {
        const DropFrame& f = window.frames[i];
        if (!f.barVisible || f.site != site) continue;
        if (f.state == fsDocked || (withUnpinned && f.state == fsUnpinned))
            return static_cast<int>(i);
    }
    return -1;
}

RawDropTarget FindDockSite(const DropWindow& window, bool dockingAllowed, QPoint pt,
                           FrameId dragged) {
    RawDropTarget result;
    if (!dockingAllowed) return result;
    DockSiteQuery q;
    q.client = window.client;
    q.between = window.dockArea;
    q.cursor = pt;
    // The layout codes run from dsLeft to dsBottom without a gap and double as indexes into sides.
    for (std::int32_t site = dsLeft; site <= dsBottom; ++site) {
        const int occupant = DockedFrameAt(window, site, true);
        DockSideState& side = q.sides[static_cast<std::size_t>(site)];
        side.occupied = occupant >= 0;
        // Only the first frame found at the side is compared, so the side counts as the dragged
        // frame's own only when that frame is the one found.
        side.dragged = side.occupied && window.frames[occupant].id == dragged;
        if (side.dragged) side.ownRect = window.frames[occupant].barRect;
    }
    const DockSiteAnswer a = FindDockSiteIn(q);
    result.site = a.site;
    result.rect = a.rect;
    return result;
}

RawDropTarget FindDropTarget(const std::vector<DropWindow>& windows, const DropHit& hit, QPoint pt,
                             FrameId dragged) {
    RawDropTarget none;
    if (hit.kind == HitKind::None || hit.window < 0 ||
        hit.window >= static_cast<int>(windows.size()))
        return none;
    // Only the window the control belongs to recognises it; the others stop at once.
    const DropWindow& window = windows[hit.window];
    // Over a binder this comes back empty, and the check below turns it into no target. Over a
    // frame the result can hold both a frame and a site, so the site remains when the frame is
    // refused later.
    RawDropTarget found = FindDockSite(window, hit.kind != HitKind::Binder, pt, dragged);
    if (hit.kind == HitKind::Frame && hit.frame >= 0 &&
        hit.frame < static_cast<int>(window.frames.size()))
        found.frame = hit.frame;
    if (found.frame < 0 && found.site == dsNone) return none;
    found.window = hit.window;
    return found;
}

// For a frame from x = 100 to 300 pressed at 250, the right edge is nearer: nearLeft is false and
// edgeX is 50.
void MeasureStartOffsets(DragState& state, const TLayoutRect& frameRect, QPoint start) {
    state.start = start;
    const int toLeft = start.x() - frameRect.left, toRight = frameRect.right - start.x();
    const int toTop = start.y() - frameRect.top, toBottom = frameRect.bottom - start.y();
    state.nearLeft = toLeft <= toRight;
    state.edgeX = state.nearLeft ? toLeft : toRight;
    state.nearTop = toTop <= toBottom;
    state.edgeY = state.nearTop ? toTop : toBottom;
}

// The axes are tested separately: a move of (9, 9) is no drag yet, (10, 0) is.
bool DragThresholdPassed(QPoint start, QPoint pt) {
    return std::abs(pt.x() - start.x()) >= kDragThreshold ||
           std::abs(pt.y() - start.y()) >= kDragThreshold;
}

TLayoutRect FloatingOutline(const DragState& state, QPoint pt,
                            const std::vector<TLayoutRect>& monitors) {
    const int w = state.floatWidth, h = state.floatHeight;
    // With edgeX 50 from the right edge, width 150 and the pointer at 400, left is 300 and the
    // right edge 450, again 50 past the pointer.
    int left = state.nearLeft ? pt.x() - state.edgeX : pt.x() + state.edgeX - w;
    int top = state.nearTop ? pt.y() - state.edgeY : pt.y() + state.edgeY - h;
    // The floating size can be smaller than the frame that was pressed. With an offset of 180 from
    // the left and a width of 150 the outline would end 30 pixels before the pointer; this moves
    // it back until it reaches the pointer.
    left = std::max(std::min(left, pt.x()), pt.x() - w);
    top = std::max(std::min(top, pt.y()), pt.y() - h);
    if (const TLayoutRect* monitor = NearestMonitor(monitors, pt))
        top = std::max(top, monitor->top);
    return {left, top, left + w, top + h};
}

ResolvedTarget ResolveDropTarget(const std::vector<DropWindow>& windows, const RawDropTarget& raw,
                                 QPoint pt, bool ctrl, const DragState& state,
                                 const DropQueries& queries, WindowId previousWindow,
                                 const std::vector<TLayoutRect>& monitors) {
    ResolvedTarget t;
    // The previous window stays unless a frame or site survives the checks below, so a floating
    // drop still names a window.
    t.window = previousWindow;
    const DropWindow* window = raw.window >= 0 && raw.window < static_cast<int>(windows.size())
                                   ? &windows[raw.window]
                                   : nullptr;
    std::int32_t site = raw.site;
    int frameIndex = raw.frame;
    if (ctrl) {
        frameIndex = -1;
        site = dsNone;
    }
    if (window) {
        if (site != dsNone && !queries.CanDockFrame(window->id, site)) site = dsNone;
        // A tab drop is asked about with the target frame's own site, since the panel would end up
        // there.
        if (frameIndex >= 0 && !queries.CanDockFrame(window->id, window->frames[frameIndex].site))
            frameIndex = -1;
        if (frameIndex >= 0 || site != dsNone) t.window = window->id;
    }
    const DropFrame* target = window && frameIndex >= 0 ? &window->frames[frameIndex] : nullptr;
    // A whole frame cannot become a tab of itself; over its own tabs the drop falls through to the
    // site or to floating.
    if (target && !state.onePanel && target->id == state.dragged) target = nullptr;
    t.site = site;
    if (target) {
        t.frame = target->id;
        t.frameIndex = frameIndex;
        int index = queries.InsertionIndexAt(target->id, pt);
        // Reached only in one-panel mode, a page moved within its own frame. With startPage 1 of 3
        // pages, index 0 stays, 1 is refused as no move, 2 becomes 3 and 3 stays. For the last
        // page, the index after it is refused too. A refusal returns with valid false and an empty
        // outline, so DropActionFor yields nothing.
        if (target->id == state.dragged) {
            const bool lastPage = state.startPage == state.startPageCount - 1;
            if (index == state.startPage || (index == state.startPageCount && lastPage)) {
                t.index = -1;
                return t;
            }
            if (index > state.startPage && index < state.startPageCount) ++index;
        }
        t.index = index;
    }
    t.valid = true;
    // Only the target branch above sets the index, so target is not null here.
    if (t.index != -1) {
        t.marker = true;
        t.markerPoint = queries.InsertionPoint(target->id, t.index);
        if (target->state == fsUnpinned) {
            // Maps the layout order Left, Top, Right, Bottom to the marker codes, where right is 1
            // and up is 2.
            static constexpr std::array<int, 4> kDirections{0, 2, 1, 3};
            t.markerDirection =
                target->site >= dsLeft && target->site <= dsBottom ? kDirections[target->site] : 2;
        } else {
            t.markerDirection = 2;
        }
    }
    if (target) {
        t.outline = target->barRect;
    } else if (site == dsNone) {
        t.outline = FloatingOutline(state, pt, monitors);
    } else if (site == state.ownSite && queries.OwnsFrame(t.window)) {
        // Docking where the frame already stands shows its current bar; the rectangle saved in the
        // drag state serves when the snapshot lacks the frame.
        const DropFrame* own = FrameById(windows, state.dragged);
        t.outline = own ? own->barRect : state.ownRect;
    } else {
        // The raw rectangle of a free side has no depth, so the outline grows inwards from the
        // edge: at Right with both edges at 800 and dockedWidth 200, left becomes 600.
        t.outline = raw.rect;
        switch (site) {
            case dsLeft: t.outline.right = t.outline.left + state.dockedWidth; break;
            case dsTop: t.outline.bottom = t.outline.top + state.dockedHeight; break;
            case dsRight: t.outline.left = t.outline.right - state.dockedWidth; break;
            default: t.outline.top = t.outline.bottom - state.dockedHeight; break;
        }
    }
    return t;
}

std::vector<TLayoutRect> OutlineStrips(const TLayoutRect& r) {
    if (IsEmptyRect(r)) return {};
    const int k = kOutlineThickness;
    // For a 100 by 50 rectangle at the origin, the left strip is {0, 0, 4, 50} and the top one {4,
    // 0, 96, 4}, so the two do not overlap.
    return {{r.left, r.top, r.left + k, r.bottom},
            {r.left + k, r.top, r.right - k, r.top + k},
            {r.right - k, r.top, r.right, r.bottom},
            {r.left + k, r.bottom - k, r.right - k, r.bottom}};
}

DropAction DropActionFor(const ResolvedTarget& target) {
    DropAction a;
    if (!target.valid || !target.window) return a;
    a.window = target.window;
    if (target.frame) {
        a.kind = DropKind::InsertTab;
        a.frame = target.frame;
        a.index = target.index;
    } else {
        // A floating drop also comes out as Dock, with site dsNone and the floating outline as
        // rect, so callers must look at the site.
        a.kind = DropKind::Dock;
        a.site = target.site;
        a.rect = target.outline;
    }
    return a;
}

}  // namespace qev::docking
