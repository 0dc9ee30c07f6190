// Links: the places where items appear. A bar, a drop-down (sub-item) or a pop-up menu holds an
// ordered list of links; each link names one item, and one item may have many links. A link
// without an item keeps its place (it shows nothing), so link positions stay in step with the
// resource nodes they were built from.
#pragma once

#include "gui/model/bars/BarTypes.h"

#include <functional>
#include <memory>
#include <vector>

namespace qev::bars {

class BarManager;
class BarItem;
class ItemLinks;

class ItemLink {
public:
    [[nodiscard]] LinkId Id() const { return id_; }
    [[nodiscard]] ItemId ItemIdent() const { return item_; }
    // The item, resolved through the manager; nullptr when the link has none.
    [[nodiscard]] BarItem* Item() const;
    void SetItem(ItemId item);

    // Group start: a separator is drawn before the link. Setting it is a plain state change;
    // the customising event is raised only by the "Begin Group" gesture.
    [[nodiscard]] bool BeginGroup() const { return beginGroup_; }
    void SetBeginGroup(bool on);

    // Width the user set for an edit item on a bar; 0 for the item's own width.
    [[nodiscard]] int UserWidth() const { return userWidth_; }
    void SetUserWidth(int width);

    [[nodiscard]] bool Visible() const { return visible_; }
    void SetVisible(bool on);

    [[nodiscard]] int Index() const;
    [[nodiscard]] ItemLinks& Container() const { return *container_; }

    // Raised after the user width changed.
    std::function<void(ItemLink&)> onChange;

private:
    friend class ItemLinks;
    ItemLink(ItemLinks& container, LinkId id, ItemId item)
        : container_(&container), id_(id), item_(item) {}

    ItemLinks* container_;
    LinkId id_;
    ItemId item_;
    bool beginGroup_ = false;
    bool visible_ = true;
    int userWidth_ = 0;
};

class ItemLinks {
public:
    // ownerId: the bar id for a bar, the item id for a sub-item, 0 for a pop-up menu.
    ItemLinks(BarManager& manager, LinksOwnerKind kind, quint32 ownerId);
    ~ItemLinks();
    ItemLinks(const ItemLinks&) = delete;
    ItemLinks& operator=(const ItemLinks&) = delete;

    [[nodiscard]] int Count() const { return static_cast<int>(links_.size()); }
    [[nodiscard]] ItemLink& At(int index) const { return *links_.at(static_cast<size_t>(index)); }
    // -1 when the link is not in this list.
    [[nodiscard]] int IndexOf(const ItemLink& link) const;

    ItemLink& Add(ItemId item = 0) { return Insert(Count(), item); }
    // index is clamped to 0..Count().
    ItemLink& Insert(int index, ItemId item = 0);
    void Remove(ItemLink& link);
    void RemoveAt(int index);
    void Clear();

    [[nodiscard]] LinksOwnerKind OwnerKind() const { return kind_; }
    [[nodiscard]] quint32 OwnerId() const { return ownerId_; }
    [[nodiscard]] BarManager& Manager() const { return manager_; }

private:
    friend class ItemLink;
    BarManager& manager_;
    LinksOwnerKind kind_;
    quint32 ownerId_;
    std::vector<std::unique_ptr<ItemLink>> links_;
};

}  // namespace qev::bars
