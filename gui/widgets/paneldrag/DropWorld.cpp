/*
 * Turns the windows' widgets into rectangles and one hit for a pointer position.
 * WidgetUnderPointer finds the widget there, and BuildDropSnapshot climbs its parents until one is
 * a known frame, binder or window. The hit holds positions in the given lists, which also fit the
 * snapshot because windows and frames are copied in order.
 */
#include "gui/widgets/paneldrag/DropWorld.h"

#include <QApplication>
#include <QWidget>

namespace qev {

namespace {

bool SeenThrough(const QWidget* w) {
    // The flag is read from the top-level window, so children of a see-through window count as
    // well.
    return w && (w->window()->windowFlags() & Qt::WindowTransparentForInput);
}

QWidget* ChildUnder(QWidget* top, QPoint screen) {
    if (!top || !top->isVisible()) return nullptr;
    const QPoint local = top->mapFromGlobal(screen);
    if (!top->rect().contains(local)) return nullptr;
    QWidget* child = top->childAt(local);
    // childAt gives null over bare background, where the top widget itself is the answer.
    return child ? child : top;
}

}  // namespace

TLayoutRect ScreenRectOf(const QWidget& widget) {
    const QPoint tl = widget.mapToGlobal(QPoint(0, 0));
    return {tl.x(), tl.y(), tl.x() + widget.width(), tl.y() + widget.height()};
}

QWidget* WidgetUnderPointer(const std::vector<DropWindowWidgets>& windows, QPoint screen) {
    QWidget* w = QApplication::widgetAt(screen);
    if (w && !SeenThrough(w)) return w;
    // Our own windows first where the window system cannot tell: floating bars above windows.
    for (const DropWindowWidgets& win : windows)
        for (const DropFrameWidgets& f : win.frames)
            if (f.bar && f.bar->isWindow())
                if (QWidget* c = ChildUnder(f.bar, screen)) return c;
    // Docked bars are reached here through their window; if windows overlap, the first in the list
    // wins.
    for (const DropWindowWidgets& win : windows)
        if (QWidget* c = ChildUnder(win.window, screen)) return c;
    return nullptr;
}

DropSnapshot BuildDropSnapshot(const std::vector<DropWindowWidgets>& windows, QPoint screen) {
    DropSnapshot s;
    s.windows.reserve(windows.size());
    for (const DropWindowWidgets& win : windows) {
        docking::DropWindow w;
        w.id = win.window;
        w.client = ScreenRectOf(*win.window);
        w.dockArea = win.dockArea;
        w.frames.reserve(win.frames.size());
        for (const DropFrameWidgets& f : win.frames) {
            // A frame without a bar is measured by its own widget, so one of the two must be set.
            const QWidget* bar = f.bar ? f.bar : f.frame;
            w.frames.push_back({f.frame, ScreenRectOf(*bar), f.state, f.site, bar->isVisible()});
        }
        s.windows.push_back(std::move(w));
    }
    // The innermost match wins: a pointer inside a docked frame reports the frame, not the window
    // around it. If nothing matches, the hit keeps its default.
    for (QWidget* a = WidgetUnderPointer(windows, screen); a; a = a->parentWidget()) {
        for (std::size_t i = 0; i < windows.size(); ++i) {
            const DropWindowWidgets& win = windows[i];
            for (std::size_t j = 0; j < win.frames.size(); ++j)
                if (a == win.frames[j].frame || a == win.frames[j].bar) {
                    s.hit = {docking::HitKind::Frame, static_cast<int>(i), static_cast<int>(j)};
                    return s;
                }
            if (win.binder && a == win.binder) {
                s.hit = {docking::HitKind::Binder, static_cast<int>(i)};
                return s;
            }
            if (a == win.window) {
                s.hit = {docking::HitKind::Window, static_cast<int>(i)};
                return s;
            }
        }
    }
    return s;
}

}  // namespace qev
