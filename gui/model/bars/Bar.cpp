/*
 * Setters that call Touch compare first, so setting an equal value stays silent. Visibility and
 * docking also emit a manager signal, after the field is stored, so handlers read the new state.
 * RequestClose hides through SetVisible and so raises the same signal.
 */
#include "gui/model/bars/Bar.h"

#include "gui/model/bars/BarManager.h"

namespace qev::bars {

Bar::Bar(BarManager& manager, BarId id, const QString& name)
    : manager_(manager),
      id_(id),
      links_(manager, LinksOwnerKind::Bar, id),
      name_(name),
      caption_(name) {}

void Bar::SetInt(int& f, int v) {
    if (f == v) return;
    f = v;
    manager_.Touch();
}

void Bar::SetBool(bool& f, bool v) {
    if (f == v) return;
    f = v;
    manager_.Touch();
}

void Bar::SetName(const QString& v) {
    if (v == name_) return;
    name_ = v;
    manager_.Touch();
}

void Bar::SetCaption(const QString& v) {
    if (v == caption_) return;
    caption_ = v;
    manager_.Touch();
}

void Bar::SetMainMenu(bool v) { SetBool(mainMenu_, v); }
void Bar::SetAllowClose(bool v) { SetBool(allowClose_, v); }
void Bar::SetBorderNone(bool v) { SetBool(borderNone_, v); }

void Bar::SetVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    manager_.Touch();
    emit manager_.BarVisibleChanged(id_);
}

void Bar::SetDocking(DockingStyle v) {
    // Floating leaves the docked style alone: Left, then None, keeps Left here, and DockedOffset
    // still reads the docked top.
    if (IsDocked(v)) dockedDocking_ = v;
    if (v == docking_) return;
    docking_ = v;
    manager_.Touch();
    emit manager_.BarDockingStyleChanged(id_);
}

bool Bar::FrameSizeFor(DockingStyle style, int& width, int& height) const {
    if (!holdsFrame_ || !onGetFrameSize) return false;
    onGetFrameSize(style, width, height);
    return true;
}

bool Bar::RequestClose() {
    if (onCloseQuery) {
        bool handled = false;
        onCloseQuery(handled);
        if (handled) return true;
    }
    if (allowClose_) SetVisible(false);
    // False does not prove the bar was hidden: one that may not close also ends here, still
    // visible.
    return false;
}

}  // namespace qev::bars
