/*
 * Turns trees of commands into bars, submenus and popup menus, and maps links back to tree nodes.
 * FillLink and LevelFiller call each other down the tree and tag the items they make with the
 * node's ID; NodeOfLink and TreeOfLinks read those tags and the bar names, which are tree IDs.
 * BuildBar fills a bar only when it is new or has no links, so a changed tree reaches an existing
 * bar only after its links were cleared, as ClearBarsOfKind does.
 */
#include "gui/model/barbuilder/BarBuilder.h"

#include "gui/model/actions/ProcessLauncherItem.h"
#include "gui/model/actions/ServerAction.h"
#include "gui/model/bars/BarManager.h"
#include "gui/model/bars/PopupMenu.h"
#include "gui/model/layout/ToolsLayout.h"
#include "host/registry/ServerWindowKind.h"
#include "host/resources/ProcessLauncher.h"
#include "host/resources/ProcessLauncherTree.h"
#include "host/resources/ResourceRegistry.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace qev {
namespace {

using bars::Bar;
using bars::BarItem;
using bars::BarManager;
using bars::ItemLink;
using bars::ItemLinks;
using bars::ItemTag;
using bars::TagKind;

QString Q(const std::string& s) { return QString::fromStdString(s); }

bool IsResourceBar(const Bar& bar) { return !bar.HoldsFrame() && bar.Tag().kind == TagKind::Tree; }

// Frees the items shown on links (and the items of their drop-downs), then the links. An item
// that still has a link elsewhere stays.
void ReleaseLinks(BarManager& manager, ItemLinks& links) {
    // Ids are kept instead of pointers: releasing a drop-down can destroy other items, and an id
    // that stands twice is simply not found the second time. The links are cleared before
    // LinksOfItem is asked, or each item would still seem in use by the very list being released.
    std::vector<bars::ItemId> items;
    for (int i = 0; i < links.Count(); ++i)
        if (const bars::ItemId id = links.At(i).ItemIdent()) items.push_back(id);
    links.Clear();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        BarItem* item = manager.FindItem(*it);
        if (!item || !manager.LinksOfItem(*it).empty()) continue;
        if (auto* sub = dynamic_cast<bars::SubItem*>(item)) ReleaseLinks(manager, sub->Links());
        manager.DestroyItem(*it);
    }
}

// Algorithm of one level: a separator marks the next link made; every other node gets a link,
// which keeps its place even when the node makes no item.
class LevelFiller {
public:
    LevelFiller(ItemLinks& links, bool shortcutsOnly, bool visibleOnly, CommandWindow& window)
        : links_(links),
          shortcutsOnly_(shortcutsOnly),
          visibleOnly_(visibleOnly),
          window_(window) {}

    void Add(TPLTreeNode& node) {
        // A separator makes no link. Two in a row leave one mark and one at the end of a level has
        // no effect: A, separator, separator, B, separator gives the links A and B, with a group
        // beginning at B.
        if (dynamic_cast<TPLTreeSeparator*>(&node)) {
            mark_ = true;
            return;
        }
        ItemLink& link = links_.Add();
        FillLink(link, node, shortcutsOnly_, visibleOnly_, window_);
        if (mark_) {
            link.SetBeginGroup(true);
            mark_ = false;
        }
    }
    void ClearMark() { mark_ = false; }

private:
    ItemLinks& links_;
    bool shortcutsOnly_, visibleOnly_;
    CommandWindow& window_;
    bool mark_ = false;
};

}  // namespace

