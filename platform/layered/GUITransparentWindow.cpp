/*
 * Shows an image in a frameless window that takes neither input nor focus. RenderImage runs the
 * whole sequence: PaintImage fills image_, the pixels are premultiplied if per-pixel alpha is
 * used, then the window is sized, shaped and repainted; paintEvent only draws the stored result. A
 * process-wide choice, settled on first use or set by a caller, decides between real translucency
 * and an opaque window cut to a mask.
 */
#include "platform/layered/GUITransparentWindow.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <xcb/xcb.h>

namespace qev {

namespace {

// Holds the process-wide choice; empty means not decided yet, which differs from false.
std::optional<bool>& Translucent() {
    static std::optional<bool> t;
    return t;
}

bool X11CompositorRunning() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    // Without an X11 connection there is nothing to ask, and translucency is assumed.
    if (!c) return true;
    int screen = 0;
    if (const char* display = std::getenv("DISPLAY")) {
        const std::string d(display);
        const std::size_t dot = d.rfind('.');
        // ":0.1" gives screen 1 and ":0" keeps 0. A dot before the colon, as in "host.lan:0",
        // belongs to the host name and is not taken for a screen.
        if (dot != std::string::npos && d.find(':') < dot) screen = std::atoi(d.c_str() + dot + 1);
    }
    // A compositing manager owns the selection of this name for its screen; no owner means that
    // none runs.
    const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, name.size(), name.c_str()), nullptr);
    if (!atom) return false;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
    const bool running = owner && owner->owner != XCB_NONE;
    // xcb replies are allocated with malloc and belong to the caller; free() accepts a null one.
    free(owner);
    free(atom);
    return running;
}

}  // namespace

bool LayeredWindowsTranslucent() {
    if (!Translucent()) BindLayeredWindowFunctions();
    return *Translucent();
}

// Called before the first use, this also spares the X11 query and the message, as
// BindLayeredWindowFunctions keeps a choice already made.
void SetLayeredWindowsTranslucent(bool translucent) { Translucent() = translucent; }

void BindLayeredWindowFunctions() {
    if (Translucent()) return;
    Translucent() = X11CompositorRunning();
    if (!*Translucent())
        std::fprintf(stderr,
                     "qev: no compositing manager runs; layered windows are shown shaped and "
                     "opaque\n");
}

TTransparentWindow::TTransparentWindow(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                         Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint),
      image_(100, 100, QImage::Format_ARGB32) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    image_.fill(Qt::transparent);
    resize(image_.size());
}

int TTransparentWindow::PixelAlpha(int, int) const { return 255; }

void TTransparentWindow::InitBlendFunction(BlendFunction& blend) {
    blend.constantAlpha = 255;
    blend.perPixelAlpha = true;
}

// Colour 200 at alpha 128 gives 200 * 128 / 255 = 100, rounded down. No channel can exceed alpha,
// as the premultiplied format requires.
QRgb TTransparentWindow::PremultiplyPixel(int alpha, QRgb pixel) {
    const auto scale = [alpha](int c) { return c * alpha / 255; };
    return qRgba(scale(qRed(pixel)), scale(qGreen(pixel)), scale(qBlue(pixel)), alpha);
}

// Pixels of the key colour become fully transparent, compared without their alpha. For the others
// PixelAlpha supplies the alpha, and the one stored in the image is ignored.
void TTransparentWindow::Premultiply() {
    const QRgb key = KeyColor() & RGB_MASK;
    for (int y = 0; y < image_.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        for (int x = 0; x < image_.width(); ++x)
            line[x] = (line[x] & RGB_MASK) == key ? 0 : PremultiplyPixel(PixelAlpha(x, y), line[x]);
    }
}

void TTransparentWindow::RenderImage() {
    // The previous run may have left the image premultiplied, and painting starts from plain
    // ARGB32. The check is repeated afterwards because PaintImage may leave another format.
    if (image_.format() != QImage::Format_ARGB32)
        image_ = image_.convertToFormat(QImage::Format_ARGB32);
    PaintImage(image_);
    if (image_.format() != QImage::Format_ARGB32)
        image_ = image_.convertToFormat(QImage::Format_ARGB32);
    if (UsePerPixelAlpha()) {
        Premultiply();
        // Only the format label changes: the bytes are multiplied already, and a conversion would
        // multiply them a second time.
        image_.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    }
    InitBlendFunction(blend_);
    painted_ = true;
    if (size() != image_.size()) resize(image_.size());
    ApplyShape();
    UpdateImage();
}

void TTransparentWindow::UpdateImage() {
    if (size() != image_.size()) resize(image_.size());
    update();
}

void TTransparentWindow::ApplyShape() {
    if (LayeredWindowsTranslucent()) {
        // Removes a mask that was set while the choice was still opaque.
        clearMask();
        return;
    }
    const QImage alpha = image_.convertToFormat(QImage::Format_ARGB32);
    QRegion shape;
    for (int y = 0; y < alpha.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(alpha.constScanLine(y));
        // Gathers neighbouring visible pixels into one rectangle, which keeps the region small:
        // alphas 0, 9, 9, 0, 7 give a run of 2 at x = 1 and a run of 1 at x = 4.
        for (int x = 0; x < alpha.width();) {
            if (qAlpha(line[x]) == 0) {
                ++x;
                continue;
            }
            int end = x;
            while (end < alpha.width() && qAlpha(line[end]) != 0) ++end;
            shape += QRect(x, y, end - x, 1);
            x = end;
        }
    }
    setMask(shape);
}

void TTransparentWindow::MoveWindowTo(int x, int y) { move(x, y); }

void TTransparentWindow::SetConstantAlpha(int alpha) {
    // Kept within 0 to 255, so that the opacity in paintEvent stays between 0 and 1. The image
    // itself is not rendered again.
    blend_.constantAlpha = std::clamp(alpha, 0, 255);
    UpdateImage();
}

void TTransparentWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Source mode writes the transparent pixels over the old content; blending them over it would
    // change nothing.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), Qt::transparent);
    if (!painted_) return;
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setOpacity(blend_.constantAlpha / 255.0);
    if (!LayeredWindowsTranslucent()) {
        // Shaped: what is shown is opaque.
        QImage opaque =
            image_.convertToFormat(QImage::Format_ARGB32).convertToFormat(QImage::Format_RGB32);
        p.drawImage(0, 0, opaque);
        return;
    }
    p.drawImage(0, 0, image_);
}

}  // namespace qev
