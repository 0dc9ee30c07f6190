/*
 * Updates the distinct actions on a window's visible bars, each once per pass.
 * CommandStateRefresher keeps the collected list between passes and walks the bars again only when
 * it is stale: after a bar change outside a pass, a change of bar visibility, or a pass that met a
 * freed action. The free RefreshCommandStates keeps no list and collects on every call.
 */
#include "gui/model/actions/CommandStateRefresh.h"

#include "gui/model/bars/BarManager.h"

#include <unordered_set>

namespace qev {
namespace {

void CollectActions(const bars::ItemLinks& links,
                    std::unordered_set<const bars::BarItem*>& seenItems,
                    std::unordered_set<bars::BarAction*>& seen,
                    std::vector<QPointer<bars::BarAction>>& out) {
    for (int i = 0; i < links.Count(); ++i) {
        bars::BarItem* item = links.At(i).Item();
        // A submenu reached a second time is not entered again, so links that form a cycle still
        // end.
        if (!item || !seenItems.insert(item).second) continue;
        if (bars::BarAction* a = item->Action(); a && seen.insert(a).second) out.emplace_back(a);
        if (auto* sub = dynamic_cast<bars::SubItem*>(item))
            CollectActions(sub->Links(), seenItems, seen, out);
    }
}

std::vector<QPointer<bars::BarAction>> ShownActions(bars::BarManager& manager) {
    std::unordered_set<const bars::BarItem*> seenItems;
    std::unordered_set<bars::BarAction*> seen;
    std::vector<QPointer<bars::BarAction>> actions;
    for (bars::Bar* bar : manager.Bars())
        if (bar->Visible() && !bar->HoldsFrame())
            CollectActions(bar->Links(), seenItems, seen, actions);
    return actions;
}

// Updates each action once inside one update bracket. An update may free actions (a launcher
// that goes); the weak handles notice. Answers the number updated; gone tells whether any had.
int UpdateAll(bars::BarManager& manager, const std::vector<QPointer<bars::BarAction>>& actions,
              bool& gone) {
    int updated = 0;
    gone = false;
    manager.BeginUpdate();
    for (const auto& a : actions) {
        if (!a) {
            gone = true;
            continue;
        }
        a->Update();
        ++updated;
    }
    manager.EndUpdate();
    return updated;
}

}  // namespace

int RefreshCommandStates(bars::BarManager& manager) {
    bool gone = false;
    return UpdateAll(manager, ShownActions(manager), gone);
}

CommandStateRefresher::CommandStateRefresher(bars::BarManager& manager, std::int64_t intervalMs)
    : manager_(manager), interval_(intervalMs) {
    // Any change of the bars outside a pass may change what is shown.
    changed_ = QObject::connect(&manager, &bars::BarManager::Changed, &manager, [this] {
        // Changes raised by the updates themselves are left out, or a pass could force the next
        // one to rebuild the list.
        if (!inPass_) stale_ = true;
    });
    visibility_ = QObject::connect(&manager, &bars::BarManager::BarVisibleChanged, &manager,
                                   [this](bars::BarId) { stale_ = true; });
}

// The handlers capture this but have the manager as context, so a manager that outlives the
// refresher would otherwise call into a destroyed object.
CommandStateRefresher::~CommandStateRefresher() {
    QObject::disconnect(changed_);
    QObject::disconnect(visibility_);
}

int CommandStateRefresher::RefreshNow() {
    if (stale_) {
        shown_ = ShownActions(manager_);
        // Cleared before the updates run, so a bar shown or hidden during the pass marks the list
        // stale again for the next one.
        stale_ = false;
    }
    inPass_ = true;
    bool gone = false;
    const int updated = UpdateAll(manager_, shown_, gone);
    // Lowered only after UpdateAll has closed its bracket, so a change signalled directly from
    // EndUpdate still counts as the pass's own.
    inPass_ = false;
    if (gone) stale_ = true;
    return updated;
}

bool CommandStateRefresher::RefreshIfDue(std::int64_t nowMs) {
    if (!due_ && nowMs - last_ < interval_) return false;
    due_ = false;
    last_ = nowMs;
    RefreshNow();
    return true;
}

}  // namespace qev
