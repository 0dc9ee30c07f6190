/*
 * Implements records that change fields of a target resource, insert a node into it or delete one
 * of its children. Apply and Undo go to the registry, which finds the target by ID and calls
 * ApplyTo or UndoOn. ApplyTo saves in the record what UndoOn later needs, so several records on
 * one target have to be undone in reverse order. For files, each class lists its field names,
 * defaults and values in parallel, the base class's TargetID first, and takes them back through
 * SetField.
 */
#include "host/resources/ResourceUpdate.h"

#include "host/resources/ProcessLauncherTree.h"
#include "host/resources/ResourceRegistry.h"
#include "rtl/Rt_Util.h"

namespace qev {

namespace {

// n of a name "<prefix><n>" (the prefix compared exactly); -1 when the rest is no number or
// n is beyond kMaxRecordEntry.
int EntryNumber(std::string_view name, std::string_view prefix) {
    // At least one character must follow the prefix, so a bare "Field" gives -1.
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return -1;
    int n = 0;
    for (char c : name.substr(prefix.size())) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
        // Tested after each digit, so a long number stops early; the limit also bounds how far
        // SetField can grow its lists.
        if (n > kMaxRecordEntry) return -1;
    }
    return n;
}

bool HasPrefix(std::string_view name, std::string_view prefix) {
    return name.size() >= prefix.size() && name.substr(0, prefix.size()) == prefix;
}

// Index of the last child whose ID is exactly id; -1 when none.
int LastChildWithID(const TServerResource& target, std::string_view id) {
    // Searching from the end picks the last of several children with the same ID. The comparison
    // is exact, unlike the registry's lookup: "lkexit" does not find "LKExit".
    for (int i = target.GetChildCount() - 1; i >= 0; --i)
        if (const TServerResource* c = target.GetChild(i); c && c->ID() == id) return i;
    return -1;
}

}  // namespace

void TResourceUpdate::GetFieldNames(std::vector<std::string>& list) const { list = {"TargetID"}; }
void TResourceUpdate::GetFieldDefaults(std::vector<std::string>& list) const { list = {""}; }
void TResourceUpdate::GetFieldValues(std::vector<std::string>& list) const { list = {targetId_}; }

bool TResourceUpdate::SetField(std::string_view name, std::string_view value) {
    // Derived classes call this first and try their own names only when it returns false.
    if (!SameTextNoCase(name, "TargetID")) return false;
    targetId_ = value;
    return true;
}

// The registry does the work because it also keeps the applied flag and the target's update list
// in step.
bool TResourceUpdate::Apply() { return Registry().Apply(*this); }
void TResourceUpdate::Undo() { Registry().Undo(*this); }

void TResourceChange::GetFieldNames(std::vector<std::string>& list) const {
    TResourceUpdate::GetFieldNames(list);
    for (std::size_t n = 0; n < pairs_.size(); ++n) {
        list.push_back("Field" + std::to_string(n));
        list.push_back("Value" + std::to_string(n));
    }
}

void TResourceChange::GetFieldDefaults(std::vector<std::string>& list) const {
    TResourceUpdate::GetFieldDefaults(list);
    // One entry for TargetID and two per pair, so two pairs give 5; the added defaults are empty
    // strings.
    list.resize(1 + 2 * pairs_.size());
}

void TResourceChange::GetFieldValues(std::vector<std::string>& list) const {
    TResourceUpdate::GetFieldValues(list);
    for (const auto& [field, value] : pairs_) {
        list.push_back(field);
        list.push_back(value);
    }
}

bool TResourceChange::SetField(std::string_view name, std::string_view value) {
    if (TResourceUpdate::SetField(name, value)) return true;
    const bool isField = HasPrefix(name, "Field");
    if (!isField && !HasPrefix(name, "Value")) return false;
    const int n = EntryNumber(name, isField ? "Field" : "Value");
    if (n < 0) return false;
    // Entries may come in any order: "Field2" on an empty record makes three pairs, and pairs 0
    // and 1 stay empty until their own entries arrive.
    if (pairs_.size() <= static_cast<std::size_t>(n))
        pairs_.resize(static_cast<std::size_t>(n) + 1);
    (isField ? pairs_[n].first : pairs_[n].second) = value;
    return true;
}

void TResourceChange::AddChange(std::string_view field, std::string_view value) {
    pairs_.emplace_back(std::string(field), std::string(value));
}

void TResourceChange::ApplyTo(TServerResource& target) {
    // Started afresh on each application, since a system record may have changed the values
    // underneath since the last one.
    oldValues_.clear();
    for (const auto& [field, value] : pairs_) {
        oldValues_.push_back(target.FieldValue(field));
        target.SetField(field, value);
    }
}

void TResourceChange::UndoOn(TServerResource& target) {
    // The second bound leaves alone pairs that have no saved value, such as all of them when the
    // record was never applied.
    for (std::size_t i = 0; i < pairs_.size() && i < oldValues_.size(); ++i)
        target.SetField(pairs_[i].first, oldValues_[i]);
}

