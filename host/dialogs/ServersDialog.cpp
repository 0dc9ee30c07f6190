/*
 * Lists the installed servers and opens a properties or an about dialog for the selected one. The
 * three entry points at the end pass their setup through Completed, so the code behind them can
 * call the hooks without testing them. TServersDialog fills its list when it is shown, and each
 * row carries a pointer to a TServerRecord that the row does not own, so the records must outlive
 * the rows. TClientListView pairs a report view with an icon view over one model and one selection
 * model, and shows one of them at a time. Selection changes lead to UpdateState, which sets the
 * status text and the menu actions.
 */
#include "host/dialogs/ServersDialog.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>

#include <algorithm>

#include "host/prefs/IniUtil.h"
#include "host/registry/InstalledServers.h"
#include "host/registry/RegistryServerDirectory.h"
#include "rtl/PathParts.h"
#include "rtl/RT_ClientServerInterface.h"
#include "rtl/TextRules.h"
#include "rtl/abi/ComPtr.h"
#include "vfs/files/ClientFileHelpers.h"

namespace qev {

namespace {

// Item data role for the record pointer, kept on the first column's item; Qt leaves the roles from
// UserRole upwards to applications.
constexpr int kRecordRole = Qt::UserRole + 1;
constexpr const char* kHostInstallFile = "QEV.INS";

QString Q(const std::string& text) { return QString::fromStdString(text); }

QImage PlainHostIcon() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(QColor(10, 36, 106));
    return image;
}

// Without a client nothing can have started, so the answer is false. Otherwise a server counts as
// started when the client hands back a module for its name; the ComPtr holds that reference just
// for the test.
bool ClientHasStarted(const std::string& name) {
    IClient* client = GetClient();
    if (!client) return false;
    ComPtr<IServerModule> module;
    client->GetServerModuleByName(module.put(), name.c_str());
    return module.get() != nullptr;
}

// Fills the empty members of its own copy and keeps those already set, so completing a setup twice
// does no harm; the nested dialogs rely on that. The servers pointer can still be null afterwards,
// and serverIcon and run may stay empty, which ServerIcon and Run allow for.
ServersDialogSetup Completed(ServersDialogSetup setup) {
    if (!setup.servers) setup.servers = CurrentInstalledServers();
    if (!setup.isStarted) setup.isStarted = ClientHasStarted;
    if (!setup.hostIcon) setup.hostIcon = PlainHostIcon;
    if (!setup.readViewStyle)
        setup.readViewStyle = [] {
            return ReadIniInteger(kWindowStatusSection, kInstallServerDlgViewStyle, 0);
        };
    if (!setup.writeViewStyle)
        setup.writeViewStyle = [](int style) {
            (void)WriteIniInteger(kWindowStatusSection, kInstallServerDlgViewStyle, style);
        };
    return setup;
}

// Asks for the icon in the server's executable and falls back to the host icon when there is no
// hook, no path or no image. It calls hostIcon untested, so the setup must have been through
// Completed.
QImage ServerIcon(const ServersDialogSetup& setup, const TServerRecord& record) {
    QImage icon;
    if (setup.serverIcon && !record.ExePath.empty()) icon = setup.serverIcon(record.ExePath);
    return icon.isNull() ? setup.hostIcon() : icon;
}

int Run(const ServersDialogSetup& setup, QDialog& dialog) {
    return setup.run ? setup.run(dialog) : RunModalDialog(dialog);
}

// The short display form, in the path's own case: on this system another case names another file.
QString ShortPath(const std::string& path) { return Q(FilePathInShort(path)); }

}  // namespace

// Gives the records in directory order, without null entries and without the host's own install
// file. Just the trimmed file name is compared, ignoring case, so a path such as System/qev.ins is
// left out too.
std::vector<TServerRecord*> ListedServers(const TInstalledServers& servers) {
    std::vector<TServerRecord*> listed;
    for (int i = 0; i < servers.ServerCount(); ++i) {
        TServerRecord* record = servers.GetServer(i);
        if (!record) continue;
        const std::string file(TrimText(NamePartAtEitherSlash(record->InstallFileName)));
        if (SameTextNoCase(file, kHostInstallFile)) continue;
        listed.push_back(record);
    }
    return listed;
}

