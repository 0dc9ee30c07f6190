/*
 * Keeps a most-recent-first list of texts by reading it from the store, changing a copy and
 * writing it back whole. RememberText goes through ReadTextHistory and WithRecentText, so gaps and
 * repeats in the stored items vanish at the next write.
 */
#include "platform/registry/TextHistory.h"

#include <algorithm>

#include "platform/registry/RegistryStore.h"

namespace qev {

namespace {

bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

std::string ItemName(std::size_t index) { return "Item" + std::to_string(index); }

}  // namespace

std::vector<std::string> WithRecentText(std::vector<std::string> items, const std::string& text,
                                        std::size_t limit) {
    if (IsBlank(text)) return items;
    items.erase(std::remove(items.begin(), items.end(), text), items.end());
    items.insert(items.begin(), text);
    // The test matters because resize would pad a shorter list with empty strings.
    if (items.size() > limit) items.resize(limit);
    return items;
}

std::vector<std::string> ReadTextHistory(const RegistryStore& store, std::string_view section,
                                         std::size_t limit) {
    std::vector<std::string> items;
    for (std::size_t i = 0; i < limit; ++i) {
        const std::optional<std::string> text = store.ReadString(section, ItemName(i));
        // A gap does not end the scan, but it uses up one of the limit indexes.
        if (!text || IsBlank(*text)) continue;
        if (std::find(items.begin(), items.end(), *text) == items.end()) items.push_back(*text);
    }
    return items;
}

void RememberText(RegistryStore& store, std::string_view section, const std::string& text,
                  std::size_t limit) {
    if (IsBlank(text)) return;
    const std::vector<std::string> items =
        WithRecentText(ReadTextHistory(store, section, limit), text, limit);
    // Erased first so no higher-numbered item survives when the new list is shorter; this also
    // removes sub-sections.
    store.EraseSection(section);
    for (std::size_t i = 0; i < items.size(); ++i)
        store.WriteString(section, ItemName(i), items[i]);
}

}  // namespace qev
