/*
 * Lists the bars of a window kind and carries out the user's changes to them. A row holds its
 * bar's ID instead of a pointer, and the tree is looked up again through the current row. An
 * accepted change goes to the tree, the kind or the window's layout; then the refreshBars callback
 * runs, and both the list and the menu choice are filled again. Cell edits and check box clicks
 * arrive through zero-delay timers, because a refill destroys the rows. Until Initialise has
 * supplied the setup, its pointers are null and the handlers return without a change.
 */
#include "gui/widgets/customize/ResourceListFrame.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

#include "gui/model/customize/CustomizeChecks.h"
#include "gui/model/layout/ToolsLayout.h"
#include "host/registry/ServerWindowKind.h"
#include "host/resources/ProcessLauncherTree.h"
#include "host/resources/ResourceRegistry.h"
#include "rtl/Rt_Util.h"

namespace qev {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The bar's ID sits unseen in the name cell under this role. Captions can be edited and may
// repeat, so they cannot identify a bar.
constexpr int kIdRole = Qt::UserRole;
enum Column { kName = 0, kType = 1, kActive = 2 };

// The name cell checks what is typed; the type cell offers the two types a bar may be given.
class BarDelegate final : public QStyledItemDelegate {
public:
    explicit BarDelegate(TFrame_ToolBars& page) : QStyledItemDelegate(&page), page_(page) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // Other columns get the default editor, a line edit for text; setModelData tells the two
        // kinds of edit apart by the class of the editor.
        if (index.column() != kType)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* combo = new QComboBox(parent);
        combo->addItems({"Toolbar", "Shortcut Table"});
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setCurrentText(index.data().toString());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    // Nothing is written to the model here. The page's handlers change the bar and the refill
    // shows the outcome, so a refused edit leaves the old text in the cell.
    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        // The rows are made again by what follows: not while the view still uses this one.
        TFrame_ToolBars* page = &page_;
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // An unchanged type ends the edit. TypeChange opens this editor again after each
            // change, so this is also where that cycle stops.
            if (combo->currentText() == index.data().toString()) return;
            // The text is captured by value, as the editor may be gone when the timer fires. The
            // page is the timer's context, so the call is dropped if the page is destroyed first.
            QTimer::singleShot(
                0, page, [page, text = combo->currentText()] { page->TypeChange(text, true); });
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            QTimer::singleShot(0, page,
                               [page, text = line->text()] { (void)page->ValidateName(text); });
        }
    }

private:
    TFrame_ToolBars& page_;
};

}  // namespace

TFrame_ToolBars::TFrame_ToolBars(QWidget* parent) : TFrame(parent) {
    setObjectName("Frame_ToolBars");
    menuChoice = new QComboBox;
    menuChoice->setObjectName("ComboBox_ToolBars");
    bars = new QTreeWidget;
    bars->setObjectName("MainTree");
    bars->setRootIsDecorated(false);
    bars->setHeaderLabels({"Name", "Bar Type", "Is Active"});
    bars->setItemDelegate(new BarDelegate(*this));
    bars->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    addButton = new QPushButton("New...");
    addButton->setObjectName("Button_Add");
    copyButton = new QPushButton("Duplicate");
    copyButton->setObjectName("Button_Copy");
    renameButton = new QPushButton("Rename...");
    renameButton->setObjectName("Button_Rename");
    renameButton->setEnabled(false);
    deleteButton = new QPushButton("Delete");
    deleteButton->setObjectName("Button_Delete");
    restoreButton = new QPushButton("Restore");
    restoreButton->setObjectName("Button_Restore");

    // The widgets above were made without a parent; adding them to the layout of this page makes
    // the page their owner.
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Bar to use as Main Menu"), 0, 0);
    grid->addWidget(menuChoice, 1, 0);
    grid->addWidget(new QLabel("Bars"), 2, 0);
    grid->addWidget(bars, 3, 0);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {addButton, copyButton, renameButton, deleteButton, restoreButton})
        buttons->addWidget(b);
    buttons->addStretch();
    grid->addLayout(buttons, 3, 1);

    connect(bars, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
    // FillBarList also sets check states, which emits this same signal; filling_ keeps those from
    // being taken for clicks by the user.
    connect(bars, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* row, int column) {
        if (filling_ || column != kActive) return;
        // A click on the check box of a row that is not the current one toggles it without
        // making it current: the toggle acts on the bar of the row clicked.
        if (row != bars->currentItem()) bars->setCurrentItem(row, kActive);
        // The list is filled again by the toggle: not inside the signal of one of its rows.
        QTimer::singleShot(
            0, this, [this, on = row->checkState(kActive) == Qt::Checked] { ActiveToggle(on); });
    });
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so filling
    // the combo does not call MenuChoice.
    connect(menuChoice, &QComboBox::activated, this, [this](int index) { MenuChoice(index); });
    connect(addButton, &QPushButton::clicked, this, [this] { AddClick(); });
    connect(copyButton, &QPushButton::clicked, this, [this] { CopyClick(); });
    connect(renameButton, &QPushButton::clicked, this, [this] { RenameClick(); });
    connect(deleteButton, &QPushButton::clicked, this, [this] { DeleteClick(); });
    connect(restoreButton, &QPushButton::clicked, this, [this] { RestoreClick(); });
}

