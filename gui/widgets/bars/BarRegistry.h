// Program-wide pieces of the bar layer: the list of every bar window.
#pragma once

#include <QPointer>

#include <vector>

class QWidget;

namespace qev::bars {

class Bar;
class BarControl;

// Every existing bar window, in creation order (a copy; entries may go null later).
[[nodiscard]] std::vector<QPointer<BarControl>> ListBarControls();
// The bar a bar window shows; nullptr when the window or its bar is gone.
[[nodiscard]] Bar* BarOfControl(const BarControl* control);
// Makes a floating bar window layered (full alpha) or opaque again; nothing for a docked one,
// for nullptr, or when it already is.
void SetBarLayered(BarControl* control, bool on);
// The constant alpha of a layered floating bar window (0-255).
void SetBarControlAlpha(BarControl* control, int alpha);

// Inside the layer.
void RegisterBarControl(BarControl* control);
void UnregisterBarControl(BarControl* control);

}  // namespace qev::bars
