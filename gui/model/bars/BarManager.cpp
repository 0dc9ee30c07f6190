/*
 * Owns one window's bars and items, indexes their links by id, and decides where bars dock. Model
 * changes arrive at Touch, which emits Changed at once or sets dirty_ while a bracket or lock is
 * open; closing the last one then emits a single Changed. The docking operations wrap their steps
 * in such a bracket, so listeners see only the finished rows. Row values are plain integers that
 * several bars may share, and CompactRows closes the gaps that moves leave.
 */
#include "gui/model/bars/BarManager.h"

#include <algorithm>
#include <map>
#include <set>

namespace qev::bars {

BarManager::BarManager(QObject* ownerWindow) : owner_(ownerWindow) {}

// Members are destroyed in reverse order of declaration, so links_ would otherwise go before
// items_ and bars_, and an UnregisterLink call from a dying link would reach a dead map.
BarManager::~BarManager() {
    // Links go before the items they name; drop-down links go with their sub-items.
    bars_.clear();
    items_.clear();
}

std::vector<Bar*> BarManager::Bars() const {
    std::vector<Bar*> out;
    for (auto& b : bars_) out.push_back(b.get());
    return out;
}

Bar* BarManager::BarByName(const QString& name) const {
    for (auto& b : bars_)
        if (b->Name().compare(name, Qt::CaseInsensitive) == 0) return b.get();
    return nullptr;
}

Bar* BarManager::FindBar(BarId id) const {
    for (auto& b : bars_)
        if (b->Id() == id) return b.get();
    return nullptr;
}

Bar& BarManager::AddBar(const QString& name) {
    // Ids start at 1, which leaves 0 free as RowCount's default for leaving out no bar.
    bars_.push_back(std::make_unique<Bar>(*this, ++lastBar_, name));
    Touch();
    return *bars_.back();
}

void BarManager::RemoveBar(BarId id) {
    auto it = std::find_if(bars_.begin(), bars_.end(), [id](auto& b) { return b->Id() == id; });
    if (it == bars_.end()) return;
    bars_.erase(it);
    Touch();
}

BarItem* BarManager::FindItem(ItemId id) const {
    auto it = items_.find(id);
    return it == items_.end() ? nullptr : it->second.get();
}

void BarManager::DestroyItem(ItemId id) {
    auto it = items_.find(id);
    if (it == items_.end()) return;
    // LinksOfItem returns its own vector, so links_ may shrink while this loop runs.
    for (ItemLink* l : LinksOfItem(id)) l->Container().Remove(*l);
    // Taken out of the map before it is destroyed, so FindItem no longer returns the item while
    // its destructor runs.
    std::unique_ptr<BarItem> gone = std::move(it->second);
    items_.erase(it);
    gone.reset();
    Touch();
}

std::vector<ItemLink*> BarManager::LinksOfItem(ItemId id) const {
    std::vector<ItemLink*> out;
    for (auto& [lid, l] : links_)
        if (l->ItemIdent() == id) out.push_back(l);
    return out;
}

std::vector<BarItem*> BarManager::ItemsOfAction(const BarAction* action) const {
    std::vector<BarItem*> out;
    if (!action) return out;
    for (auto& [id, item] : items_)
        if (item->Action() == action) out.push_back(item.get());
    return out;
}

ItemLink* BarManager::FindLink(LinkId id) const {
    auto it = links_.find(id);
    return it == links_.end() ? nullptr : it->second;
}

SubItem* BarManager::SubItemOf(const ItemLinks& links) const {
    if (links.OwnerKind() != LinksOwnerKind::SubItem) return nullptr;
    return dynamic_cast<SubItem*>(FindItem(links.OwnerId()));
}

Bar* BarManager::BarOf(const ItemLinks& links) const {
    if (links.OwnerKind() != LinksOwnerKind::Bar) return nullptr;
    Bar* b = FindBar(links.OwnerId());
    // The address is compared as well, because a list from another manager can carry the same
    // owner id.
    return b && &b->Links() == &links ? b : nullptr;
}

void BarManager::EndUpdate() {
    if (updateDepth_ == 0) return;
    --updateDepth_;
    // IsUpdating covers both counters: closing the last bracket under an open lock leaves dirty_
    // set for UnlockUpdate to report.
    if (!IsUpdating() && dirty_) Touch();
}

void BarManager::UnlockUpdate() {
    if (lockDepth_ == 0) return;
    --lockDepth_;
    if (!IsUpdating() && dirty_) Touch();
}

void BarManager::Touch() {
    if (IsUpdating()) {
        dirty_ = true;
        return;
    }
    // Cleared before the signal, else a slot that opens and closes an empty bracket would find the
    // flag still set and emit Changed again, recursively.
    dirty_ = false;
    emit Changed();
}

void BarManager::SetCustomizing(bool on) {
    if (on == customizing_) return;
    customizing_ = on;
    Touch();
    emit CustomizingChanged(on);
}

bool BarManager::CanDock(const Bar& bar, DockingStyle style) const {
    if (!IsDocked(style)) return true;
    if (!bar.SideAllowed(style)) return false;
    if (!bar.HoldsFrame()) return true;
    // The bar itself is skipped so that a frame bar can dock again at the side it already holds;
    // hidden frame bars do not block a side.
    for (auto& b : bars_)
        if (b.get() != &bar && b->HoldsFrame() && b->Visible() && b->Docking() == style)
            return false;
    return true;
}

int BarManager::RowCount(DockingStyle style, BarId except) const {
    std::set<int> rows;
    for (auto& b : bars_)
        if (b->Id() != except && b->Visible() && b->Docking() == style) rows.insert(b->Row());
    return static_cast<int>(rows.size());
}

int BarManager::DockRowFor(const Bar& bar, DockingStyle style) const {
    if (bar.HoldsFrame()) {
        // With other bars in rows 0 and 1 this gives 2. The count lies past the last row as long
        // as the rows are closed up.
        if (style == DockingStyle::Top) return RowCount(style, bar.Id());
        if (style == DockingStyle::Bottom) return 0;
    }
    return bar.Row();
}

bool BarManager::DockBar(Bar& bar, DockingStyle style) {
    if (!CanDock(bar, style)) return false;
    BeginUpdate();
    if (IsDocked(style)) {
        const int row = DockRowFor(bar, style);
        if (bar.HoldsFrame() && style == DockingStyle::Bottom) {
            // The frame bar takes the first row; the rows there move one on.
            for (auto& b : bars_)
                if (b.get() != &bar && b->Docking() == style && b->Visible())
                    b->SetRow(b->Row() + 1);
        }
        bar.SetRow(row);
    }
    bar.SetDocking(style);
    EndUpdate();
    return true;
}

bool BarManager::DockBarAt(Bar& bar, DockingStyle style, int row, bool newRow, int offset) {
    if (!IsDocked(style) || !CanDock(bar, style)) return false;
    BeginUpdate();
    // Read before DockBar overwrites it; the side left behind needs its rows closed up too.
    const DockingStyle left = bar.Docking();
    if (!bar.HoldsFrame()) {
        // Dropping into new row 1 among rows 0, 1, 2 moves the last two to 2 and 3, which frees 1
        // for the bar.
        if (newRow)
            for (auto& b : bars_)
                if (b.get() != &bar && b->Visible() && b->Docking() == style && b->Row() >= row)
                    b->SetRow(b->Row() + 1);
        bar.SetRow(row);
    }
    // For an ordinary bar DockRowFor returns the bar's current row, so the row set above survives
    // this call.
    DockBar(bar, style);
    if (IsVerticalDock(style))
        bar.SetDockedTop(offset);
    else
        bar.SetDockedLeft(offset);
    CompactRows(style);
    if (IsDocked(left) && left != style) CompactRows(left);
    EndUpdate();
    return true;
}

void BarManager::FloatBar(Bar& bar, QPoint topLeft) {
    BeginUpdate();
    const DockingStyle left = bar.Docking();
    // Floating always passes CanDock and leaves the row value alone. The bar no longer counts as
    // docked when CompactRows closes the gap.
    DockBar(bar, DockingStyle::None);
    bar.SetFloatLeft(topLeft.x());
    bar.SetFloatTop(topLeft.y());
    if (IsDocked(left)) CompactRows(left);
    EndUpdate();
}

void BarManager::CompactRows(DockingStyle style) {
    std::set<int> rows;
    for (auto& b : bars_)
        if (b->Visible() && b->Docking() == style) rows.insert(b->Row());
    std::map<int, int> renumber;
    // The set runs in ascending order and the map's size is the next free number: rows 0, 2, 5
    // become 0, 1, 2. Bars that shared a row still share it.
    for (int r : rows) renumber.emplace(r, static_cast<int>(renumber.size()));
    for (auto& b : bars_)
        if (b->Visible() && b->Docking() == style) b->SetRow(renumber[b->Row()]);
}

}  // namespace qev::bars
