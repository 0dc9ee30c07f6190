/*
 * Converts between RGB colours and hue, luminance and saturation on a 240 scale, working in
 * doubles. RgbToHls takes luminance and saturation from the largest and smallest channels, and the
 * hue from which channel is largest. HlsToRgb goes back by reading one hue curve, HueValue, at
 * three points 80 apart for red, green and blue.
 */
#include "controls/colors/HlsColor.h"

#include <algorithm>
#include <cmath>

namespace qev {

namespace {

int Round(double v) { return static_cast<int>(std::nearbyint(v)); }

double HueValue(double m1, double m2, double h) {
    if (h < 0) h += 240;
    if (h > 240) h -= 240;
    if (h < 40) return m1 + ((m2 - m1) * h + 20) / 40;
    if (h < 120) return m2;
    if (h < 160) return m1 + ((m2 - m1) * (160 - h) + 20) / 40;
    return m1;
}

unsigned Channel(double c) { return c > 255 ? 255u : static_cast<unsigned>(std::max(0, Round(c))); }

}  // namespace

Hls RgbToHls(TColor rgb) {
    const double r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const double l = ((mx + mn) * 240 + 255) / 510;
    // Greys leave here because the spread of the channels, zero for them, is a divisor below.
    if (mx == mn) return {160, Round(l), 0};
    const double s = l <= 120 ? ((mx - mn) * 240 + (mx + mn) / 2) / (mx + mn)
                              : ((mx - mn) * 240 + (510 - mx - mn) / 2) / (510 - mx - mn);
    const double d = mx - mn;
    const double rd = ((mx - r) * 40 + d / 2) / d;
    const double gd = ((mx - g) * 40 + d / 2) / d;
    const double bd = ((mx - b) * 40 + d / 2) / d;
    // Pure green gives rd 40.5, gd 0.5 and bd 40.5, so the hue is 80 + 40.5 - 40.5 = 80.
    double h = r == mx ? bd - gd : g == mx ? 80 + rd - bd : 160 + gd - rd;
    if (h < 0) h += 240;
    if (h > 240) h -= 240;
    return {Round(h), Round(l), Round(s)};
}

TColor HlsToRgb(int hue, int lum, int sat) {
    const double h = hue, l = lum, s = sat;
    if (s == 0) {
        const unsigned v = Channel(l * 255 / 240);
        return RGB(v, v, v);
    }
    const double m2 = l <= 120 ? (l * (240 + s) + 120) / 240 : l + s - (l * s + 120) / 240;
    const double m1 = 2 * l - m2;
    const auto channel = [&](double at) {
        return Channel((Round(HueValue(m1, m2, at)) * 255.0 + 120) / 240);
    };
    return RGB(channel(h + 80), channel(h), channel(h - 80));
}

}  // namespace qev