// A node that cannot be shown returns early and leaves its link without an item. The link itself
// must stay, because NodeIndexOfLink counts one link for each node that is no separator.
void FillLink(ItemLink& link, TPLTreeNode& node, bool shortcutsOnly, bool visibleOnly,
              CommandWindow& window) {
    BarManager& manager = window.BarManagerOfWindow();
    if (dynamic_cast<TPLTreeSeparator*>(&node)) return;
    if (auto* tree = dynamic_cast<TPLTree*>(&node)) {
        auto& sub = manager.CreateItem<bars::SubItem>();
        sub.SetCaption(Q(tree->Caption()));
        if (!tree->Image().empty())
            if (const ImageIndexer images = window.Images())
                sub.SetImageIndex(images(tree->Image()));
        link.SetItem(sub.Id());
        LevelFiller level(sub.Links(), shortcutsOnly, visibleOnly, window);
        for (TPLTreeNode* child : tree->Children())
            if (child) level.Add(*child);
    } else if (auto* node_link = dynamic_cast<TPLLink*>(&node)) {
        TProcessLauncher* launcher = node_link->GetProcessLauncher();
        if (!launcher) return;
        if (shortcutsOnly && launcher->Shortcut1().empty() && launcher->Shortcut2().empty()) return;
        TServerAction& action = GetServerAction(*launcher, window);
        // Visible mirrors the launcher's state as of the last Update, so the action is updated
        // before it is tested.
        action.Update();
        if (visibleOnly && !action.Visible()) return;
        BarItem& item = MakeLauncherItem(*launcher, manager);
        link.SetItem(item.Id());
        // The width is set before onChange is installed, so the launcher's own width is not
        // reported back to it as a change.
        if (launcher->EditorWidth() != 0) link.SetUserWidth(launcher->EditorWidth());
        item.SetAction(&action);
        // The launcher is named, not held: a width change after it has gone does nothing.
        ResourceRegistry& resources = launcher->Registry();
        const std::string id = launcher->ID();
        // The handler holds the registry by reference, so the registry must outlive the link.
        link.onChange = [&resources, id](ItemLink& changed) {
            if (TProcessLauncher* l = resources.FindLauncher(id))
                l->BarItemWidthChanged(changed.UserWidth(), true);
        };
    } else {
        return;
    }
    if (BarItem* item = link.Item()) item->SetTag(ItemTag{TagKind::Node, Q(node.ID()), 0});
}

// Replaces the bar's contents. Commands hidden at the moment get items too, as visibleOnly is
// false here, so a later Update can bring them into view without a new fill.
void FillBar(TPLTree& tree, Bar& bar, bool shortcutsOnly, bool mainMenu, CommandWindow& window) {
    BarManager& manager = bar.Manager();
    manager.BeginUpdate();
    ReleaseLinks(manager, bar.Links());
    LevelFiller level(bar.Links(), shortcutsOnly, false, window);
    // The system menu, when there is one, takes the first link of a main menu; NodeIndexOfLink
    // subtracts it again.
    if (mainMenu)
        if (TPLTree* system = tree.Registry().FindTree(kSystemMenuTree)) {
            level.Add(*system);
            level.ClearMark();
        }
    for (TPLTreeNode* child : tree.Children())
        if (child) level.Add(*child);
    manager.EndUpdate();
}

void ApplyBarLayout(Bar& bar, const TBarLayout& layout) {
    bar.SetDocking(bars::DockingStyleFromInt(DockSiteToDockingStyle(layout.BarDockSite)));
    bar.SetFloatLeft(layout.BarFloatLeft);
    bar.SetFloatTop(layout.BarFloatTop);
    bar.SetFloatClientWidth(layout.BarFloatWidth);
    bar.SetRow(layout.BarDockRow);
    // The layout stores a single offset; the side the bar docks on decides whether it is a top or
    // a left position.
    if (bars::IsVerticalDock(bar.DockedDocking()))
        bar.SetDockedTop(layout.BarDockOffset);
    else
        bar.SetDockedLeft(layout.BarDockOffset);
    bar.SetOneOnRow(false);
}

void CaptureBarLayout(const Bar& bar, TBarLayout& layout) {
    layout.BarState = bars::IsDocked(bar.Docking()) ? bsDocked : bsFloating;
    layout.BarDockSite = DockingStyleToDockSite(static_cast<std::int32_t>(bar.Docking()));
    layout.BarFloatLeft = bar.FloatLeft();
    layout.BarFloatTop = bar.FloatTop();
    layout.BarFloatWidth = bar.FloatClientWidth();
    layout.BarDockRow = bar.Row();
    layout.BarDockOffset = bar.DockedOffset();
}

