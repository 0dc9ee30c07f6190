/*
 * Turns one setup record into the start-up windows, the exception reporter and the registered
 * built-in processes. The constructor builds the first two from the setup; RegisterClientProcesses
 * and FileDialog make closures that hold copies of its callbacks, so they do not refer back to the
 * HostWindows object. A headless setup swaps the exception dialog and the file prompts for
 * versions that write to stderr and answer at once.
 */
#include "host/startup/HostWindows.h"

#include <QLabel>

#include <cstdio>

#include "controls/colordialog/SelectColorDlg.h"
#include "host/builtins/BuiltInProcesses.h"
#include "host/dialogs/RunProcess.h"
#include "host/dialogs/ServersDialog.h"
#include "host/startup/StartUp.h"

namespace qev {

namespace {

ExceptionDialogHooks DialogHooks(const HostWindowsSetup& setup) {
    ExceptionDialogHooks hooks;
    hooks.closeSplash = [] { CloseStartUpWindow(); };
    hooks.mainWindow = setup.mainWindow;
    hooks.terminate = setup.terminate;
    if (setup.headless)
        hooks.run = [](TExceptionIgnore& dialog) {
            std::fprintf(stderr, "qev: Error\n%s\n", dialog.InformationText().c_str());
            return int(QDialog::Accepted);
        };
    return hooks;
}

}  // namespace

// setup_ is declared first in the class, so it is filled before the other two initializers read
// it. They must use setup_, not the parameter, which has been moved from.
HostWindows::HostWindows(HostWindowsSetup setup)
    : setup_(std::move(setup)),
      startup_(setup_.systemFolder, setup_.anchor),
      exceptions_(DialogHooks(setup_)) {}

FileDialogRunner HostWindows::FileDialog() const {
    if (!setup_.headless) return QtFileDialogRunner();
    return [pick = setup_.headlessOpenFiles](
               const FileDialogRequest& r) -> std::optional<FileDialogChoice> {
        std::fprintf(stderr, "qev: %s\n%s\nfolder=%s\nname=%s\nindex=%d\n",
                     r.save ? "Save" : "Open", r.FilterText().c_str(), r.folder.c_str(),
                     r.fileName.c_str(), r.index);
        const std::vector<std::string> files =
            pick ? pick(r.FilterText()) : std::vector<std::string>{};
        if (files.empty()) return std::nullopt;
        // The first picked file counts, and the request's filter index goes back unchanged because
        // nobody could choose another.
        return FileDialogChoice{files.front(), r.index};
    };
}

void HostWindows::RegisterClientProcesses(TCommandLauncher& launcher) {
    BuiltInServices s;
    ServersDialogSetup servers;
    servers.serverIcon = setup_.serverIcon;
    servers.hostIcon = setup_.hostIcon;
    s.showAboutBox = [texts = setup_.aboutTexts, servers] {
        // The callback runs at each opening; without one the box gets empty strings.
        ShowAboutBox(texts ? texts() : AboutTexts{},
                     [servers](QWidget*) { (void)RunServersDialog(servers); });
    };
    s.setupServers = [servers] { (void)RunServersDialog(servers); };
    s.parametric = setup_.parametric;
    if (setup_.headless)
        s.openFiles = [pick = setup_.headlessOpenFiles](const std::string& filter, bool) {
            std::fprintf(stderr, "qev: Open\n%s\n", filter.c_str());
            return pick ? pick(filter) : std::vector<std::string>{};
        };
    else
        s.openFiles = QtFileOpenPrompt();
    s.fileDialog.run = FileDialog();
    s.runProcessDialog = [](const char* parameters) { ShowRunProcessDialog(parameters); };
    s.colorDialog = [](char* parameters, std::int32_t size) {
        // The check also keeps a negative size from turning into a huge std::size_t in the cast.
        if (size > 0) RunChooseColorDialog(parameters, static_cast<std::size_t>(size));
    };
    RegisterBuiltInProcesses(launcher, std::move(s));
}

}  // namespace qev
