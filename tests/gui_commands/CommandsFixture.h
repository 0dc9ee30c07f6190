// A program folder holding the host's shipped install and resource files and the test
// server's, loaded into a registry of its own; launchers routed to the real stand-in server
// library, whose call log tells what ran; and a document window of the bar model.
#pragma once

#include <gtest/gtest.h>

#include <QObject>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/model/actions/CommandWindow.h"
#include "gui/model/bars/BarManager.h"
#include "gui/model/layout/ToolsLayout.h"
#include "host/registry/ClientReg.h"
#include "host/registry/InstalledServers.h"
#include "host/resources/LauncherServices.h"
#include "host/resources/ResourceStore.h"
#include "rtl/abi/ClientServerInterface.h"

namespace qevtest {

// Sends processes to stand-in server libraries of the build's System folder, starting a server
// on its first process as the client does; states are asked only of running servers.
class StandinRouter final : public qev::LauncherServices {
public:
    ~StandinRouter() override;
    void SendMessage(const char* process, char* parameters, std::int32_t size,
                     qev::IInterface* view) override;
    bool GetProcessState(const char* process, char* parameters, qev::IInterface* view,
                         qev::Bool32* enabled, qev::Bool32* checked, qev::Bool32* visible,
                         char* caption, char* image) override;
    bool IsServerRunning(std::string_view serverName) override;
    qev::IInterface* CurrentView() override { return nullptr; }
    std::string ProcessSummary(std::string_view) override { return {}; }
    std::string StripButtonsFolder(std::string_view image) override { return std::string(image); }

    // Loads the library and makes the module; false when it cannot.
    bool Start(const std::string& serverName);
    int sends = 0, stateQueries = 0;

private:
    qev::ICommandLauncher* LauncherOf(const std::string& serverName);
    std::map<std::string, qev::IServerModule*> modules_;
};

// A document window as far as its commands go.
class TestWindow final : public qev::CommandWindow {
public:
    TestWindow() : manager(&owner) {}
    QObject* ActionOwner() override { return &owner; }
    qev::bars::BarManager& BarManagerOfWindow() override { return manager; }
    qev::IInterface* ActiveView() override { return nullptr; }
    bool IsCustomizing() const override { return customizing; }

    QObject owner;
    qev::bars::BarManager manager;
    bool customizing = false;
};

class CommandsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    qev::ResourceRegistry& Resources() { return store_.Registry(); }
    qev::TServerWindowKind& Kind(const char* name);
    // Log lines holding every fragment, in order.
    std::vector<std::string> Logged(std::initializer_list<std::string> fragments) const;
    void ClearLog() const { std::remove(logPath_.c_str()); }

    QTemporaryDir dir_;
    std::string system_, user_, logPath_;
    qev::ResourceStore store_;
    std::unique_ptr<qev::TInstalledServers> servers_;
    std::unique_ptr<qev::TClientRegistry> loader_;
    StandinRouter router_;
};

}  // namespace qevtest