// A bar without an entry in the layout is passed over, and BarActive keeps its value in the
// others.
void CaptureBarLayouts(const BarManager& manager, TToolsLayout& layout) {
    for (Bar* bar : manager.Bars())
        if (TBarLayout* barLayout = layout.BarLayoutByName(bar->Name().toStdString()))
            CaptureBarLayout(*bar, *barLayout);
}

Bar& BuildBar(BarManager& manager, TPLTree& tree, const TBarLayout& layout, bool mainMenu,
              bool shortcutsOnly, CommandWindow& window) {
    Bar* bar = manager.BarByName(Q(tree.ID()));
    const bool isNew = bar == nullptr;
    if (isNew) {
        bar = &manager.AddBar(Q(tree.ID()));
        bar->SetAllowQuickCustomizing(false);
        bar->SetTag(ItemTag{TagKind::Tree, Q(tree.ID()), 0});
    }
    bar->SetMainMenu(mainMenu);
    bar->SetCaption(Q(tree.Caption()));
    // An existing bar that has links keeps them and its position; only its caption and main-menu
    // flag are refreshed. The layout is applied once, to a new bar, so a bar moved since then
    // stays where it is.
    if (isNew || bar->Links().Count() == 0) FillBar(tree, *bar, shortcutsOnly, mainMenu, window);
    if (isNew) ApplyBarLayout(*bar, layout);
    return *bar;
}

void BuildBars(BarManager& manager, TServerWindowKind& kind, TToolsLayout& layout, bool customizing,
               CommandWindow& window) {
    std::vector<std::pair<std::string, TPLTree*>> trees;
    kind.GetBarTrees(trees);
    std::vector<Bar*> built;
    manager.BeginUpdate();
    // The trees are taken from last to first. FindOrAddBarLayout runs before the tests, so a bar
    // that is not built still gets a layout entry. A hotkey table gets a bar only while
    // customising, and then only commands with a shortcut get items.
    for (auto it = trees.rbegin(); it != trees.rend(); ++it) {
        TPLTree& tree = *it->second;
        TBarLayout& barLayout = layout.FindOrAddBarLayout(tree.ID());
        const int type = kind.GetBarType(tree.ID());
        if ((type == btHotkeyTable && !customizing) || !barLayout.BarActive) continue;
        built.push_back(
            &BuildBar(manager, tree, barLayout, type == btMenu, type == btHotkeyTable, window));
    }
    // Bars appear row by row from row 0, in build order within a row: bars built with rows 1, 0, 1
    // are shown as second, first, third. With nothing built, highest stays -1 and the loop does
    // not run.
    int highest = -1;
    for (Bar* bar : built) highest = std::max(highest, bar->Row());
    for (int row = 0; row <= highest; ++row)
        for (Bar* bar : built)
            if (bar->Row() == row) bar->SetVisible(true);
    manager.EndUpdate();
}

void HideResourceBars(BarManager& manager) {
    std::vector<Bar*> shown;
    int highest = -1;
    for (Bar* bar : manager.Bars())
        if (bar->Visible() && IsResourceBar(*bar)) {
            shown.push_back(bar);
            highest = std::max(highest, bar->Row());
        }
    manager.BeginUpdate();
    // Rows are hidden from the highest down, the reverse of the order in which BuildBars shows
    // them.
    for (int row = highest; row >= 0; --row)
        for (Bar* bar : shown)
            if (bar->Row() == row) {
                bar->SetVisible(false);
                bar->SetOneOnRow(false);
            }
    manager.EndUpdate();
}

// Bars are hidden, not destroyed: BuildBars shows the active ones again with the links they had,
// and one that is no longer wanted stays hidden.
void RebuildBars(BarManager& manager, TServerWindowKind& kind, TToolsLayout& layout,
                 bool customizing, CommandWindow& window) {
    manager.BeginUpdate();
    HideResourceBars(manager);
    BuildBars(manager, kind, layout, customizing, window);
    manager.EndUpdate();
}

