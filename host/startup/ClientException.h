// The exception dialog: what a server's process raised, then the host's text naming the
// process. OK goes on working; leaving the dialog any other way closes the main window, the
// first step of closing the application.
#pragma once

#include "rtl/dialogs/Rt_forms.h"

#include <functional>
#include <string>

#include "host/core/ClientServices.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace qev {

// The longest stored message, in bytes (cut at a character boundary).
inline constexpr std::size_t kExceptionMessageLimit = 255;

class TExceptionIgnore final : public TFormWithHelp {
    Q_OBJECT
public:
    // exceptionMessage: the message of the exception being handled, shown whole.
    TExceptionIgnore(const std::string& exceptionMessage, const std::string& message,
                     QWidget* owner = nullptr);

    // The text of the label Information: the exception's message, two carriage returns and the
    // stored message. The label shows each carriage return as a line break.
    [[nodiscard]] const std::string& InformationText() const { return information_; }
    [[nodiscard]] QLabel* Information() const { return label_; }
    [[nodiscard]] QPushButton* Ignore() const { return ignore_; }
    [[nodiscard]] QPushButton* Quit() const { return quit_; }

    // Escape does nothing: there is no cancel button.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::string information_;
    QLabel* label_;
    QPushButton* ignore_;
    QPushButton* quit_;
};

// Hooks of the handler into the rest of the program.
struct ExceptionDialogHooks {
    // Closes the splash window so the dialog is never hidden behind it.
    std::function<void()> closeSplash;
    // The application's main window; nullptr when there is none.
    std::function<QWidget*()> mainWindow;
    // Ends the program when the user quits and no main window exists (during start-up).
    std::function<void()> terminate;
    // Runs the dialog and gives its result (QDialog::Accepted for OK); empty: exec().
    std::function<int(TExceptionIgnore&)> run;
};

class TExceptionHandler {
public:
    TExceptionHandler(std::string exceptionMessage, const std::string& message,
                      ExceptionDialogHooks hooks);
    [[nodiscard]] const std::string& Message() const { return message_; }
    // Closes the splash and shows the dialog modally: true when it ended with OK.
    bool Show();
    // OK: the main window is enabled again. Otherwise the main window is asked to close.
    void Handle();

private:
    std::string exceptionMessage_;
    std::string message_;
    ExceptionDialogHooks hooks_;
};

// The exception seam of the client object over the dialog.
class DialogExceptionReporter final : public ExceptionReporter {
public:
    explicit DialogExceptionReporter(ExceptionDialogHooks hooks) : hooks_(std::move(hooks)) {}
    void ShowException(const std::string& exceptionMessage, const std::string& hostText) override;

private:
    ExceptionDialogHooks hooks_;
};

}  // namespace qev
