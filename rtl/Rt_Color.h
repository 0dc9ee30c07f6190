// Colour arithmetic of the flat controls. System colours are resolved to RGB first.
#pragma once

#include "rtl/SysColors.h"

namespace qev {

// Per channel min(c1, c2) + round(|c1 - c2| x ratio), ties to even, kept within 0..255.
TColor BlendColors(TColor c1, TColor c2, double ratio);
// Per channel round(c x factor), ties to even, clamped to 0..255.
TColor ScaleColor(TColor color, double factor);
// Per channel c + amount, at most 255.
TColor LightenColor(TColor color, int amount);
// Per channel c - amount, at least 0.
TColor DarkenColor(TColor color, int amount);

}  // namespace qev
