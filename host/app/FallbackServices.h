// The least the program needs of services whose real versions are built elsewhere: each does
// only what it truly can and claims nothing more. The composition root replaces them one by one.
#pragma once

#include <string>

#include "host/core/ClientServices.h"

namespace qev {

// Defaults only: nothing is read or written yet.
class DefaultPreferences final : public ClientPreferences {
public:
    void Load() override {}
    void Save() override {}
    bool SuppressStartupScreen() override { return false; }
    bool SuppressProductStartup() override { return false; }
};

class NoStartupWindows final : public StartupWindows {
public:
    void ShowStartUpWindow(const std::string&) override {}
    void CloseStartUpWindow() override {}
    void ShowProductStartup(const std::string&) override {}
    void HideProductStartup() override {}
};

// The exception's message, an empty line, then the host's text, in an "Error" box.
class MessageBoxExceptionReporter final : public ExceptionReporter {
public:
    void ShowException(const std::string& exceptionMessage, const std::string& hostText) override;
};

}  // namespace qev
