/*
 * Connects the registry with resource files and with listeners that want to know what an update
 * pass changed. Loading puts resources into the registry but applies no records, so
 * RunUpdatePasses has to follow the loads. LoadUserFile notes paths that did not read cleanly in
 * damagedFiles_, and SaveUserFile consults that list to back such a file up before replacing it.
 */
#include "host/resources/ResourceStore.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <unordered_set>

#include "host/resources/ProcessLauncher.h"
#include "host/resources/ProcessLauncherTree.h"
#include "host/resources/RCSFile.h"
#include "host/resources/ResourceUpdate.h"
#include "platform/files/AtomicFile.h"

namespace qev {

ResourceFileLoad ResourceStore::LoadFile(const std::string& path, bool system,
                                         PromptService* prompts) {
    TRCSFile file(registry_, path);
    ResourceFileLoad result;
    file.Load(system, prompts);
    // Only the list of pointers moves; the registry goes on owning the resources.
    result.resources = std::move(file.Resources);
    result.errors = file.ErrorCount();
    result.cancelled = file.Cancelled();
    return result;
}

ResourceFileLoad ResourceStore::LoadUserFile(const std::string& path, PromptService* prompts) {
    ResourceFileLoad result = LoadFile(path, false, prompts);
    // A file that is there but cannot be read (no permission, a folder, a loop of links) reads
    // as an empty one; saved over as such, every customisation in it would be gone.
    std::error_code ec;
    // When existence cannot be determined, ec is set and the file counts as present, so the read
    // below decides.
    const bool there = std::filesystem::exists(path, ec) || ec;
    std::string bytes, why;
    if (there && !ReadWholeFile(path, bytes, &why)) {
        std::fprintf(stderr, "qev: Cannot read %s: %s; it is not replaced\n", path.c_str(),
                     why.c_str());
        // Makes Clean() false, which puts the path on the damaged list just below.
        ++result.errors;
    }
    if (!result.Clean() &&
        std::find(damagedFiles_.begin(), damagedFiles_.end(), path) == damagedFiles_.end())
        damagedFiles_.push_back(path);
    return result;
}

std::vector<TServerResource*> ResourceStore::UserFileResources() const {
    std::vector<TServerResource*> out;
    // Nested trees are left out because they are written as children of their parents and would
    // otherwise appear twice.
    for (TPLTree* tree : registry_.CollectUserResources<TPLTree>())
        if (tree->TopLevel()) out.push_back(tree);
    for (TProcessLauncher* launcher : registry_.CollectUserResources<TProcessLauncher>())
        out.push_back(launcher);
    for (TResourceUpdate* record : registry_.UpdateRecords(false)) out.push_back(record);
    return out;
}

bool ResourceStore::SaveUserFile(const std::string& path, std::string* error) {
    const auto damaged = std::find(damagedFiles_.begin(), damagedFiles_.end(), path);
    if (damaged != damagedFiles_.end()) {
        std::error_code ec;
        // A missing file needs no backup; a failed backup ends the save before anything is
        // written.
        if (std::filesystem::exists(path, ec) && !BackUpFile(path, ".bak", error)) return false;
    }
    TRCSFile file(registry_, path);
    file.Resources = UserFileResources();
    if (!file.Save(error)) return false;
    // The mark goes only after a successful save, so a retry after a failure backs the file up
    // again.
    if (damaged != damagedFiles_.end()) damagedFiles_.erase(damaged);
    return true;
}

UpdatePassResult ResourceStore::RunUpdatePasses() {
    UpdatePassResult all = registry_.ApplyAll(true);
    UpdatePassResult user = registry_.ApplyAll(false);
    all.applied += user.applied;
    // Merges without duplicates, system order first: A, B and then B, C become A, B, C.
    std::unordered_set<std::string> seen(all.touched.begin(), all.touched.end());
    for (std::string& id : user.touched)
        if (seen.insert(id).second) all.touched.push_back(std::move(id));
    if (all.applied > 0) {
        // A listener may add or remove listeners.
        const auto listeners = listeners_;
        // Called in the order they were added; one removed during this loop still hears of this
        // pass, as the copy holds it.
        for (const auto& [handle, listener] : listeners) listener(all);
    }
    return all;
}

int ResourceStore::AddPassListener(PassListener listener) {
    // Handles count up and are not reused, so an old handle cannot remove a newer listener.
    listeners_.emplace(nextListener_, std::move(listener));
    return nextListener_++;
}

void ResourceStore::RemovePassListener(int handle) { listeners_.erase(handle); }

std::string ResourceStore::LauncherFileName(std::string_view launcherId) const {
    const TProcessLauncher* launcher = registry_.FindLauncher(launcherId);
    return launcher ? launcher->SourceFile() : std::string();
}

void ResourceStore::FreeAll() { registry_.FreeAll(); }

ResourceStore& ProgramResources() {
    static ResourceStore store;
    return store;
}

}  // namespace qev
