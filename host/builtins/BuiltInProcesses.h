// The built-in processes of the server "Client": registered in the host's launcher at start-up,
// in their fixed order, each with its run handler and, where it has one, its state handler.
// Most hand over at once to the window manager or to a dialog; the dialogs arrive as services so
// that each can be replaced by a fake.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/builtins/FileDialog.h"
#include "host/builtins/ParametricView.h"
#include "host/core/ClientGUIManager.h"

namespace qev {

class TCommandLauncher;

// Asks for files to open. filter: "Description|Patterns|..." pairs as the install files write
// them. Gives the chosen files with full paths in the dialog's order; empty when cancelled.
using FileOpenPrompt =
    std::function<std::vector<std::string>(const std::string& filter, bool multiSelect)>;

struct BuiltInServices {
    // The client's window manager; empty: GetClientGUIManager. It may answer nullptr.
    std::function<IClientGUIManager*()> gui;
    // The client's close-application operation; empty: that of the client singleton.
    std::function<void()> closeApplication;
    // The about box, shown modally; empty: nothing is shown.
    std::function<void()> showAboutBox;
    // The prompt of the design-database export; empty: the export does nothing.
    FileOpenPrompt openFiles;
    // A status code and text for the window manager (1-4 panels, -3 push, -4 pop); empty: the
    // client's window manager.
    std::function<void(std::int32_t code, const std::string& text)> statusText;
    // Lets pending events run once; empty: the application's event loop.
    std::function<void()> processEvents;
    // The common file dialogs of RunCommonDialog "FileOpenSave"; an empty runner answers every
    // dialog as cancelled.
    FileDialogServices fileDialog;
    // The Run Process dialog with the process's parameter string; empty: nothing is shown.
    std::function<void(const char* parameters)> runProcessDialog;
    // The colour dialog of RunCommonDialog "Color": reads and rewrites the process's buffer of
    // size bytes; empty: the buffer is left alone.
    std::function<void(char* parameters, std::int32_t size)> colorDialog;
    // The installed-servers dialog over the main window; empty: nothing is shown.
    std::function<void()> setupServers;
    // What the parametric view commands ask of the window framework. An empty gui takes the
    // gui above; an empty windowKind the registry's kind of the view's document.
    ParametricViewServices parametric;
};

// Registers the processes in their order. A name registered before keeps its first handlers.
void RegisterBuiltInProcesses(TCommandLauncher& launcher, BuiltInServices services);

// The processes the host answers with the "not implemented" message, "Client:" + the name and
// this text: cross probing, which belongs to the design editors.
[[nodiscard]] const std::vector<std::pair<std::string, std::string>>& PendingBuiltInProcesses();
// That message for one of them.
void ShowPendingBuiltInProcess(const std::string& process);

}  // namespace qev
