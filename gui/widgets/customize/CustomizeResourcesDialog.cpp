/*
 * Runs the modeless customising window that belongs to one document window, and the text-returning
 * calls by which scripts drive it. Construction fills the two pages with callbacks into this class
 * and gives the window's bar manager a gesture handler; Finish() takes that handler out again,
 * however the dialog ends. Changes made on a page or by a gesture come back as refresh requests,
 * which run at once or are merged through refreshPending_ into one later rebuild. The document
 * window may disappear first, so form_ is a guarded pointer that is tested before use. The script
 * calls work through the same pages and customising layer as the pointer.
 */
#include "gui/widgets/customize/CustomizeResourcesDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "gui/model/actions/ServerAction.h"
#include "gui/model/barbuilder/BarBuilder.h"
#include "gui/model/barbuilder/BarText.h"
#include "gui/model/bars/BarManager.h"
#include "gui/model/customize/CommandCategories.h"
#include "gui/model/customize/CustomizeGestures.h"
#include "gui/widgets/bars/BarHost.h"
#include "gui/widgets/commands/FormCommands.h"
#include "gui/widgets/customize/ActionSelect.h"
#include "gui/widgets/customize/ResourceListFrame.h"
#include "gui/widgets/docform/DocumentForm.h"
#include "gui/widgets/images/ClientImageList.h"
#include "host/core/ClientGUIManager.h"
#include "host/dialogs/ProcessBrowser.h"
#include "host/registry/InstalledServers.h"
#include "host/registry/RegistryServerDirectory.h"
#include "host/registry/ServerWindowKind.h"
#include "host/resources/ProcessLauncher.h"
#include "host/resources/ProcessLauncherTree.h"
#include "host/resources/ResourceRegistry.h"
#include "host/resources/ResourceStore.h"

#include <algorithm>
#include <vector>

namespace qev {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

const char* OutcomeText(bars::DropOutcome outcome) {
    switch (outcome) {
        case bars::DropOutcome::Refused: return "Refused";
        case bars::DropOutcome::Added: return "Added";
        case bars::DropOutcome::Moved: return "Moved";
        case bars::DropOutcome::Removed: return "Removed";
        case bars::DropOutcome::Nothing: return "Nothing";
    }
    // Reached only by a value outside the listed outcomes; a switch over an enum does not by
    // itself guarantee that a case is taken.
    return "Nothing";
}

}  // namespace

// Hidden bars, bars that hold a frame and bars not tagged as a resource tree are left out. Sorting
// makes the text independent of the order in which the manager holds its bars.
QString ResourceBarsText(const bars::BarManager& manager) {
    QStringList lines;
    for (const bars::Bar* bar : manager.Bars())
        if (bar->Visible() && !bar->HoldsFrame() && bar->Tag().kind == bars::TagKind::Tree)
            lines << bar->Name() + "=" + Q(BarText(*bar));
    lines.sort(Qt::CaseInsensitive);
    return lines.join("\n");
}

