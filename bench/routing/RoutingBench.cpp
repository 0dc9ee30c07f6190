// "TestServer:Echo" with a short parameter string, routed through the client, against a direct
// call of the same module's command launcher; with the test server as the only started module
// and as the last of 200. Prints the ratios at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "host/core/ClientUnit.h"
#include "platform/loader/DlLibraryLoader.h"
#include "rtl/RT_ClientServerInterface.h"

namespace {

using namespace qev;

// Modules that live in this program: a factory per "library" path.
class BenchModule final : public TInterfacedObject<IServerModule> {
public:
    explicit BenchModule(std::string name) : name_(std::move(name)) {}
    void Idle() override {}
    void ReceiveNotification(IInterface*) override {}
    void OpenDocument(IServerDocument** out, const char*, const char*) override { *out = nullptr; }
    void DestroyDocument(IServerDocument*) override {}
    void Reserved07() override {}
    void GetCommandLauncher(ICommandLauncher** out) override { *out = &launcher_; }
    std::int32_t GetDocumentCount() override { return 0; }
    void GetDocument(IServerDocument** out, std::int32_t) override { *out = nullptr; }
    void Reserved11() override {}
    const char* GetModuleName() override { return name_.c_str(); }
    void GetProcessControl(IProcessControl** out) override { *out = nullptr; }

private:
    std::string name_;
    TCommandLauncher launcher_;
};

// Carries the module's name from BenchLoader::Symbol to BenchFactory, whose signature has no room
// for it. The factory therefore has to run before Symbol is called for another bench module, or
// the new module gets the wrong name.
std::string gPendingName;
void BenchFactory(IServerModule** out, IClient*) {
    auto* m = new BenchModule(gPendingName);
    // The caller receives a reference of its own through out.
    m->AddRef();
    *out = m;
}

// Serves paths under /bench/ from this program and passes all others to the real loader. A bench
// handle is the address of the name's characters inside names_, so handles are told apart by
// address, not by text.
class BenchLoader final : public LibraryLoader {
public:
    void* Load(const std::string& path, std::string& error) override {
        // "/bench/Module5" is stored as "Module5", the text after the 7 characters of the prefix.
        // Map nodes do not move, so the address stays valid while other modules are added, and
        // loading a path again finds the same entry and handle.
        if (path.rfind("/bench/", 0) == 0)
            return reinterpret_cast<void*>(
                names_.emplace(path, path.substr(7)).first->second.data());
        return real_.Load(path, error);
    }
    void* Symbol(void* handle, const char* name) override {
        // Whatever symbol is asked for, a bench handle yields the factory; the requested name is
        // ignored.
        for (const auto& [path, n] : names_)
            if (n.data() == handle) {
                gPendingName = n;
                return reinterpret_cast<void*>(&BenchFactory);
            }
        return real_.Symbol(handle, name);
    }
    void Unload(void* handle) override {
        // A bench handle did not come from the system's loader and must not reach it. Its entry
        // stays in names_, so a later load gives the same handle.
        for (const auto& [path, n] : names_)
            if (n.data() == handle) return;
        real_.Unload(handle);
    }

private:
    DlLibraryLoader real_;
    std::map<std::string, std::string> names_;
};

// A directory without records, window kinds or resource files. It decides through LibraryPath
// which modules are real: TestServer maps to its shared library, every other name to the /bench/
// prefix that BenchLoader recognises.
class BenchDirectory final : public ServerDirectory {
public:
    bool Load() override { return true; }
    bool Save(std::string&) override { return true; }
    int RecordCount() override { return 0; }
    IServerRecord* RecordAt(int) override { return nullptr; }
    IServerRecord* FindRecord(std::string_view) override { return nullptr; }
    IServerWindowKind* FindWindowKind(std::string_view) override { return nullptr; }
    std::string ServerNameForKind(std::string_view) override { return {}; }
    std::string LibraryPath(std::string_view name) override {
        if (name == "TestServer") return std::string(QEV_SYSTEM_DIR) + "/TestServer.so";
        return "/bench/" + std::string(name);
    }
    void* LibraryHandle(std::string_view name) override {
        const auto it = handles_.find(std::string(name));
        // Null tells the caller that no handle has been stored under this name.
        return it == handles_.end() ? nullptr : it->second;
    }
    void SetLibraryHandle(std::string_view name, void* h) override {
        handles_[std::string(name)] = h;
    }
    std::vector<std::string> SystemExtensions() override { return {}; }
    std::string EditorDescription(std::string_view) override { return {}; }
    std::string StartupBitmap(std::string_view) override { return {}; }
    void LoadResourcesAndApplyUpdates(std::string_view) override {}
    std::string ProcessLauncherFileName(std::string_view) override { return {}; }

private:
    std::map<std::string, void*> handles_;
};

class BenchPreferences final : public ClientPreferences {
public:
    void Load() override {}
    bool Save(std::string&) override { return true; }
    bool SuppressStartupScreen() override { return true; }
    bool SuppressProductStartup() override { return true; }
};
class BenchFiles final : public FileServices {
public:
    bool FileExists(const std::string&) override { return false; }
    std::string EditorNameForFile(const std::string&) override { return {}; }
    std::string DefaultExtensionForEditor(const std::string&) override { return {}; }
};
class BenchStartup final : public StartupWindows {
public:
    void ShowStartUpWindow(const std::string&) override {}
    void CloseStartUpWindow() override {}
    void ShowProductStartup(const std::string&) override {}
    void HideProductStartup() override {}
};
// Drops both texts, so an exception reported during a run leaves no trace in the output.
class BenchExceptions final : public ExceptionReporter {
public:
    void ShowException(const std::string&, const std::string&) override {}
};

// A client with `modules` started modules; the test server is started last.
struct BenchClient {
    explicit BenchClient(int modules) {
        ClientServiceSet s;
        s.loader = &loader;
        s.servers = &servers;
        s.preferences = &preferences;
        s.files = &files;
        s.startupWindows = &startup;
        s.exceptions = &exceptions;
        s.arguments = {"-RNone:Nothing"};
        s.terminate = [] {};
        s.installIdleHandler = false;
        client = std::make_unique<TClient2001>(std::move(s));
        // Counts from 1 because TestServer is the last module: 200 starts Module1 to Module199
        // here, and 1 starts none. A lookup that walked the modules in start order would reach
        // TestServer last.
        for (int i = 1; i < modules; ++i)
            client->StartServer(("Module" + std::to_string(i)).c_str());
        if (!client->StartServer("TestServer")) std::fprintf(stderr, "TestServer did not start\n");
        IServerModule* m = client->FindModule("TestServer");
        if (m) m->GetCommandLauncher(&launcher);
    }
    // Runs before the members are destroyed, so the launcher is released while the client and the
    // loader still exist.
    ~BenchClient() {
        if (launcher) launcher->Release();
    }
    // The client gets plain pointers to these services. Members are destroyed in reverse order, so
    // they have to stay declared above client to outlive it.
    BenchLoader loader;
    BenchDirectory servers;
    BenchPreferences preferences;
    BenchFiles files;
    BenchStartup startup;
    BenchExceptions exceptions;
    std::unique_ptr<TClient2001> client;
    ICommandLauncher* launcher = nullptr;
};

constexpr char kParameters[] = "Mode=Fast|Index=3";
// Calls per clock reading. The cost of reading the clock is spread over 256 calls and hardly shows
// in the time of one.
constexpr int kBatch = 256;

// Direct and routed calls alternate in batches inside one run, so both see the same machine
// load; the counters carry the time per call of each and their ratio.
void BM_RoutedVsDirect(benchmark::State& state) {
    // Starting the modules happens outside the timed loop, so 200 of them add nothing to the
    // measured times by being started.
    BenchClient bench(static_cast<int>(state.range(0)));
    char buffer[1024];
    using Clock = std::chrono::steady_clock;
    Clock::duration direct{}, routed{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            // The callee gets a writable buffer, so the parameters are copied in afresh before
            // each call, with their closing zero (18 bytes). Both loops do this, so the copy
            // counts in both times alike.
            std::memcpy(buffer, kParameters, sizeof kParameters);
            benchmark::DoNotOptimize(
                bench.launcher->LaunchCommand("Echo", buffer, sizeof buffer, nullptr));
        }
        // One reading ends the direct batch and starts the routed one, leaving no gap between
        // them.
        const auto t1 = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            std::memcpy(buffer, kParameters, sizeof kParameters);
            benchmark::DoNotOptimize(
                bench.client->SendMessage("TestServer:Echo", buffer, sizeof buffer, nullptr));
        }
        const auto t2 = Clock::now();
        direct += t1 - t0;
        routed += t2 - t1;
    }
    // Each iteration makes 256 calls of each kind, so 100 iterations divide each total by 25,600.
    // The library's own time column covers both batches together, which is why the counters are
    // used.
    const double calls = static_cast<double>(state.iterations()) * kBatch;
    const double directNs = std::chrono::duration<double, std::nano>(direct).count() / calls;
    const double routedNs = std::chrono::duration<double, std::nano>(routed).count() / calls;
    state.counters["direct_ns"] = directNs;
    state.counters["routed_ns"] = routedNs;
    state.counters["ratio"] = routedNs / directNs;
}

