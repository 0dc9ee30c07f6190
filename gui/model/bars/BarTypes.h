// Small shared types of the bar model: ids, docking styles and item tags.
#pragma once

#include <QString>
#include <QtGlobal>

namespace qev::bars {

// Ids are unique within one bar manager and never reused, so a stale id finds nothing.
using BarId = quint32;
using ItemId = quint32;
using LinkId = quint32;

// Docking styles of bars: the numbering stored in layouts as the bar side of a dock site.
enum class DockingStyle : int { None = 0, Left = 1, Top = 2, Right = 3, Bottom = 4 };

[[nodiscard]] inline bool IsDocked(DockingStyle s) { return s != DockingStyle::None; }
[[nodiscard]] inline bool IsVerticalDock(DockingStyle s) {
    return s == DockingStyle::Left || s == DockingStyle::Right;
}
// Any value outside 0-4 is floating.
[[nodiscard]] inline DockingStyle DockingStyleFromInt(int v) {
    return v >= 1 && v <= 4 ? static_cast<DockingStyle>(v) : DockingStyle::None;
}

// What an item stands for. Items never point at resource objects: they name them, so a
// resource that goes away leaves a tag that simply finds nothing.
enum class TagKind : int { None = 0, Node, Launcher, Tree };

struct ItemTag {
    TagKind kind = TagKind::None;
    QString id;          // resource ID text (launcher ID, tree ID)
    quint64 handle = 0;  // resource-model handle of a node, 0 when unused

    [[nodiscard]] bool IsEmpty() const { return kind == TagKind::None; }
    friend bool operator==(const ItemTag&, const ItemTag&) = default;
};

// Which list of links a container is: a bar's, a sub-item's (drop-down) or a pop-up menu's.
enum class LinksOwnerKind : int { Bar, SubItem, PopupMenu };

}  // namespace qev::bars
