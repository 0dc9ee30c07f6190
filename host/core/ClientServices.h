// The services the client object is built from. The client object reaches every neighbouring
// subsystem through these narrow interfaces, so each can be faked in tests; the program's
// composition root (app/) passes the real ones.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/loader/LibraryLoader.h"
#include "rtl/abi/ClientServerInterface.h"

namespace qev {

// What the client object needs of the installed-servers registry and its loader.
class ServerDirectory {
public:
    virtual ~ServerDirectory() = default;
    // Reads the install files, the host's resources, QEV.RCS and QEV.RAF. false: a required
    // install file is missing or broken; the user has been told and the program must end.
    virtual bool Load() = 0;
    // Writes QEV.RCS, then QEV.RAF. false when either could not be written; error says which and
    // why.
    virtual bool Save(std::string& error) = 0;

    virtual int RecordCount() = 0;
    // Borrowed pointers, valid while the directory lives; nullptr when absent.
    virtual IServerRecord* RecordAt(int index) = 0;
    virtual IServerRecord* FindRecord(std::string_view serverName) = 0;
    virtual IServerWindowKind* FindWindowKind(std::string_view kindName) = 0;
    // Name of the server declaring that editor window kind; empty when none.
    virtual std::string ServerNameForKind(std::string_view kindName) = 0;

    // The library of a server: its resolved path (empty when none), and the handle the client
    // stored after loading it (nullptr while not loaded).
    virtual std::string LibraryPath(std::string_view serverName) = 0;
    virtual void* LibraryHandle(std::string_view serverName) = 0;
    virtual void SetLibraryHandle(std::string_view serverName, void* handle) = 0;

    // Servers whose install file declares SystemExtension, in registry order.
    virtual std::vector<std::string> SystemExtensions() = 0;
    virtual std::string EditorDescription(std::string_view serverName) = 0;
    virtual std::string StartupBitmap(std::string_view serverName) = 0;
    // Loads the server's resource file and applies the pending update records, once.
    virtual void LoadResourcesAndApplyUpdates(std::string_view serverName) = 0;
    // File name (no folder) of the resource file that declared the launcher; empty when none.
    virtual std::string ProcessLauncherFileName(std::string_view launcherId) = 0;
};

// The preferences the client object itself reads, with loading and saving.
class ClientPreferences {
public:
    virtual ~ClientPreferences() = default;
    // Finds QEV.INI ("INIPATH=" on the command line, else the user folder), makes it the file of
    // the INI helpers and gives its folder without a trailing separator. Runs before Load.
    virtual std::string FindIniFolder() { return {}; }
    virtual void Load() = 0;
    // false when the preferences could not be written; error says why.
    virtual bool Save(std::string& error) = 0;
    virtual bool SuppressStartupScreen() = 0;
    virtual bool SuppressProductStartup() = 0;
};

// The file-extension table and the file test of the virtual file system.
class FileServices {
public:
    virtual ~FileServices() = default;
    // Exists and is not a folder (through the virtual file system).
    virtual bool FileExists(const std::string& fileName) = 0;
    virtual std::string EditorNameForFile(const std::string& fileName) = 0;
    virtual std::string DefaultExtensionForEditor(const std::string& editorName) = 0;
};

// Splash and product start-up bitmaps.
class StartupWindows {
public:
    virtual ~StartupWindows() = default;
    virtual void ShowStartUpWindow(const std::string& bitmapName) = 0;
    virtual void CloseStartUpWindow() = 0;
    virtual void ShowProductStartup(const std::string& bitmapName) = 0;
    virtual void HideProductStartup() = 0;
};

// The exception dialog: the exception's own message, then the host's text.
class ExceptionReporter {
public:
    virtual ~ExceptionReporter() = default;
    virtual void ShowException(const std::string& exceptionMessage,
                               const std::string& hostText) = 0;
};

}  // namespace qev
