// The texts a user typed into a history edit, kept in one section of the registry store as the
// string values "Item0", "Item1", ...: the most recent first, no text twice (compared exactly),
// at most a limit. The store keeps them across runs once it is saved.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qev {

class RegistryStore;

// The list once text has been used: text first, its older copy gone, cut to limit. A blank text
// leaves the list as it is.
[[nodiscard]] std::vector<std::string> WithRecentText(std::vector<std::string> items,
                                                      const std::string& text, std::size_t limit);

// The section's texts, most recent first. Values that are not strings, blank texts and later
// repeats (a file edited by hand) are left out; at most limit.
[[nodiscard]] std::vector<std::string> ReadTextHistory(const RegistryStore& store,
                                                       std::string_view section, std::size_t limit);

// Puts text first in the section's list, in memory; the store's Save writes it.
void RememberText(RegistryStore& store, std::string_view section, const std::string& text,
                  std::size_t limit);

}  // namespace qev
