// 500 launchers on 10 tool bars of one window kind. Measured in the same run:
//   plain    - the same bars, items and actions made directly in a fresh window, widgets synced;
//   rebuild  - the window shows another kind's bars, then switches back (hide, build, sync);
//   refresh  - one state refresh pass, with every launcher on one bar and on all ten bars.
// Prints the median of each and the ratios: the rebuild against the plain build, and the
// refresh with launchers on ten bars against one.
#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "gui/model/actions/CommandStateRefresh.h"
#include "gui/model/actions/CommandWindow.h"
#include "gui/model/barbuilder/BarBuilder.h"
#include "gui/widgets/bars/BarHost.h"
#include "gui/model/bars/BarManager.h"
#include "gui/model/layout/ToolsLayout.h"
#include "host/registry/ServerWindowKind.h"
#include "host/resources/LauncherServices.h"
#include "host/resources/ProcessLauncher.h"
#include "host/resources/ProcessLauncherTree.h"
#include "host/resources/ResourceRegistry.h"
#include "host/resources/ResourceStore.h"

namespace {

using namespace qev;
using Clock = std::chrono::steady_clock;

// Bars and launchers divide evenly, 500 / 10 = 50, so with each launcher on one bar every bar
// carries the same load, both in the plain build and in the model.
constexpr int kBars = 10;
constexpr int kLaunchers = 500;

// A running server that answers every state at once.
class AnsweringServices final : public LauncherServices {
public:
    void SendMessage(const char*, char*, std::int32_t, IInterface*) override {}
    bool GetProcessState(const char*, char*, IInterface*, Bool32* enabled, Bool32* checked,
                         Bool32* visible, char* caption, char* image) override {
        // Counted here so that a refresh can be judged by how many states it asks for, which does
        // not vary with machine load as the time does.
        ++queries;
        *enabled = kTrue32;
        *checked = kFalse32;
        *visible = kTrue32;
        // Writes only the terminators, so both buffers read as empty strings whatever they held
        // before the call.
        caption[0] = image[0] = '\0';
        return true;
    }
    bool IsServerRunning(std::string_view) override { return true; }
    IInterface* CurrentView() override { return nullptr; }
    std::string ProcessSummary(std::string_view) override { return {}; }
    std::string StripButtonsFolder(std::string_view image) override { return std::string(image); }
    long queries = 0;
};

// The member order matters: widget must exist before manager and host, which are constructed from
// it. Destruction runs backwards, so host goes before the manager it refers to, and owner, which
// is given to the actions, goes last.
struct Window final : CommandWindow {
    Window() : manager(&widget), host(manager, widget) { widget.resize(1200, 900); }
    QObject* ActionOwner() override { return &owner; }
    bars::BarManager& BarManagerOfWindow() override { return manager; }
    IInterface* ActiveView() override { return nullptr; }
    bool IsCustomizing() const override { return false; }
    QObject owner;
    QWidget widget;
    bars::BarManager manager;
    bars::BarHost host;
};

// Kind "BIG": 10 tool bars; each launcher on `spread` of them (500 links per bar when spread is
// 10, 50 otherwise). Kind "SMALL": one tool bar of one command.
struct Model {
    // Window kinds look their trees up in the program's resources.
    explicit Model(int spread) : registry(ProgramResources().Registry()) {
        // The registry belongs to the whole program and outlives this object, yet from here on it
        // points into it. A second Model takes the pointer over, so the queries are then counted
        // in that one's services.
        registry.SetLauncherServices(&services);
        std::vector<TProcessLauncher*> launchers;
        for (int i = 0; i < kLaunchers; ++i) {
            auto* l = registry.Create<TProcessLauncher>("PL" + std::to_string(i), true);
            l->SetField("Command", "Bench:Run" + std::to_string(i));
            l->SetField("Caption", "Command " + std::to_string(i));
            launchers.push_back(l);
        }
        for (int b = 0; b < kBars; ++b) {
            auto* tree = registry.Create<TPLTree>("TL" + std::to_string(b), true);
            tree->SetField("Caption", "Bar " + std::to_string(b));
            for (int i = 0; i < kLaunchers; ++i) {
                // With spread 1, launcher 23 is linked on bar 3 only, as 23 % 10 = 3. The test is
                // for exactly 1: another value puts every launcher on all ten bars, 5,000 links in
                // all.
                if (spread == 1 && i % kBars != b) continue;
                // The id carries both numbers, as LK3_7 for launcher 7 on bar 3, because one
                // launcher can have a link on each bar and the links share one registry.
                auto* link = registry.Create<TPLLink>(
                    "LK" + std::to_string(b) + "_" + std::to_string(i), true);
                link->SetPLID(launchers[i]->ID());
                tree->AddChild(link);
            }
            big.SetBarType(tree->ID(), btToolbar);
            // One row per bar, the same placing that PlainBuild gives its bars with SetRow.
            layout.FindOrAddBarLayout(tree->ID()).BarDockRow = b;
        }
        // The small kind borrows launcher 0 and adds only a tree and a link of its own, so
        // switching to it leaves next to nothing on show.
        auto* smallTree = registry.Create<TPLTree>("TLSmall", true);
        auto* link = registry.Create<TPLLink>("LKSmall", true);
        link->SetPLID(launchers[0]->ID());
        smallTree->AddChild(link);
        small.SetBarType("TLSmall", btToolbar);
    }
    // The launchers are freed while their services are still set. Then the pointer is taken back,
    // because services dies with this object and the registry does not.
    ~Model() {
        registry.FreeAll();
        registry.SetLauncherServices(nullptr);
    }

