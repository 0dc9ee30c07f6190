// Compact text forms of bars and of the trees they are built from, for tests and diagnostics:
//
//   Default Menu[&File[&New Window,|,&Run Process...],&Help[&About...]]
//
// A level is its caption followed by its entries in brackets, joined by commas. A command shows
// its caption, a sub-menu its own level. In a tree a separator is "|"; on a bar a link's group
// mark is a "|" entry before it, and a link without an item is "-" (a tree writes "-" for a
// link to a missing launcher). A tree without stray separators reads the same as its bar.
#pragma once

#include <string>

namespace qev {

class TPLTree;

namespace bars {
class Bar;
class ItemLinks;
}  // namespace bars

[[nodiscard]] std::string BarText(const bars::Bar& bar);
[[nodiscard]] std::string LinksText(const bars::ItemLinks& links);
[[nodiscard]] std::string TreeText(const TPLTree& tree);

}  // namespace qev
