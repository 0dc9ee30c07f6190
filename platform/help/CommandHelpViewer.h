// The help viewer of the user's setting: the value "Viewer" of the registry section "Help" names
// a program and its own arguments, and the program is run with the help file and the context
// number appended as two more arguments (never through a shell). Without a setting, or when the
// program cannot be started, the user is told so in the status bar.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "rtl/help/HelpViewer.h"

namespace qev {

class CommandHelpViewer final : public HelpViewer {
public:
    // command: the setting as written (a program and its arguments, split as a command line;
    // double quotes group). say: shows a line in the status bar.
    // run: starts a program detached with an argument list; false when it could not start.
    using Runner = std::function<bool(const std::string& program, const std::vector<std::string>&)>;
    CommandHelpViewer(std::string command, std::function<void(const std::string&)> say,
                      Runner run = {});

    void ShowTopic(const std::string& helpFile, int context) override;
    void ShowPopup(const std::string& helpFile, int context, QPoint position) override;

    // The program and arguments a topic is shown with; empty when no viewer is configured.
    [[nodiscard]] std::vector<std::string> CommandFor(const std::string& helpFile,
                                                      int context) const;

private:
    void Run(const std::string& helpFile, int context);

    std::string command_;
    std::function<void(const std::string&)> say_;
    Runner run_;
};

}  // namespace qev
