/*
 * Edits the ordered link lists and keeps the manager in step: a link is registered while it is in
 * a list, and an edit that changes something calls Touch on the manager. Setters return early when
 * the value stays the same. Links reach the manager through their container.
 */
#include "gui/model/bars/ItemLinks.h"

#include "gui/model/bars/BarManager.h"

#include <algorithm>

namespace qev::bars {

BarItem* ItemLink::Item() const { return item_ ? container_->manager_.FindItem(item_) : nullptr; }

void ItemLink::SetItem(ItemId item) {
    if (item == item_) return;
    item_ = item;
    container_->manager_.Touch();
}

void ItemLink::SetBeginGroup(bool on) {
    if (on == beginGroup_) return;
    beginGroup_ = on;
    container_->manager_.Touch();
}

void ItemLink::SetUserWidth(int width) {
    if (width == userWidth_) return;
    userWidth_ = width;
    container_->manager_.Touch();
    // Called last, so the handler already sees the new width.
    if (onChange) onChange(*this);
}

void ItemLink::SetVisible(bool on) {
    if (on == visible_) return;
    visible_ = on;
    container_->manager_.Touch();
}

int ItemLink::Index() const { return container_->IndexOf(*this); }

ItemLinks::ItemLinks(BarManager& manager, LinksOwnerKind kind, quint32 ownerId)
    : manager_(manager), kind_(kind), ownerId_(ownerId) {}

ItemLinks::~ItemLinks() {
    for (auto& l : links_) manager_.UnregisterLink(l->id_);
}

int ItemLinks::IndexOf(const ItemLink& link) const {
    for (size_t i = 0; i < links_.size(); ++i)
        if (links_[i].get() == &link) return static_cast<int>(i);
    return -1;
}

ItemLink& ItemLinks::Insert(int index, ItemId item) {
    index = std::clamp(index, 0, Count());
    // The link lives on the heap, so ref stays valid when later inserts move the vector's
    // pointers.
    std::unique_ptr<ItemLink> link(new ItemLink(*this, manager_.NextLinkId(), item));
    ItemLink& ref = *link;
    links_.insert(links_.begin() + index, std::move(link));
    manager_.RegisterLink(ref);
    manager_.Touch();
    return ref;
}

void ItemLinks::Remove(ItemLink& link) {
    const int i = IndexOf(link);
    if (i >= 0) RemoveAt(i);
}

void ItemLinks::RemoveAt(int index) {
    if (index < 0 || index >= Count()) return;
    // Unregistered first, as the id is read from the link that erase destroys.
    manager_.UnregisterLink(links_[static_cast<size_t>(index)]->id_);
    links_.erase(links_.begin() + index);
    manager_.Touch();
}

void ItemLinks::Clear() {
    if (links_.empty()) return;
    for (auto& l : links_) manager_.UnregisterLink(l->id_);
    links_.clear();
    manager_.Touch();
}

}  // namespace qev::bars
