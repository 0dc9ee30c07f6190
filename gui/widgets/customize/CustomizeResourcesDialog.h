// The customisation dialog of one window kind: while it is open, the document window that
// opened it is in customising mode and every gesture on its bars changes the resource trees
// behind them (recorded as the user's update records for the installed trees). It has the
// Commands page and the Bars page; it stays on top, modeless, until closed, and at most one is
// open in the program.
#pragma once

#include <QPointer>

#include <functional>
#include <memory>
#include <string>

#include "gui/widgets/customize/EditProcessLauncherDialog.h"
#include "rtl/dialogs/Rt_forms.h"

class QPushButton;
class QTabWidget;

namespace qev {

class CustomizeGestures;
class TDocumentForm;
class TFrame_ProcessLauncherList;
class TFrame_ToolBars;
class TInstalledServers;
class TPLTree;
class TProcessLauncher;
class TServerWindowKind;
struct DocumentFormSetup;

namespace bars {
class BarManager;
enum class CustomizeCommand : int;
}  // namespace bars

class TCustomizeResourcesForm final : public TServerDialog {
    Q_OBJECT
public:
    TCustomizeResourcesForm(TDocumentForm& form, TInstalledServers& servers,
                            ProcessBrowser browseProcess = {}, PictureChooser choosePicture = {});
    ~TCustomizeResourcesForm() override;

    [[nodiscard]] TFrame_ProcessLauncherList& CommandsPage() const { return *commands_; }
    [[nodiscard]] TFrame_ToolBars& BarsPage() const { return *barsPage_; }
    [[nodiscard]] TServerWindowKind* Kind() const { return kind_; }

    // The handlers of the Commands page's two drag events: the bar layer drags a temporary
    // item as if from this window.
    void ProcessLauncherDrag(TProcessLauncher& launcher);
    void BarDrag(TPLTree& tree);

    // The gestures, as the dialog's controls and the bar layer run them, by name: for scripts
    // that drive the dialog without a pointer. Each gives what it did, or why not.
    Q_INVOKABLE QString Categories();
    Q_INVOKABLE QString Commands(const QString& category, const QString& filter);
    // Types the filter into the Commands page and presses Enter in it; gives FilterHistory().
    Q_INVOKABLE QString ConfirmFilter(const QString& filter);
    // The filter's text and its drop-down list: "text [first, second, ...]".
    Q_INVOKABLE QString FilterHistory();
    // The screen point ("x,y") at the middle of the command's row in "[All]"; empty when the
    // command is not listed.
    Q_INVOKABLE QString CommandRowPoint(const QString& caption);
    // The screen point at the middle of the link at index of the named bar; empty when there
    // is no such link on the screen. "2/0" is the first link in the drop-down of the third
    // (shown while that drop-down is open).
    Q_INVOKABLE QString LinkPoint(const QString& bar, const QString& index);
    // The link's screen rectangle as "x,y,width,height"; empty as above.
    Q_INVOKABLE QString LinkRect(const QString& bar, const QString& index);
    // The screen point at the middle of the default-bars tree's entry at path (captions
    // without "&", separated by "/", the kind's name first), the tree brought to the front;
    // "No entry ..." when there is no such entry.
    Q_INVOKABLE QString DefaultBarsPoint(const QString& path);
    // Drops the command with that caption where the bar layer's drag would have, at index of
    // the named bar's links.
    Q_INVOKABLE QString DropCommand(const QString& caption, const QString& bar,
                                    const QString& index);
    Q_INVOKABLE QString DeleteLink(const QString& bar, const QString& index);
    Q_INVOKABLE QString ToggleBeginGroup(const QString& bar, const QString& index);
    // "Edit..." and "Insert Drop Down..." of the pop-up menu on the link at index of the named
    // bar; an empty index is the bar's empty part (no link).
    Q_INVOKABLE QString EditLink(const QString& bar, const QString& index);
    Q_INVOKABLE QString InsertDropDown(const QString& bar, const QString& index);
    // The Commands page's "New..." and "Edit..." (on the command with that caption): the
    // selected command's ID and row after the editor closed ("ID\tcaption\tshortcut\t
    // alternative"), or why nothing was done.
    Q_INVOKABLE QString ClickNewCommand();
    Q_INVOKABLE QString ClickEditCommand(const QString& caption);
    Q_INVOKABLE QString SetShortcut(const QString& caption, const QString& column,
                                    const QString& text);
    Q_INVOKABLE QString NewBar();
    Q_INVOKABLE QString RenameBar(const QString& bar, const QString& name);
    Q_INVOKABLE QString DeleteBar(const QString& bar);
    Q_INVOKABLE QString RestoreBar(const QString& bar);
    Q_INVOKABLE QString Bars();
    Q_INVOKABLE QString BarsText();
    Q_INVOKABLE QString CloseDialog();
    // The face and point size the named widget of the dialog (or the dialog) draws its text in.
    Q_INVOKABLE QString FontOf(const QString& name);

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void RefreshCommands();
    // The kind's bars in every window, built again once control is back in the event loop.
    void RefreshBarsSoon();
    void RefreshBarsNow();
    void DropBar(const std::string& barId);
    void Finish();
    [[nodiscard]] bars::BarManager* Manager() const;
    // Runs an entry of the pop-up menu on the link at index of the bar ("" for none).
    QString RunPopupEntry(bars::CustomizeCommand command, const QString& bar, const QString& index);
    [[nodiscard]] QString SelectedCommandText() const;
    [[nodiscard]] QWidget* LinkControl(const QString& bar, const QString& index);

    QPointer<TDocumentForm> form_;
    TInstalledServers& servers_;
    TServerWindowKind* kind_ = nullptr;
    std::unique_ptr<CustomizeGestures> gestures_;
    QTabWidget* tabs_;
    TFrame_ProcessLauncherList* commands_;
    TFrame_ToolBars* barsPage_;
    QPushButton* closeButton_;
    bool refreshPending_ = false;
    bool finished_ = false;
};

// The visible resource bars of a manager in their text form, one line each in the order of the
// bars' names: the bar's name, "=", and its caption with its items.
[[nodiscard]] QString ResourceBarsText(const bars::BarManager& manager);

// Makes the document windows built with setup open the customisation dialog. servers: the
// installed servers (nullptr while there are none); empty: the program's. browseProcess: what the
// command editor's "Browse..." runs; empty: the program's process browser. choosePicture: the
// editors' picture-open dialog; empty: the platform's.
void InstallCustomizeDialog(DocumentFormSetup& setup,
                            std::function<TInstalledServers*()> servers = {},
                            ProcessBrowser browseProcess = {}, PictureChooser choosePicture = {});

}  // namespace qev
