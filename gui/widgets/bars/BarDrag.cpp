/*
 * Drags one bar under the pointer by changing the model at each step. The constructor records how
 * the bar is held and how the bars stood; Run replays the moves made before the drag began, then
 * hands control to a modal tracker whose callbacks end in MoveTo. MoveTo looks up the drop target
 * for the position and Apply writes it to the model and has the host redraw. While Run is at work,
 * the host's barDragging_ flag holds back its posted syncs, so Apply and the end of Run bring the
 * windows up to date themselves.
 */
#include "gui/widgets/bars/BarDrag.h"

#include "gui/widgets/bars/BarControl.h"
#include "gui/widgets/bars/BarHost.h"
#include "gui/widgets/bars/DockControl.h"
#include "gui/model/bars/BarManager.h"
#include "gui/model/bars/DockLayout.h"
#include "platform/modal/ModalTracker.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace qev::bars {

namespace {

constexpr DockingStyle kSides[] = {DockingStyle::Left, DockingStyle::Top, DockingStyle::Right,
                                   DockingStyle::Bottom};
// Where the pointer holds a bar that leaves its dock site: near the start of the caption.
constexpr QPoint kFloatingGrab(8, 9);
// The pointer's place along a bar grabbed by its caption once the bar docks vertically.
constexpr int kVerticalGrab = 4;

QRect ScreenRect(const QWidget& w) { return QRect(w.mapToGlobal(QPoint(0, 0)), w.size()); }

// Ctrl held means "do not dock". A change of Ctrl alone asks for the target again at the same
// position, so the bar reacts without a move of the pointer.
class Tracking final : public TrackClient {
public:
    explicit Tracking(BarDrag& drag) : drag_(drag) {}
    void Moved(QPoint screen, Qt::KeyboardModifiers modifiers) override {
        drag_.MoveTo(screen, modifiers & Qt::ControlModifier);
    }
    void CtrlChanged(QPoint screen, Qt::KeyboardModifiers modifiers) override {
        drag_.MoveTo(screen, modifiers & Qt::ControlModifier);
    }

private:
    BarDrag& drag_;
};

}  // namespace

// Built afresh from the live widgets on each call, since every applied target can change the rows.
// A host without a window gives an empty world.
BarDragWorld DragWorldOf(const BarHost& host) {
    BarDragWorld world;
    QWidget* window = host.Window();
    if (!window) return world;
    const QRect area = host.DockArea();
    world.area = QRect(window->mapToGlobal(area.topLeft()), area.size());
    for (DockingStyle side : kSides) {
        DockControl* dock = host.Dock(side);
        if (!dock) continue;
        DockSiteShape site;
        site.style = side;
        site.rect = QRect(window->mapToGlobal(dock->geometry().topLeft()), dock->size());
        const bool vertical = IsVerticalDock(side);
        for (Bar* bar : host.Manager().Bars()) {
            BarControl* c = host.ControlOf(bar->Id());
            if (!c || !bar->Visible() || bar->Docking() != side || c->isWindow()) continue;
            const QRect r = ScreenRect(*c);
            DockRowBand band;
            band.row = bar->Row();
            // QRect's right() and bottom() lie inside the rectangle, so the added 1 makes the band
            // half-open: a row at y 100 that is 24 high runs from 100 to 124.
            band.from = vertical ? r.left() : r.top();
            band.to = vertical ? r.right() + 1 : r.bottom() + 1;
            band.wholeRow = host.TakesWholeRow(*bar, side);
            // Bars that start at the same edge share a row. Two of them at y 100, 24 and 26 high,
            // merge into one band from 100 to 126, which takes the whole row if either does.
            auto same = std::find_if(site.rows.begin(), site.rows.end(),
                                     [&](const DockRowBand& b) { return b.from == band.from; });
            if (same == site.rows.end()) {
                site.rows.push_back(band);
            } else {
                same->to = std::max(same->to, band.to);
                same->wholeRow = same->wholeRow || band.wholeRow;
            }
        }
        std::sort(site.rows.begin(), site.rows.end(),
                  [](const DockRowBand& a, const DockRowBand& b) { return a.from < b.from; });
        world.sites.push_back(std::move(site));
    }
    return world;
}

