/*
 * Fades a bitmap window in and out with one timer for both directions. Show and Hide set the
 * direction and reset the step count, and Step moves the alpha until the count is full; a finished
 * fade-in leaves the window open, a finished fade-out closes it. The window, the direction and the
 * count belong together, so a running fade is ended before another begins.
 */
#include "host/startup/ProductStartup.h"

#include <QPainter>

#include <algorithm>

#include "host/startup/StartUp.h"

namespace qev {

TProductStartupForm::TProductStartupForm(const QPixmap& bitmap) : bitmap_(bitmap) {
    setObjectName("ProductStartupForm");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    RenderImage();
}

void TProductStartupForm::PaintImage(QImage& image) {
    image = QImage(bitmap_.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.drawPixmap(0, 0, bitmap_);
}

void TProductStartupForm::InitBlendFunction(BlendFunction& blend) {
    blend.constantAlpha = 0;
    blend.perPixelAlpha = false;
}

QPoint ProductStartupTopLeft(const std::optional<StartupAnchor>& anchor, const QSize& bitmap) {
    if (!anchor) return QPoint(0, -bitmap.height());
    const int x = anchor->frame.left() + anchor->frameWidth;
    // With top 100, height 600, frame height 8 and status bars 20 the bottom is 672, so a bitmap
    // 200 high starts at y 472. QRect::bottom() would give one pixel less than top plus height.
    const int bottom = anchor->frame.top() + anchor->frame.height() - anchor->frameHeight -
                       anchor->visibleStatusBarsHeight;
    return QPoint(x, bottom - bitmap.height());
}

ProductStartup::ProductStartup(std::string systemFolder,
                               std::function<std::optional<StartupAnchor>()> anchor)
    : systemFolder_(std::move(systemFolder)), anchor_(std::move(anchor)) {
    timer_.setInterval(kStepMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Step(); });
}

ProductStartup::~ProductStartup() {
    EndFade();
    // Deleted directly, since deleteLater relies on an event loop that may no longer run; after a
    // stopped fade-out the pointer is already null.
    delete window_;
}

void ProductStartup::EndFade() {
    timer_.stop();
    if (fade_ == Fade::Out) CloseWindow();  // a stopped fade-out still closes its window
    fade_ = Fade::None;
}

void ProductStartup::CloseWindow() {
    if (!window_) return;
    window_->hide();
    window_->deleteLater();
    window_ = nullptr;
}

void ProductStartup::Show(const std::string& bitmapName) {
    const std::string file = FindSystemFile(systemFolder_, bitmapName);
    QPixmap bitmap;
    // Checked before anything is closed, so a bitmap that cannot be loaded leaves the present
    // window and its fade alone.
    if (file.empty() || !bitmap.load(QString::fromStdString(file)) || bitmap.isNull()) return;
    EndFade();
    CloseWindow();
    window_ = new TProductStartupForm(bitmap);
    window_->move(ProductStartupTopLeft(anchor_ ? anchor_() : std::nullopt, bitmap.size()));
    window_->SetAlpha(0);
    window_->show();
    fade_ = Fade::In;
    stepsDone_ = 0;
    timer_.start();
}

void ProductStartup::Hide() {
    timer_.stop();
    if (fade_ == Fade::Out) CloseWindow();
    fade_ = Fade::None;
    if (!window_) return;
    fade_ = Fade::Out;
    stepsDone_ = 0;
    timer_.start();
}

void ProductStartup::Step() {
    if (fade_ == Fade::None || !window_) {
        timer_.stop();
        return;
    }
    ++stepsDone_;
    if (fade_ == Fade::In) {
        window_->SetAlpha(window_->Alpha() + kAlphaStep);
    } else if (window_->Alpha() >= kAlphaStep) {
        // A fade-out begun at alpha 100 reaches 0 after 10 steps; the other 15 change nothing, and
        // the window closes at step 25.
        window_->SetAlpha(window_->Alpha() - kAlphaStep);
    }
    if (stepsDone_ < kSteps) return;
    timer_.stop();
    if (fade_ == Fade::Out) CloseWindow();
    fade_ = Fade::None;
}

}  // namespace qev
