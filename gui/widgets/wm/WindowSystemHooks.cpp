/*
 * Connects two run-time library hooks to Qt and shares them among the living owners through a
 * plain count.
 */
#include "WindowSystemHooks.h"

#include <QCursor>
#include <QGuiApplication>

#include "rtl/Rt_Util.h"

namespace qev {
namespace {

int gOwners = 0;
// True while this code has its own entry on the override-cursor stack, so each push is matched by
// one pop and cursors set elsewhere stay.
bool gBusyShown = false;

void ShowBusy(bool busy) {
    // Without an application object the flag stays unchanged as well, so it keeps matching the
    // stack.
    if (!QGuiApplication::instance() || busy == gBusyShown) return;
    if (busy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
    gBusyShown = busy;
}

bool KeyHeld(ModifierKey key) {
    if (!QGuiApplication::instance()) return false;
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    switch (key) {
        case ModifierKey::Shift: return held.testFlag(Qt::ShiftModifier);
        case ModifierKey::Ctrl: return held.testFlag(Qt::ControlModifier);
        case ModifierKey::Alt: return held.testFlag(Qt::AltModifier);
    }
    return false;
}

}  // namespace

TWindowSystemHooks::TWindowSystemHooks() {
    if (gOwners++ > 0) return;
    SetWaitCursorHook(ShowBusy);
    SetKeyStateHook(KeyHeld);
    // A wait that began before the hook came keeps its busy cursor until it ends.
    if (WaitCursorDepth() > 0) ShowBusy(true);
}

TWindowSystemHooks::~TWindowSystemHooks() {
    if (--gOwners > 0) return;
    // The hooks go first, so no later wait can push a cursor after the last one is taken off.
    SetWaitCursorHook({});
    SetKeyStateHook({});
    ShowBusy(false);
}

}  // namespace qev
