/*
 * Lists the processes declared by the installed servers and lets the user pick one.
 * RunProcessBrowser chooses the registry, memory and help action, runs the dialog and writes the
 * choices back after OK. Inside the dialog, showing it or changing the filter or server leads to
 * FillProcessList, which asks BrowserProcesses for the matches, while selecting a row refreshes
 * the buttons and description. The help functions turn a process id into a file and context, with
 * 0 meaning no help.
 */
#include "host/dialogs/ProcessBrowser.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>

#include "host/registry/InstalledServers.h"
#include "host/registry/RegistryServerDirectory.h"
#include "rtl/Rt_Util.h"
#include "rtl/TWildCard.h"
#include "rtl/TextRules.h"
#include "rtl/help/HelpServices.h"
#include "rtl/help/HelpTopics.h"
#include "rtl/help/HelpViewer.h"

namespace qev {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QLabel* Caption(QWidget* parent, const char* text, QRect where) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(where);
    return label;
}

}  // namespace

// The static object is made on the first call and shared by later callers, so a change through the
// reference is seen by the next browser.
ProcessBrowserMemory& ProgramProcessBrowserMemory() {
    static ProcessBrowserMemory memory;
    return memory;
}

// A process without an owner gives an id that starts with the colon, such as ":Open".
std::string ProcessIdOf(const TServerProcess& process) {
    const std::string server = process.Owner() ? process.Owner()->Name : std::string();
    return server + ":" + process.Name();
}

std::vector<TServerProcess*> BrowserProcesses(const TInstalledServers& servers,
                                              std::string_view serverChoice,
                                              std::string_view filter) {
    std::vector<TServerProcess*> found;
    // "All" is compared exactly, case included; another choice is compared with the server names
    // by SameTrimmedText.
    const bool all = serverChoice == kAllServers;
    // The filter "open" becomes "*open*", and an empty one becomes "**", which leaves the names
    // unrestricted. The mask is tested against the process name alone, not the server part of the
    // id.
    const std::string mask = "*" + std::string(filter) + "*";
    for (int i = 0; i < servers.ServerCount(); ++i) {
        TServerRecord* record = servers.GetServer(i);
        if (!record || !(all || SameTrimmedText(serverChoice, record->Name))) continue;
        for (int p = 0; p < record->ProcessCount(); ++p)
            if (TServerProcess* process = record->Process(p);
                process && MatchesMask(mask, process->Name()))
                found.push_back(process);
    }
    return found;
}

// Builds the text from the id, the summary if there is one, and a line per parameter. A parameter
// "Mode" with the choices "A" and "B" gives the line "Mode = A, B".
std::string ProcessDeclaration(const TInstalledServers& servers, const std::string& processId) {
    const TServerProcess* process = servers.FindProcess(TrimText(processId));
    if (!process) return {};
    std::string text = ProcessIdOf(*process);
    if (!process->LongSummary.empty()) text += "\n" + process->LongSummary;
    if (process->ParameterCount() == 0) return text + "\n\nIt takes no parameters.";
    text += "\n\nParameters:";
    for (int i = 0; i < process->ParameterCount(); ++i) {
        text += "\n" + process->ParameterName(i);
        const TServerProcessParameter* parameter = process->Parameter(i);
        // The name is already written, so a parameter without a record or choices still gets its
        // line.
        if (!parameter || parameter->Choices().empty()) continue;
        std::string choices;
        for (const std::string& choice : parameter->Choices())
            choices += (choices.empty() ? "" : ", ") + choice;
        text += " = " + choices;
    }
    return text;
}

int FindProcessHelpContext(const TInstalledServers& servers, const std::string& processId,
                           std::string& helpFile, const HelpEnvironment& env) {
    helpFile.clear();
    TServerProcess* process = servers.FindProcess(processId);
    if (!process) return 0;
    // Only the name part counts: a name in an install file cannot reach outside the Help folder.
    helpFile = HelpFolderFile(env.programFolder, process->HelpFileName);
    std::error_code error;
    // The error argument makes a path that cannot be examined count as no file instead of
    // throwing. The path stays in helpFile although the result is 0, so callers must test the
    // result and not the text.
    if (helpFile.empty() || !std::filesystem::is_regular_file(helpFile, error)) return 0;
    return FindHelpContextByTopic(LauncherHelpTopic(processId), helpFile, env);
}

void ShowProcessHelp(const TInstalledServers& servers, const std::string& processId,
                     const HelpEnvironment& env, HelpViewer& viewer) {
    if (processId.empty()) return;
    std::string helpFile;
    if (const int context = FindProcessHelpContext(servers, processId, helpFile, env))
        viewer.ShowTopic(helpFile, context);
    else
        ShowErrorMessage("No help available for this process.");
}

