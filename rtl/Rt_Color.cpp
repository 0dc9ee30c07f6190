/*
 * Computes colours channel by channel: each function resolves its input with ColorToRGB, works on
 * red, green and blue separately, and clamps before packing them again.
 */
#include "rtl/Rt_Color.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdlib>

namespace qev {

namespace {

// The cast drops fractions, so callers round first.
unsigned Clamp(double v) { return static_cast<unsigned>(std::clamp(v, 0.0, 255.0)); }
unsigned Clamp(int v) { return static_cast<unsigned>(std::clamp(v, 0, 255)); }

// Ties to even, whatever rounding mode the caller left behind.
double RoundEven(double v) {
    // The caller's rounding mode is put back afterwards, since it affects other floating-point
    // code on the thread.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(saved);
    return r;
}

template <class F>
TColor PerChannel(TColor color, F f) {
    const TColor c = ColorToRGB(color);
    return RGB(f(GetRValue(c)), f(GetGValue(c)), f(GetBValue(c)));
}

}  // namespace

// The ratio runs from the smaller to the larger channel, not from c1 to c2, so swapping the
// colours changes nothing. Channels 10 and 20 at 0.25 give 10 + round(2.5) = 12.
TColor BlendColors(TColor c1, TColor c2, double ratio) {
    const TColor a = ColorToRGB(c1), b = ColorToRGB(c2);
    auto mix = [ratio](unsigned x, unsigned y) {
        const int lo = static_cast<int>(std::min(x, y));
        const int diff = std::abs(static_cast<int>(x) - static_cast<int>(y));
        return Clamp(lo + RoundEven(diff * ratio));
    };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
               mix(GetBValue(a), GetBValue(b)));
}

TColor ScaleColor(TColor color, double factor) {
    return PerChannel(color, [factor](unsigned c) { return Clamp(RoundEven(c * factor)); });
}

TColor LightenColor(TColor color, int amount) {
    return PerChannel(color, [amount](unsigned c) { return Clamp(static_cast<int>(c) + amount); });
}

TColor DarkenColor(TColor color, int amount) {
    return PerChannel(color, [amount](unsigned c) { return Clamp(static_cast<int>(c) - amount); });
}

}  // namespace qev
