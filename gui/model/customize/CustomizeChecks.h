// The checks and the saving rules of the customisation dialog's editors, apart from their
// widgets: what a command editor, a drop-down editor, a shortcut cell or a bar name accepts,
// with the message shown when it does not, and which field gets the focus then.
#pragma once

#include <string>
#include <string_view>

namespace qev {

class TPLTree;
class TProcessLauncher;
class TServerWindowKind;

// Fields of the command editor.
enum class CommandField {
    None,
    Process,
    Caption,
    Parameters,
    Image,
    Description,
    Shortcut1,
    Shortcut2
};

struct CommandFields {
    std::string command, caption, params, image, description, shortcut1, shortcut2;
};
[[nodiscard]] CommandFields FieldsOf(const TProcessLauncher& launcher);

struct CheckResult {
    std::string error;  // empty: accepted
    CommandField field = CommandField::None;
    [[nodiscard]] bool Ok() const { return error.empty(); }
};

// An empty text, or one that reads as a key.
[[nodiscard]] bool IsShortcutText(std::string_view text);

// A process id as the editor takes it: "Server:Process" (the host's own as "Client:Process"),
// with no blanks and no "|" (which would split the parameters it is sent with).
[[nodiscard]] bool IsProcessIdText(std::string_view text);

// The message for a shortcut that another command of the kind already has; empty when none.
// self: the command being edited (its own shortcuts do not count).
[[nodiscard]] std::string ShortcutInUse(const TServerWindowKind* kind, std::string_view text,
                                        const TProcessLauncher* self);

// The command editor's OK, in order: a process, a well-formed process id, shortcut 1, shortcut
// 2, and neither shortcut used by another command of the kind.
[[nodiscard]] CheckResult CheckCommand(const CommandFields& fields, const TServerWindowKind* kind,
                                       const TProcessLauncher* self);

// Writes the fields that differ (compared exactly) into the launcher: one user change record
// for a system launcher, directly for a user one. false when nothing differed.
bool SaveCommand(TProcessLauncher& launcher, const CommandFields& fields);

// The drop-down editor's OK: a caption, and a pop-up key that is empty or reads as a key.
[[nodiscard]] CheckResult CheckDropDown(std::string_view caption, std::string_view popup);
// Stores what differs into the tree; false when nothing differed.
bool SaveDropDown(TPLTree& tree, std::string_view caption, std::string_view popup,
                  std::string_view image);

// A shortcut cell of the Commands page: the message, or empty when the text is taken.
[[nodiscard]] std::string CheckShortcutCell(const TServerWindowKind* kind, std::string_view text,
                                            const TProcessLauncher* self);

// The bar type column: "Menu", "Toolbar" or "Shortcut Table" for types 0, 1 and 2; and back,
// ignoring case ("Toolbar" 1, "Menu" 0, anything else 2).
[[nodiscard]] const char* BarTypeText(int type);
[[nodiscard]] int BarTypeFromText(std::string_view text);

inline constexpr const char* kNoProcessMessage =
    "Enter a process to execute when this command is run.";
inline constexpr const char* kBadProcessMessage =
    "Enter the process as Server:Process, without blanks or \"|\".";
inline constexpr const char* kBadShortcut1Message =
    "The text entered for shortcut 1 is not a valid shortcut";
inline constexpr const char* kBadShortcut2Message =
    "The text entered for shortcut 2 is not a valid shortcut";
inline constexpr const char* kNoCaptionMessage = "Please enter a caption.";
inline constexpr const char* kBadPopupKeyMessage = "Please enter a valid shortcut key.";
inline constexpr const char* kBadShortcutCellMessage = "Please enter a valid shortcut.";
inline constexpr const char* kNoBarNameMessage = "Please enter a name.";

}  // namespace qev
