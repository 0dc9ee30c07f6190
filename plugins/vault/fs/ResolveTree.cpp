/*
 * Finds the item that a path names among rows that may merely share a name with one of its parts.
 * The caller adds the rows, calls Link once to join them by parent ID, then calls Walk to go down
 * from Root name by name. Items owns the nodes and the links between them are plain pointers, so
 * the tree must stay in place while it is used.
 */
#include "ResolveTree.h"

#include <algorithm>
#include <unordered_map>

#include "plugins/vault/format/ItemsFormat.h"

namespace qev {

void TResolveItem::SetParent(TResolveItem* parent) {
    if (Parent) {
        auto& siblings = Parent->Children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    Parent = parent;
    if (parent) parent->Children.push_back(this);
}

TResolveTree::TResolveTree() {
    // Root stands for the top row of the database but does not carry that row's ID; -1 is also
    // what Walk returns for a miss.
    Root.ID = -1;
    Root.ParentID = -1;
    Root.Name = "Root";
}

void TResolveTree::Add(std::int32_t id, std::int32_t parentID, std::string name) {
    auto item = std::make_unique<TResolveItem>();
    item->ID = id;
    item->ParentID = parentID;
    item->Name = std::move(name);
    Items.push_back(std::move(item));
}

void TResolveTree::Link(std::int32_t rootID) {
    // One pass over a map of IDs instead of comparing every pair of rows.
    std::unordered_map<std::int32_t, TResolveItem*> byID;
    byID.reserve(Items.size());
    // emplace keeps the first of two rows with the same ID.
    for (const auto& item : Items) byID.emplace(item->ID, item.get());
    for (const auto& item : Items) {
        const auto parent = byID.find(item->ParentID);
        // A row that names itself as its parent must not become its own child.
        if (parent != byID.end() && parent->second != item.get())
            item->SetParent(parent->second);
        else if (item->ParentID == rootID)
            item->SetParent(&Root);
    }
}

std::int32_t TResolveTree::Walk(const std::vector<std::string>& parts,
                                std::vector<std::int32_t>* chain) const {
    if (chain) chain->clear();
    if (Items.empty() || parts.empty()) return -1;
    const TResolveItem* at = &Root;
    for (const std::string& part : parts) {
        const TResolveItem* next = nullptr;
        for (const TResolveItem* child : at->Children)
            if (SameTextNoCase(child->Name, part)) {
                next = child;
                break;
            }
        if (!next) return -1;
        at = next;
        // After a miss at the third level chain holds two IDs, so test the result before using it.
        if (chain) chain->push_back(at->ID);
    }
    return at->ID;
}

}  // namespace qev
