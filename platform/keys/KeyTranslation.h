// The one translation between Qt's key events and the model's key identity: a Windows
// virtual-key code and the shift mask (Shift 1, Alt 2, Ctrl 4). Everything that reads keys
// (shortcuts, hot-key tables, pop-up keys) goes through here.
#pragma once

#include <Qt>

class QKeyEvent;

namespace qev {

struct VirtualKey {
    int code = -1;  // Windows virtual-key code; -1 for a key that has none
    int shift = 0;  // Shift 1, Alt 2, Ctrl 4
    bool operator==(const VirtualKey&) const = default;
};

// The virtual-key code of a Qt key. Shifted symbols of a US keyboard ("!", "+", "{", ...) give
// the code of the key they are typed on; with Qt::KeypadModifier, "*", "+", "-", ".", "/" and
// the digits give the numeric-keypad codes. -1 for a key without a code.
int VirtualKeyCodeOf(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Shift 1, Alt 2, Ctrl 4 from Qt's modifiers (Meta and Keypad ignored).
int ShiftMaskOf(Qt::KeyboardModifiers modifiers);

// Both, for a key press or release. Backtab counts as Tab with Shift.
VirtualKey VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);
VirtualKey VirtualKeyOf(const QKeyEvent& event);

// The other way, to show a shortcut in Qt (menus, QKeySequence): the Qt key and modifiers that
// produce the virtual key. Qt::Key_unknown for a code without a Qt key.
int QtKeyOf(int virtualKeyCode);
Qt::KeyboardModifiers QtModifiersOf(int virtualKeyCode, int shift);

}  // namespace qev
