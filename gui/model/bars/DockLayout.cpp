#include "gui/model/bars/DockLayout.h"

#include <algorithm>
#include <map>

namespace qev::bars {

DockLayoutResult LayoutDock(const std::vector<DockEntry>& entries, int extent, bool vertical) {
    DockLayoutResult out;
    out.placements.resize(entries.size());

    // Visual rows: one per distinct row value, but a whole-row bar always stands alone.
    std::map<std::pair<int, int>, std::vector<size_t>> rows;  // (row value, split) -> entries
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

}  // namespace qev::bars
