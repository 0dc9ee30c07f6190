// The Commands page of the customisation dialog: the commands of the window kind by category
// and filter, with in-place editing of caption and both shortcuts, the command buttons, and the
// default-bars tree. Holding the button on a command, or pressing an entry of the default-bars
// tree, starts dragging a new bar item (the dialog hands it to the bar layer).
#pragma once

#include <QPixmap>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <string>

#include "gui/model/customize/CommandCategories.h"
#include "gui/widgets/customize/EditProcessLauncherDialog.h"
#include "rtl/dialogs/Rt_forms.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace qev {

class RegistryStore;
class ResourceRegistry;
class TInstalledServers;
class TToolsLayout;

struct CommandsPageSetup {
    TServerWindowKind* kind = nullptr;
    const TToolsLayout* layout = nullptr;  // which bars are active in the window
    TInstalledServers* servers = nullptr;
    ResourceRegistry* resources = nullptr;
    std::function<QPixmap(const std::string& image)> image;  // empty: no icons
    // The kind's bars are built again (after a command was deleted).
    std::function<void()> refreshBars;
    ProcessBrowser browseProcess;
    PictureChooser choosePicture;
    // Where the filter's history (and the command editor's) is kept; nullptr: the program's
    // registry.
    RegistryStore* history = nullptr;
};

// The filters the user confirmed, in this registry section, as many as the editor's histories.
inline constexpr const char* kCommandFilterHistorySection =
    "Client Customize Dialog History\\Filter";
inline constexpr std::size_t kCommandFilterHistoryLimit = kCommandEditorHistoryLimit;

class TFrame_ProcessLauncherList final : public TFrame {
    Q_OBJECT
public:
    explicit TFrame_ProcessLauncherList(QWidget* parent = nullptr);

    void Initialise(CommandsPageSetup setup);
    // Categories and list again, the selected category (by ID) and command kept.
    void RefreshKeepingSelection();
    // A link to the launcher first in the kind's custom tree; the list follows.
    void AddToCustomTree(TProcessLauncher& launcher);
    void UpdateLauncherRow(const TProcessLauncher& launcher);

    // The launcher-drag and tree-drag events.
    std::function<void(TProcessLauncher& launcher)> onLauncherDrag;
    std::function<void(TPLTree& tree)> onTreeDrag;

    // The names the category list shows, in order.
    [[nodiscard]] QStringList CategoryNames() const;
    // Selects a category by its shown name; false when it is not listed.
    bool SelectCategory(const QString& name);
    void SetFilter(const QString& text);
    // The filter goes first in its history, kept in the registry at once; Enter in the filter
    // does this, and the dialog does it when it closes. A blank filter, and "*" that every
    // opening starts with, are not kept.
    void RememberFilter();
    // The rows of the command list: caption, shortcut and alternative, separated by tabs.
    [[nodiscard]] QStringList Rows() const;
    // Selects the row of the command with that caption (without "&"); false when none.
    bool SelectCommandRow(const QString& caption);
    [[nodiscard]] TProcessLauncher* SelectedLauncher() const;

    // The in-place editor of a cell (0 caption, 1 shortcut, 2 alternative) was left with text:
    // checked, then stored. The message shown when refused; empty when taken.
    QString CommitCell(int column, const QString& text);

    // Button handlers.
    void NewClick();
    void EditClick();
    void CopyClick();
    void DeleteClick();

    QListWidget* categories;
    QTreeWidget* commands;
    QTreeWidget* defaultBars;
    QComboBox* mask;
    QPushButton* newButton;
    QPushButton* editButton;
    QPushButton* copyButton;
    QPushButton* deleteButton;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RefreshCategories();
    void FillCommandList();
    void FillDefaultBarsTree();
    void UpdateButtons();
    void UpdateCommandRow(QTreeWidgetItem& row, const TProcessLauncher& launcher);
    void SelectLauncher(const TProcessLauncher& launcher);
    [[nodiscard]] TProcessLauncher* LauncherOfRow(const QTreeWidgetItem* row) const;
    [[nodiscard]] const TCategory* SelectedCategory() const;
    void HoldTimeout();
    void DefaultBarsPressed(QTreeWidgetItem* item);
    [[nodiscard]] CommandEditorSetup EditorSetup() const;
    [[nodiscard]] RegistryStore& History() const;
    // The filter's list from the registry; the text in the edit stays.
    void FillFilterHistory();

    CommandsPageSetup setup_;
    CommandCategories categories_;
    QStackedWidget* stack_;
    QTimer* holdTimer_;
    QLineEdit* maskEdit_ = nullptr;
    QTreeWidgetItem* pressedRow_ = nullptr;
    bool filling_ = false;
    bool editJustValidated_ = false;
};

}  // namespace qev
