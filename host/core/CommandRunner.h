// Runs a process named by the user (command-line switches, the Run Process dialog).
#pragma once

#include <string_view>

namespace qev {

// A synchronous process call with the active document view as context; the answer is discarded.
// The parameters come from outside: the names the host reserves for itself are dropped, and the
// text is cut to 1023 bytes in a 1024-byte buffer whose full size is passed.
void RunProcessCommand(std::string_view process, std::string_view parameters);

}  // namespace qev
