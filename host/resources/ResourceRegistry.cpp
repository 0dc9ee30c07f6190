/*
 * Keeps every resource in a map sorted by upper-cased ID, with a hash index for lookup and a list
 * of update records in the order they were registered. CreateByKind makes an object and Register
 * enters it in these containers; Free and FreeAll take entries out again. ApplyAll gathers the
 * pending records and passes each to Apply, which changes the target and reports through Touch
 * into the result that pass_ points to. Apply keeps system records beneath user records by undoing
 * the latter and putting them back.
 */
#include "host/resources/ResourceRegistry.h"

#include <algorithm>
#include <unordered_set>

#include "host/resources/LauncherServices.h"
#include "host/resources/ProcessLauncher.h"
#include "host/resources/ProcessLauncherTree.h"
#include "host/resources/ResourceUpdate.h"
#include "rtl/Rt_Util.h"

namespace qev {

namespace {

using Factory = std::unique_ptr<TServerResource> (*)(ResourceRegistry&, std::string, bool);

// Gives every class the same signature, so that kKinds can hold one plain function pointer per
// kind.
template <class T>
std::unique_ptr<TServerResource> Make(ResourceRegistry& registry, std::string id, bool system) {
    return std::make_unique<T>(registry, std::move(id), system);
}

// Whether r is part of whole: whole itself or a node below it. A record's own node is part of
// the record, so the record never applies to it: the node's update list would then hold the
// record that owns it, and undoing it there would free the node's owner mid-walk.
bool IsPartOf(const TServerResource& whole, const TServerResource* r) {
    if (r == &whole) return true;
    for (int i = 0; i < whole.GetChildCount(); ++i)
        if (const TServerResource* child = whole.GetChild(i); child && IsPartOf(*child, r))
            return true;
    return false;
}

struct Kind {
    const char* keyword;
    Factory factory;
};

// The order is part of the file format's contract (the list of kind names).
const Kind kKinds[] = {
    {TProcessLauncher::kKindName, &Make<TProcessLauncher>},
    {TPLLink::kKindName, &Make<TPLLink>},
    {TPLTreeSeparator::kKindName, &Make<TPLTreeSeparator>},
    {TPLTree::kKindName, &Make<TPLTree>},
    {TResourceChange::kKindName, &Make<TResourceChange>},
    {TResourceDeletion::kKindName, &Make<TResourceDeletion>},
    {TResourceInsertion::kKindName, &Make<TResourceInsertion>},
    {TPLTreeCopy::kKindName, &Make<TPLTreeCopy>},
};

constexpr std::string_view kUserBase = "_User";

// The number n of an ID "_User<n>" ("_User" alone is 0); -1 for other IDs.
std::int64_t UserNumber(std::string_view id) {
    // The prefix is compared ignoring case, as IDs are, so "_user7" gives 7.
    if (id.size() < kUserBase.size() || !SameTextNoCase(id.substr(0, kUserBase.size()), kUserBase))
        return -1;
    const std::string_view digits = id.substr(kUserBase.size());
    // With at most 12 digits n stays below 10^12 and cannot overflow; an ID with a longer number
    // counts as unnumbered.
    if (digits.size() > 12) return -1;
    std::int64_t n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

ResourceRegistry::ResourceRegistry() = default;
// FreeAll runs BeforeFree on each resource while the maps are still whole, which plain member
// destruction would not do.
ResourceRegistry::~ResourceRegistry() { FreeAll(); }

const std::vector<std::string>& ResourceRegistry::KindNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const Kind& k : kKinds) v.emplace_back(k.keyword);
        return v;
    }();
    return names;
}

bool ResourceRegistry::IsKindName(std::string_view word) {
    return std::any_of(std::begin(kKinds), std::end(kKinds),
                       [&](const Kind& k) { return SameTextNoCase(k.keyword, word); });
}

std::string ResourceRegistry::NextUserID() const {
    // With -1 the candidate is "_User", with 0 "_User1", with 4 "_User5"; a taken one moves on to
    // the next number. Nothing is reserved here: the number advances in Register, so two calls
    // without a creation between them return the same ID.
    std::int64_t n = highestUserNumber_;
    std::string candidate =
        n < 0 ? std::string(kUserBase) : std::string(kUserBase) + std::to_string(n + 1);
    while (FindResource(candidate)) candidate = std::string(kUserBase) + std::to_string(++n + 1);
    return candidate;
}

