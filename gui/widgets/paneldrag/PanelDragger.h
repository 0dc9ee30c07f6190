// The drag of a panel frame, or of its active page alone, by the mouse: a modal loop of its own
// (ModalTracker) that follows the pointer once it has moved 10 pixels, asks the windows for the
// drop target under it on every move, shows the hatched outline of where the frame would go, a
// translucent image of the captions beside the pointer and a marker where a tab would be
// inserted, and hands the drop to the target window at the release. Escape cancels; Ctrl
// forces a floating drop. However the drag ends (a drop, Escape, the capture or the focus lost,
// the frame or its window destroyed), the grab, the outline and both windows are gone and the
// windows are told the drag ended when it had begun.
#pragma once

#include <QPointer>

#include <memory>

#include "gui/widgets/paneldrag/PanelDragHost.h"
#include "platform/modal/ModalTracker.h"

namespace qev {

class OutlineSink;
class TPanelDragCursor;
class TTabInsertionWindow;

class TPanelDragger final : private TrackClient {
public:
    // outline: where the outline is drawn; nullptr: the screen strips.
    TPanelDragger(PanelDragFrame& frame, bool onePanel, PanelDragHost& host,
                  OutlineSink* outline = nullptr);
    ~TPanelDragger();

    // The loop, started at the pointer's position (screen); returns when the drag has ended.
    TrackEnd Run(QPoint start);

    [[nodiscard]] bool Started() const { return started_; }
    [[nodiscard]] bool Dropped() const { return dropped_; }
    [[nodiscard]] const docking::ResolvedTarget& Target() const { return target_; }
    // While the loop runs: the windows that follow the pointer (for tests).
    [[nodiscard]] const TPanelDragCursor* DragImage() const { return image_.get(); }
    [[nodiscard]] const TTabInsertionWindow* Marker() const { return marker_.get(); }
    [[nodiscard]] const OutlineSink& Outline() const { return *outline_; }

private:
    void Moved(QPoint screen, Qt::KeyboardModifiers modifiers) override;
    void CtrlChanged(QPoint screen, Qt::KeyboardModifiers modifiers) override;
    void TrackMove(QPoint screen, bool ctrl);

    PanelDragFrame& frame_;
    QPointer<QWidget> frameWidget_;
    bool onePanel_;
    PanelDragHost& host_;
    std::unique_ptr<OutlineSink> ownOutline_;
    OutlineSink* outline_;
    docking::DragState state_;
    docking::ResolvedTarget target_;
    bool started_ = false;
    bool dropped_ = false;
    std::unique_ptr<TPanelDragCursor> image_;
    std::unique_ptr<TTabInsertionWindow> marker_;
};

}  // namespace qev