void TFrame_ToolBars::Initialise(BarsPageSetup setup) {
    setup_ = std::move(setup);
    FillBarList();
    FillMenuCombo();
}

// A window without a layout, or a layout with no entry for the bar, counts as inactive.
bool TFrame_ToolBars::IsActive(const std::string& id) const {
    const TBarLayout* layout = setup_.layout ? setup_.layout->BarLayoutByName(id) : nullptr;
    return layout && layout->BarActive;
}

// Null without a row or resources. Looking the ID up on each call means no row keeps a tree
// pointer that could outlive its tree.
TPLTree* TFrame_ToolBars::TreeOfRow(const QTreeWidgetItem* row) const {
    if (!row || !setup_.resources) return nullptr;
    return setup_.resources->FindTree(row->data(kName, kIdRole).toString().toStdString());
}

TPLTree* TFrame_ToolBars::FocusedBar() const { return TreeOfRow(bars->currentItem()); }

void TFrame_ToolBars::FillBarList() {
    filling_ = true;
    bars->setUpdatesEnabled(false);
    bars->clear();
    if (setup_.kind) {
        std::vector<std::pair<std::string, TPLTree*>> trees;
        setup_.kind->GetBarTrees(trees);
        for (const auto& [id, tree] : trees) {
            const int type = setup_.kind->GetBarType(id);
            auto* row = new QTreeWidgetItem(bars);
            row->setText(kName, Q(tree->Caption()));
            row->setData(kName, kIdRole, Q(id));
            row->setText(kType, BarTypeText(type));
            const bool active = IsActive(id);
            row->setText(kActive, active ? "True" : "False");
            // The menu's type and active state are not the user's to change.
            Qt::ItemFlags flags = row->flags() | Qt::ItemIsEditable;
            if (type == btMenu)
                flags &= ~Qt::ItemIsUserCheckable;
            else
                flags |= Qt::ItemIsUserCheckable;
            row->setFlags(flags);
            // The menu's row gets no check state at all, so no box is drawn for it; its active
            // state shows as text alone.
            if (type != btMenu) row->setCheckState(kActive, active ? Qt::Checked : Qt::Unchecked);
        }
    }
    // The first row becomes current so that the buttons have a bar to act on; Refill may move the
    // focus afterwards.
    if (bars->topLevelItemCount() > 0) bars->setCurrentItem(bars->topLevelItem(0));
    bars->setUpdatesEnabled(true);
    filling_ = false;
    // Needed for an empty list too, where no row becomes current and so no signal would update the
    // buttons.
    UpdateButtons();
}

