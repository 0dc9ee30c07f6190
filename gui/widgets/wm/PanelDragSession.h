// One panel drag as the drag loop sees the program: the dragged frame (PanelDragFrame) and the
// document windows around it (PanelDragHost), answered from the window manager's windows and
// their panel frames. A drop goes to the receiving window's DockFrame or InsertFrameTab.
#pragma once

#include <QPointer>

#include "gui/widgets/paneldrag/PanelDragHost.h"

namespace qev {

class TGUIManager;
class TPanelFrame;

class TPanelDragSession final : public PanelDragFrame, public PanelDragHost {
public:
    TPanelDragSession(TGUIManager& manager, TPanelFrame& frame);

    // Runs the drag of the frame (of its active panel alone with onePanel) from a press at the
    // screen point until it ends.
    static void Run(TGUIManager& manager, TPanelFrame& frame, bool onePanel, QPoint screen);

    // PanelDragFrame
    QWidget* DragWidget() override;
    PanelDragInfo DragInfo(bool onePanel) override;
    QWidget* ActiveViewControl() override;

    // DropQueries
    bool CanDockFrame(docking::WindowId window, std::int32_t site) const override;
    bool OwnsFrame(docking::WindowId window) const override;
    int InsertionIndexAt(docking::FrameId frame, QPoint pt) const override;
    QPoint InsertionPoint(docking::FrameId frame, int index) const override;

    // PanelDragHost
    DropSnapshot SnapshotAt(QPoint screen) override;
    docking::WindowId OwnWindow() override;
    std::vector<TLayoutRect> Monitors() override;
    void BeginPanelDrag() override;
    void EndPanelDrag() override;
    void SetForcedTransparency(bool on) override;
    void BringToFront(docking::WindowId window) override;
    void Drop(const docking::DropAction& action, bool onePanel) override;

private:
    TGUIManager& manager_;
    QPointer<TPanelFrame> frame_;
};

}  // namespace qev
