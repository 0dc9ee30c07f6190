/*
 * Checks the translation between Qt key events and the key codes and modifier mask that the
 * shortcut text functions use. The first test pins single translations, the second sends each key
 * of the listing table to Qt and back under the eight masks, and the last compares a key event
 * with parsed text.
 */
#include "platform/keys/KeyTranslation.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

#include "host/shortcuts/HotkeyStrings.h"

namespace qev {
namespace {

struct KeyCase {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    VirtualKey expected;
};

TEST(KeyTranslation, QtKeysGiveVirtualKeysAndShiftMask) {
    // Qt reports the typed character, so shifted signs must be led back to their key: ! gives 49,
    // the code of the 1 key. Backtab counts as Shift+Tab even without the modifier, Meta is
    // dropped, and an unknown key gives -1.
    const KeyCase cases[] = {
        {Qt::Key_A, Qt::NoModifier, {65, 0}},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, {90, 5}},
        {Qt::Key_5, Qt::AltModifier, {53, 2}},
        {Qt::Key_F5, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, {116, 7}},
        {Qt::Key_F24, Qt::NoModifier, {135, 0}},
        {Qt::Key_Return, Qt::NoModifier, {13, 0}},
        {Qt::Key_Enter, Qt::KeypadModifier, {13, 0}},
        {Qt::Key_Backtab, Qt::ShiftModifier, {9, 1}},
        {Qt::Key_Backtab, Qt::NoModifier, {9, 1}},
        {Qt::Key_PageUp, Qt::NoModifier, {33, 0}},
        {Qt::Key_Print, Qt::NoModifier, {44, 0}},
        {Qt::Key_Exclam, Qt::ShiftModifier, {49, 1}},
        {Qt::Key_Plus, Qt::ShiftModifier, {187, 1}},
        {Qt::Key_Plus, Qt::KeypadModifier, {107, 0}},
        {Qt::Key_Minus, Qt::NoModifier, {189, 0}},
        {Qt::Key_Minus, Qt::KeypadModifier, {109, 0}},
        {Qt::Key_Asterisk, Qt::KeypadModifier, {106, 0}},
        {Qt::Key_Slash, Qt::KeypadModifier | Qt::ControlModifier, {111, 4}},
        {Qt::Key_7, Qt::KeypadModifier, {103, 0}},
        {Qt::Key_QuoteDbl, Qt::ShiftModifier, {222, 1}},
        {Qt::Key_A, Qt::MetaModifier, {65, 0}},
        {Qt::Key_Adiaeresis, Qt::NoModifier, {-1, 0}},
        {Qt::Key_unknown, Qt::NoModifier, {-1, 0}},
    };
    for (const auto& c : cases) {
        const VirtualKey got = VirtualKeyOf(c.qtKey, c.modifiers);
        EXPECT_EQ(got.code, c.expected.code) << std::hex << c.qtKey;
        EXPECT_EQ(got.shift, c.expected.shift) << std::hex << c.qtKey;
    }
}

TEST(KeyTranslation, EveryShortcutKeyGoesToQtAndBack) {
    for (const auto& [name, code] : HotKeyListingTable().Entries()) {
        const int qtKey = QtKeyOf(code);
        ASSERT_NE(qtKey, Qt::Key_unknown) << name;
        for (int shift = 0; shift < 8; ++shift) {
            // The code is passed along with the mask because Qt has one value for both plus keys;
            // KeypadModifier alone tells 107 from 187.
            const VirtualKey back = VirtualKeyOf(qtKey, QtModifiersOf(code, shift));
            EXPECT_EQ(back.code, code) << name;
            EXPECT_EQ(back.shift, shift) << name;
        }
    }
}

TEST(KeyTranslation, ReadsKeyEvents) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
    // 116 is F5, and 5 is Shift 1 plus Ctrl 4.
    EXPECT_EQ(VirtualKeyOf(press), (VirtualKey{116, 5}));
    int key = 0, shift = 0;
    ASSERT_TRUE(ParseShortcut("Shift+Ctrl+F5", key, shift));
    EXPECT_EQ(VirtualKeyOf(press), (VirtualKey{key, shift}));
}

}  // namespace
}  // namespace qev
