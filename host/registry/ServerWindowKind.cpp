/*
 * Keeps a window kind's bars in one ordered list and answers which of them exist as trees. One
 * setter adds or removes entries; the other calls it to add a missing bar, then moves the menu
 * role between entries. The tree look-ups store no pointers: each call asks the registry reached
 * through the owner again, so they follow a change of owner or resources.
 */
#include "host/registry/ServerWindowKind.h"

#include <algorithm>

#include "host/registry/InstalledServers.h"
#include "host/registry/ServerRecord.h"
#include "host/resources/ProcessLauncherTree.h"
#include "host/resources/ResourceStore.h"
#include "rtl/Rt_Util.h"

namespace qev {

// The pointer goes into bars_, so adding or removing a bar can invalidate it.
TBarEntry* TServerWindowKind::FindBar(std::string_view barId) {
    for (TBarEntry& bar : bars_)
        if (SameTextNoCase(bar.id, barId)) return &bar;
    return nullptr;
}

bool TServerWindowKind::HasBar(std::string_view barId) const {
    return std::any_of(bars_.begin(), bars_.end(),
                       [&](const TBarEntry& b) { return SameTextNoCase(b.id, barId); });
}

int TServerWindowKind::GetBarType(std::string_view barId) const {
    for (const TBarEntry& bar : bars_)
        if (SameTextNoCase(bar.id, barId)) return bar.type;
    return btMenu;
}

void TServerWindowKind::SetBarAvailable(std::string_view barId, bool available) {
    if (barId.empty()) return;
    const bool present = HasBar(barId);
    if (available && !present) {
        bars_.push_back(TBarEntry{std::string(barId), btToolbar});
    } else if (!available && present) {
        bars_.erase(std::remove_if(bars_.begin(), bars_.end(),
                                   [&](const TBarEntry& b) { return SameTextNoCase(b.id, barId); }),
                    bars_.end());
    }
}

void TServerWindowKind::SetBarType(std::string_view barId, int type) {
    if (barId.empty()) return;
    // Must come before FindBar, because push_back can move the entries. It also ensures that
    // FindBar finds the bar, so the result needs no null test.
    SetBarAvailable(barId, true);
    TBarEntry* bar = FindBar(barId);
    if (bar->type == type) return;
    if (type == btMenu) {
        for (TBarEntry& other : bars_)
            if (other.type == btMenu) other.type = btToolbar;
        bar->type = btMenu;
        return;
    }
    if (bar->type == btMenu) {
        // The bar still has type btMenu here, so the search can't pick it. With A the menu, B a
        // shortcut table and C a toolbar, turning A into a shortcut table makes C the menu;
        // without C nothing changes.
        const auto toolbar = std::find_if(bars_.begin(), bars_.end(),
                                          [](const TBarEntry& b) { return b.type == btToolbar; });
        if (toolbar == bars_.end()) return;
        toolbar->type = btMenu;
    }
    bar->type = type;
}

ResourceRegistry& TServerWindowKind::Resources() const {
    if (owner_ && owner_->Servers()) return owner_->Servers()->Resources().Registry();
    return ProgramResources().Registry();
}

void TServerWindowKind::GetBarTrees(std::vector<std::pair<std::string, TPLTree*>>& list) const {
    list.clear();
    const ResourceRegistry& resources = Resources();
    for (const TBarEntry& bar : bars_)
        if (TPLTree* tree = resources.FindTree(bar.id)) list.emplace_back(tree->ID(), tree);
}

std::string TServerWindowKind::GetMenuID() const {
    const ResourceRegistry& resources = Resources();
    for (const TBarEntry& bar : bars_)
        if (bar.type == btMenu && resources.FindTree(bar.id)) return bar.id;
    return {};
}

TPLTree* TServerWindowKind::FindCustomTree() const { return Resources().FindTree(Name + "Custom"); }

TPLTree* TServerWindowKind::GetCustomTree() {
    // Caption and TopLevel are set only on creation; an existing tree is returned as it is.
    if (TPLTree* tree = FindCustomTree()) return tree;
    TPLTree* tree = Resources().Create<TPLTree>(Name + "Custom", false);
    tree->SetField("Caption", "[Custom]");
    tree->SetTopLevel(true);
    return tree;
}

void TServerWindowKind::GetServerRecord(IServerRecord** out) {
    if (!out) return;
    *out = owner_;
}

const char* TServerWindowKind::GetLoadKind(std::int32_t index) {
    // The pointer refers to the stored string, so it is good only until LoadKinds changes.
    return index >= 0 && index < GetLoadKindCount() ? LoadKinds[index].c_str() : "";
}

const char* TServerWindowKind::GetSaveKind(std::int32_t index) {
    return index >= 0 && index < GetSaveKindCount() ? SaveKinds[index].c_str() : "";
}

}  // namespace qev
