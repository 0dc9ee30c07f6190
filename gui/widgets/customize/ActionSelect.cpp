/*
 * Turns the resource trees of one window kind into a category list, a filtered command list and a
 * default-bars tree, and writes edits back to the launchers. Initialise must run first: it stores
 * the setup, loads the resources and only then fills the widgets. After that a category or filter
 * change leads to FillCommandList, which reads categories_ and the filter text. Items hold
 * resource IDs instead of pointers, so a handler looks its launcher or tree up in the registry
 * when it runs. Changes go to the launcher first, then to the visible row or list, and in most
 * handlers to the bars through refreshBars.
 */
#include "gui/widgets/customize/ActionSelect.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyleHints>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>

#include "gui/model/customize/CustomizeChecks.h"
#include "gui/model/layout/ToolsLayout.h"
#include "gui/widgets/customize/SelectHotkeyCombo.h"
#include "host/registry/InstalledServers.h"
#include "host/registry/ServerWindowKind.h"
#include "host/resources/ProcessLauncher.h"
#include "host/resources/ProcessLauncherTree.h"
#include "host/resources/ResourceRegistry.h"
#include "platform/registry/RegistryStore.h"
#include "platform/registry/TextHistory.h"
#include "rtl/Rt_Util.h"

namespace qev {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Holds the ID of the category, launcher or tree behind an item; the pointer is looked up again on
// use, so an item can outlast what it stands for.
constexpr int kIdRole = Qt::UserRole;
// The window-kind roots of the default-bars tree never get this role, so it reads as 0 there and
// pressing such a root starts no drag.
constexpr int kKindRole = Qt::UserRole + 1;  // default-bars tree: 1 launcher, 2 tree

// In-place editors of the command list: a text for the caption, a list of every shortcut text
// for the two shortcut columns. What is typed goes through the page, which may refuse it.
class CellDelegate final : public QStyledItemDelegate {
public:
    CellDelegate(TFrame_ProcessLauncherList& page) : QStyledItemDelegate(&page), page_(page) {}

    // The list is filled for the cell's present text. Column 0 takes the base class's editor,
    // which setModelData expects to be a QLineEdit.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        if (index.column() == 0) return QStyledItemDelegate::createEditor(parent, option, index);
        auto* combo = new QComboBox(parent);
        FillShortcutCombo(*combo, index.data().toString().toStdString());
        return combo;
    }
    // The text is set directly instead of being picked from the list, so a shortcut the list does
    // not contain still shows in the editor.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setEditText(index.data().toString());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    // The model argument is left unused: writing to it here would show text the page might refuse.
    // The cell changes only when CommitCell redraws the row from the launcher.
    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        QString text;
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            text = combo->currentText();
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            text = line->text();
        // The page stores the value and redraws the row; a refused text changes nothing.
        (void)page_.CommitCell(index.column(), text);
    }

private:
    TFrame_ProcessLauncherList& page_;
};

}  // namespace