void TResourceInsertion::GetFieldNames(std::vector<std::string>& list) const {
    TResourceUpdate::GetFieldNames(list);
    list.push_back("InsertType");
    for (std::size_t n = 0; n < refIds_.size(); ++n) list.push_back("RefID" + std::to_string(n));
}

void TResourceInsertion::GetFieldDefaults(std::vector<std::string>& list) const {
    TResourceUpdate::GetFieldDefaults(list);
    list.push_back("Before");
    // TargetID and InsertType take the first two places, then comes one empty default per
    // reference.
    list.resize(2 + refIds_.size());
}

void TResourceInsertion::GetFieldValues(std::vector<std::string>& list) const {
    TResourceUpdate::GetFieldValues(list);
    list.push_back(type_ == Before ? "Before" : type_ == After ? "After" : "First");
    list.insert(list.end(), refIds_.begin(), refIds_.end());
}

bool TResourceInsertion::SetField(std::string_view name, std::string_view value) {
    if (TResourceUpdate::SetField(name, value)) return true;
    if (SameTextNoCase(name, "InsertType")) {
        // Any word other than Before and After, even a misspelt one, selects First.
        type_ = SameTextNoCase(value, "Before")  ? Before
                : SameTextNoCase(value, "After") ? After
                                                 : First;
        return true;
    }
    const int n = EntryNumber(name, "RefID");
    if (n < 0) return false;
    if (refIds_.size() <= static_cast<std::size_t>(n))
        refIds_.resize(static_cast<std::size_t>(n) + 1);
    refIds_[n] = value;
    return true;
}

TServerResource* TResourceInsertion::GetChild(int index) const {
    // Showing the node as child 0 lets the registry's IsPartOf find it and refuse to insert it
    // into itself.
    return index == 0 ? node_ : nullptr;
}

bool TResourceInsertion::InsertChild(TServerResource* resource, int index) {
    // Only what a tree can hold: a record as the node would outlive its own freeing here.
    if (node_ || index != 0 ||
        !(dynamic_cast<TPLTreeNode*>(resource) || dynamic_cast<TPLTreeCopy*>(resource)))
        return false;
    node_ = resource;
    return true;
}

void TResourceInsertion::ApplyTo(TServerResource& target) {
    if (!node_) return;
    // Stays 0 for First and also when none of the references is found, so the node then goes to
    // the front.
    int position = 0;
    if (type_ != First) {
        // The references are alternatives in order of preference. With children A, B, C and
        // references X, B, X is passed over and B decides: Before gives 1, After gives 2.
        for (const std::string& ref : refIds_) {
            const int i = LastChildWithID(target, ref);
            if (i < 0) continue;
            position = type_ == Before ? i : i + 1;
            break;
        }
    }
    // A tree copy is cloned once; applying again (after an undo) puts the same clone back
    // instead of growing another one.
    TServerResource* what = inserted_ && inserted_ != node_ ? inserted_ : node_;
    // Reads back what now stands at the position, because for a tree copy that is the clone and
    // not node_; undo needs that pointer.
    inserted_ = target.InsertChild(what, position) ? target.GetChild(position) : nullptr;
}

void TResourceInsertion::UndoOn(TServerResource& target) {
    const TServerResource* what = inserted_ ? inserted_ : node_;
    if (!what) return;
    // Looks for the object itself and not the old position, which other records may have shifted.
    for (int i = target.GetChildCount() - 1; i >= 0; --i)
        if (target.GetChild(i) == what) {
            target.DeleteChild(i);
            return;
        }
}

void TResourceInsertion::ForgetResource(const TServerResource* other) {
    TResourceUpdate::ForgetResource(other);
    // Both pointers are borrowed, so they are dropped before the object goes; without a node
    // ApplyTo does nothing.
    if (node_ == other) node_ = nullptr;
    if (inserted_ == other) inserted_ = nullptr;
}

void TResourceDeletion::GetFieldNames(std::vector<std::string>& list) const {
    TResourceUpdate::GetFieldNames(list);
    list.push_back("DeleteID");
}

void TResourceDeletion::GetFieldDefaults(std::vector<std::string>& list) const {
    TResourceUpdate::GetFieldDefaults(list);
    list.push_back("");
}

void TResourceDeletion::GetFieldValues(std::vector<std::string>& list) const {
    TResourceUpdate::GetFieldValues(list);
    list.push_back(deleteId_);
}

bool TResourceDeletion::SetField(std::string_view name, std::string_view value) {
    if (TResourceUpdate::SetField(name, value)) return true;
    if (!SameTextNoCase(name, "DeleteID")) return false;
    deleteId_ = value;
    return true;
}

void TResourceDeletion::ApplyTo(TServerResource& target) {
    // Remembered for the undo; -1 means that no child matched and there is nothing to put back.
    index_ = LastChildWithID(target, deleteId_);
    if (index_ >= 0) target.DeleteChild(index_);
}

void TResourceDeletion::UndoOn(TServerResource& target) {
    TServerResource* node = Registry().FindResource(deleteId_);
    // A node freed in the meantime is not found and stays out. A count equal to the index is
    // allowed, since that appends: deleting the last of three children leaves 2 with index 2.
    if (node && index_ != -1 && target.GetChildCount() >= index_) target.InsertChild(node, index_);
}

}  // namespace qev
