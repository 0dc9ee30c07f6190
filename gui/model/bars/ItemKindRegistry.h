// The program-wide list of named item kinds ("ColorCombo", "Combo", ...): a kind name picks the
// factory that makes such an item in a bar manager. Names compare ignoring case.
#pragma once

#include <QString>

#include <functional>

namespace qev::bars {

class BarItem;
class BarManager;

using ItemFactory = std::function<BarItem&(BarManager&)>;

// A second registration of a name replaces the first.
void RegisterItemKind(const QString& name, ItemFactory factory);
[[nodiscard]] bool IsItemKindRegistered(const QString& name);
// The new item, or nullptr when the name is not registered.
BarItem* CreateItemOfKind(BarManager& manager, const QString& name);

}  // namespace qev::bars