// Strict ordering for the sort: equal rows give false both ways, as std::stable_sort requires. The
// text columns follow the user's locale.
bool ServerRowLess(int column, const TServerRecord& a, bool aStarted, const TServerRecord& b,
                   bool bStarted) {
    switch (column) {
        case 0: return Q(a.Name).localeAwareCompare(Q(b.Name)) < 0;
        case 1: return Q(a.Description).localeAwareCompare(Q(b.Description)) < 0;
        case 2: return a.StartupMode < b.StartupMode;
        // False sorts before true, so servers that are not started come first.
        default: return !aStarted && bStarted;
    }
}

// Builds both views as children of the same parent, because the icon view must take the place of
// the report view and not lie inside it.
TClientListView::TClientListView(QWidget* parent) : QTreeView(parent) {
    setObjectName("ServerListView");
    model_ = new QStandardItemModel(0, 4, this);
    model_->setHorizontalHeaderLabels({"Server", "Description", "Version", "Status"});
    // This also creates the selection model that the icon view shares below, so it has to come
    // first.
    setModel(model_);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(true);
    setIconSize(QSize(16, 16));
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    setColumnWidth(0, 80);
    setColumnWidth(1, 250);
    setColumnWidth(2, 75);
    setColumnWidth(3, 81);

    icons_ = new QListView(parent);
    icons_->setObjectName("ServerListViewIcons");
    icons_->setModel(model_);
    // Must follow setModel, which gives a view a new selection model of its own. Sharing one keeps
    // the selection when the view style changes, and lets the dialog listen to a single object.
    icons_->setSelectionModel(selectionModel());
    icons_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The icon views show the first column only: a click there selects the whole row, as the
    // report view does, so that the selected server is found whichever view is shown.
    icons_->setSelectionBehavior(QAbstractItemView::SelectRows);
    icons_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    icons_->setTabKeyNavigation(true);
    icons_->hide();
}

// The icon view is a sibling, so it does not follow by itself; both widgets have the same parent,
// which makes geometry() valid for either.
void TClientListView::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    icons_->setGeometry(geometry());
}

void TClientListView::moveEvent(QMoveEvent* event) {
    QTreeView::moveEvent(event);
    icons_->setGeometry(geometry());
}

