/*
 * Translates Qt keys and modifiers into Windows virtual-key codes with a shift mask, and back.
 * Digits, letters and function keys follow by arithmetic from their ranges; the rest comes from
 * two tables, with the keypad's asked first. On the way back the keypad is told apart only by
 * QtModifiersOf, so a caller needs it together with QtKeyOf to get the whole key.
 */
#include "platform/keys/KeyTranslation.h"

#include <QKeyEvent>

namespace qev {

namespace {

// A table row, searched from the top in both directions. Order matters where codes repeat: 13
// gives Key_Return, 9 gives Key_Tab and 189 gives Key_Minus because those rows stand first, so a
// further key for a known code belongs below them.
struct KeyPair {
    int qt;
    int vk;
};

// Keys whose code does not follow from a range. The first entry of a code is its way back.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Escape, 27},
    {Qt::Key_Backspace, 8},
    {Qt::Key_Tab, 9},
    {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},
    {Qt::Key_Space, 32},
    {Qt::Key_Minus, 189},
    {Qt::Key_Equal, 187},
    {Qt::Key_QuoteLeft, 192},
    {Qt::Key_Backslash, 220},
    {Qt::Key_BracketLeft, 219},
    {Qt::Key_BracketRight, 221},
    {Qt::Key_Slash, 191},
    {Qt::Key_Comma, 188},
    {Qt::Key_Period, 190},
    {Qt::Key_Semicolon, 186},
    {Qt::Key_Apostrophe, 222},
    {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},
    {Qt::Key_End, 35},
    {Qt::Key_Home, 36},
    {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},
    {Qt::Key_Left, 37},
    {Qt::Key_Right, 39},
    {Qt::Key_Up, 38},
    {Qt::Key_Down, 40},
    {Qt::Key_Print, 44},
    {Qt::Key_ScrollLock, 145},
    {Qt::Key_Pause, 19},
    {Qt::Key_Clear, 12},
    {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},
    {Qt::Key_CapsLock, 20},
    {Qt::Key_NumLock, 144},
    {Qt::Key_Menu, 93},
    {Qt::Key_Meta, 91},
    {Qt::Key_Help, 47},
    {Qt::Key_Select, 41},
    {Qt::Key_Execute, 43},
    {Qt::Key_Backtab, 9},
    // Shifted symbols of a US keyboard: the key they are typed on.
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
    {Qt::Key_Underscore, 189},
    {Qt::Key_Plus, 187},
    {Qt::Key_AsciiTilde, 192},
    {Qt::Key_Bar, 220},
    {Qt::Key_BraceLeft, 219},
    {Qt::Key_BraceRight, 221},
    {Qt::Key_Question, 191},
    {Qt::Key_Less, 188},
    {Qt::Key_Greater, 190},
    {Qt::Key_Colon, 186},
    {Qt::Key_QuoteDbl, 222},
};

// Keys of the numeric keypad, told apart by Qt::KeypadModifier.
constexpr KeyPair kKeypadKeys[] = {
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107},  {Qt::Key_Minus, 109}, {Qt::Key_Period, 110},
    {Qt::Key_Comma, 110},    {Qt::Key_Slash, 111}, {Qt::Key_Enter, 13},  {Qt::Key_Return, 13},
};

}  // namespace

int VirtualKeyCodeOf(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::KeypadModifier) {
        // Keypad 5 gives 96 + 5 = 101, while the 5 of the main row gives 53 below.
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 96 + (qtKey - Qt::Key_0);
        // A keypad key without a row here goes on to the general rules: Home on the keypad gives
        // 36 like the other Home.
        for (const auto& k : kKeypadKeys)
            if (k.qt == qtKey) return k.vk;
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
    // F5 gives 112 + 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
    for (const auto& k : kKeys)
        if (k.qt == qtKey) return k.vk;
    return -1;
}

// Ctrl with Shift gives 4 + 1 = 5.
int ShiftMaskOf(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= 1;
    if (modifiers & Qt::AltModifier) shift |= 2;
    if (modifiers & Qt::ControlModifier) shift |= 4;
    return shift;
}

VirtualKey VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers) {
    VirtualKey key{VirtualKeyCodeOf(qtKey, modifiers), ShiftMaskOf(modifiers)};
    // The table gives Backtab the code of Tab, so only this bit tells them apart. Setting it again
    // does no harm when Shift was already reported.
    if (qtKey == Qt::Key_Backtab) key.shift |= 1;
    return key;
}

VirtualKey VirtualKeyOf(const QKeyEvent& event) {
    return VirtualKeyOf(event.key(), event.modifiers());
}

int QtKeyOf(int vk) {
    if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
    if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
    if (vk >= 112 && vk <= 135) return Qt::Key_F1 + (vk - 112);
    // 101 gives Key_5, the same as the main row's 53; the difference is left to QtModifiersOf.
    if (vk >= 96 && vk <= 105) return Qt::Key_0 + (vk - 96);
    for (const auto& k : kKeypadKeys)
        if (k.vk == vk && vk != 13) return k.qt;
    for (const auto& k : kKeys)
        if (k.vk == vk) return k.qt;
    return Qt::Key_unknown;
}

Qt::KeyboardModifiers QtModifiersOf(int vk, int shift) {
    Qt::KeyboardModifiers m;
    if (shift & 1) m |= Qt::ShiftModifier;
    if (shift & 2) m |= Qt::AltModifier;
    if (shift & 4) m |= Qt::ControlModifier;
    // These are the keypad codes, digits 96 to 105 and signs up to 111. 108 is left out, as no
    // keypad row has it.
    if ((vk >= 96 && vk <= 111 && vk != 108)) m |= Qt::KeypadModifier;
    return m;
}

}  // namespace qev
