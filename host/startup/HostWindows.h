// The host's own windows as the composition root hands them to the client: the start-up
// windows, the exception dialog and the built-in processes with their dialogs.
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/builtins/ParametricView.h"
#include "host/core/ClientServices.h"
#include "host/startup/ClientException.h"
#include "host/startup/HelpAbout.h"
#include "host/startup/ProductStartup.h"
#include "host/startup/StartupServices.h"

namespace qev {

class TCommandLauncher;

struct HostWindowsSetup {
    std::string systemFolder;
    // The application's main window; nullptr when there is none.
    std::function<QWidget*()> mainWindow;
    // The active document window's corner for the product bitmap; nothing without one.
    std::function<std::optional<StartupAnchor>()> anchor;
    // The texts of the host's own server record, read when the about box opens.
    std::function<AboutTexts()> aboutTexts;
    // Ends the program; used when the exception dialog is quit with no main window.
    std::function<void()> terminate;
    // The dialogs write what they show to stderr and answer at once, and the file prompt of the
    // built-in processes picks nothing: a run that no one watches never waits for a click.
    bool headless = false;
    // In a headless run, what the file prompt picks; empty: nothing.
    std::function<std::vector<std::string>(const std::string& filter)> headlessOpenFiles;
    // The icon of a server's library file for the servers dialog (null: none), and the host's.
    std::function<QImage(const std::string& libraryFile)> serverIcon;
    std::function<QImage()> hostIcon;
    // What the parametric view commands ask of the window framework.
    ParametricViewServices parametric;
};

class HostWindows {
public:
    explicit HostWindows(HostWindowsSetup setup);

    [[nodiscard]] StartupWindows& Startup() { return startup_; }
    [[nodiscard]] ExceptionReporter& Exceptions() { return exceptions_; }
    // Registers the built-in processes of "Client" with the dialogs of this program.
    void RegisterClientProcesses(TCommandLauncher& launcher);
    // The common open and save dialogs of this program (in a headless run: what the file prompt
    // picks, with the request written to stderr).
    [[nodiscard]] FileDialogRunner FileDialog() const;

private:
    HostWindowsSetup setup_;
    QtStartupWindows startup_;
    DialogExceptionReporter exceptions_;
};

}  // namespace qev
