/*
 * Caches each tab's text, icon and width, and lays out, scrolls, draws and hit-tests the strip
 * from those widths. SetTabs brings in the list and the active index; LayoutTabs then decides
 * whether the arrows show, which fixes the right edge that ScrollToActive, TabRect and TabAt
 * measure against, so it has to run before them. Tab first_ sits at x = 0, and painting, hit
 * testing and the drop mark all add up widths from there. Presses on the strip and focus go to the
 * binder, which decides what they mean.
 */
#include "gui/widgets/binder/BinderViewControl.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "controls/updown/XPUpDown.h"
#include "controls/utils/GdiPaint.h"
#include "gui/widgets/binder/BinderView.h"
#include "gui/widgets/views/ViewComponent.h"
#include "rtl/Rt_Color.h"

namespace qev {

namespace {

// Text starts 24 px in whether or not the tab has an icon: 4 px margin, 16 px icon, 4 px gap. A
// caption measuring 60 px therefore makes a tab of 24 + 60 + 10 = 94 px.
constexpr int kTextLeft = 24, kTextTop = 4, kIconLeft = 4, kIconTop = 3, kTextRightPad = 10;
constexpr int kIconSize = 16;

}  // namespace

// The page and the arrows are children of the control, so Qt deletes them with it. Their geometry
// is not set here: resizeEvent places the page and LayoutTabs the arrows.
TBinderViewControl::TBinderViewControl(TBinderView& binder, BinderPaneId pane)
    : QWidget(&binder),
      binder_(binder),
      pane_(pane),
      page_(new QWidget(this)),
      arrows_(new TXPUpDown(this)) {
    setObjectName("BinderViewControl");
    setFocusPolicy(Qt::ClickFocus);
    page_->setObjectName("BinderPage");
    arrows_->SetKind(udkHorizontal);
    arrows_->hide();
    connect(arrows_, &TXPUpDown::upClick, this, [this] { Scroll(-1); });
    connect(arrows_, &TXPUpDown::downClick, this, [this] { Scroll(1); });
}

// A view still parented to page_ would be deleted with it as a Qt child. Views that have moved to
// another parent are left alone, and a view already destroyed reads as null through its QPointer.
TBinderViewControl::~TBinderViewControl() {
    // The views are not ours: they leave before the page goes.
    for (const Tab& t : tabs_)
        if (t.View && t.View->parentWidget() == page_) t.View->DetachFromContainer();
}

// Compares the old and new lists from both ends. From A B C D to A C B D, prefix is 1 and suffix
// is 1, so just the two middle tabs are replaced. A view listed before keeps its cached text, icon
// and width; a changed caption has to come through SetTabText.
bool TBinderViewControl::SetTabs(const std::vector<TViewComponent*>& views, int active,
                                 const std::function<QString(TViewComponent*)>& text,
                                 const std::function<QPixmap(TViewComponent*)>& icon) {
    // Only the middle part that differs from what is shown is made again.
    const std::size_t oldCount = tabs_.size(), newCount = views.size();
    std::size_t prefix = 0;
    while (prefix < oldCount && prefix < newCount && tabs_[prefix].View == views[prefix]) ++prefix;
    std::size_t suffix = 0;
    // Both bounds leave out the prefix, so no tab is counted from both ends. With A B becoming A,
    // prefix is 1 and suffix stays 0, and B is the part to erase.
    while (suffix < oldCount - prefix && suffix < newCount - prefix &&
           tabs_[oldCount - 1 - suffix].View == views[newCount - 1 - suffix])
        ++suffix;
    // The lists are equal exactly when the prefix covers both of them. A tab whose view was
    // destroyed holds null and so differs from a live view at that place.
    const bool changed = prefix != oldCount || prefix != newCount;
    if (changed) {
        std::vector<Tab> middle;
        middle.reserve(newCount - prefix - suffix);
        for (std::size_t i = prefix; i < newCount - suffix; ++i) {
            TViewComponent* v = views[i];
            // Searching the old middle is enough, because the tabs outside it are already matched
            // to their places by prefix and suffix.
            auto known = std::find_if(tabs_.begin() + static_cast<std::ptrdiff_t>(prefix),
                                      tabs_.end() - static_cast<std::ptrdiff_t>(suffix),
                                      [v](const Tab& t) { return t.View == v; });
            if (known != tabs_.end() - static_cast<std::ptrdiff_t>(suffix)) {
                middle.push_back(*known);
                continue;
            }
            Tab t;
            t.View = v;
            t.Text = text(v);
            t.Icon = icon(v);
            t.Width = kTextLeft + QFontMetrics(font()).horizontalAdvance(t.Text) + kTextRightPad;
            middle.push_back(std::move(t));
        }
        // Kept tabs were copied into middle first, so erasing the old range loses none of them.
        tabs_.erase(tabs_.begin() + static_cast<std::ptrdiff_t>(prefix),
                    tabs_.end() - static_cast<std::ptrdiff_t>(suffix));
        tabs_.insert(tabs_.begin() + static_cast<std::ptrdiff_t>(prefix),
                     std::make_move_iterator(middle.begin()),
                     std::make_move_iterator(middle.end()));
        // Runs before ScrollToActive below, which needs the arrows shown or hidden for the new
        // widths.
        LayoutTabs();
    }
    if (active_ != active) {
        active_ = active;
        ScrollToActive();
    }
    update();
    return changed;
}

// The width is measured again and the strip laid out, since a longer caption can make the tabs
// overflow and bring up the arrows. An index out of range is ignored.
void TBinderViewControl::SetTabText(int index, const QString& text) {
    if (index < 0 || index >= Count()) return;
    Tab& t = tabs_[static_cast<std::size_t>(index)];
    t.Text = text;
    t.Width = kTextLeft + QFontMetrics(font()).horizontalAdvance(text) + kTextRightPad;
    LayoutTabs();
    update();
}

// Gives nullptr for an index out of range and also for a tab whose view has been destroyed.
TViewComponent* TBinderViewControl::ViewAt(int index) const {
    return index >= 0 && index < Count() ? tabs_[static_cast<std::size_t>(index)].View.data()
                                         : nullptr;
}

QPixmap TBinderViewControl::TabIcon(int index) const {
    return index >= 0 && index < Count() ? tabs_[static_cast<std::size_t>(index)].Icon : QPixmap();
}

QString TBinderViewControl::TabText(int index) const {
    return index >= 0 && index < Count() ? tabs_[static_cast<std::size_t>(index)].Text : QString();
}

int TBinderViewControl::IndexOf(const TViewComponent* view) const {
    for (int i = 0; i < Count(); ++i)
        if (tabs_[static_cast<std::size_t>(i)].View == view) return i;
    return -1;
}

QStringList TBinderViewControl::TabTexts() const {
    QStringList out;
    // The texts as shown: "&&" reads as one "&".
    for (const Tab& t : tabs_) out << QString(t.Text).replace("&&", "&");
    return out;
}

QVariantList TBinderViewControl::TabIcons() const {
    QVariantList out;
    for (const Tab& t : tabs_) out << !t.Icon.isNull();
    return out;
}

// Where tabs stop being visible and clickable. isHidden tells whether the arrows themselves were
// hidden, so the answer also holds before the window is shown, when isVisible would be false in
// either case.
int TBinderViewControl::StripRight() const { return arrows_->isHidden() ? width() : arrows_->x(); }

QRect TBinderViewControl::TabRect(int index) const {
    // An active index of -1 is below first_ too and gives an empty rectangle, so paintEvent can
    // pass active_ unchecked.
    if (index < first_ || index >= Count()) return {};
    int x = 0;
    for (int i = first_; i < index; ++i) x += tabs_[static_cast<std::size_t>(i)].Width;
    // A tab that starts left of the edge keeps its full width even when its right part runs under
    // the arrows.
    if (x >= StripRight()) return {};
    return QRect(x, kStripHeight - kTabHeight, tabs_[static_cast<std::size_t>(index)].Width,
                 kTabHeight);
}

// The two pixels above the tabs count as part of them, so a press on the topmost row of the strip
// still hits. Points on the arrows or past the last tab give -1.
int TBinderViewControl::TabAt(QPoint at) const {
    if (at.y() < 0 || at.y() >= kStripHeight || at.x() >= StripRight()) return -1;
    int x = 0;
    for (int i = first_; i < Count(); ++i) {
        const int w = tabs_[static_cast<std::size_t>(i)].Width;
        if (at.x() >= x && at.x() < x + w) return i;
        x += w;
    }
    return -1;
}

bool TBinderViewControl::OnScrollArrows(QPoint at) const {
    return !arrows_->isHidden() && arrows_->geometry().contains(at);
}

void TBinderViewControl::SetDropMark(int index) {
    if (mark_ == index) return;
    mark_ = index;
    update(0, 0, width(), kStripHeight);
}

// The tabs are measured against the full width, since the arrows take room just when the tabs do
// not fit. Once everything fits, first_ returns to 0 so that no tab stays scrolled out on the
// left.
void TBinderViewControl::LayoutTabs() {
    int total = 0;
    for (const Tab& t : tabs_) total += t.Width;
    const bool overflow = total > width();
    arrows_->setVisible(overflow);
    if (overflow) {
        // The arrow pair is 18 px high and 36 px wide, flush with the right edge: in a control 236
        // px wide it starts at x = 200, which becomes StripRight.
        const int h = kTabHeight - 4;
        arrows_->setGeometry(width() - 2 * h, kStripHeight - kTabHeight + 1, 2 * h, h);
    } else {
        first_ = 0;
    }
    // With no tabs the upper bound is 0 rather than -1, which keeps the range valid for clamp.
    first_ = std::clamp(first_, 0, std::max(0, Count() - 1));
    arrows_->SetUpEnabled(first_ > 0);
    arrows_->SetDownEnabled(first_ < Count() - 1);
}

// With three tabs of 100 px, the arrows at x = 200 and the last tab active, the end lies at 300
// for first_ = 0 and at 200 for first_ = 1, where the loop stops. The closing LayoutTabs sets the
// arrows' enabled state for the new first_.
void TBinderViewControl::ScrollToActive() {
    if (active_ < 0 || active_ >= Count()) return;
    if (active_ < first_) first_ = active_;
    // Scrolled on until the active tab lies wholly in sight (or is the first one shown).
    auto end = [this] {
        int x = 0;
        for (int i = first_; i <= active_; ++i) x += tabs_[static_cast<std::size_t>(i)].Width;
        return x;
    };
    while (first_ < active_ && end() > StripRight()) ++first_;
    LayoutTabs();
}

void TBinderViewControl::Scroll(int delta) {
    first_ = std::clamp(first_ + delta, 0, std::max(0, Count() - 1));
    LayoutTabs();
    update();
}

// LayoutTabs comes first because the new width can show or hide the arrows and so move the edge
// ScrollToActive works with. A resize also brings the active tab back into sight after the user
// has scrolled away from it.
void TBinderViewControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    page_->setGeometry(0, kStripHeight, width(), std::max(0, height() - kStripHeight));
    LayoutTabs();
    ScrollToActive();
    // The active view fills the page.
    if (TViewComponent* v = ViewAt(active_); v && v->parentWidget() == page_)
        v->setGeometry(page_->rect());
}

