// The customisation dialog on window kinds of 200 and of 2,000 commands (on 10 tool bars, one
// menu and one shortcut table). Measured in the same run:
//   open    - both pages filled for the kind: categories, command list, default bars, bar list;
//   drop    - one command dropped on a tool bar: the insertion recorded and the kind's bars
//             emptied and built again, as the dialog does after every gesture;
//   rebuild - the same bars emptied and built again with no gesture.
// Prints the medians and the ratios: opening on 2,000 against 200 (goal <= 12, linear), and a
// drop against a plain rebuild (goal <= 2).
#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gui/model/actions/CommandWindow.h"
#include "gui/model/barbuilder/BarBuilder.h"
#include "gui/model/bars/BarManager.h"
#include "gui/model/bars/Customizer.h"
#include "gui/model/customize/CustomizeGestures.h"
#include "gui/model/layout/ToolsLayout.h"
#include "gui/widgets/customize/ActionSelect.h"
#include "gui/widgets/customize/ResourceListFrame.h"
#include "host/registry/ServerWindowKind.h"
#include "host/resources/LauncherServices.h"
#include "host/resources/ProcessLauncher.h"
#include "host/resources/ProcessLauncherTree.h"
#include "host/resources/ResourceRegistry.h"
#include "host/resources/ResourceStore.h"

namespace {

using namespace qev;
using Clock = std::chrono::steady_clock;

constexpr int kBars = 10;
// Odd, so the median is a real middle sample, the one at index 4. The drop loop also uses it to
// index launchers, so each model needs at least this many commands.
constexpr int kRuns = 9;

// Reports no running server and no state, and leaves the output parameters untouched, so that
// server answers play no part in the times.
class QuietServices final : public LauncherServices {
public:
    void SendMessage(const char*, char*, std::int32_t, IInterface*) override {}
    bool GetProcessState(const char*, char*, IInterface*, Bool32*, Bool32*, Bool32*, char*,
                         char*) override {
        return false;
    }
    bool IsServerRunning(std::string_view) override { return false; }
    IInterface* CurrentView() override { return nullptr; }
    std::string ProcessSummary(std::string_view) override { return {}; }
    std::string StripButtonsFolder(std::string_view image) override { return std::string(image); }
};

// Has a bar manager but no widget and no bar host, so the rebuilds measured here cover the bar
// model alone, without syncing widgets. owner is declared first because manager is constructed
// with its address.
struct Window final : CommandWindow {
    Window() : manager(&owner) {}
    QObject* ActionOwner() override { return &owner; }
    bars::BarManager& BarManagerOfWindow() override { return manager; }
    IInterface* ActiveView() override { return nullptr; }
    bool IsCustomizing() const override { return true; }
    QObject owner;
    bars::BarManager manager;
};

// A kind of n commands: each on one of the tool bars, in the menu (in drop-downs of 20) and in
// the shortcut table, every tenth with a shortcut.
struct Model {
    // The prefix keeps two models apart in the one registry, as SPL5 and BPL5. The model does not
    // free what it creates; main empties the registry at the end, and the pointers in launchers
    // hold until then.
    Model(const std::string& prefix, int n) : registry(ProgramResources().Registry()) {
        kind.Name = prefix;
        auto* menu = registry.Create<TPLTree>(prefix + "MN", true);
        menu->SetField("Caption", "Menu");
        menu->SetTopLevel(true);
        auto* keys = registry.Create<TPLTree>(prefix + "HK", true);
        keys->SetField("Caption", "Keys");
        std::vector<TPLTree*> tools;
        for (int b = 0; b < kBars; ++b) {
            auto* t = registry.Create<TPLTree>(prefix + "TL" + std::to_string(b), true);
            t->SetField("Caption", "Bar " + std::to_string(b));
            tools.push_back(t);
        }
        TPLTree* drop = nullptr;
        for (int i = 0; i < n; ++i) {
            const std::string id = prefix + "PL" + std::to_string(i);
            auto* l = registry.Create<TProcessLauncher>(id, true);
            l->SetField("Command", "Bench:Run" + std::to_string(i));
            l->SetField("Caption", "Command " + std::to_string(i));
            // Evaluated as 1 + ((i / 10) % 12): command 0 gets Ctrl+F1, command 110 Ctrl+F12 and
            // command 120 Ctrl+F1 again. So 200 commands have 20 shortcuts, of which 12 are
            // different.
            if (i % 10 == 0) l->SetField("Shortcut1", "Ctrl+F" + std::to_string(1 + i / 10 % 12));
            launchers.push_back(l);
            // Called three times per command, for its tool bar, the shortcut table and its
            // drop-down. The tree's id is part of the link's id, as in STL3_SPL3, which keeps the
            // three links distinct.
            auto link = [&](TPLTree* tree) {
                auto* k = registry.Create<TPLLink>(tree->ID() + "_" + id, true);
                k->SetPLID(id);
                tree->AddChild(k);
            };
            link(tools[i % kBars]);
            link(keys);
            // Starts a new drop-down at 0, 20, 40 and so on, which gives 10 groups for 200
            // commands and 100 for 2,000. As i = 0 meets the condition, drop is set before it is
            // first linked to.
            if (i % 20 == 0) {
                drop = registry.Create<TPLTree>(prefix + "DD" + std::to_string(i), true);
                drop->SetField("Caption", "Group " + std::to_string(i / 20));
                menu->AddChild(drop);
            }
            link(drop);
        }
        // Only the menu, the tool bars and the shortcut table become bars of the kind; the
        // drop-downs are reached through the menu. The layout then gets an entry for each of these
        // bars.
        kind.SetBarType(menu->ID(), btMenu);
        for (TPLTree* t : tools) kind.SetBarType(t->ID(), btToolbar);
        kind.SetBarType(keys->ID(), btHotkeyTable);
        for (const TBarEntry& bar : kind.Bars()) layout.FindOrAddBarLayout(bar.id);
    }

