// The snapshot a panel drag works on, built from the document windows' widgets at one pointer
// position: each window's client rectangle and dock area, its frames' bar rectangles and states
// (screen coordinates), and what lies under the pointer. Frames are known by their widget (the
// FrameId of the drop model), windows by theirs.
#pragma once

#include <QPoint>

#include <vector>

#include "gui/widgets/paneldrag/PanelDragHost.h"

class QWidget;

namespace qev {

struct DropFrameWidgets {
    QWidget* frame = nullptr;
    QWidget* bar = nullptr;  // the bar control that carries it (docked or floating)
    std::int32_t state = fsDocked;
    std::int32_t site = dsLeft;
};

struct DropWindowWidgets {
    QWidget* window = nullptr;
    QWidget* binder = nullptr;  // nothing docks over it
    TLayoutRect dockArea;       // between the four dock controls, screen coordinates
    std::vector<DropFrameWidgets> frames;
};

// The widget under the pointer, seeing through the drag's own translucent windows.
[[nodiscard]] QWidget* WidgetUnderPointer(const std::vector<DropWindowWidgets>& windows,
                                          QPoint screen);

[[nodiscard]] DropSnapshot BuildDropSnapshot(const std::vector<DropWindowWidgets>& windows,
                                             QPoint screen);

[[nodiscard]] TLayoutRect ScreenRectOf(const QWidget& widget);

}  // namespace qev