// current means the view is the binder's active one, so the front tab of a pane that is not active
// is drawn flat like its neighbours.
void TBinderViewControl::DrawTab(QPainter& p, int index, const QRect& r, bool current) const {
    const Tab& tab = tabs_[static_cast<std::size_t>(index)];
    const TColor face = clBtnFace, dark = cl3DDkShadow;
    if (current) {
        // Reaches down over the strip's base lines into the page.
        const QRect body(r.left(), r.top(), r.width(), kStripHeight - r.top());
        gdi::Fill(p, body, ScaleColor(face, 1.1));
        const int left = r.left(), right = r.left() + r.width() - 1, top = r.top();
        const int bottom = kStripHeight;
        gdi::Line(p, left, top, right, top, dark);
        // The first tab in sight starts at the control's left edge and gets no line there.
        if (index != first_) gdi::Line(p, left, top, left, bottom, dark);
        gdi::Line(p, right, top, right, bottom, BlendColors(dark, face, 0));
        gdi::Line(p, right - 1, top + 1, right - 1, bottom, BlendColors(dark, face, 0.6));
        gdi::Line(p, right - 2, top + 1, right - 2, bottom, BlendColors(dark, face, 0.8));
        // The corner pixels take the face colour and their neighbours a lightened line colour,
        // which makes the top corners look rounded.
        p.fillRect(QRect(left, top, 1, 1), ToQColor(face));
        p.fillRect(QRect(right, top, 1, 1), ToQColor(face));
        p.fillRect(QRect(left + 1, top, 1, 1), ToQColor(LightenColor(dark, 40)));
        p.fillRect(QRect(right - 1, top, 1, 1), ToQColor(LightenColor(dark, 40)));
        p.fillRect(QRect(left, top + 1, 1, 1), ToQColor(LightenColor(dark, 20)));
        p.fillRect(QRect(right, top + 1, 1, 1), ToQColor(LightenColor(dark, 20)));
    } else {
        gdi::Fill(p, QRect(r.left(), r.top(), r.width(), r.height() - 5), face);
    }
    if (!tab.Icon.isNull())
        p.drawPixmap(QRect(r.left() + kIconLeft, r.top() + kIconTop, kIconSize, kIconSize),
                     tab.Icon);
    // The current tab has full text colour while the focus is on a widget inside its view, and the
    // shadow colour otherwise. Changes of focus need a repaint to show.
    const bool focused = current && tab.View && tab.View->isAncestorOf(QApplication::focusWidget());
    const TColor color = !current  ? LightenColor(clWindowText, 120)
                         : focused ? clWindowText
                                   : clBtnShadow;
    p.setPen(ToQColor(color));
    p.setFont(font());
    const QRect text(r.left() + kTextLeft, r.top() + kTextTop, r.width() - kTextLeft,
                     r.height() - kTextTop);
    p.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic,
               tab.Text);
}

void TBinderViewControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const TColor face = clBtnFace, dark = cl3DDkShadow;
    const int w = width();
    gdi::Fill(p, QRect(0, 0, w, kStripHeight - 6), face);
    // The base lines fill rows 18 to 23 of the 24 px strip. The last two have the same colour as
    // the body of the current tab, so that tab runs into the page without a seam.
    const TColor rows[6] = {BlendColors(dark, face, 0),   BlendColors(dark, face, 0.6),
                            BlendColors(dark, face, 0.8), BlendColors(dark, face, 0.95),
                            ScaleColor(face, 1.1),        ScaleColor(face, 1.1)};
    for (int i = 0; i < 6; ++i) gdi::Fill(p, QRect(0, kStripHeight - 6 + i, w, 1), rows[i]);
    const TViewComponent* current = binder_.ActiveView();
    for (int i = first_; i < Count(); ++i) {
        if (i == active_) continue;
        const QRect r = TabRect(i);
        if (!r.isEmpty()) DrawTab(p, i, r, tabs_[static_cast<std::size_t>(i)].View == current);
    }
    // Drawn after the other tabs, so that its body and edges lie on top.
    if (const QRect r = TabRect(active_); !r.isEmpty())
        DrawTab(p, active_, r, tabs_[static_cast<std::size_t>(active_)].View == current);
    if (mark_ >= 0) {
        // A 4 px bar centred on the left edge of the tab at the mark, or the right edge of the
        // last tab.
        int x = 0;
        // With widths 80 and 90, first_ at 0 and the mark at 2, x is 170 and the bar covers 168 to
        // 171. A mark at or before first_ leaves x at 0.
        for (int i = first_; i < std::min(mark_, Count()); ++i)
            x += tabs_[static_cast<std::size_t>(i)].Width;
        p.fillRect(QRect(x - 2, kStripHeight - kTabHeight, 4, kTabHeight), ToQColor(dark));
    }
}

void TBinderViewControl::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // QWidget's handler ignores the press, so Qt passes it on to the parent widget.
    if (at.y() >= kStripHeight || OnScrollArrows(at)) return QWidget::mousePressEvent(event);
    event->accept();
    binder_.TabPressed(*this, at, event->button());
}

void TBinderViewControl::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    binder_.ControlFocused(*this);
}

}  // namespace qev
