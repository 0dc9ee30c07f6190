// The four dock splitters of a document window ("LeftSplitter", "TopSplitter", "RightSplitter",
// "BottomSplitter"): 4-pixel strips on the centre side of the dock sites. A splitter shows while
// a panel frame is docked at its side (unpinned frames do not count), and the bar host keeps its
// room free. Dragging one draws a patterned line where it would go; releasing the button gives
// the dock site its new extent (DockControl::SetExtent), which the frames docked there follow
// and write into their layouts. The rule of the drag is DragDockSplitter.
#pragma once

#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>

#include "gui/model/docking/DockSplitters.h"

namespace qev {

namespace bars {
class BarHost;
}

class TDockSplitter;

class TDockSplitters {
public:
    // window: the document window the splitters and the host's dock sites belong to.
    TDockSplitters(QWidget& window, bars::BarHost& host);
    ~TDockSplitters();
    TDockSplitters(const TDockSplitters&) = delete;
    TDockSplitters& operator=(const TDockSplitters&) = delete;

    // Which sites (by layout code: Left, Top, Right, Bottom) show their splitter; the host keeps
    // their room from its next layout on.
    void SetVisibleSites(const std::array<bool, 4>& visible);
    // Puts the visible splitters beside their dock sites, once the sites are laid out.
    void Place();
    [[nodiscard]] QWidget* Splitter(std::int32_t site) const;
    // The patterned line of the drag in progress, nullptr when none.
    [[nodiscard]] QWidget* DragLine() const;

private:
    friend class TDockSplitter;
    // The drag as it starts from a press at a point of the window; none when the site has no
    // dock control.
    [[nodiscard]] std::optional<docking::DockSplitterDrag> BeginDrag(std::int32_t site,
                                                                     QPoint press) const;
    void ShowLine(const TLayoutRect& line);
    void HideLine();
    void Resize(std::int32_t site, int extent);

    QPointer<QWidget> window_;
    QPointer<bars::BarHost> host_;
    std::array<QPointer<TDockSplitter>, 4> splitters_;
    QPointer<QWidget> line_;
    std::array<bool, 4> visible_{};
};

}  // namespace qev
