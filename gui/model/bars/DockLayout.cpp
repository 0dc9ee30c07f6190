/*
 * Computes dock geometry from plain values, without touching any bar. LayoutDock groups entries
 * into rows, places each row's bars along the dock without overlap and stacks the rows by their
 * thickest bar. ArrangeRow works on a single row and returns the positions that make room for a
 * dragged bar.
 */
#include "gui/model/bars/DockLayout.h"

#include <algorithm>
#include <map>

namespace qev::bars {

DockLayoutResult LayoutDock(const std::vector<DockEntry>& entries, int extent, bool vertical) {
    DockLayoutResult out;
    out.placements.resize(entries.size());

    // Visual rows: one per distinct row value, but a whole-row bar always stands alone.
    std::map<std::pair<int, int>, std::vector<size_t>> rows;  // (row value, split) -> entries
    // Ordinary bars share split 0, while a whole-row bar gets its index plus one, which is unique
    // and sorts after them within the same row value.
    for (size_t i = 0; i < entries.size(); ++i)
        rows[{entries[i].row, entries[i].wholeRow ? static_cast<int>(i) + 1 : 0}].push_back(i);

    int across = 0;
    int visual = 0;
    for (auto& [key, members] : rows) {
        std::stable_sort(members.begin(), members.end(),
                         [&](size_t a, size_t b) { return entries[a].offset < entries[b].offset; });
        int thick = 0;
        for (size_t i : members) thick = std::max(thick, entries[i].thickness);
        int cursor = 0;
        for (size_t i : members) {
            const DockEntry& e = entries[i];
            int length = e.wholeRow ? std::max(extent, e.length) : e.length;
            // With extent 100, a bar of length 30 at offset 90 is pulled back to 70; if earlier
            // bars end at 80 it starts there and overruns the extent.
            int pos = e.wholeRow ? 0 : std::max(e.offset, cursor);
            // Pull back towards the row start so later bars still fit, never over earlier ones.
            if (!e.wholeRow && pos + length > extent) pos = std::max(cursor, extent - length);
            QRect r =
                vertical ? QRect(across, pos, thick, length) : QRect(pos, across, length, thick);
            out.placements[i] = {e.bar, visual, r};
            cursor = pos + length;
        }
        across += thick;
        ++visual;
    }
    out.thickness = across;
    out.rowCount = visual;
    return out;
}

std::vector<std::pair<BarId, int>> ArrangeRow(std::vector<RowMember> others, BarId dragged,
                                              int length, int offset) {
    std::stable_sort(others.begin(), others.end(),
                     [](const RowMember& a, const RowMember& b) { return a.pos < b.pos; });
    std::vector<std::pair<BarId, int>> out;
    int end = 0;
    bool placed = false;
    for (const RowMember& m : others) {
        // The dragged bar goes before the first bar whose middle lies past offset. Bars at 0 and
        // 40, each 40 long, with a 30-long bar dragged to 25, give 0, 40 for the dragged one and
        // 70.
        if (!placed && m.pos + m.length / 2 > offset) {
            offset = std::max(offset, end);
            out.emplace_back(dragged, offset);
            end = offset + length;
            placed = true;
        }
        // Bars ahead of the dragged one keep their positions; later ones move only as far as
        // needed.
        const int at = placed ? std::max(m.pos, end) : m.pos;
        out.emplace_back(m.bar, at);
        end = std::max(end, at + m.length);
    }
    if (!placed) out.emplace_back(dragged, std::max(offset, end));
    return out;
}

}  // namespace qev::bars