std::string ResourceRegistry::MakeUniqueID(std::string_view id) const {
    if (!FindResource(id)) return std::string(id);
    // The number is appended to the whole ID: if "_User5" is taken the result is "_User51", and
    // once that is registered NextUserID continues at 52.
    for (std::uint64_t n = 1;; ++n) {
        std::string candidate = std::string(id) + std::to_string(n);
        if (!FindResource(candidate)) return candidate;
    }
}

TServerResource* ResourceRegistry::FindResource(std::string_view id) const {
    const auto it = index_.find(UpperCaseAscii(id));
    return it == index_.end() ? nullptr : it->second;
}

TPLTree* ResourceRegistry::FindTree(std::string_view id) const {
    // The cast passes nullptr through, so an absent ID and a resource of another class give the
    // same answer.
    return dynamic_cast<TPLTree*>(FindResource(id));
}

TProcessLauncher* ResourceRegistry::FindLauncher(std::string_view id) const {
    return dynamic_cast<TProcessLauncher*>(FindResource(id));
}

TServerResource* ResourceRegistry::CreateByKind(std::string_view id, bool system,
                                                std::string_view keyword) {
    for (const Kind& k : kKinds) {
        if (!SameTextNoCase(k.keyword, keyword)) continue;
        // The ID is made unique before the object exists, because Register relies on a free key.
        auto resource = k.factory(*this, MakeUniqueID(id), system);
        TServerResource* raw = resource.get();
        Register(std::move(resource));
        return raw;
    }
    return nullptr;
}

// Requires an ID that is free ignoring case, since emplace does not replace an existing entry.
// Appending to records_ here is what keeps that list in sequence order.
void ResourceRegistry::Register(std::unique_ptr<TServerResource> resource) {
    resource->sequence_ = nextSequence_++;
    NoteUserNumber(resource->ID());
    if (auto* record = dynamic_cast<TResourceUpdate*>(resource.get())) records_.push_back(record);
    std::string key = UpperCaseAscii(resource->ID());
    // This copies the key and reads the pointer, so it must come before the next line moves both
    // away.
    index_.emplace(key, resource.get());
    byKey_.emplace(std::move(key), std::move(resource));
}

void ResourceRegistry::NoteUserNumber(std::string_view id) {
    highestUserNumber_ = std::max(highestUserNumber_, UserNumber(id));
}

std::vector<TServerResource*> ResourceRegistry::InRegistryOrder() const {
    std::vector<TServerResource*> out;
    out.reserve(byKey_.size());
    for (const auto& [key, r] : byKey_) out.push_back(r.get());
    return out;
}

void ResourceRegistry::Free(TServerResource* resource) {
    // Besides null and unregistered resources this turns away calls made while FreeAll runs, where
    // erasing an entry would break its loop over byKey_.
    if (!resource || freeingAll_ || FindResource(resource->ID()) != resource) return;
    // ApplyAll compares this counter to learn that pointers in its list may be stale.
    ++frees_;
    // Runs while the resource and everything around it are still registered, so lookups by ID work
    // inside it.
    resource->BeforeFree();
    if (auto* record = dynamic_cast<TResourceUpdate*>(resource)) {
        // Only the target's update list refers to a record.
        std::erase(records_, record);
        if (TServerResource* target = FindResource(record->TargetID()))
            target->ForgetResource(resource);
    } else {
        // Any other resource may hold a pointer to this one, as child, node or inserted clone, so
        // all of them are told before it is destroyed.
        for (const auto& [key, r] : byKey_)
            if (r.get() != resource) r->ForgetResource(resource);
    }
    // The key is a copy because the ID dies with the object in byKey_.erase; the index holds a
    // bare pointer and so is cleared first.
    const std::string key = UpperCaseAscii(resource->ID());
    index_.erase(key);
    byKey_.erase(key);
}

void ResourceRegistry::FreeAll() {
    freeingAll_ = true;
    // Every resource is prepared before the first is destroyed, so BeforeFree can still reach the
    // others. The sequence and user numbers are not reset, so numbering goes on afterwards.
    for (const auto& [key, r] : byKey_) r->BeforeFree();
    records_.clear();
    index_.clear();
    byKey_.clear();
    freeingAll_ = false;
}

