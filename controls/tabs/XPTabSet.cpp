/*
 * Lays out, scrolls, draws and hit-tests a row of overlapping trapezoid tabs, with a pair of arrow
 * buttons at the left when the row is too wide. A change to the strings measures the tabs and then
 * lays them out once, under a counted lock. Tab positions are not stored: they are computed on
 * demand from the measured sizes, the first visible tab and whether the arrows are shown, so
 * drawing and hit-testing agree. Sizes must therefore be measured before anything is placed or
 * scrolled.
 */
#include "controls/tabs/XPTabSet.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

#include "controls/updown/XPUpDown.h"
#include "controls/utils/GdiPaint.h"
#include "controls/utils/XPUtils.h"

namespace qev {

namespace {

// Horizontal run of a tab's sloping side, half the height rounded up, less one: 15 and 16 both
// give 7.
int Slant(int height) { return height / 2 + height % 2 - 1; }

}  // namespace

void TXPTabSetColors::Set(TColor& field, TColor value) {
    if (field == value) return;
    field = value;
    if (owner_) owner_->update();
}

void TXPTabSetColors::SetBeginColor(TColor c) {
    begin_ = c;
    if (owner_) owner_->update();
}

void TXPTabSetColors::SetEndColor(TColor c) {
    end_ = c;
    if (owner_) owner_->update();
}

void TXPTabSetColors::Assign(const TXPTabSetColors& other) {
    SetColor(other.color_);
    SetInactiveColor(other.inactive_);
    SetFrameColor(other.frame_);
    SetTabColor(other.tab_);
    SetDelimiterColor(other.delimiter_);
}

// Runs one edit of the parallel lists texts_ and data_, which must keep the same length and order.
// MeasureTabs takes the lock a second time, so its own unlock does not lay out yet; the unlock
// here does, once. Without an owner only the lists change.
template <typename F>
void TXPTabStrings::Change(F&& change) {
    if (owner_) owner_->LockLayout();
    change();
    if (owner_) {
        owner_->MeasureTabs();
        owner_->UnlockLayout();
    }
}

QString TXPTabStrings::Strings(int index) const {
    return index >= 0 && index < Count() ? texts_[index] : QString();
}

QObject* TXPTabStrings::Objects(int index) const {
    return index >= 0 && index < Count() ? data_[static_cast<std::size_t>(index)].StdObject.data()
                                         : nullptr;
}

// The pointer leads into data_, so adding or removing tabs may invalidate it. It is null for an
// index out of range.
const TXPTabData* TXPTabStrings::Data(int index) const {
    return index >= 0 && index < Count() ? &data_[static_cast<std::size_t>(index)] : nullptr;
}

int TXPTabStrings::Add(const QString& text) { return AddObject(text, nullptr); }

int TXPTabStrings::AddObject(const QString& text, QObject* object) {
    const int at = Count();
    InsertObject(at, text, object);
    return at;
}

void TXPTabStrings::Insert(int index, const QString& text) { InsertObject(index, text, nullptr); }

void TXPTabStrings::InsertObject(int index, const QString& text, QObject* object) {
    // An index below zero inserts at the front, one past the end appends.
    index = std::clamp(index, 0, Count());
    Change([&] {
        texts_.insert(index, text);
        TXPTabData data;
        data.StdObject = object;
        data_.insert(data_.begin() + index, data);
    });
}

void TXPTabStrings::Put(int index, const QString& text) {
    if (index < 0 || index >= Count()) return;
    Change([&] { texts_[index] = text; });
}

void TXPTabStrings::PutObject(int index, QObject* object) {
    if (index < 0 || index >= Count()) return;
    Change([&] { data_[static_cast<std::size_t>(index)].StdObject = object; });
}

void TXPTabStrings::Delete(int index) {
    if (index < 0 || index >= Count()) return;
    Change([&] {
        texts_.removeAt(index);
        data_.erase(data_.begin() + index);
    });
    // Setting the index to itself only clamps it: with the last of 3 tabs active, a deletion turns
    // index 2 into 1 and changed() fires. An index still in range returns early.
    if (owner_) owner_->SetTabIndex(owner_->TabIndex());
}

void TXPTabStrings::Exchange(int a, int b) {
    if (a < 0 || b < 0 || a >= Count() || b >= Count()) return;
    Change([&] {
        texts_.swapItemsAt(a, b);
        std::swap(data_[static_cast<std::size_t>(a)], data_[static_cast<std::size_t>(b)]);
    });
}

void TXPTabStrings::Move(int from, int to) {
    if (from < 0 || to < 0 || from >= Count() || to >= Count() || from == to) return;
    // The target counts after the removal, as in QList::move, so both lists agree: moving 0 to 2
    // in A B C D gives B C A D.
    Change([&] {
        texts_.move(from, to);
        TXPTabData d = data_[static_cast<std::size_t>(from)];
        data_.erase(data_.begin() + from);
        data_.insert(data_.begin() + to, d);
    });
}

void TXPTabStrings::Clear() {
    Change([&] {
        texts_.clear();
        data_.clear();
    });
}

void TXPTabStrings::Assign(const QStringList& texts) {
    Change([&] {
        texts_ = texts;
        // Objects attached to the old tabs are dropped; the sizes are filled in by the measuring
        // that follows.
        data_.assign(static_cast<std::size_t>(texts.size()), TXPTabData{});
    });
}

TXPTabSet::TXPTabSet(QWidget* parent, TextMeasure measure)
    : QWidget(parent),
      measure_(std::move(measure)),
      colors_(this),
      tabs_(this),
      arrows_(new TXPUpDown(this)) {
    if (!measure_)
        measure_ = [](const QString& text, const QFont& font) {
            const QFontMetrics fm(font);
            return QSize(fm.horizontalAdvance(text), fm.height());
        };
    // paintEvent fills the whole rectangle itself, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, moves with no button held would not arrive and no tab could become hot.
    setMouseTracking(true);
    resize(185, 21);
    arrows_->hide();
    arrows_->SetKind(udkHorizontal);
    connect(arrows_, &TXPUpDown::upClick, this, &TXPTabSet::ArrowUp);
    connect(arrows_, &TXPUpDown::downClick, this, &TXPTabSet::ArrowDown);
}

// From here on a change to the strings no longer calls back into a control that is being
// destroyed.
TXPTabSet::~TXPTabSet() { tabs_.owner_ = nullptr; }

void TXPTabSet::SetOptions(TXPTabSetOptions options) {
    options_ = options;
    LayoutTabs();
}

void TXPTabSet::SetTabPosition(TTabPosition position) {
    // Only top and bottom are laid out. Mapping before the comparison makes left equal to top, so
    // asking for it again changes nothing.
    position = position == tpLeft ? tpTop : position == tpRight ? tpBottom : position;
    if (position_ == position) return;
    position_ = position;
    PlaceArrowButtons();
    update();
}

void TXPTabSet::SetUseGradient(bool value) {
    useGradient_ = value;
    update();
}

void TXPTabSet::SetTabIndex(int index) {
    // -1 stands for no active tab, and is the only possible result when there are no tabs.
    index = std::clamp(index, -1, tabs_.Count() - 1);
    if (index == tabIndex_) return;
    tabIndex_ = index;
    // Scrolling comes before the signal, so its handlers find the new tab already in view.
    ScrollToActive();
    UpdateArrowButtons();
    emit changed();
    update();
}

// Rectangle of a tab if first were the leftmost one; empty when index lies before first or past
// the end. Neighbours overlap by an amount taken from the first tab's height: 15 gives (15 - 7) /
// 2 + 2 = 6, so after a tab 62 wide starting at x 1 the next starts at 57.
QRect TXPTabSet::TabRectFrom(int first, int index, bool buttonsShown) const {
    const int count = tabs_.Count();
    if (index < first || index >= count || first < 0) return {};
    int x = buttonsShown ? arrows_->width() + 1 : 1;
    const int h0 = tabs_.data_[0].Height;
    const int overlap = (h0 - h0 / 2) / 2 + 2;
    int d = 0;
    for (int i = first; i < index; ++i) {
        x += tabs_.data_[static_cast<std::size_t>(i)].Width - overlap;
        d = std::max(d, tabs_.data_[static_cast<std::size_t>(i)].Height);
    }
    const TXPTabData& tab = tabs_.data_[static_cast<std::size_t>(index)];
    d = std::max(d, tab.Height);
    if (position_ == tpBottom) return QRect(x, 0, tab.Width, d);
    // One row stays free below the tabs for the base line.
    return QRect(x, height() - d - 1, tab.Width, d);
}

QRect TXPTabSet::GetTabRect(int index) const {
    // isHidden() tells whether the arrows themselves were hidden, so the layout is also right
    // while the control is not yet on screen; isVisible() would be false then.
    return TabRectFrom(firstVisible_, index, !arrows_->isHidden());
}

// A tab cut off at the right edge is neither drawn nor hit unless partly visible tabs are allowed.
// The first visible tab is exempt, or a tab wider than the control could never be seen.
bool TXPTabSet::Hidden(int index, const QRect& r) const {
    return !(options_ & tsoDrawPartlyTabs) && r.left() + r.width() > width() &&
           index != firstVisible_;
}

int TXPTabSet::TabAtPos(int x, int y) const {
    const QPoint at(x, y);
    auto hit = [&](int i) {
        const QRect r = GetTabRect(i);
        return !r.isEmpty() && !Hidden(i, r) && r.contains(at);
    };
    // The active tab lies over its neighbours, and each tab over the one to its right.
    if (tabIndex_ >= 0 && hit(tabIndex_)) return tabIndex_;
    for (int i = firstVisible_; i < tabs_.Count(); ++i)
        if (hit(i)) return i;
    return -1;
}

int TXPTabSet::LastTabEnd(int first) const {
    const QRect r = TabRectFrom(first, tabs_.Count() - 1, !arrows_->isHidden());
    return r.isEmpty() ? 0 : r.left() + r.width();
}

int TXPTabSet::ScrollButtonsWidth() const { return arrows_->isHidden() ? 0 : arrows_->width(); }

void TXPTabSet::UnlockLayout() {
    // An unlock without a matching lock is ignored.
    if (layoutLock_ > 0 && --layoutLock_ == 0) LayoutTabs();
}

void TXPTabSet::MeasureTabs() {
    LockLayout();
    QFont font = this->font();
    // Measured in the widest style TabFont can return, so a tab keeps its size when it becomes
    // active or hot.
    font.setBold(true);
    font.setUnderline(true);
    for (int i = 0; i < tabs_.Count(); ++i) {
        // An empty caption is measured as a blank, which still gives the tab a height.
        const QString text = tabs_.texts_[i].isEmpty() ? QStringLiteral(" ") : tabs_.texts_[i];
        const QSize extent = measure_(text, font);
        TXPTabData& data = tabs_.data_[static_cast<std::size_t>(i)];
        data.Height = extent.height() + 2;
        // Room for both slopes plus 4 pixels a side: a text of 40 x 13 gives height 15, slant 7
        // and width 40 + 2 * 11 = 62.
        data.Width = extent.width() + 2 * (Slant(data.Height) + 4);
    }
    UnlockLayout();
}

void TXPTabSet::LayoutTabs() {
    if (layoutLock_ > 0) return;
    // The test starts from the first tab, whatever is scrolled, and counts the arrows' width while
    // they are shown.
    const QRect last = TabRectFrom(0, tabs_.Count() - 1, !arrows_->isHidden());
    const bool show = !last.isEmpty() && last.left() + last.width() > width();
    arrows_->setVisible(show);
    if (!show) ScrollTo(0);
    UpdateArrowButtons();
    update();
}

void TXPTabSet::UpdateArrowButtons() {
    arrows_->SetUpEnabled(firstVisible_ > 0);
    arrows_->SetDownEnabled(LastTabEnd(firstVisible_) > width() &&
                            firstVisible_ < tabs_.Count() - 1);
}

// Makes index the first visible tab, as far as the row's end and, while keepActive_ is set, the
// active tab allow. With no tabs the result is 0.
void TXPTabSet::ScrollTo(int index) {
    const int count = tabs_.Count();
    index = std::max(0, std::min(index, count - 1));
    const int old = firstVisible_;
    const bool activeBefore = keepActive_ && tabIndex_ >= 0 && tabIndex_ < firstVisible_;
    if (activeBefore) {
        firstVisible_ = tabIndex_;
    } else {
        int candidate = index;
        int first = index;
        // Steps back left while the last tab still fits, so no needless gap opens after it. In a
        // control 185 wide with arrows 30 wide and five tabs of 62 overlapping by 6, the row ends
        // at 93 from tab 4, 149 from tab 3 and 205 from tab 2, so a request for 4 settles on 3.
        while (first > 0 && LastTabEnd(first) <= width()) {
            candidate = first;
            --first;
        }
        if (keepActive_ && tabIndex_ >= 0 && tabIndex_ < count) {
            // Moves right until the active tab ends inside the control. If it never fits, the
            // candidate passes it, its rectangle becomes empty and the loop stops; the last line
            // of this branch then goes back to it.
            while (candidate < count) {
                const QRect r = TabRectFrom(candidate, tabIndex_, !arrows_->isHidden());
                if (r.isEmpty() || r.left() + r.width() < width()) break;
                ++candidate;
            }
        }
        firstVisible_ = std::min(candidate, std::max(0, count - 1));
        if (keepActive_ && tabIndex_ >= 0 && tabIndex_ < firstVisible_) firstVisible_ = tabIndex_;
    }
    if (firstVisible_ != old) update();
}

void TXPTabSet::ScrollToActive() {
    // The flag is set just for this call, so scrolling with the arrows may take the active tab out
    // of view.
    keepActive_ = true;
    ScrollTo(firstVisible_);
    keepActive_ = false;
    UpdateArrowButtons();
}

void TXPTabSet::ScrollTabs(int delta) {
    ScrollTo(firstVisible_ + delta);
    UpdateArrowButtons();
}

void TXPTabSet::ArrowUp() {
    if (!(options_ & tsoSwitchTabsByArrows))
        ScrollTabs(-1);
    else if (tabIndex_ > 0)
        SetTabIndex(tabIndex_ - 1);
}

void TXPTabSet::ArrowDown() {
    if (!(options_ & tsoSwitchTabsByArrows))
        ScrollTabs(1);
    else
        SetTabIndex(tabIndex_ + 1);
}

void TXPTabSet::PlaceArrowButtons() {
    const int h = tabs_.Count() > 0 ? tabs_.data_[0].Height : height();
    // The width set here also decides where the first tab starts while the arrows are shown.
    arrows_->setGeometry(0, position_ == tpBottom ? 1 : height() - h - 1, 2 * h, h);
}

void TXPTabSet::FitHeight() {
    if (tabs_.Count() == 0 || fitting_) return;
    // resize() can call resizeEvent at once; the flag keeps that from measuring and fitting again.
    fitting_ = true;
    const int h = tabs_.data_[0].Height + 2;
    if (height() != h) resize(width(), h);
    fitting_ = false;
}

void TXPTabSet::AfterLoading() {
    // Arrow size and control height both derive from the measured tabs, and scrolling needs the
    // arrows' width.
    MeasureTabs();
    PlaceArrowButtons();
    FitHeight();
    ScrollToActive();
}

QFont TXPTabSet::TabFont(int index) const {
    QFont f = font();
    if ((options_ & tsoHotTrack) && index == hotTab_) f.setUnderline(true);
    if ((options_ & tsoEmphasizeActiveFont) && index == tabIndex_) f.setBold(true);
    return f;
}

void TXPTabSet::DrawTabText(QPainter& p, int index, const TXPTabData&, const QRect& r) {
    TColor color = index == tabIndex_ ? colors_.ActiveTextColor() : colors_.InactiveTextColor();
    // The hot colour wins over the active one.
    if ((options_ & tsoHotTrack) && index == hotTab_) color = clHotLight;
    DrawAlignedText(p, r.translated(0, -1), tabs_.Strings(index), TabFont(index), color, taCenter);
}

void TXPTabSet::DrawTab(QPainter& p, int index, const TXPTabData& data, bool selected,
                        const QRect& r) {
    if (r.isEmpty() || Hidden(index, r)) return;
    const int s = Slant(r.height());
    // One past QRect's own right() and bottom(), which are inclusive. For tabs at the top, bottom
    // is thus the control's last row, where the base line runs.
    const int left = r.left(), top = r.top(), right = r.left() + r.width(),
              bottom = r.top() + r.height();
    QPolygon shape;
    if (position_ == tpTop)
        shape << QPoint(left, bottom) << QPoint(left + s, top) << QPoint(right - s, top)
              << QPoint(right, bottom);
    else
        shape << QPoint(left, top) << QPoint(left + s, bottom) << QPoint(right - s, bottom)
              << QPoint(right, top);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(ToQColor(colors_.FrameColor()));
    p.setBrush(ToQColor(index == tabIndex_ ? colors_.TabColor() : colors_.InactiveColor()));
    p.drawPolygon(shape);
    p.restore();
    const int base = position_ == tpTop ? bottom : top;
    // Redraws the wide edge; in the tab's colour it opens the active tab towards the page beside
    // it.
    gdi::Line(
        p, left + 1, base, right, base,
        selected && (options_ & tsoOpenActiveTab) ? colors_.TabColor() : colors_.FrameColor());
    DrawTabText(p, index, data, r.adjusted(s + 1, 1, -(s + 1), -1));
}

void TXPTabSet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (useGradient_)
        GradientFillCanvas(p, rect(), colors_.BeginColor(), colors_.EndColor(), true);
    else
        gdi::Fill(p, rect(), colors_.Color());
    if (options_ & tsoDrawBaseLine) {
        const int y = position_ == tpTop ? height() - 1 : 0;
        gdi::Line(p, 0, y, width(), y, colors_.FrameColor());
        if (!arrows_->isHidden()) {
            // The column between the arrows and the first tab, which TabRectFrom leaves free.
            const int x = arrows_->x() + arrows_->width();
            gdi::Line(p, x, arrows_->y(), x, arrows_->y() + arrows_->height(),
                      colors_.DelimiterColor());
        }
    }
    auto draw = [&](int i, bool selected) {
        DrawTab(p, i, tabs_.data_[static_cast<std::size_t>(i)], selected, GetTabRect(i));
    };
    const int count = tabs_.Count();
    // Right to left, so each tab covers its right neighbour, with the active one last: 4, 3, 1, 0,
    // 2 for five tabs with 2 active. TabAtPos depends on this order. Clear and Assign leave
    // tabIndex_ alone, so it may lie past the end; hence the min and the final test.
    for (int i = count - 1; i > tabIndex_; --i) draw(i, false);
    for (int i = std::min(tabIndex_, count) - 1; i >= 0; --i) draw(i, false);
    if (tabIndex_ >= 0 && tabIndex_ < count) draw(tabIndex_, true);
}

