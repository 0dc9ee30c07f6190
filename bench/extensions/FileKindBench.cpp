// The kind of a library file told by its header, through the virtual file system and the real
// FileSystem_Host: a hundred-megabyte (sparse) library against one of 512 bytes, and an ordinary
// file told by its extension as the baseline. Prints the ratios at the end.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "host/extensions/FileExtensionManager.h"
#include "host/extensions/FileExtensionServices.h"
#include "host/extensions/FileExtensions.h"
#include "host/extensions/VFSFileContent.h"
#include "vfs/VFS.h"

namespace {

using namespace qev;

// The temporary folder is declared first and so is removed last, after the session working on the
// library copied into it has ended.
struct Files {
    Files() {
        const std::string system = folder.path().toStdString() + "/System";
        std::filesystem::create_directories(system);
        // The copy has to be in place before the session is made on this folder.
        std::filesystem::copy_file(std::string(QEV_SYSTEM_DIR) + "/FileSystem_Host.so",
                                   system + "/FileSystem_Host.so");
        session = std::make_unique<TVFSSession>(system);
        // Lib has the same entry as Txt, so the table by itself would not tell a library from a
        // text file.
        table.LoadFromText("[FileExtensions]\nLib=TEXT\nTxt=TEXT\n");
        const std::string header = std::string(1, '\x1B') + "PCB 4.0 Binary Library File";
        small = Make("Small.Lib", header, 512);
        // 100 shifted left by 20 bits is 104,857,600 bytes.
        big = Make("Big.Lib", header, 100ull << 20);
        plain = Make("Notes.Txt", "text", 512);
    }
    // The stream is a temporary and closes at the end of its statement, so the header is on disk
    // before the file is resized. Growing the file fills it with zeros, on many file systems
    // without storing them. The size must not be below the header's length, or the header would be
    // cut.
    std::string Make(const std::string& name, const std::string& head, std::uint64_t size) {
        const std::string path = folder.path().toStdString() + "/" + name;
        std::ofstream(path, std::ios::binary) << head;
        std::filesystem::resize_file(path, size);
        return path;
    }
    // The reader is passed as a function, so a file's content is opened only when the lookup calls
    // for it.
    std::string Kind(const std::string& path) {
        return GetFileEditorName(path, vfsFiles, &table, OpenVFSFileContent);
    }

    QTemporaryDir folder;
    std::unique_ptr<TVFSSession> session;
    TVFSFileServices vfsFiles;
    TFileExtensionManager table;
    std::string small, big, plain;
};

constexpr int kBatch = 16;

// The three kinds alternate in batches inside one run, so all see the same machine load.
void BM_LibraryKinds(benchmark::State& state) {
    Files files;
    using Clock = std::chrono::steady_clock;
    Clock::duration plain{}, small{}, big{};
    for (auto _ : state) {
        // Each time stamp ends one batch and starts the next. With 16 calls between two stamps,
        // reading the clock weighs little in the result.
        const auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(files.Kind(files.plain));
        const auto t1 = Clock::now();
        for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(files.Kind(files.small));
        const auto t2 = Clock::now();
        for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(files.Kind(files.big));
        const auto t3 = Clock::now();
        plain += t1 - t0;
        small += t2 - t1;
        big += t3 - t2;
    }
    // Calls per kind, not in total: 1,000 iterations make 16,000 calls of each, and every sum is
    // divided by that number.
    const double calls = static_cast<double>(state.iterations()) * kBatch;
    auto us = [calls](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / calls;
    };
    // RatioReporter looks the counters up by these names, so they must be changed in both places
    // together.
    state.counters["plain_us"] = us(plain);
    state.counters["small_us"] = us(small);
    state.counters["big_us"] = us(big);
}

BENCHMARK(BM_LibraryKinds)->Repetitions(5)->ReportAggregatesOnly(true);

// Passes everything on to the console as usual and keeps the median counters for the ratios
// printed at the end.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // With repetitions the library also forms aggregates of the counters, so this run
            // holds the median of each counter over the five repetitions. Mean and deviation are
            // passed over.
            if (r.run_type != Run::RT_Aggregate || r.aggregate_name != "median") continue;
            for (const auto& [name, counter] : r.counters) values_[name] = counter.value;
        }
        // The base class prints the table; without this call the results would not appear.
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const {
        // A counter that was not reported reads as 0.
        auto v = [&](const char* c) {
            const auto it = values_.find(c);
            return it == values_.end() ? 0.0 : it->second;
        };
        // When the benchmark was filtered out there are no values, so nothing is printed and
        // nothing is divided by zero.
        if (v("small_us") <= 0 || v("plain_us") <= 0) return;
        std::printf(
            "\n100 MB library / 512-byte library: %.2f  (%.1f us / %.1f us; goal: about 1)\n",
            v("big_us") / v("small_us"), v("big_us"), v("small_us"));
        std::printf("512-byte library / file told by its extension: %.2f  (%.1f us / %.1f us)\n",
                    v("small_us") / v("plain_us"), v("small_us"), v("plain_us"));
    }

private:
    std::map<std::string, double> values_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Only after the run, as ReportRuns fills the values during it.
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
