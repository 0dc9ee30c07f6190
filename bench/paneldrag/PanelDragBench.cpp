// One pointer move of a panel drag as the drag loop makes it: the windows' snapshot with the
// hit test under the pointer, the raw and resolved drop target, and the hatched outline moved
// (its four strip windows). The window holds 20 frames of 5 pages each (docked at its sides,
// the rest floating over it) or a single frame; the pointer alternates between a tab of the
// frame listed last and the window's top edge, so every move changes the outline. Prints the
// medians and their ratio; the goal is a ratio of at most 3.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/widgets/paneldrag/DragOutline.h"
#include "gui/widgets/paneldrag/DropWorld.h"

using namespace qev;
using namespace qev::docking;

namespace {

// The scene the drag moves over, and the answers target resolution asks of it. A FrameId is cast
// straight back to QWidget, so it has to be one of the frame pointers listed here.
struct World : DropQueries {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QWidget* binder = new QWidget(window.get());
    std::vector<DropFrameWidgets> frames;
    // Owns the frames that have no parent; the docked ones are children of window, which deletes
    // them.
    std::vector<std::unique_ptr<QWidget>> floating;

    explicit World(int frameCount) {
        window->setGeometry(0, 0, 1600, 1000);
        binder->setGeometry(250, 30, 1100, 940);
        for (int f = 0; f < frameCount; ++f) {
            // The first four frames dock, one at each site from 0 to 3. So 20 frames give 4 docked
            // and 16 floating, and 1 gives a single docked frame.
            const bool docked = f < 4;
            QWidget* frame = docked ? new QWidget(window.get()) : new QWidget;
            if (!docked) floating.emplace_back(frame);
            const int site = docked ? f : dsNone;
            if (docked) {
                static const QRect kSides[] = {{0, 30, 250, 940},
                                               {250, 0, 1100, 30},
                                               {1350, 30, 250, 940},
                                               {250, 970, 1100, 30}};
                frame->setGeometry(kSides[f]);
            } else {
                frame->setGeometry(300 + 20 * f, 100 + 20 * f, 300, 250);
            }
            // Five tabs along the bottom edge. They are made before the frame is shown, because a
            // child added to a visible widget stays hidden until it is shown itself.
            for (int p = 0; p < 5; ++p) {
                auto* page = new QWidget(frame);
                page->setGeometry(40 * p, frame->height() - 17, 40, 17);
            }
            frame->show();
            frames.push_back({frame, frame, docked ? fsDocked : fsFloating, site});
        }
        window->show();
    }
    std::vector<DropWindowWidgets> Windows() const {
        // The rectangle holds edges, not a size: binder starts at (250, 30) and measures 1100 by
        // 940, so it ends at 1350 and 970.
        return {{window.get(), binder, {250, 30, 1350, 970}, frames}};
    }
    bool CanDockFrame(WindowId, std::int32_t) const override { return true; }
    bool OwnsFrame(WindowId) const override { return true; }
    int InsertionIndexAt(FrameId f, QPoint pt) const override {
        auto* w = static_cast<const QWidget*>(f);
        // Counts the whole 40-pixel tabs left of the pointer, at most 5, the place after the last
        // tab: x 60 gives 1, x 250 gives 6 and is cut to 5.
        return std::min(5, w->mapFromGlobal(pt).x() / 40);
    }
    QPoint InsertionPoint(FrameId f, int index) const override {
        auto* w = static_cast<const QWidget*>(f);
        return w->mapToGlobal(QPoint(40 * index + 4, w->height() - 5));
    }
};

void BM_DragMove(benchmark::State& state) {
    const int frameCount = static_cast<int>(state.range(0));
    World world(frameCount);
    DragOutlineStrips outline;
    // With one frame this is also the dragged frame; with 20 it is the floating frame 19.
    QWidget* last = world.frames.back().frame;
    DragState drag;
    drag.dragged = world.frames.front().frame;
    drag.floatWidth = 300;
    drag.floatHeight = 250;
    const QPoint points[] = {last->mapToGlobal(QPoint(60, last->height() - 8)), QPoint(800, 10)};
    MeasureStartOffsets(drag, ScreenRectOf(*world.frames.front().frame), {100, 500});
    const std::vector<TLayoutRect> monitors{{0, 0, 1920, 1080}};
    WindowId target = world.window.get();
    int i = 0;
    for (auto _ : state) {
        const QPoint pt = points[i++ % 2];
        const DropSnapshot snapshot = BuildDropSnapshot(world.Windows(), pt);
        const RawDropTarget raw = FindDropTarget(snapshot.windows, snapshot.hit, pt, drag.dragged);
        const ResolvedTarget t =
            ResolveDropTarget(snapshot.windows, raw, pt, false, drag, world, target, monitors);
        // The next move is resolved starting from the window this one ended on, so the result must
        // carry over between passes.
        target = t.window;
        outline.Show(t.outline);
        benchmark::DoNotOptimize(t.valid);
    }
}
BENCHMARK(BM_DragMove)
    ->Arg(1)
    ->Arg(20)
    ->MinTime(0.3)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // The key is only function name and argument, as in BM_DragMove/20. The full run name also
        // carries the minimum time and repetitions, and the lookups in main would miss it.
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                times[r.run_name.function_name + "/" + r.run_name.args] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform while QApplication is constructed, so this has to come first; a value
    // already set is kept.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double one = reporter.times["BM_DragMove/1"];
    const double twenty = reporter.times["BM_DragMove/20"];
    // A size left out by a filter reads as 0 from the map, and the report is skipped.
    if (one > 0 && twenty > 0) {
        std::printf("drag move, 1 frame (median of 7):           %.2f us\n", one);
        std::printf("drag move, 20 frames of 5 pages (median of 7): %.2f us\n", twenty);
        std::printf("ratio 20 frames / 1 frame: %.2f (goal: at most 3)\n", twenty / one);
    }
    benchmark::Shutdown();
    return 0;
}
