/*
 * Builds and edits the trees behind menus and toolbars, whose nodes belong to the registry and are
 * held here as plain pointers. A link stores just a launcher ID and looks the launcher up on each
 * use, so many links can share one launcher. Edits to a user tree change its child list at once,
 * while edits to a system tree become a record that the registry applies. The recursive walks
 * count on the tree having no cycle, which InsertChild checks before it takes a node.
 */
#include "host/resources/ProcessLauncherTree.h"

#include <algorithm>

#include "host/resources/ProcessLauncher.h"
#include "host/resources/ResourceRegistry.h"
#include "host/resources/ResourceUpdate.h"
#include "host/shortcuts/HotkeyStrings.h"
#include "rtl/Rt_Util.h"

namespace qev {

TPLTreeNode* TPLTreeNode::Clone(std::string_view suffix, bool system, bool) const {
    // The cast relies on the kind name coming from this object, so the new node has the same
    // class. No fields are copied here; overrides add their own.
    return static_cast<TPLTreeNode*>(
        Registry().CreateByKind(ID() + std::string(suffix), system, GetKindName()));
}

// The three lists run in parallel: the file writer pairs name, default and value by index and
// leaves out values equal to their default.
void TPLTree::GetFieldNames(std::vector<std::string>& list) const {
    list = {"Caption", "Popup", "Image", "TopLevel"};
}
void TPLTree::GetFieldDefaults(std::vector<std::string>& list) const {
    list = {"", "", "", "False"};
}
void TPLTree::GetFieldValues(std::vector<std::string>& list) const {
    list = {caption_, popup_, image_, topLevel_ ? "True" : "False"};
}

// False means the name is unknown, which the file reader reports. For TopLevel, a text other than
// "True" counts as false.
bool TPLTree::SetField(std::string_view name, std::string_view value) {
    if (SameTextNoCase(name, "Caption"))
        caption_ = value;
    else if (SameTextNoCase(name, "Popup"))
        popup_ = value;
    else if (SameTextNoCase(name, "Image"))
        image_ = value;
    else if (SameTextNoCase(name, "TopLevel"))
        topLevel_ = SameTextNoCase(value, "True");
    else
        return false;
    return true;
}

TServerResource* TPLTree::GetChild(int index) const { return GetItem(index); }

TPLTreeNode* TPLTree::GetItem(int index) const {
    return index >= 0 && index < GetChildCount() ? children_[static_cast<std::size_t>(index)]
                                                 : nullptr;
}

bool TPLTree::InsertChild(TServerResource* resource, int index) {
    // An index equal to the count is allowed and appends: with 3 children, 0 to 3 are accepted.
    if (!resource || index < 0 || index > GetChildCount()) return false;
    TPLTreeNode* node = dynamic_cast<TPLTreeNode*>(resource);
    if (!node) {
        auto* copy = dynamic_cast<TPLTreeCopy*>(resource);
        if (!copy) return false;
        // The original must already be registered, and is copied as it stands now. A tree may name
        // itself: the clone is finished before it goes into the list, so no cycle arises, but the
        // tree doubles, say from 3 nodes to 6, hence the size limit.
        TPLTree* original = Registry().FindTree(copy->OriginalID);
        if (!original || original->NodeCount() > kMaxTreeCopyNodes) return false;
        node = original->Clone(copy->IDSuffix, copy->System(), true);
    } else if (auto* tree = dynamic_cast<TPLTree*>(node); tree && tree->Contains(this)) {
        return false;  // a tree never contains itself
    }
    children_.insert(children_.begin() + index, node);
    return true;
}

void TPLTree::DeleteChild(int index) {
    if (index >= 0 && index < GetChildCount()) children_.erase(children_.begin() + index);
}

TPLTreeNode* TPLTree::Clone(std::string_view suffix, bool system, bool keepPopup) const {
    auto* clone = static_cast<TPLTree*>(TPLTreeNode::Clone(suffix, system, keepPopup));
    clone->caption_ = caption_;
    clone->image_ = image_;
    clone->topLevel_ = topLevel_;
    // Children are cloned with keepPopup false, so at most the top tree of a clone keeps its popup
    // text.
    if (keepPopup) clone->popup_ = popup_;
    for (TPLTreeNode* child : children_)
        clone->children_.push_back(child->Clone(suffix, system, false));
    return clone;
}

TPLTree* TPLTree::FindSubtreeByPopup(std::string_view text) {
    // The tree itself is tested before its children, so an outer match wins over a nested one.
    if (SameTextNoCase(popup_, text)) return this;
    for (TPLTreeNode* child : children_)
        if (auto* tree = dynamic_cast<TPLTree*>(child))
            if (TPLTree* found = tree->FindSubtreeByPopup(text)) return found;
    return nullptr;
}

TPLTree* TPLTree::FindSubtreeByPopupKey(int key, int shift) {
    if (key == -1) return nullptr;
    const std::string text = ShortcutToText(key, shift);
    // An empty text would match the first tree that has no popup, so it is turned away here.
    return text.empty() ? nullptr : FindSubtreeByPopup(text);
}

TProcessLauncher* TPLTree::FindLauncherByShortcut(int key, int shift) const {
    if (key <= 0) return nullptr;  // 0 and -1 stand for "no key"
    for (TPLTreeNode* child : children_) {
        if (auto* link = dynamic_cast<TPLLink*>(child)) {
            TProcessLauncher* l = link->GetProcessLauncher();
            // Key and shift must both match within the same shortcut. A link whose launcher is not
            // registered is passed over.
            if (l && ((l->Key1() == key && l->Shift1() == shift) ||
                      (l->Key2() == key && l->Shift2() == shift)))
                return l;
        } else if (auto* tree = dynamic_cast<TPLTree*>(child)) {
            if (TProcessLauncher* found = tree->FindLauncherByShortcut(key, shift)) return found;
        }
    }
    return nullptr;
}

void TPLTree::SetProperties(std::string_view caption, std::string_view popup,
                            std::string_view image) {
    if (!System()) {
        caption_ = caption;
        popup_ = popup;
        image_ = image;
        return;
    }
    const std::pair<const char*, std::string_view> wanted[] = {
        {"Caption", caption}, {"Popup", popup}, {"Image", image}};
    const std::string current[] = {caption_, popup_, image_};
    // Created at the first difference and applied once at the end, so changing both caption and
    // image gives one record with two changes.
    TResourceChange* record = nullptr;
    for (std::size_t i = 0; i < 3; ++i) {
        if (current[i] == wanted[i].second) continue;
        if (!record) {
            record = Registry().CreateUser<TResourceChange>();
            record->SetTargetID(ID());
        }
        record->AddChange(wanted[i].first, wanted[i].second);
    }
    if (record) Registry().Apply(*record);
}

void TPLTree::InsertNode(TPLTreeNode* node, int index) {
    if (!node) return;
    // A tree placed inside another can no longer be top level.
    if (auto* tree = dynamic_cast<TPLTree*>(node)) tree->SetTopLevel(false);
    if (!System()) {
        InsertChild(node, index);
        return;
    }
    auto* record = Registry().CreateUser<TResourceInsertion>();
    record->SetTargetID(ID());
    // The record names a neighbour's ID instead of a number. With 3 children, index 1 becomes
    // Before child 1, index 3 becomes After child 2, and a negative index becomes Before child 0.
    const int count = GetChildCount();
    if (count == 0) {
        record->SetInsertType(TResourceInsertion::First);
    } else if (index < count) {
        record->SetInsertType(TResourceInsertion::Before);
        record->AddRefID(children_[static_cast<std::size_t>(std::max(index, 0))]->ID());
    } else {
        record->SetInsertType(TResourceInsertion::After);
        record->AddRefID(children_.back()->ID());
    }
    record->InsertChild(node, 0);
    Registry().Apply(*record);
}

void TPLTree::RemoveNode(TPLTreeNode* node) {
    if (!node) return;
    if (System()) {
        auto* record = Registry().CreateUser<TResourceDeletion>();
        record->SetTargetID(ID());
        record->SetDeleteID(node->ID());
        Registry().Apply(*record);
        return;
    }
    // Only a direct child is found, and it leaves just the list; the registry still owns the node.
    if (auto it = std::find(children_.begin(), children_.end(), node); it != children_.end())
        children_.erase(it);
}

void TPLTree::RemoveLauncherLinks(const TProcessLauncher& launcher) {
    // Runs backwards so that a removal shifts only entries already visited.
    for (int i = GetChildCount() - 1; i >= 0; --i) {
        // RemoveNode on a system tree goes through the registry, which may alter the list, so the
        // bound is checked again before indexing.
        if (i >= GetChildCount()) continue;
        TPLTreeNode* child = children_[static_cast<std::size_t>(i)];
        if (auto* link = dynamic_cast<TPLLink*>(child); link && link->PLID() == launcher.ID())
            RemoveNode(link);
        else if (auto* tree = dynamic_cast<TPLTree*>(child))
            tree->RemoveLauncherLinks(launcher);
    }
}

void TPLTree::EnsureBuiltInCopy() {
    // Must run before user changes are applied, since the clone takes the current state. Later
    // calls do nothing once the ID is set.
    if (builtInCopyId_.empty()) builtInCopyId_ = Clone("_BuiltIn", true, false)->ID();
}

std::size_t TPLTree::NodeCount() const {
    // Starts at 1 for the tree itself: two links plus a sub-tree holding one separator give 1 + 2
    // + 2 = 5.
    std::size_t n = 1;
    for (TPLTreeNode* child : children_) {
        if (auto* tree = dynamic_cast<TPLTree*>(child))
            n += tree->NodeCount();
        else
            ++n;
    }
    return n;
}

// Compares addresses, not IDs, so a clone of a node does not count as that node.
bool TPLTree::Contains(const TServerResource* node) const {
    if (node == this) return true;
    for (TPLTreeNode* child : children_) {
        if (child == node) return true;
        if (auto* tree = dynamic_cast<TPLTree*>(child); tree && tree->Contains(node)) return true;
    }
    return false;
}

void TPLTree::ForgetResource(const TServerResource* other) {
    TPLTreeNode::ForgetResource(other);
    // Drops every entry for the resource; one left behind would dangle once the resource is freed.
    std::erase(children_, other);
}

void TPLLink::GetFieldNames(std::vector<std::string>& list) const { list = {"PLID"}; }
void TPLLink::GetFieldDefaults(std::vector<std::string>& list) const { list = {""}; }
void TPLLink::GetFieldValues(std::vector<std::string>& list) const { list = {plid_}; }

bool TPLLink::SetField(std::string_view name, std::string_view value) {
    if (!SameTextNoCase(name, "PLID")) return false;
    plid_ = value;
    return true;
}

TPLTreeNode* TPLLink::Clone(std::string_view suffix, bool system, bool keepPopup) const {
    auto* clone = static_cast<TPLLink*>(TPLTreeNode::Clone(suffix, system, keepPopup));
    // Only the ID is copied, so the clone and the original lead to the same launcher.
    clone->plid_ = plid_;
    return clone;
}

TProcessLauncher* TPLLink::GetProcessLauncher() const { return Registry().FindLauncher(plid_); }

void TPLLink::RevertUpdates() {
    TPLTreeNode::RevertUpdates();
    // Looked up after the link's own revert, which may have changed the PLID. Other links to this
    // launcher see the revert too.
    if (TProcessLauncher* launcher = GetProcessLauncher()) launcher->RevertUpdates();
}

bool TPLLink::HasUpdates() const {
    if (TPLTreeNode::HasUpdates()) return true;
    const TProcessLauncher* launcher = GetProcessLauncher();
    return launcher && launcher->HasUpdates();
}

void TPLTreeCopy::GetFieldNames(std::vector<std::string>& list) const {
    list = {"OriginalID", "IDSuffix"};
}
void TPLTreeCopy::GetFieldDefaults(std::vector<std::string>& list) const { list = {"", ""}; }
void TPLTreeCopy::GetFieldValues(std::vector<std::string>& list) const {
    list = {OriginalID, IDSuffix};
}

// Both fields must be set before the placeholder is inserted, because TPLTree::InsertChild reads
// them at that moment; the file reader therefore reads the body first.
bool TPLTreeCopy::SetField(std::string_view name, std::string_view value) {
    if (SameTextNoCase(name, "OriginalID"))
        OriginalID = value;
    else if (SameTextNoCase(name, "IDSuffix"))
        IDSuffix = value;
    else
        return false;
    return true;
}

}  // namespace qev