// If the bar or its window is missing, grab_, saved_ and starts_ keep their defaults.
BarDrag::BarDrag(BarHost& host, BarId bar, QPoint start) : host_(host), bar_(bar), start_(start) {
    Bar* b = host_.Manager().FindBar(bar_);
    BarControl* c = host_.ControlOf(bar_);
    if (!b || !c) return;
    const QPoint in = start - ScreenRect(*c).topLeft();
    if (!IsDocked(b->Docking())) {
        grab_.alongHorizontal = in.x();
        grab_.alongVertical = kVerticalGrab;
        grab_.floating = in;
    } else {
        // A docked bar keeps its distance along the row on both axes: held 30 pixels from its
        // start in a top dock, it is held 30 from its start in a left one too.
        const int along = IsVerticalDock(b->Docking()) ? in.y() : in.x();
        grab_.alongHorizontal = grab_.alongVertical = along;
        grab_.floating = kFloatingGrab;
    }
    grab_.wholeRow = b->IsMainMenu();
    saved_ = {b->Docking(),   b->DockedDocking(), b->Row(),      b->DockedLeft(),
              b->DockedTop(), b->FloatLeft(),     b->FloatTop(), b->FloatClientWidth()};
    // All bars are recorded, as docking one can shift others. The position is relative to the dock
    // site and stays 0 for floating bars and those with no window.
    for (Bar* other : host_.Manager().Bars()) {
        Start at{other->Row(), other->DockedLeft(), other->DockedTop(), other->Docking(), 0};
        if (BarControl* oc = host_.ControlOf(other->Id()); oc && IsDocked(other->Docking()))
            at.pos = IsVerticalDock(other->Docking()) ? oc->y() : oc->x();
        starts_[other->Id()] = at;
    }
}

// Does nothing when the window is not visible, another modal tracker is active or the bar no
// longer exists.
void BarDrag::Run(const EarlyPointer& early) {
    QWidget* window = host_.Window();
    if (!window || !window->isVisible() || ModalTracker::Active() || !host_.Manager().FindBar(bar_))
        return;
    if (!early.moves.empty() || early.released) {
        host_.barDragging_ = true;
        const QPointer<BarHost> alive(&host_);
        for (const EarlyPointer::Move& m : early.moves) {
            MoveTo(m.screen, m.ctrl);
            // host_ is a plain reference, so once the host is gone nothing of it may be touched,
            // not even the flag.
            if (!alive) return;
        }
        host_.barDragging_ = false;
        if (early.released) {
            // Makes up for the syncs skipped while the flag was set.
            host_.Sync();
            return;
        }
    }
    Tracking tracking(*this);
    ModalTracker tracker;
    host_.barDragging_ = true;
    // The window, and the host with it, may be closed while the loop runs.
    const QPointer<BarHost> alive(&host_);
    const TrackResult r = tracker.Run(*window, tracking, start_, window);
    if (!alive || r.end == TrackEnd::OwnerGone) return;
    host_.barDragging_ = false;
    if (r.end == TrackEnd::Escape) Restore();
    host_.Sync();
}

void BarDrag::MoveTo(QPoint screen, bool noDock) {
    // The threshold counts only until the first real move. With a start distance of 10, an offset
    // of (6, 3) is ignored and (6, 4) starts the drag; after that, positions close to the start
    // count as well.
    if (!moved_ && (screen - start_).manhattanLength() < QApplication::startDragDistance()) return;
    if (!moved_ && ModalTracker::Active()) QGuiApplication::changeOverrideCursor(Qt::SizeAllCursor);
    moved_ = true;
    Bar* bar = host_.Manager().FindBar(bar_);
    if (!bar) return;
    // One bit per side, at the style's number, worked out anew for each position.
    grab_.dockableSides = 0;
    for (DockingStyle side : kSides)
        if (host_.Manager().CanDock(*bar, side)) grab_.dockableSides |= 1 << int(side);
    const BarDropTarget target = FindBarDropTarget(DragWorldOf(host_), grab_, screen, noDock);
    // An unchanged target is not applied again, which spares a rebuild of the bars for each pixel
    // of movement.
    if (hasLast_ && target == last_) return;
    last_ = target;
    hasLast_ = true;
    Apply(*bar, target);
}

