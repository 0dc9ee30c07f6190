// The natural order of names: letter case is ignored (ASCII letters only) and runs of digits
// compare by value, so "Item2" comes before "Item10". It is not a strict weak order (blanks count
// only when one of the texts has no digit: "a!" > "a 1" == "a1" > "a!"), so never hand it to
// std::sort; NaturalSort is a merge sort that stays in bounds with any answer of the comparison.
#pragma once

#include <QVariant>

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace qev {

// -1, 0 or +1. Digit runs count by their last eight digits only ("x123456789" == "x23456789").
int NaturalCompareText(std::string_view a, std::string_view b);

// One sorted column's value of one node; a node is the chain of its keys in sort order.
struct TNodeVariant {
    const void* Node = nullptr;
    QVariant Value;
    bool Descending = false;
    const TNodeVariant* Next = nullptr;
};

// Negative, zero or positive: the first key whose values differ (as variants, then as text in
// natural order) decides, negated when that key sorts descending. Empty chains compare 0.
int CompareSortKeys(const TNodeVariant* a, const TNodeVariant* b);

// Stable merge sort by less(x, y) (a "comes before" answer, e.g. compare(x, y) < 0). Elements
// that compare equal keep their order.
template <typename T, typename Less>
void NaturalSort(std::vector<T>& items, Less less) {
    const std::size_t n = items.size();
    if (n < 2) return;
    std::vector<T> buffer(items.begin(), items.end());
    std::vector<T>* from = &items;
    std::vector<T>* to = &buffer;
    for (std::size_t width = 1; width < n; width *= 2) {
        for (std::size_t left = 0; left < n; left += 2 * width) {
            const std::size_t mid = std::min(left + width, n),
                              right = std::min(left + 2 * width, n);
            std::size_t i = left, j = mid, k = left;
            while (i < mid && j < right)
                (*to)[k++] = less((*from)[j], (*from)[i]) ? std::move((*from)[j++])
                                                          : std::move((*from)[i++]);
            while (i < mid) (*to)[k++] = std::move((*from)[i++]);
            while (j < right) (*to)[k++] = std::move((*from)[j++]);
        }
        std::swap(from, to);
    }
    if (from != &items) items = std::move(*from);
}

// Names in natural order, stable.
void NaturalSortTexts(std::vector<std::string>& names);

}  // namespace qev