    ResourceRegistry& registry;
    TServerWindowKind kind;
    TToolsLayout layout;
    std::vector<TProcessLauncher*> launchers;
};

// Sorts its own copy and returns the middle element; the list must not be empty.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// New pages in every run, so that each is filled from nothing. Constructing and destroying them
// stays outside the clock; the two setups, the filling and the choice of category are inside.
double OpenPages(Model& m) {
    std::vector<double> t;
    for (int r = 0; r < kRuns; ++r) {
        TFrame_ProcessLauncherList commands;
        TFrame_ToolBars barsPage;
        const auto start = Clock::now();
        CommandsPageSetup cs;
        cs.kind = &m.kind;
        cs.layout = &m.layout;
        cs.resources = &m.registry;
        commands.Initialise(cs);
        commands.SelectCategory("[All]");
        BarsPageSetup bs;
        bs.kind = &m.kind;
        bs.layout = &m.layout;
        bs.resources = &m.registry;
        barsPage.Initialise(bs);
        t.push_back(Ms(start, Clock::now()));
    }
    return Median(t);
}

// Serves both as the timed baseline and as the hook run after a gesture, so the difference between
// the two medians is the cost of the gesture itself.
void Refresh(Window& w, Model& m) {
    ClearBarsOfKind(w.manager, m.kind);
    RebuildBars(w.manager, m.kind, m.layout, true, w);
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QuietServices services;
    ProgramResources().Registry().SetLauncherServices(&services);

    // Both models are registered before either is opened, so the two measurements run against the
    // same registry contents and differ only in the kind shown.
    Model small("S", 200), big("B", 2000);
    const double openSmall = OpenPages(small), openBig = OpenPages(big);

    Window w;
    w.manager.SetCustomizing(true);
    Refresh(w, big);
    CustomizeGestureHooks hooks;
    // Captures w and big by reference; both are declared earlier in main and so outlive the hooks
    // and the gestures object.
    hooks.refreshBars = [&] { Refresh(w, big); };
    CustomizeGestures gestures(w, big.kind, big.registry, hooks);
    w.manager.SetCustomizeHandler(&gestures);
    bars::Customizer customizer(w.manager);
    std::vector<double> drop, plain;
    for (int r = 0; r < kRuns; ++r) {
        // The baseline is timed in the same round as the drop, so both see the kind with the
        // insertions of earlier rounds in it.
        auto start = Clock::now();
        Refresh(w, big);
        plain.push_back(Ms(start, Clock::now()));

        // Looked up again each round, because the refresh just above has emptied and rebuilt the
        // bars and a pointer from before it cannot be relied on. The name is the tree's id: prefix
        // B and TL3.
        bars::Bar* bar = w.manager.BarByName("BTL3");
        // The dragged item is made before the clock starts. Its tag names the launcher by id, a
        // different one in each round.
        auto& item = w.manager.CreateItem<bars::ButtonItem>();
        item.SetTag({bars::TagKind::Launcher, QString::fromStdString(big.launchers[r]->ID()), 0});
        start = Clock::now();
        // A drop with another outcome would not have done the work to be measured, so the program
        // ends with a failure status instead of printing a misleading time.
        if (customizer.DropItem(item.Id(), &bar->Links(), 5, Qt::NoModifier) !=
            bars::DropOutcome::Added)
            return 1;
        drop.push_back(Ms(start, Clock::now()));
        // Removed outside the clock, so dragged items do not pile up in the manager from round to
        // round.
        w.manager.DestroyItem(item.Id());
    }
    // gestures is destroyed before w, so the manager has to let go of it first.
    w.manager.SetCustomizeHandler(nullptr);

    const double d = Median(drop), p = Median(plain);
    std::printf("open on 200 commands:     %.3f ms\n", openSmall);
    // Ten times the commands should take about ten times as long; the goal of 12 leaves some room
    // above that.
    std::printf("open on 2,000 commands:   %.3f ms  ratio %.2f (goal <= 12)\n", openBig,
                openBig / openSmall);
    std::printf("plain rebuild (2,000):    %.3f ms\n", p);
    std::printf("one drop, applied+rebuilt: %.3f ms  ratio to plain %.2f (goal <= 2)\n", d, d / p);
    // The registry outlives main's locals, so it is emptied and then drops its pointer to services
    // before that object goes out of scope.
    ProgramResources().Registry().FreeAll();
    ProgramResources().Registry().SetLauncherServices(nullptr);
    return 0;
}
