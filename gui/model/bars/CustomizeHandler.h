// The customising events of a bar manager, answered synchronously by the customisation dialog.
// Links passed in are valid for the call only.
#pragma once

#include "gui/model/bars/ItemLinks.h"

namespace qev::bars {

class CustomizeHandler {
public:
    // A dragged item became link (its neighbours are in place). accepted starts true; the
    // handler clears it when it did not take the drop: the new link then goes again and a
    // move keeps its source.
    virtual void OnLinkAdded(ItemLink& link, bool copy, bool& accepted) = 0;
    // The link is about to go: moved away, dropped away from every bar, or deleted.
    virtual void OnLinkRemoved(ItemLink& link) = 0;
    // The user toggled the link's group start.
    virtual void OnLinkBeginGroupChanged(ItemLink& link) = 0;
    // May the user change the link? link is nullptr for an empty part of a bar. allow starts true.
    virtual void OnLinkCanModify(ItemLink* link, bool& allow) = 0;
    virtual void OnLinkEdit(ItemLink& link) = 0;
    // "Insert Drop Down..." on a link, or on an empty part of a bar (nullptr).
    virtual void OnInsertSubmenu(ItemLink* link) = 0;
    // May the dragged item (link nullptr for an item from the customisation window) drop into
    // target at index? allow starts true.
    virtual void OnCanDropLink(ItemLink* source, ItemLinks& target, int index, bool& allow) = 0;
    virtual void OnInsertLink(ItemLink& link) = 0;
    virtual void OnInsertDuplicate(ItemLink& link) = 0;

protected:
    ~CustomizeHandler() = default;
};

}  // namespace qev::bars
