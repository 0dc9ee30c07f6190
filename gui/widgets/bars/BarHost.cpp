/*
 * Keeps the bar windows and the four dock sites of one main window in step with the bar model.
 * Model changes post a Sync, which creates, reuses or retires one BarControl per bar and ends in
 * LayoutDocks, where docks, docked bars and floating bars get their places. User actions come in
 * through the drag, menu and drop-down methods, which work on the model by id and leave the
 * windows to the next sync. The flags dragging_ and barDragging_ hold syncs back while a modal
 * drag runs, and whoever sets them has to sync afterwards.
 */
#include "gui/widgets/bars/BarHost.h"

#include "gui/widgets/bars/BarControl.h"
#include "gui/widgets/bars/BarDrag.h"
#include "gui/widgets/bars/BarMenu.h"
#include "gui/widgets/bars/BarRegistry.h"
#include "gui/widgets/bars/DockControl.h"
#include "gui/widgets/bars/LinkButton.h"
#include "gui/widgets/bars/MenuKeys.h"
#include "gui/model/bars/DockLayout.h"
#include "gui/model/bars/PopupMenu.h"
#include "platform/keys/KeyTranslation.h"
#include "platform/modal/ModalTracker.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

namespace qev::bars {

namespace {

constexpr int kVkF1 = 0x70;
constexpr DockingStyle kSides[] = {DockingStyle::Left, DockingStyle::Top, DockingStyle::Right,
                                   DockingStyle::Bottom};

QRect ScreenRectOf(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

}  // namespace

BarHost::BarHost(BarManager& manager, QWidget& window, BarHostHooks hooks)
    : QObject(&window),
      manager_(manager),
      window_(&window),
      hooks_(std::move(hooks)),
      customizer_(manager),
      menuKeys_(new MenuKeys(*this)) {
    // The docks must exist before the first Sync, which makes them the parents of docked bars.
    for (DockingStyle s : kSides) docks_[s] = new DockControl(*this, s, &window);
    docks_[DockingStyle::Left]->setObjectName("LeftDock");
    docks_[DockingStyle::Top]->setObjectName("TopDock");
    docks_[DockingStyle::Right]->setObjectName("RightDock");
    docks_[DockingStyle::Bottom]->setObjectName("BottomDock");
    connect(&manager_, &BarManager::Changed, this, &BarHost::ScheduleSync);
    connect(&manager_, &BarManager::CustomizingChanged, this, [this](bool on) {
        if (!on) CloseCustomizeDropDowns();
    });
    // The filter brings in the window's resize and show events, and F1.
    window.installEventFilter(this);
    Sync();
}

BarHost::~BarHost() {
    CloseCustomizeDropDowns();
    // Bar windows go first, so hosted controls are handed back before the window dies.
    for (auto& [id, c] : controls_) delete c.data();
    for (auto& [s, d] : docks_) delete d.data();
}

void BarHost::SetBarFont(const QFont& font) {
    font_ = font;
    for (auto& [id, c] : controls_)
        if (c) c->setFont(font);
    for (auto& d : dropDowns_)
        if (d) d->setFont(font);
    ScheduleSync();
}

// From the first call on, the area no longer follows the window's size, so the caller has to set
// it again whenever the window is resized.
void BarHost::SetDockArea(const QRect& area) {
    dockArea_ = area;
    dockAreaSet_ = true;
    LayoutDocks();
}

DockControl* BarHost::Dock(DockingStyle style) const {
    auto it = docks_.find(style);
    return it == docks_.end() ? nullptr : it->second.data();
}

BarControl* BarHost::ControlOf(BarId bar) const {
    auto it = controls_.find(bar);
    return it == controls_.end() ? nullptr : it->second.data();
}

// Bar windows are searched before the customising drop-downs, and the first control found is the
// answer.
QWidget* BarHost::ControlOfLink(LinkId link) const {
    for (auto& [id, c] : controls_)
        if (c)
            if (QWidget* w = c->LinkWidget(link)) return w;
    for (auto& d : dropDowns_)
        if (d)
            if (QWidget* w = d->LinkWidget(link)) return w;
    return nullptr;
}

// Climbs from the widget towards its window. A button in a docked bar meets the bar before the
// dock and so counts as BarWindow. The climb ends at the first window, so a floating bar's owner
// is not considered.
BarHost::Role BarHost::RoleOf(const QWidget* widget) const {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        for (auto& [id, c] : controls_)
            if (c.data() == w) return Role::BarWindow;
        for (auto& [s, d] : docks_)
            if (d.data() == w) return Role::DockSite;
        if (w->isWindow()) break;
    }
    return Role::None;
}

QRect BarHost::DockArea() const {
    return dockAreaSet_ ? dockArea_ : (window_ ? window_->rect() : QRect());
}

// What the docks and gaps leave over. An 800 by 600 area without gaps, with a top dock 50 high and
// a left one 30 wide, leaves 770 by 550 at (30, 50). It reads the docks' present sizes, so it is
// current only after LayoutDocks.
QRect BarHost::CentralRect() const {
    const QRect area = DockArea();
    QRect r = area.marginsRemoved(gaps_);
    if (auto* d = Dock(DockingStyle::Top)) r.setTop(r.top() + d->height());
    if (auto* d = Dock(DockingStyle::Bottom)) r.setBottom(r.bottom() - d->height());
    if (auto* d = Dock(DockingStyle::Left)) r.setLeft(r.left() + d->width());
    if (auto* d = Dock(DockingStyle::Right)) r.setRight(r.right() - d->width());
    return r;
}

// Many changes in a row lead to one Sync: the first posts it and the others return until it has
// run. The timer is tied to this object and does not fire once the host is gone.
void BarHost::ScheduleSync() {
    if (syncPosted_) return;
    syncPosted_ = true;
    QTimer::singleShot(0, this, [this] {
        syncPosted_ = false;
        // Skipped, not postponed, during a drag; the drag syncs when it ends.
        if (!dragging_ && !barDragging_) Sync();
    });
}

// Does nothing during a customising drag, so that the widgets under it are not rebuilt.
void BarHost::Sync() {
    if (!window_ || dragging_) return;
    std::map<BarId, QPointer<BarControl>> kept;
    for (Bar* bar : manager_.Bars()) {
        auto it = controls_.find(bar->Id());
        BarControl* c = it == controls_.end() ? nullptr : it->second.data();
        // Each bar of the model takes its entry out, so what is left in controls_ after the loop
        // belongs to bars that no longer exist.
        if (it != controls_.end()) controls_.erase(it);
        const bool floating = !IsDocked(bar->Docking());
        if (!bar->Visible()) {
            // A hidden docked bar loses its window; a hidden floating one is only hidden.
            if (c && !floating) {
                c->Retire();
                c = nullptr;
            }
            if (c) {
                c->hide();
                kept[bar->Id()] = c;
            }
            continue;
        }
        // Changing between docked and floating takes a new window, while a move from one dock to
        // another keeps it and changes the parent.
        if (c && c->isWindow() != floating) {
            c->Retire();
            c = nullptr;
        }
        if (!c) {
            if (floating) {
                c = new BarControl(*this, bar->Id(), window_);
                c->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
                c->setAttribute(Qt::WA_ShowWithoutActivating);
                // Key presses in a floating window do not pass through the main window, so it
                // needs the filter itself for F1.
                c->installEventFilter(this);
            } else {
                c = new BarControl(*this, bar->Id(), Dock(bar->Docking()));
            }
        } else if (!floating && c->parentWidget() != Dock(bar->Docking())) {
            // Qt hides a widget when its parent changes; LayoutDocks shows it again at the end.
            c->setParent(Dock(bar->Docking()));
        }
        // Named like the bar, and a floating one titled with its caption, so that tools and the
        // window system can tell the bar windows apart.
        c->setObjectName(bar->Name());
        if (floating) c->setWindowTitle(bar->Caption());
        c->Rebuild();
        kept[bar->Id()] = c;
    }
    for (auto& [id, c] : controls_)  // bars that are gone
        if (c) c->Retire();
    // Has to come before LayoutDocks, which finds the windows through controls_.
    controls_ = std::move(kept);
    for (auto& d : dropDowns_)
        if (d) {
            // A drop-down whose sub-item is gone has no links left to show.
            if (d->Links())
                d->Rebuild();
            else
                d->Retire();
        }
    LayoutDocks();
}

// Lays out top and bottom first over the full width, then left and right in the height between
// them. It changes no bar in the model, so it may be repeated at will.
void BarHost::LayoutDocks() {
    if (!window_) return;
    const QRect area = DockArea();
    std::map<DockingStyle, DockLayoutResult> results;
    std::map<DockingStyle, std::vector<BarControl*>> members;
    auto layOut = [&](DockingStyle side, int extent) {
        std::vector<DockEntry> entries;
        for (Bar* bar : manager_.Bars()) {
            BarControl* c = ControlOf(bar->Id());
            if (!c || !bar->Visible() || bar->Docking() != side) continue;
            const QSize s = c->SizeFor(int(side));
            DockEntry e;
            e.bar = bar->Id();
            e.row = bar->Row();
            e.offset = bar->DockedOffset();
            e.wholeRow = TakesWholeRow(*bar, side);
            // A width of 0 from SizeFor stands for the whole row and is replaced by the dock's
            // full length.
            e.length = s.width() == 0 ? extent : s.width();
            e.thickness = s.height();
            entries.push_back(e);
            // Entries and members grow in step, so that placement i can be given to member i
            // below.
            members[side].push_back(c);
        }
        results[side] = LayoutDock(entries, extent, IsVerticalDock(side));
    };
    layOut(DockingStyle::Top, area.width());
    layOut(DockingStyle::Bottom, area.width());
    const int top = results[DockingStyle::Top].thickness,
              bottom = results[DockingStyle::Bottom].thickness;
    const int upper = top + gaps_.top();
    // For a height of 600, a top dock of 50, a bottom one of 24 and gaps of 2 above and below,
    // upper is 52 and middle 522. In a window too low for its docks it stays at 0 instead of going
    // negative.
    const int middle = std::max(0, area.height() - upper - bottom - gaps_.bottom());
    layOut(DockingStyle::Left, middle);
    layOut(DockingStyle::Right, middle);
    const int left = results[DockingStyle::Left].thickness,
              right = results[DockingStyle::Right].thickness;

    const std::map<DockingStyle, QRect> rects = {
        {DockingStyle::Top, QRect(area.left(), area.top(), area.width(), top)},
        {DockingStyle::Bottom,
         QRect(area.left(), area.top() + area.height() - bottom, area.width(), bottom)},
        {DockingStyle::Left, QRect(area.left(), area.top() + upper, left, middle)},
        {DockingStyle::Right,
         QRect(area.left() + area.width() - right, area.top() + upper, right, middle)},
    };
    bool changed = false;
    for (DockingStyle s : kSides) {
        DockControl* d = Dock(s);
        if (!d) continue;
        const QRect r = rects.at(s);
        // Compared before the geometry is set, or no change would ever be seen.
        changed |= d->geometry() != r;
        d->setGeometry(r);
        d->SetRowCount(results[s].rowCount);
        // A dock without bars has no thickness and is hidden.
        d->setVisible(!r.isEmpty());
        const auto& placed = results[s].placements;
        for (size_t i = 0; i < placed.size(); ++i) {
            BarControl* c = members[s][i];
            c->setGeometry(placed[i].rect);
            c->show();
        }
    }
    for (auto& [id, c] : controls_) {
        Bar* bar = manager_.FindBar(id);
        if (!c || !bar || !bar->Visible() || IsDocked(bar->Docking())) continue;
        c->ApplyFloatingGeometry();
        // Floating bars stay hidden until the main window is visible; its show event runs this
        // layout again and brings them up.
        if (window_->isVisible()) c->show();
    }
    // Sent after everything is placed, so that a listener can read the final CentralRect, and only
    // when a dock's rectangle has changed.
    if (changed) emit DocksChanged();
}

// A bar fills its row when its layout gives no length of its own or when either of its two
// settings asks for it.
bool BarHost::TakesWholeRow(const Bar& bar, DockingStyle side) const {
    const BarControl* c = ControlOf(bar.Id());
    return (c && c->SizeFor(int(side)).width() == 0) || bar.UseWholeRow() || bar.OneOnRow();
}

namespace {

// Keeps the left button's moves and release the application sees while it lives.
class EarlyPointerRecorder final : public QObject {
public:
    explicit EarlyPointerRecorder(QObject* parent) : QObject(parent) {
        qApp->installEventFilter(this);
    }
    EarlyPointer input;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Each event is seen by its window and its widget: taken once, from the widget.
        if (watched->isWidgetType() && !input.released) {
            if (event->type() == QEvent::MouseMove) {
                const auto* me = static_cast<QMouseEvent*>(event);
                // Moves without the left button do not belong to the drag.
                if (me->buttons() & Qt::LeftButton)
                    input.moves.push_back({me->globalPosition().toPoint(),
                                           (me->modifiers() & Qt::ControlModifier) != 0});
            } else if (event->type() == QEvent::MouseButtonRelease &&
                       static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                // Recording stops here, so later clicks and moves are not taken for part of the
                // gesture.
                input.released = true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void BarHost::BeginBarDrag(BarId bar, QPoint screen) {
    // A double click asks twice before the first drag has begun.
    if (manager_.IsCustomizing() || dragging_ || barDragging_ || barDragPending_) return;
    barDragPending_ = true;
    // The drag begins after the press is through; what the pointer does until then is kept.
    auto* early = new EarlyPointerRecorder(this);
    QTimer::singleShot(0, this, [this, bar, screen, early] {
        barDragPending_ = false;
        // Copied out so the recorder can be removed before Run, which may start an event loop of
        // its own and must not have its events recorded.
        const EarlyPointer input = early->input;
        delete early;
        BarDrag(*this, bar, screen).Run(input);
    });
}

// Takes outer bounds, while the model stores the client size of a floating bar: with borders of 2
// left and right, a width of 204 is stored as 200. For a docked bar only the window moves, and the
// next layout puts it back in its row. Answers false if the bar or its window does not exist.
bool BarHost::SetBarBounds(BarId id, const QRect& bounds) {
    BarControl* c = ControlOf(id);
    Bar* bar = manager_.FindBar(id);
    if (!c || !bar) return false;
    if (!IsDocked(bar->Docking())) {
        const QMargins m = BarBorder(*bar, DockingStyle::None);
        manager_.BeginUpdate();
        bar->SetFloatLeft(bounds.left());
        bar->SetFloatTop(bounds.top());
        bar->SetFloatClientWidth(bounds.width() - m.left() - m.right());
        bar->SetFloatClientHeight(bounds.height() - m.top() - m.bottom());
        manager_.EndUpdate();
    }
    c->setGeometry(bounds);
    return true;
}

// The link is looked up at the moment of the click, so an id whose link has gone, or a disabled
// item, does nothing.
void BarHost::ClickLink(LinkId link) {
    ItemLink* l = manager_.FindLink(link);
    BarItem* item = l ? l->Item() : nullptr;
    if (item && item->Enabled()) item->Click();
}

// While customising, the drop-down is a window that items can be dropped into; otherwise the menu
// tracking takes over.
void BarHost::OpenDropDown(LinkId link, QWidget& button) {
    if (manager_.IsCustomizing()) {
        OpenCustomizeDropDown(link);
        return;
    }
    (void)button;  // the drop-down opens beside the link's own control
    menuKeys_->Track(link, false);
}

// The chosen link is clicked after the menu has returned, and its id is passed on to the caller.
LinkId BarHost::Popup(PopupMenu& menu, QPoint screen) {
    const LinkId chosen = ExecLinksMenu(*this, menu.Links(), screen);
    if (chosen) ClickLink(chosen);
    return chosen;
}

void BarHost::ShowToolbarsMenu(BarId bar, QPoint screen) {
    if (!onShowToolbarsPopup) return;
    // The menu is filled anew by the handler each time and lives until Popup returns, so its links
    // still exist when the chosen one is clicked.
    PopupMenu menu(manager_);
    onShowToolbarsPopup(manager_.FindBar(bar), menu);
    Popup(menu, screen);
}

void BarHost::ShowCustomizeMenu(LinkId link, QPoint screen) {
    if (!manager_.IsCustomizing()) return;
    // The state is taken before the menu opens and decides which entries are enabled and whether
    // the group entry is checked.
    const CustomizeMenuState state = customizer_.MenuState(manager_.FindLink(link));
    QMenu menu;
    for (const CustomizeMenuEntry& e : CustomizeMenuEntries()) {
        QAction* a = menu.addAction(QString::fromLatin1(e.caption));
        a->setData(int(e.command));
        a->setEnabled(state.Enabled(e.command));
        if (e.command == CustomizeCommand::BeginGroup) {
            a->setCheckable(true);
            a->setChecked(state.beginGroupChecked);
        }
    }
    QAction* chosen = menu.exec(screen);
    if (!chosen) return;
    // The link may have gone while the menu was open.
    ItemLink* l = link ? manager_.FindLink(link) : nullptr;
    if (link && !l) return;
    // A null link gets here only when the menu was opened without one.
    customizer_.Run(static_cast<CustomizeCommand>(chosen->data().toInt()), l);
}

std::vector<BarControl*> BarHost::OpenDropDowns() const {
    std::vector<BarControl*> out;
    for (auto& d : dropDowns_)
        if (d && d->isVisible()) out.push_back(d.data());
    return out;
}

// The list runs from the outermost drop-down to the innermost and is closed from the end. With
// keep at 1 only the first entry stays.
void BarHost::CloseCustomizeDropDowns(size_t keep) {
    while (dropDowns_.size() > keep) {
        if (dropDowns_.back()) dropDowns_.back()->Retire();
        dropDowns_.pop_back();
    }
}

void BarHost::OpenCustomizeDropDown(LinkId link) {
    ItemLink* l = manager_.FindLink(link);
    auto* sub = l ? dynamic_cast<SubItem*>(l->Item()) : nullptr;
    QWidget* button = ControlOfLink(link);
    if (!sub || !button || !window_) return;
    // Keep the drop-downs up to the one holding the link; a second click closes its own.
    size_t keep = 0;
    // With A and B open and the link inside A, keep becomes 1, so B closes. A link on a bar
    // matches no drop-down and leaves keep at 0.
    for (size_t i = 0; i < dropDowns_.size(); ++i)
        if (dropDowns_[i] && dropDowns_[i]->Links() == &l->Container()) keep = i + 1;
    // Has to be worked out before the closing, which removes the entry it looks at.
    const bool wasOpen = keep < dropDowns_.size() && dropDowns_[keep] &&
                         dropDowns_[keep]->DropDownItem() == sub->Id();
    CloseCustomizeDropDowns(keep);
    if (wasOpen) return;
    BarControl* d = BarControl::ForDropDown(*this, sub->Id(), window_);
    auto* owner = qobject_cast<BarControl*>(button->parentWidget());
    // Below the button on a horizontal bar, to its right on a vertical one or in another
    // drop-down.
    const bool below = owner && !owner->Vertical();
    const QPoint at =
        button->mapToGlobal(below ? QPoint(0, button->height()) : QPoint(button->width(), 0));
    const QSize s = d->SizeFor(0);
    d->setGeometry(QRect(at, s));
    d->show();
    dropDowns_.emplace_back(d);
}

bool BarHost::RunCommandHelp(BarItem& item) const {
    return hooks_.commandHelp && hooks_.commandHelp(item);
}

// Finds where an item dropped at the point would go. An empty target, with no links, means that no
// bar takes it there.
BarHost::DropTarget BarHost::TargetAt(QPoint screen) const {
    DropTarget t;
    if (QWidget* cw = hooks_.customizationWindow ? hooks_.customizationWindow() : nullptr;
        cw && cw->isVisible() && ScreenRectOf(cw).contains(screen))
        return t;
    // Searched from front to back: drop-downs from the innermost out, then floating bars, then
    // docked ones. The first window with links under the point decides, even if it is a frame bar
    // that refuses the item.
    std::vector<BarControl*> order;
    for (auto it = dropDowns_.rbegin(); it != dropDowns_.rend(); ++it)
        if (*it && (*it)->isVisible()) order.push_back(it->data());
    for (auto& [id, c] : controls_)
        if (c && c->isVisible() && c->isWindow()) order.push_back(c.data());
    for (auto& [id, c] : controls_)
        if (c && c->isVisible() && !c->isWindow()) order.push_back(c.data());
    for (BarControl* c : order) {
        const QRect r = ScreenRectOf(c);
        if (!r.contains(screen) || !c->Links()) continue;
        Bar* bar = c->ModelBar();
        if (bar && bar->HoldsFrame()) return t;  // frame bars take no items
        const QPoint local = c->mapFromGlobal(screen);
        t.control = c;
        t.links = c->Links();
        t.index = DropIndexAt(c->LinkRects(), local, c->Vertical());
        t.linkUnder = c->LinkAt(local);
        return t;
    }
    return t;
}

namespace {

// Shows the insertion mark during a customising drag and opens sub-items on the way. The marked
// window is held by a QPointer because drop-downs can be closed and deleted meanwhile; the
// destructor clears the last mark.
class CustomizeDrag final : public TrackClient {
public:
    explicit CustomizeDrag(BarHost& host) : host_(host) {}
    ~CustomizeDrag() { Mark(nullptr, -1); }

    void Moved(QPoint screen, Qt::KeyboardModifiers) override {
        moved_ = true;
        const BarHost::DropTarget t = host_.TargetAt(screen);
        Mark(t.control, t.links ? t.index : -1);
        // A drop-down opens under the pointer so the item can go into it.
        if (t.linkUnder && t.linkUnder != hoverLink_) {
            hoverLink_ = t.linkUnder;
            ItemLink* l = host_.Manager().FindLink(t.linkUnder);
            if (l && l->Item() && l->Item()->Kind() == ItemKind::SubItem) {
                bool open = false;
                for (BarControl* d : host_.OpenDropDowns())
                    open |= d->DropDownItem() == l->ItemIdent();
                // Opening a drop-down that is already open would close it, hence the check before.
                if (!open) host_.OpenCustomizeDropDown(t.linkUnder);
            }
        }
    }
    bool moved_ = false;

private:
    void Mark(BarControl* c, int index) {
        if (marked_ && marked_.data() != c) marked_->SetInsertMark(-1);
        marked_ = c;
        if (c) c->SetInsertMark(index);
    }
    BarHost& host_;
    QPointer<BarControl> marked_;
    LinkId hoverLink_ = 0;
};

}  // namespace

// Runs either the drag of an existing link or, with link 0, that of an item not yet placed. Any
// end other than a release of the button leaves the model as it is.
DropOutcome BarHost::RunDrag(LinkId link, ItemId item, QWidget& from, QPoint start) {
    if (ModalTracker::Active() || !window_) return DropOutcome::Nothing;
    QWidget* grabber = from.window();
    CustomizeDrag client(*this);
    ModalTracker tracker;
    dragging_ = true;
    const TrackResult r = tracker.Run(*grabber, client, start, window_);
    dragging_ = false;
    if (r.end != TrackEnd::Released) {
        ScheduleSync();
        return DropOutcome::Nothing;
    }
    // A release close to the start counts as a click even if the pointer went further in between.
    // On a sub-item's link it opens or closes the drop-down.
    const bool click =
        !client.moved_ || (r.screen - start).manhattanLength() < QApplication::startDragDistance();
    DropOutcome outcome = DropOutcome::Nothing;
    if (click) {
        if (link) {
            ItemLink* l = manager_.FindLink(link);
            if (l && l->Item() && l->Item()->Kind() == ItemKind::SubItem)
                OpenCustomizeDropDown(link);
        }
    } else {
        // Asked again at the release point, so the drop does not depend on the last move reported.
        const DropTarget t = TargetAt(r.screen);
        if (link) {
            // The link is looked up again because the event loop has run since the drag began.
            if (ItemLink* l = manager_.FindLink(link))
                outcome = customizer_.DropLink(*l, t.links, t.index, r.modifiers);
        } else {
            outcome = customizer_.DropItem(item, t.links, t.index, r.modifiers);
        }
    }
    // Brings in at once the changes held back while dragging_ was set.
    Sync();
    return outcome;
}

void BarHost::BeginCustomizeDrag(LinkId link, QWidget& from, QPoint screen) {
    ItemLink* l = manager_.FindLink(link);
    if (!l || !customizer_.CanDrag(*l)) return;
    RunDrag(link, 0, from, screen);
}

// Drags an item into a bar from outside, and only while customising; the grabber's window holds
// the pointer.
DropOutcome BarHost::DragItem(ItemId item, QWidget& grabber, QPoint start) {
    if (!manager_.IsCustomizing() || !manager_.FindItem(item)) return DropOutcome::Nothing;
    return RunDrag(0, item, grabber, start);
}

bool BarHost::eventFilter(QObject* watched, QEvent* event) {
    // The link under the pointer decides, not the focus. The key is swallowed only when the help
    // hook has dealt with it; otherwise it goes on to its receiver.
    if (event->type() == QEvent::KeyPress &&
        VirtualKeyOf(*static_cast<QKeyEvent*>(event)).code == kVkF1) {
        // F1 over a bar button asks for help on its command.
        const QPoint at = QCursor::pos();
        for (auto& [id, c] : controls_) {
            if (!c || !c->isVisible() || !ScreenRectOf(c).contains(at)) continue;
            ItemLink* l = manager_.FindLink(c->LinkAt(c->mapFromGlobal(at)));
            if (BarItem* item = l ? l->Item() : nullptr; item && RunCommandHelp(*item)) return true;
        }
        return false;
    }
    // A resize matters only while the dock area follows the window; an area set from outside is
    // laid out by SetDockArea.
    if (watched == window_.data() && event->type() == QEvent::Resize && !dockAreaSet_)
        LayoutDocks();
    if (watched == window_.data() && event->type() == QEvent::Show) LayoutDocks();
    return false;
}

}  // namespace qev::bars
