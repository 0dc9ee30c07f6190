/*
 * Turns the start-up arguments into actions. Existing files are opened as the loop meets them,
 * while "-R" switches are only collected and then run in their typed order, so every named file
 * has had its turn before the first process runs. SplitCommandWithParameters prepares each switch
 * for RunProcessCommand.
 */
#include "CommandLine.h"

#include <vector>

#include "ClientUnit.h"
#include "CommandRunner.h"
#include "rtl/Rt_Util.h"

namespace qev {

void SplitCommandWithParameters(std::string_view text, std::string& command,
                                std::string& parameters) {
    const std::size_t open = text.find('(');
    if (open == std::string_view::npos) {
        command = std::string(text);
        parameters.clear();
        return;
    }
    command = std::string(text.substr(0, open));
    std::string_view rest = text.substr(open + 1);
    // Only one bracket goes, so nested ones survive: "A:B(X=f(1))" gives the command "A:B" and the
    // parameters "X=f(1)".
    if (!rest.empty() && rest.back() == ')') rest.remove_suffix(1);
    parameters = std::string(rest);
}

void TClient2001::ProcessCommandLine() {
    const std::vector<std::string>& arguments = services_.arguments;
    if (arguments.empty()) {
        char parameters[] = "ObjectKind=LastProjectGroup";
        SendMessage("Plenorin:OpenObject", parameters, 0, nullptr);
        return;
    }
    std::vector<std::string> switches;
    for (const std::string& argument : arguments) {
        if (argument.empty()) continue;
        // Arguments keep the case typed: on this system an upper-cased path names another file.
        // Process ids and parameter names are matched ignoring case where they are used.
        if (UpperCaseAscii(argument).find("INIPATH=") != std::string::npos) continue;
        // The file test comes before the switch test, so an existing file whose name starts with
        // "-R" is opened and not run.
        if (services_.files->FileExists(argument)) {
            OpenFile(argument);
            continue;
        }
        if (argument.size() >= 2 && argument[0] == '-' &&
            (argument[1] == 'R' || argument[1] == 'r'))
            switches.push_back(argument.substr(2));
    }
    for (const std::string& s : switches) {
        std::string command, parameters;
        SplitCommandWithParameters(s, command, parameters);
        RunProcessCommand(command, parameters);
    }
}

}  // namespace qev
