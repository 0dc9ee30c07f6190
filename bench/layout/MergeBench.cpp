// Merging one tools layout into another, as start-up does with every layout file: N panels in
// N/10 frames (half docked at the four sites, half floating at their own places) and N/10 bars
// on each side, half of the other's panels, frames and bars already known. Prints the medians
// for 2,000, 20,000 and 200,000 panels and the ratio of each size to the one ten times smaller.
// A linear merge stays near 10 while the indexes fit in the caches (the first ratio); the second
// also shows how far the machine's caches, shared with other work, slow the largest layouts.
// A quadratic merge gives near 100 for both.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/model/layout/ToolsLayout.h"

using namespace qev;

namespace {

// Panels "P<first>" .. in frames of ten; frame f floats at its own place when odd.
std::unique_ptr<TToolsLayout> Build(int panels, int first) {
    auto layout = std::make_unique<TToolsLayout>();
    for (int p = 0; p < panels; p += 10) {
        const int f = (first + p) / 10;
        TPanelFrameLayout& frame = layout->AddFrameLayout();
        if (f % 2) {
            frame.FrameState = fsFloating;
            frame.FrameFloatLeft = f;
            frame.FrameFloatTop = f / 7;
        } else {
            frame.FrameDockSite = f % 4;
        }
        frame.SetActivePanel("Kind" + std::to_string(f % 50), "P" + std::to_string(first + p));
        for (int i = 0; i < 10; ++i) {
            auto panel = std::make_unique<TPanelLayout>();
            panel->PanelName = "P" + std::to_string(first + p + i);
            panel->PanelHotkey = "F" + std::to_string(i);
            frame.AddPanel(std::move(panel));
        }
        auto bar = std::make_unique<TBarLayout>();
        bar->BarName = "B" + std::to_string(f);
        layout->AddBarLayout(std::move(bar));
    }
    return layout;
}

// Both sizes start from the same cache state, as start-up does: what building left in the
// caches would favour the small layouts, which fit in them.
void EvictCaches() {
    static std::vector<char> junk(64 << 20, 1);
    long sum = 0;
    for (std::size_t i = 0; i < junk.size(); i += 64) sum += junk[i]++;
    benchmark::DoNotOptimize(sum);
}

void BM_Merge(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto into = Build(n, 0);
        const auto other = Build(n, n / 2);
        EvictCaches();
        const auto start = std::chrono::steady_clock::now();
        into->Merge(*other);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(into->FrameCount());
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
// The machine is shared: each size runs seven times and the medians are compared.
BENCHMARK(BM_Merge)
    ->Arg(2000)
    ->Arg(20000)
    ->Arg(200000)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                times[r.run_name.function_name + "/" + r.run_name.args] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double small = reporter.times["BM_Merge/2000"];
    const double middle = reporter.times["BM_Merge/20000"];
    const double large = reporter.times["BM_Merge/200000"];
    if (small > 0 && middle > 0 && large > 0) {
        std::printf("merge, 2,000 panels (median of 7):   %.3f ms\n", small);
        std::printf("merge, 20,000 panels (median of 7):  %.3f ms\n", middle);
        std::printf("merge, 200,000 panels (median of 7): %.3f ms\n", large);
        std::printf("ratio 20,000 / 2,000:   %.2f (goal: at most 12)\n", middle / small);
        std::printf("ratio 200,000 / 20,000: %.2f\n", large / middle);
    }
    benchmark::Shutdown();
    return 0;
}