void BarDrag::Apply(Bar& bar, const BarDropTarget& t) {
    BarManager& m = host_.Manager();
    BarControl* c = host_.ControlOf(bar.Id());
    if (!IsDocked(t.style)) {
        // Read before FloatBar changes it: leaving a dock needs a new kind of window and so a full
        // sync, while a bar that already floats is just moved.
        const bool wasDocked = IsDocked(bar.Docking());
        m.BeginUpdate();
        // A bar that leaves its dock floats at the width its items take on one line.
        if (wasDocked && c) bar.SetFloatClientWidth(c->NaturalClientWidth());
        m.FloatBar(bar, t.floatPos);
        m.EndUpdate();
        if (wasDocked || !c)
            host_.Sync();
        else
            c->ApplyFloatingGeometry();
        return;
    }
    // Compared before DockBarAt updates the bar. Within the same row only offsets change, so a new
    // layout is enough.
    const bool sameRow = bar.Docking() == t.style && bar.Row() == t.row && !t.newRow;
    m.BeginUpdate();
    const bool docked = m.DockBarAt(bar, t.style, t.row, t.newRow, t.offset);
    if (docked && !t.newRow) ArrangeJoinedRow(bar);
    m.EndUpdate();
    if (!docked) return;
    if (sameRow)
        host_.LayoutDocks();
    else
        host_.Sync();
}

// Runs after DockBarAt, because it reads the side and row the bar has just been given. A bar alone
// in its row keeps the offset from there.
void BarDrag::ArrangeJoinedRow(Bar& bar) {
    const DockingStyle side = bar.Docking();
    const bool vertical = IsVerticalDock(side);
    std::vector<RowMember> others;
    for (Bar* other : host_.Manager().Bars()) {
        if (other == &bar || !other->Visible() || other->Docking() != side ||
            other->Row() != bar.Row() || host_.TakesWholeRow(*other, side))
            continue;
        BarControl* oc = host_.ControlOf(other->Id());
        if (!oc) continue;
        // Bars the dragged one pushed along go back towards where they stood.
        auto it = starts_.find(other->Id());
        // A neighbour pushed from 120 to 180 enters the calculation at 120 again, so pushes do not
        // add up from move to move. One that began on another side has no such position and counts
        // from where it is now.
        const int pos = it != starts_.end() && it->second.side == side
                            ? it->second.pos
                            : (vertical ? oc->y() : oc->x());
        const QSize size = oc->SizeFor(int(side));
        others.push_back({other->Id(), pos, size.width()});
    }
    if (others.empty()) return;
    BarControl* c = host_.ControlOf(bar.Id());
    const int length = c ? c->SizeFor(int(side)).width() : 0;
    for (auto [id, offset] : ArrangeRow(others, bar.Id(), length, bar.DockedOffset())) {
        Bar* b = host_.Manager().FindBar(id);
        if (!b) continue;
        if (vertical)
            b->SetDockedTop(offset);
        else
            b->SetDockedLeft(offset);
    }
}

// Bars are found by id, so one removed during the drag is skipped.
void BarDrag::Restore() {
    BarManager& m = host_.Manager();
    Bar* bar = m.FindBar(bar_);
    if (!bar) return;
    m.BeginUpdate();
    for (const auto& [id, at] : starts_)
        if (Bar* b = m.FindBar(id)) {
            b->SetRow(at.row);
            b->SetDockedLeft(at.dockedLeft);
            b->SetDockedTop(at.dockedTop);
        }
    // The docked side goes in first and the style at the press last, so a bar that was floating
    // ends up floating.
    bar->SetDocking(saved_.docked);
    bar->SetDocking(saved_.docking);
    bar->SetDockedLeft(saved_.dockedLeft);
    bar->SetDockedTop(saved_.dockedTop);
    bar->SetFloatLeft(saved_.floatLeft);
    bar->SetFloatTop(saved_.floatTop);
    bar->SetFloatClientWidth(saved_.floatWidth);
    m.EndUpdate();
}

}  // namespace qev::bars