void TFrame_ToolBars::FillMenuCombo() {
    const QSignalBlocker block(menuChoice);
    menuChoice->clear();
    if (!setup_.kind) return;
    std::vector<std::pair<std::string, TPLTree*>> trees;
    setup_.kind->GetBarTrees(trees);
    std::vector<std::pair<QString, QString>> entries;
    // Shortcut tables are left out, so they cannot be chosen as the main menu here.
    for (const auto& [id, tree] : trees)
        if (setup_.kind->GetBarType(id) != btHotkeyTable)
            entries.emplace_back(Q(tree->Caption()), Q(id));
    // Sorted by caption without regard to case: "tools", "Edit" becomes "Edit", "tools". Equal
    // captions keep the order in which the kind gave them.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    for (const auto& [caption, id] : entries) menuChoice->addItem(caption, id);
    const QString menu = Q(setup_.kind->GetMenuID());
    // Adding the first item to an empty combo selects it. Clearing the choice leaves the box blank
    // when no entry has the menu's ID, instead of showing a wrong bar as the menu.
    menuChoice->setCurrentIndex(-1);
    for (int i = 0; i < menuChoice->count(); ++i)
        if (menuChoice->itemData(i).toString().compare(menu, Qt::CaseInsensitive) == 0)
            menuChoice->setCurrentIndex(i);
}

// Delete needs a user bar that is not the main menu, and Restore needs a bar with recorded
// changes. DeleteClick repeats its conditions, since it can be called without the button.
void TFrame_ToolBars::UpdateButtons() {
    TPLTree* bar = FocusedBar();
    const bool isMenu = bar && setup_.kind && SameTextNoCase(bar->ID(), setup_.kind->GetMenuID());
    deleteButton->setEnabled(bar && !bar->System() && !isMenu);
    restoreButton->setEnabled(bar && bar->HasUpdates());
    renameButton->setEnabled(bar != nullptr);
    copyButton->setEnabled(bar != nullptr);
}

QStringList TFrame_ToolBars::Rows() const {
    QStringList rows;
    for (int i = 0; i < bars->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = bars->topLevelItem(i);
        rows << row->text(kName) + "\t" + row->text(kType) + "\t" + row->text(kActive);
    }
    return rows;
}

// IDs match without regard to case, captions exactly. The first matching row from the top wins, so
// with repeated captions the ID is the way to reach a particular bar.
bool TFrame_ToolBars::FocusBar(const QString& idOrCaption) {
    for (int i = 0; i < bars->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = bars->topLevelItem(i);
        if (row->data(kName, kIdRole).toString().compare(idOrCaption, Qt::CaseInsensitive) == 0 ||
            row->text(kName) == idOrCaption) {
            bars->setCurrentItem(row);
            return true;
        }
    }
    return false;
}

// Row pointers taken before this call are invalid after it. With an empty focusId the first row
// stays current.
void TFrame_ToolBars::Refill(const std::string& focusId) {
    FillBarList();
    FillMenuCombo();
    if (!focusId.empty()) FocusBar(Q(focusId));
}

// The bar is made available before the refill, because the list is read from the kind; the new bar
// is then focused by its ID.
void TFrame_ToolBars::AddBar(TPLTree& tree) {
    if (!setup_.kind) return;
    setup_.kind->SetBarAvailable(tree.ID(), true);
    // Shown at once, so that items can be dropped on it.
    if (setup_.refreshBars) setup_.refreshBars();
    Refill(tree.ID());
}

void TFrame_ToolBars::AddClick() {
    if (!setup_.resources) return;
    auto* tree = setup_.resources->Create<TPLTree>("TLUserToolbar", false);
    tree->SetProperties("New ToolBar", "", "");
    tree->SetTopLevel(true);
    AddBar(*tree);
}

void TFrame_ToolBars::CopyClick() {
    TPLTree* bar = FocusedBar();
    if (!bar) return;
    auto* copy = dynamic_cast<TPLTree*>(bar->Clone("_User", false, true));
    if (!copy) return;
    // The copy keeps the pop-up key and picture and gets a new caption: "Edit" gives "Copy of
    // Edit", and duplicating that gives "Copy of Copy of Edit".
    copy->SetProperties("Copy of " + bar->Caption(), copy->Popup(), copy->Image());
    copy->SetTopLevel(true);
    AddBar(*copy);
}

