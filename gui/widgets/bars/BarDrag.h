// The user's drag of a bar by its grip (docked) or its caption (floating). The bar follows the
// pointer: at each move the target under it (FindBarDropTarget over the dock sites as they
// stand) is applied to the model through the manager's docking rules, so the bar docks, moves
// between rows, re-orders within its row or floats while the button is held. Escape puts
// everything back as it was.
#pragma once

#include "gui/model/bars/BarDropTarget.h"

#include <QPoint>

#include <map>
#include <vector>

namespace qev::bars {

class Bar;
class BarHost;

// The geometry the drop target is found in: the host's dock sites and the rows of the bars they
// show, in screen coordinates.
[[nodiscard]] BarDragWorld DragWorldOf(const BarHost& host);

// The pointer's moves and release that came between the press and the drag's start: a busy
// program gets a whole gesture at once, and the drag begins after it.
struct EarlyPointer {
    struct Move {
        QPoint screen;
        bool ctrl = false;
    };
    std::vector<Move> moves;
    bool released = false;
};

class BarDrag {
public:
    BarDrag(BarHost& host, BarId bar, QPoint start);
    // Runs the drag until the button is released (or Escape, or the window goes), first
    // through the moves that came before it; when the release came before it too, it ends there.
    void Run(const EarlyPointer& early = {});

    // One pointer position (the tracker calls it; tests may too).
    void MoveTo(QPoint screen, bool noDock);

private:
    struct Saved {
        DockingStyle docking = DockingStyle::Top, docked = DockingStyle::Top;
        int row = 0, dockedLeft = 0, dockedTop = 0, floatLeft = 0, floatTop = 0, floatWidth = 0;
    };
    void Apply(Bar& bar, const BarDropTarget& target);
    // The offsets of the row the bar joined, so that its order shows in them.
    void ArrangeJoinedRow(Bar& bar);
    void Restore();

    BarHost& host_;
    BarId bar_;
    QPoint start_;
    BarGrab grab_;
    bool moved_ = false;
    BarDropTarget last_;
    bool hasLast_ = false;
    Saved saved_;
    struct Start {
        int row = 0, dockedLeft = 0, dockedTop = 0;
        DockingStyle side = DockingStyle::None;
        int pos = 0;  // where it stood along its row when the drag began
    };
    std::map<BarId, Start> starts_;
};

}  // namespace qev::bars
