// The two status bars of a window. The client status bar shows panels 1 to 3 of the window's
// status texts with splitters between them, the progress bar in the first panel's place while a
// long operation runs, and the fixed buttons "Panels" and "Help" at its right end. The process
// status bar below it shows panel 4, what the program is doing.
#pragma once

#include "controls/buttons/XPPanels.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QProgressBar;

namespace qev {

class TStatusTexts;
class TXPButton;

// A 6 px grip between two status panels; dragging it widens or narrows the panel on its left.
class StatusSplitter final : public QWidget {
    Q_OBJECT
public:
    explicit StatusSplitter(QWidget* parent);
    std::function<void()> onPress;
    // dx: how far the pointer moved since the press.
    std::function<void(int dx)> onDrag;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int pressX_ = 0;
};

// One button of a panel view on the client status bar.
struct StatusPanelButton {
    QString caption;
    bool editorSpecific = false;  // the view belongs to one document kind
    std::function<void()> onClick;
};

class StatusPanel final : public TXPGradientPanel {
    Q_OBJECT
public:
    static constexpr int kTextCount = 3;
    // firstWidths: the width of panels 1 and 2 until the user drags a splitter.
    StatusPanel(QWidget* parent, int firstWidths);

    // Panels 1 to 3 of the texts, and the progress bar in the first one's place when shown.
    void Show(const TStatusTexts& texts);
    // What panel index (0-2) shows; other indexes read as empty.
    [[nodiscard]] std::string Text(int index) const;
    [[nodiscard]] bool ProgressVisible() const;
    [[nodiscard]] int ProgressPosition() const;
    // The panel views' buttons, replacing those shown: editor-specific ones first, each group
    // by caption, 5 px between the groups, neighbours sharing their 1 px border.
    void SetPanelButtons(std::vector<StatusPanelButton> buttons);
    [[nodiscard]] QList<TXPButton*> PanelButtons() const;

    std::function<void()> onPanels;   // the "Panels" button
    std::function<void()> onHelp;     // the "Help" button
    std::function<void()> onContext;  // a right-button press anywhere on the bar

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Arrange();
    void Watch(QWidget* w);

    TXPGradientPanel* spacer_ = nullptr;
    std::array<QLabel*, kTextCount> labels_{};
    std::array<StatusSplitter*, 2> splitters_{};
    QWidget* progressPanel_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QWidget* buttons_ = nullptr;  // the panel views' buttons
    QWidget* fixedButtons_ = nullptr;
    TXPButton* panelsButton_ = nullptr;
    TXPButton* helpButton_ = nullptr;
    std::array<int, 2> widths_{};
    // At the press on a splitter: the width of the panel it sizes, and how much panel 3 can
    // still give up.
    int dragStart_ = 0, dragRoom_ = 0;
};

// The process status bar: panel 4 on a gradient that starts darker while the client status bar
// above it is hidden.
class ProcessStatusBar final : public TXPGradientPanel {
    Q_OBJECT
public:
    explicit ProcessStatusBar(QWidget* parent);
    void Show(const TStatusTexts& texts);
    [[nodiscard]] std::string Text() const;
    void SetClientBarVisible(bool visible);

    std::function<void()> onContext;  // a right-button press on the spacer

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TXPGradientPanel* spacer_ = nullptr;
    QLabel* label_ = nullptr;
};

}  // namespace qev
