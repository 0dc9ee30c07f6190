/*
 * Turns what the user does to bar links while customising, such as dropping, removing, grouping,
 * editing and inserting, into changes of the launcher trees behind the bars. Each handler first
 * maps the link to its tree and node, changes the tree, and then calls Changed so that the hooks
 * refresh the views. The trees hold the lasting state and the links only mirror it, so a link must
 * not be relied on after a refresh or a modal editor. Nodes made here come from the resource
 * registry and are freed through it when they find no place.
 */
#include "gui/model/customize/CustomizeGestures.h"

#include "gui/model/actions/CommandWindow.h"
#include "gui/model/barbuilder/BarBuilder.h"
#include "gui/model/bars/BarManager.h"
#include "gui/model/customize/CommandCategories.h"
#include "host/registry/ServerWindowKind.h"
#include "host/resources/ProcessLauncher.h"
#include "host/resources/ProcessLauncherTree.h"
#include "host/resources/ResourceRegistry.h"

#include <algorithm>

namespace qev {

using bars::ItemLink;
using bars::TagKind;

CustomizeGestures::CustomizeGestures(CommandWindow& window, TServerWindowKind& kind,
                                     ResourceRegistry& resources, CustomizeGestureHooks hooks)
    : window_(window), kind_(kind), resources_(resources), hooks_(std::move(hooks)) {}

TPLTree* CustomizeGestures::TreeOf(const ItemLink& link) const {
    return TreeOfLinks(link, resources_);
}

TPLTreeNode* CustomizeGestures::NodeOf(const ItemLink& link) const {
    return NodeOfLink(link, resources_);
}

// The command list is refreshed before the bars. Either hook may be unset, and a change that
// touches no command skips the first.
void CustomizeGestures::Changed(bool commands) {
    if (commands && hooks_.refreshCommands) hooks_.refreshCommands();
    if (hooks_.refreshBars) hooks_.refreshBars();
}

// The link is a new user node, but the launcher is shared: editing the command shows through each
// link to it.
TPLTreeNode* CustomizeGestures::LinkTo(TProcessLauncher& launcher) {
    auto* link = resources_.CreateUser<TPLLink>();
    link->SetPLID(launcher.ID());
    return link;
}

// The clone is linked from the custom tree here; a place on a bar needs a second link, which the
// callers make.
TProcessLauncher* CustomizeGestures::CloneCommandOf(const ItemLink& link) {
    auto* node = dynamic_cast<TPLLink*>(NodeOf(link));
    TProcessLauncher* launcher = node ? node->GetProcessLauncher() : nullptr;
    if (!launcher) return nullptr;
    TProcessLauncher* clone = launcher->Clone();
    AddToCustomTree(kind_, *clone);
    return clone;
}

// Climbs from the link's container to the bar that holds it: a drop-down leads to the first link
// that opens it, then to that link's container. The limit of 32 steps ends the climb if drop-downs
// hold each other. False when no bar is reached.
bool CustomizeGestures::ShortcutsOnly(const ItemLink& link) const {
    const bars::ItemLinks* links = &link.Container();
    bars::BarManager& manager = links->Manager();
    for (int depth = 0; links && depth < 32; ++depth) {
        if (const bars::Bar* bar = manager.BarOf(*links))
            return kind_.HasBar(bar->Name().toStdString()) &&
                   kind_.GetBarType(bar->Name().toStdString()) == btHotkeyTable;
        const bars::SubItem* sub = manager.SubItemOf(*links);
        const std::vector<ItemLink*> holders =
            sub ? manager.LinksOfItem(sub->Id()) : std::vector<ItemLink*>{};
        links = holders.empty() ? nullptr : &holders.front()->Container();
    }
    return false;
}

void CustomizeGestures::InsertAtLink(ItemLink& link, TPLTreeNode* node) {
    TPLTree* tree = TreeOf(link);
    if (!tree || !node) return;
    tree->InsertNode(node, NodeIndexOfLink(*tree, link, false));
    Changed(true);
}

// Picks the new node by what was dropped. A link without a node takes its launcher or tree from
// the item's tag; a copied command gets a launcher of its own; other links with a node have that
// node cloned. Clearing accepted tells the caller that the drop did not take place.
void CustomizeGestures::OnLinkAdded(ItemLink& link, bool copy, bool& accepted) {
    TPLTree* tree = TreeOf(link);
    if (!tree) {
        accepted = false;
        return;
    }
    TPLTreeNode* node = NodeOf(link);
    const bars::BarItem* item = link.Item();
    const bars::ItemTag tag = item ? item->Tag() : bars::ItemTag{};
    TPLTreeNode* made = nullptr;
    if (!node && tag.kind == TagKind::Launcher) {
        // The launcher already exists, so only a link to it is made and no new command appears.
        if (TProcessLauncher* launcher = resources_.FindLauncher(tag.id.toStdString()))
            made = LinkTo(*launcher);
    } else if (!node && tag.kind == TagKind::Tree) {
        if (TPLTree* source = resources_.FindTree(tag.id.toStdString()))
            made = source->Clone("_User", false, true);
    } else if (node && copy && dynamic_cast<TPLLink*>(node)) {
        // Cloning just the link would leave both places editing one command, so the launcher is
        // cloned as well.
        if (TProcessLauncher* clone = CloneCommandOf(link)) made = LinkTo(*clone);
    } else if (node) {
        made = node->Clone("_User", false, true);
    }
    if (!made) {
        accepted = false;
        return;
    }
    // The result of the insertion is not returned, so the tree is asked afterwards whether it
    // holds the node.
    tree->InsertNode(made, NodeIndexOfLink(*tree, link, false));
    if (!tree->Contains(made)) {
        // The tree refused it (it would hold itself): nothing is kept.
        accepted = false;
        resources_.Free(made);
        return;
    }
    // The dropped item becomes the one built from the new node.
    link.SetItem(0);
    FillLink(link, *made, ShortcutsOnly(link), false, window_);
    Changed(true);
}

void CustomizeGestures::OnLinkRemoved(ItemLink& link) {
    TPLTreeNode* node = NodeOf(link);
    TPLTree* tree = TreeOf(link);
    if (!node || !tree) return;
    // Node and tree were both looked up beforehand, because the link's place in the tree is what
    // identifies them.
    tree->RemoveNode(node);
    // A user node taken out of a user tree is referred to by nothing any more.
    if (!tree->System() && !node->System() && !tree->Contains(node)) resources_.Free(node);
    Changed(true);
}

void CustomizeGestures::OnLinkBeginGroupChanged(ItemLink& link) {
    // Group flags also change outside a user's edit, while bars are filled or a drag item is made;
    // those changes must not reach the tree.
    if (!window_.BarManagerOfWindow().IsCustomizing() || makingDragItem_) return;
    if (hooks_.insidePanelFrameUpdate && hooks_.insidePanelFrameUpdate()) return;
    TPLTree* tree = TreeOf(link);
    if (!tree) return;
    // A group start is stored as a separator node just before the link's node. With the node at 3,
    // child 2 is examined; a new separator goes in at 3 and moves the node to 4. At 0 there is no
    // node before it, which counts as no separator.
    const int at = NodeIndexOfLink(*tree, link, true);
    TPLTreeNode* before = at > 0 ? tree->Children()[static_cast<std::size_t>(at - 1)] : nullptr;
    const bool separator = dynamic_cast<TPLTreeSeparator*>(before) != nullptr;
    if (!separator && link.BeginGroup()) {
        tree->InsertNode(resources_.CreateUser<TPLTreeSeparator>(), at);
    } else if (separator && !link.BeginGroup()) {
        tree->RemoveNode(before);
        if (!tree->System() && !before->System()) resources_.Free(before);
    } else {
        // Flag and tree already agree, so a refresh would be wasted.
        return;
    }
    Changed(false);
}

// A call without a link is allowed, while a link with no node behind it is refused, since there is
// nothing in a tree to change.
void CustomizeGestures::OnLinkCanModify(ItemLink* link, bool& allow) {
    allow = true;
    if (!link) return;
    TPLTreeNode* node = NodeOf(*link);
    if (!node) {
        allow = false;
        return;
    }
    // The system menu and everything in it belong to the program.
    if (TPLTree* system = resources_.FindTree(kSystemMenuTree); system && system->Contains(node))
        allow = false;
}

void CustomizeGestures::OnLinkEdit(ItemLink& link) {
    // The editors are modal: the bars may be built again meanwhile, so the link is not used
    // once one has opened.
    TPLTreeNode* node = NodeOf(link);
    bars::BarManager& manager = link.Container().Manager();
    const bars::ItemId itemId = link.ItemIdent();
    if (auto* tree = dynamic_cast<TPLTree*>(node)) {
        // The ID is copied because the tree may be replaced while the editor is open; tree and bar
        // item are both looked up again afterwards and may be gone.
        const std::string id = tree->ID();
        if (!hooks_.editDropDown || !hooks_.editDropDown(*tree)) return;
        tree = resources_.FindTree(id);
        bars::BarItem* item = manager.FindItem(itemId);
        if (tree && item) {
            item->SetCaption(QString::fromStdString(tree->Caption()));
            // Without an indexer or an image name the item gets index -1, which also clears an
            // image the user has just removed.
            const ImageIndexer images = window_.Images();
            item->SetImageIndex(images && !tree->Image().empty() ? images(tree->Image()) : -1);
        }
        Changed(true);
    } else if (auto* node_link = dynamic_cast<TPLLink*>(node)) {
        TProcessLauncher* launcher = node_link->GetProcessLauncher();
        if (!launcher || !hooks_.editCommand || !hooks_.editCommand(*launcher)) return;
        Changed(true);
    }
}

// Without a link the new drop-down goes to the end of the kind's menu. It joins a tree only once
// its editor is accepted, so cancelling just frees it.
void CustomizeGestures::OnInsertSubmenu(ItemLink* link) {
    TPLTree* tree = link ? TreeOf(*link) : resources_.FindTree(kind_.GetMenuID());
    if (!tree) return;
    const std::string treeId = tree->ID();
    const int at = link ? NodeIndexOfLink(*tree, *link, false) : tree->GetChildCount();
    auto* made = resources_.CreateUser<TPLTree>();
    made->SetProperties(kNewDropDownCaption, "", "");
    // The editor is modal: the link is not used once it has opened, and the tree is looked up
    // again.
    const bool ok = hooks_.editDropDown && hooks_.editDropDown(*made);
    tree = resources_.FindTree(treeId);
    if (!ok || !tree) {
        resources_.Free(made);
        return;
    }
    // The index dates from before the editor opened. If it was 5 and the tree now has 3 children,
    // the drop-down goes in at 3, the end.
    tree->InsertNode(made, std::min(at, tree->GetChildCount()));
    Changed(true);
}

// Everything may be dropped at this stage; OnLinkAdded does the refusing, once the target tree and
// the new node are known.
void CustomizeGestures::OnCanDropLink(ItemLink*, bars::ItemLinks&, int, bool& allow) {
    allow = true;
}

// Puts a second link to the same launcher at this link's place, so both run and edit one command.
void CustomizeGestures::OnInsertLink(ItemLink& link) {
    auto* node = dynamic_cast<TPLLink*>(NodeOf(link));
    TProcessLauncher* launcher = node ? node->GetProcessLauncher() : nullptr;
    if (launcher) InsertAtLink(link, LinkTo(*launcher));
}

// Here the launcher is cloned first, so the new entry can be edited without changing the one it
// came from.
void CustomizeGestures::OnInsertDuplicate(ItemLink& link) {
    if (TProcessLauncher* clone = CloneCommandOf(link)) InsertAtLink(link, LinkTo(*clone));
}

}  // namespace qev
