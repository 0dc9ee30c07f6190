// A layered image window: a small borderless pop-up whose whole appearance is a 32-bit image
// with per-pixel alpha. Subclasses draw the image (PaintImage); RenderImage turns the key
// colour into holes, premultiplies every other pixel with its alpha and shows the result.
//
// The window is a translucent top-level widget. It never takes the focus or activation from the
// window the user works in, and pointer input goes through it to what lies below. Where no
// compositing manager runs, per-pixel alpha cannot be shown: the window is then shaped from its
// image instead (the pixels with alpha above 0 are shown opaque, the others are holes).
#pragma once

#include <QImage>
#include <QWidget>

namespace qev {

// Whether the display shows per-pixel alpha; decided once at start-up (BindLayeredWindowFunctions)
// and changed by tests.
[[nodiscard]] bool LayeredWindowsTranslucent();
void SetLayeredWindowsTranslucent(bool translucent);
// Asks the window system whether a compositing manager runs; on platforms other than X11 the
// window system composes itself. Says so once on stderr when windows will be shaped instead.
void BindLayeredWindowFunctions();

// The blend of the whole image: a constant alpha over the per-pixel alpha.
struct BlendFunction {
    int constantAlpha = 255;
    bool perPixelAlpha = true;  // the image carries alpha (AC_SRC_ALPHA)
};

class TTransparentWindow : public QWidget {
    Q_OBJECT
public:
    explicit TTransparentWindow(QWidget* owner = nullptr);

    // PaintImage, then the key colour and premultiplication, the blend, and the window updated
    // when it exists. A window rendered before it is shown shows its image when first shown.
    void RenderImage();
    // Shows the current image and blend.
    void UpdateImage();
    // Moves the window; its image stays as it is.
    void MoveWindowTo(int x, int y);
    // Only the constant alpha of the blend changes; the image stays.
    void SetConstantAlpha(int alpha);

    [[nodiscard]] const QImage& Image() const { return image_; }
    [[nodiscard]] bool Painted() const { return painted_; }
    [[nodiscard]] const BlendFunction& Blend() const { return blend_; }

    // Each colour byte times alpha / 255 (integer), alpha in the top byte.
    [[nodiscard]] static QRgb PremultiplyPixel(int alpha, QRgb pixel);

protected:
    // Draws the picture into the image (ARGB32, 100 x 100 until a subclass sets its size).
    virtual void PaintImage(QImage& image) = 0;
    // Alpha 0-255 of a pixel.
    [[nodiscard]] virtual int PixelAlpha(int x, int y) const;
    // The colour (RGB) that becomes fully transparent.
    [[nodiscard]] virtual QRgb KeyColor() const { return qRgb(255, 255, 255); }
    [[nodiscard]] virtual bool UsePerPixelAlpha() const { return true; }
    virtual void InitBlendFunction(BlendFunction& blend);

    void paintEvent(QPaintEvent* event) override;

private:
    void Premultiply();
    // Where no compositor runs: the pixels with alpha above 0 make the window's shape.
    void ApplyShape();

    QImage image_;
    bool painted_ = false;
    BlendFunction blend_;
};

}  // namespace qev
