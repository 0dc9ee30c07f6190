// An edge button on the strip of an unpinned panel frame: one per page, its caption turned to
// read downwards on a strip at the left or right. Resting the pointer on it, or clicking it,
// opens the page in its pop-up panel; the pop-up closes by itself once the pointer has left
// button and pop-up and the pop-up does not hold the focus (PopupPanelState). The button owns
// its pop-up (whose parent is the document window) and closes it when it goes; the timers go
// with it.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "gui/model/docking/PopupPanelState.h"

namespace qev {

class TPopupPanel;

// Where the pointer is and what lies under it; the program's asks the window system.
struct PopupPointer {
    std::function<QWidget*()> widgetUnderPointer;
    std::function<bool(const QWidget& window)> windowActive;
};
[[nodiscard]] PopupPointer SystemPopupPointer();

class TPopupPanelButton final : public QWidget, private docking::PopupPanelView {
    Q_OBJECT
public:
    inline static constexpr int kThickness = 22;

    TPopupPanelButton(QWidget* strip, TimerService& timers,
                      std::function<docking::PopupPreferences()> preferences,
                      PopupPointer pointer = SystemPopupPointer());
    ~TPopupPanelButton() override;

    // The page's view and caption, the strip's site; the pop-up's parent becomes the window.
    void SetupButton(QWidget* window, QWidget* view, const QString& caption, std::int32_t site);

    // The frame's rectangle for the pop-up (window client coordinates), and the area the grip
    // may move in (screen).
    std::function<std::optional<QRect>()> onGetPopupBounds;
    std::function<std::optional<QRect>()> onGetPopupClipRect;

    void ShowInstant() { state_.ShowInstant(); }
    void HideInstant() { state_.HideInstant(); }
    void AnimatedShow() { state_.AnimatedShow(); }
    void AnimatedHide() { state_.AnimatedHide(); }
    void StopTimers() { state_.StopTimers(); }
    void StartWatch() { state_.StartWatch(); }
    void RepositionPopup() { state_.RepositionPopup(); }

    [[nodiscard]] const QString& Caption() const { return caption_; }
    [[nodiscard]] bool Vertical() const { return state_.Vertical(); }
    [[nodiscard]] TPopupPanel* Popup() const { return popup_.data(); }
    [[nodiscard]] docking::PopupPanelState& State() { return state_; }
    // The face as painted last (the button less its 1-pixel margin).
    [[nodiscard]] QImage PaintFace() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::optional<TLayoutRect> PopupBounds() override;
    void SetPopupRect(const TLayoutRect& rect) override;
    void PreparePopup() override;
    void TakeSnapshot(int width, int height) override;
    void ShowLive(bool live) override;
    void SetPopupVisible(bool visible) override;
    void HideHostedView() override;
    void RepaintButton() override { update(); }
    void ProcessPaints() override;
    void FocusPopup() override;
    void PopupActivated() override;
    void CaptionPressed() override;
    docking::PopupProbe Probe() override;
    [[nodiscard]] bool Hot() const;

    PopupPointer pointer_;
    QPointer<TPopupPanel> popup_;
    QPointer<QWidget> window_;
    QString caption_;
    bool placing_ = false;
    docking::PopupPanelState state_;
};

}  // namespace qev
