// Brings a list of pages in line with a wanted list, in place: pages wanted nowhere are removed,
// a wanted page standing later is moved forward, a missing one inserted. A page that stays
// wanted is only ever moved, never removed and added again, so a view it shows is never taken
// out of its container on the way.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace qev {

// ops: remove(index), move(from, to) with from > to, insert(index, item). Each is called with
// the positions of pages as they stand at that moment; pages mirrors the changes.
template <class T, class Ops>
void SyncPageList(std::vector<T>& pages, const std::vector<T>& wanted, Ops&& ops) {
    for (std::size_t i = pages.size(); i-- > 0;)
        if (std::find(wanted.begin(), wanted.end(), pages[i]) == wanted.end()) {
            ops.remove(static_cast<int>(i));
            pages.erase(pages.begin() + static_cast<std::ptrdiff_t>(i));
        }
    for (std::size_t p = 0; p < wanted.size(); ++p) {
        if (p < pages.size() && pages[p] == wanted[p]) continue;
        auto later =
            std::find(pages.begin() + static_cast<std::ptrdiff_t>(std::min(p, pages.size())),
                      pages.end(), wanted[p]);
        if (later != pages.end()) {
            const auto from = static_cast<int>(later - pages.begin());
            ops.move(from, static_cast<int>(p));
            T item = *later;
            pages.erase(later);
            pages.insert(pages.begin() + static_cast<std::ptrdiff_t>(p), item);
        } else {
            ops.insert(static_cast<int>(p), wanted[p]);
            pages.insert(pages.begin() + static_cast<std::ptrdiff_t>(p), wanted[p]);
        }
    }
}

}  // namespace qev
