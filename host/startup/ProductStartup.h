// The product start-up window: a server's start-up bitmap faded in at the bottom-left corner of
// the active document window while the server starts, and faded out afterwards.
//
// The fades run on the GUI thread, one timer step every 5 ms (25 steps of 10 alpha units), not on
// worker threads: every change of the window happens on the GUI thread as before, and a step can
// never reach a window that has been replaced or closed, because the old window's fade is stopped
// before a new window is made.
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include "platform/layered/GUITransparentWindow.h"

#include <functional>
#include <optional>
#include <string>

namespace qev {

// A layered window showing the bitmap with one constant alpha (0 when created).
class TProductStartupForm final : public TTransparentWindow {
    Q_OBJECT
public:
    explicit TProductStartupForm(const QPixmap& bitmap);
    [[nodiscard]] int Alpha() const { return Blend().constantAlpha; }
    void SetAlpha(int alpha) { SetConstantAlpha(alpha); }

protected:
    void PaintImage(QImage& image) override;
    [[nodiscard]] bool UsePerPixelAlpha() const override { return false; }
    void InitBlendFunction(BlendFunction& blend) override;

private:
    QPixmap bitmap_;
};

// Where the bitmap goes: the active document window's outer rectangle, its frame sizes and the
// heights of its visible status bars.
struct StartupAnchor {
    QRect frame;
    int frameWidth = 0;
    int frameHeight = 0;
    int visibleStatusBarsHeight = 0;
};

// The bitmap's top-left corner: its bottom-left at (left + frame width, top + height - frame
// height - visible status bars). Without a window, just above the top of the screen.
[[nodiscard]] QPoint ProductStartupTopLeft(const std::optional<StartupAnchor>& anchor,
                                           const QSize& bitmap);

class ProductStartup {
public:
    static constexpr int kStepMs = 5;
    static constexpr int kSteps = 25;
    static constexpr int kAlphaStep = 10;

    // anchor: the active document window now, nothing without one.
    ProductStartup(std::string systemFolder, std::function<std::optional<StartupAnchor>()> anchor);
    ~ProductStartup();

    // Nothing when the file is missing. Ends a running fade and replaces an open window.
    void Show(const std::string& bitmapName);
    // Ends a running fade; an open window fades out from its alpha and closes.
    void Hide();

    [[nodiscard]] TProductStartupForm* Window() const { return window_; }
    [[nodiscard]] bool Fading() const { return timer_.isActive(); }
    // One fade step, as the timer runs it (tests drive it directly).
    void Step();

private:
    enum class Fade { None, In, Out };
    void EndFade();
    void CloseWindow();

    std::string systemFolder_;
    std::function<std::optional<StartupAnchor>()> anchor_;
    TProductStartupForm* window_ = nullptr;
    QTimer timer_;
    Fade fade_ = Fade::None;
    int stepsDone_ = 0;
};

}  // namespace qev
