// Time from the start of the program to its first idle pass and a clean quit, with 1 installed
// server and with 200 (each with 50 processes and its own resource file), measured in the same
// run. Resource files are read when a server first starts, so the 200 should cost little more
// than the one. Prints the median ratio at the end.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
        for (const char* file : {"qev", QEV_PROGRAM_NAME})
            fs::copy_file(std::string(QEV_BIN_DIR) + "/" + file, root_ + "/bin/" + file);
        for (const auto& entry : fs::directory_iterator(QEV_SYSTEM_DIR))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), system + "/" + entry.path().filename().string());
        for (int s = 0; s < servers; ++s) Generate(system, "Bench" + std::to_string(s));
    }

    // One start to the first idle pass and a quit through the termination signal.
    Clock::duration RunOnce() const {
        const std::string log = root_ + "/log.jsonl";
        fs::remove(log);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("LD_PRELOAD", QEV_TEST_SEAM);  // a headless run
        env.insert("HOME", QString::fromStdString(root_));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(root_ + "/config"));
        env.insert("QEV_STANDIN_LOG", QString::fromStdString(log));
        QProcess p;
        p.setProcessEnvironment(env);
        const Clock::time_point start = Clock::now();
        p.start(QString::fromStdString(root_ + "/bin/qev"), {});
        p.waitForStarted();
        // The workspace server is started by the command line; its first idle call is logged.
        while (p.state() == QProcess::Running && !LogHas(log, "\"event\":\"idle\""))
            QThread::usleep(200);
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
                << "'\n    SimpleParameter 'Value'\n    MultiChoiceParameter 'Mode' 'A' 'B' "
                   "EndChoices\nEnd\n";
            rcs << "PL PL" << name << "_" << i << " Command='" << name << ":Process" << i
                << "' Caption='Process " << i << "' \nEnd\n";
        }
        rcs << "Tree MN" << name << " Caption='" << name << "' TopLevel='True' \n";
        for (int i = 0; i < kProcesses; ++i)
            rcs << "    Link LK" << name << "_" << i << " PLID='PL" << name << "_" << i
                << "' \n    End\n";
        rcs << "End\n";
    }

    QTemporaryDir dir_;
    std::string root_;
};

double gOne = 0, gMany = 0, gRatio = 0;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Each iteration runs both cases back to back, alternating which goes first, so that a burst of
// load on the machine falls on both; the ratio reported is the median of the iterations' ratios.
void BM_StartToIdleAndQuit(benchmark::State& state) {
    static Installation one(1), many(200);
    // Warm-up: caches, and the allocation files that later starts read.
    (void)one.RunOnce();
    (void)many.RunOnce();
    std::vector<double> oneMs, manyMs, ratios;
    bool oneFirst = true;
    for (auto _ : state) {
        double a, b;
        if (oneFirst) {
            a = Ms(one.RunOnce());
            b = Ms(many.RunOnce());
        } else {
            b = Ms(many.RunOnce());
            a = Ms(one.RunOnce());
        }
        oneFirst = !oneFirst;
        oneMs.push_back(a);
        manyMs.push_back(b);
        ratios.push_back(b / a);
    }
    gOne = Median(oneMs);
    gMany = Median(manyMs);
    gRatio = Median(ratios);
    state.counters["1_server_ms"] = gOne;
    state.counters["200_servers_ms"] = gMany;
    state.counters["ratio"] = gRatio;
}
BENCHMARK(BM_StartToIdleAndQuit)->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gOne > 0)
        std::printf(
            "start to first idle pass and quit (medians): 1 server %.1f ms, 200 servers %.1f ms, "
            "ratio %.2f (goal <= 1.5)\n",
            gOne, gMany, gRatio);
    return 0;
}
