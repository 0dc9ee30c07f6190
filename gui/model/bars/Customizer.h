// The customising gestures of a bar manager as plain operations: dropping a dragged item,
// the item pop-up menu with its enabling rules, and toggling a group start. The widgets turn
// mouse gestures into these calls; nothing here needs a display.
#pragma once

#include "gui/model/bars/BarManager.h"

#include <QPoint>
#include <QRect>

#include <vector>

namespace qev::bars {

enum class CustomizeCommand : int {
    InsertDropDown,
    InsertLink,
    InsertDuplicate,
    Edit,
    BeginGroup,
    Delete
};

// The entries of the customising pop-up menu, in menu order.
struct CustomizeMenuEntry {
    CustomizeCommand command;
    const char* caption;
};
[[nodiscard]] const std::vector<CustomizeMenuEntry>& CustomizeMenuEntries();

struct CustomizeMenuState {
    bool insertDropDown = false, insertLink = false, insertDuplicate = false;
    bool edit = false, beginGroup = false, remove = false;
    bool beginGroupChecked = false;
    [[nodiscard]] bool Enabled(CustomizeCommand c) const;
};

enum class DropOutcome : int { Refused, Added, Moved, Removed, Nothing };

class Customizer {
public:
    explicit Customizer(BarManager& manager) : manager_(manager) {}

    // The handler's answer; true without a handler.
    [[nodiscard]] bool CanModify(ItemLink* link) const;
    [[nodiscard]] CustomizeMenuState MenuState(ItemLink* link) const;
    // Runs one entry of the pop-up menu when it is enabled; false otherwise.
    bool Run(CustomizeCommand command, ItemLink* link);
    bool ToggleBeginGroup(ItemLink& link);

    // An existing link may be dragged only while customising and when it may be modified.
    [[nodiscard]] bool CanDrag(ItemLink& link) const;
    // Drops the dragged link. target nullptr: away from every bar. Ctrl without Shift copies.
    DropOutcome DropLink(ItemLink& source, ItemLinks* target, int index,
                         Qt::KeyboardModifiers modifiers);
    // Drops an item dragged from the customisation window (the item stays with its maker).
    DropOutcome DropItem(ItemId item, ItemLinks* target, int index,
                         Qt::KeyboardModifiers modifiers);

    [[nodiscard]] static bool IsCopy(Qt::KeyboardModifiers m) {
        return (m & Qt::ControlModifier) && !(m & Qt::ShiftModifier);
    }

private:
    DropOutcome Add(ItemLink* source, ItemId item, ItemLinks& target, int index, bool copy);

    BarManager& manager_;
};

// Insertion index for a point among the rectangles of a list's links (in list order): before the
// first link whose middle lies past the point along the list, else at the end.
[[nodiscard]] int DropIndexAt(const std::vector<QRect>& linkRects, QPoint point, bool vertical);

}  // namespace qev::bars