// Builds the widgets, lays them out and connects them, but fills nothing, as there is no setup
// yet. Widgets made without a parent get one when they are added to the stack or the grid.
TFrame_ProcessLauncherList::TFrame_ProcessLauncherList(QWidget* parent) : TFrame(parent) {
    setObjectName("Frame_ProcessLauncherList");
    categories = new QListWidget;
    categories->setObjectName("List_Categories");
    commands = new QTreeWidget;
    commands->setObjectName("List_ProcessLaunchers");
    commands->setRootIsDecorated(false);
    commands->setSelectionBehavior(QAbstractItemView::SelectRows);
    commands->setHeaderLabels({"Caption", "Shortcut", "Alternative"});
    commands->setColumnWidth(0, 176);
    commands->setColumnWidth(1, 82);
    commands->setColumnWidth(2, 85);
    // A click on a row already selected, or the edit key, opens the cell editor. A double click is
    // not among the triggers because it opens the command editor through EditClick.
    commands->setEditTriggers(QAbstractItemView::SelectedClicked |
                              QAbstractItemView::EditKeyPressed);
    // An item view does not own its delegate; the page does, as the delegate's parent.
    commands->setItemDelegate(new CellDelegate(*this));
    // Mouse events of an item view arrive at its viewport, so a filter on the tree widget itself
    // would miss the presses that start a drag.
    commands->viewport()->installEventFilter(this);
    defaultBars = new QTreeWidget;
    defaultBars->setObjectName("Tree_StandardToolBars");
    defaultBars->setHeaderLabels({"Default Bars"});
    defaultBars->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stack_ = new QStackedWidget;
    stack_->addWidget(commands);
    stack_->addWidget(defaultBars);
    mask = new QComboBox;
    mask->setObjectName("Edit_Mask");
    mask->setEditable(true);
    // Enter must not add the typed text to the drop-down: its entries come from the stored
    // history, through FillFilterHistory.
    mask->setInsertPolicy(QComboBox::NoInsert);
    // The list follows every key; completing from the history would filter by text not typed.
    mask->setCompleter(nullptr);
    // The line edit exists only once the combo is editable, so this has to follow setEditable.
    maskEdit_ = mask->lineEdit();
    maskEdit_->installEventFilter(this);
    newButton = new QPushButton("&New...");
    newButton->setObjectName("Button_New");
    editButton = new QPushButton("&Edit...");
    editButton->setObjectName("Button_Edit");
    copyButton = new QPushButton("Du&plicate");
    copyButton->setObjectName("Button_Copy");
    deleteButton = new QPushButton("&Delete");
    deleteButton->setObjectName("Button_Delete");

    auto* categoriesLabel = new QLabel("Cate&gories");
    categoriesLabel->setBuddy(categories);
    auto* grid = new QGridLayout(this);
    grid->addWidget(categoriesLabel, 0, 0);
    grid->addWidget(categories, 1, 0, 2, 1);
    grid->addWidget(mask, 0, 1);
    grid->addWidget(stack_, 1, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {newButton, editButton, copyButton, deleteButton}) buttons->addWidget(b);
    grid->addLayout(buttons, 2, 1);
    grid->setColumnStretch(1, 1);

    holdTimer_ = new QTimer(this);
    holdTimer_->setSingleShot(true);
    // A button held for one double-click interval counts as a drag. A quicker release stops the
    // timer in eventFilter, so plain clicks and double clicks do not start one.
    holdTimer_->setInterval(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    connect(holdTimer_, &QTimer::timeout, this, [this] { HoldTimeout(); });
    // Fires for a change by the user or by SelectCategory and SelectLauncher. RefreshCategories
    // blocks it, so its callers refill the command list themselves.
    connect(categories, &QListWidget::currentRowChanged, this, [this] {
        FillCommandList();
        UpdateButtons();
    });
    connect(mask, &QComboBox::editTextChanged, this, [this] { FillCommandList(); });
    connect(commands, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(commands, &QTreeWidget::itemDoubleClicked, this, [this] { EditClick(); });
    connect(defaultBars, &QTreeWidget::itemPressed, this,
            [this](QTreeWidgetItem* item) { DefaultBarsPressed(item); });
    connect(newButton, &QPushButton::clicked, this, [this] { NewClick(); });
    connect(editButton, &QPushButton::clicked, this, [this] { EditClick(); });
    connect(copyButton, &QPushButton::clicked, this, [this] { CopyClick(); });
    connect(deleteButton, &QPushButton::clicked, this, [this] { DeleteClick(); });
}

// The order matters: the categories are built from loaded resources, and the command list needs
// both a selected category and a filter text.
void TFrame_ProcessLauncherList::Initialise(CommandsPageSetup setup) {
    setup_ = std::move(setup);
    if (setup_.servers) {
        PushStatusBar();
        SetStatusBarText(1, "Loading Resources ...");
        // Lets the status text be painted before the long load. User input stays queued, so no
        // click reaches a page that is still empty.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        setup_.servers->LoadAllResources();
        PopStatusBar();
    }
    {
        // Without the block the new text would trigger FillCommandList before the categories
        // exist.
        const QSignalBlocker block(mask);
        mask->setEditText("*");
    }
    FillFilterHistory();
    RefreshCategories();
    FillCommandList();
    FillDefaultBarsTree();
    UpdateButtons();
}

CommandEditorSetup TFrame_ProcessLauncherList::EditorSetup() const {
    return {.kind = setup_.kind,
            .browseProcess = setup_.browseProcess,
            .history = setup_.history,
            .choosePicture = setup_.choosePicture};
}

RegistryStore& TFrame_ProcessLauncherList::History() const {
    return setup_.history ? *setup_.history : UserRegistry();
}

// Clearing an editable combo also clears its edit, and so does choosing index -1 when the text is
// not in the history. The text is therefore saved first and put back last, with signals blocked so
// that the command list is not refilled.
void TFrame_ProcessLauncherList::FillFilterHistory() {
    const QString text = mask->currentText();
    const QSignalBlocker block(mask);
    mask->clear();
    for (const std::string& item :
         ReadTextHistory(History(), kCommandFilterHistorySection, kCommandFilterHistoryLimit))
        mask->addItem(Q(item));
    mask->setCurrentIndex(mask->findText(text));
    mask->setEditText(text);
}

void TFrame_ProcessLauncherList::RememberFilter() {
    const std::string text = mask->currentText().toStdString();
    if (text == "*") return;
    RegistryStore& store = History();
    const std::vector<std::string> before =
        ReadTextHistory(store, kCommandFilterHistorySection, kCommandFilterHistoryLimit);
    // Blank, or first already: nothing to keep, and the file is left as it is.
    if (WithRecentText(before, text, kCommandFilterHistoryLimit) == before) return;
    RememberText(store, kCommandFilterHistorySection, text, kCommandFilterHistoryLimit);
    (void)store.Save();
    FillFilterHistory();
}

// Rebuilds the categories and keeps the selection by position only; RefreshKeepingSelection
// corrects it by ID. Without a window kind the categories stay as they were. The command list is
// not touched, so the caller must follow with FillCommandList.
void TFrame_ProcessLauncherList::RefreshCategories() {
    const int row = categories->currentRow();
    static const TToolsLayout noLayout;
    if (setup_.kind) categories_.Build(*setup_.kind, setup_.layout ? *setup_.layout : noLayout);
    const QSignalBlocker block(categories);
    categories->clear();
    for (const TCategory* c : categories_.Listed()) {
        auto* item = new QListWidgetItem(Q(c->name), categories);
        item->setData(kIdRole, Q(c->id));
    }
    // A position past the end falls back to the first row: with row 5 selected before and 5
    // categories now, 5 < 5 fails and row 0 is taken. The same happens for -1, when nothing was
    // selected.
    categories->setCurrentRow(row >= 0 && row < categories->count() ? row : 0);
}

const TCategory* TFrame_ProcessLauncherList::SelectedCategory() const {
    const QListWidgetItem* item = categories->currentItem();
    return item ? categories_.FindById(item->data(kIdRole).toString().toStdString()) : nullptr;
}

// Gives nullptr for no row or no registry, so callers need just one check.
TProcessLauncher* TFrame_ProcessLauncherList::LauncherOfRow(const QTreeWidgetItem* row) const {
    if (!row || !setup_.resources) return nullptr;
    return setup_.resources->FindLauncher(row->data(0, kIdRole).toString().toStdString());
}

TProcessLauncher* TFrame_ProcessLauncherList::SelectedLauncher() const {
    const QList<QTreeWidgetItem*> selected = commands->selectedItems();
    return selected.isEmpty() ? nullptr : LauncherOfRow(selected.front());
}

// Redraws from the launcher, never from typed text, and stores the ID that LauncherOfRow needs. A
// row is unusable for the handlers until this has run.
void TFrame_ProcessLauncherList::UpdateCommandRow(QTreeWidgetItem& row, const TProcessLauncher& l) {
    row.setText(0, Q(WithoutAmpersands(l.Caption())));
    row.setText(1, Q(l.Shortcut1()));
    row.setText(2, Q(l.Shortcut2()));
    row.setData(0, kIdRole, Q(l.ID()));
    if (setup_.image && !l.Image().empty()) row.setIcon(0, QIcon(setup_.image(l.Image())));
}

// Without a selected category the list stays as it is. The default-bars category only switches the
// stack, since its tree is filled once in Initialise, and returns before UpdateButtons, which is
// then left to the caller.
void TFrame_ProcessLauncherList::FillCommandList() {
    const TCategory* category = SelectedCategory();
    if (!category) return;
    if (category->name == kDefaultBarsCategory) {
        stack_->setCurrentWidget(defaultBars);
        return;
    }
    stack_->setCurrentWidget(commands);
    // Clearing the list and choosing a row both emit selection changes. This flag makes
    // UpdateButtons ignore them until the list is complete; the call at the end then does the work
    // once.
    filling_ = true;
    commands->setUpdatesEnabled(false);
    // clear() deletes the rows. A hold timer still running would otherwise hand a deleted row to
    // HoldTimeout.
    pressedRow_ = nullptr;
    commands->clear();
    QList<QTreeWidgetItem*> rows;
    for (TProcessLauncher* l : FilterCommands(*category, mask->currentText().toStdString())) {
        auto* row = new QTreeWidgetItem;
        // Tree items are not editable by default, and the edit triggers would have no effect
        // without this flag.
        row->setFlags(row->flags() | Qt::ItemIsEditable);
        UpdateCommandRow(*row, *l);
        rows << row;
    }
    commands->addTopLevelItems(rows);
    // The first match becomes current, so the buttons have a command to act on. Callers that want
    // another row must select it after the fill.
    if (!rows.isEmpty()) commands->setCurrentItem(rows.front());
    commands->setUpdatesEnabled(true);
    filling_ = false;
    UpdateButtons();
}

void TFrame_ProcessLauncherList::FillDefaultBarsTree() {
    defaultBars->clear();
    if (!setup_.servers) return;
    // A std::function, because the lambda calls itself for nested trees.
    std::function<void(QTreeWidgetItem*, const TPLTree&, int)> add = [&](QTreeWidgetItem* parent,
                                                                         const TPLTree& tree,
                                                                         int depth) {
        auto* node = new QTreeWidgetItem(parent, {Q(WithoutAmpersands(tree.Caption()))});
        node->setData(0, kIdRole, Q(tree.ID()));
        node->setData(0, kKindRole, 2);
        // Limits the recursion should trees nest very deeply or contain themselves. The test comes
        // after the node is made: top trees have depth 0, so a tree at depth 33 still appears, but
        // without its children.
        if (depth > 32) return;
        for (TPLTreeNode* child : tree.Children()) {
            if (auto* sub = dynamic_cast<TPLTree*>(child)) {
                add(node, *sub, depth + 1);
            } else if (auto* link = dynamic_cast<TPLLink*>(child)) {
                // A link that yields no launcher gets no entry.
                if (TProcessLauncher* l = link->GetProcessLauncher()) {
                    auto* leaf = new QTreeWidgetItem(node, {Q(WithoutAmpersands(l->Caption()))});
                    leaf->setData(0, kIdRole, Q(l->ID()));
                    leaf->setData(0, kKindRole, 1);
                }
            }
        }
    };
    for (const DefaultBarsOfKind& kind : DefaultBars(*setup_.servers)) {
        auto* root = new QTreeWidgetItem(defaultBars, {Q(kind.kind)});
        for (TPLTree* tree : kind.trees) add(root, *tree, 0);
    }
}

// Edit and Duplicate need a selected command; Delete also needs one that is not a system command.
// In the default-bars category there is no selected command, so the three buttons and the filter
// are disabled.
void TFrame_ProcessLauncherList::UpdateButtons() {
    if (filling_) return;
    const TCategory* category = SelectedCategory();
    const bool commandsShown = category && category->name != kDefaultBarsCategory;
    TProcessLauncher* selected = commandsShown ? SelectedLauncher() : nullptr;
    editButton->setEnabled(selected != nullptr);
    copyButton->setEnabled(selected != nullptr);
    deleteButton->setEnabled(selected && !selected->System());
    mask->setEnabled(commandsShown);
}

QStringList TFrame_ProcessLauncherList::CategoryNames() const {
    QStringList names;
    for (int i = 0; i < categories->count(); ++i) names << categories->item(i)->text();
    return names;
}

bool TFrame_ProcessLauncherList::SelectCategory(const QString& name) {
    for (int i = 0; i < categories->count(); ++i)
        if (categories->item(i)->text() == name) {
            categories->setCurrentRow(i);
            // Choosing the row that is already current emits no signal, so the list is filled
            // explicitly here.
            FillCommandList();
            return true;
        }
    return false;
}

// The refill comes from the combo's editTextChanged signal, as when the user types.
void TFrame_ProcessLauncherList::SetFilter(const QString& text) { mask->setEditText(text); }

QStringList TFrame_ProcessLauncherList::Rows() const {
    QStringList rows;
    for (int i = 0; i < commands->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = commands->topLevelItem(i);
        // Both tabs are always present: a command "Open" with "Ctrl+O" and no alternative gives
        // "Open", tab, "Ctrl+O", tab.
        rows << row->text(0) + "\t" + row->text(1) + "\t" + row->text(2);
    }
    return rows;
}

// Takes the first match. Captions need not be unique, which is why SelectLauncher compares the
// launcher afterwards.
bool TFrame_ProcessLauncherList::SelectCommandRow(const QString& caption) {
    for (int i = 0; i < commands->topLevelItemCount(); ++i)
        if (commands->topLevelItem(i)->text(0) == caption) {
            commands->setCurrentItem(commands->topLevelItem(i));
            return true;
        }
    return false;
}

// Acts on the current row. An unchanged value returns early with no check, write or bar refresh:
// for the caption "&Open" the cell shows "Open", and leaving it as "Open" keeps the "&". A refused
// value is reported and the launcher stays unchanged.
QString TFrame_ProcessLauncherList::CommitCell(int column, const QString& text) {
    // Set even when the value is refused or unchanged. The next left press in the list clears it
    // and starts no hold, so the click that leaves an editor does not become a drag.
    editJustValidated_ = true;
    QTreeWidgetItem* row = commands->currentItem();
    TProcessLauncher* l = LauncherOfRow(row);
    if (!l || column < 0 || column > 2) return "No command is selected.";
    const std::string value = text.toStdString();
    if (column > 0) {
        const std::string& now = column == 1 ? l->Shortcut1() : l->Shortcut2();
        if (value == now) return {};
        if (const std::string error = CheckShortcutCell(setup_.kind, value, l); !error.empty()) {
            ShowErrorMessage(error);
            return Q(error);
        }
        l->SetFieldValue(column == 1 ? "Shortcut1" : "Shortcut2", value);
    } else {
        // The cell shows the caption without "&": only a real change is written, so an
        // accelerator is not lost by leaving the cell.
        if (value == WithoutAmpersands(l->Caption())) return {};
        if (value.empty()) {
            ShowErrorMessage(kNoCaptionMessage);
            return kNoCaptionMessage;
        }
        l->SetFieldValue("Caption", value);
    }
    // Only this row is redrawn. The list is not filtered again here, so the row keeps its place
    // even if its new caption no longer matches the filter.
    if (row) UpdateCommandRow(*row, *l);
    if (setup_.refreshBars) setup_.refreshBars();
    return {};
}

void TFrame_ProcessLauncherList::UpdateLauncherRow(const TProcessLauncher& launcher) {
    for (int i = 0; i < commands->topLevelItemCount(); ++i)
        if (LauncherOfRow(commands->topLevelItem(i)) == &launcher)
            UpdateCommandRow(*commands->topLevelItem(i), launcher);
}

// Tries the caption first, then the launcher behind each shown row, and last the other categories.
// The caption match alone is not enough, since another command may bear the same caption.
void TFrame_ProcessLauncherList::SelectLauncher(const TProcessLauncher& launcher) {
    if (SelectCommandRow(Q(WithoutAmpersands(launcher.Caption()))) &&
        SelectedLauncher() == &launcher)
        return;
    for (int i = 0; i < commands->topLevelItemCount(); ++i)
        if (LauncherOfRow(commands->topLevelItem(i)) == &launcher) {
            commands->setCurrentItem(commands->topLevelItem(i));
            return;
        }
    for (const TCategory* c : categories_.Sorted()) {
        // These two are skipped so that the search ends in a more specific category.
        if (c->name == kAllCategory || c->name == kDefaultBarsCategory) continue;
        if (std::find(c->launchers.begin(), c->launchers.end(), &launcher) == c->launchers.end())
            continue;
        for (int i = 0; i < categories->count(); ++i)
            if (categories->item(i)->data(kIdRole).toString() == Q(c->id)) {
                // The signal refills the command list at once, so the loop below sees the new
                // category's rows. The filter still applies: a launcher it hides leaves the
                // category switched and the first row selected.
                categories->setCurrentRow(i);
                for (int r = 0; r < commands->topLevelItemCount(); ++r)
                    if (LauncherOfRow(commands->topLevelItem(r)) == &launcher)
                        commands->setCurrentItem(commands->topLevelItem(r));
                return;
            }
    }
}

// Saves IDs before anything is rebuilt, because the refill deletes the rows and the command may be
// gone, as after DeleteClick. If the category has vanished, the row chosen by RefreshCategories
// stays; if the command has, the first row does.
void TFrame_ProcessLauncherList::RefreshKeepingSelection() {
    const QListWidgetItem* item = categories->currentItem();
    const QString id = item ? item->data(kIdRole).toString() : QString();
    TProcessLauncher* selected = SelectedLauncher();
    const std::string selectedId = selected ? selected->ID() : std::string();
    RefreshCategories();
    for (int i = 0; i < categories->count(); ++i)
        if (categories->item(i)->data(kIdRole).toString() == id) {
            // Blocked because the fill follows right after the loop; the signal would fill the
            // list twice.
            const QSignalBlocker block(categories);
            categories->setCurrentRow(i);
        }
    FillCommandList();
    if (TProcessLauncher* l =
            setup_.resources ? setup_.resources->FindLauncher(selectedId) : nullptr)
        SelectLauncher(*l);
    UpdateButtons();
}

void TFrame_ProcessLauncherList::AddToCustomTree(TProcessLauncher& launcher) {
    if (!setup_.kind) return;
    // The qualifier is needed: inside the class the plain name means this member, which hides the
    // free function.
    qev::AddToCustomTree(*setup_.kind, launcher);
    RefreshCategories();
    FillCommandList();
}

void TFrame_ProcessLauncherList::NewClick() {
    if (!setup_.resources) return;
    // A null result means no command was made, and nothing changes.
    if (TProcessLauncher* l = NewCommand(*setup_.resources, EditorSetup(), window())) {
        AddToCustomTree(*l);
        // Adding to the custom tree refilled the list and moved the selection to its first row, so
        // the new command is selected afterwards.
        SelectLauncher(*l);
        UpdateButtons();
    }
}

void TFrame_ProcessLauncherList::EditClick() {
    // A double click leads here too; a pending hold must not start a drag while the editor is
    // open.
    holdTimer_->stop();
    TProcessLauncher* l = SelectedLauncher();
    if (!l) return;
    // The launcher is found again by ID after the editor closes, so the old pointer is not relied
    // on once the dialog has run.
    const std::string id = l->ID();
    if (!EditCommand(*l, EditorSetup(), window())) return;
    if (TProcessLauncher* still = setup_.resources->FindLauncher(id)) UpdateLauncherRow(*still);
    if (setup_.refreshBars) setup_.refreshBars();
}

void TFrame_ProcessLauncherList::CopyClick() {
    TProcessLauncher* l = SelectedLauncher();
    if (!l) return;
    TProcessLauncher* clone = l->Clone();
    AddToCustomTree(*clone);
    SelectLauncher(*clone);
    UpdateButtons();
}

// Checks for a system command again, since this can be called without the button. The order is
// fixed: links go while the launcher still exists, then it is freed, and bars and lists are
// rebuilt last. The pointer must not be used after Free.
void TFrame_ProcessLauncherList::DeleteClick() {
    TProcessLauncher* l = SelectedLauncher();
    if (!l || l->System() || !setup_.resources) return;
    // No bar or drop-down keeps a link to a command that is gone.
    for (TPLTree* tree : setup_.resources->CollectResources<TPLTree>())
        if (tree->TopLevel()) tree->RemoveLauncherLinks(*l);
    setup_.resources->Free(l);
    if (setup_.refreshBars) setup_.refreshBars();
    RefreshKeepingSelection();
}

// Watches the filter's edit and the command list's viewport. Enter is the one event it consumes;
// mouse events pass on, so selecting and editing work as usual.
bool TFrame_ProcessLauncherList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == maskEdit_ && event->type() == QEvent::KeyPress) {
        // Enter confirms the filter; it does not reach the dialog, whose default button would
        // close it.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            RememberFilter();
            return true;
        }
    }
    if (watched == commands->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                if (editJustValidated_) {
                    editJustValidated_ = false;
                    return false;
                }
                // Null below the last row, where no hold is started.
                pressedRow_ = commands->itemAt(mouse->position().toPoint());
                if (pressedRow_) holdTimer_->start();
            }
        } else if (event->type() == QEvent::MouseButtonRelease ||
                   event->type() == QEvent::MouseButtonDblClick) {
            holdTimer_->stop();
        }
    }
    return TFrame::eventFilter(watched, event);
}

// Runs when the button was held for the whole interval. The pressed row is made current first, so
// the selection shows the command being dragged.
void TFrame_ProcessLauncherList::HoldTimeout() {
    if (!onLauncherDrag || !pressedRow_) return;
    commands->setCurrentItem(pressedRow_);
    if (TProcessLauncher* l = LauncherOfRow(pressedRow_)) onLauncherDrag(*l);
}

// Starts the drag on the press itself, without the hold delay of the command list. The kind role
// tells which lookup and which callback apply; an ID that is no longer found does nothing.
void TFrame_ProcessLauncherList::DefaultBarsPressed(QTreeWidgetItem* item) {
    if (!item || !setup_.resources) return;
    defaultBars->setCurrentItem(item);
    const std::string id = item->data(0, kIdRole).toString().toStdString();
    const int kind = item->data(0, kKindRole).toInt();
    if (kind == 1) {
        if (TProcessLauncher* l = setup_.resources->FindLauncher(id); l && onLauncherDrag)
            onLauncherDrag(*l);
    } else if (kind == 2) {
        if (TPLTree* t = setup_.resources->FindTree(id); t && onTreeDrag) onTreeDrag(*t);
    }
}

}  // namespace qev
