/*
 * Bars and trees are walked depth first into one nested line, so a built bar can be compared with
 * its tree as plain strings. LinksText recurses through sub-menus and BarText wraps its result in
 * the bar's caption, while TreeText does both for a tree. Their entries are joined through Append.
 */
#include "gui/model/barbuilder/BarText.h"

#include "gui/model/bars/Bar.h"
#include "gui/model/bars/BarItem.h"
#include "host/resources/ProcessLauncher.h"
#include "host/resources/ProcessLauncherTree.h"

namespace qev {
namespace {

// The comma depends on what out already holds, so an empty first entry leaves no trace.
void Append(std::string& out, const std::string& entry) {
    if (!out.empty()) out += ',';
    out += entry;
}

}  // namespace

std::string LinksText(const bars::ItemLinks& links) {
    std::string out;
    for (int i = 0; i < links.Count(); ++i) {
        const bars::ItemLink& link = links.At(i);
        // Tested before the item, so an itemless link that begins a group gives "|,-".
        if (link.BeginGroup()) Append(out, "|");
        const bars::BarItem* item = link.Item();
        if (!item) {
            Append(out, "-");
            continue;
        }
        std::string entry = item->Caption().toStdString();
        if (auto* sub = dynamic_cast<const bars::SubItem*>(item))
            entry += "[" + LinksText(sub->Links()) + "]";
        Append(out, entry);
    }
    return out;
}

std::string BarText(const bars::Bar& bar) {
    return bar.Caption().toStdString() + "[" + LinksText(bar.Links()) + "]";
}

std::string TreeText(const TPLTree& tree) {
    std::string out;
    for (const TPLTreeNode* node : tree.Children()) {
        if (dynamic_cast<const TPLTreeSeparator*>(node)) {
            Append(out, "|");
        } else if (auto* link = dynamic_cast<const TPLLink*>(node)) {
            const TProcessLauncher* l = link->GetProcessLauncher();
            Append(out, l ? l->Caption() : "-");
        } else if (auto* sub = dynamic_cast<const TPLTree*>(node)) {
            Append(out, TreeText(*sub));
        }
    }
    return tree.Caption() + "[" + out + "]";
}

}  // namespace qev
