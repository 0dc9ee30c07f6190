// The HLS colour model of the colour controls and the colour dialog: hue, luminance and
// saturation on a 0..240 scale, a grey having hue 160 and saturation 0. Conversions run in
// floating point and round to nearest with ties to even.
#pragma once

#include "rtl/SysColors.h"

namespace qev {

struct Hls {
    int h = 0, l = 0, s = 0;
    bool operator==(const Hls&) const = default;
};

// r, g, b in 0..255 (an RGB colour value: red in the low byte).
[[nodiscard]] Hls RgbToHls(TColor rgb);
// The values are taken as given, not clamped: hues beyond the scale wrap once, saturations
// above 240 give channels that are cut at 255.
[[nodiscard]] TColor HlsToRgb(int h, int l, int s);

}  // namespace qev
