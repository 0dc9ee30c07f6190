// Transparency of the bar windows of every document window: the auto mode a server runs while
// it works over a screen rectangle, and the forced mode, driven by the preferences through the
// model of gui/model/services over the program-wide list of bar windows.
#pragma once

#include <QPoint>

#include <functional>

#include "gui/model/services/BarTransparency.h"

namespace qev {

class BarWindowTransparency {
public:
    // preferences: read at each step; cursor: the pointer's screen position.
    BarWindowTransparency(std::function<TransparencyPreferences()> preferences,
                          std::function<QPoint()> cursor = {});

    void Begin(const AlphaRect& area);
    void End();
    void Update();
    void SetForced(bool on);
    [[nodiscard]] bool Forced() const { return model_.Forced(); }
    [[nodiscard]] bool AutoRunning() const { return model_.AutoRunning(); }

private:
    template <class F>
    void WithBars(F&& f);

    std::function<TransparencyPreferences()> preferences_;
    std::function<QPoint()> cursor_;
    BarTransparency model_;
};

}  // namespace qev
