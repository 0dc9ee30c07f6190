// The two translucent windows that follow a panel drag: the image of the dragged captions
// under the pointer (TPanelDragCursor) and the small triangle that marks where a dropped tab
// would go (TTabInsertionWindow).
#pragma once

#include <QFont>
#include <QPoint>
#include <QStringList>

#include "platform/layered/GUITransparentWindow.h"

namespace qev {

class TPanelDragCursor final : public TTransparentWindow {
    Q_OBJECT
public:
    TPanelDragCursor();
    // The captions of the dragged pages; one panel shows only the active one.
    void SetFrame(const QStringList& captions, int activePage, const QFont& font, bool onePanel);
    // The image's top-left corner goes 24 pixels left of and 5 pixels above the point.
    void MoveTo(QPoint screen);

    // Key colour (fully transparent): white when the active caption colour is black.
    [[nodiscard]] QRgb KeyColor() const override;
    [[nodiscard]] int PixelAlpha(int x, int y) const override;

protected:
    void PaintImage(QImage& image) override;

private:
    QStringList captions_;
    int activePage_ = -1;
    QFont font_;
    bool onePanel_ = false;
};

class TTabInsertionWindow final : public TTransparentWindow {
    Q_OBJECT
public:
    enum Direction { PointsLeft = 0, PointsRight = 1, PointsUp = 2, PointsDown = 3 };
    TTabInsertionWindow();
    // The tip touches the point; another direction than before repaints the triangle first.
    void ShowAt(QPoint screen, int direction);
    [[nodiscard]] int Direction() const { return direction_; }

    [[nodiscard]] QRgb KeyColor() const override;
    [[nodiscard]] QRgb FillColor() const;

protected:
    void PaintImage(QImage& image) override;

private:
    int direction_ = PointsLeft;
};

}  // namespace qev
