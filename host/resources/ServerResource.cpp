/*
 * Gives every resource class its starting behaviour: no fields, no children, every change refused.
 * Derived classes override those virtuals, and the shared walks here work through them, so
 * reverting, the search for updates and reading a field by name follow whatever a class reports.
 */
#include "host/resources/ServerResource.h"

#include "host/resources/ResourceRegistry.h"
#include "host/resources/ResourceUpdate.h"
#include "rtl/Rt_Util.h"

namespace qev {

TServerResource::TServerResource(ResourceRegistry& registry, std::string id, bool system)
    : registry_(registry), id_(std::move(id)), system_(system) {}

TServerResource* TServerResource::GetChild(int) const { return nullptr; }
void TServerResource::GetFieldNames(std::vector<std::string>& list) const { list.clear(); }
void TServerResource::GetFieldDefaults(std::vector<std::string>& list) const { list.clear(); }
void TServerResource::GetFieldValues(std::vector<std::string>& list) const { list.clear(); }
bool TServerResource::SetField(std::string_view, std::string_view) { return false; }
bool TServerResource::InsertChild(TServerResource*, int) { return false; }
void TServerResource::DeleteChild(int) {}
int TServerResource::GetChildCount() const { return 0; }

void TServerResource::RevertUpdates() {
    while (!updates_.empty()) {
        // The pointer is kept aside because the record leaves the list before it is freed, so the
        // list never holds a dead record.
        TResourceUpdate* record = updates_.back();
        registry_.Undo(*record);
        updates_.pop_back();
        registry_.Free(record);
    }
    // Null children are skipped; the count is read again on each pass.
    for (int i = 0; i < GetChildCount(); ++i)
        if (TServerResource* child = GetChild(i)) child->RevertUpdates();
}

bool TServerResource::HasUpdates() const {
    if (!updates_.empty()) return true;
    for (int i = 0; i < GetChildCount(); ++i)
        if (const TServerResource* child = GetChild(i); child && child->HasUpdates()) return true;
    return false;
}

std::string TServerResource::FieldValue(std::string_view name) const {
    std::vector<std::string> names, values;
    GetFieldNames(names);
    GetFieldValues(values);
    // Stops at the shorter list, so a name without a value is never read past the end.
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i)
        if (SameTextNoCase(names[i], name)) return values[i];
    return {};
}

// updates_ is private, so a derived override must call this one to have the list purged.
void TServerResource::ForgetResource(const TServerResource* other) { std::erase(updates_, other); }

}  // namespace qev
