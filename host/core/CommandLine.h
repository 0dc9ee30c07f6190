// The command line: files to open, "-R" switches that run a process after start-up, and
// "INIPATH=" (read by the preferences).
#pragma once

#include <string>
#include <string_view>

namespace qev {

// At the first "(": Command is the text before it, Parameters the text after it without one
// trailing ")". Without "(": Command is the whole text, Parameters empty.
void SplitCommandWithParameters(std::string_view text, std::string& command,
                                std::string& parameters);

}  // namespace qev
