// Where a dragged panel frame would land: pure functions of a snapshot of the document windows
// (their client rectangles, dock areas and frames, all in screen coordinates) and of the drag's
// own state. The drag loop builds a snapshot for every pointer move, asks FindDropTarget for the
// raw target under the pointer, ResolveDropTarget for what a drop there would do, and draws
// DragOutline. Rectangles have exclusive right and bottom edges.
#pragma once

#include <QPoint>

#include <array>
#include <optional>
#include <vector>

#include "gui/model/docking/DockSiteHitTest.h"
#include "gui/model/layout/LayoutItems.h"

namespace qev::docking {

// A frame or a window, as the widget layer knows it; only compared, never followed.
using FrameId = const void*;
using WindowId = const void*;

struct DropFrame {
    FrameId id = nullptr;
    TLayoutRect barRect;  // the bar control that carries the frame
    std::int32_t state = fsDocked;
    std::int32_t site = dsLeft;  // layout code of its dock site (dsNone while floating)
    bool barVisible = true;
};

struct DropWindow {
    WindowId id = nullptr;
    TLayoutRect client;             // the window's client rectangle
    TLayoutRect dockArea;           // the area between its four dock controls
    std::vector<DropFrame> frames;  // in the window's list order
};

// What lies under the pointer: the window the control belongs to, and whether it is the
// window's binder (no docking over it) or one of its frames (a tab target).
enum class HitKind { None, Window, Binder, Frame };
struct DropHit {
    HitKind kind = HitKind::None;
    int window = -1;  // index into the snapshot's windows
    int frame = -1;   // with HitKind::Frame: index into that window's frames
};

struct RawDropTarget {
    int window = -1;  // -1: no window offers anything here
    std::int32_t site = dsNone;
    TLayoutRect rect;  // the site's rectangle
    int frame = -1;    // a frame of that window whose tab strip takes the drop
};

// How far (pixels) the pointer must move on either axis before a press becomes a drag.
inline constexpr int kDragThreshold = 10;

// The frame docked (or unpinned, when included) at a site: the first frame of the list whose bar
// is visible, whose state is docked (or unpinned) and whose site is that one; -1 for none.
[[nodiscard]] int DockedFrameAt(const DropWindow& window, std::int32_t site, bool withUnpinned);

// The dock site of one window for the pointer (-1 frame): FindDockSiteIn over the window's
// frames; nothing at all where docking is not allowed.
[[nodiscard]] RawDropTarget FindDockSite(const DropWindow& window, bool dockingAllowed, QPoint pt,
                                         FrameId dragged);

// The window manager's search: the window the control under the pointer belongs to offers its
// frame under the pointer, then its dock site; the first window with a frame or a site wins.
[[nodiscard]] RawDropTarget FindDropTarget(const std::vector<DropWindow>& windows,
                                           const DropHit& hit, QPoint pt, FrameId dragged);

// What the drag asks of the windows and frames while it resolves a target (the answers of the
// document window and the panel frames).
class DropQueries {
public:
    // May the window take the dragged frame's panel at the site (layout code)?
    virtual bool CanDockFrame(WindowId window, std::int32_t site) const = 0;
    // Is the dragged frame one of the window's own?
    virtual bool OwnsFrame(WindowId window) const = 0;
    // The tab insertion index of a frame for the pointer, and where its marker points.
    virtual int InsertionIndexAt(FrameId frame, QPoint pt) const = 0;
    virtual QPoint InsertionPoint(FrameId frame, int index) const = 0;

protected:
    ~DropQueries() = default;
};

// The drag's own state, fixed when it starts.
struct DragState {
    FrameId dragged = nullptr;
    bool onePanel = false;
    int startPage = -1;  // one-panel mode: the dragged page and the page count at the start
    int startPageCount = -1;
    QPoint start;  // where the press was
    // Distances from the start to the nearer vertical and horizontal edges of the frame.
    int edgeX = 0, edgeY = 0;
    bool nearLeft = true, nearTop = true;
    int floatWidth = 0, floatHeight = 0;  // size of a floating drop
    TLayoutRect ownRect;                  // the dragged frame's bar control
    std::int32_t ownSite = dsLeft;        // its FrameDockSite
    std::int32_t dockedWidth = 200, dockedHeight = 200;
};

// Start offsets: measured against the frame's rectangle; ties count for the left and top edges.
void MeasureStartOffsets(DragState& state, const TLayoutRect& frameRect, QPoint start);
// True once the pointer has moved kDragThreshold pixels or more on either axis.
[[nodiscard]] bool DragThresholdPassed(QPoint start, QPoint pt);

struct ResolvedTarget {
    WindowId window = nullptr;  // the target window (stays from one move to the next)
    std::int32_t site = dsNone;
    FrameId frame = nullptr;  // the frame whose tab strip takes the drop
    int frameIndex = -1;
    int index = -1;  // tab insertion index, -1 for none
    bool valid = false;
    bool marker = false;
    QPoint markerPoint;
    int markerDirection = 0;  // 0 left, 1 right, 2 up, 3 down
    TLayoutRect outline;      // empty: nothing to draw
};

// One move: the raw target filtered by Ctrl (forces floating), the windows' refusals and the
// self-drop rules, with the outline where the frame would go. previousWindow is the target
// window of the move before (the frame's own window at the start). monitors: the monitors'
// rectangles, for the nearest monitor's top.
[[nodiscard]] ResolvedTarget ResolveDropTarget(const std::vector<DropWindow>& windows,
                                               const RawDropTarget& raw, QPoint pt, bool ctrl,
                                               const DragState& state, const DropQueries& queries,
                                               WindowId previousWindow,
                                               const std::vector<TLayoutRect>& monitors);

// The floating outline for the pointer: it keeps the start distance to the nearer edges,
// contains the pointer and stays below the top of the monitor nearest to the pointer.
[[nodiscard]] TLayoutRect FloatingOutline(const DragState& state, QPoint pt,
                                          const std::vector<TLayoutRect>& monitors);

// The four strips (4 pixels) of a hatched outline: left, top, right, bottom; the corners belong
// to the left and right strips only. None for an empty rectangle.
inline constexpr int kOutlineThickness = 4;
[[nodiscard]] std::vector<TLayoutRect> OutlineStrips(const TLayoutRect& rect);

[[nodiscard]] inline bool IsEmptyRect(const TLayoutRect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// What the drop does.
enum class DropKind { None, InsertTab, Dock };
struct DropAction {
    DropKind kind = DropKind::None;
    WindowId window = nullptr;
    FrameId frame = nullptr;  // InsertTab: the target frame
    int index = -1;
    std::int32_t site = dsNone;
    TLayoutRect rect;  // Dock: the outline
};
[[nodiscard]] DropAction DropActionFor(const ResolvedTarget& target);

}  // namespace qev::docking
