// The one builder of resource bars: a window's main menu, tool bars and (while customising)
// shortcut tables are made from the bar trees its window kind lists, positioned from its
// tools layout, and filled with the window's command actions.
//
// Bars built here carry the tree's ID as their name and a Tree tag; every item made for a tree
// node carries a Node tag with the node's ID. Bars that hold a panel frame are never touched.
#pragma once

#include <functional>
#include <string>

namespace qev {

class CommandWindow;
class ResourceRegistry;
struct TBarLayout;
class TPLTree;
class TPLTreeNode;
class TServerWindowKind;
class TToolsLayout;

namespace bars {
class Bar;
class BarManager;
class ItemLink;
class ItemLinks;
class PopupMenu;
}  // namespace bars

// The tree whose bar leads every main menu.
inline constexpr const char* kSystemMenuTree = "MNSystemMenu";

// Every bar of the kind: bar layouts added where missing; a bar whose layout is inactive, and a
// shortcut table unless customising, is left alone; the others are built (found or made, filled
// when new or empty, placed when new) and shown row by row from row 0 up.
void BuildBars(bars::BarManager& manager, TServerWindowKind& kind, TToolsLayout& layout,
               bool customizing, CommandWindow& window);

// Hides every visible bar built from a tree (frame bars excepted), from the highest row down,
// and drops their one-bar-per-row setting.
void HideResourceBars(bars::BarManager& manager);

// The window's bar rebuild (a change of editor kind, customising on or off): the resource bars
// are hidden and built again. Bars are never removed here, so frame bars and the positions of
// the bars the user moved survive; items are remade only for bars that are new or emptied.
void RebuildBars(bars::BarManager& manager, TServerWindowKind& kind, TToolsLayout& layout,
                 bool customizing, CommandWindow& window);

// Finds or makes the bar of the tree: main-menu role and caption set, filled when new or
// empty, placed from the layout when new.
bars::Bar& BuildBar(bars::BarManager& manager, TPLTree& tree, const TBarLayout& layout,
                    bool mainMenu, bool shortcutsOnly, CommandWindow& window);

// Builds or finds the named tree's bar (not as main menu) and shows or hides it as the
// layout's BarActive says. A name that is not a tree does nothing.
void ShowOneBar(bars::BarManager& manager, ResourceRegistry& resources, const std::string& barName,
                const TBarLayout& layout, CommandWindow& window);

// The bar of each of the kind's trees loses its items; the next BuildBars fills it again.
void ClearBarsOfKind(bars::BarManager& manager, TServerWindowKind& kind);

// The bar's items are replaced by those of the tree's nodes (a main menu leads with the system
// menu tree when it exists).
void FillBar(TPLTree& tree, bars::Bar& bar, bool shortcutsOnly, bool mainMenu,
             CommandWindow& window);

// The item of one node on a link: a sub-menu for a sub-tree, the launcher's item for a link (none
// for a missing launcher; with shortcutsOnly none for a launcher without shortcuts; with
// visibleOnly none when its action is hidden), nothing for a separator.
void FillLink(bars::ItemLink& link, TPLTreeNode& node, bool shortcutsOnly, bool visibleOnly,
              CommandWindow& window);

// Bar position from and into the layout.
void ApplyBarLayout(bars::Bar& bar, const TBarLayout& layout);
void CaptureBarLayout(const bars::Bar& bar, TBarLayout& layout);
// Every bar that has a bar layout of its name (ignoring case) writes its position there.
void CaptureBarLayouts(const bars::BarManager& manager, TToolsLayout& layout);

// Shows a pop-up menu and returns once it has closed (the window's bar widgets do it).
using PopupShower = std::function<void(bars::PopupMenu& menu)>;
// The tree as a pop-up: commands whose action is hidden get no item; a menu without links is
// not shown. Every item made for it is freed before returning.
void ShowTreeAsPopup(bars::BarManager& manager, TPLTree& tree, CommandWindow& window,
                     const PopupShower& show);

// Tree positions of links, for the customisation dialog.
[[nodiscard]] TPLTreeNode* NodeOfLink(const bars::ItemLink& link,
                                      const ResourceRegistry& resources);
[[nodiscard]] TPLTree* TreeOfLinks(const bars::ItemLink& link, const ResourceRegistry& resources);
[[nodiscard]] int NodeIndexOfLink(const TPLTree& tree, const bars::ItemLink& link, bool flag);

}  // namespace qev