// Builds the controls and connections, but the server and process lists stay empty until
// showEvent. The registry is kept by reference and must outlive the dialog, while the memory is
// copied, so nothing done here reaches the caller's memory.
TCommandBrowser::TCommandBrowser(const TInstalledServers& servers,
                                 const ProcessBrowserMemory& memory,
                                 std::function<void(const std::string& processId)> help)
    : registry_(servers), memory_(memory) {
    setObjectName("CommandBrowser");
    setWindowTitle("Process Browser");
    setFixedSize(488, 327);

    Caption(this, "Filter:", {8, 12, 60, 16});
    filter_ = new QLineEdit(this);
    filter_->setObjectName("ebFilter");
    filter_->setGeometry(72, 8, 320, 22);

    processes_ = new QListWidget(this);
    processes_->setObjectName("lbProcesses");
    processes_->setGeometry(8, 38, 384, 186);

    Caption(this, "Show processes for:", {8, 234, 120, 16});
    servers_ = new QComboBox(this);
    servers_->setObjectName("cbServers");
    servers_->setEditable(false);
    servers_->setGeometry(132, 230, 260, 22);

    info_ = new QPushButton("&Info", this);
    info_->setObjectName("InfoButton");
    info_->setGeometry(404, 38, 75, 25);

    Caption(this, "Description:", {8, 262, 120, 16});
    description_ = new QLabel(this);
    description_->setObjectName("Comp_Description");
    description_->setWordWrap(true);
    // Plain text keeps any markup in a summary from being interpreted.
    description_->setTextFormat(Qt::PlainText);
    description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    description_->setGeometry(8, 280, 384, 40);

    ok_ = new QPushButton("OK", this);
    ok_->setObjectName("butOK");
    ok_->setGeometry(404, 8, 75, 25);
    ok_->setDefault(true);
    cancel_ = new QPushButton("Cancel", this);
    cancel_->setObjectName("CloseButton");
    cancel_->setGeometry(404, 294, 75, 25);

    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(info_, &QPushButton::clicked, this, [this, help = std::move(help)] {
        if (help) help(SelectedProcess());
    });
    connect(filter_, &QLineEdit::textChanged, this, [this] { FillProcessList(); });
    connect(servers_, &QComboBox::currentIndexChanged, this, [this] { FillProcessList(); });
    connect(processes_, &QListWidget::itemClicked, this, [this] {
        UpdateButtons();
        ShowDescription();
    });
    // Moving with the keyboard raises no click, and clicking the current row changes no row, so
    // both signals are connected to the same updates.
    connect(processes_, &QListWidget::currentRowChanged, this, [this] {
        UpdateButtons();
        ShowDescription();
    });
    connect(processes_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    filter_->setFocus();
}

// The current item can be unselected in a list widget, so both conditions are needed before its
// text counts as a choice.
std::string TCommandBrowser::SelectedProcess() const {
    const QListWidgetItem* item = processes_->currentItem();
    return item && item->isSelected() ? item->text().toStdString() : std::string();
}

void TCommandBrowser::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Without the blockers, clearing and refilling the combo box and setting the filter would each
    // rebuild the process list. It is filled once below, when both values are in place.
    const QSignalBlocker blockServers(servers_), blockFilter(filter_);
    servers_->clear();
    servers_->addItem(kAllServers);
    for (int i = 0; i < registry_.ServerCount(); ++i)
        if (TServerRecord* record = registry_.GetServer(i)) servers_->addItem(Q(record->Name));
    description_->clear();
    // A remembered server that is no longer installed gives index -1, which leaves the combo box
    // without a choice and not on "All".
    servers_->setCurrentIndex(servers_->findText(Q(memory_.server), Qt::MatchExactly));
    filter_->setText(Q(memory_.filter));
    FillProcessList();
    filter_->setFocus();
}

void TCommandBrowser::FillProcessList() {
    {
        // Blocked so that clearing and adding rows does not run the selection handlers on a
        // half-built list. The buttons are therefore updated by hand after the block.
        const QSignalBlocker block(processes_);
        processes_->clear();
        for (TServerProcess* process : BrowserProcesses(
                 registry_, servers_->currentText().toStdString(), filter_->text().toStdString())) {
            auto* item = new QListWidgetItem(Q(ProcessIdOf(*process)), processes_);
            // The row carries a borrowed pointer, which ShowDescription casts back to the same
            // type. It is valid only while the registry keeps that process.
            item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(process)));
        }
    }
    UpdateButtons();
}

void TCommandBrowser::UpdateButtons() {
    const bool selected = !SelectedProcess().empty();
    ok_->setEnabled(selected);
    info_->setEnabled(selected);
}

void TCommandBrowser::ShowDescription() {
    const QListWidgetItem* item = processes_->currentItem();
    const auto* process =
        item && item->isSelected()
            ? static_cast<TServerProcess*>(item->data(Qt::UserRole).value<void*>())
            : nullptr;
    if (process)
        description_->setText(Q(process->LongSummary));
    else
        description_->clear();
}

// Gives an empty text without opening a dialog when there is no registry to browse.
std::string RunProcessBrowser(const ProcessBrowserSetup& setup) {
    const TInstalledServers* servers = setup.servers ? setup.servers : CurrentInstalledServers();
    if (!servers) return {};
    ProcessBrowserMemory& memory = setup.memory ? *setup.memory : ProgramProcessBrowserMemory();
    auto help = setup.help;
    if (!help)
        help = [servers](const std::string& id) {
            ShowProcessHelp(*servers, id, HelpEnvironment::Program(), CurrentHelpViewer());
        };
    TCommandBrowser browser(*servers, memory, std::move(help));
    const int result = setup.run ? setup.run(browser) : RunModalDialog(browser);
    // Leaving here on Cancel keeps the earlier server and filter in memory.
    if (result != QDialog::Accepted) return {};
    memory.server = browser.cbServers()->currentText().toStdString();
    memory.filter = browser.ebFilter()->text().toStdString();
    return std::string(CutUtf8(browser.SelectedProcess(), kMaxProcessIdText));
}

}  // namespace qev
