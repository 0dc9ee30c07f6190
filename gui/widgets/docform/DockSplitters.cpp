/*
 * Turns mouse drags on thin strips beside the occupied dock sites into new extents for those
 * sites. SetVisibleSites records which sides take part and reserves their gaps in the bar host;
 * Place has to follow once the host has laid out its sites, because it reads their geometry. A
 * press takes a snapshot through BeginDrag, moves only shift the patterned line, and the release
 * hands the computed extent to Resize. Window, host, strips and line are held through QPointer, so
 * the methods can test whether each still exists.
 */
#include "gui/widgets/docform/DockSplitters.h"

#include <QMouseEvent>
#include <QPainter>

#include "gui/model/bars/BarTypes.h"
#include "gui/widgets/bars/BarHost.h"
#include "gui/widgets/bars/DockControl.h"
#include "rtl/SysColors.h"
#include "rtl/draw/Rt_Draw.h"

namespace qev {

namespace {

// The right and bottom edges lie one past the last pixel, unlike QRect::right() and bottom(). A
// rectangle at left 10 with width 4 gives right 14, where QRect::right() says 13; ToQRect relies
// on this to get the width back by subtraction.
TLayoutRect ToLayoutRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

QRect ToQRect(const TLayoutRect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

bars::DockingStyle StyleOfSite(std::int32_t site) {
    return bars::DockingStyleFromInt(DockSiteToDockingStyle(site));
}

bool Across(std::int32_t site) { return site == dsLeft || site == dsRight; }

// Indexed by site code, so the order must stay that of dsLeft to dsBottom.
constexpr const char* kNames[] = {"LeftSplitter", "TopSplitter", "RightSplitter", "BottomSplitter"};

// The line a dragged splitter leaves on the window: every other pixel dark.
class SplitterLine final : public QWidget {
public:
    explicit SplitterLine(QWidget* parent) : QWidget(parent) {
        setObjectName("DockSplitterLine");
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QBrush(ToQColor(cl3DDkShadow), Qt::Dense4Pattern));
    }
};

}  // namespace

class TDockSplitter final : public QWidget {
public:
    TDockSplitter(TDockSplitters& owner, std::int32_t site, QWidget& window)
        : QWidget(&window), owner_(owner), site_(site) {
        setObjectName(kNames[site]);
        setCursor(Across(site) ? Qt::SplitHCursor : Qt::SplitVCursor);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), ToQColor(clBtnFace)); }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton || !parentWidget()) return;
        drag_ = owner_.BeginDrag(site_, PointOf(e));
        // The press point also serves as the current point, so the line appears at once, before
        // the mouse has moved.
        if (drag_) owner_.ShowLine(docking::DragDockSplitter(*drag_, drag_->press).line);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!drag_) return;
        if (!(e->buttons() & Qt::LeftButton)) {
            // The release went elsewhere: nothing changes.
            Cancel();
            return;
        }
        owner_.ShowLine(docking::DragDockSplitter(*drag_, PointOf(e)).line);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (!drag_ || e->button() != Qt::LeftButton) return;
        const docking::DockSplitterMove m = docking::DragDockSplitter(*drag_, PointOf(e));
        // Cancel empties drag_, so the move is computed and the drag copied before it runs. The
        // line is therefore gone before the site is resized.
        const docking::DockSplitterDrag drag = *drag_;
        Cancel();
        if (m.extent != drag.startExtent) owner_.Resize(site_, m.extent);
    }
    // Place hides a strip whose site lost its dock or its frame; a drag still running on it is
    // dropped without a resize.
    void hideEvent(QHideEvent*) override { Cancel(); }

private:
    QPoint PointOf(QMouseEvent* e) const {
        // Points are taken in window coordinates, the same ones the strip's geometry uses in
        // BeginDrag.
        return parentWidget()->mapFromGlobal(e->globalPosition().toPoint());
    }
    void Cancel() {
        drag_.reset();
        owner_.HideLine();
    }

    TDockSplitters& owner_;
    std::int32_t site_;
    std::optional<docking::DockSplitterDrag> drag_;
};

TDockSplitters::TDockSplitters(QWidget& window, bars::BarHost& host)
    : window_(&window), host_(&host) {
    for (std::int32_t site = dsLeft; site <= dsBottom; ++site)
        splitters_[site] = new TDockSplitter(*this, site, window);
}

TDockSplitters::~TDockSplitters() {
    // The strips are children of the window. If it destroyed them first, the pointers are null and
    // the delete does nothing.
    for (auto& s : splitters_) delete s.data();
    delete line_.data();
}

QWidget* TDockSplitters::Splitter(std::int32_t site) const {
    return site >= dsLeft && site <= dsBottom ? splitters_[site].data() : nullptr;
}

QWidget* TDockSplitters::DragLine() const {
    return line_ && line_->isVisible() ? line_.data() : nullptr;
}

void TDockSplitters::SetVisibleSites(const std::array<bool, 4>& visible) {
    visible_ = visible;
    if (!host_) return;
    const int k = docking::kDockSplitterThickness;
    // QMargins takes left, top, right, bottom: with only the left and bottom sites visible the
    // gaps are (k, 0, 0, k).
    host_->SetSplitterGaps(QMargins(visible[dsLeft] ? k : 0, visible[dsTop] ? k : 0,
                                    visible[dsRight] ? k : 0, visible[dsBottom] ? k : 0));
}

void TDockSplitters::Place() {
    if (!host_) return;
    const TLayoutRect area = ToLayoutRect(host_->DockArea());
    for (std::int32_t site = dsLeft; site <= dsBottom; ++site) {
        TDockSplitter* s = splitters_[site];
        bars::DockControl* dock = host_->Dock(StyleOfSite(site));
        if (!s) continue;
        if (!visible_[site] || !dock) {
            s->hide();
            continue;
        }
        s->setGeometry(
            ToQRect(docking::DockSplitterRect(site, ToLayoutRect(dock->geometry()), area)));
        s->show();
        s->raise();
    }
}

std::optional<docking::DockSplitterDrag> TDockSplitters::BeginDrag(std::int32_t site,
                                                                   QPoint press) const {
    bars::DockControl* dock = host_ ? host_->Dock(StyleOfSite(site)) : nullptr;
    TDockSplitter* s = splitters_[site];
    if (!dock || !s) return std::nullopt;
    const QRect central = host_->CentralRect();
    docking::DockSplitterDrag d;
    d.site = site;
    d.splitter = ToLayoutRect(s->geometry());
    // The extents are frozen at the press, and DragDockSplitter works from this snapshot at every
    // move. Left and right sites are measured by width, top and bottom by height.
    d.startExtent = Across(site) ? dock->width() : dock->height();
    d.centralExtent = Across(site) ? central.width() : central.height();
    d.press = press;
    return d;
}

void TDockSplitters::ShowLine(const TLayoutRect& line) {
    if (!window_) return;
    // Created at the first drag and then reused, hidden between drags.
    if (!line_) line_ = new SplitterLine(window_);
    line_->setGeometry(ToQRect(line));
    line_->show();
    line_->raise();
}

void TDockSplitters::HideLine() {
    if (line_) line_->hide();
}

void TDockSplitters::Resize(std::int32_t site, int extent) {
    // The dock is looked up again here, since it may have gone since the press.
    if (bars::DockControl* dock = host_ ? host_->Dock(StyleOfSite(site)) : nullptr)
        dock->SetExtent(extent);
}

}  // namespace qev
