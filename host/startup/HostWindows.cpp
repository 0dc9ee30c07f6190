#include "host/startup/HostWindows.h"

#include <QLabel>

#include <cstdio>
#include <cstdlib>

#include "host/builtins/BuiltInProcesses.h"
#include "host/startup/StartUp.h"

namespace qev {

namespace {

// The program run by the test suite: the dialogs write what they show and answer at once, as
// the message boxes do, so that no run waits for a click.
bool Headless() { return std::getenv("QEV_TEST_MODE") != nullptr; }

ExceptionDialogHooks DialogHooks(const HostWindowsSetup& setup) {
    ExceptionDialogHooks hooks;
    hooks.closeSplash = [] { CloseStartUpWindow(); };
    hooks.mainWindow = setup.mainWindow;
    hooks.terminate = setup.terminate;
    if (Headless())
        hooks.run = [](TExceptionIgnore& dialog) {
            std::fprintf(stderr, "qev: Error\n%s\n", dialog.InformationText().c_str());
            return int(QDialog::Accepted);
        };
    return hooks;
}

}  // namespace

HostWindows::HostWindows(HostWindowsSetup setup)
    : setup_(std::move(setup)),
      startup_(setup_.systemFolder, setup_.anchor),
      exceptions_(DialogHooks(setup_)) {}

void HostWindows::RegisterClientProcesses(TCommandLauncher& launcher) {
    BuiltInServices s;
    s.showAboutBox = [texts = setup_.aboutTexts] {
        std::function<void(TAboutBox&)> run;
        if (Headless())
            run = [](TAboutBox& box) {
                std::fprintf(stderr, "qev: %s\n%s\n", box.windowTitle().toStdString().c_str(),
                             box.NameString()->text().toStdString().c_str());
            };
        // The servers dialog is not part of this version.
        ShowAboutBox(
            texts ? texts() : AboutTexts{},
            [](QWidget*) { ShowPendingBuiltInProcess("SetupEDAServers"); }, run);
    };
    if (Headless())
        s.openFiles = [](const std::string&, bool) { return std::vector<std::string>{}; };
    else
        s.openFiles = QtFileOpenPrompt();
    RegisterBuiltInProcesses(launcher, std::move(s));
}

}  // namespace qev
