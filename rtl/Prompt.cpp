/*
 * Routes message boxes to one replaceable service: the free MessageBoxEx asks Prompts(), which
 * gives the installed pointer or, while that is null, a static fallback that prints to stderr and
 * picks its answer from the button set alone.
 */
#include "rtl/Prompt.h"

#include <cstdio>

namespace qev {

namespace {

class HeadlessPrompts final : public PromptService {
public:
    int MessageBoxEx(const std::string& text, const std::string& caption, TMsgDlgType,
                     unsigned buttons) override {
        std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
        return DefaultPromptResult(buttons);
    }
};

HeadlessPrompts& Headless() {
    // Built on first use, so a prompt raised during another file's static initialisation already
    // works.
    static HeadlessPrompts headless;
    return headless;
}

PromptService* g_service = nullptr;

}  // namespace

// The order of the tests is the priority. mbYes | mbNo | mbCancel gives mrYes, mbNo | mbCancel
// gives mrCancel, and mbAbort alone matches no test and ends at mrCancel.
int DefaultPromptResult(unsigned buttons) {
    if (buttons & mbOK) return mrOk;
    if (buttons & mbYes) return mrYes;
    if (buttons & mbRetry) return mrRetry;
    if (buttons & mbCancel) return mrCancel;
    if (buttons & mbNo) return mrNo;
    return mrCancel;
}

PromptService& Prompts() { return g_service ? *g_service : Headless(); }

void SetPromptService(PromptService* service) { g_service = service; }

PromptService* CurrentPromptService() { return g_service; }

int MessageBoxEx(const std::string& text, const std::string& caption, TMsgDlgType kind,
                 unsigned buttons) {
    return Prompts().MessageBoxEx(text, caption, kind, buttons);
}

}  // namespace qev
