// The process browser: picks a process id ("Server:Process") among the processes that the
// installed servers declare in their install files, filtered by server and by text, with each
// process's summary and its help topic.
//
// The last server choice and filter are kept for the rest of the run, and only when the browser
// closes with OK.
#pragma once

#include <QDialog>

#include <string>
#include <string_view>
#include <vector>

#include "rtl/dialogs/ModalRun.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qev {

class HelpViewer;
class TInstalledServers;
class TServerProcess;
struct HelpEnvironment;

inline constexpr const char* kAllServers = "All";
inline constexpr std::size_t kMaxProcessIdText = 255;

// What the browser keeps between uses.
struct ProcessBrowserMemory {
    std::string server = kAllServers;
    std::string filter;
};
// The program's memory of the browser.
[[nodiscard]] ProcessBrowserMemory& ProgramProcessBrowserMemory();

// The processes listed for a server choice and a filter: the servers in registry order, those
// named by the choice (or all for "All"), each one's processes in name order, those whose name
// matches "*" + filter + "*" ignoring case.
[[nodiscard]] std::vector<TServerProcess*> BrowserProcesses(const TInstalledServers& servers,
                                                            std::string_view serverChoice,
                                                            std::string_view filter);
// "Server:Process".
[[nodiscard]] std::string ProcessIdOf(const TServerProcess& process);

// What the install file declares for a process id, for the user: the id, its summary and its
// parameters one a line, each multi-choice one with its choices. Empty when no installed server
// declares the process.
[[nodiscard]] std::string ProcessDeclaration(const TInstalledServers& servers,
                                             const std::string& processId);

// The help topic of a process id: its context in the help file of the Help folder that the
// install file names for the process (helpFile receives the path); 0 when the process is
// unknown, that file does not exist or its topic map has no entry for the id with every ":"
// replaced by "_".
int FindProcessHelpContext(const TInstalledServers& servers, const std::string& processId,
                           std::string& helpFile, const HelpEnvironment& env);
// Opens that topic with the viewer, or says "No help available for this process."; an empty id
// does nothing.
void ShowProcessHelp(const TInstalledServers& servers, const std::string& processId,
                     const HelpEnvironment& env, HelpViewer& viewer);

class TCommandBrowser final : public QDialog {
    Q_OBJECT
public:
    // help: what "&Info" does with the selected entry's text.
    TCommandBrowser(const TInstalledServers& servers, const ProcessBrowserMemory& memory,
                    std::function<void(const std::string& processId)> help);

    [[nodiscard]] QLineEdit* ebFilter() const { return filter_; }
    [[nodiscard]] QListWidget* lbProcesses() const { return processes_; }
    [[nodiscard]] QComboBox* cbServers() const { return servers_; }
    [[nodiscard]] QPushButton* InfoButton() const { return info_; }
    [[nodiscard]] QLabel* Comp_Description() const { return description_; }
    [[nodiscard]] QPushButton* butOK() const { return ok_; }
    [[nodiscard]] QPushButton* CloseButton() const { return cancel_; }

    // The selected entry's text; empty without a selection.
    [[nodiscard]] std::string SelectedProcess() const;
    void FillProcessList();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void UpdateButtons();
    void ShowDescription();

    const TInstalledServers& registry_;
    ProcessBrowserMemory memory_;
    QLineEdit* filter_;
    QListWidget* processes_;
    QComboBox* servers_;
    QPushButton* info_;
    QLabel* description_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

struct ProcessBrowserSetup {
    // nullptr: the registry of the running program.
    const TInstalledServers* servers = nullptr;
    // nullptr: the program's memory.
    ProcessBrowserMemory* memory = nullptr;
    // empty: the program's modal runner.
    ModalRunner run;
    // What "&Info" does; empty: ShowProcessHelp with the program's help folder and viewer.
    std::function<void(const std::string& processId)> help;
};

// Runs the browser modally (created without an owner, freed afterwards). After OK: keeps the
// server choice and filter and gives the selected entry (at most 255 bytes); after Cancel: "".
[[nodiscard]] std::string RunProcessBrowser(const ProcessBrowserSetup& setup = {});

}  // namespace qev
