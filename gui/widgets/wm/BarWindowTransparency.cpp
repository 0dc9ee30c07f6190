/*
 * Feeds the transparency model with the bar windows that exist at the moment of each call. Every
 * operation goes through WithBars, which wraps the listed controls, reads the preferences and the
 * pointer position, and passes all of it to the model. The model reaches the controls only through
 * these wrappers, which answer for visibility and screen rectangle and carry out layering and
 * alpha.
 */
#include "gui/widgets/wm/BarWindowTransparency.h"

#include <QCoreApplication>
#include <QCursor>
#include <QPointer>

#include <memory>
#include <vector>

#include "gui/model/bars/Bar.h"
#include "gui/widgets/bars/BarControl.h"
#include "gui/widgets/bars/BarRegistry.h"

namespace qev {

namespace {

// One bar window as the transparency model sees it.
class BarWindow final : public TransparentBar {
public:
    explicit BarWindow(bars::BarControl* control) : control_(control) {}
    bool BarVisible() const override {
        const bars::Bar* bar = bars::BarOfControl(control_);
        return control_ && control_->isVisible() && bar && bar->Visible();
    }
    AlphaRect ScreenRect() const override {
        if (!control_) return {};
        const QRect r(control_->mapToGlobal(QPoint(0, 0)), control_->size());
        // Right and bottom lie one past the last pixel: left 100 and width 50 give 150, where
        // QRect::right() would give 149.
        return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
    void SetLayered(bool on) override { bars::SetBarLayered(control_, on); }
    void SetAlpha(int alpha) override { bars::SetBarControlAlpha(control_, alpha); }

private:
    // Turns null if the control is destroyed while a step is running; the rectangle is then empty
    // and the bar counts as not visible.
    QPointer<bars::BarControl> control_;
};

}  // namespace

BarWindowTransparency::BarWindowTransparency(std::function<TransparencyPreferences()> preferences,
                                             std::function<QPoint()> cursor)
    : preferences_(std::move(preferences)), cursor_(std::move(cursor)) {
    // An empty function would throw when called, so the system pointer stands in for it.
    if (!cursor_) cursor_ = [] { return QCursor::pos(); };
}

// The wrappers die when f returns, so the model must not keep the pointers it is given. Holding
// them by unique_ptr keeps their addresses stable while the vector grows.
template <class F>
void BarWindowTransparency::WithBars(F&& f) {
    std::vector<std::unique_ptr<BarWindow>> windows;
    std::vector<TransparentBar*> bars;
    for (const QPointer<bars::BarControl>& c : bars::ListBarControls()) {
        // List entries may already be null, and controls that belong to a drop-down item take no
        // part.
        if (!c || c->DropDownItem()) continue;
        windows.push_back(std::make_unique<BarWindow>(c.data()));
        bars.push_back(windows.back().get());
    }
    const QPoint at = cursor_();
    f(preferences_(), bars, at.x(), at.y());
}

void BarWindowTransparency::Begin(const AlphaRect& area) {
    WithBars([&](const TransparencyPreferences& p, const std::vector<TransparentBar*>& bars, int x,
                 int y) { model_.Begin(p, area, bars, x, y); });
}

void BarWindowTransparency::End() {
    WithBars([&](const TransparencyPreferences& p, const std::vector<TransparentBar*>& bars, int x,
                 int y) { model_.End(p, bars, x, y); });
    // The bars are drawn again before the caller goes on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

void BarWindowTransparency::Update() {
    WithBars([&](const TransparencyPreferences& p, const std::vector<TransparentBar*>& bars, int x,
                 int y) { model_.Update(p, bars, x, y); });
}

void BarWindowTransparency::SetForced(bool on) {
    WithBars([&](const TransparencyPreferences& p, const std::vector<TransparentBar*>& bars, int x,
                 int y) { model_.SetForced(on, p, bars, x, y); });
}

}  // namespace qev
