/*
 * Shows a rectangle as an outline of four strip windows that are created once and reused. Show
 * gets the parts from docking::OutlineStrips, moves one window to each and hides those whose part
 * is absent or empty.
 */
#include "gui/widgets/paneldrag/DragOutline.h"

#include <QPainter>

#include "gui/model/docking/DropTargets.h"

namespace qev {

namespace {

class StripWindow final : public QWidget {
public:
    StripWindow()
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                               Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // The pattern brush leaves its gaps unpainted, so the white laid down first shows through
        // them.
        p.fillRect(rect(), QBrush(Qt::black, Qt::Dense4Pattern));
    }
};

}  // namespace

DragOutlineStrips::DragOutlineStrips() {
    for (auto& s : strips_) s = std::make_unique<StripWindow>();
}

DragOutlineStrips::~DragOutlineStrips() = default;

void DragOutlineStrips::Show(const TLayoutRect& rect) {
    // Pointer moves that leave the target unchanged stop here without touching the windows.
    if (rect == shown_) return;
    shown_ = rect;
    const auto parts = docking::OutlineStrips(rect);
    for (std::size_t i = 0; i < strips_.size(); ++i) {
        QWidget& s = *strips_[i];
        if (i >= parts.size() || docking::IsEmptyRect(parts[i])) {
            s.hide();
            continue;
        }
        const TLayoutRect& r = parts[i];
        // Right and bottom are exclusive, so the plain differences are the size.
        s.setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
        s.show();
    }
}

}  // namespace qev
