// The servers dialog: every installed server (except the host itself) with its icon,
// description, version and whether it is started; each server's about box and its properties,
// where the start-up mode is chosen. The mode is kept in the server's record and so in the
// resource allocation file the registry writes at shut-down.
#pragma once

#include <QDialog>
#include <QImage>
#include <QTreeView>

#include <functional>
#include <string>
#include <vector>

#include "rtl/dialogs/ModalRun.h"
#include "rtl/dialogs/Rt_forms.h"

class QAction;
class QButtonGroup;
class QLabel;
class QListView;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTabWidget;

namespace qev {

class TInstalledServers;
class TServerRecord;

// What the servers dialogs need from the running program.
struct ServersDialogSetup {
    // nullptr: the registry of the running program.
    TInstalledServers* servers = nullptr;
    // Whether the server has been started; empty: the client's modules are asked.
    std::function<bool(const std::string& serverName)> isStarted;
    // The icon of a server's library file; a null image gives the host's icon. Empty: none.
    std::function<QImage(const std::string& libraryFile)> serverIcon;
    // The host's own icon; empty: a plain one.
    std::function<QImage()> hostIcon;
    // empty: the program's modal runner.
    ModalRunner run;
    // The view style kept between uses; empty: the INI file's "Window Status" value.
    std::function<int()> readViewStyle;
    std::function<void(int style)> writeViewStyle;
};

// The servers the dialog lists, in registry order: all but the one whose install file is the
// host's own "QEV.INS".
[[nodiscard]] std::vector<TServerRecord*> ListedServers(const TInstalledServers& servers);
// The order of the dialog's columns: 0 name, 1 description (both by the locale, case-sensitive),
// 2 start-up mode (automatic first), 3 state (not started first).
[[nodiscard]] bool ServerRowLess(int column, const TServerRecord& a, bool aStarted,
                                 const TServerRecord& b, bool bStarted);

// The server list: a report view whose model an icon view shares for the other view styles.
// Each row's data is its server record. It keeps the Tab key for itself.
class TClientListView final : public QTreeView {
    Q_OBJECT
public:
    explicit TClientListView(QWidget* parent);

    // Adds a row for the record with the icon (the host's when null).
    void AddServerItem(const QImage& icon, TServerRecord* record, const QStringList& columns);
    void UpdateServerItem(int row, const QStringList& columns);
    [[nodiscard]] TServerRecord* RecordAt(int row) const;
    [[nodiscard]] int RowCount() const;
    void Clear();
    [[nodiscard]] std::vector<int> SelectedRows() const;
    // 0 large icons, 1 small icons, 2 list, 3 report.
    void SetViewStyle(int style);
    [[nodiscard]] int ViewStyle() const { return style_; }
    [[nodiscard]] QListView* IconView() const { return icons_; }
    [[nodiscard]] QStandardItemModel* Model() const { return model_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    QStandardItemModel* model_;
    QListView* icons_;
    int style_ = 3;
};

class TServersDialog final : public QDialog {
    Q_OBJECT
public:
    explicit TServersDialog(const ServersDialogSetup& setup, QWidget* owner = nullptr);

    [[nodiscard]] TClientListView* ServerListView() const { return list_; }
    [[nodiscard]] QLabel* Status() const { return status_; }
    [[nodiscard]] QAction* About1() const { return about_; }
    [[nodiscard]] QAction* Properties1() const { return properties_; }
    [[nodiscard]] QMenu* ServerPopupMenu() const { return menu_; }
    [[nodiscard]] int ViewStyle() const { return list_->ViewStyle(); }
    void SetViewStyle(int style);

    void FillServerList();
    void UpdateState();
    void SortByColumn(int column);
    void HandleConfigure();
    void HandleAbout();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    [[nodiscard]] QStringList Columns(TServerRecord& record) const;
    [[nodiscard]] bool Started(const TServerRecord& record) const;
    [[nodiscard]] TServerRecord* SelectedRecord() const;
    void Rebuild(const std::vector<TServerRecord*>& rows, const std::string& selectedName);

    ServersDialogSetup setup_;
    TClientListView* list_;
    QLabel* status_;
    QPushButton* menuButton_;
    QMenu* menu_;
    QAction* about_;
    QAction* properties_;
    bool closing_ = false;
};

class TConfigureServer final : public TServerDialog {
    Q_OBJECT
public:
    TConfigureServer(TServerRecord& record, QWidget* owner);

    [[nodiscard]] QTabWidget* Pages() const { return pages_; }
    [[nodiscard]] QRadioButton* Automatic() const { return automatic_; }
    [[nodiscard]] QRadioButton* OnDemand() const { return onDemand_; }
    [[nodiscard]] QListWidget* WindowsKindList() const { return kinds_; }
    [[nodiscard]] QListWidget* CommandList() const { return commands_; }
    [[nodiscard]] QLabel* ServerInfo() const { return info_; }

private:
    TServerRecord& record_;
    QTabWidget* pages_;
    QRadioButton* automatic_;
    QRadioButton* onDemand_;
    QListWidget* kinds_;
    QListWidget* commands_;
    QLabel* info_;
};

class TAboutServer final : public TServerDialog {
    Q_OBJECT
public:
    TAboutServer(TServerRecord& record, QImage icon, QWidget* owner);

private:
    QImage icon_;
};

// Runs the servers dialog modally over the program's main window with the stored view style,
// stores the style afterwards; true when it closed with "Close".
bool RunServersDialog(const ServersDialogSetup& setup = {});
// The properties of the server of that name; nothing (false) when it is not registered.
bool ShowServerProperties(QWidget* owner, const std::string& serverName,
                          const ServersDialogSetup& setup = {});
bool ShowServerAbout(QWidget* owner, TServerRecord& record, const ServersDialogSetup& setup = {});

}  // namespace qev
