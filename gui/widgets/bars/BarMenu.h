// Menus of links: the drop-down of a sub-item and the pop-up menus of a bar manager, shown as
// Qt menus. Entries show their shortcut as text only; keys go through the host's own lookup.
#pragma once

#include "gui/model/bars/BarTypes.h"

#include <QPoint>

#include <functional>

class QMenu;

namespace qev::bars {

class BarHost;
class ItemLinks;

// Fills menu with the visible links (sub-items become sub-menus, group marks separators).
// The entries carry their link ids.
void FillMenu(BarHost& host, QMenu& menu, ItemLinks& links);

// Shows links as a menu at a screen point and returns when it has closed: the chosen link's id,
// 0 for none. Nothing is shown for a list without a visible entry. prepare runs on the filled
// menu just before it shows.
LinkId ExecLinksMenu(BarHost& host, ItemLinks& links, QPoint screen,
                     const std::function<void(QMenu&)>& prepare = {});

}  // namespace qev::bars
