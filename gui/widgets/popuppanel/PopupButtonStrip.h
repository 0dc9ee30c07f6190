// The program's unpinned presentation of a panel frame: an edge button per page that slides the
// page out as a pop-up panel (TPopupPanelButton), with the pop-up's buttons acting on the frame.
#pragma once

#include <functional>

#include "gui/model/docking/PopupPanelState.h"
#include "gui/widgets/panels/PanelFrame.h"
#include "platform/timers/VclTimer.h"

namespace qev {

// The timers must outlive every strip made.
[[nodiscard]] PanelFrameStripFactory PopupButtonStrips(
    TimerService& timers, std::function<docking::PopupPreferences()> preferences);

}  // namespace qev