// Appends one row of four items and passes their ownership to the model. The record is stored as a
// plain pointer and stays with its owner.
void TClientListView::AddServerItem(const QImage& icon, TServerRecord* record,
                                    const QStringList& columns) {
    QList<QStandardItem*> items;
    // Missing columns become empty texts, so that a row has four items whatever the length of the
    // list.
    for (int c = 0; c < 4; ++c) items << new QStandardItem(c < columns.size() ? columns[c] : "");
    const QPixmap pixmap = QPixmap::fromImage(icon);
    QIcon both;
    // Two sizes go into one icon, and each view picks by its icon size: 16 for the report, small
    // icon and list styles, 32 for large icons.
    both.addPixmap(pixmap.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    both.addPixmap(pixmap.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    items[0]->setIcon(both);
    items[0]->setData(QVariant::fromValue(static_cast<void*>(record)), kRecordRole);
    model_->appendRow(items);
}

// Changes texts only; the icon and the record pointer stay. A short list leaves the remaining
// cells alone, and a row that does not exist is ignored.
void TClientListView::UpdateServerItem(int row, const QStringList& columns) {
    for (int c = 0; c < 4 && c < columns.size(); ++c)
        if (QStandardItem* item = model_->item(row, c)) item->setText(columns[c]);
}

// Gives nullptr for a row outside the list.
TServerRecord* TClientListView::RecordAt(int row) const {
    const QStandardItem* item = model_->item(row, 0);
    return item ? static_cast<TServerRecord*>(item->data(kRecordRole).value<void*>()) : nullptr;
}

int TClientListView::RowCount() const { return model_->rowCount(); }

// Removes the rows instead of calling the model's clear(), which would drop the column headers as
// well.
void TClientListView::Clear() { model_->removeRows(0, model_->rowCount()); }

std::vector<int> TClientListView::SelectedRows() const {
    std::vector<int> rows;
    // A row counts only if it is selected across all its columns, which is why both views select
    // whole rows.
    for (int r = 0; r < model_->rowCount(); ++r)
        if (selectionModel()->isRowSelected(r, {})) rows.push_back(r);
    return rows;
}

// Styles are 0 large icons, 1 small icons, 2 list and 3 details. Other numbers are clamped, so a
// stored 7 becomes 3 and -1 becomes 0. Style 3 is the report view itself; the others hide it and
// show the icon view.
void TClientListView::SetViewStyle(int style) {
    style_ = std::clamp(style, 0, 3);
    if (style_ == 3) {
        icons_->hide();
        show();
        return;
    }
    icons_->setViewMode(style_ == 2 ? QListView::ListMode : QListView::IconMode);
    if (style_ == 1) icons_->setFlow(QListView::LeftToRight);
    icons_->setIconSize(style_ == 0 ? QSize(32, 32) : QSize(16, 16));
    // Qt holds back resize and move events while a widget is hidden, so resizeEvent and moveEvent
    // may not have run yet; the place is copied here directly.
    icons_->setGeometry(geometry());
    hide();
    icons_->show();
}

// The setup is completed into the member before anything else, since the handlers and the list
// filling use its hooks directly. The list stays empty until showEvent.
TServersDialog::TServersDialog(const ServersDialogSetup& setup, QWidget* owner)
    : QDialog(owner), setup_(Completed(setup)) {
    setObjectName("ServersDialog");
    setWindowTitle("EDA Servers");
    resize(576, 442);
    setSizeGripEnabled(true);
    setAcceptDrops(true);

    auto* intro = new QLabel(
        "The following Servers are currently installed in Veltrana. Use the Menu options to "
        "obtain more information about the installed servers.",
        this);
    intro->setWordWrap(true);
    intro->setGeometry(8, 8, 560, 32);

    list_ = new TClientListView(this);
    list_->setGeometry(8, 46, 560, 344);

    (new QLabel("Status:", this))->setGeometry(8, 404, 44, 16);
    status_ = new QLabel(this);
    status_->setObjectName("Status");
    status_->setGeometry(56, 404, 330, 16);

    menuButton_ = new QPushButton("&Menu", this);
    menuButton_->setObjectName("ServerMenuBtn");
    menuButton_->setGeometry(400, 400, 80, 25);
    auto* close = new QPushButton("Close", this);
    close->setObjectName("Close");
    close->setDefault(true);
    close->setGeometry(488, 400, 80, 25);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    menu_ = new QMenu(this);
    menu_->setObjectName("ServerPopupMenu");
    about_ = menu_->addAction("&About...");
    about_->setObjectName("About1");
    properties_ = menu_->addAction("&Properties...");
    properties_->setObjectName("Properties1");
    menu_->addSeparator();
    QMenu* view = menu_->addMenu("&View");
    view->setObjectName("View1");
    // The position in this table is the style number given to SetViewStyle, so the order must
    // match the styles there.
    const std::pair<const char*, const char*> styles[4] = {{"LargeIcon1", "Lar&ge Icon"},
                                                           {"SmallIcon1", "S&mall Icon"},
                                                           {"List1", "&List"},
                                                           {"Detail1", "&Details"}};
    for (int style = 0; style < 4; ++style) {
        QAction* action = view->addAction(styles[style].second);
        action->setObjectName(styles[style].first);
        connect(action, &QAction::triggered, this, [this, style] { SetViewStyle(style); });
    }
    connect(about_, &QAction::triggered, this, [this] { HandleAbout(); });
    connect(properties_, &QAction::triggered, this, [this] { HandleConfigure(); });
    connect(menuButton_, &QPushButton::clicked, this, [this] {
        // popup() returns at once, unlike exec(), so UpdateState still runs while the menu is open
        // and brings its actions in line with the selection.
        menu_->popup(menuButton_->mapToGlobal(QPoint(0, 0)));
        UpdateState();
    });

    // Both views get the same handlers, as either may be the visible one.
    for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(list_),
                                 static_cast<QAbstractItemView*>(list_->IconView())}) {
        v->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(v, &QWidget::customContextMenuRequested, this,
                [this, v](QPoint at) { menu_->popup(v->viewport()->mapToGlobal(at)); });
        connect(v, &QAbstractItemView::doubleClicked, this, [this] { HandleConfigure(); });
        connect(v, &QAbstractItemView::clicked, this, [this] { UpdateState(); });
    }
    // One connection covers both views, because they share this selection model.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateState(); });
    connect(list_->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { SortByColumn(column); });
    UpdateState();
}

