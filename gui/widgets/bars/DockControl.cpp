/*
 * Paints a dock site's background, announces an extent set from outside before asking the host for
 * a new layout, and opens the toolbar menu unless the bars are being customised.
 */
#include "gui/widgets/bars/DockControl.h"

#include "gui/widgets/bars/BarColors.h"
#include "gui/widgets/bars/BarHost.h"
#include "gui/model/bars/BarManager.h"

#include <QContextMenuEvent>
#include <QPainter>

namespace qev::bars {

DockControl::DockControl(BarHost& host, DockingStyle style, QWidget* parent)
    : QWidget(parent), host_(&host), style_(style) {
    setFocusPolicy(Qt::NoFocus);
}

void DockControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), BarColors::Face());
}

void DockControl::SetExtent(int extent) {
    // The extent is a width for a vertical site and a height otherwise; an unchanged one raises no
    // signal.
    if (extent == (Vertical() ? width() : height())) return;
    emit Resized(extent);
    if (host_) host_->LayoutDocks();
}

void DockControl::contextMenuEvent(QContextMenuEvent* e) {
    if (host_ && !host_->Manager().IsCustomizing()) host_->ShowToolbarsMenu(0, e->globalPos());
}

}  // namespace qev::bars
