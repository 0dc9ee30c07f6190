// Update records: a user's (or another server's) change to a resource, stored by the ID of its
// target and applied in update passes. Change sets fields, Insertion inserts a node into a
// tree, Deletion removes one. Each can be undone.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/resources/ServerResource.h"

namespace qev {

// The highest n accepted in "Field<n>", "Value<n>" and "RefID<n>".
constexpr int kMaxRecordEntry = 255;

class TResourceUpdate : public TServerResource {
public:
    [[nodiscard]] const std::string& TargetID() const { return targetId_; }
    void SetTargetID(std::string id) { targetId_ = std::move(id); }
    [[nodiscard]] bool Applied() const { return applied_; }

    void GetFieldNames(std::vector<std::string>& list) const override;
    void GetFieldDefaults(std::vector<std::string>& list) const override;
    void GetFieldValues(std::vector<std::string>& list) const override;
    bool SetField(std::string_view name, std::string_view value) override;

    // Entry points: find the target by ID and apply or undo (see ResourceRegistry).
    bool Apply();
    void Undo();

    // The work on a target that exists.
    virtual void ApplyTo(TServerResource& target) = 0;
    virtual void UndoOn(TServerResource& target) = 0;

protected:
    using TServerResource::TServerResource;

private:
    friend class ResourceRegistry;
    std::string targetId_;
    bool applied_ = false;
};

class TResourceChange : public TResourceUpdate {
public:
    static constexpr const char* kKindName = "Change";
    TResourceChange(ResourceRegistry& registry, std::string id, bool system)
        : TResourceUpdate(registry, std::move(id), system) {}

    std::string GetKindName() const override { return kKindName; }
    void GetFieldNames(std::vector<std::string>& list) const override;
    void GetFieldDefaults(std::vector<std::string>& list) const override;
    void GetFieldValues(std::vector<std::string>& list) const override;
    bool SetField(std::string_view name, std::string_view value) override;
    void ApplyTo(TServerResource& target) override;
    void UndoOn(TServerResource& target) override;

    void AddChange(std::string_view field, std::string_view value);
    // (field name, new value), in order.
    [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& Pairs() const {
        return pairs_;
    }
    [[nodiscard]] const std::vector<std::string>& OldValues() const { return oldValues_; }

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
    std::vector<std::string> oldValues_;
};

class TResourceInsertion : public TResourceUpdate {
public:
    static constexpr const char* kKindName = "Insertion";
    enum Type { Before = 0, After = 1, First = 2 };
    TResourceInsertion(ResourceRegistry& registry, std::string id, bool system)
        : TResourceUpdate(registry, std::move(id), system) {}

    std::string GetKindName() const override { return kKindName; }
    void GetFieldNames(std::vector<std::string>& list) const override;
    void GetFieldDefaults(std::vector<std::string>& list) const override;
    void GetFieldValues(std::vector<std::string>& list) const override;
    bool SetField(std::string_view name, std::string_view value) override;
    TServerResource* GetChild(int index) const override;
    int GetChildCount() const override { return node_ ? 1 : 0; }
    // Takes its one node (a tree node or a tree copy) at index 0.
    bool InsertChild(TServerResource* resource, int index) override;
    void ApplyTo(TServerResource& target) override;
    void UndoOn(TServerResource& target) override;

    [[nodiscard]] Type InsertType() const { return type_; }
    void SetInsertType(Type t) { type_ = t; }
    [[nodiscard]] const std::vector<std::string>& RefIDs() const { return refIds_; }
    void AddRefID(std::string id) { refIds_.push_back(std::move(id)); }
    [[nodiscard]] TServerResource* Node() const { return node_; }
    // What the last apply put into the target: the node, or the clone a tree copy stood for.
    [[nodiscard]] TServerResource* InsertedNode() const { return inserted_; }

protected:
    void ForgetResource(const TServerResource* other) override;

private:
    Type type_ = Before;
    std::vector<std::string> refIds_;
    TServerResource* node_ = nullptr;
    TServerResource* inserted_ = nullptr;
};

class TResourceDeletion : public TResourceUpdate {
public:
    static constexpr const char* kKindName = "Deletion";
    TResourceDeletion(ResourceRegistry& registry, std::string id, bool system)
        : TResourceUpdate(registry, std::move(id), system) {}

    std::string GetKindName() const override { return kKindName; }
    void GetFieldNames(std::vector<std::string>& list) const override;
    void GetFieldDefaults(std::vector<std::string>& list) const override;
    void GetFieldValues(std::vector<std::string>& list) const override;
    bool SetField(std::string_view name, std::string_view value) override;
    void ApplyTo(TServerResource& target) override;
    void UndoOn(TServerResource& target) override;

    [[nodiscard]] const std::string& DeleteID() const { return deleteId_; }
    void SetDeleteID(std::string id) { deleteId_ = std::move(id); }
    // Where the node was removed; -1 before, or when it was not there.
    [[nodiscard]] int RemovedIndex() const { return index_; }

private:
    std::string deleteId_;
    int index_ = -1;
};

}  // namespace qev
