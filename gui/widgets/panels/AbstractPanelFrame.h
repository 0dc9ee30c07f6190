// What panel frames and pop-up panels share: whether the keyboard focus is inside them (the
// nearest panel frame up from the focused widget decides) and the caption colours that follow.
#pragma once

#include <QWidget>

#include "rtl/SysColors.h"

namespace qev {

class TAbstractPanelFrame : public QWidget {
    Q_OBJECT
public:
    explicit TAbstractPanelFrame(QWidget* parent = nullptr) : QWidget(parent) {}

    // Recolours header, caption and header buttons for the active or inactive state.
    virtual void UpdateActiveLook() = 0;
    // The control of the active page, or nullptr.
    virtual QWidget* ActiveViewControl() const = 0;

    // The first panel frame up from the focused widget is this one.
    [[nodiscard]] bool IsActive() const;
    [[nodiscard]] TColor CaptionColor() const;
    [[nodiscard]] TColor CaptionGradientColor() const;
    [[nodiscard]] TColor CaptionTextColor() const;

    // The panel frame holding the widget (the nearest one up its parents), or nullptr.
    [[nodiscard]] static TAbstractPanelFrame* FrameOf(const QWidget* widget);

protected:
    void changeEvent(QEvent* event) override;
};

}  // namespace qev
