// Adding views to a shown binder one by one and then tiling them all: 1,000 views against 10,
// each measured per view in the same run. The ratio of the per-view costs is printed at the end
// (goal: at most 2, so neither adding nor tiling re-lays out everything each time).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gui/widgets/binder/BinderView.h"
#include "gui/widgets/views/ViewComponent.h"
#include "rtl/Interfaced.h"

namespace {

using Clock = std::chrono::steady_clock;

// A server view whose window is a plain widget.
class View final : public qev::TInterfacedObject<qev::IServerView> {
public:
    explicit View(std::string caption) : caption_(std::move(caption)), widget_(new QWidget) {}
    ~View() override { delete widget_.data(); }
    void SetHolder(qev::IExternalFormHolder*) override {}
    void Attach() override {}
    void Detach() override {}
    void GetBounds(std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*) override {}
    const char* GetCaption() override { return caption_.c_str(); }
    qev::WinHandle GetHandle() override { return reinterpret_cast<qev::WinHandle>(widget_.data()); }
    void Hide() override {}
    void SetBounds(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void SetFocus() override {}
    void Show() override {}
    qev::Bool32 IsPanel() override { return 0; }
    const char* GetViewName() override { return "Editor"; }
    const char* GetDocumentKind() override { return ""; }
    void Reserved16() override {}

private:
    std::string caption_;
    QPointer<QWidget> widget_;
};

// Seconds per view to add count views to a shown binder and tile them.
double PerView(int count) {
    std::vector<std::unique_ptr<qev::TViewComponent>> views;
    for (int i = 0; i < count; ++i) {
        qev::ComPtr<View> view(new View("Document " + std::to_string(i) + ".txt"));
        views.push_back(std::make_unique<qev::TViewComponent>(view.get()));
    }
    QWidget window;
    window.resize(1600, 1000);
    auto* binder = new qev::TBinderView(&window);
    binder->setGeometry(0, 0, 1600, 1000);
    int changes = 0;
    binder->onActiveViewChanged = [&changes](qev::TBinderView&) { ++changes; };
    window.show();
    const auto start = Clock::now();
    for (auto& v : views) binder->AddView(v.get(), true);
    binder->TileAuto();
    QApplication::processEvents();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    benchmark::DoNotOptimize(changes);
    binder->DetachAll();
    return seconds / count;
}

double gRatio = 0;

void BM_AddAndTile1000AgainstTen(benchmark::State& state) {
    double large = 0, small = 0;
    for (auto _ : state) {
        // The small case repeated, so that it is measured over a comparable time.
        double s = 0;
        for (int i = 0; i < 20; ++i) s += PerView(10);
        small += s / 20;
        large += PerView(1000);
    }
    gRatio = large / small;
    state.counters["ratio"] = gRatio;
}
BENCHMARK(BM_AddAndTile1000AgainstTen)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("add and tile, per view, 1,000 views / 10 views: %.2f (goal <= 2)\n", gRatio);
    return 0;
}
