// The prompt seam: every message box of the system goes through Prompts(), so a test or a
// headless run can answer it. The window layer installs the real message box with
// SetPromptService; until then a headless default answers at once.
#pragma once

#include <string>

namespace qev {

enum TMsgDlgType : int {
    mtWarning = 0,
    mtError = 1,
    mtInformation = 2,
    mtConfirmation = 3,
    mtCustom = 4
};

// Button sets are ORed together.
enum TMsgDlgBtn : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
    mbNoToAll = 1u << 8,
    mbYesToAll = 1u << 9,
    mbHelp = 1u << 10
};

enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10
};

class PromptService {
public:
    virtual ~PromptService() = default;
    // Shows the message and gives the TModalResult of the button chosen.
    virtual int MessageBoxEx(const std::string& text, const std::string& caption, TMsgDlgType kind,
                             unsigned buttons) = 0;
};

// The service in use. Without one set, a headless default writes caption and text to stderr and
// answers at once with DefaultPromptResult(buttons), so nothing ever waits.
PromptService& Prompts();
// Borrowed; the caller keeps it alive while installed. nullptr restores the headless default.
void SetPromptService(PromptService* service);
// The installed service, nullptr while the headless default is in use.
PromptService* CurrentPromptService();

// Result of the default button of a button set: OK, else Yes, else Retry; failing those the
// cancel button's: Cancel, else No; else mrCancel.
int DefaultPromptResult(unsigned buttons);

// Through Prompts().
int MessageBoxEx(const std::string& text, const std::string& caption, TMsgDlgType kind,
                 unsigned buttons);

}  // namespace qev
