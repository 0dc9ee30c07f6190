// Time from the start of the program to its first idle pass and a clean quit, with 1 installed
// server and with 200 (each with 50 processes and its own resource file), measured in the same
// run. Resource files are read when a server first starts, so the 200 should cost little more
// than the one. Prints the ratio at the end.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kProcesses = 50;

// A copy of the program with its System folder and generated servers.
class Installation {
public:
    explicit Installation(int servers) {
        root_ = dir_.path().toStdString();
        const std::string system = root_ + "/bin/System";
        fs::create_directories(system);
        fs::copy_file(std::string(QEV_BIN_DIR) + "/qev", root_ + "/bin/qev");
        for (const auto& entry : fs::directory_iterator(QEV_SYSTEM_DIR))
            if (entry.is_regular_file()) fs::copy_file(entry.path(), system + "/" + entry.path().filename().string());
        for (int s = 0; s < servers; ++s) Generate(system, "Bench" + std::to_string(s));
    }

    // One start to the first idle pass and a quit through the termination signal.
    Clock::duration RunOnce() const {
        const std::string log = root_ + "/log.jsonl";
        fs::remove(log);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QEV_TEST_MODE", "1");
        env.insert("HOME", QString::fromStdString(root_));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(root_ + "/config"));
        env.insert("QEV_STANDIN_LOG", QString::fromStdString(log));
        QProcess p;
        p.setProcessEnvironment(env);
        const Clock::time_point start = Clock::now();
        p.start(QString::fromStdString(root_ + "/bin/qev"), {});
        p.waitForStarted();
        // The workspace server is started by the command line; its first idle call is logged.
        while (p.state() == QProcess::Running && !LogHas(log, "\"event\":\"idle\"")) QThread::usleep(200);
        p.terminate();
        p.waitForFinished(30000);
        return Clock::now() - start;
    }

private:
    static bool LogHas(const std::string& path, const char* text) {
        std::ifstream in(path);
        const std::string s((std::istreambuf_iterator<char>(in)), {});
        return s.find(text) != std::string::npos;
    }

    static void Generate(const std::string& system, const std::string& name) {
        std::ofstream ins(system + "/" + name + ".INS");
        ins << "'Veltrana Install File'\n'" << name << "'\nEditorName '" << name << "'\n"
            << "EditorExePath 'TestServer.so'\nEditorDescription 'Generated server'\n"
            << "EditorWindowKind '" << name << "Doc' 'Doc' 'doc' 'Generated' 'ICON'\n"
            << "EditorBar '" << name << "Doc' 'MN" << name << "' Menu\n";
        std::ofstream rcs(system + "/" + name + ".RCS");
        for (int i = 0; i < kProcesses; ++i) {
            ins << "EditorCommand 'Process" << i << "'\n    LongSummary 'Generated process " << i
                << "'\n    SimpleParameter 'Value'\n    MultiChoiceParameter 'Mode' 'A' 'B' EndChoices\nEnd\n";
            rcs << "PL PL" << name << "_" << i << " Command='" << name << ":Process" << i << "' Caption='Process " << i
                << "' \nEnd\n";
        }
        rcs << "Tree MN" << name << " Caption='" << name << "' TopLevel='True' \n";
        for (int i = 0; i < kProcesses; ++i)
            rcs << "    Link LK" << name << "_" << i << " PLID='PL" << name << "_" << i << "' \n    End\n";
        rcs << "End\n";
    }

    QTemporaryDir dir_;
    std::string root_;
};

double gOne = 0, gMany = 0;

void BM_StartToIdleAndQuit(benchmark::State& state) {
    static Installation one(1), many(200);
    Clock::duration totalOne {}, totalMany {};
    for (auto _ : state) {
        totalOne += one.RunOnce();
        totalMany += many.RunOnce();
    }
    const double n = static_cast<double>(state.iterations());
    const double oneMs = std::chrono::duration<double, std::milli>(totalOne).count() / n;
    const double manyMs = std::chrono::duration<double, std::milli>(totalMany).count() / n;
    state.counters["1_server_ms"] = oneMs;
    state.counters["200_servers_ms"] = manyMs;
    state.counters["ratio"] = manyMs / oneMs;
    gOne = oneMs;
    gMany = manyMs;
}
BENCHMARK(BM_StartToIdleAndQuit)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gOne > 0)
        std::printf("start to first idle pass and quit: 1 server %.1f ms, 200 servers %.1f ms, ratio %.2f (goal <= 1.5)\n",
                    gOne, gMany, gMany / gOne);
    return 0;
}
