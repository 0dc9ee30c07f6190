/*
 * Decides from the focused widget whether a frame counts as active, and picks its caption colours
 * from that answer. The state is computed at each call and not stored, so a subclass has to
 * repaint through UpdateActiveLook when the focus moves.
 */
#include "gui/widgets/panels/AbstractPanelFrame.h"

#include <QApplication>
#include <QEvent>

namespace qev {

TAbstractPanelFrame* TAbstractPanelFrame::FrameOf(const QWidget* widget) {
    for (QWidget* w = const_cast<QWidget*>(widget); w; w = w->parentWidget())
        if (auto* frame = qobject_cast<TAbstractPanelFrame*>(w)) return frame;
    return nullptr;
}

// Without a focused widget FrameOf gets nullptr and returns nullptr, so no frame is active.
bool TAbstractPanelFrame::IsActive() const { return FrameOf(QApplication::focusWidget()) == this; }

TColor TAbstractPanelFrame::CaptionColor() const {
    return IsActive() ? clActiveCaption : clInactiveCaption;
}

TColor TAbstractPanelFrame::CaptionGradientColor() const {
    return IsActive() ? clGradientActiveCaption : clGradientInactiveCaption;
}

TColor TAbstractPanelFrame::CaptionTextColor() const {
    return IsActive() ? clCaptionText : clInactiveCaptionText;
}

void TAbstractPanelFrame::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::ThemeChange)
        UpdateActiveLook();
}

}  // namespace qev
