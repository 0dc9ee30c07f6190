/*
 * Holds one server's processes and window kinds, and loads its resources together with those of
 * related servers. Processes are kept sorted by name for binary search, while kinds stay in
 * declaration order and are scanned. Loading reaches other records through the registry set by
 * SetServers, and a flag on each record stops repeats and cycles. The interface methods pass out
 * plain pointers to objects the record keeps owning.
 */
#include "host/registry/ServerRecord.h"

#include <algorithm>
#include <filesystem>

#include "host/registry/IconRegistrar.h"
#include "host/registry/InstalledServers.h"
#include "host/registry/SystemFiles.h"
#include "host/resources/ProcessLauncherTree.h"
#include "host/resources/ResourceStore.h"
#include "rtl/Rt_Util.h"
#include "rtl/TextRules.h"
#include "rtl/PathParts.h"

namespace qev {

TServerRecord::TServerRecord()
    : Version("Version 1.00"),
      Copyright("Copyright \xC2\xA9 1995 Server Developer"),
      Date("July 1,1995"),
      HelpAboutInfo("This server is protected by copyright law and international treaties.") {}

TServerRecord::~TServerRecord() = default;

bool TServerRecord::AddProcess(std::unique_ptr<TServerProcess> process) {
    // Finds the first process whose name is not less than the new one: either its duplicate or the
    // place to insert. With "Alpha" and "Gamma" present, "beta" goes to index 1 and "GAMMA" is
    // refused.
    const auto at =
        std::lower_bound(processes_.begin(), processes_.end(), process->Name(),
                         [](const std::unique_ptr<TServerProcess>& p, const std::string& name) {
                             return LessTextNoCase(p->Name(), name);
                         });
    if (at != processes_.end() && SameTextNoCase((*at)->Name(), process->Name())) return false;
    process->SetOwner(this);
    processes_.insert(at, std::move(process));
    return true;
}

TServerWindowKind* TServerRecord::AddWindowKind(std::unique_ptr<TServerWindowKind> kind) {
    kind->SetOwner(this);
    // Names are not checked for duplicates here. The returned pointer survives later additions,
    // because a growing vector moves only the unique_ptrs.
    kinds_.push_back(std::move(kind));
    return kinds_.back().get();
}

TServerProcess* TServerRecord::Process(int index) const {
    return index >= 0 && index < ProcessCount() ? processes_[index].get() : nullptr;
}

TServerProcess* TServerRecord::FindProcess(std::string_view name) const {
    // Must use the same ordering as AddProcess. Renaming a process after it was added could break
    // the sort and make this search miss it.
    const auto at =
        std::lower_bound(processes_.begin(), processes_.end(), name,
                         [](const std::unique_ptr<TServerProcess>& p, std::string_view n) {
                             return LessTextNoCase(p->Name(), n);
                         });
    return at != processes_.end() && SameTextNoCase((*at)->Name(), name) ? at->get() : nullptr;
}

TServerWindowKind* TServerRecord::WindowKind(int index) const {
    return index >= 0 && index < WindowKindCount() ? kinds_[index].get() : nullptr;
}

TServerWindowKind* TServerRecord::FindWindowKind(std::string_view name) const {
    // The first match wins, whereas FindOwnKindExactly searches backwards. With kinds "Edit",
    // "edit", "Edit", looking up "Edit" gives the first here and the third there.
    for (const auto& kind : kinds_)
        if (SameTextNoCase(kind->Name, name)) return kind.get();
    return nullptr;
}

TServerWindowKind* TServerRecord::FindOwnKindExactly(std::string_view name) const {
    for (auto it = kinds_.rbegin(); it != kinds_.rend(); ++it)
        if ((*it)->Name == name) return it->get();
    return nullptr;
}

bool TServerRecord::Available() const {
    if (Name == "Client") return true;
    std::error_code ec;
    // The error_code overload makes a path that cannot be examined count as unavailable instead of
    // throwing.
    return !ExePath.empty() && std::filesystem::is_regular_file(ExePath, ec);
}

bool TServerRecord::DocumentWizard() const {
    return std::any_of(processes_.begin(), processes_.end(), [](const auto& p) {
        return SameTextNoCase(p->Name(), "RUNDOCUMENTWIZARD");
    });
}

std::string TServerRecord::ResourceFileName() const {
    const std::string wanted = ChangeExtension(InstallFileName, ".RCS");
    const std::string found =
        FindInFolderIgnoringCase(FolderPartAtEitherSlash(wanted), NamePartAtEitherSlash(wanted));
    // When no such file is found the wanted path is returned, so callers must still test that it
    // exists.
    return found.empty() ? wanted : found;
}

const char* TServerRecord::GetResourceFileName() {
    // Kept in a member so that the returned pointer outlives the call; the next call may
    // invalidate it.
    resourceFileName_ = ResourceFileName();
    return resourceFileName_.c_str();
}

void TServerRecord::LoadResources() {
    if (resourcesLoaded_) return;
    resourcesLoaded_ = true;  // before anything is read, so that cycles end here
    auto loadOthers = [this](const std::vector<std::string>& names) {
        if (!servers_) return;
        // Iterates over a copy, so a change to the list during the nested loads cannot invalidate
        // the loop.
        for (const std::string& name : std::vector<std::string>(names))
            if (TServerRecord* other = servers_->FindServer(name); other && other != this)
                other->LoadResources();
    };
    // If A and B depend on each other, loading A marks A and enters B; B finds A marked, reads its
    // own file and returns, and A's file follows.
    loadOthers(Dependencies);
    ResourceStore& store = servers_ ? servers_->Resources() : ProgramResources();
    PromptService* prompts = servers_ ? servers_->Prompts() : nullptr;
    std::error_code ec;
    const std::string file = ResourceFileName();
    // A failed load is ignored here, and the remaining steps still run.
    if (std::filesystem::is_regular_file(file, ec)) (void)store.LoadFile(file, true, prompts);
    loadOthers(UpdatedBy);
    std::vector<std::pair<std::string, TPLTree*>> trees;
    for (const auto& kind : kinds_) {
        kind->GetBarTrees(trees);
        // Hotkey tables get no built-in copy. This comes after the updating servers have loaded,
        // so their resources are already in the store.
        for (const auto& [id, tree] : trees)
            if (kind->GetBarType(id) != btHotkeyTable) tree->EnsureBuiltInCopy();
    }
}

void TServerRecord::LoadResourcesAndApplyUpdates() {
    // A record already loaded, even as another server's dependency, returns here without running
    // the passes.
    if (resourcesLoaded_) return;
    LoadResources();
    ResourceStore& store = servers_ ? servers_->Resources() : ProgramResources();
    // Nested servers go through LoadResources alone, so the passes run once, after the whole group
    // is in.
    store.RunUpdatePasses();
}

void TServerRecord::GetProcess(IServerProcess** out, std::int32_t index) {
    if (out) *out = Process(index);
}

void TServerRecord::GetWindowKind(IServerWindowKind** out, std::int32_t index) {
    if (out) *out = WindowKind(index);
}

void TServerRecord::GetWindowKindByName(IServerWindowKind** out, const char* name) {
    // A null name is searched as an empty one, since a string_view must not be built from a null
    // pointer.
    if (out) *out = FindWindowKind(name ? name : "");
}

void TServerRecord::RegisterIcons() {
    IconRegistrar* icons = servers_ ? servers_->Icons() : nullptr;
    if (!icons) return;
    const std::string module = Name == "Client" ? icons->ProgramFile() : ExePath;
    for (const auto& kind : kinds_) icons->AddIcon(kind->Name, kind->IconName, true, module);
}

}  // namespace qev
