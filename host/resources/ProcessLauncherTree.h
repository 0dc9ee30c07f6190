// Menu, toolbar, pop-up and shortcut-table trees, built of links to launchers, separators and
// sub-trees; and the placeholder that stands for a copy of another tree.
//
// Trees refer to their children without owning them; the registry owns every node.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/resources/ServerResource.h"

namespace qev {

class TProcessLauncher;

// Base of everything that can stand in a tree.
class TPLTreeNode : public TServerResource {
public:
    // A new node of the same class with ID = own ID + suffix (made unique).
    virtual TPLTreeNode* Clone(std::string_view suffix, bool system, bool keepPopup) const;

protected:
    using TServerResource::TServerResource;
};

class TPLTree : public TPLTreeNode {
public:
    static constexpr const char* kKindName = "Tree";
    TPLTree(ResourceRegistry& registry, std::string id, bool system)
        : TPLTreeNode(registry, std::move(id), system) {}

    std::string GetKindName() const override { return kKindName; }
    void GetFieldNames(std::vector<std::string>& list) const override;
    void GetFieldDefaults(std::vector<std::string>& list) const override;
    void GetFieldValues(std::vector<std::string>& list) const override;
    bool SetField(std::string_view name, std::string_view value) override;
    TServerResource* GetChild(int index) const override;
    // Takes tree nodes, and tree copies (replaced by a clone of the tree they name). Refuses an
    // index beyond the end, a node that would make the tree contain itself, and a copy of a tree
    // too big to clone.
    bool InsertChild(TServerResource* resource, int index) override;
    void DeleteChild(int index) override;
    int GetChildCount() const override { return static_cast<int>(children_.size()); }
    TPLTreeNode* Clone(std::string_view suffix, bool system, bool keepPopup) const override;

    [[nodiscard]] TPLTreeNode* GetItem(int index) const;
    [[nodiscard]] const std::vector<TPLTreeNode*>& Children() const { return children_; }

    [[nodiscard]] const std::string& Caption() const { return caption_; }
    [[nodiscard]] const std::string& Popup() const { return popup_; }
    [[nodiscard]] const std::string& Image() const { return image_; }
    [[nodiscard]] bool TopLevel() const { return topLevel_; }
    void SetTopLevel(bool on) { topLevel_ = on; }
    // ID of the "_BuiltIn" clone; empty until EnsureBuiltInCopy made it.
    [[nodiscard]] const std::string& BuiltInCopyID() const { return builtInCopyId_; }

    // Searches, depth first, children in order; nullptr when nothing matches.
    [[nodiscard]] TPLTree* FindSubtreeByPopup(std::string_view text);
    [[nodiscard]] TPLTree* FindSubtreeByPopupKey(int key, int shift);
    [[nodiscard]] TProcessLauncher* FindLauncherByShortcut(int key, int shift) const;

    // Edits. A user tree changes directly; a system tree gets a user record, applied at once.
    // SetProperties makes no record when nothing differs.
    void SetProperties(std::string_view caption, std::string_view popup, std::string_view image);
    void InsertNode(TPLTreeNode* node, int index);
    void RemoveNode(TPLTreeNode* node);
    // Removes every link to launcher (its ID compared exactly), in this tree and its sub-trees.
    void RemoveLauncherLinks(const TProcessLauncher& launcher);
    // Makes the one "_BuiltIn" clone that keeps the tree as its file defined it.
    void EnsureBuiltInCopy();

    // Number of nodes below and including this tree.
    [[nodiscard]] std::size_t NodeCount() const;
    // True when node is this tree or lies anywhere below it.
    [[nodiscard]] bool Contains(const TServerResource* node) const;

protected:
    void ForgetResource(const TServerResource* other) override;

private:
    std::string caption_, popup_, image_;
    bool topLevel_ = false;
    std::string builtInCopyId_;
    std::vector<TPLTreeNode*> children_;
};

class TPLTreeSeparator : public TPLTreeNode {
public:
    static constexpr const char* kKindName = "Separator";
    TPLTreeSeparator(ResourceRegistry& registry, std::string id, bool system)
        : TPLTreeNode(registry, std::move(id), system) {}
    std::string GetKindName() const override { return kKindName; }
};

class TPLLink : public TPLTreeNode {
public:
    static constexpr const char* kKindName = "Link";
    TPLLink(ResourceRegistry& registry, std::string id, bool system)
        : TPLTreeNode(registry, std::move(id), system) {}

    std::string GetKindName() const override { return kKindName; }
    void GetFieldNames(std::vector<std::string>& list) const override;
    void GetFieldDefaults(std::vector<std::string>& list) const override;
    void GetFieldValues(std::vector<std::string>& list) const override;
    bool SetField(std::string_view name, std::string_view value) override;
    TPLTreeNode* Clone(std::string_view suffix, bool system, bool keepPopup) const override;
    // Its own records, then those of its launcher.
    void RevertUpdates() override;
    bool HasUpdates() const override;

    [[nodiscard]] const std::string& PLID() const { return plid_; }
    void SetPLID(std::string id) { plid_ = std::move(id); }
    // The launcher registered under PLID, or nullptr.
    [[nodiscard]] TProcessLauncher* GetProcessLauncher() const;

private:
    std::string plid_;
};

// Placeholder for a copy of the tree OriginalID; inserting it into a tree inserts the copy.
class TPLTreeCopy : public TServerResource {
public:
    static constexpr const char* kKindName = "TreeCopy";
    TPLTreeCopy(ResourceRegistry& registry, std::string id, bool system)
        : TServerResource(registry, std::move(id), system) {}

    std::string GetKindName() const override { return kKindName; }
    void GetFieldNames(std::vector<std::string>& list) const override;
    void GetFieldDefaults(std::vector<std::string>& list) const override;
    void GetFieldValues(std::vector<std::string>& list) const override;
    bool SetField(std::string_view name, std::string_view value) override;

    std::string OriginalID, IDSuffix;
};

// The largest tree a tree copy may clone; copies of bigger trees are refused, so a file that
// copies a tree into itself over and over cannot grow without end.
constexpr std::size_t kMaxTreeCopyNodes = 5000;

}  // namespace qev
