// The common base of every resource: launchers, tree nodes, tree copies and update records.
//
// Resources are created and owned by a ResourceRegistry; everything else (trees, update lists,
// callers) holds borrowed pointers that stay valid until the registry frees the resource.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qev {

class ResourceRegistry;
class TResourceUpdate;

class TServerResource {
public:
    TServerResource(const TServerResource&) = delete;
    TServerResource& operator=(const TServerResource&) = delete;
    virtual ~TServerResource() = default;

    // Unique in its registry, ignoring case; fixed at creation.
    [[nodiscard]] const std::string& ID() const { return id_; }
    // True for resources read from a server's own resource file.
    [[nodiscard]] bool System() const { return system_; }
    [[nodiscard]] ResourceRegistry& Registry() const { return registry_; }
    // Creation order within the registry; records read from a file keep their file order.
    [[nodiscard]] std::uint64_t Sequence() const { return sequence_; }

    // Name part of the resource file this came from; empty for resources made at run time.
    [[nodiscard]] const std::string& SourceFile() const { return sourceFile_; }
    void SetSourceFile(std::string name) { sourceFile_ = std::move(name); }

    // User records applied to this resource, oldest first. Not owned.
    [[nodiscard]] const std::vector<TResourceUpdate*>& UpdateList() const { return updates_; }

    virtual TServerResource* GetChild(int index) const;
    virtual std::string GetKindName() const = 0;
    // The three lists are parallel: entry i of each describes one field. Each clears its list.
    virtual void GetFieldNames(std::vector<std::string>& list) const;
    virtual void GetFieldDefaults(std::vector<std::string>& list) const;
    virtual void GetFieldValues(std::vector<std::string>& list) const;
    // Names are matched ignoring case. false: this class has no such field.
    virtual bool SetField(std::string_view name, std::string_view value);
    virtual bool InsertChild(TServerResource* resource, int index);
    virtual void DeleteChild(int index);
    virtual int GetChildCount() const;
    // Undoes and frees this resource's user records, newest first, then those of its children.
    virtual void RevertUpdates();
    virtual bool HasUpdates() const;

    bool AddChild(TServerResource* resource) { return InsertChild(resource, GetChildCount()); }

    // The value of a field by name (ignoring case); empty when the class has no such field.
    [[nodiscard]] std::string FieldValue(std::string_view name) const;

protected:
    TServerResource(ResourceRegistry& registry, std::string id, bool system);

    // Called by the registry just before the resource is freed on its own (not by FreeAll's
    // bulk clean-up of references): drop every pointer to other.
    virtual void ForgetResource(const TServerResource* other);
    // Called by the registry right before deletion.
    virtual void BeforeFree() {}

private:
    friend class ResourceRegistry;

    ResourceRegistry& registry_;
    std::string id_;
    bool system_;
    std::uint64_t sequence_ = 0;
    std::string sourceFile_;
    std::vector<TResourceUpdate*> updates_;
};

}  // namespace qev
