// The command editor: makes new commands and edits existing ones, and the drop-down editor for
// the caption, pop-up key and picture of a drop-down.
#pragma once

#include <QDialog>
#include <QFont>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qev {

class RegistryStore;
class ResourceRegistry;
class TPLTree;
class TProcessLauncher;
class TSelectHotkeyComboBox;
class TServerWindowKind;

// Lets the user pick a process; gives its id, or nothing when none was chosen.
using ProcessBrowser =
    std::function<std::optional<std::string>(QWidget* parent, const std::string& current)>;

// The picture-open dialog of the bitmap fields: offers the bitmap files (kBitmapFilesFilter with
// kBitmapFilesMask), starting at the current file name; gives the chosen file, or nothing.
using PictureChooser =
    std::function<std::optional<std::string>(QWidget* parent, const std::string& current)>;
inline constexpr const char* kBitmapFilesFilter = "Bitmap Files (*.BMP)";
inline constexpr const char* kBitmapFilesMask = "*.BMP";

// What the editors need besides the launcher or tree.
struct CommandEditorSetup {
    const TServerWindowKind* kind = nullptr;  // shortcuts used by its other commands are refused
    ProcessBrowser browseProcess;             // empty: the "Browse..." button explains why not
    // Where the history edits keep the texts of every OK; nullptr: the program's registry.
    RegistryStore* history = nullptr;
    PictureChooser choosePicture;  // empty: the platform's file-open dialog
};

// The history edits of the command editor: one registry section each under this one.
inline constexpr const char* kCommandEditorHistorySection = "Client Command Editor History";
inline constexpr std::size_t kCommandEditorHistoryLimit = 20;

// The font of the customisation dialog and its editors: "MS Sans Serif" 8 pt, or its stand-in.
[[nodiscard]] QFont CustomizeDialogFont();

class TEditProcessLauncherForm final : public QDialog {
    Q_OBJECT
public:
    TEditProcessLauncherForm(TProcessLauncher& launcher, bool editing, CommandEditorSetup setup,
                             QWidget* parent = nullptr);

    // OK: runs the checks in order (an error box and the focus on the field at fault when one
    // fails), then saves what changed. true when the form may close.
    bool Accept();
    void done(int result) override;

    QComboBox* process;
    QComboBox* parameters;
    QComboBox* caption;
    QComboBox* description;
    QLineEdit* imageFile;
    QLabel* preview;
    QComboBox* shortcut1;
    QComboBox* shortcut2;
    QPushButton* browse;

private:
    void UpdatePreview();
    void BrowseImage();
    void BrowseProcess();
    [[nodiscard]] RegistryStore& History() const;
    // The texts of the history edits go first in their lists.
    void RememberHistory();

    TProcessLauncher& launcher_;
    CommandEditorSetup setup_;
};

class TEditSubmenuForm final : public QDialog {
    Q_OBJECT
public:
    explicit TEditSubmenuForm(TPLTree& tree, PictureChooser choosePicture = {},
                              QWidget* parent = nullptr);
    bool Accept();
    void done(int result) override;

    QLineEdit* caption;
    TSelectHotkeyComboBox* popupKey;
    QLineEdit* imageFile;
    QLabel* preview;

private:
    void UpdatePreview();
    TPLTree& tree_;
    PictureChooser choosePicture_;
};

// The editors run through the program's modal runner (RunModalDialog), so that a headless run
// follows the script of "EditProcessLauncherForm" or "EditSubmenuForm".
//
// A new user command "PLUser" (made unique) in the editor captioned "New Command": the command
// after OK, nothing after Cancel (no command is left behind then).
TProcessLauncher* NewCommand(ResourceRegistry& resources, const CommandEditorSetup& setup,
                             QWidget* parent);
// The editor captioned "Edit Command" on a command: true after OK.
bool EditCommand(TProcessLauncher& launcher, const CommandEditorSetup& setup, QWidget* parent);
// The drop-down editor on a tree: true after OK.
bool EditDropDown(TPLTree& tree, QWidget* parent, const PictureChooser& choosePicture = {});

// The picture of a bitmap file for a preview, read by the BMP reader only and within a small
// allocation; a null pixmap when the file is missing or is no picture.
[[nodiscard]] QPixmap PreviewPicture(const QString& path);

}  // namespace qev
