// A second start with one file while the program runs (it hands the file over and ends once the
// running program opened it) against a full start to the first idle pass, measured in the same
// run, alternating within each iteration. Prints the median ratio at the end.
#include <benchmark/benchmark.h>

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

// A copy of the program with its System folder, a document kind the test server opens, and a
// runtime folder of its own (so every start here meets only the programs this run starts).
class Installation {
public:
    Installation() {
        root_ = dir_.path().toStdString();
        const std::string system = root_ + "/bin/System";
        fs::create_directories(system);
        for (const char* file : {"qev", QEV_PROGRAM_NAME})
            fs::copy_file(std::string(QEV_BIN_DIR) + "/" + file, root_ + "/bin/" + file);
        for (const auto& entry : fs::directory_iterator(QEV_SYSTEM_DIR))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), system + "/" + entry.path().filename().string());
        std::ofstream(system + "/TestServer.INS")
            << "'Veltrana Install File'\n'TestServer'\nEditorName 'TestServer'\n"
               "EditorExePath 'TestServer.so'\nEditorDescription 'Test server'\n"
               "EditorWindowKind 'TESTDOC' 'Test' 'tst' 'Test document' 'ICON'\n";
        std::ofstream(system + "/FileExtensions.Txt", std::ios::binary)
            << "[FileExtensions]\r\nDefault=TEXT\r\nTst=TESTDOC\r\n";
        fs::create_directories(root_ + "/run");
        fs::permissions(root_ + "/run", fs::perms::owner_all, fs::perm_options::replace);
        fs::create_directories(root_ + "/docs");
    }

    std::string Log() const { return root_ + "/log.jsonl"; }

    void Start(QProcess& p, const QStringList& arguments, const std::string& runtime) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("LD_PRELOAD", QEV_TEST_SEAM);  // a headless run
        env.insert("HOME", QString::fromStdString(root_));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(root_ + "/config"));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime));
        env.insert("QEV_STANDIN_LOG", QString::fromStdString(Log()));
        p.setProcessEnvironment(env);
        p.start(QString::fromStdString(root_ + "/bin/qev"), arguments);
        p.waitForStarted();
    }

    // Waits until the log holds text from position from on; false when p ended first.
    bool WaitForLog(const QProcess& p, const std::string& text, std::size_t from = 0) const {
        while (p.state() == QProcess::Running) {
            std::ifstream in(Log());
            const std::string s((std::istreambuf_iterator<char>(in)), {});
            if (s.size() > from && s.find(text, from) != std::string::npos) return true;
            QThread::usleep(200);
        }
        return false;
    }

    std::size_t LogSize() const {
        std::error_code ec;
        const auto size = fs::file_size(Log(), ec);
        return ec ? 0 : static_cast<std::size_t>(size);
    }

    // A full start of a program of its own (another runtime folder) to its first idle pass.
    Clock::duration FullStart() {
        const std::string runtime = root_ + "/run-full-" + std::to_string(++runs_);
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        QProcess p;
        const std::size_t from = LogSize();
        const Clock::time_point start = Clock::now();
        Start(p, {}, runtime);
        const std::string idle = "\"pid\":" + std::to_string(p.processId()) + ",\"count\":1";
        (void)WaitForLog(p, idle, from);
        const Clock::duration took = Clock::now() - start;
        p.terminate();
        p.waitForFinished(30000);
        return took;
    }

    // A start with a new file while the running program takes it, to the start's end.
    Clock::duration HandOver() {
        const std::string file = root_ + "/docs/Sketch" + std::to_string(++runs_) + ".Tst";
        std::ofstream(file) << "text";
        QProcess p;
        const Clock::time_point start = Clock::now();
        Start(p, {QString::fromStdString(file)}, root_ + "/run");
        p.waitForFinished(30000);
        const Clock::duration took = Clock::now() - start;
        if (p.exitCode() != 0 || LogText().find(file) == std::string::npos)
            std::fprintf(stderr, "hand-over of %s failed\n", file.c_str());
        return took;
    }

    std::string LogText() const {
        std::ifstream in(Log());
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }

    // The program that takes the files, on the shared runtime folder, up to its first idle pass.
    bool StartRunning() {
        Start(running_, {}, root_ + "/run");
        return WaitForLog(running_,
                          "\"pid\":" + std::to_string(running_.processId()) + ",\"count\":1");
    }
    void StopRunning() {
        running_.terminate();
        running_.waitForFinished(30000);
    }

private:
    QProcess running_;
    QTemporaryDir dir_;
    std::string root_;
    int runs_ = 0;
};

double gFull = 0, gHandOver = 0, gRatio = 0;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Each iteration runs both cases back to back, alternating which goes first, so that a burst of
// load on the machine falls on both; the ratio reported is the median of the iterations' ratios.
void BM_HandOverAgainstFullStart(benchmark::State& state) {
    static Installation qev;
    if (!qev.StartRunning()) {
        state.SkipWithError("the first program did not come up");
        return;
    }
    // Warm-up: caches, and the allocation files that later starts read.
    (void)qev.FullStart();
    (void)qev.HandOver();
    std::vector<double> full, handOver, ratios;
    bool fullFirst = true;
    for (auto _ : state) {
        double a, b;
        if (fullFirst) {
            a = Ms(qev.FullStart());
            b = Ms(qev.HandOver());
        } else {
            b = Ms(qev.HandOver());
            a = Ms(qev.FullStart());
        }
        fullFirst = !fullFirst;
        full.push_back(a);
        handOver.push_back(b);
        ratios.push_back(b / a);
    }
    qev.StopRunning();
    gFull = Median(full);
    gHandOver = Median(handOver);
    gRatio = Median(ratios);
    state.counters["full_start_ms"] = gFull;
    state.counters["hand_over_ms"] = gHandOver;
    state.counters["ratio"] = gRatio;
}
BENCHMARK(BM_HandOverAgainstFullStart)
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gFull > 0)
        std::printf(
            "second start with a file (medians): full start to first idle pass %.1f ms, hand-over "
            "to the running program %.1f ms, ratio %.3f (goal <= 0.2)\n",
            gFull, gHandOver, gRatio);
    return 0;
}
