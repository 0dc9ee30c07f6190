/*
 * Shows one bar, or one drop-down, of the bar model as a widget and passes its mouse input on to
 * the host. Rebuild makes or adopts a widget for the links, and LayoutLinks places them and stores
 * the rectangles that painting and hit testing read later. SizeFor measures with the same layout
 * code but applies nothing, so it depends on the widgets of the last Rebuild. The model is looked
 * up by id at each use, and an id that no longer resolves gives null, which the methods check.
 * Controls of container items are borrowed: they are detached, never deleted here.
 */
#include "gui/widgets/bars/BarControl.h"

#include "gui/widgets/bars/BarColors.h"
#include "gui/widgets/bars/BarHost.h"
#include "gui/widgets/bars/BarRegistry.h"
#include "gui/widgets/bars/ComboControl.h"
#include "gui/widgets/bars/LinkButton.h"
#include "gui/model/bars/BarComboItem.h"
#include "gui/model/bars/BarManager.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <QWindow>

#include <climits>

namespace qev::bars {

namespace {
constexpr int kCaption = 14;
constexpr int kSeparator = 8;
// mousePressEvent tests presses against this same width to start a resize, so the border and its
// grab area stay equal.
constexpr int kFrameBorder = 2;
// The grip a docked bar is dragged by, at the start of its row.
constexpr int kGrip = 7;
}  // namespace

BarControl::BarControl(BarHost& host, BarId bar, QWidget* parent)
    : BarControl(host, bar, 0, parent) {}

// A non-zero dropDown makes this a drop-down, otherwise it shows the bar. The control has no child
// widgets until Rebuild runs.
BarControl::BarControl(BarHost& host, BarId bar, ItemId dropDown, QWidget* parent)
    : QWidget(parent), host_(&host), bar_(bar), dropDown_(dropDown) {
    // Qt does not clear the background with this attribute, so paintEvent has to fill the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setFont(host.BarFont());
    RegisterBarControl(this);
}

// The window flags and the attribute keep the drop-down from taking activation from the window the
// user works in. Rebuild is already done when it returns.
BarControl* BarControl::ForDropDown(BarHost& host, ItemId subItem, QWidget* parent) {
    auto* c = new BarControl(host, 0, subItem, parent);
    c->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    c->setAttribute(Qt::WA_ShowWithoutActivating);
    c->Rebuild();
    return c;
}

// Takes the control out of use at once but defers the deletion, so it can be called from one of
// the control's own event handlers. Hosted controls are free for a new parent straight away. The
// destructor later repeats the first two steps.
void BarControl::Retire() {
    DetachHosted();
    UnregisterBarControl(this);
    hide();
    deleteLater();
}

BarControl::~BarControl() {
    DetachHosted();
    UnregisterBarControl(this);
}

Bar* BarControl::ModelBar() const {
    return host_ && bar_ ? host_->Manager().FindBar(bar_) : nullptr;
}

// A drop-down takes its links from the sub-item, a bar from the bar. Null when the id is gone or
// the item is not a sub-item.
ItemLinks* BarControl::Links() const {
    if (!host_) return nullptr;
    if (dropDown_) {
        auto* sub = dynamic_cast<SubItem*>(host_->Manager().FindItem(dropDown_));
        return sub ? &sub->Links() : nullptr;
    }
    Bar* b = ModelBar();
    return b ? &b->Links() : nullptr;
}

int BarControl::CurrentStyle() const {
    Bar* b = ModelBar();
    return b ? int(b->Docking()) : 0;
}

bool BarControl::HoldsFrame() const {
    Bar* b = ModelBar();
    return b && b->HoldsFrame();
}

bool BarControl::IsFloating() const {
    return dropDown_ || CurrentStyle() == int(DockingStyle::None);
}

void BarControl::SetLayered(bool on) {
    if (on == layered_) return;
    layered_ = on;
    if (!IsFloating() || !isWindow()) return;
    // Layered at full alpha, the window looks as before; unlayered it is opaque again.
    if (on) alpha_ = 255;
    setWindowOpacity(1.0);
}

void BarControl::SetAlpha(int alpha) {
    if (!IsFloating() || !isWindow()) return;
    alpha = std::clamp(alpha, 0, 255);
    // Changes of less than 10 are ignored to save repaints: from 255, a request for 250 does
    // nothing and 245 is applied. The comparison is with the last accepted value, so small steps
    // add up until one counts.
    if (std::abs(alpha - alpha_) < 10) return;
    alpha_ = alpha;
    if (layered_) setWindowOpacity(alpha / 255.0);
}

bool BarControl::Vertical() const {
    return dropDown_ || IsVerticalDock(DockingStyleFromInt(CurrentStyle()));
}

// The space between the window's edge and its links. A docked tool bar gets 9, 2, 2, 2 (left, top,
// right, bottom) when horizontal, since the grip adds 7 to the edge of 2, and 2, 9, 2, 2 when
// vertical. A floating one gets 16 at the top for its caption.
QMargins BarBorder(const Bar& bar, DockingStyle style) {
    const bool floating = !IsDocked(style);
    if (bar.HoldsFrame())
        return floating ? QMargins(kFrameBorder, kFrameBorder, kFrameBorder, kFrameBorder)
                        : QMargins();
    if (floating) return {2, 2 + kCaption, 2, 2};
    const int edge = bar.IsMainMenu() ? 1 : 2;
    return IsVerticalDock(style) ? QMargins(edge, edge + kGrip, edge, edge)
                                 : QMargins(edge + kGrip, edge, edge, edge);
}

QMargins BarControl::BorderFor(int style) const {
    if (dropDown_) return {1, 1, 1, 1};
    Bar* b = ModelBar();
    return b ? BarBorder(*b, DockingStyleFromInt(style)) : QMargins();
}

void BarControl::DetachHosted() {
    // The hosted controls belong to others: they leave before this window goes.
    for (auto& w : hosted_) {
        // The parent test leaves alone a control that another bar has adopted in the meantime.
        if (w && w->parentWidget() == this) {
            w->hide();
            w->setParent(nullptr);
        }
    }
    hosted_.clear();
}

// Recreates the child widgets from the model's links and lays them out. Own widgets are replaced,
// while hosted controls survive with their state and are released only when no link here refers to
// them any more.
void BarControl::Rebuild() {
    for (auto& [id, w] : widgets_) {
        if (!w) continue;
        if (std::find(hosted_.begin(), hosted_.end(), w) != hosted_.end()) continue;
        // The control may be inside its own event handler (a click that changed the model).
        w->hide();
        w->deleteLater();
    }
    widgets_.clear();
    std::vector<QPointer<QWidget>> stillHosted;
    ItemLinks* links = Links();
    const Bar* bar = ModelBar();
    const bool textOnly = dropDown_ || (bar && bar->IsMainMenu());
    if (links && host_) {
        for (int i = 0; i < links->Count(); ++i) {
            ItemLink& l = links->At(i);
            BarItem* item = l.Item();
            if (!item) continue;
            QWidget* w = nullptr;
            switch (item->Kind()) {
                case ItemKind::Button:
                case ItemKind::SubItem: w = new LinkButton(*host_, l.Id(), textOnly, this); break;
                case ItemKind::Combo: {
                    auto* combo = new ComboControl(*host_, l.Id(), this);
                    // The filter lets eventFilter take over presses on the combo while the bars
                    // are being customized.
                    combo->installEventFilter(this);
                    // An editable combo's text field takes the presses on most of it.
                    if (QLineEdit* field = combo->lineEdit()) field->installEventFilter(this);
                    w = combo;
                    break;
                }
                case ItemKind::Container:
                    // The cast yields null when there is no control or it is not a widget; the
                    // link then gets no entry in widgets_ and takes no space.
                    w = qobject_cast<QWidget*>(static_cast<ContainerItem*>(item)->Control());
                    if (w) {
                        // Reparenting hides a widget in Qt, so it is done only when the parent
                        // really differs; setVisible below shows it again.
                        if (w->parentWidget() != this) w->setParent(this);
                        stillHosted.emplace_back(w);
                    }
                    break;
            }
            if (!w) continue;
            w->setVisible(l.Visible() && item->Visible());
            widgets_[l.Id()] = w;
        }
    }
    // Runs after the loop because only then is it known which hosted controls are still linked.
    for (auto& w : hosted_)
        if (w && std::find(stillHosted.begin(), stillHosted.end(), w) == stillHosted.end() &&
            w->parentWidget() == this) {
            w->hide();
            w->setParent(nullptr);
        }
    hosted_ = stillHosted;
    LayoutLinks(contentsRect().marginsRemoved(BorderFor(CurrentStyle())), IsFloating(), true);
    update();
}

// Places the links one after another along the bar and returns the space they need. A negative
// orientation means the bar's present one, 1 vertical and 0 horizontal. Only a horizontal layout
// wraps. Without apply nothing is moved or stored, which is what allows the const measuring
// methods to call it.
QSize BarControl::LayoutLinks(const QRect& client, bool wrap, bool apply, int orientation) {
    ItemLinks* links = Links();
    const int n = links ? links->Count() : 0;
    const bool vertical = orientation < 0 ? Vertical() : orientation == 1;
    std::vector<QRect> rects(static_cast<size_t>(n));
    std::vector<QRect> seps;
    const int start = vertical ? client.top() : client.left();
    // QRect's right and bottom are the last pixel inside, so one is added to get the limit.
    const int end = vertical ? client.bottom() + 1 : client.right() + 1;
    int pos = start, lineAcross = vertical ? client.left() : client.top(), lineThick = 0,
        maxAlong = 0;
    bool anyShown = false;
    for (int i = 0; i < n; ++i) {
        ItemLink& l = links->At(i);
        auto it = widgets_.find(l.Id());
        QWidget* w = it == widgets_.end() ? nullptr : it->second.data();
        const BarItem* item = l.Item();
        QSize s;
        if (w && item && l.Visible() && item->Visible()) {
            // In a bar that holds a frame, a container's control fills the client area instead of
            // using its size hint.
            s = item->Kind() == ItemKind::Container && HoldsFrame() ? client.size() : w->sizeHint();
        }
        const bool shown = s.width() > 0 && s.height() > 0;
        const int a = vertical ? s.height() : s.width();
        const int c = vertical ? s.width() : s.height();
        // A group's gap needs a shown control before it, so a bar whose first links are hidden
        // does not start with a separator.
        if (shown && l.BeginGroup() && anyShown) {
            seps.push_back(vertical ? QRect(lineAcross, pos, std::max(c, 1), kSeparator)
                                    : QRect(pos, lineAcross, kSeparator, std::max(c, 1)));
            pos += kSeparator;
        }
        // The gap is already in pos: at 90 with a limit of 115, a control of 20 would fit, but
        // after a gap of 8 it ends at 118 and wraps. Requiring pos past start keeps a control
        // wider than the row from leaving an empty row before it.
        if (wrap && !vertical && shown && pos + a > end && pos > start) {
            lineAcross += lineThick;
            pos = start;
            lineThick = 0;
        }
        // Hidden links get an empty rectangle, so that an index into rects_ is also the link's
        // index, as LinkAt and the insert mark expect.
        rects[static_cast<size_t>(i)] = vertical
                                            ? QRect(lineAcross, pos, shown ? c : 0, shown ? a : 0)
                                            : QRect(pos, lineAcross, shown ? a : 0, shown ? c : 0);
        if (shown) {
            pos += a;
            lineThick = std::max(lineThick, c);
            maxAlong = std::max(maxAlong, pos - start);
            anyShown = true;
        }
    }
    // Sums the finished rows and the current one, measured from the client's edge.
    const int across = lineAcross + lineThick - (vertical ? client.left() : client.top());
    if (apply) {
        // Controls of a vertical bar share its width, of a horizontal row its height.
        for (int i = 0; i < n; ++i) {
            QRect& r = rects[static_cast<size_t>(i)];
            if (r.isEmpty()) continue;
            if (vertical) r.setWidth(std::max(r.width(), across));
            auto it = widgets_.find(links->At(i).Id());
            if (it != widgets_.end() && it->second) it->second->setGeometry(r);
        }
        rects_ = rects;
        separators_ = seps;
    }
    return vertical ? QSize(across, maxAlong) : QSize(maxAlong, across);
}

// The outer size the bar needs in a style. Floating sizes are width by height, but docked ones are
// length along the dock side by thickness, also for vertical bars. A docked length of 0 is
// returned for bars holding a frame and for a horizontal main menu.
QSize BarControl::SizeFor(int style) const {
    auto* self = const_cast<BarControl*>(this);
    const QMargins m = BorderFor(style);
    Bar* b = ModelBar();
    const DockingStyle s = DockingStyleFromInt(style);
    if (b && b->HoldsFrame()) {
        int w = 0, h = 0;
        b->FrameSizeFor(s, w, h);
        if (!IsDocked(s)) return {w + m.left() + m.right(), h + m.top() + m.bottom()};
        return {0, IsVerticalDock(s) ? w : h};
    }
    // Measured as the bar would stand in that style, not as it stands now: a floating bar runs
    // left to right (drop-downs top to bottom), a docked one as its side says.
    if (!IsDocked(s) || dropDown_) {
        const int orientation = dropDown_ ? 1 : 0;
        // A quarter of INT_MAX leaves room for adding positions and sizes without overflow.
        const QSize natural =
            self->LayoutLinks(QRect(0, 0, INT_MAX / 4, INT_MAX / 4), false, false, orientation);
        const int cw =
            b && b->FloatClientWidth() > 0 ? b->FloatClientWidth() : std::max(natural.width(), 24);
        const QSize wrapped =
            dropDown_ ? natural
                      : self->LayoutLinks(QRect(0, 0, cw, INT_MAX / 4), true, false, orientation);
        // With no stored width, links measuring 100 by 20 give a client of 100 by 22, since 22 is
        // the least height, and 104 by 40 with the borders of a floating tool bar.
        return {cw + m.left() + m.right(), std::max(wrapped.height(), 22) + m.top() + m.bottom()};
    }
    const bool vertical = IsVerticalDock(s);
    const QSize natural =
        self->LayoutLinks(QRect(0, 0, INT_MAX / 4, INT_MAX / 4), false, false, vertical ? 1 : 0);
    // A vertical tool bar whose links measure 30 by 200 gets 200 + 11 = 211 along and 30 + 4 = 34
    // across, returned as 211, 34.
    const int along = (vertical ? natural.height() : natural.width()) +
                      (vertical ? m.top() + m.bottom() : m.left() + m.right());
    const int across = std::max(vertical ? natural.width() : natural.height(), 22) +
                       (vertical ? m.left() + m.right() : m.top() + m.bottom());
    if (b && b->IsMainMenu() && !vertical) return {0, across};
    return {std::max(along, 24), across};
}

int BarControl::NaturalClientWidth() const {
    auto* self = const_cast<BarControl*>(this);
    // The width of its links on one line, as it floats.
    return std::max(
        self->LayoutLinks(QRect(0, 0, INT_MAX / 4, INT_MAX / 4), false, false, 0).width(), 24);
}

void BarControl::ApplyFloatingGeometry() {
    Bar* b = ModelBar();
    if (!b) return;
    const QSize s = SizeFor(int(DockingStyle::None));
    setGeometry(b->FloatLeft(), b->FloatTop(), s.width(), s.height());
    // Laid out explicitly because setGeometry brings no resize event when the size stays the same.
    LayoutLinks(rect().marginsRemoved(BorderFor(0)), true, true);
}

QWidget* BarControl::LinkWidget(LinkId link) const {
    auto it = widgets_.find(link);
    return it == widgets_.end() ? nullptr : it->second.data();
}

// Returns 0 over gaps, borders and separators. The rectangles date from the last layout, so the
// index is also checked against the present number of links.
LinkId BarControl::LinkAt(QPoint local) const {
    ItemLinks* links = Links();
    if (!links) return 0;
    for (size_t i = 0; i < rects_.size() && int(i) < links->Count(); ++i)
        if (rects_[i].contains(local)) return links->At(int(i)).Id();
    return 0;
}

// The mark stands before the link at index; an index past the last link puts it at the end, and a
// negative one removes it.
void BarControl::SetInsertMark(int index) {
    if (index == insertMark_) return;
    insertMark_ = index;
    update();
}

QRect BarControl::CaptionRect() const {
    if (!IsFloating() || dropDown_ || HoldsFrame()) return {};
    return QRect(2, 2, width() - 4, kCaption);
}

// The whole border at the start of the row can be grabbed, not just the painted ridges. Floating
// bars are dragged by the caption instead.
QRect BarControl::GripRect() const {
    if (IsFloating() || HoldsFrame()) return {};
    const QMargins m = BorderFor(CurrentStyle());
    return Vertical() ? QRect(0, 0, width(), m.top()) : QRect(0, 0, m.left(), height());
}

QRect BarControl::CloseBoxRect() const {
    const QRect c = CaptionRect();
    Bar* b = ModelBar();
    if (c.isEmpty() || !b || !b->AllowClose()) return {};
    // In a window 100 wide the caption spans 2 to 97, so the box of 12 starts at 85 and ends at
    // 96, one pixel inside.
    return QRect(c.right() - kCaption + 2, c.top() + 1, kCaption - 2, kCaption - 2);
}

void BarControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), BarColors::Face());
    if (IsFloating()) {
        p.setPen(BarColors::FrameBorder());
        // A one-pixel pen draws the right and bottom lines just outside the given size, hence the
        // reduction by one.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
    if (const QRect c = CaptionRect(); !c.isEmpty()) {
        p.fillRect(c, BarColors::Shadow());
        p.setPen(BarColors::CaptionText());
        Bar* b = ModelBar();
        p.drawText(c.adjusted(3, 0, -kCaption, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   b ? b->Caption() : QString());
        if (const QRect x = CloseBoxRect(); !x.isEmpty()) {
            p.drawLine(x.topLeft() + QPoint(2, 2), x.bottomRight() - QPoint(2, 2));
            p.drawLine(x.topRight() + QPoint(-2, 2), x.bottomLeft() + QPoint(2, -2));
        }
    }
    const bool vertical = Vertical();
    if (const QRect g = GripRect(); !g.isEmpty()) {
        // Two raised ridges across the start of the row.
        for (int k = 0; k < 2; ++k) {
            const int at = 2 + 3 * k;
            const QRect ridge = vertical ? QRect(g.left() + 3, at, g.width() - 6, 2)
                                         : QRect(at, g.top() + 3, 2, g.height() - 6);
            p.fillRect(ridge, Qt::white);
            p.fillRect(ridge.translated(1, 1), BarColors::Shadow());
        }
    }
    // A dark line with a white one beside it makes the separator look engraved.
    for (const QRect& s : separators_) {
        p.setPen(BarColors::Shadow());
        if (vertical) {
            p.drawLine(s.left() + 2, s.center().y(), s.right() - 2, s.center().y());
            p.setPen(Qt::white);
            p.drawLine(s.left() + 2, s.center().y() + 1, s.right() - 2, s.center().y() + 1);
        } else {
            p.drawLine(s.center().x(), s.top() + 2, s.center().x(), s.bottom() - 2);
            p.setPen(Qt::white);
            p.drawLine(s.center().x() + 1, s.top() + 2, s.center().x() + 1, s.bottom() - 2);
        }
    }
    if (insertMark_ >= 0) {
        QRect at;
        if (insertMark_ < int(rects_.size()))
            at = rects_[size_t(insertMark_)];
        else if (!rects_.empty()) {
            const QRect& last = rects_.back();
            at = vertical ? QRect(last.left(), last.bottom() + 1, last.width(), 0)
                          : QRect(last.right() + 1, last.top(), 0, last.height());
        } else {
            at = contentsRect().marginsRemoved(BorderFor(CurrentStyle()));
        }
        // The minimum length of 16 keeps the mark visible beside a hidden link, whose rectangle is
        // empty.
        p.fillRect(vertical ? QRect(at.left(), at.top() - 1, std::max(at.width(), 16), 2)
                            : QRect(at.left() - 1, at.top(), 2, std::max(at.height(), 16)),
                   Qt::black);
    }
}

void BarControl::resizeEvent(QResizeEvent*) {
    LayoutLinks(rect().marginsRemoved(BorderFor(CurrentStyle())), IsFloating(), true);
}

void BarControl::closeEvent(QCloseEvent* e) {
    // The model decides: the owner may take the close, otherwise the bar is hidden.
    e->ignore();
    if (Bar* b = ModelBar()) b->RequestClose();
}

void BarControl::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Qt also sends this event to child widgets when their window changes activation, so a docked
    // bar must not report it as its own.
    if (e->type() == QEvent::ActivationChange && isWindow()) {
        if (Bar* b = ModelBar(); b && b->onActivate) b->onActivate(isActiveWindow());
    }
}

