// A pop-up menu of a bar manager: a list of links shown at a point and closed again. The
// caller owns it and the items it makes for it.
#pragma once

#include "gui/model/bars/ItemLinks.h"

namespace qev::bars {

class PopupMenu {
public:
    explicit PopupMenu(BarManager& manager) : links_(manager, LinksOwnerKind::PopupMenu, 0) {}
    [[nodiscard]] ItemLinks& Links() { return links_; }
    [[nodiscard]] BarManager& Manager() const { return links_.Manager(); }

private:
    ItemLinks links_;
};

}  // namespace qev::bars
