// The client status bar of a window: four texts side by side on a flat gradient panel.
#pragma once

#include "controls/buttons/XPPanels.h"

#include <array>
#include <string>

class QLabel;

namespace qev {

class StatusPanel final : public TXPGradientPanel {
    Q_OBJECT
public:
    static constexpr int kTextCount = 4;
    explicit StatusPanel(QWidget* parent);

    // Index 0-3; other indexes are ignored (read as empty).
    void SetText(int index, const std::string& text);
    [[nodiscard]] std::string Text(int index) const;
    void ResetTexts();

private:
    std::array<QLabel*, kTextCount> labels_{};
};

}  // namespace qev
