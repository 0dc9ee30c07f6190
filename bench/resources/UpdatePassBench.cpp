// One update pass (system, then user records) over a registry of N resources holding N/10
// pending user records: changes of launchers, insertions into trees and deletions from them.
// Prints the time for 2,000 and 20,000 resources and their ratio; a linear pass stays near 10.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/resources/ProcessLauncher.h"
#include "host/resources/ProcessLauncherTree.h"
#include "host/resources/ResourceStore.h"
#include "host/resources/ResourceUpdate.h"

using namespace qev;

namespace {

// Groups of ten resources: a tree with four links, five launchers; one user record per group.
void Build(ResourceStore& store, int resources) {
    ResourceRegistry& reg = store.Registry();
    const int groups = resources / 10;
    for (int g = 0; g < groups; ++g) {
        const std::string n = std::to_string(g);
        auto* tree = reg.Create<TPLTree>("MN" + n, true);
        for (int i = 0; i < 5; ++i)
            reg.Create<TProcessLauncher>("PL" + n + "_" + std::to_string(i), true);
        for (int i = 0; i < 4; ++i) {
            auto* link = reg.Create<TPLLink>("LK" + n + "_" + std::to_string(i), true);
            link->SetPLID("PL" + n + "_" + std::to_string(i));
            tree->AddChild(link);
        }
    }
    for (int g = 0; g < groups; ++g) {
        const std::string n = std::to_string(g);
        switch (g % 3) {
            case 0: {
                auto* c = reg.CreateUser<TResourceChange>();
                c->SetTargetID("PL" + n + "_0");
                c->AddChange("Caption", "Changed " + n);
                break;
            }
            case 1: {
                auto* ins = reg.CreateUser<TResourceInsertion>();
                ins->SetTargetID("MN" + n);
                ins->SetInsertType(TResourceInsertion::After);
                ins->AddRefID("LK" + n + "_1");
                auto* link = reg.CreateUser<TPLLink>();
                link->SetPLID("PL" + n + "_4");
                ins->InsertChild(link, 0);
                break;
            }
            default: {
                auto* d = reg.CreateUser<TResourceDeletion>();
                d->SetTargetID("MN" + n);
                d->SetDeleteID("LK" + n + "_2");
            }
        }
    }
}

// Both sizes start from the same cache state, as a pass does when a server starts: what
// building left in the caches would favour the small registry, which fits in them.
void EvictCaches() {
    static std::vector<char> junk(64 << 20, 1);
    long sum = 0;
    for (std::size_t i = 0; i < junk.size(); i += 64) sum += junk[i]++;
    benchmark::DoNotOptimize(sum);
}

void BM_UpdatePass(benchmark::State& state) {
    // Each pass needs fresh pending records: build a new store per iteration, time the pass only.
    for (auto _ : state) {
        auto store = std::make_unique<ResourceStore>();
        Build(*store, static_cast<int>(state.range(0)));
        EvictCaches();
        const auto start = std::chrono::steady_clock::now();
        const UpdatePassResult r = store->RunUpdatePasses();
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(r.applied);
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_UpdatePass)->Arg(2000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double small = reporter.times["BM_UpdatePass/2000/manual_time"];
    const double large = reporter.times["BM_UpdatePass/20000/manual_time"];
    if (small > 0 && large > 0) {
        std::printf("update pass, 2,000 resources / 200 records:    %.1f us\n", small);
        std::printf("update pass, 20,000 resources / 2,000 records: %.1f us\n", large);
        std::printf("ratio: %.2f (goal: at most 12)\n", large / small);
    }
    benchmark::Shutdown();
    return 0;
}