void TFrame_ToolBars::RenameClick() {
    QTreeWidgetItem* row = bars->currentItem();
    if (!row) return;
    bars->setCurrentItem(row, kName);
    // Only opens the cell's editor; the typed name comes back through the delegate to
    // ValidateName.
    bars->editItem(row, kName);
}

QString TFrame_ToolBars::ValidateName(const QString& text) {
    TPLTree* bar = FocusedBar();
    if (!bar) return {};
    if (text.isEmpty()) {
        ShowErrorMessage(kNoBarNameMessage);
        return kNoBarNameMessage;
    }
    const std::string name = text.toStdString();
    // An unchanged name returns before SetProperties, so leaving the cell without an edit records
    // no change on a system bar.
    if (name == bar->Caption()) return {};
    const std::string id = bar->ID();
    // A system bar gets the user's change record; a user bar changes directly.
    bar->SetProperties(name, bar->Popup(), bar->Image());
    if (setup_.refreshBars) setup_.refreshBars();
    // Focus returns by ID, since the caption has just changed.
    Refill(id);
    return {};
}

void TFrame_ToolBars::DeleteClick() {
    TPLTree* bar = FocusedBar();
    if (!bar || bar->System() || !setup_.kind || !setup_.resources) return;
    if (SameTextNoCase(bar->ID(), setup_.kind->GetMenuID())) return;
    if (!ConfirmOkCancel(kDeleteBarQuestion)) return;
    // A copy, because the ID is still needed once the tree may be gone; bar is not used after this
    // point.
    const std::string id = bar->ID();
    setup_.kind->SetBarAvailable(id, false);
    // No window keeps a bar built from a tree that is gone.
    if (setup_.dropBar) setup_.dropBar(id);
    if (setup_.refreshBars) setup_.refreshBars();
    // The tree is freed last, after the windows have let go of it, and is looked up again in case
    // an earlier step already removed it.
    if (TPLTree* still = setup_.resources->FindTree(id)) setup_.resources->Free(still);
    Refill({});
}

void TFrame_ToolBars::RestoreClick() {
    TPLTree* bar = FocusedBar();
    if (!bar || !ConfirmOkCancel(kRestoreBarQuestion)) return;
    const std::string id = bar->ID();
    bar->RevertUpdates();
    if (setup_.refreshBars) setup_.refreshBars();
    Refill(id);
}

void TFrame_ToolBars::MenuChoice(int index) {
    if (index < 0 || !setup_.kind) return;
    const std::string id = menuChoice->itemData(index).toString().toStdString();
    // The ID was copied out of the combo beforehand, as the refill clears its items. Both lists
    // are rebuilt because the choice also affects the types shown.
    setup_.kind->SetBarType(id, btMenu);
    if (setup_.refreshBars) setup_.refreshBars();
    Refill(id);
}

void TFrame_ToolBars::TypeChange(const QString& text, bool reopenEditor) {
    TPLTree* bar = FocusedBar();
    if (!bar || !setup_.kind) return;
    const std::string id = bar->ID();
    // The main menu keeps its type here; another bar becomes the menu through MenuChoice.
    if (SameTextNoCase(id, setup_.kind->GetMenuID())) return;
    setup_.kind->SetBarType(id, BarTypeFromText(text.toStdString()));
    if (setup_.refreshBars) setup_.refreshBars();
    Refill(id);
    // The refill made new rows, so the row is fetched again before its type cell is focused and,
    // if asked, reopened.
    if (QTreeWidgetItem* row = bars->currentItem()) {
        bars->setCurrentItem(row, kType);
        if (reopenEditor) bars->editItem(row, kType);
    }
}

void TFrame_ToolBars::ActiveToggle(bool checked) {
    TPLTree* bar = FocusedBar();
    if (!bar || !setup_.layout || !setup_.kind) return;
    if (SameTextNoCase(bar->ID(), setup_.kind->GetMenuID())) return;
    const std::string id = bar->ID();
    // Creates the layout entry when the bar has none yet, the case IsActive reads as inactive.
    setup_.layout->FindOrAddBarLayout(id).BarActive = checked;
    if (setup_.refreshBars) setup_.refreshBars();
    Refill(id);
}

}  // namespace qev
