// What a panel drag needs of the frame it moves and of the windows around it. The panel frame
// answers PanelDragFrame; the window manager answers PanelDragHost for every document window
// (the drop targets under the pointer, the windows' refusals and the drop itself).
#pragma once

#include <QFont>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <vector>

#include "gui/model/docking/DropTargets.h"

class QWidget;

namespace qev {

// The dragged frame at the start of a drag.
struct PanelDragInfo {
    TLayoutRect rect;            // its bar control on the screen
    std::int32_t site = dsLeft;  // its FrameDockSite
    std::int32_t dockedWidth = 200, dockedHeight = 200;
    // Size of a floating drop: the active panel's floating size for one panel, else the frame's.
    int floatWidth = 400, floatHeight = 400;
    int activePage = -1;
    QStringList captions;  // of its pages, in order
    QFont captionFont;
};

class PanelDragFrame {
public:
    // The frame's widget; the drag ends without a drop when it is destroyed.
    [[nodiscard]] virtual QWidget* DragWidget() = 0;
    [[nodiscard]] virtual PanelDragInfo DragInfo(bool onePanel) = 0;
    // The control of the active page, focused after a drop when it still exists.
    [[nodiscard]] virtual QWidget* ActiveViewControl() = 0;

protected:
    ~PanelDragFrame() = default;
};

// The windows' side of a drag, as the window manager sees them at one pointer position.
struct DropSnapshot {
    std::vector<docking::DropWindow> windows;
    docking::DropHit hit;
};

class PanelDragHost : public docking::DropQueries {
public:
    [[nodiscard]] virtual DropSnapshot SnapshotAt(QPoint screen) = 0;
    // The window the dragged frame belongs to: where a floating drop goes unless the drag
    // passed over another window that accepted the frame.
    [[nodiscard]] virtual docking::WindowId OwnWindow() = 0;
    [[nodiscard]] virtual std::vector<TLayoutRect> Monitors() = 0;
    virtual void BeginPanelDrag() = 0;
    virtual void EndPanelDrag() = 0;
    virtual void SetForcedTransparency(bool on) = 0;
    virtual void BringToFront(docking::WindowId window) = 0;
    virtual void Drop(const docking::DropAction& action, bool onePanel) = 0;

protected:
    ~PanelDragHost() = default;
};

}  // namespace qev