void TXPTabSet::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        const int tab = TabAtPos(at.x(), at.y());
        // Selected before mouseDown is emitted, so its handlers see the new index.
        if (tab >= 0) SetTabIndex(tab);
        // Focus is taken only if the policy, none by default, has been given tab focus.
        if (focusPolicy() & Qt::TabFocus) setFocus(Qt::MouseFocusReason);
    }
    emit mouseDown(at);
    QWidget::mousePressEvent(event);
}

void TXPTabSet::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    const QPoint at = event->position().toPoint();
    SetHotTab(TabAtPos(at.x(), at.y()));
}

void TXPTabSet::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    SetHotTab(-1);
}

void TXPTabSet::SetHotTab(int index) {
    if (!(options_ & tsoHotTrack) || index == hotTab_) return;
    hotTab_ = index;
    update();
}

void TXPTabSet::resizeEvent(QResizeEvent* event) {
    if (fitting_) return QWidget::resizeEvent(event);
    // Hidden first so that the layout judges the fit without the arrows' width; otherwise they
    // would stay for tabs that fit without them.
    arrows_->hide();
    MeasureTabs();
    QWidget::resizeEvent(event);
    PlaceArrowButtons();
    FitHeight();
    ScrollToActive();
}

void TXPTabSet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        // The stored sizes belong to the old font.
        MeasureTabs();
        ScrollToActive();
        update();
    }
    QWidget::changeEvent(event);
}

}  // namespace qev
