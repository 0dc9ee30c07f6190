// What a panel frame does for panel drags: its pop-ups closed around them, the tab insertion
// index under the pointer with the tab strip scrolling near its ends, and where the insertion
// marker points.
#include <algorithm>

#include "controls/tabs/XPTabSet.h"
#include "gui/model/docking/TabAutoScroll.h"
#include "gui/widgets/panels/PanelFrame.h"

namespace qev {

namespace {

// The frame's tab strip as the drag's auto-scroll sees it.
class TabStripScroll final : public docking::ScrollableTabs {
public:
    explicit TabStripScroll(TXPTabSet& tabs) : tabs_(tabs) {}
    int TabCount() const override { return tabs_.Tabs().Count(); }
    int FirstVisibleTab() const override { return tabs_.FirstVisibleTab(); }
    int TabEnd(int index) const override {
        const QRect r = tabs_.GetTabRect(index);
        return r.left() + r.width();
    }
    void ScrollTabs(int delta) override { tabs_.ScrollTabs(delta); }

private:
    TXPTabSet& tabs_;
};

}  // namespace

void TPanelFrame::PrepareForDrag() {
    tabsArmed_ = false;
    if (strip_) strip_->PrepareForDrag();
}

void TPanelFrame::FinishDrag() {
    if (strip_) strip_->FinishDrag();
}

int TPanelFrame::InsertionIndexAt(QPoint screen) {
    if (unpinned_) return strip_->InsertionIndexAt(mapFromGlobal(screen));
    const QPoint at = tabs_->mapFromGlobal(screen);
    TabStripScroll scroll(*tabs_);
    const docking::TabStripGeometry geometry{tabs_->ScrollButtonsWidth(), tabs_->width(),
                                             tabs_->height()};
    const bool inEndZone = docking::AutoScrollTabs(tabsArmed_, at.x(), at.y(), geometry, scroll);
    int index = tabs_->TabAtPos(at.x(), at.y());
    if (index < 0)
        index = tabs_->rect().contains(at) && at.x() < tabs_->ScrollButtonsWidth()
                    ? std::max(0, tabs_->FirstVisibleTab() - 1)
                    : PageCount();
    // In an end zone the strip has moved as far as it should for this entry.
    if (!inEndZone) docking::ScrollTabIntoView(index, width(), scroll);
    return index;
}

QPoint TPanelFrame::InsertionPoint(int index) const {
    if (unpinned_) return mapToGlobal(strip_->InsertionPoint(index));
    int x = 0;
    if (index >= 0 && index < PageCount())
        x = tabs_->GetTabRect(index).left() + 4;
    else if (PageCount() > 0)
        x = tabs_->GetTabRect(PageCount() - 1).right() + 1 - 2;
    return tabs_->mapToGlobal(QPoint(x, 12));
}

QString TPanelFrame::TabStripText() const {
    const auto rect = [](const QRect& r) {
        return QString("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    QString text = "strip=" + rect(QRect(tabs_->mapToGlobal(QPoint(0, 0)), tabs_->size())) +
                   QString(";first=%1").arg(tabs_->FirstVisibleTab());
    for (int i = 0; i < tabs_->Tabs().Count(); ++i) {
        const QRect r = tabs_->GetTabRect(i);
        text += ";" + tabs_->Tabs().Strings(i) + "=";
        if (!r.isEmpty()) text += rect(QRect(tabs_->mapToGlobal(r.topLeft()), r.size()));
    }
    return text;
}

}  // namespace qev
