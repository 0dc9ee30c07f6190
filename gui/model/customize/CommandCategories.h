// The commands of a window kind by category, as the Commands page of the customisation dialog
// lists them: the three fixed categories first, then one category per caption of the kind's
// active bars and of their drop-downs, each holding the commands linked there.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace qev {

class TInstalledServers;
class TPLTree;
class TProcessLauncher;
class TServerWindowKind;
class TToolsLayout;

inline constexpr const char* kDefaultBarsCategory = "[Default Bars]";
inline constexpr const char* kAllCategory = "[All]";
inline constexpr const char* kCustomCategory = "[Custom]";

struct TCategory {
    std::string key;                           // sort key: the fixed categories sort first
    std::string name;                          // shown in the list
    std::string id;                            // the tree that made it; the name for the fixed ones
    std::vector<TProcessLauncher*> launchers;  // each once, in the order first added
    void Add(TProcessLauncher* launcher);

private:
    std::unordered_set<const TProcessLauncher*> members_;
};

class CommandCategories {
public:
    // The kind's bars with an active layout in layout, in the order of their IDs, then the
    // kind's custom tree (made when missing).
    void Build(TServerWindowKind& kind, const TToolsLayout& layout);

    // Every category, in key order (those of one key in the order made).
    [[nodiscard]] std::vector<const TCategory*> Sorted() const;
    // What the category list shows: "[Default Bars]" first, then, in key order, every other
    // category that holds a command.
    [[nodiscard]] std::vector<const TCategory*> Listed() const;
    [[nodiscard]] const TCategory* FindById(std::string_view id) const;
    [[nodiscard]] const TCategory* All() const { return FindByKey(std::string(1, '\2')); }

private:
    TCategory& FindOrAdd(const std::string& key, const std::string& name, const std::string& id);
    [[nodiscard]] const TCategory* FindByKey(const std::string& key) const;
    void AddTree(TPLTree& tree, std::string& keyInForce, int depth);

    std::vector<std::unique_ptr<TCategory>> categories_;  // kept in key order
};

// The caption as a list shows it: without "&".
[[nodiscard]] std::string WithoutAmpersands(std::string_view caption);

// The filter mask of the Commands page: "*" for an empty filter, with "*" appended when it does
// not end with one.
[[nodiscard]] std::string FilterMask(std::string_view filter);

// The commands of the category whose caption without "&" matches the filter mask (ignoring
// case), in category order.
[[nodiscard]] std::vector<TProcessLauncher*> FilterCommands(const TCategory& category,
                                                            std::string_view filter);

// A link to the launcher as the first child of the kind's custom tree.
void AddToCustomTree(TServerWindowKind& kind, TProcessLauncher& launcher);

// The installed bars of one window kind, for the default-bars tree: the copies of its bar trees
// made when the trees were read, before any user change.
struct DefaultBarsOfKind {
    std::string kind;
    std::vector<TPLTree*> trees;
};
[[nodiscard]] std::vector<DefaultBarsOfKind> DefaultBars(const TInstalledServers& servers);

// Every command linked from the kind's bars, their drop-downs included, each once.
[[nodiscard]] std::vector<TProcessLauncher*> CommandsOfKind(const TServerWindowKind& kind);

// The command of the kind, other than self, whose first or second shortcut is text (compared
// as keys): the commands of its bars and those only its custom tree holds, with the shortcuts
// they have now (the user's changes applied); nullptr when none or when text names no key.
[[nodiscard]] TProcessLauncher* ShortcutUser(const TServerWindowKind& kind, std::string_view text,
                                             const TProcessLauncher* self);

}  // namespace qev
