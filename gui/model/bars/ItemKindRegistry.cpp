/*
 * Maps case-folded kind names to factories; registering, asking and creating share one key, so
 * "Combo" also finds "COMBO".
 */
#include "gui/model/bars/ItemKindRegistry.h"

#include <map>

namespace qev::bars {

namespace {

// Built on first use, so registrations made during static initialisation already find the map.
std::map<QString, ItemFactory>& Kinds() {
    static std::map<QString, ItemFactory> kinds;
    return kinds;
}

QString Key(const QString& name) { return name.toCaseFolded(); }

}  // namespace

void RegisterItemKind(const QString& name, ItemFactory factory) {
    Kinds()[Key(name)] = std::move(factory);
}

bool IsItemKindRegistered(const QString& name) { return Kinds().count(Key(name)) > 0; }

BarItem* CreateItemOfKind(BarManager& manager, const QString& name) {
    auto it = Kinds().find(Key(name));
    return it == Kinds().end() ? nullptr : &it->second(manager);
}

}  // namespace qev::bars
