// The small tree that path resolution builds from the rows whose names occur in a path.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qev {

struct TResolveItem {
    TResolveItem* Parent = nullptr;
    std::int32_t ID = -1;
    std::int32_t ParentID = -1;
    std::string Name;
    std::vector<TResolveItem*> Children;  // not owned

    // Takes the item out of its old parent's children and appends it to the new parent's.
    void SetParent(TResolveItem* parent);
};

class TResolveTree {
public:
    TResolveTree();

    // Adds one fetched row.
    void Add(std::int32_t id, std::int32_t parentID, std::string name);
    // Links every item to the item whose ID is its ParentID; items left without a parent whose
    // ParentID is rootID hang below Root. Children keep the order of the rows.
    void Link(std::int32_t rootID);
    // The ID of the item named by parts from Root (names compared ignoring ASCII case, the first
    // matching child at each level), or -1. chain, when given, receives the ID matched at each
    // level (all of them when the walk succeeds).
    std::int32_t Walk(const std::vector<std::string>& parts,
                      std::vector<std::int32_t>* chain = nullptr) const;

    TResolveItem Root;
    std::vector<std::unique_ptr<TResolveItem>> Items;
};

}  // namespace qev
