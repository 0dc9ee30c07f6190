// The customising gestures on a window's live bars turned into changes of the resource trees
// behind them: a system tree gets the user's insertion, deletion and change records, a user
// tree changes directly, and copied commands become user commands in the kind's custom tree.
// The dialog installs one of these as the bar manager's customise handler while it is open.
#pragma once

#include <functional>
#include <string>

#include "gui/model/bars/CustomizeHandler.h"

namespace qev {

class CommandWindow;
class ResourceRegistry;
class TPLTree;
class TPLTreeNode;
class TProcessLauncher;
class TServerWindowKind;

namespace bars {
class BarManager;
}

// What the gestures need of the dialog around them. Every hook may be empty.
struct CustomizeGestureHooks {
    // The Commands page lists the trees again (after a change of them).
    std::function<void()> refreshCommands;
    // The drop-down editor on a tree: true after OK.
    std::function<bool(TPLTree& tree)> editDropDown;
    // The command editor on an existing command: true after OK.
    std::function<bool(TProcessLauncher& launcher)> editCommand;
    // The kind's bars are built again in every window (after each change of the trees).
    std::function<void()> refreshBars;
    // True while the window updates its panel frames (group marks then change no tree).
    std::function<bool()> insidePanelFrameUpdate;
};

class CustomizeGestures final : public bars::CustomizeHandler {
public:
    CustomizeGestures(CommandWindow& window, TServerWindowKind& kind, ResourceRegistry& resources,
                      CustomizeGestureHooks hooks);

    // Set while the dialog makes the temporary item it hands to the bar layer for dragging:
    // group marks set on it then change no tree.
    void SetMakingDragItem(bool on) { makingDragItem_ = on; }
    [[nodiscard]] bool MakingDragItem() const { return makingDragItem_; }

    void OnLinkAdded(bars::ItemLink& link, bool copy, bool& accepted) override;
    void OnLinkRemoved(bars::ItemLink& link) override;
    void OnLinkBeginGroupChanged(bars::ItemLink& link) override;
    void OnLinkCanModify(bars::ItemLink* link, bool& allow) override;
    void OnLinkEdit(bars::ItemLink& link) override;
    void OnInsertSubmenu(bars::ItemLink* link) override;
    void OnCanDropLink(bars::ItemLink* source, bars::ItemLinks& target, int index,
                       bool& allow) override;
    void OnInsertLink(bars::ItemLink& link) override;
    void OnInsertDuplicate(bars::ItemLink& link) override;

    // The tree that shows links of the bar or drop-down holding link; nullptr when none.
    [[nodiscard]] TPLTree* TreeOf(const bars::ItemLink& link) const;
    [[nodiscard]] TPLTreeNode* NodeOf(const bars::ItemLink& link) const;

private:
    void Changed(bool commands);
    TPLTreeNode* LinkTo(TProcessLauncher& launcher);
    // A command of link cloned as a user command into the custom tree; nullptr without one.
    TProcessLauncher* CloneCommandOf(const bars::ItemLink& link);
    void InsertAtLink(bars::ItemLink& link, TPLTreeNode* node);
    [[nodiscard]] bool ShortcutsOnly(const bars::ItemLink& link) const;

    CommandWindow& window_;
    TServerWindowKind& kind_;
    ResourceRegistry& resources_;
    CustomizeGestureHooks hooks_;
    bool makingDragItem_ = false;
};

// The caption of a drop-down made by "Insert Drop Down...".
inline constexpr const char* kNewDropDownCaption = "New Drop Down";

}  // namespace qev
