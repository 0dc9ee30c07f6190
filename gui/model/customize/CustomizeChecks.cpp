/*
 * Decides whether what was typed for a command, a drop-down or a shortcut cell can be accepted,
 * and writes accepted values to the launcher or tree. The checks change nothing and return the
 * first problem found, so a caller runs the check first and the matching save afterwards; the save
 * functions do not validate again. Saving compares with the present values first, so an unchanged
 * editor leaves no change behind.
 */
#include "gui/model/customize/CustomizeChecks.h"

#include "gui/model/customize/CommandCategories.h"
#include "host/resources/ProcessLauncher.h"
#include "host/resources/ProcessLauncherTree.h"
#include "host/shortcuts/HotkeyStrings.h"
#include "rtl/Rt_Param.h"
#include "rtl/TextRules.h"

namespace qev {

CommandFields FieldsOf(const TProcessLauncher& l) {
    return {l.GetCommand(),  l.Caption(),   l.Params(),   l.Image(),
            l.Description(), l.Shortcut1(), l.Shortcut2()};
}

// Empty text passes because it means no shortcut, which is how a shortcut is cleared.
bool IsShortcutText(std::string_view text) {
    int key = 0, shift = 0;
    return text.empty() || ParseShortcut(text, key, shift);
}

bool IsProcessIdText(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c == '|' || c == ' ' || c == '\t' || c == '\r' || c == '\n') return false;
    // A command keeps its server and process apart: a text without ":" would leave it empty.
    const std::size_t colon = text.find(':');
    // Exactly one colon with text on both sides. "A:B" passes: the colon is at 1 and 2 is below
    // the size 3. "A:" fails as 2 is not below 2, ":B" fails as the colon is at 0, and "A:B:C"
    // fails on its second colon.
    return colon != std::string_view::npos && colon > 0 && colon + 1 < text.size() &&
           text.find(':', colon + 1) == std::string_view::npos;
}

// Without a kind there is nothing to compare with, so no conflict is reported. Text that is empty
// or names no key gives no message either; its form is checked separately.
std::string ShortcutInUse(const TServerWindowKind* kind, std::string_view text,
                          const TProcessLauncher* self) {
    if (!kind) return {};
    const TProcessLauncher* other = ShortcutUser(*kind, text, self);
    if (!other) return {};
    return "The shortcut " + std::string(text) + " is already used by the command \"" +
           WithoutAmpersands(other->Caption()) + "\".";
}

CheckResult CheckCommand(const CommandFields& f, const TServerWindowKind* kind,
                         const TProcessLauncher* self) {
    // Trimming only serves to choose the message: blanks alone count as no process, while "A:B "
    // with a trailing blank goes on to fail as badly formed.
    if (TrimText(f.command).empty()) return {kNoProcessMessage, CommandField::Process};
    if (!IsProcessIdText(f.command)) return {kBadProcessMessage, CommandField::Process};
    if (!IsShortcutText(f.shortcut1)) return {kBadShortcut1Message, CommandField::Shortcut1};
    if (!IsShortcutText(f.shortcut2)) return {kBadShortcut2Message, CommandField::Shortcut2};
    // Only a shortcut that changes is checked: one the command had already stays its own.
    if (!self || f.shortcut1 != self->Shortcut1())
        if (std::string m = ShortcutInUse(kind, f.shortcut1, self); !m.empty())
            return {m, CommandField::Shortcut1};
    if (!self || f.shortcut2 != self->Shortcut2())
        if (std::string m = ShortcutInUse(kind, f.shortcut2, self); !m.empty())
            return {m, CommandField::Shortcut2};
    return {};
}

bool SaveCommand(TProcessLauncher& l, const CommandFields& typed) {
    // The names only the host adds are never taken from the user: not into a change record
    // either, which would carry them into the user's file.
    CommandFields f = typed;
    // Stripping comes before the comparison, so typing nothing but a reserved parameter into an
    // otherwise unchanged command counts as no change.
    f.params = StripReservedParameters(f.params);
    const CommandFields now = FieldsOf(l);
    if (now.command == f.command && now.caption == f.caption && now.params == f.params &&
        now.image == f.image && now.description == f.description && now.shortcut1 == f.shortcut1 &&
        now.shortcut2 == f.shortcut2)
        return false;
    // All properties are set in one call, so the editor kind and width, which the fields do not
    // carry, are passed back as they are.
    l.SetProperties(f.command, f.caption, f.params, f.image, f.description, f.shortcut1,
                    f.shortcut2, l.EditorKind(), l.EditorWidth());
    return true;
}

CheckResult CheckDropDown(std::string_view caption, std::string_view popup) {
    if (caption.empty()) return {kNoCaptionMessage, CommandField::Caption};
    if (!IsShortcutText(popup)) return {kBadPopupKeyMessage, CommandField::Shortcut1};
    return {};
}

bool SaveDropDown(TPLTree& tree, std::string_view caption, std::string_view popup,
                  std::string_view image) {
    if (tree.Caption() == caption && tree.Popup() == popup && tree.Image() == image) return false;
    tree.SetProperties(caption, popup, image);
    return true;
}

std::string CheckShortcutCell(const TServerWindowKind* kind, std::string_view text,
                              const TProcessLauncher* self) {
    if (!IsShortcutText(text)) return kBadShortcutCellMessage;
    return ShortcutInUse(kind, text, self);
}

// Any type other than 0 and 1 reads as a shortcut table, so converting to text and back turns such
// a number into 2.
const char* BarTypeText(int type) {
    switch (type) {
        case 0: return "Menu";
        case 1: return "Toolbar";
        default: return "Shortcut Table";
    }
}

int BarTypeFromText(std::string_view text) {
    if (SameTextNoCase(text, "Toolbar")) return 1;
    if (SameTextNoCase(text, "Menu")) return 0;
    return 2;
}

}  // namespace qev
