// The Run Process dialog: runs any process id with a parameter string on the current document
// view. Both fields remember what was run for the rest of the program's run, the most recent
// first.
#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "rtl/dialogs/ModalRun.h"

class QComboBox;
class QPushButton;

namespace qev {

// The texts run before, most recent first, without repeats.
struct RunProcessHistory {
    std::vector<std::string> processes;
    std::vector<std::string> parameters;
    void Remember(const std::string& process, const std::string& parameters);
};
[[nodiscard]] RunProcessHistory& ProgramRunProcessHistory();

class TRunProcessForm final : public QDialog {
    Q_OBJECT
public:
    // browse: runs the process browser and gives the chosen id ("" when cancelled). describe:
    // what the install files declare for a process id, "" when no server declares it; "Info..."
    // shows it, or says why it cannot.
    TRunProcessForm(const RunProcessHistory& history, std::function<std::string()> browse,
                    QWidget* owner = nullptr,
                    std::function<std::string(const std::string& processId)> describe = {});

    [[nodiscard]] QComboBox* cbProcess() const { return process_; }
    [[nodiscard]] QComboBox* cbParameters() const { return parameters_; }
    [[nodiscard]] QPushButton* btnBrowse() const { return browse_; }
    [[nodiscard]] QPushButton* btnInfo() const { return info_; }
    [[nodiscard]] QPushButton* Ok() const { return ok_; }
    [[nodiscard]] QPushButton* Cancel() const { return cancel_; }

    [[nodiscard]] std::string ProcessText() const;
    [[nodiscard]] std::string ParameterText() const;
    void SetTexts(const std::string& process, const std::string& parameters);

private:
    QComboBox* process_;
    QComboBox* parameters_;
    QPushButton* browse_;
    QPushButton* info_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

struct RunProcessSetup {
    // nullptr: the program's main window.
    QWidget* owner = nullptr;
    // empty: the program's modal runner.
    ModalRunner run;
    // empty: the process browser of the program.
    std::function<std::string()> browse;
    // What "Info..." shows for a process id; empty: the declaration in the program's registry.
    std::function<std::string(const std::string& processId)> describe;
    // Runs the process; empty: RunProcessCommand (the host's reserved names are dropped from the
    // parameters, which are cut to 1023 bytes, and the call goes to the current view).
    std::function<void(const std::string& process, const std::string& parameters)> runProcess;
    // nullptr: the program's history.
    RunProcessHistory* history = nullptr;
};

// Fills the dialog from "ProcessName" and, only then, "Parameters" of the parameter string,
// runs it modally and, after OK with a process, runs the process with the parameter text.
void ShowRunProcessDialog(const char* parameters, const RunProcessSetup& setup = {});

}  // namespace qev
