// Transparency of floating bars: the alpha of one bar window from the preferences and the
// cursor, and the auto and forced modes that make bar windows layered.
#pragma once

#include <vector>

namespace qev {

struct TransparencyPreferences {
    bool autoTransparent = true;   // "Auto Transparent Toolbars"
    bool dynamic = true;           // "Dynamic Auto Transparency"
    int highestTransparency = 90;  // percent
    int lowestTransparency = 10;   // percent
    int force = 25;                // "Transparency Force"; x 10 pixels
};

struct AlphaRect {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom outside
};

// 255 - percent of 255, rounded to the nearest with halves to even.
[[nodiscard]] int AlphaOfTransparency(int percent);
// Distance from the point to the rectangle: 0 inside (left and top edges inside), else the
// rounded distance to the nearest edge.
[[nodiscard]] int DistanceToRect(int x, int y, const AlphaRect& rect);
[[nodiscard]] int BarAlpha(const TransparencyPreferences& prefs, bool autoRunning, int cursorX,
                           int cursorY, const AlphaRect& barRect);

// A bar window as transparency sees it.
class TransparentBar {
public:
    virtual ~TransparentBar() = default;
    [[nodiscard]] virtual bool BarVisible() const = 0;
    [[nodiscard]] virtual AlphaRect ScreenRect() const = 0;
    virtual void SetLayered(bool on) = 0;
    // The bar window ignores a change of less than 10, and docked bars ignore it.
    virtual void SetAlpha(int alpha) = 0;
};

// The auto and forced modes; they exclude each other.
class BarTransparency {
public:
    void Begin(const TransparencyPreferences& prefs, const AlphaRect& area,
               const std::vector<TransparentBar*>& bars, int cursorX, int cursorY);
    void End(const TransparencyPreferences& prefs, const std::vector<TransparentBar*>& bars,
             int cursorX, int cursorY);
    void Update(const TransparencyPreferences& prefs, const std::vector<TransparentBar*>& bars,
                int cursorX, int cursorY);
    void SetForced(bool on, const TransparencyPreferences& prefs,
                   const std::vector<TransparentBar*>& bars, int cursorX, int cursorY);
    [[nodiscard]] bool AutoRunning() const { return running_; }
    [[nodiscard]] bool Forced() const { return forced_; }

private:
    bool running_ = false, forced_ = false;
};

}  // namespace qev