void BarControl::mousePressEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (e->button() != Qt::LeftButton) return;
    // Tested before the caption, because the box lies inside it and a press there would otherwise
    // begin a drag.
    if (CloseBoxRect().contains(pos)) {
        if (Bar* b = ModelBar()) b->RequestClose();
        return;
    }
    if (host_ && (CaptionRect().contains(pos) || GripRect().contains(pos))) {
        host_->BeginBarDrag(bar_, e->globalPosition().toPoint());
        return;
    }
    // The native handle exists only once the window has been created. Presses near a corner set
    // two edges: at 199, 99 in a window of 200 by 100, both right and bottom, for a diagonal
    // resize.
    if (IsFloating() && HoldsFrame() && windowHandle()) {
        Qt::Edges edges;
        if (pos.x() < kFrameBorder) edges |= Qt::LeftEdge;
        if (pos.x() >= width() - kFrameBorder) edges |= Qt::RightEdge;
        if (pos.y() < kFrameBorder) edges |= Qt::TopEdge;
        if (pos.y() >= height() - kFrameBorder) edges |= Qt::BottomEdge;
        if (edges) windowHandle()->startSystemResize(edges);
    }
}

// While customizing, the menu is for the link under the cursor, or for 0 when there is none.
// Otherwise a drop-down shows no menu here, as it has no bar id to offer.
void BarControl::contextMenuEvent(QContextMenuEvent* e) {
    if (!host_) return;
    if (host_->Manager().IsCustomizing()) {
        host_->ShowCustomizeMenu(LinkAt(e->pos()), e->globalPos());
        return;
    }
    if (!dropDown_) host_->ShowToolbarsMenu(bar_, e->globalPos());
}

bool BarControl::eventFilter(QObject* watched, QEvent* event) {
    auto* combo = qobject_cast<ComboControl*>(watched);
    // The text field is a child of its combo, so events on either lead to the same link.
    if (auto* field = qobject_cast<QLineEdit*>(watched); field && !combo)
        combo = qobject_cast<ComboControl*>(field->parentWidget());
    if (!combo || !host_ || !host_->Manager().IsCustomizing()) return false;
    if (event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton)
            host_->BeginCustomizeDrag(combo->Link(), *combo, me->globalPosition().toPoint());
        // Other buttons are swallowed too, so the combo neither opens nor takes the press while
        // customizing.
        return true;
    }
    if (event->type() == QEvent::ContextMenu) {
        host_->ShowCustomizeMenu(combo->Link(),
                                 static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return false;
}

}  // namespace qev::bars