TCustomizeResourcesForm::TCustomizeResourcesForm(TDocumentForm& form, TInstalledServers& servers,
                                                 ProcessBrowser browseProcess,
                                                 PictureChooser choosePicture)
    : TServerDialog(&form), form_(&form), servers_(servers) {
    setObjectName("CustomizeResourcesForm");
    setWindowTitle("Customize");
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    // An accepted close also deletes the dialog, so nobody else needs to free it. The destructor
    // then calls Finish() a second time, which finished_ turns into a no-op.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFont(CustomizeDialogFont());
    resize(523, 385);

    tabs_ = new QTabWidget;
    tabs_->setObjectName("Tabs");
    commands_ = new TFrame_ProcessLauncherList;
    barsPage_ = new TFrame_ToolBars;
    tabs_->addTab(commands_, "Commands");
    tabs_->widget(0)->setObjectName("TabSheet_ProcessLauncherList");
    tabs_->addTab(barsPage_, "Bars");
    closeButton_ = new QPushButton("Close");
    closeButton_->setObjectName("CloseBtn");
    closeButton_->setDefault(true);
    connect(closeButton_, &QPushButton::clicked, this, [this] { close(); });
    // Connected after both tabs are in place: adding the first tab changes the current index, and
    // RefreshCommands() would then reach a page that has not been initialised.
    connect(tabs_, &QTabWidget::currentChanged, this, [this] { RefreshCommands(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);

    // Showing: the kind the window shows now, every server's resources loaded, both pages
    // filled, and the bar manager's gestures coming here.
    kind_ = servers_.FindWindowKind(form.CurrentWindowKind());
    ResourceRegistry& resources = servers_.Resources().Registry();
    FormCommands& window = FormCommands::Of(form);
    CommandsPageSetup commandsSetup;
    commandsSetup.kind = kind_;
    commandsSetup.layout = &window.ToolsLayoutOfWindow();
    commandsSetup.servers = &servers_;
    commandsSetup.resources = &resources;
    // The lambda keeps a pointer to the image list inside the document window, so the page may
    // call it only while that window lives.
    commandsSetup.image = [images = &form.CommandImages()](const std::string& image) {
        return images->Image(images->ImageIndexOf(image));
    };
    commandsSetup.refreshBars = [this] { RefreshBarsSoon(); };
    commandsSetup.browseProcess = browseProcess;
    commandsSetup.choosePicture = choosePicture;
    commands_->Initialise(commandsSetup);
    BarsPageSetup barsSetup;
    barsSetup.kind = kind_;
    barsSetup.layout = &window.ToolsLayoutOfWindow();
    barsSetup.resources = &resources;
    // Unlike the Commands page and the gestures, this page rebuilds at once, so the bars are
    // current when its call returns.
    barsSetup.refreshBars = [this] { RefreshBarsNow(); };
    barsSetup.dropBar = [this](const std::string& id) { DropBar(id); };
    barsPage_->Initialise(barsSetup);
    commands_->onLauncherDrag = [this](TProcessLauncher& l) { ProcessLauncherDrag(l); };
    commands_->onTreeDrag = [this](TPLTree& t) { BarDrag(t); };
    tabs_->setCurrentIndex(0);
    // Without a known window kind the pages are still filled, but no gesture handler is made: the
    // title stays "Customize", both drag handlers return at once and DropCommand() refuses.
    if (kind_) {
        setWindowTitle(Q("Customizing " + kind_->Name + " Editor"));
        CustomizeGestureHooks hooks;
        hooks.refreshCommands = [this] { RefreshCommands(); };
        // Deferred, so that the bars are not rebuilt underneath the gesture that has just changed
        // them.
        hooks.refreshBars = [this] { RefreshBarsSoon(); };
        hooks.editCommand = [this, browseProcess, choosePicture](TProcessLauncher& l) {
            return EditCommand(
                l, {.kind = kind_, .browseProcess = browseProcess, .choosePicture = choosePicture},
                this);
        };
        hooks.editDropDown = [this, choosePicture](TPLTree& t) {
            return EditDropDown(t, this, choosePicture);
        };
        gestures_ = std::make_unique<CustomizeGestures>(window, *kind_, resources, hooks);
        // The manager gets a plain pointer while gestures_ stays the owner. Finish() must
        // therefore clear the handler before gestures_ is destroyed.
        form.BarManager().SetCustomizeHandler(gestures_.get());
    }
    // The trees may have changed with the resources just loaded, and shortcut tables show
    // while customising.
    RefreshBarsNow();
}

// Covers deletion without a close event. The destructor body runs before the members and child
// widgets go, so Finish() can still use commands_ and gestures_.
TCustomizeResourcesForm::~TCustomizeResourcesForm() { Finish(); }

// Null once the document window is gone. Callers that get a manager from here may also use form_,
// because the one implies the other.
bars::BarManager* TCustomizeResourcesForm::Manager() const {
    return form_ ? &form_->BarManager() : nullptr;
}

// Skipped while the Bars page is in front. Nothing is lost by that, since switching tabs calls
// this again.
void TCustomizeResourcesForm::RefreshCommands() {
    if (tabs_->currentWidget() == commands_) commands_->RefreshKeepingSelection();
}

// Merges requests: three changes within one event set the flag once and cause one rebuild. The
// dialog is the timer's context object, so the callback is dropped if the dialog is deleted first.
void TCustomizeResourcesForm::RefreshBarsSoon() {
    if (refreshPending_) return;
    refreshPending_ = true;
    QTimer::singleShot(0, this, [this] {
        // The flag is tested again because RefreshBarsNow() or Finish() may have cleared it in the
        // meantime. After Soon, Now, Soon two timers are queued: the first rebuilds and the second
        // finds the flag down.
        if (refreshPending_) RefreshBarsNow();
    });
}

void TCustomizeResourcesForm::RefreshBarsNow() {
    // Cleared before the rebuild, so a request made while it runs schedules another one instead of
    // being swallowed.
    refreshPending_ = false;
    // Without a GUI manager or a kind, the rebuild is limited to the dialog's own document window.
    if (IClientGUIManager* gui = GetClientGUIManager(); gui && kind_)
        gui->RefreshServerResources(kind_);
    else if (form_)
        form_->RebuildBars();
}

// Removes the bar from every document window the application has open, not just from the one being
// customised. The tree's ID serves as the bar's name in the lookup.
void TCustomizeResourcesForm::DropBar(const std::string& barId) {
    std::vector<TDocumentForm*> forms;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TDocumentForm*>(w)) forms.push_back(f);
    // A document window embedded in another widget is not among the top-level widgets, so the
    // dialog's own one is added when the scan missed it.
    if (form_ && std::find(forms.begin(), forms.end(), form_.data()) == forms.end())
        forms.push_back(form_.data());
    // Windows without such a bar are passed over, and a bar that holds a frame stays even if its
    // name matches.
    for (TDocumentForm* f : forms)
        if (bars::Bar* bar = f->BarManager().BarByName(Q(barId)); bar && !bar->HoldsFrame())
            f->BarManager().RemoveBar(bar->Id());
}

// Makes a temporary button for the launcher, lets the bar host drag it from the command list's
// viewport, and destroys it when the drag returns. The making-drag-item flag must be up during
// creation and set-up and down again before the drag starts.
void TCustomizeResourcesForm::ProcessLauncherDrag(TProcessLauncher& launcher) {
    if (!form_ || !gestures_) return;
    bars::BarManager& manager = form_->BarManager();
    gestures_->SetMakingDragItem(true);
    auto& item = manager.CreateItem<bars::ButtonItem>();
    item.SetTag(bars::ItemTag{bars::TagKind::Launcher, Q(launcher.ID()), 0});
    item.SetAction(&GetServerAction(launcher, FormCommands::Of(*form_)));
    gestures_->SetMakingDragItem(false);
    // The ID is kept instead of the reference, because the item need not outlive the drag.
    const bars::ItemId id = item.Id();
    form_->BarHost().DragItem(id, *commands_->commands->viewport(), QCursor::pos());
    // Manager() is asked again rather than reusing the reference above: form_ may have become null
    // while the drag ran.
    if (Manager()) Manager()->DestroyItem(id);
}

// Works as ProcessLauncherDrag() does, but with a drop-down item tagged by its tree. There is no
// action here to supply the looks, so caption and image are set by hand.
void TCustomizeResourcesForm::BarDrag(TPLTree& tree) {
    if (!form_ || !gestures_) return;
    bars::BarManager& manager = form_->BarManager();
    gestures_->SetMakingDragItem(true);
    auto& item = manager.CreateItem<bars::SubItem>();
    item.SetTag(bars::ItemTag{bars::TagKind::Tree, Q(tree.ID()), 0});
    item.SetCaption(Q(tree.Caption()));
    // A tree without an image name leaves the item's image index at its default.
    if (!tree.Image().empty())
        item.SetImageIndex(form_->CommandImages().ImageIndexOf(tree.Image()));
    gestures_->SetMakingDragItem(false);
    const bars::ItemId id = item.Id();
    form_->BarHost().DragItem(id, *commands_->defaultBars->viewport(), QCursor::pos());
    if (Manager()) Manager()->DestroyItem(id);
}

QString TCustomizeResourcesForm::Categories() { return commands_->CategoryNames().join("\n"); }

// Changes the page itself: category and filter stay as set here after the rows are read. An
// unknown category returns before the filter is touched.
QString TCustomizeResourcesForm::Commands(const QString& category, const QString& filter) {
    if (!commands_->SelectCategory(category)) return "No category " + category;
    commands_->SetFilter(filter);
    return commands_->Rows().join("\n");
}

// Goes through the edit's own key handling instead of calling the page, so whatever the page does
// on Enter happens here too. A disabled filter box is reported and left unchanged.
QString TCustomizeResourcesForm::ConfirmFilter(const QString& filter) {
    tabs_->setCurrentIndex(0);
    if (!commands_->mask->isEnabled()) return "The filter is not in use";
    commands_->SetFilter(filter);
    QLineEdit* edit = commands_->mask->lineEdit();
    edit->setFocus();
    // sendEvent() delivers before it returns, so the events can live on the stack and the history
    // read afterwards already reflects the key press.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit, &press);
    QApplication::sendEvent(edit, &release);
    return FilterHistory();
}

QString TCustomizeResourcesForm::FilterHistory() {
    const QComboBox& mask = *commands_->mask;
    QStringList items;
    for (int i = 0; i < mask.count(); ++i) items << mask.itemText(i);
    return mask.currentText() + " [" + items.join(", ") + "]";
}

// Resets category and filter first, so that an earlier choice on the page cannot hide the row.
QString TCustomizeResourcesForm::CommandRowPoint(const QString& caption) {
    tabs_->setCurrentIndex(0);
    commands_->SelectCategory(kAllCategory);
    commands_->SetFilter("*");
    if (!commands_->SelectCommandRow(caption)) return {};
    QTreeWidget* list = commands_->commands;
    // visualItemRect() is in viewport coordinates. Mapping from the tree widget instead would be
    // off by the height of its header.
    const QPoint middle =
        list->viewport()->mapToGlobal(list->visualItemRect(list->currentItem()).center());
    return QString("%1,%2").arg(middle.x()).arg(middle.y());
}

// Walks the path one index at a time and gives the control that shows the last link. For "2/0" the
// first round takes link 2 of the bar; the second sees that its item is a drop-down, switches to
// that item's links and takes link 0. A missing bar, an index out of range or a step into an item
// that is no drop-down gives null.
QWidget* TCustomizeResourcesForm::LinkControl(const QString& barName, const QString& path) {
    // A waiting rebuild could replace the links, so it is done first and the indexes count what
    // the bar will really show.
    if (refreshPending_) RefreshBarsNow();
    bars::BarManager* manager = Manager();
    bars::Bar* bar = manager ? manager->BarByName(barName) : nullptr;
    if (!bar) return nullptr;
    bars::ItemLinks* links = &bar->Links();
    bars::ItemLink* link = nullptr;
    for (const QString& part : path.split('/')) {
        auto* sub = link ? dynamic_cast<bars::SubItem*>(link->Item()) : nullptr;
        if (link && !sub) return nullptr;
        if (sub) links = &sub->Links();
        const int at = part.toInt();
        if (at < 0 || at >= links->Count()) return nullptr;
        link = &links->At(at);
    }
    QWidget* control = link ? form_->BarHost().ControlOfLink(link->Id()) : nullptr;
    // A link can have a control that is not on the screen; callers need a point that can be
    // clicked, so a hidden one counts as none.
    return control && control->isVisible() ? control : nullptr;
}

// For a control 23 wide and 22 high whose corner is at 100,50 on the screen, the centre is 11,10
// inside it and the result is "111,60". LinkRect() gives "100,50,23,22" for the same control.
QString TCustomizeResourcesForm::LinkPoint(const QString& bar, const QString& index) {
    QWidget* control = LinkControl(bar, index);
    if (!control) return {};
    const QPoint middle = control->mapToGlobal(control->rect().center());
    return QString("%1,%2").arg(middle.x()).arg(middle.y());
}

QString TCustomizeResourcesForm::LinkRect(const QString& bar, const QString& index) {
    QWidget* control = LinkControl(bar, index);
    if (!control) return {};
    const QPoint at = control->mapToGlobal(QPoint(0, 0));
    return QString("%1,%2,%3,%4")
        .arg(at.x())
        .arg(at.y())
        .arg(control->width())
        .arg(control->height());
}

// Descends one caption per path part, comparing exactly, from the top-level items into the
// children of the item found before.
QString TCustomizeResourcesForm::DefaultBarsPoint(const QString& path) {
    tabs_->setCurrentIndex(0);
    if (!commands_->SelectCategory(kDefaultBarsCategory)) return {};
    QTreeWidget* tree = commands_->defaultBars;
    QTreeWidgetItem* found = nullptr;
    for (const QString& caption : path.split('/')) {
        const int count = found ? found->childCount() : tree->topLevelItemCount();
        QTreeWidgetItem* next = nullptr;
        QStringList there;
        for (int i = 0; i < count && !next; ++i) {
            QTreeWidgetItem* item = found ? found->child(i) : tree->topLevelItem(i);
            there << item->text(0);
            if (item->text(0) == caption) next = item;
        }
        // The search loop ended without a match, so the list holds every caption of this level.
        if (!next) return "No entry " + caption + " among " + there.join(", ");
        // The parent is opened as soon as a child is found in it, because an item inside a
        // collapsed parent has no visible rectangle.
        if (found) found->setExpanded(true);
        found = next;
    }
    if (!found) return {};
    tree->scrollToItem(found);
    // Lets pending layout and scrolling take effect before the item's position is read.
    QApplication::processEvents();
    const QPoint middle = tree->viewport()->mapToGlobal(tree->visualItemRect(found).center());
    return QString("%1,%2").arg(middle.x()).arg(middle.y());
}

// Does what a drag from the Commands page does, with DropItem() in place of the pointer. Bar,
// gesture handler and command are all checked before the temporary item is made, so no early
// return leaves one behind.
QString TCustomizeResourcesForm::DropCommand(const QString& caption, const QString& barName,
                                             const QString& index) {
    bars::BarManager* manager = Manager();
    bars::Bar* bar = manager ? manager->BarByName(barName) : nullptr;
    // A missing kind or gesture handler is answered with the same text as a missing bar.
    if (!bar || !kind_ || !gestures_) return "No bar " + barName;
    // The command as the Commands page lists it under "[All]".
    commands_->SelectCategory(kAllCategory);
    commands_->SetFilter("*");
    TProcessLauncher* launcher =
        commands_->SelectCommandRow(caption) ? commands_->SelectedLauncher() : nullptr;
    if (!launcher) return "No command " + caption;
    gestures_->SetMakingDragItem(true);
    auto& item = manager->CreateItem<bars::ButtonItem>();
    item.SetTag(bars::ItemTag{bars::TagKind::Launcher, Q(launcher->ID()), 0});
    item.SetAction(&GetServerAction(*launcher, FormCommands::Of(*form_)));
    gestures_->SetMakingDragItem(false);
    const bars::ItemId id = item.Id();
    const bars::DropOutcome outcome =
        form_->BarHost().Customizing().DropItem(id, &bar->Links(), index.toInt(), Qt::NoModifier);
    // The temporary item is no longer needed once the outcome is known, whatever that outcome was.
    manager->DestroyItem(id);
    return OutcomeText(outcome);
}

// Valid indexes run from 0 to one less than the number of links: a bar with three links takes "0"
// to "2". "Refused" means that the customising layer returned false for the command.
QString TCustomizeResourcesForm::DeleteLink(const QString& barName, const QString& index) {
    bars::BarManager* manager = Manager();
    bars::Bar* bar = manager ? manager->BarByName(barName) : nullptr;
    const int at = index.toInt();
    if (!bar || at < 0 || at >= bar->Links().Count()) return "No link " + index;
    return form_->BarHost().Customizing().Run(bars::CustomizeCommand::Delete, &bar->Links().At(at))
               ? "Deleted"
               : "Refused";
}

// Uses the same lookup and range check as DeleteLink(), with the separator command in place of the
// delete command.
QString TCustomizeResourcesForm::ToggleBeginGroup(const QString& barName, const QString& index) {
    bars::BarManager* manager = Manager();
    bars::Bar* bar = manager ? manager->BarByName(barName) : nullptr;
    const int at = index.toInt();
    if (!bar || at < 0 || at >= bar->Links().Count()) return "No link " + index;
    return form_->BarHost().Customizing().Run(bars::CustomizeCommand::BeginGroup,
                                              &bar->Links().At(at))
               ? "Toggled"
               : "Refused";
}

// Separates two cases that must not be mixed up: an empty index runs the command with no link,
// while an index outside the bar's links is an error and runs nothing.
QString TCustomizeResourcesForm::RunPopupEntry(bars::CustomizeCommand command,
                                               const QString& barName, const QString& index) {
    bars::BarManager* manager = Manager();
    bars::Bar* bar = manager ? manager->BarByName(barName) : nullptr;
    if (!bar) return "No bar " + barName;
    bars::ItemLink* link = nullptr;
    if (!index.isEmpty()) {
        const int at = index.toInt();
        if (at < 0 || at >= bar->Links().Count()) return "No link " + index;
        link = &bar->Links().At(at);
    }
    if (!form_->BarHost().Customizing().Run(command, link)) return "Refused";
    // Brings a rebuild requested by the command forward, so a script that gets "Done" sees the
    // changed bars.
    if (refreshPending_) RefreshBarsNow();
    return "Done";
}

QString TCustomizeResourcesForm::EditLink(const QString& bar, const QString& index) {
    return RunPopupEntry(bars::CustomizeCommand::Edit, bar, index);
}

QString TCustomizeResourcesForm::InsertDropDown(const QString& bar, const QString& index) {
    return RunPopupEntry(bars::CustomizeCommand::InsertDropDown, bar, index);
}

// Relies on Rows() listing the commands in the order of the tree's top-level items. If the current
// item has no matching row, the text ends after the tab.
QString TCustomizeResourcesForm::SelectedCommandText() const {
    const TProcessLauncher* launcher = commands_->SelectedLauncher();
    if (!launcher) return "No command selected";
    const QStringList rows = commands_->Rows();
    const int row = commands_->commands->indexOfTopLevelItem(commands_->commands->currentItem());
    return Q(launcher->ID()) + "\t" + (row >= 0 && row < rows.size() ? rows[row] : QString());
}

// Tells success by comparing the selected launcher before and after the click. A cancelled editor,
// or a disabled button whose click() does nothing, leaves the selection alone and gives
// "Cancelled".
QString TCustomizeResourcesForm::ClickNewCommand() {
    tabs_->setCurrentIndex(0);
    const TProcessLauncher* before = commands_->SelectedLauncher();
    commands_->newButton->click();
    const TProcessLauncher* after = commands_->SelectedLauncher();
    return after && after != before ? SelectedCommandText() : QString("Cancelled");
}

QString TCustomizeResourcesForm::ClickEditCommand(const QString& caption) {
    tabs_->setCurrentIndex(0);
    commands_->SelectCategory(kAllCategory);
    commands_->SetFilter("*");
    if (!commands_->SelectCommandRow(caption)) return "No command " + caption;
    // click() on a disabled button is silently ignored, so without this test a refused edit would
    // look like a finished one.
    if (!commands_->editButton->isEnabled()) return "Refused";
    commands_->editButton->click();
    return SelectedCommandText();
}

// The column arrives as text and is passed on as a number. CommitCell() answers with an empty text
// on success, and otherwise with the message that is returned here.
QString TCustomizeResourcesForm::SetShortcut(const QString& caption, const QString& column,
                                             const QString& text) {
    tabs_->setCurrentIndex(0);
    commands_->SelectCategory(kAllCategory);
    commands_->SetFilter("*");
    if (!commands_->SelectCommandRow(caption)) return "No command " + caption;
    const QString error = commands_->CommitCell(column.toInt(), text);
    return error.isEmpty() ? "Stored" : error;
}

// Gives the ID of the bar that has the focus after the click, or an empty text when none has.
QString TCustomizeResourcesForm::NewBar() {
    tabs_->setCurrentIndex(1);
    barsPage_->AddClick();
    TPLTree* bar = barsPage_->FocusedBar();
    return bar ? Q(bar->ID()) : QString();
}

// ValidateName() is given no bar, only the new name, so the right row must have the focus first.
QString TCustomizeResourcesForm::RenameBar(const QString& bar, const QString& name) {
    tabs_->setCurrentIndex(1);
    if (!barsPage_->FocusBar(bar)) return "No bar " + bar;
    const QString error = barsPage_->ValidateName(name);
    return error.isEmpty() ? "Renamed" : error;
}

QString TCustomizeResourcesForm::DeleteBar(const QString& bar) {
    tabs_->setCurrentIndex(1);
    if (!barsPage_->FocusBar(bar)) return "No bar " + bar;
    if (!barsPage_->deleteButton->isEnabled()) return "Refused";
    barsPage_->DeleteClick();
    // Looks for the bar again instead of trusting the click: if it can still be focused, the
    // deletion did not take place.
    return barsPage_->FocusBar(bar) ? "Kept" : "Deleted";
}

QString TCustomizeResourcesForm::RestoreBar(const QString& bar) {
    tabs_->setCurrentIndex(1);
    if (!barsPage_->FocusBar(bar)) return "No bar " + bar;
    // The button's enabled state is the page's own answer to whether this bar can be restored.
    if (!barsPage_->restoreButton->isEnabled()) return "Nothing to restore";
    barsPage_->RestoreClick();
    return "Restored";
}

QString TCustomizeResourcesForm::Bars() { return barsPage_->Rows().join("\n"); }

QString TCustomizeResourcesForm::BarsText() {
    if (refreshPending_) RefreshBarsNow();
    bars::BarManager* manager = Manager();
    return manager ? ResourceBarsText(*manager) : QString();
}

QString TCustomizeResourcesForm::CloseDialog() {
    close();
    return "Closed";
}

// findChild() searches descendants only, so the dialog's own name is compared separately.
QString TCustomizeResourcesForm::FontOf(const QString& name) {
    const QWidget* widget = name == objectName() ? this : findChild<QWidget*>(name);
    if (!widget) return "No widget " + name;
    // QFontInfo describes the font really used after matching, which can differ from the one the
    // widget asked for.
    const QFontInfo shown(widget->font());
    return shown.family() + " " + QString::number(shown.pointSize());
}

// Escape in a Qt dialog arrives here. Going through close() makes it take the same way as the
// Close button: closeEvent(), Finish(), then deletion.
void TCustomizeResourcesForm::reject() { close(); }

void TCustomizeResourcesForm::closeEvent(QCloseEvent* event) {
    Finish();
    event->accept();
}

// Runs its steps once, whether first called by closeEvent() or by the destructor. Dropping the
// pending flag makes a queued timer do nothing. When the document window is gone or going, the
// rest is skipped because its bars must not be touched.
void TCustomizeResourcesForm::Finish() {
    if (finished_) return;
    finished_ = true;
    // Closed by any path: a filter in use is offered again next time.
    commands_->RememberFilter();
    refreshPending_ = false;
    if (!form_ || form_->IsDestroying()) return;
    // The handler goes first, so no gesture can reach this dialog while the window leaves
    // customising mode.
    form_->BarManager().SetCustomizeHandler(nullptr);
    form_->EndCustomize();
    // A last rebuild after customising has ended, so that the bars are drawn for normal use again.
    if (IClientGUIManager* gui = GetClientGUIManager(); gui && kind_)
        gui->RefreshServerResources(kind_);
}

// Stores a factory in the setup and opens nothing itself. The factory copies the callbacks, so
// they stay valid after this function returns.
void InstallCustomizeDialog(DocumentFormSetup& setup, std::function<TInstalledServers*()> servers,
                            ProcessBrowser browseProcess, PictureChooser choosePicture) {
    // Must come before the default browser is made, since that lambda copies servers and would
    // otherwise hold an empty function.
    if (!servers) servers = [] { return CurrentInstalledServers(); };
    if (!browseProcess)
        browseProcess = [servers](QWidget*, const std::string&) -> std::optional<std::string> {
            ProcessBrowserSetup browser;
            browser.servers = servers();
            std::string chosen = RunProcessBrowser(browser);
            // The browser reports a cancelled choice as an empty text; callers expect no value in
            // that case and then keep what they have.
            if (chosen.empty()) return std::nullopt;
            return chosen;
        };
    setup.customizeDialog = [servers, browseProcess,
                             choosePicture](TDocumentForm& form) -> QWidget* {
        // Asked at each opening and not at installation, so servers that become available later
        // are found. With none, no dialog is made and null is returned.
        TInstalledServers* s = servers();
        if (!s) return nullptr;
        return new TCustomizeResourcesForm(form, *s, browseProcess, choosePicture);
    };
}

}  // namespace qev