BENCHMARK(BM_RoutedVsDirect)->Arg(1)->Arg(200)->Repetitions(5)->ReportAggregatesOnly(true);

// Prints the usual table and keeps the median counters by module count, under the argument text
// "1" or "200".
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // The median of the repetitions.
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Aggregate || r.aggregate_name != "median") continue;
            const std::string modules = r.run_name.args;
            for (const char* c : {"direct_ns", "routed_ns", "ratio"}) {
                const auto it = r.counters.find(c);
                if (it != r.counters.end()) values_[modules][c] = it->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const {
        // Gives 0 for a case that did not run, so a filtered run prints zeros instead of failing.
        auto v = [&](const char* modules, const char* c) {
            const auto m = values_.find(modules);
            if (m == values_.end()) return 0.0;
            const auto it = m->second.find(c);
            return it == m->second.end() ? 0.0 : it->second;
        };
        // The ratio is the median of the repetitions' ratios, not the quotient of the two medians
        // beside it, so the numbers may differ slightly.
        std::printf("\nrouted / direct, 1 module:    %.2f  (%.0f ns / %.0f ns)\n", v("1", "ratio"),
                    v("1", "routed_ns"), v("1", "direct_ns"));
        std::printf("routed / direct, 200 modules: %.2f  (%.0f ns / %.0f ns; goal <= 1.50)\n",
                    v("200", "ratio"), v("200", "routed_ns"), v("200", "direct_ns"));
        // Without a result for one module there is nothing to divide by.
        if (v("1", "routed_ns") > 0)
            std::printf("routed, 200 modules / 1 module: %.2f  (goal: about 1)\n",
                        v("200", "routed_ns") / v("1", "routed_ns"));
    }

private:
    std::map<std::string, std::map<std::string, double>> values_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
