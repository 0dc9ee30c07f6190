// Sorting 100,000 names in natural order against the same merge sort with a plain ASCII
// case-insensitive compare, and painting a full-screen gradient panel against filling the same
// area in one colour. Both sides are measured in the same run; the ratios are printed at the
// end (goals: natural order at most 3, gradient at most 4).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "controls/buttons/XPPanels.h"
#include "controls/utils/AlphaSorter.h"

namespace {

using Clock = std::chrono::steady_clock;

// The fixed seed and the plain modulo make the list the same in every run, so results can be
// compared between builds.
std::vector<std::string> Names() {
    std::vector<std::string> names;
    std::mt19937 random(11);
    const char* stems[] = {"Item", "item ", "Sheet", "Schematic_", "PCB-", "Library"};
    for (int i = 0; i < 100000; ++i) {
        const int n = static_cast<int>(random() % 5000);
        std::string name = stems[random() % 6];
        // With the stem Item and n = 4321 the shapes are Item4321, Item04321.SchDoc and Item4321
        // v2; the third shape takes a letter instead, Itembb for n = 27. Numbers of different
        // lengths and leading zeros give the natural compare digit runs to work on.
        switch (i % 4) {
            case 0: name += std::to_string(n); break;
            case 1: name += "0" + std::to_string(n) + ".SchDoc"; break;
            case 2: name += std::string(1, static_cast<char>('a' + n % 26)) + "b"; break;
            default: name += std::to_string(n) + " v" + std::to_string(n % 7); break;
        }
        names.push_back(name);
    }
    return names;
}

// Negative, zero or positive, as strcmp. Letters are folded to upper case, and when one name is
// the start of the other the shorter comes first: Item against item2 is equal for four characters,
// then 4 < 5 gives -1.
int PlainCompare(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto fold = [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
        const int d = fold(a[i]) - fold(b[i]);
        if (d) return d;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size();
}

// Kept outside the benchmarks because main prints them after the run. A ratio stays 0 when its
// benchmark is filtered out on the command line.
double gSortRatio = 0, gPaintRatio = 0;

template <typename F>
double Seconds(F f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_NaturalSortAgainstPlainSort(benchmark::State& state) {
    const std::vector<std::string> names = Names();
    double natural = 0, plain = 0;
    for (auto _ : state) {
        // New copies in each iteration, made outside the clock: sorting the same vector again
        // would measure input already in order.
        std::vector<std::string> a = names, b = names;
        // Both sides go through NaturalSort and differ only in the compare, so the ratio shows the
        // cost of natural order and not that of another algorithm.
        natural += Seconds([&] {
            qev::NaturalSort(a, [](const std::string& x, const std::string& y) {
                return qev::NaturalCompareText(x, y) < 0;
            });
        });
        plain += Seconds([&] {
            qev::NaturalSort(b, [](const std::string& x, const std::string& y) {
                return PlainCompare(x, y) < 0;
            });
        });
        benchmark::DoNotOptimize(a.data());
        benchmark::DoNotOptimize(b.data());
    }
    // A ratio of sums over all iterations. The milliseconds the library reports cover both sorts
    // and the copying, so only this counter tells them apart.
    gSortRatio = natural / plain;
    state.counters["ratio"] = gSortRatio;
}
BENCHMARK(BM_NaturalSortAgainstPlainSort)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_GradientPanelAgainstFill(benchmark::State& state) {
    const QSize screen(1920, 1080);
    qev::TXPGradientPanel panel;
    panel.resize(screen);
    panel.SetGradientStyle(qev::gsLeftToRight);
    panel.SetBeginColor(qev::RGB(10, 20, 30));
    panel.SetEndColor(qev::RGB(240, 230, 220));
    QImage target(screen, QImage::Format_RGB32);
    double gradient = 0, fill = 0;
    for (auto _ : state) {
        // The panel is never shown; render paints it straight into the image, the same one the
        // fill uses.
        gradient += Seconds([&] { panel.render(&target); });
        // The painter is made and ended inside the measured part, because rendering the panel also
        // includes setting up its painting.
        fill += Seconds([&] {
            QPainter p(&target);
            p.fillRect(QRect(QPoint(0, 0), screen), QColor(10, 20, 30));
        });
        benchmark::DoNotOptimize(target.constBits());
    }
    gPaintRatio = gradient / fill;
    state.counters["ratio"] = gPaintRatio;
}
BENCHMARK(BM_GradientPanelAgainstFill)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // An empty value counts as not set here. This has to come before the application object, which
    // loads the platform plug-in.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("natural order / plain compare: %.2f (goal <= 3)\n", gSortRatio);
    std::printf("gradient panel / plain fill:   %.2f (goal <= 4)\n", gPaintRatio);
    return 0;
}
