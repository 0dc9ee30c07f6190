// The client status bar of a window: four texts side by side on a flat gradient panel, and the
// progress bar that borrows the first box while it shows. It draws what the window's status
// texts hold.
#pragma once

#include "controls/buttons/XPPanels.h"

#include <array>
#include <string>

class QLabel;
class QProgressBar;

namespace qev {

class TStatusTexts;

class StatusPanel final : public TXPGradientPanel {
    Q_OBJECT
public:
    static constexpr int kTextCount = 4;
    explicit StatusPanel(QWidget* parent);

    // The boxes show panels 1 to 4 of the texts, and the progress bar when it is shown.
    void Show(const TStatusTexts& texts);
    // What box index (0-3) shows; other indexes read as empty.
    [[nodiscard]] std::string Text(int index) const;
    [[nodiscard]] bool ProgressVisible() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::array<QLabel*, kTextCount> labels_{};
    QProgressBar* progress_ = nullptr;
};

}  // namespace qev
