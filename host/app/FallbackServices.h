// The least the program needs of services whose real versions are built elsewhere: each does
// only what it truly can and claims nothing more. The composition root replaces them one by one.
#pragma once

#include <map>
#include <string>

#include "host/core/ClientServices.h"

namespace qev {

// Knows the servers only by their install files in the System folder: a server "<Name>" is
// "<Name>.Ins" with a library "<Name>.so" beside it. Reads no install file contents, loads no
// resources and saves nothing (nothing was loaded that could be saved).
class FallbackServerDirectory final : public ServerDirectory {
public:
    explicit FallbackServerDirectory(std::string systemFolder);

    // false, after the fatal message, when QEV.INS or Plenorin.INS is missing.
    bool Load() override;
    void Save() override {}
    int RecordCount() override { return 0; }
    IServerRecord* RecordAt(int) override { return nullptr; }
    IServerRecord* FindRecord(std::string_view) override { return nullptr; }
    IServerWindowKind* FindWindowKind(std::string_view) override { return nullptr; }
    std::string ServerNameForKind(std::string_view) override { return {}; }
    std::string LibraryPath(std::string_view serverName) override;
    void* LibraryHandle(std::string_view serverName) override;
    void SetLibraryHandle(std::string_view serverName, void* handle) override;
    std::vector<std::string> SystemExtensions() override { return {}; }
    std::string EditorDescription(std::string_view serverName) override { return std::string(serverName); }
    std::string StartupBitmap(std::string_view) override { return {}; }
    void LoadResourcesAndApplyUpdates(std::string_view) override {}
    std::string ProcessLauncherFileName(std::string_view) override { return {}; }

private:
    std::string systemFolder_;
    std::map<std::string, std::string> libraries_;  // upper-cased server name -> library path
    std::map<std::string, void*> handles_;
};

// Defaults only: nothing is read or written yet.
class DefaultPreferences final : public ClientPreferences {
public:
    void Load() override {}
    void Save() override {}
    bool SuppressStartupScreen() override { return false; }
    bool SuppressProductStartup() override { return false; }
};

// Files straight from the operating system; no file-extension table yet.
class OsFileServices final : public FileServices {
public:
    bool FileExists(const std::string& fileName) override;
    std::string EditorNameForFile(const std::string&) override { return {}; }
    std::string DefaultExtensionForEditor(const std::string&) override { return {}; }
};

class NoStartupWindows final : public StartupWindows {
public:
    void ShowStartUpWindow(const std::string&) override {}
    void CloseStartUpWindow() override {}
    void ShowProductStartup(const std::string&) override {}
    void HideProductStartup() override {}
};

// The exception's message, an empty line, then the host's text, in an "Error" box.
class MessageBoxExceptionReporter final : public ExceptionReporter {
public:
    void ShowException(const std::string& exceptionMessage, const std::string& hostText) override;
};

}  // namespace qev