std::vector<TResourceUpdate*> ResourceRegistry::UpdateRecords(bool system) const {
    std::vector<TResourceUpdate*> out;
    for (TResourceUpdate* r : records_)
        if (r->System() == system) out.push_back(r);
    // System records made as "b", then "A" come out as A, b; user records made that way stay b, A.
    // The upper-cased keys are built once instead of in every comparison.
    if (system) {
        std::vector<std::pair<std::string, TResourceUpdate*>> keyed;
        keyed.reserve(out.size());
        for (TResourceUpdate* r : out) keyed.emplace_back(UpperCaseAscii(r->ID()), r);
        std::sort(keyed.begin(), keyed.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < keyed.size(); ++i) out[i] = keyed[i].second;
    }
    return out;
}

UpdatePassResult ResourceRegistry::ApplyAll(bool system) {
    UpdatePassResult result;
    // The previous pass is saved and put back at the end, so an ApplyAll started from a callback
    // fills its own result and leaves the outer one intact.
    UpdatePassResult* outer = std::exchange(pass_, &result);
    std::unordered_set<const TServerResource*> touched;
    auto* outerTouched = std::exchange(touched_, &touched);
    std::vector<TResourceUpdate*> pending;
    for (TResourceUpdate* r : UpdateRecords(system))
        if (!r->Applied()) pending.push_back(r);
    // Applying runs launcher callbacks, which can free resources: once anything was freed,
    // check that each record still lives before touching it.
    const std::uint64_t frees = frees_;
    for (TResourceUpdate* r : pending) {
        // The search compares addresses only and never dereferences r, which may already be gone.
        if (frees_ != frees && std::find(records_.begin(), records_.end(), r) == records_.end())
            continue;
        Apply(*r);
    }
    pass_ = outer;
    touched_ = outerTouched;
    return result;
}

void ResourceRegistry::Touch(const TServerResource& target) {
    // Outside a pass nothing is recorded; within one, only the first insertion of a target adds
    // its ID.
    if (pass_ && touched_->insert(&target).second) pass_->touched.push_back(target.ID());
}

bool ResourceRegistry::Apply(TResourceUpdate& record) {
    if (record.applied_) return false;
    TServerResource* target = FindResource(record.TargetID());
    // applied_ stays false here, which is what keeps the record pending for a later pass.
    if (!target || IsPartOf(record, target)) return false;
    if (record.System() && !target->updates_.empty()) {
        // Take the user's records off, put the system record under them, then put them back.
        const std::vector<TResourceUpdate*> users = std::exchange(target->updates_, {});
        // Newest first, because each record saved what it found. If a field went from A to B by
        // the first record and to C by the second, undoing in reverse gives B, then A, and the
        // system record then starts from A.
        for (auto it = users.rbegin(); it != users.rend(); ++it) {
            (*it)->UndoOn(*target);
            (*it)->applied_ = false;
        }
        record.ApplyTo(*target);
        record.applied_ = true;
        // In the original order, so that each record saves its undo state afresh on top of the
        // system record and updates_ regains its sequence.
        for (TResourceUpdate* u : users) {
            u->ApplyTo(*target);
            u->applied_ = true;
            target->updates_.push_back(u);
        }
        // One system record under two user records counts as 3.
        if (pass_) pass_->applied += 1 + static_cast<int>(users.size());
    } else {
        record.ApplyTo(*target);
        record.applied_ = true;
        // Only user records enter the list; system records are not taken off again when a later
        // one arrives.
        if (!record.System()) target->updates_.push_back(&record);
        if (pass_) ++pass_->applied;
    }
    Touch(*target);
    return true;
}

void ResourceRegistry::Undo(TResourceUpdate& record) {
    if (TServerResource* target = FindResource(record.TargetID());
        target && !IsPartOf(record, target))
        record.UndoOn(*target);
}

void ResourceRegistry::SetLauncherServices(LauncherServices* services) { services_ = services; }

LauncherServices& ResourceRegistry::Services() const {
    // Decided on each call, so a change by SetLauncherServices takes effect at once.
    return services_ ? *services_ : static_cast<LauncherServices&>(DefaultLauncherServices());
}

}  // namespace qev
