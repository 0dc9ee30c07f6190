/*
 * Gathers the layout files to use at start-up and folds them into one fresh layout.
 * StartupLayoutFiles fixes the order and LoadStartupLayout merges in that order, which matters
 * because the first file merged gives the placement, while a hotkey comes from the last file read
 * that lists the bar or panel. A file that raises an exception loses only its own contents; the
 * loop goes on with the next one.
 */
#include "gui/model/layout/StartupLayouts.h"

#include <filesystem>
#include <stdexcept>

#include "gui/model/layout/TLTFile.h"
#include "host/registry/SystemFiles.h"

namespace qev {

std::vector<std::string> StartupLayoutFiles(const std::string& userFolder,
                                            const std::string& systemFolder) {
    std::vector<std::string> files;
    // Passing ec selects the overload of is_regular_file that does not throw, so a path that
    // cannot be examined is left out like a missing one.
    std::error_code ec;
    const std::string user = (std::filesystem::path(userFolder) / kUserToolsLayoutFile).string();
    if (!userFolder.empty() && std::filesystem::is_regular_file(user, ec)) files.push_back(user);
    if (systemFolder.empty()) return files;
    const std::string system = FindInFolderIgnoringCase(systemFolder, kSystemToolsLayoutFile);
    if (!system.empty()) files.push_back(system);
    for (const std::string& name : ListFolderBySuffix(systemFolder, ".TLT")) {
        const std::string path = (std::filesystem::path(systemFolder) / name).string();
        if (std::filesystem::is_regular_file(path, ec)) files.push_back(path);
    }
    return files;
}

std::unique_ptr<TToolsLayout> LoadStartupLayout(const std::string& userFolder,
                                                const std::string& systemFolder,
                                                PromptService* prompts, std::string* error,
                                                bool* userFileWhole) {
    auto layout = std::make_unique<TToolsLayout>();
    if (userFileWhole) *userFileWhole = true;
    // Must be built exactly as in StartupLayoutFiles, because the loop recognises the user's file
    // by comparing the path text.
    const std::string user =
        userFolder.empty() ? std::string()
                           : (std::filesystem::path(userFolder) / kUserToolsLayoutFile).string();
    for (const std::string& file : StartupLayoutFiles(userFolder, systemFolder)) {
        bool whole = true;
        try {
            MergeToolsLayoutFile(file, *layout, prompts, &whole);
        } catch (const std::exception& e) {
            whole = false;
            if (error) *error += std::string(e.what()) + "\n";
        }
        if (file == user && userFileWhole) *userFileWhole = whole;
    }
    return layout;
}

}  // namespace qev
