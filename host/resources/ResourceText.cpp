/*
 * Turns resource trees into compact text and checks trees and registries for broken links. Both
 * jobs walk the children recursively and append to one string passed down the calls. For the
 * checks, an empty string means that nothing was found.
 */
#include "host/resources/ResourceText.h"

#include <unordered_set>

#include "host/resources/ProcessLauncher.h"
#include "host/resources/ProcessLauncherTree.h"
#include "host/resources/ResourceRegistry.h"
#include "host/resources/ResourceUpdate.h"
#include "rtl/Rt_Util.h"

namespace qev {

namespace {

// Don't becomes 'Don''t', so a quote inside the text cannot be taken for its end.
std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

// Expects non-null children and a tree that does not contain itself, or the recursion would not
// end; CheckTreeInvariants tests for both.
void Write(std::string& out, const TServerResource& r) {
    if (auto* tree = dynamic_cast<const TPLTree*>(&r)) {
        out += tree->ID();
        if (!tree->Caption().empty()) out += Quoted(tree->Caption());
        if (!tree->Popup().empty()) out += "[" + tree->Popup() + "]";
        out += '(';
        for (std::size_t i = 0; i < tree->Children().size(); ++i) {
            if (i) out += ',';
            Write(out, *tree->Children()[i]);
        }
        out += ')';
    } else if (auto* link = dynamic_cast<const TPLLink*>(&r)) {
        out += link->ID() + ">" + link->PLID();
        const TProcessLauncher* l = link->GetProcessLauncher();
        // A launcher without a caption adds nothing, which keeps it distinct from the "?" of a
        // missing one.
        out += l ? (l->Caption().empty() ? std::string() : Quoted(l->Caption())) : std::string("?");
    } else if (dynamic_cast<const TPLTreeSeparator*>(&r)) {
        out += "-" + r.ID();
    } else {
        out += r.GetKindName() + ":" + r.ID();
    }
}

void CheckUpdates(const TServerResource& r, std::string& out) {
    for (const TResourceUpdate* u : r.UpdateList()) {
        if (!u->Applied())
            out += r.ID() + ": record " + u->ID() + " in the update list is not applied\n";
        if (!SameTextNoCase(u->TargetID(), r.ID()))
            out += r.ID() + ": record " + u->ID() + " aims at " + u->TargetID() + "\n";
        // Apply never enters system records in this list, so finding one is an error.
        if (u->System()) out += r.ID() + ": system record " + u->ID() + " in the update list\n";
    }
}

// path holds only the trees between the root and the current one. A tree reached twice by separate
// branches is therefore accepted, while one met again below itself is reported.
void CheckTree(const TServerResource& r, std::unordered_set<const TServerResource*>& path,
               std::string& out) {
    CheckUpdates(r, out);
    const auto* tree = dynamic_cast<const TPLTree*>(&r);
    if (!tree) return;
    if (!path.insert(tree).second) {
        out += tree->ID() + ": the tree contains itself\n";
        // Returns without erasing, because the entry belongs to the outer call that is still
        // walking this tree.
        return;
    }
    for (const TPLTreeNode* child : tree->Children()) {
        if (!child) {
            out += tree->ID() + ": empty child\n";
            continue;
        }
        // The lookup must give this very object; another resource under the same ID also counts as
        // not registered.
        if (&child->Registry() != &tree->Registry() ||
            child->Registry().FindResource(child->ID()) != child)
            out += tree->ID() + ": child " + child->ID() + " is not registered\n";
        CheckTree(*child, path, out);
    }
    path.erase(tree);
}

}  // namespace

std::string TreeText(const TServerResource& resource) {
    std::string out;
    Write(out, resource);
    return out;
}

std::string CheckTreeInvariants(const TServerResource& tree) {
    std::string out;
    std::unordered_set<const TServerResource*> path;
    CheckTree(tree, path, out);
    return out;
}

std::string CheckRegistryInvariants(const ResourceRegistry& registry) {
    std::string out;
    std::string previous;
    for (const TServerResource* r : registry.InRegistryOrder()) {
        const std::string key = UpperCaseAscii(r->ID());
        // Strictly ascending, so two equal keys are reported as well; the first resource has no
        // predecessor to compare with.
        if (!previous.empty() && !(previous < key)) out += r->ID() + ": registry out of order\n";
        previous = key;
        if (registry.FindResource(r->ID()) != r) out += r->ID() + ": not found by its ID\n";
        // Nested trees are also checked on their own, so one fault can be listed several times.
        out += CheckTreeInvariants(*r);
    }
    return out;
}

}  // namespace qev
