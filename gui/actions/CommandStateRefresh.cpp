/*
 * Refreshes the command states of a window's shown actions, at most once per interval.
 * RefreshCommandStates first gathers the distinct actions of the visible bars and only then
 * updates them, so an update that alters the bars cannot disturb the walk. RefreshIfDue decides
 * whether a pass runs at all.
 */
#include "gui/actions/CommandStateRefresh.h"

#include "gui/bars/model/BarManager.h"

#include <QPointer>

#include <unordered_set>
#include <vector>

namespace qev {
namespace {

void CollectActions(const bars::ItemLinks& links, std::unordered_set<const bars::BarItem*>& seenItems,
                    std::unordered_set<bars::BarAction*>& seen, std::vector<QPointer<bars::BarAction>>& out) {
    for (int i = 0; i < links.Count(); ++i) {
        bars::BarItem* item = links.At(i).Item();
        // Marking the item before descending ends the recursion when a submenu leads back to
        // itself.
        if (!item || !seenItems.insert(item).second) continue;
        if (bars::BarAction* a = item->Action(); a && seen.insert(a).second) out.emplace_back(a);
        if (auto* sub = dynamic_cast<bars::SubItem*>(item)) CollectActions(sub->Links(), seenItems, seen, out);
    }
}

}  // namespace

int RefreshCommandStates(bars::BarManager& manager) {
    std::unordered_set<const bars::BarItem*> seenItems;
    std::unordered_set<bars::BarAction*> seen;
    std::vector<QPointer<bars::BarAction>> actions;
    for (bars::Bar* bar : manager.Bars())
        if (bar->Visible() && !bar->HoldsFrame()) CollectActions(bar->Links(), seenItems, seen, actions);
    int updated = 0;
    // An update may free actions (a launcher that goes); the weak handles notice.
    for (auto& a : actions)
        if (a) {
            a->Update();
            ++updated;
        }
    return updated;
}

bool CommandStateRefresher::RefreshIfDue(std::int64_t nowMs) {
    // With an interval of 500 and the last pass at 1000, 1499 is skipped and 1500 runs.
    if (!due_ && nowMs - last_ < interval_) return false;
    due_ = false;
    last_ = nowMs;
    RefreshCommandStates(manager_);
    return true;
}

}  // namespace qev
