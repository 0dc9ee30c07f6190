// The program body: hand a single parameter to an instance already running, else create the
// client singleton (the whole start-up), run the event loop, free the client (the whole
// shut-down).
#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "CompositionRoot.h"
#include "HeadlessDialogs.h"
#include "TestSeam.h"
#include "Screenshot.h"
#include "SignalTermination.h"
#include "gui/widgets/wm/InstanceReceiver.h"
#include "host/core/ClientUnit.h"
#include "host/core/Termination.h"
#include "platform/instance/InstanceControl.h"
#include "platform/instance/listener/InstanceServer.h"
#include "rtl/Rt_Util.h"
#include "rtl/Prompt.h"
#include "platform/layered/GUITransparentWindow.h"
#include "rtl/dialogs/ModalRun.h"
#include "rtl/dialogs/ZelvinMessageBox.h"

namespace {

// Only X11 (also through XWayland) is supported as window system.
void PreferX11OnWayland() {
    if (std::getenv("QT_QPA_PLATFORM")) return;
    const char* session = std::getenv("XDG_SESSION_TYPE");
    const bool wayland =
        (session && std::strcmp(session, "wayland") == 0) || std::getenv("WAYLAND_DISPLAY");
    if (wayland) setenv("QT_QPA_PLATFORM", "xcb", 1);
}

// Exit status when the saving at shut-down failed.
constexpr int kSaveFailedStatus = 3;

bool HasDisplay() {
    const QString platform = QGuiApplication::platformName();
    return platform != "offscreen" && platform != "minimal";
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything else: a start that hands its parameter over initialises nothing. Started
    // by the launcher, which has tried that already, the program only takes the lock.
    qev::InstanceControl instance(qev::UserRuntimeFolder());
    const bool tried = std::getenv(qev::kHandOverTriedVariable) != nullptr;
    ::unsetenv(qev::kHandOverTriedVariable);
    if (tried)
        (void)instance.IsFirstInstance();
    else if (instance.HandOverToRunningInstance(std::vector<std::string>(argv + 1, argv + argc)))
        return 0;
    if (!instance.Error().empty())
        std::fprintf(stderr, "qev: single-instance control is off: %s\n", instance.Error().c_str());

    PreferX11OnWayland();
    qev::InstallTerminationSignals();

    QApplication app(argc, argv);
    // The window manager decides when the program ends, not the last window closing.
    QApplication::setQuitOnLastWindowClosed(false);
    qev::WatchTerminationSignals();
    const bool headless = qev::TestSeamHeadless();
    if (!headless) qev::InstallQtPromptService();
    if (headless)
        qev::SetModalRunner([](QDialog& dialog) {
            return qev::RunHeadlessDialog(dialog, qev::TestSeamDialogScript);
        });
    qev::InstallDialogHooks();
    qev::BindLayeredWindowFunctions();

    // The first instance takes the files later starts hand over.
    qev::InstanceServer instanceServer(instance.Paths().socket,
                                       {qev::IsFreeInstance, qev::OpenHandedOverFile});
    if (instance.HoldsLock()) {
        std::string error;
        if (!instanceServer.Listen(error))
            std::fprintf(stderr, "qev: single-instance control is off: %s\n", error.c_str());
    }

    // Arguments after Qt removed its own options, as the bytes they were given in: a file name
    // that is not valid UTF-8 would not survive a round trip through QString.
    std::vector<std::string> arguments(argv + 1, argv + argc);

    const std::string systemFolder =
        QDir(QCoreApplication::applicationDirPath()).filePath("System").toStdString();
    qev::CompositionRoot root(systemFolder, std::move(arguments), headless);
    qev::ArmScreenshotFromEnvironment();

    try {
        qev::CreateClient(root.Services());
    } catch (const std::exception& e) {
        qev::ShowErrorMessage(e.what());
        qev::DestroyClient();
        return 1;
    }
    // A start that failed has told the user why; the program ends without running the loop.
    const qev::TClient2001* client = qev::GetClientObject();
    int status = client && client->StartSucceeded() ? 0 : 1;
    if (qev::TerminationSignalled()) qev::RequestTermination();
    if (!qev::TerminationRequested()) status = QApplication::exec();
    qev::DestroyClient();
    // Everything is saved that could be: say what could not, and end with a failure status.
    const auto& failures = root.SaveFailures().failures;
    if (!failures.empty()) {
        std::string text = "Some of your settings could not be saved:";
        for (const std::string& f : failures) text += "\r" + f;
        if (HasDisplay())
            qev::MessageBoxEx(text, "QEV", qev::mtError, qev::mbOK);
        else
            std::fprintf(stderr, "qev: %s\n", text.c_str());
        if (status == 0) status = kSaveFailedStatus;
    }
    qev::RemoveDialogHooks();
    return status;
}
