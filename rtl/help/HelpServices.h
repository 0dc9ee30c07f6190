// What context help uses in this module (the program or a plug-in library): where the help
// files are, who shows them and the module name form help files are named after; and the
// status-bar helpers that speak to the client's window manager.
#pragma once

#include <string>

#include "rtl/help/HelpTopics.h"

namespace qev {

class HelpViewer;

struct FormHelpServices {
    HelpEnvironment env;
    // nullptr: the status bar says that no help viewer is configured.
    HelpViewer* viewer = nullptr;
    std::string moduleName;
};
// The services of this module; the first call fills them from the running program.
[[nodiscard]] const FormHelpServices& CurrentFormHelpServices();
void SetFormHelpServices(FormHelpServices services);
// Only the viewer; the rest stays.
void SetHelpViewer(HelpViewer* viewer);
// The viewer in use (the configured one, else the status-bar message).
[[nodiscard]] HelpViewer& CurrentHelpViewer();
// The file name, without folder and extension, of the program or library holding this code.
[[nodiscard]] std::string ThisModuleName();
// "Help/qevmaster.hlp" of the program folder.
[[nodiscard]] std::string MasterHelpFile();

// Status-bar texts through the client's window manager; nothing without one.
void SetStatusBarText(int index, const std::string& text);
void ResetStatusBar();  // every panel back to idle
void PushStatusBar();   // keeps the panel texts
void PopStatusBar();    // gives them back

}  // namespace qev
