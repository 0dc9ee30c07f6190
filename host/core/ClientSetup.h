// Everything the client singleton is built from. The composition root (app/) fills it with
// the real services; tests fill it with fakes. Pointers are borrowed: the services outlive the
// client.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ClientGUIManager.h"
#include "ClientServices.h"

namespace qev {

class TCommandLauncher;

// A service the client creates at start-up and frees at shut-down (the two managers of the
// virtual file system).
class ClientOwnedService {
public:
    virtual ~ClientOwnedService() = default;
};
using OwnedServiceFactory = std::function<std::unique_ptr<ClientOwnedService>()>;

// What the saving at shut-down could not write, one text per file or group of files, in the
// order they were saved. The program tells the user and ends with a failure status.
struct ShutdownSaveLog {
    std::vector<std::string> failures;
    void Note(std::string text) { failures.push_back(std::move(text)); }
};

struct ClientServiceSet {
    LibraryLoader* loader = nullptr;
    ServerDirectory* servers = nullptr;
    ClientPreferences* preferences = nullptr;
    FileServices* files = nullptr;
    StartupWindows* startupWindows = nullptr;
    ExceptionReporter* exceptions = nullptr;
    // Creates the window manager (construction only). Empty: a window manager that shows nothing.
    WindowManagerFactory createWindowManager;
    // Created in this order at start-up, freed in the reverse order at shut-down. Either may be empty.
    OwnedServiceFactory createFileSystemManager;
    OwnedServiceFactory createDriveManager;
    // The command-line arguments after the program name, as typed.
    std::vector<std::string> arguments;
    // The application's window handle (the owner of dialogs). Empty: 0.
    std::function<WinHandle()> applicationHandle;
    // Asks whether to end the program though the workspace server, which saves the open
    // documents, is not running; text is the question. true ends the program. Empty: the
    // program says why it cannot be closed and stays.
    std::function<bool(const std::string& text)> confirmCloseWithoutWorkspace;
    // Ends the program. Empty: RequestTermination.
    std::function<void()> terminate;
    // Registers the built-in processes of the server "Client" in the host's launcher, in their
    // order. Empty: only "QuitFromZelvin".
    std::function<void(TCommandLauncher& launcher)> registerClientProcesses;
    // Receives the failures of the saving at shut-down. Empty: they are only logged.
    ShutdownSaveLog* saveFailures = nullptr;
    // Runs idle passes from the event loop. Tests that drive ApplicationIdle themselves turn it off.
    bool installIdleHandler = true;
};

}  // namespace qev