    AnsweringServices services;
    ResourceRegistry& registry;
    TServerWindowKind big, small;
    TToolsLayout layout;
};

// Puts a kind's bars into the window in two steps: RebuildBars changes the bar model, and Sync
// then brings the widgets in line with it. Callers time both together, since the plain build also
// ends with a Sync.
void BuildKind(Window& w, Model& m, TServerWindowKind& kind) {
    RebuildBars(w.manager, kind, m.layout, false, w);
    w.host.Sync();
}

// Takes a copy, so the caller's samples keep their order. Needs at least one sample; of 15 it
// returns the one at index 7, and of an even number the upper of the two middle ones.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The baseline: no registry, trees or launchers, only the bar classes. Each call uses a new
// window, whose construction and destruction fall outside the measured time, while making the 500
// actions falls inside it.
double PlainBuild() {
    Window w;
    const auto start = Clock::now();
    w.manager.BeginUpdate();
    std::vector<bars::BarAction*> actions;
    for (int i = 0; i < kLaunchers; ++i) {
        auto* a = new bars::BarAction(&w.owner);
        a->SetCaption(QString("Command %1").arg(i));
        actions.push_back(a);
    }
    for (int b = 0; b < kBars; ++b) {
        bars::Bar& bar = w.manager.AddBar(QString("TL%1").arg(b));
        bar.SetCaption(QString("Bar %1").arg(b));
        bar.SetRow(b);
        // Bar 3 gets items 3, 13, up to 493, which is 50 in all and the same distribution as i %
        // kBars gives in Model.
        for (int i = b; i < kLaunchers; i += kBars) {
            auto& item = w.manager.CreateItem<bars::ButtonItem>();
            item.SetAction(actions[i]);
            bar.Links().Add(item.Id());
        }
        bar.SetVisible(true);
    }
    w.manager.EndUpdate();
    w.host.Sync();
    return Ms(start, Clock::now());
}

}  // namespace

int main(int argc, char** argv) {
    // Must be set before the application object is made, as Qt chooses its platform plug-in there.
    // A value given by the user is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int kRuns = 15;

    std::vector<double> plain, rebuild;
    for (int r = 0; r < kRuns; ++r) plain.push_back(PlainBuild());

    Model spreadOne(1);
    // Without its trees in the registry the kind would build empty bars and the times would mean
    // nothing, so the run ends here.
    if (!spreadOne.registry.FindTree("TL0")) return 1;
    {
        Window w;
        // A first build outside the clock, so that each measured one is a switch back and none is
        // the window's very first build. In the loop, too, the switch to the small kind is not
        // timed.
        BuildKind(w, spreadOne, spreadOne.big);
        for (int r = 0; r < kRuns; ++r) {
            BuildKind(w, spreadOne, spreadOne.small);
            const auto start = Clock::now();
            BuildKind(w, spreadOne, spreadOne.big);
            rebuild.push_back(Ms(start, Clock::now()));
        }
    }

    // Returns the median time of a pass and, through queries, the number of state queries per
    // pass.
    auto refreshTimes = [&](Model& m, long& queries) {
        Window w;
        BuildKind(w, m, m.big);
        CommandStateRefresher refresher(w.manager);
        refresher.RefreshNow();  // the window's first pass collects what it shows
        std::vector<double> t;
        // Reset after the untimed first pass, so that the division by kRuns below covers just the
        // timed passes.
        m.services.queries = 0;
        for (int r = 0; r < kRuns; ++r) {
            const auto start = Clock::now();
            refresher.RefreshNow();
            t.push_back(Ms(start, Clock::now()));
        }
        queries = m.services.queries / kRuns;
        return Median(t);
    };
    long queriesOne = 0, queriesTen = 0;
    const double refreshOne = refreshTimes(spreadOne, queriesOne);
    // The second model registers the same ids, PL0 and TL0 among them, in the same registry, so
    // the first one's resources have to go before it is built. Its destructor later calls FreeAll
    // again.
    spreadOne.registry.FreeAll();
    double refreshTen = 0;
    {
        Model spreadTen(kBars);
        refreshTen = refreshTimes(spreadTen, queriesTen);
    }

    const double p = Median(plain), rb = Median(rebuild);
    std::printf("plain build of %d items on %d bars: %.3f ms\n", kLaunchers, kBars, p);
    std::printf("rebuild after a tab switch:         %.3f ms  ratio to plain %.2f (goal <= 2)\n",
                rb, rb / p);
    std::printf(
        "refresh pass, each on 1 bar:        %.3f ms  ratio to plain %.2f, %ld state queries\n",
        refreshOne, refreshOne / p, queriesOne);
    std::printf(
        "refresh pass, each on %d bars:      %.3f ms  ratio to plain %.2f, %ld state queries\n",
        kBars, refreshTen, refreshTen / p, queriesTen);
    // If a pass asks once per launcher, both counts are 500 and the ratio is 1.00; asking once per
    // link would give 5,000 / 500 = 10.
    std::printf(
        "refresh on %d bars against 1 bar:   time %.2f, state queries %.2f (goal: queries 1.00)\n",
        kBars, refreshTen / refreshOne, double(queriesTen) / double(queriesOne));
    return 0;
}
