// The host's own message box. Every message, warning and question of the system reaches it
// through the prompt seam (rtl/Prompt.h): the program installs a QtPromptService at start, tests
// install a scripted one. Nothing else builds this form.
//
// Layout, from the average character size of the form's font (dialog units: horizontal n is
// n x average width / 4, vertical n is n x average height / 8): margins 8, icon-to-text and
// text-to-buttons spacing 10, buttons 50 x 14 with gaps of 4; a 32 x 32 icon at the top left;
// the text wraps at half the screen width; buttons in bit order, centred under it.
// Default (Enter): OK, else Yes, else Retry. Cancel (Esc): Cancel, else No, else OK.
// The text is always shown as plain text; "&&" shows one ampersand.
#pragma once

#include <QDialog>
#include <QSize>
#include <functional>
#include <memory>
#include <string>

#include "rtl/Prompt.h"
#include "rtl/dialogs/Rt_forms.h"

class QLabel;
class QPushButton;

namespace qev {

class TZelvinMessageForm : public TFormWithHelp {
    Q_OBJECT

public:
    // text uses label prefixes: "&&" stands for "&" (MessageDlgPosHelp callers pass it so).
    // screenSize is the size the text wraps against (half its width); empty: the primary screen.
    TZelvinMessageForm(const std::string& text, TMsgDlgType kind, unsigned buttons,
                       QWidget* owner = nullptr, QSize screenSize = {});

    // The button that Enter and Esc press; nullptr when there is none.
    [[nodiscard]] QPushButton* DefaultButton() const { return defaultButton_; }
    [[nodiscard]] QPushButton* CancelButton() const { return cancelButton_; }
    [[nodiscard]] QLabel* MessageLabel() const { return message_; }
    [[nodiscard]] QLabel* Image() const { return image_; }

    // Average character size of the form's font, and dialog units in pixels.
    [[nodiscard]] QSize AverageCharSize() const { return avg_; }
    [[nodiscard]] int DialogUnitsX(int n) const;
    [[nodiscard]] int DialogUnitsY(int n) const;

    void SetHelpContext(int context) { helpContext_ = context; }
    [[nodiscard]] int HelpContext() const { return helpContext_; }

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QSize avg_;
    QLabel* image_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* defaultButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    int helpContext_ = -1;
};

// Builds the form; the caller owns it.
std::unique_ptr<TZelvinMessageForm> CreateMessageForm(const std::string& text, TMsgDlgType kind,
                                                      unsigned buttons, QWidget* owner = nullptr);

// Shows the form modally and gives the result of the button chosen (mrCancel when the window
// is closed). x and y of 0 or more place the form; both negative centre it on the monitor of the
// active window. text uses label prefixes ("&&" for "&").
int MessageDlgPosHelp(const std::string& text, const std::string& caption, TMsgDlgType kind,
                      unsigned buttons, int helpContext, int x, int y, const std::string& helpFile);

// The message box as a dialog of the given object name, centred on the active monitor and run
// through the program's modal runner (rtl/dialogs/ModalRun.h), so that a headless run answers it
// by the script of that name. text is shown as written. Gives the result of the button chosen,
// mrCancel when the box is closed without one.
int RunNamedMessage(const std::string& name, const std::string& text, const std::string& caption,
                    TMsgDlgType kind, unsigned buttons);

// Every "&" doubled, so that the text shows as written and makes no accelerator.
std::string DoubleAmpersands(const std::string& text);

// Called by the help button with the form's help context; the help button never closes the box.
void SetMessageHelpHandler(
    std::function<void(int helpContext, const std::string& helpFile)> handler);

// The real message box behind the prompt seam: MessageBoxEx doubles every "&" in text and shows
// the box centred on the active monitor.
class QtPromptService final : public PromptService {
public:
    int MessageBoxEx(const std::string& text, const std::string& caption, TMsgDlgType kind,
                     unsigned buttons) override;
};

// Installs a program-wide QtPromptService, after the QApplication exists. A run that no one
// watches does not call it and keeps the headless default, so it never waits for a click.
void InstallQtPromptService();

}  // namespace qev
