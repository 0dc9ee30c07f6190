// The three picking controls of the colour dialog:
// - THexagonalColorControl: a honeycomb of 127 colour cells, a strip of 15 greys and large white
//   and black cells, fixed at 188 x 204 pixels;
// - TLuminationColorControl: a vertical luminance bar with a pointer;
// - THueSaturationColorControl: a field of hue (across) and saturation (up) with a cross-hair.
// Each takes the focus on a press, follows the pointer while the button is held, and moves its
// value with the arrow keys. They paint no background of their own.
#pragma once

#include <QImage>
#include <QWidget>

#include <array>
#include <vector>

#include "rtl/SysColors.h"

namespace qev {

// Selection indexes of the honeycomb.
inline constexpr int kHexCellCount = 127;
inline constexpr int kHexGreyCount = 15;
inline constexpr int kHexNone = -1;
inline constexpr int kHexWhite = -2;
inline constexpr int kHexBlack = -3;
[[nodiscard]] constexpr int HexGrey(int g) { return -10 - g; }

// The cell colours, row by row, left to right.
[[nodiscard]] const std::array<TColor, kHexCellCount>& HexCellColors();
// Grey g (0..14): RGB(v, v, v) with v = 16 * (15 - g).
[[nodiscard]] constexpr TColor HexGreyColor(int g) {
    const unsigned v = 16u * static_cast<unsigned>(15 - g);
    return RGB(v, v, v);
}

// Top-left corner of a cell's box in client pixels (index as the selection index).
[[nodiscard]] QPoint HexCellPosition(int index);
// The selection index under a point, kHexNone for none.
[[nodiscard]] int HexHitTest(QPoint point);
// The selection a key moves to (Qt::Key_Left, _Right, _Up, _Down) from a selection.
[[nodiscard]] int HexKeyStep(int index, int key);
// The selection index clamped as the control stores it.
[[nodiscard]] int HexClampIndex(int index);

class THexagonalColorControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int selectionIndex READ SelectionIndex WRITE SetSelectionIndex)
    Q_PROPERTY(uint selectedColor READ SelectedColor WRITE SetSelectedColor)
public:
    explicit THexagonalColorControl(QWidget* parent = nullptr);

    [[nodiscard]] int SelectionIndex() const { return index_; }
    void SetSelectionIndex(int index);
    // The colour of the selected cell; white for the white cell, black (0) for the black cell
    // and for no selection.
    [[nodiscard]] TColor SelectedColor() const;
    // Selects the first cell of that colour (white and black cells first, then the colour cells,
    // then the greys); no cell of that colour selects nothing.
    void SetSelectedColor(TColor color);
    // Whether the last press or drag step hit a cell.
    [[nodiscard]] bool Hit() const { return hit_; }

signals:
    void changed();
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void HitAt(QPoint point);

    int index_ = kHexNone;
    bool hit_ = true;
    bool tracking_ = false;
};

class TLuminationColorControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int lumination READ Lumination WRITE SetLumination)
public:
    explicit TLuminationColorControl(QWidget* parent = nullptr);

    [[nodiscard]] int ArrowSize() const { return arrowSize_; }
    void SetArrowSize(int size);
    [[nodiscard]] TColor BarColor() const { return barColor_; }
    void SetBarColor(TColor color);
    [[nodiscard]] int BarWidth() const { return barWidth_; }
    void SetBarWidth(int width);
    [[nodiscard]] int Lumination() const { return lumination_; }
    // Clamped to 0..255.
    void SetLumination(int value);
    // The row of the pointer's tip for the control's height.
    [[nodiscard]] int PointerRow() const;
    // The luminance a press at row y gives.
    [[nodiscard]] int LuminationAt(int y) const;

signals:
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int arrowSize_ = 7;
    TColor barColor_ = 255;
    int barWidth_ = 14;
    int lumination_ = 128;
    bool tracking_ = false;
};

class THueSaturationColorControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int hue READ Hue WRITE SetHue)
    Q_PROPERTY(int saturation READ Saturation WRITE SetSaturation)
public:
    explicit THueSaturationColorControl(QWidget* parent = nullptr);

    [[nodiscard]] int Hue() const { return hue_; }
    [[nodiscard]] int Saturation() const { return saturation_; }
    // Clamped to 0..255.
    void SetHue(int value);
    void SetSaturation(int value);
    // The field as painted, for the control's size.
    [[nodiscard]] const QImage& Field() const { return field_; }

signals:
    void hueChanged();
    void saturationChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void RebuildField();
    void PickAt(QPoint point);

    int hue_ = 0;
    int saturation_ = 0;
    bool tracking_ = false;
    QImage field_;
};

}  // namespace qev
