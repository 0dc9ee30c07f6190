// The layout the first window opens with: the user's "UserTools.TLT", then the installation's
// "QEV.TLT", then every "*.TLT" of the System folder (QEV.TLT again among them; merging it twice
// changes nothing). Names in the System folder are found ignoring case and listed sorted by
// name, so the result never depends on the order the folder lists its files in.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/model/layout/ToolsLayout.h"

namespace qev {

class PromptService;

inline constexpr const char* kUserToolsLayoutFile = "UserTools.TLT";
inline constexpr const char* kSystemToolsLayoutFile = "QEV.TLT";

// The files in merge order (only those that exist).
[[nodiscard]] std::vector<std::string> StartupLayoutFiles(const std::string& userFolder,
                                                          const std::string& systemFolder);

// A fresh layout with every file of StartupLayoutFiles merged in. A file that cannot be read at
// all is reported through error (when given) and skipped. userFileWhole (when given) says
// whether the user's file, when there is one, loaded whole: one that did not is to be kept as a
// backup before it is replaced.
[[nodiscard]] std::unique_ptr<TToolsLayout> LoadStartupLayout(const std::string& userFolder,
                                                              const std::string& systemFolder,
                                                              PromptService* prompts = nullptr,
                                                              std::string* error = nullptr,
                                                              bool* userFileWhole = nullptr);

}  // namespace qev
