/*
 * Carries out customising gestures on links and lets the manager's handler allow, refuse or follow
 * up each one. Drops onto a list go through Add, which checks for nesting, asks the handler,
 * inserts the new link and only then removes the source of a move. Menu commands pass through
 * MenuState first, so Run executes just what the menu would show as enabled. Handler calls may
 * themselves delete links, so code that removes a link after such a call keeps its id and looks it
 * up again.
 */
#include "gui/model/bars/Customizer.h"

#include "gui/model/bars/CustomizeHandler.h"

namespace qev::bars {

const std::vector<CustomizeMenuEntry>& CustomizeMenuEntries() {
    static const std::vector<CustomizeMenuEntry> entries = {
        {CustomizeCommand::InsertDropDown, "Insert Drop Down..."},
        {CustomizeCommand::InsertLink, "Insert Link"},
        {CustomizeCommand::InsertDuplicate, "Insert Duplicate"},
        {CustomizeCommand::Edit, "Edit..."},
        {CustomizeCommand::BeginGroup, "Begin Group"},
        {CustomizeCommand::Delete, "Delete"},
    };
    return entries;
}

bool CustomizeMenuState::Enabled(CustomizeCommand c) const {
    switch (c) {
        case CustomizeCommand::InsertDropDown: return insertDropDown;
        case CustomizeCommand::InsertLink: return insertLink;
        case CustomizeCommand::InsertDuplicate: return insertDuplicate;
        case CustomizeCommand::Edit: return edit;
        case CustomizeCommand::BeginGroup: return beginGroup;
        case CustomizeCommand::Delete: return remove;
    }
    return false;
}

bool Customizer::CanModify(ItemLink* link) const {
    // Starts true because the handler only writes to it to object; with no handler the change is
    // allowed.
    bool allow = true;
    if (CustomizeHandler* h = manager_.Handler()) h->OnLinkCanModify(link, allow);
    return allow;
}

CustomizeMenuState Customizer::MenuState(ItemLink* link) const {
    CustomizeMenuState s;
    const bool modify = CanModify(link);
    const BarItem* item = link ? link->Item() : nullptr;
    const bool hasAction = item && item->Action();
    // An empty part of a bar (null link) offers this entry whatever CanModify answered, and the
    // remaining entries stay off. A modifiable link without an action gets all but Insert Link and
    // Insert Duplicate.
    s.insertDropDown = !link || modify;
    s.insertLink = s.insertDuplicate = link && hasAction && modify;
    s.edit = s.beginGroup = s.remove = link && modify;
    s.beginGroupChecked = link && link->BeginGroup();
    return s;
}

bool Customizer::Run(CustomizeCommand command, ItemLink* link) {
    // This test also guards the dereferences below: with a null link only InsertDropDown is
    // enabled, and that case passes the pointer on as it is.
    if (!manager_.IsCustomizing() || !MenuState(link).Enabled(command)) return false;
    CustomizeHandler* h = manager_.Handler();
    switch (command) {
        case CustomizeCommand::InsertDropDown:
            if (h) h->OnInsertSubmenu(link);
            return true;
        case CustomizeCommand::InsertLink:
            if (h) h->OnInsertLink(*link);
            return true;
        case CustomizeCommand::InsertDuplicate:
            if (h) h->OnInsertDuplicate(*link);
            return true;
        case CustomizeCommand::Edit:
            if (h) h->OnLinkEdit(*link);
            return true;
        case CustomizeCommand::BeginGroup: return ToggleBeginGroup(*link);
        case CustomizeCommand::Delete: {
            // The handler may already have removed the link. Ids are not reused, so FindLink then
            // returns nullptr instead of a dangling pointer.
            const LinkId id = link->Id();
            if (h) h->OnLinkRemoved(*link);
            if (ItemLink* still = manager_.FindLink(id)) still->Container().Remove(*still);
            return true;
        }
    }
    return false;
}

bool Customizer::ToggleBeginGroup(ItemLink& link) {
    if (!manager_.IsCustomizing() || !CanModify(&link)) return false;
    // Set before the handler is told, so it reads the new state from the link.
    link.SetBeginGroup(!link.BeginGroup());
    if (CustomizeHandler* h = manager_.Handler()) h->OnLinkBeginGroupChanged(link);
    return true;
}

bool Customizer::CanDrag(ItemLink& link) const {
    return manager_.IsCustomizing() && CanModify(&link);
}

namespace {

// Does the drop-down of sub (or one nested in it) own target? Dropping there would put a
// drop-down inside itself.
bool HoldsList(const BarManager& m, const BarItem* item, const ItemLinks& target, int depth) {
    auto* sub = dynamic_cast<const SubItem*>(item);
    // A null item or one without a drop-down ends the branch. The depth limit stops the recursion
    // should the lists form a cycle; beyond it the answer is "not held".
    if (!sub || depth > 32) return false;
    if (&sub->Links() == &target) return true;
    for (int i = 0; i < sub->Links().Count(); ++i)
        if (HoldsList(m, sub->Links().At(i).Item(), target, depth + 1)) return true;
    return false;
}

}  // namespace

DropOutcome Customizer::DropLink(ItemLink& source, ItemLinks* target, int index,
                                 Qt::KeyboardModifiers modifiers) {
    if (!manager_.IsCustomizing()) return DropOutcome::Refused;
    const bool copy = IsCopy(modifiers);
    if (!target) {
        // A copy dropped away from every bar has no place to go, and its source must stay.
        if (copy) return DropOutcome::Nothing;
        const LinkId id = source.Id();
        if (CustomizeHandler* h = manager_.Handler()) h->OnLinkRemoved(source);
        if (ItemLink* still = manager_.FindLink(id)) still->Container().Remove(*still);
        return DropOutcome::Removed;
    }
    const int from = target->IndexOf(source);
    // For a link at position 2, indexes 2 and 3 both leave the order as it is. A copy dropped
    // there still inserts a second link.
    if (!copy && from >= 0 && (index == from || index == from + 1)) return DropOutcome::Nothing;
    return Add(&source, source.ItemIdent(), *target, index, copy);
}

DropOutcome Customizer::DropItem(ItemId item, ItemLinks* target, int index,
                                 Qt::KeyboardModifiers modifiers) {
    if (!manager_.IsCustomizing() || !target || !manager_.FindItem(item))
        return DropOutcome::Nothing;
    // The null source tells Add that there is no link to remove afterwards.
    return Add(nullptr, item, *target, index, IsCopy(modifiers));
}

DropOutcome Customizer::Add(ItemLink* source, ItemId item, ItemLinks& target, int index,
                            bool copy) {
    if (HoldsList(manager_, manager_.FindItem(item), target, 0)) return DropOutcome::Refused;
    CustomizeHandler* h = manager_.Handler();
    bool allow = true;
    if (h) h->OnCanDropLink(source, target, index, allow);
    if (!allow) return DropOutcome::Refused;

    const LinkId sourceId = source ? source->Id() : 0;
    // Inserting before the source goes keeps index valid as the caller measured it. Moving A to
    // index 3 in A B C D gives A B C A D, and removing the first A leaves B C A D.
    ItemLink& added = target.Insert(index, item);
    const LinkId addedId = added.Id();
    bool accepted = true;
    if (h) h->OnLinkAdded(added, copy, accepted);
    if (!accepted) {
        // Nothing took the drop: no ghost link stays, and a move keeps its source.
        if (ItemLink* still = manager_.FindLink(addedId)) still->Container().Remove(*still);
        return DropOutcome::Refused;
    }
    if (!source || copy) return DropOutcome::Added;
    // If the handler already removed the source there is nothing left to do, and the drop still
    // counts as a move.
    if (ItemLink* src = manager_.FindLink(sourceId)) {
        if (h) h->OnLinkRemoved(*src);
        if (ItemLink* still = manager_.FindLink(sourceId)) still->Container().Remove(*still);
    }
    return DropOutcome::Moved;
}

int DropIndexAt(const std::vector<QRect>& linkRects, QPoint point, bool vertical) {
    for (size_t i = 0; i < linkRects.size(); ++i) {
        const QRect& r = linkRects[i];
        // Rectangles spanning 0-20 and 20-50 have middles 10 and 35: a point at 12 gives index 1,
        // one at 35 or beyond gives 2. An empty list gives 0.
        const int mid = vertical ? r.top() + r.height() / 2 : r.left() + r.width() / 2;
        if ((vertical ? point.y() : point.x()) < mid) return static_cast<int>(i);
    }
    return static_cast<int>(linkRects.size());
}

}  // namespace qev::bars