void TServersDialog::SetViewStyle(int style) { list_->SetViewStyle(style); }

bool TServersDialog::Started(const TServerRecord& record) const {
    return setup_.isStarted(record.Name);
}

QStringList TServersDialog::Columns(TServerRecord& record) const {
    return {Q(record.Name), Q(record.Description), Q(record.Version),
            Started(record) ? "Started" : "Not Started"};
}

// Gives a record only when exactly one row is selected; none or several give nullptr, which the
// callers take as nothing to act on.
TServerRecord* TServersDialog::SelectedRecord() const {
    const std::vector<int> rows = list_->SelectedRows();
    return rows.size() == 1 ? list_->RecordAt(rows.front()) : nullptr;
}

// Replaces all rows and restores the selection by server name, since row numbers change with the
// order. The rows must hold no null records, because the names are read straight from them.
void TServersDialog::Rebuild(const std::vector<TServerRecord*>& rows,
                             const std::string& selectedName) {
    // Clearing and selecting again would call UpdateState for half-built lists. With the signals
    // blocked, the callers have to call it themselves afterwards.
    const QSignalBlocker block(list_->selectionModel());
    list_->Clear();
    for (TServerRecord* record : rows)
        list_->AddServerItem(ServerIcon(setup_, *record), record, Columns(*record));
    for (int r = 0; r < list_->RowCount(); ++r)
        if (list_->RecordAt(r)->Name == selectedName)
            list_->selectionModel()->setCurrentIndex(
                list_->Model()->index(r, 0),
                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Copies the selected name before the rows are removed, so a refill keeps the selection if that
// server is still listed. Without a server directory, or where IsWindowsNT() is false, the list
// becomes empty.
void TServersDialog::FillServerList() {
    const TServerRecord* selected = SelectedRecord();
    const std::string name = selected ? selected->Name : std::string();
    std::vector<TServerRecord*> rows;
    if (setup_.servers && IsWindowsNT()) rows = ListedServers(*setup_.servers);
    Rebuild(rows, name);
}

// Sorts the records now in the list, not the directory, and rebuilds the rows from them. The order
// is ascending, and equal rows keep their present order, so sorting by name and then by status
// leaves the names ordered within each status.
void TServersDialog::SortByColumn(int column) {
    std::vector<TServerRecord*> rows;
    for (int r = 0; r < list_->RowCount(); ++r) rows.push_back(list_->RecordAt(r));
    std::stable_sort(rows.begin(), rows.end(), [&](TServerRecord* a, TServerRecord* b) {
        // Started is asked for both records at each comparison, whichever column is sorted, so
        // isStarted should be quick and must not change its answer during a sort.
        return ServerRowLess(column, *a, Started(*a), *b, Started(*b));
    });
    const TServerRecord* selected = SelectedRecord();
    Rebuild(rows, selected ? selected->Name : std::string());
    UpdateState();
}

// The first row is selected in directory order and the sort by name comes after. The selection
// follows the server: with Sch before PCB in the directory, Sch is selected and then ends up in
// the second row.
void TServersDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FillServerList();
    if (list_->RowCount() > 0)
        list_->selectionModel()->setCurrentIndex(
            list_->Model()->index(0, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    UpdateState();
    SortByColumn(0);
}

// Qt's accept and reject both end here. The flag is set first, so selection signals arriving while
// the dialog closes no longer touch the status text, the actions or the focus.
void TServersDialog::done(int result) {
    closing_ = true;
    setAcceptDrops(false);
    QDialog::done(result);
}

// Starts from the state for no selection and adds to it: exactly one row enables both actions and
// shows the description, while several rows leave the actions disabled and the status empty.
void TServersDialog::UpdateState() {
    if (closing_) return;
    status_->clear();
    about_->setEnabled(false);
    properties_->setEnabled(false);
    const std::vector<int> rows = list_->SelectedRows();
    if (rows.empty()) return;
    if (rows.size() == 1) {
        about_->setEnabled(true);
        properties_->setEnabled(true);
        if (const TServerRecord* record = list_->RecordAt(rows.front()))
            status_->setText(Q(record->Description));
    }
    (list_->isVisible() ? static_cast<QWidget*>(list_) : list_->IconView())->setFocus();
    repaint();
}

// Passes the dialog's own setup on, so the properties dialog uses the same directory and modal
// runner. The row's texts are taken from the record again only after that dialog was accepted.
void TServersDialog::HandleConfigure() {
    TServerRecord* record = SelectedRecord();
    if (!record) return;
    if (ShowServerProperties(this, record->Name, setup_)) {
        const std::vector<int> rows = list_->SelectedRows();
        if (rows.size() == 1) list_->UpdateServerItem(rows.front(), Columns(*record));
    }
    UpdateState();
}

void TServersDialog::HandleAbout() {
    if (TServerRecord* record = SelectedRecord()) ShowServerAbout(this, *record, setup_);
}

// Shows one record and keeps a reference to it, so the record must outlive the dialog. The
// start-up mode is the only thing written back, and only by the Close button.
TConfigureServer::TConfigureServer(TServerRecord& record, QWidget* owner)
    : TServerDialog(owner), record_(record) {
    setObjectName("ConfigureServer");
    setWindowTitle("Server");
    setFixedSize(420, 420);
    pages_ = new QTabWidget(this);
    pages_->setObjectName("PageControl");
    pages_->setGeometry(8, 8, 404, 370);

    // The two pages are built without a parent; addTab below hands them to the tab widget, which
    // then owns them.
    auto* properties = new QWidget;
    auto* startup = new QGroupBox("Start Up", properties);
    startup->setObjectName("StartupGroup");
    startup->setGeometry(8, 8, 120, 70);
    automatic_ = new QRadioButton("&Automatic", startup);
    automatic_->setObjectName("Automatic");
    automatic_->setGeometry(8, 20, 100, 20);
    onDemand_ = new QRadioButton("&On Demand", startup);
    onDemand_->setObjectName("OnDemand");
    onDemand_->setGeometry(8, 42, 100, 20);
    auto* startupText = new QLabel(
        "If the Start Up state is Automatic the server will be started when you launch Zelvin. "
        "If it is On Demand it will be started when a document requires that server.",
        properties);
    startupText->setWordWrap(true);
    startupText->setGeometry(136, 8, 256, 70);
    auto* reset = new QPushButton("&Default", properties);
    reset->setObjectName("Default");
    reset->setEnabled(false);
    reset->setGeometry(8, 90, 120, 25);
    auto* resetText = new QLabel(
        "Pressing the Default button will reset all of the resources for this server back to "
        "their defaults. All customization of the default resources will be lost. User created "
        "resources will not be affected.",
        properties);
    resetText->setWordWrap(true);
    resetText->setGeometry(136, 86, 256, 70);
    auto* editors = new QGroupBox("Document Editors", properties);
    editors->setGeometry(8, 160, 384, 90);
    kinds_ = new QListWidget(editors);
    kinds_->setObjectName("WindowsKindList");
    kinds_->setGeometry(8, 20, 368, 62);
    auto* information = new QGroupBox("Server Information", properties);
    information->setGeometry(8, 256, 384, 80);
    info_ = new QLabel(information);
    info_->setObjectName("ServerInfo");
    // Plain text keeps names and paths that contain markup characters from being read as rich
    // text.
    info_->setTextFormat(Qt::PlainText);
    info_->setGeometry(8, 18, 368, 56);

    auto* processes = new QWidget;
    (new QLabel("Below is a list of all the processes provided by this server.", processes))
        ->setGeometry(8, 8, 384, 16);
    commands_ = new QListWidget(processes);
    commands_->setObjectName("CommandList");
    commands_->setGeometry(8, 28, 384, 306);
    pages_->addTab(properties, "Properties");
    pages_->addTab(processes, "Processes");
    pages_->setCurrentIndex(1);

    auto* close = new QPushButton("Close", this);
    close->setObjectName("Close");
    close->setDefault(true);
    close->setGeometry(332, 386, 80, 25);
    auto* group = new QButtonGroup(this);
    // The button ids are the values stored in StartupMode: 0 for automatic, 1 for on demand.
    group->addButton(automatic_, 0);
    group->addButton(onDemand_, 1);
    connect(close, &QPushButton::clicked, this, [this, group] {
        // checkedId() is -1 when no button is checked, and then the mode is left alone. Leaving
        // the dialog by Escape skips this handler, so the record stays unchanged.
        if (group->checkedId() >= 0)
            record_.StartupMode = static_cast<std::uint8_t>(group->checkedId());
        accept();
    });

    for (int i = 0; i < record.WindowKindCount(); ++i)
        if (TServerWindowKind* kind = record.WindowKind(i))
            kinds_->addItem(Q(kind->Name + " - " + kind->Description));
    (record.StartupMode == 0 ? automatic_ : onDemand_)->setChecked(true);
    for (int i = 0; i < record.ProcessCount(); ++i)
        if (TServerProcess* process = record.Process(i)) commands_->addItem(Q(process->Name()));
    info_->setText("Server Name: " + Q(record.Name) +
                   "\nServer Module: " + ShortPath(record.ExePath) +
                   "\nIns File: " + ShortPath(record.InstallFileName));
}

// Copies the texts and the icon into labels while it is built and keeps no reference to the
// record.
TAboutServer::TAboutServer(TServerRecord& record, QImage icon, QWidget* owner)
    : TServerDialog(owner), icon_(std::move(icon)) {
    setObjectName("AboutServer");
    setWindowTitle("About");
    setFixedSize(360, 220);
    auto* group = new QGroupBox("Information", this);
    group->setGeometry(8, 8, 344, 170);
    auto* iconBox = new QLabel(group);
    iconBox->setObjectName("Icon");
    iconBox->setGeometry(12, 20, 36, 40);
    iconBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Uses the member, because the parameter of the same purpose was moved from in the initializer
    // list.
    iconBox->setPixmap(QPixmap::fromImage(icon_.scaled(32, 32)));
    // Makes one wrapped text line at a fixed left edge to the right of the icon; the group box
    // owns the label.
    const auto label = [group](const char* name, const std::string& text, int y, int height) {
        auto* l = new QLabel(Q(text), group);
        l->setObjectName(name);
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        l->setGeometry(60, y, 272, height);
        return l;
    };
    label("Name", record.Description, 20, 16);
    label("Version", record.Version, 40, 16);
    label("Date", record.Date, 60, 16);
    label("Info", record.HelpAboutInfo, 80, 40);
    label("CopyRight", record.Copyright, 124, 40);
    auto* ok = new QPushButton("Close", this);
    ok->setObjectName("OK");
    ok->setDefault(true);
    ok->setGeometry(272, 186, 80, 25);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// The result is true when the dialog was accepted with Close and false when it was dismissed, for
// example with Escape.
bool RunServersDialog(const ServersDialogSetup& given) {
    const ServersDialogSetup setup = Completed(given);
    TServersDialog dialog(setup, reinterpret_cast<QWidget*>(GetMainWindowHandle()));
    dialog.SetViewStyle(setup.readViewStyle());
    // Stores the view style on leaving the function, even by an exception. It is declared last and
    // so destroyed first, while the dialog and the setup it refers to still exist.
    struct StoreStyle {
        const ServersDialogSetup& setup;
        TServersDialog& dialog;
        ~StoreStyle() { setup.writeViewStyle(dialog.ViewStyle()); }
    } store{setup, dialog};
    return Run(setup, dialog) == QDialog::Accepted;
}

// Finds the record by name in the directory. False means either that there is no such server, in
// which case no dialog appears, or that the dialog was dismissed.
bool ShowServerProperties(QWidget* owner, const std::string& serverName,
                          const ServersDialogSetup& given) {
    const ServersDialogSetup setup = Completed(given);
    TServerRecord* record = setup.servers ? setup.servers->FindServer(serverName) : nullptr;
    if (!record) return false;
    TConfigureServer dialog(*record, owner);
    return Run(setup, dialog) == QDialog::Accepted;
}

bool ShowServerAbout(QWidget* owner, TServerRecord& record, const ServersDialogSetup& given) {
    // Completed first, because ServerIcon may need the host icon.
    const ServersDialogSetup setup = Completed(given);
    TAboutServer dialog(record, ServerIcon(setup, record), owner);
    return Run(setup, dialog) == QDialog::Accepted;
}

}  // namespace qev
