/*
 * Lets the user pick or type a process with a parameter string, then hands both on to be run.
 * ShowRunProcessDialog falls back to the program's own services for whatever its setup leaves
 * empty, builds the form from the history, prefills it and runs it modally. After an accepted run
 * it records the two texts and then runs the process. The form only reads the history while it is
 * being built; writing to it is left to ShowRunProcessDialog.
 */
#include "host/dialogs/RunProcess.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include "host/core/CommandRunner.h"
#include "host/dialogs/ProcessBrowser.h"
#include "host/registry/RegistryServerDirectory.h"
#include "rtl/RT_ClientServerInterface.h"
#include "rtl/Rt_Param.h"
#include "rtl/Rt_Util.h"
#include "rtl/TextRules.h"

namespace qev {

namespace {

// NoInsert keeps Qt from adding typed text to the drop-down on Enter, so the list shows nothing
// but the history it was given.
QComboBox* HistoryEdit(QWidget* parent, const char* name, const std::vector<std::string>& items,
                       QRect where) {
    auto* edit = new QComboBox(parent);
    edit->setObjectName(name);
    edit->setEditable(true);
    edit->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& item : items) edit->addItem(QString::fromStdString(item));
    // Adding items to an empty combo box makes the first one current, so the selection and the
    // text are reset here to let the field start blank.
    edit->setCurrentIndex(-1);
    edit->setEditText({});
    edit->setGeometry(where);
    return edit;
}

// Moves the text to the front instead of storing it twice: {A, B, C} with C becomes {A, B} and
// then {C, A, B}. The match is exact, including case. The text must not refer to an element of the
// list itself, because the erase would change it before the insert.
void RememberFirst(std::vector<std::string>& list, const std::string& text) {
    if (text.empty()) return;
    list.erase(std::remove(list.begin(), list.end(), text), list.end());
    list.insert(list.begin(), text);
}

}  // namespace

// The two lists are independent: a run without parameters moves its process to the front and
// leaves the parameter list as it was.
void RunProcessHistory::Remember(const std::string& process, const std::string& params) {
    RememberFirst(processes, process);
    RememberFirst(parameters, params);
}

RunProcessHistory& ProgramRunProcessHistory() {
    static RunProcessHistory history;
    return history;
}

TRunProcessForm::TRunProcessForm(const RunProcessHistory& history,
                                 std::function<std::string()> browse, QWidget* owner,
                                 std::function<std::string(const std::string&)> describe)
    : QDialog(owner) {
    setObjectName("RunProcessForm");
    setWindowTitle("Run Process");
    setFixedSize(400, 142);

    (new QLabel("Process:", this))->setGeometry(8, 8, 120, 16);
    process_ = HistoryEdit(this, "cbProcess", history.processes, {8, 26, 296, 22});
    browse_ = new QPushButton("Browse...", this);
    browse_->setObjectName("btnBrowse");
    browse_->setGeometry(312, 24, 80, 25);

    (new QLabel("Parameters:", this))->setGeometry(8, 56, 120, 16);
    parameters_ = HistoryEdit(this, "cbParameters", history.parameters, {8, 74, 296, 22});
    info_ = new QPushButton("Info...", this);
    info_->setObjectName("btnInfo");
    info_->setGeometry(312, 72, 80, 25);

    ok_ = new QPushButton("OK", this);
    ok_->setObjectName("Ok");
    ok_->setDefault(true);
    ok_->setGeometry(228, 108, 80, 25);
    cancel_ = new QPushButton("Cancel", this);
    cancel_->setObjectName("Cancel");
    cancel_->setGeometry(312, 108, 80, 25);

    // An empty result means the browser was cancelled, and the text already typed stays.
    connect(browse_, &QPushButton::clicked, this, [this, browse = std::move(browse)] {
        if (!browse) return;
        if (const std::string chosen = browse(); !chosen.empty())
            process_->setEditText(QString::fromStdString(chosen));
    });
    connect(info_, &QPushButton::clicked, this, [this, describe = std::move(describe)] {
        // Blanks around the id are dropped for the lookup only; the field keeps what was typed.
        const std::string process(TrimText(ProcessText()));
        if (process.empty()) {
            ShowErrorMessage("Please enter a process to show its parameters.");
            return;
        }
        // Without a describe function the answer is the same as for an undeclared process: an
        // empty declaration, reported as an error.
        const std::string declaration = describe ? describe(process) : std::string();
        if (declaration.empty())
            ShowErrorMessage("No installed server declares the process " + process + ".");
        else
            ShowInformationMessage(declaration);
    });
    // With an empty process field the dialog stays open after the message, so the user can correct
    // the entry.
    connect(ok_, &QPushButton::clicked, this, [this] {
        if (ProcessText().empty()) {
            ShowErrorMessage("Please enter a process to run.");
            return;
        }
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    process_->setFocus();
}

std::string TRunProcessForm::ProcessText() const { return process_->currentText().toStdString(); }

std::string TRunProcessForm::ParameterText() const {
    return parameters_->currentText().toStdString();
}

void TRunProcessForm::SetTexts(const std::string& process, const std::string& parameters) {
    process_->setEditText(QString::fromStdString(process));
    parameters_->setEditText(QString::fromStdString(parameters));
}

// The history is chosen once, so the lists offered by the form and the list updated after the run
// belong to the same object.
void ShowRunProcessDialog(const char* parameters, const RunProcessSetup& setup) {
    RunProcessHistory& history = setup.history ? *setup.history : ProgramRunProcessHistory();
    auto browse = setup.browse;
    if (!browse) browse = [] { return RunProcessBrowser(); };
    auto describe = setup.describe;
    if (!describe)
        describe = [](const std::string& process) {
            // The directory is looked up at each click on Info, not when the dialog opens, and may
            // be null.
            const TInstalledServers* servers = CurrentInstalledServers();
            return servers ? ProcessDeclaration(*servers, process) : std::string();
        };
    QWidget* owner = setup.owner ? setup.owner : reinterpret_cast<QWidget*>(GetMainWindowHandle());
    TRunProcessForm form(history, std::move(browse), owner, std::move(describe));
    std::string process, params;
    // Parameters are read only when a process name was found. If they are missing, params stays
    // empty and the field is cleared.
    if (parameters && GetParameterValue(parameters, "ProcessName", process)) {
        (void)GetParameterValue(parameters, "Parameters", params);
        form.SetTexts(process, params);
    }
    const int result = setup.run ? setup.run(form) : RunModalDialog(form);
    if (result != QDialog::Accepted) return;
    process = form.ProcessText();
    params = form.ParameterText();
    // The OK button already refuses an empty process, but a custom setup.run can return Accepted
    // without going through that button.
    if (process.empty()) return;
    // Recorded before the run, so the entry is kept however the process ends.
    history.Remember(process, params);
    if (setup.runProcess)
        setup.runProcess(process, params);
    else
        RunProcessCommand(process, params);
}

}  // namespace qev
