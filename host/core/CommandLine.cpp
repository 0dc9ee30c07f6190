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
        // Files keep their case: on this system an upper-cased path names another file.
        const std::string upper = UpperCaseAscii(argument);
        if (upper.find("INIPATH=") != std::string::npos) continue;
        if (services_.files->FileExists(argument)) {
            OpenFile(argument);
            continue;
        }
        if (upper.size() >= 2 && upper[0] == '-' && upper[1] == 'R')
            switches.push_back(upper.substr(2));
    }
    for (const std::string& s : switches) {
        std::string command, parameters;
        SplitCommandWithParameters(s, command, parameters);
        RunProcessCommand(command, parameters);
    }
}

}  // namespace qev
