/*
 * Groups the commands of a window kind's bars into categories for a list, filters them by caption,
 * and finds which command holds a shortcut. Build walks the active bars in ID order and then the
 * custom tree, passing one category key by reference through the whole recursion, so the order of
 * the walk decides where trees without a caption land. Categories are kept sorted by key while
 * they are added, which lets the listing functions simply copy them out. The shortcut search walks
 * the same trees on its own and needs no Build first.
 */
#include "gui/model/customize/CommandCategories.h"

#include <algorithm>
#include <unordered_set>

#include "gui/model/layout/ToolsLayout.h"
#include "host/registry/InstalledServers.h"
#include "host/registry/ServerWindowKind.h"
#include "host/resources/ProcessLauncher.h"
#include "host/resources/ProcessLauncherTree.h"
#include "host/resources/ResourceRegistry.h"
#include "host/shortcuts/HotkeyStrings.h"
#include "rtl/TWildCard.h"

namespace qev {

namespace {

// Control characters sort below printable text, so these three keys stay ahead of captions in this
// order. All() in the header spells out the second key itself, so both must change together.
const std::string kDefaultBarsKey(1, '\1'), kAllKey(1, '\2'), kCustomKey(1, '\3');

// Only a to z are raised; other bytes, such as those of UTF-8 letters, pass through unchanged.
std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The sort ignores ASCII case and is stable, so IDs that differ only in case keep the order in
// which the kind gave them.
std::vector<std::pair<std::string, TPLTree*>> BarTreesByID(const TServerWindowKind& kind) {
    std::vector<std::pair<std::string, TPLTree*>> trees;
    kind.GetBarTrees(trees);
    std::stable_sort(trees.begin(), trees.end(),
                     [](const auto& a, const auto& b) { return Upper(a.first) < Upper(b.first); });
    return trees;
}

// Depth-first, in child order. The caller owns seen and may fill it beforehand to keep launchers
// it already has out of the result.
void CollectCommands(const TPLTree& tree, std::vector<TProcessLauncher*>& out,
                     std::unordered_set<const void*>& seen, int depth) {
    // Bounds the recursion should trees link back to themselves; deeper levels are left out
    // without an error.
    if (depth > 64) return;
    for (TPLTreeNode* node : tree.Children()) {
        if (auto* link = dynamic_cast<TPLLink*>(node)) {
            TProcessLauncher* l = link->GetProcessLauncher();
            if (l && seen.insert(l).second) out.push_back(l);
        } else if (auto* sub = dynamic_cast<TPLTree*>(node)) {
            CollectCommands(*sub, out, seen, depth + 1);
        }
    }
}

}  // namespace

void TCategory::Add(TProcessLauncher* launcher) {
    // The set answers whether the launcher is new, the vector keeps the order of first addition;
    // both must be changed together.
    if (members_.insert(launcher).second) launchers.push_back(launcher);
}

std::string WithoutAmpersands(std::string_view caption) {
    std::string out;
    for (char c : caption)
        if (c != '&') out += c;
    return out;
}

// The name and id count only when the category is made. A later tree with the same key joins it
// and leaves both as they are: after "&File", a tree captioned "FILE" adds its commands to the
// category shown as "File".
TCategory& CommandCategories::FindOrAdd(const std::string& key, const std::string& name,
                                        const std::string& id) {
    for (auto& c : categories_)
        if (c->key == key) return *c;
    auto category = std::make_unique<TCategory>();
    category->key = key;
    category->name = name;
    category->id = id;
    // Inserting at the upper bound keeps the vector in key order, on which the listings rely.
    const auto at =
        std::upper_bound(categories_.begin(), categories_.end(), key,
                         [](const std::string& k, const auto& c) { return k < c->key; });
    return **categories_.insert(at, std::move(category));
}

const TCategory* CommandCategories::FindByKey(const std::string& key) const {
    for (const auto& c : categories_)
        if (c->key == key) return c.get();
    return nullptr;
}

// The tree's own links go to the category chosen on entry, even after a sub-tree has changed the
// key in force. In a bar "File" holding a drop-down "Recent", then a drop-down without caption,
// then a link, the second drop-down's commands join RECENT but the link joins File.
void CommandCategories::AddTree(TPLTree& tree, std::string& keyInForce, int depth) {
    if (depth > 64) return;
    std::string clean;
    for (char c : tree.Caption())
        if (c != '&' && c != '.') clean += c;
    // A caption-less tree joins the category in force, which a sub-tree handled before may
    // have changed.
    if (!clean.empty()) keyInForce = clean == kCustomCategory ? kCustomKey : Upper(clean);
    // Categories are held by pointer: the references stay good while others are added.
    TCategory& category = FindOrAdd(keyInForce, clean, tree.ID());
    TCategory& all = FindOrAdd(kAllKey, kAllCategory, kAllCategory);
    for (TPLTreeNode* node : tree.Children()) {
        if (auto* sub = dynamic_cast<TPLTree*>(node)) {
            AddTree(*sub, keyInForce, depth + 1);
        } else if (auto* link = dynamic_cast<TPLLink*>(node)) {
            if (TProcessLauncher* l = link->GetProcessLauncher()) {
                category.Add(l);
                all.Add(l);
            }
        }
    }
}

// Clearing destroys the old categories, so pointers handed out by Sorted, Listed or FindById end
// with the next Build.
void CommandCategories::Build(TServerWindowKind& kind, const TToolsLayout& layout) {
    categories_.clear();
    FindOrAdd(kDefaultBarsKey, kDefaultBarsCategory, kDefaultBarsCategory);
    FindOrAdd(kAllKey, kAllCategory, kAllCategory);
    FindOrAdd(kCustomKey, kCustomCategory, kCustomCategory);
    // The key lives across bars: a first bar without caption falls into "[Custom]", a later one
    // into the category last in force.
    std::string key = kCustomKey;
    for (const auto& [id, tree] : BarTreesByID(kind)) {
        const TBarLayout* bar = layout.BarLayoutByName(id);
        if (bar && bar->BarActive) AddTree(*tree, key, 0);
    }
    if (TPLTree* custom = kind.GetCustomTree()) AddTree(*custom, key, 0);
}

std::vector<const TCategory*> CommandCategories::Sorted() const {
    std::vector<const TCategory*> out;
    for (const auto& c : categories_) out.push_back(c.get());
    return out;
}

// Build puts no command into the default-bars category, so it needs the exemption from the test
// for empty ones.
std::vector<const TCategory*> CommandCategories::Listed() const {
    std::vector<const TCategory*> out;
    for (const auto& c : categories_)
        if (c->key == kDefaultBarsKey || !c->launchers.empty()) out.push_back(c.get());
    return out;
}

// When several trees share a category, only the id of the tree that made it is found.
const TCategory* CommandCategories::FindById(std::string_view id) const {
    for (const auto& c : categories_)
        if (c->id == id) return c.get();
    return nullptr;
}

std::string FilterMask(std::string_view filter) {
    std::string mask = filter.empty() ? std::string("*") : std::string(filter);
    // back() needs a non-empty mask, which the line above ensures. "Save" becomes "Save*" and so
    // matches as a prefix; "*as" becomes "*as*" and matches anywhere.
    if (mask.back() != '*') mask += '*';
    return mask;
}

std::vector<TProcessLauncher*> FilterCommands(const TCategory& category, std::string_view filter) {
    const std::string mask = FilterMask(filter);
    std::vector<TProcessLauncher*> out;
    for (TProcessLauncher* l : category.launchers)
        if (MatchesMask(mask, WithoutAmpersands(l->Caption()))) out.push_back(l);
    return out;
}

void AddToCustomTree(TServerWindowKind& kind, TProcessLauncher& launcher) {
    TPLTree* custom = kind.GetCustomTree();
    if (!custom) return;
    // The link is made in the launcher's own registry and refers to the launcher by ID.
    auto* link = launcher.Registry().CreateUser<TPLLink>();
    link->SetPLID(launcher.ID());
    custom->InsertNode(link, 0);
}

std::vector<DefaultBarsOfKind> DefaultBars(const TInstalledServers& servers) {
    std::vector<DefaultBarsOfKind> out;
    for (int i = 0; i < servers.WindowKindCount(); ++i) {
        const TServerWindowKind* kind = servers.GetWindowKind(i);
        if (!kind) continue;
        const auto trees = BarTreesByID(*kind);
        // A kind without bar trees gets no entry, while one whose trees have no installed copies
        // still gets an entry with an empty list.
        if (trees.empty()) continue;
        DefaultBarsOfKind entry{kind->Name, {}};
        // Only the copies made when the trees were read: a copy made now would hold the
        // user's changes, and a user's bar has no installed form.
        for (const auto& [id, tree] : trees)
            if (!tree->BuiltInCopyID().empty())
                if (TPLTree* copy = tree->Registry().FindTree(tree->BuiltInCopyID()))
                    entry.trees.push_back(copy);
        out.push_back(std::move(entry));
    }
    return out;
}

std::vector<TProcessLauncher*> CommandsOfKind(const TServerWindowKind& kind) {
    std::vector<std::pair<std::string, TPLTree*>> trees;
    kind.GetBarTrees(trees);
    std::vector<TProcessLauncher*> out;
    std::unordered_set<const void*> seen;
    for (const auto& [id, tree] : trees) CollectCommands(*tree, out, seen, 0);
    return out;
}

// Bars are searched before the custom tree, so when both hold a match, the command on a bar is the
// one returned.
TProcessLauncher* ShortcutUser(const TServerWindowKind& kind, std::string_view text,
                               const TProcessLauncher* self) {
    int key = 0, shift = 0;
    if (text.empty() || !ParseShortcut(text, key, shift)) return nullptr;
    std::vector<TProcessLauncher*> commands = CommandsOfKind(kind);
    // A command made by "New..." or by a copy lives in the custom tree until it is put on a bar,
    // and its keys run it as well (the key lookup of a window falls back on that tree).
    if (const TPLTree* custom = kind.FindCustomTree()) {
        // Seeding the set with the bar commands keeps a launcher that is in both places from being
        // listed twice.
        std::unordered_set<const void*> seen(commands.begin(), commands.end());
        CollectCommands(*custom, commands, seen, 0);
    }
    for (TProcessLauncher* l : commands) {
        if (l == self) continue;
        // The key code and the shift state must both match. The text test keeps a command without
        // a shortcut from matching on whatever its key fields hold.
        if ((l->Key1() == key && l->Shift1() == shift && !l->Shortcut1().empty()) ||
            (l->Key2() == key && l->Shift2() == shift && !l->Shortcut2().empty()))
            return l;
    }
    return nullptr;
}

}  // namespace qev