// The bar is built as a plain one, neither main menu nor hotkey table. Unlike BuildBars, this also
// hides it when BarActive is false.
void ShowOneBar(BarManager& manager, ResourceRegistry& resources, const std::string& barName,
                const TBarLayout& layout, CommandWindow& window) {
    TPLTree* tree = resources.FindTree(barName);
    if (!tree) return;
    Bar& bar = BuildBar(manager, *tree, layout, false, false, window);
    bar.SetVisible(layout.BarActive);
}

// The emptied bars themselves remain; the next BuildBar finds no links and fills them anew.
void ClearBarsOfKind(BarManager& manager, TServerWindowKind& kind) {
    std::vector<std::pair<std::string, TPLTree*>> trees;
    kind.GetBarTrees(trees);
    manager.BeginUpdate();
    for (const auto& [id, tree] : trees)
        if (Bar* bar = manager.BarByName(Q(id)); bar && !bar->HoldsFrame())
            ReleaseLinks(manager, bar->Links());
    manager.EndUpdate();
}

void ShowTreeAsPopup(BarManager& manager, TPLTree& tree, CommandWindow& window,
                     const PopupShower& show) {
    bars::PopupMenu menu(manager);
    manager.LockUpdate();
    LevelFiller level(menu.Links(), false, true, window);
    for (TPLTreeNode* child : tree.Children())
        if (child) level.Add(*child);
    manager.UnlockUpdate();
    // The menu is a local object and its items are released next, so show must not return while
    // the menu is still in use.
    if (menu.Links().Count() > 0 && show) show(menu);
    ReleaseLinks(manager, menu.Links());
}

TPLTreeNode* NodeOfLink(const ItemLink& link, const ResourceRegistry& resources) {
    const BarItem* item = link.Item();
    if (!item || item->Tag().kind != TagKind::Node) return nullptr;
    return dynamic_cast<TPLTreeNode*>(resources.FindResource(item->Tag().id.toStdString()));
}

// Links directly on a bar belong to the tree the bar is named after, those of a drop-down to the
// tree in its item's tag. Links in any other container have no tree.
TPLTree* TreeOfLinks(const ItemLink& link, const ResourceRegistry& resources) {
    ItemLinks& links = link.Container();
    BarManager& manager = links.Manager();
    if (const Bar* bar = manager.BarOf(links)) return resources.FindTree(bar->Name().toStdString());
    if (const bars::SubItem* sub = manager.SubItemOf(links))
        if (sub->Tag().kind == TagKind::Node)
            return resources.FindTree(sub->Tag().id.toStdString());
    return nullptr;
}

// Gives the child index at which the link's node stands, or that of the separator before it, by
// stepping over one node and its leading separators for each earlier link. Take the children A,
// separator, B and the link of B, which begins a group: i passes A at 0 and moves on to 1. With
// flag true that is the answer, the separator; with flag false the separator is skipped and the
// answer is 2, B itself.
int NodeIndexOfLink(const TPLTree& tree, const ItemLink& link, bool flag) {
    const std::vector<TPLTreeNode*>& nodes = tree.Children();
    const int count = static_cast<int>(nodes.size());
    auto isSeparator = [&](int i) {
        return i < count && dynamic_cast<const TPLTreeSeparator*>(nodes[i]) != nullptr;
    };
    auto skipSeparators = [&](int& i) {
        while (isSeparator(i)) ++i;
    };
    ItemLinks& links = link.Container();
    int index = links.IndexOf(link);
    // A main menu's first link is the system menu, when that tree exists: it is no node of the tree.
    if (const Bar* bar = links.Manager().BarOf(links);
        bar && bar->IsMainMenu() && links.Count() > 0)
        if (const BarItem* first = links.At(0).Item();
            first && first->Tag().kind == TagKind::Node &&
            first->Tag().id.compare(kSystemMenuTree, Qt::CaseInsensitive) == 0)
            --index;
    int i = 0;
    skipSeparators(i);
    for (int n = 0; n < index; ++n) {
        if (n > 0) ++i;
        skipSeparators(i);
    }
    if (index > 0) ++i;
    if (link.BeginGroup() != flag) skipSeparators(i);
    // The result never exceeds count, which means the place after the last child.
    return std::min(i, count);
}

}  // namespace qev
