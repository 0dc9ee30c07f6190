/*
 * Computes the alpha of bar windows from the transparency percentages and the cursor distance, and
 * switches their layering on and off. Begin, Update, End and SetForced all get their values from
 * BarAlpha, passing running_ to select the formula. The two flags lock each other out: Begin and
 * End do nothing while forced_ is set, and SetForced does nothing while running_ is set, so an
 * auto run must end before forcing can start.
 */
#include "gui/model/services/BarTransparency.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace qev {
namespace {

// std::nearbyint follows the thread's current rounding mode, so the mode is set for the call and
// then restored. Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double v) {
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(mode);
    return static_cast<int>(r);
}

bool Intersects(const AlphaRect& a, const AlphaRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

// More transparency means a lower alpha: 90 percent is 229.5, rounded to 230, giving 25; 10
// percent is 25.5, rounded to 26, giving 229.
int AlphaOfTransparency(int percent) { return 255 - RoundHalfEven(percent * 255.0 / 100.0); }

int DistanceToRect(int x, int y, const AlphaRect& r) {
    const int dx = x < r.left ? r.left - x : (x >= r.right ? x - r.right + 1 : 0);
    const int dy = y < r.top ? r.top - y : (y >= r.bottom ? y - r.bottom + 1 : 0);
    if (dx == 0 && dy == 0) return 0;
    return RoundHalfEven(std::sqrt(double(dx) * dx + double(dy) * dy));
}

// Here high is the alpha at the highest transparency, so normally the smaller number. With the
// default preferences high is 25, low is 229 and f is 250 pixels: a cursor 125 pixels away gives
// 25 + 102 = 127.
int BarAlpha(const TransparencyPreferences& prefs, bool autoRunning, int cursorX, int cursorY,
             const AlphaRect& rect) {
    const int high = AlphaOfTransparency(prefs.highestTransparency);
    const int low = AlphaOfTransparency(prefs.lowestTransparency);
    if (!autoRunning) return low;
    if (!prefs.dynamic) return high;
    const int d = DistanceToRect(cursorX, cursorY, rect);
    const int f = prefs.force * 10;
    int alpha;
    if (d == 0)
        alpha = high;
    else if (f == 0)
        alpha = low;
    else
        alpha = high + RoundHalfEven(double(low - high) * d / f);
    // Beyond f pixels the line would run past low (433 at 500 pixels with the defaults), so it is
    // capped there.
    return std::min(alpha, low);
}

void BarTransparency::Begin(const TransparencyPreferences& prefs, const AlphaRect& area,
                            const std::vector<TransparentBar*>& bars, int x, int y) {
    if (!prefs.autoTransparent || running_ || forced_) return;
    running_ = true;
    // Hidden bars and bars outside the area are left untouched, and running_ is already set so
    // that BarAlpha uses the auto formula.
    for (TransparentBar* b : bars)
        if (b->BarVisible() && Intersects(b->ScreenRect(), area)) {
            b->SetLayered(true);
            b->SetAlpha(BarAlpha(prefs, running_, x, y, b->ScreenRect()));
        }
}

void BarTransparency::End(const TransparencyPreferences& prefs,
                          const std::vector<TransparentBar*>& bars, int x, int y) {
    if (forced_) return;
    // Layering is switched off for all the given bars, including those Begin passed over.
    for (TransparentBar* b : bars) {
        b->SetLayered(false);
        b->SetAlpha(BarAlpha(prefs, running_, x, y, b->ScreenRect()));
    }
    running_ = false;
}

void BarTransparency::Update(const TransparencyPreferences& prefs,
                             const std::vector<TransparentBar*>& bars, int x, int y) {
    for (TransparentBar* b : bars) b->SetAlpha(BarAlpha(prefs, running_, x, y, b->ScreenRect()));
}

void BarTransparency::SetForced(bool on, const TransparencyPreferences& prefs,
                                const std::vector<TransparentBar*>& bars, int x, int y) {
    if (running_ || on == forced_) return;
    forced_ = on;
    // running_ is false here, so BarAlpha returns the lowest-transparency alpha whether forcing
    // goes on or off, and the cursor position has no effect.
    for (TransparentBar* b : bars) {
        b->SetLayered(on);
        b->SetAlpha(BarAlpha(prefs, running_, x, y, b->ScreenRect()));
    }
}

}  // namespace qev
