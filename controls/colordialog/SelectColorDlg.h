// The host's colour picker: three pages of ways to choose a colour (a grid of 240 basic colours,
// the honeycomb, and a hue/saturation field with a luminance bar and spin rows), the "New" and
// "Current" swatches and sixteen custom colour slots.
//
// The custom colours and the page shown last live for the rest of the program's run; nothing is
// saved.
#pragma once

#include <QAbstractButton>

#include <array>
#include <cstddef>
#include <optional>

#include "rtl/SysColors.h"
#include "rtl/dialogs/ModalRun.h"
#include "rtl/dialogs/Rt_forms.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace qev {

class THexagonalColorControl;
class THueSaturationColorControl;
class TLuminationColorControl;

inline constexpr int kBasicColorCount = 240;
inline constexpr int kCustomColorCount = 16;

// The 240 basic colours followed by the sixteen custom colours, and the page shown last.
struct ColorDialogState {
    ColorDialogState();
    std::array<TColor, kBasicColorCount + kCustomColorCount> palette{};
    int lastPage = 0;
};
[[nodiscard]] ColorDialogState& ProgramColorDialogState();

// A custom colour slot: a clickable swatch.
class TColorPanel final : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(uint color READ Color)
public:
    explicit TColorPanel(QWidget* parent = nullptr);
    [[nodiscard]] TColor Color() const { return color_; }
    void SetColor(TColor color);
signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TColor color_ = RGB(255, 255, 255);
};

class TNewChooseColorForm final : public TServerDialog {
    Q_OBJECT
public:
    explicit TNewChooseColorForm(ColorDialogState& state, QWidget* owner = nullptr);

    // The colour shown as "Current"; also the new colour, with every control following it.
    void Start(TColor color);
    // The answer.
    [[nodiscard]] TColor NewColor() const { return newColor_.value_or(0); }
    [[nodiscard]] TColor CurrentColor() const { return currentColor_; }
    // Sets the new colour and lets every control show it (nothing when it is the new colour).
    void SetNewColor(TColor color);
    [[nodiscard]] int CustomSlot() const { return slot_; }
    [[nodiscard]] bool HslModel() const;

    [[nodiscard]] QTabWidget* pgcColors() const { return pages_; }
    [[nodiscard]] QTableWidget* ClientColorsGrid() const { return grid_; }
    [[nodiscard]] THexagonalColorControl* hccColors() const { return honeycomb_; }
    [[nodiscard]] THueSaturationColorControl* hscHueSaturation() const { return field_; }
    [[nodiscard]] TLuminationColorControl* lccLumination() const { return bar_; }
    [[nodiscard]] QComboBox* cbxColorModel() const { return model_; }
    [[nodiscard]] QSpinBox* Spin(int row) const { return spins_[static_cast<std::size_t>(row)]; }
    [[nodiscard]] QLabel* SpinLabel(int row) const {
        return spinLabels_[static_cast<std::size_t>(row)];
    }
    [[nodiscard]] QFrame* stxNew() const { return new_; }
    [[nodiscard]] QFrame* stxCurrent() const { return current_; }
    [[nodiscard]] TColorPanel* CustomPanel(int tag) const {
        return panels_[static_cast<std::size_t>(tag)];
    }
    [[nodiscard]] QFrame* pnlFocusRect() const { return focusRect_; }
    [[nodiscard]] QPushButton* AddToCustomColors() const { return add_; }

private:
    class Updating;
    void BuildBasicPage(QWidget* page);
    void BuildCustomPage(QWidget* page);
    void NewColorFromCustomPage();
    void ShowSpins();
    void SelectGridRow(TColor color);
    void UpdateBarColor();
    void SpinChanged(int row);
    void CustomPanelClicked(TColorPanel* panel);
    void AddCustomColor();

    ColorDialogState& state_;
    std::optional<TColor> newColor_;
    TColor currentColor_ = 0;
    bool updating_ = false;
    int slot_ = 0;

    QTabWidget* pages_;
    QTableWidget* grid_ = nullptr;
    THexagonalColorControl* honeycomb_;
    THueSaturationColorControl* field_ = nullptr;
    TLuminationColorControl* bar_ = nullptr;
    QComboBox* model_ = nullptr;
    std::array<QSpinBox*, 3> spins_{};
    std::array<QLabel*, 3> spinLabels_{};
    QFrame* new_;
    QFrame* current_;
    std::array<TColorPanel*, kCustomColorCount> panels_{};
    QFrame* focusRect_;
    QPushButton* add_;
};

// A colour from the text of a "Color" parameter: a colour name, "$" or "0x" hex, or a decimal
// number within 32 bits, signed or unsigned. Nothing for any other text.
[[nodiscard]] std::optional<TColor> ColorParameterValue(std::string_view text);

// Reads "Color" from the parameter buffer, runs the dialog on it and rewrites the buffer (of
// size bytes, never more): "Result=True|Color=<colour as text>" after OK, else "Result=False".
void RunChooseColorDialog(char* parameters, std::size_t size, const ModalRunner& run = {},
                          ColorDialogState* state = nullptr);

}  // namespace qev
