/*
 * Gives the command tests a temporary installation to load resources from and a router that runs
 * real server libraries inside the test process. SetUp copies the resource files, hands the router
 * to the store's registry and only then loads, so launchers reach servers through the router.
 * Process ids have the form "Server:command"; the part before the first colon picks the module.
 * Sending a command starts its server if needed, while asking for a state does not. The calls are
 * checked through the router's counters and a log file.
 */
#include "CommandsFixture.h"

#include <dlfcn.h>

#include <cstdlib>

#include "host/registry/ServerRecord.h"
#include "support/TestSupport.h"

namespace qevtest {
namespace fs = std::filesystem;

StandinRouter::~StandinRouter() {
    for (auto& [name, module] : modules_) module->Release();
}

bool StandinRouter::Start(const std::string& serverName) {
    if (modules_.count(serverName)) return true;
    const std::string path = std::string(QEV_SYSTEM_DIR) + "/" + serverName + ".so";
    // The handle is never closed, and RTLD_NODELETE keeps the code mapped in any case, so module
    // pointers stay callable until the destructor releases them.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) return false;
    using Factory = void (*)(qev::IServerModule**, qev::IClient*);
    auto factory = reinterpret_cast<Factory>(dlsym(handle, "ServerFactory"));
    qev::IServerModule* module = nullptr;
    if (factory) factory(&module, nullptr);
    // Covers both a missing factory and one that returns nothing. Nothing is recorded, so a later
    // call tries again.
    if (!module) return false;
    modules_[serverName] = module;
    return true;
}

// The caller must release the launcher it gets; null means the server has not been started.
qev::ICommandLauncher* StandinRouter::LauncherOf(const std::string& serverName) {
    auto it = modules_.find(serverName);
    if (it == modules_.end()) return nullptr;
    qev::ICommandLauncher* launcher = nullptr;
    it->second->GetCommandLauncher(&launcher);
    return launcher;
}

void StandinRouter::SendMessage(const char* process, char* parameters, std::int32_t size,
                                qev::IInterface* view) {
    // Counted before any check, so a count of zero proves that nothing was sent, not even a
    // malformed id.
    ++sends;
    const std::string id = process;
    const auto colon = id.find(':');
    if (colon == std::string::npos || !Start(id.substr(0, colon))) return;
    if (qev::ICommandLauncher* l = LauncherOf(id.substr(0, colon))) {
        l->LaunchCommand(id.substr(colon + 1).c_str(), parameters, size, view);
        l->Release();
    }
}

bool StandinRouter::GetProcessState(const char* process, char* parameters, qev::IInterface* view,
                                    qev::Bool32* enabled, qev::Bool32* checked,
                                    qev::Bool32* visible, char* caption, char* image) {
    const std::string id = process;
    const auto colon = id.find(':');
    if (colon == std::string::npos) return false;
    qev::ICommandLauncher* l = LauncherOf(id.substr(0, colon));
    if (!l) return false;
    // Counts only queries that reach a running server; the earlier returns leave it alone.
    ++stateQueries;
    l->GetCommandState(id.substr(colon + 1).c_str(), parameters, view, enabled, checked, visible,
                       caption, image);
    l->Release();
    return true;
}

bool StandinRouter::IsServerRunning(std::string_view serverName) {
    return modules_.count(std::string(serverName)) > 0;
}

void CommandsTest::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    system_ = dir_.filePath("bin/System").toStdString();
    user_ = dir_.filePath("user").toStdString();
    fs::create_directories(system_);
    fs::create_directories(user_);
    const std::string shipped = std::string(QEV_SOURCE_DIR) + "/System/files/";
    for (const char* f : {"QEV.INS", "Plenorin.INS", "QEV.RCS"})
        fs::copy_file(shipped + f, system_ + "/" + f);
    const std::string fixtures = std::string(QEV_FIXTURES_DIR) + "/commands/";
    for (const char* f : {"TestServer.INS", "TestServer.RCS"})
        fs::copy_file(fixtures + f, system_ + "/" + f);
    // Placeholders that only have to exist. Start loads the real libraries from QEV_SYSTEM_DIR,
    // not from here.
    for (const char* f : {"Plenorin.so", "TestServer.so"})
        std::ofstream(system_ + "/" + f) << "library";

    logPath_ = dir_.filePath("calls.jsonl").toStdString();
    setenv("QEV_STANDIN_LOG", logPath_.c_str(), 1);

    store_.Registry().SetLauncherServices(&router_);
    servers_ = std::make_unique<qev::TInstalledServers>(&store_, nullptr);
    loader_ = std::make_unique<qev::TClientRegistry>(*servers_, system_, user_, nullptr);
    ASSERT_TRUE(loader_->Load());
    qev::TServerRecord* test = servers_->FindServer("TestServer");
    ASSERT_NE(test, nullptr);
    test->LoadResourcesAndApplyUpdates();
    // A fatal failure in SetUp keeps the test body from running, so tests can rely on this tree.
    ASSERT_NE(Resources().FindTree("MNTestMenu"), nullptr);
}

void CommandsTest::TearDown() {
    unsetenv("QEV_STANDIN_LOG");
    store_.FreeAll();
}

qev::TServerWindowKind& CommandsTest::Kind(const char* name) {
    qev::TServerWindowKind* kind = servers_->FindWindowKind(name);
    EXPECT_NE(kind, nullptr) << name;
    return *kind;
}

std::vector<std::string> CommandsTest::Logged(std::initializer_list<std::string> fragments) const {
    return LinesHoldingAll(logPath_, fragments);
}

}  // namespace qevtest
