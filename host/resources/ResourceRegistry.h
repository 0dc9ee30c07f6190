// The ID registry: owns every resource, keeps them sorted by ID ignoring case, and runs the
// update passes that apply change, insertion and deletion records.
//
// One registry holds the resources of one program run (the program-wide one lives in
// ResourceStore); tests make their own. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/resources/ServerResource.h"

namespace qev {

class LauncherServices;
class TPLTree;
class TProcessLauncher;

// What one update pass did.
struct UpdatePassResult {
    // Records applied in this pass (a user record re-applied after a late system record
    // counts again).
    int applied = 0;
    // IDs of the resources that changed, each once, in the order first touched.
    std::vector<std::string> touched;
};

class ResourceRegistry {
public:
    ResourceRegistry();
    ~ResourceRegistry();
    ResourceRegistry(const ResourceRegistry&) = delete;
    ResourceRegistry& operator=(const ResourceRegistry&) = delete;

    // ID itself when free (ignoring case), else ID followed by 1, 2, ... until free.
    [[nodiscard]] std::string MakeUniqueID(std::string_view id) const;
    // The ID for the next user resource: "_User", then "_User" + n, n one above the highest
    // number any "_User<n>" ID ever had here, so a freed number never comes back.
    [[nodiscard]] std::string NextUserID() const;

    // Ignoring case; nullptr when absent.
    [[nodiscard]] TServerResource* FindResource(std::string_view id) const;
    [[nodiscard]] TPLTree* FindTree(std::string_view id) const;
    [[nodiscard]] TProcessLauncher* FindLauncher(std::string_view id) const;

    // Creates a resource of the kind keyword (ignoring case) with a unique ID made from id;
    // nullptr for an unknown keyword.
    TServerResource* CreateByKind(std::string_view id, bool system, std::string_view keyword);
    template <class T>
    T* Create(std::string_view id, bool system) {
        return static_cast<T*>(CreateByKind(id, system, T::kKindName));
    }
    // A user resource with an ID "_User", "_User1", ...
    template <class T>
    T* CreateUser() {
        return Create<T>(NextUserID(), false);
    }

    // The eight keywords, in their fixed order.
    static const std::vector<std::string>& KindNames();
    static bool IsKindName(std::string_view word);

    // Every resource of class T or a subclass (user resources only for the second), in
    // registry order.
    template <class T>
    std::vector<T*> CollectResources(bool userOnly = false) const {
        std::vector<T*> out;
        for (const auto& [key, r] : byKey_)
            if (auto* t = dynamic_cast<T*>(r.get()); t && (!userOnly || !r->System()))
                out.push_back(t);
        return out;
    }
    template <class T>
    std::vector<T*> CollectUserResources() const {
        return CollectResources<T>(true);
    }
    [[nodiscard]] std::vector<TServerResource*> InRegistryOrder() const;
    [[nodiscard]] std::size_t Count() const { return byKey_.size(); }

    // Frees one resource: it leaves every tree, record and update list that referred to it.
    void Free(TServerResource* resource);
    // Frees every resource.
    void FreeAll();

    // Update records of one kind (system or user) in the order they apply: system records in
    // registry order, user records in the order they were made.
    [[nodiscard]] std::vector<TResourceUpdate*> UpdateRecords(bool system) const;
    // Applies every pending record whose System flag equals system. A record whose target is
    // not registered stays pending for a later pass. When a system record lands on a resource
    // that already carries user records, those are undone first and re-applied afterwards, so
    // the result is the same as if the system record had come before them.
    UpdatePassResult ApplyAll(bool system);
    // The entry points of one record: false when already applied, when the target is absent,
    // or when the target is part of the record (the record itself or a node of its own).
    bool Apply(TResourceUpdate& record);
    void Undo(TResourceUpdate& record);

    // Services launchers use to run processes and ask for their state. Borrowed; nullptr
    // restores the default, which goes through the program's client object.
    void SetLauncherServices(LauncherServices* services);
    [[nodiscard]] LauncherServices& Services() const;

private:
    friend class TServerResource;
    void Register(std::unique_ptr<TServerResource> resource);
    void Unregister(TServerResource* resource);
    void NoteUserNumber(std::string_view id);
    void Touch(const TServerResource& target);

    std::map<std::string, std::unique_ptr<TServerResource>> byKey_;  // key: upper-cased ID
    std::unordered_map<std::string, TServerResource*> index_;
    std::vector<TResourceUpdate*> records_;  // in sequence order
    std::uint64_t nextSequence_ = 1;
    std::int64_t highestUserNumber_ = -1;  // -1: no "_User" ID seen yet
    LauncherServices* services_ = nullptr;
    bool freeingAll_ = false;
    std::uint64_t frees_ = 0;
    UpdatePassResult* pass_ = nullptr;
    std::unordered_set<const TServerResource*>* touched_ = nullptr;
};

}  // namespace qev
