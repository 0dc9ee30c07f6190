// The Bars page of the customisation dialog: which bar is the main menu, which bars the window
// kind has (new, duplicate, rename, delete, restore), their types and whether each is active in
// the window.
#pragma once

#include <QWidget>

#include <functional>
#include <string>

#include "rtl/dialogs/Rt_forms.h"

class QComboBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qev {

class ResourceRegistry;
class TPLTree;
class TServerWindowKind;
class TToolsLayout;

struct BarsPageSetup {
    TServerWindowKind* kind = nullptr;
    TToolsLayout* layout = nullptr;  // the window's: which bars are active
    ResourceRegistry* resources = nullptr;
    // The kind's bars are built again in every window.
    std::function<void()> refreshBars;
    // A bar about to be destroyed leaves every window first.
    std::function<void(const std::string& barId)> dropBar;
};

class TFrame_ToolBars final : public TFrame {
    Q_OBJECT
public:
    explicit TFrame_ToolBars(QWidget* parent = nullptr);

    void Initialise(BarsPageSetup setup);

    // Rows of the bar list: name, type and active state separated by tabs.
    [[nodiscard]] QStringList Rows() const;
    // Focuses the row of the bar with that ID or caption; false when none.
    bool FocusBar(const QString& idOrCaption);
    [[nodiscard]] TPLTree* FocusedBar() const;

    // The handlers of the buttons and columns, on the focused row.
    void AddClick();
    void CopyClick();
    void RenameClick();
    void DeleteClick();
    void RestoreClick();
    void MenuChoice(int index);
    // reopenEditor: the type editor opens again on the same row afterwards.
    void TypeChange(const QString& text, bool reopenEditor = false);
    void ActiveToggle(bool checked);
    // The name cell was left with text: the message when refused, empty when taken.
    QString ValidateName(const QString& text);

    QComboBox* menuChoice;
    QTreeWidget* bars;
    QPushButton* addButton;
    QPushButton* copyButton;
    QPushButton* renameButton;
    QPushButton* deleteButton;
    QPushButton* restoreButton;

private:
    void FillBarList();
    void FillMenuCombo();
    void UpdateButtons();
    void AddBar(TPLTree& tree);
    void Refill(const std::string& focusId);
    [[nodiscard]] TPLTree* TreeOfRow(const QTreeWidgetItem* row) const;
    [[nodiscard]] bool IsActive(const std::string& id) const;

    BarsPageSetup setup_;
    bool filling_ = false;
};

inline constexpr const char* kDeleteBarQuestion = "This will permanently delete this resource.";
inline constexpr const char* kRestoreBarQuestion =
    "This will restore this Resource to its installation state. All\ruser modifications will be "
    "lost.";

}  // namespace qev
