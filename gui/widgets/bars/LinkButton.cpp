/*
 * Draws one link of a bar as a button and turns mouse gestures on it into host calls. It keeps the
 * link's id and finds the item anew on each use; without an item it has no size and paints
 * nothing. While customising, a left press starts a drag and a context click opens the item menu.
 * Otherwise a sub-item opens on the press, and other items are clicked when the button is released
 * inside the widget.
 */
#include "gui/widgets/bars/LinkButton.h"

#include "gui/widgets/bars/BarColors.h"
#include "gui/widgets/bars/BarHost.h"
#include "gui/model/bars/BarManager.h"

#include <QMouseEvent>
#include <QPainter>

namespace qev::bars {

namespace {
constexpr int kImageSize = 18;
}

LinkButton::LinkButton(BarHost& host, LinkId link, bool textOnly, QWidget* parent)
    : QWidget(parent), host_(&host), link_(link), textOnly_(textOnly) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    if (BarItem* item = Item()) setToolTip(item->Hint());
}

ItemLink* LinkButton::ModelLink() const {
    return host_ ? host_->Manager().FindLink(link_) : nullptr;
}

BarItem* LinkButton::Item() const {
    ItemLink* l = ModelLink();
    return l ? l->Item() : nullptr;
}

QSize LinkButton::sizeHint() const {
    const BarItem* item = Item();
    if (!item) return {0, 0};
    const bool image = !textOnly_ && item->ImageIndex() >= 0 && host_ &&
                       !host_->Image(item->ImageIndex()).isNull();
    // An image button is 23 x 22. A caption is measured without its ampersands, so "&File" counts
    // as "File"; a text 40 pixels wide gives a button of 54.
    if (image) return {kImageSize + 5, kImageSize + 4};
    QString text = item->Caption();
    text.remove('&');
    return {fontMetrics().horizontalAdvance(text) + 14,
            std::max(kImageSize + 4, fontMetrics().height() + 6)};
}

void LinkButton::SetStayDown(bool on) {
    stayDown_ = on;
    update();
}

void LinkButton::SetHighlighted(bool on) {
    highlighted_ = on;
    update();
}

void LinkButton::paintEvent(QPaintEvent*) {
    const BarItem* item = Item();
    if (!item) return;
    QPainter p(this);
    const bool customizing = host_ && host_->Manager().IsCustomizing();
    const bool enabled = customizing || item->Enabled();
    // A press shows only while hot_ is set as well, and the checked state is not shown while
    // customising.
    const bool down = stayDown_ || (pressed_ && hot_) || (!customizing && item->Checked());
    const QRect r = rect();
    if (enabled && (hot_ || highlighted_ || down)) {
        p.fillRect(r, down ? BarColors::PressedFace() : BarColors::HotFace());
        p.setPen(BarColors::HotFrame());
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    // An index of -1 forces the caption; so does an image the host cannot supply.
    const int image = textOnly_ ? -1 : item->ImageIndex();
    const QPixmap pm = image >= 0 && host_ ? host_->Image(image) : QPixmap();
    if (!pm.isNull()) {
        const QPoint at((r.width() - kImageSize) / 2, (r.height() - kImageSize) / 2);
        if (enabled)
            p.drawPixmap(at, pm);
        else {
            p.setOpacity(0.35);
            p.drawPixmap(at, pm);
        }
        return;
    }
    p.setPen(enabled ? BarColors::Text() : BarColors::GrayText());
    p.drawText(r, Qt::AlignCenter | Qt::TextShowMnemonic, item->Caption());
}

void LinkButton::enterEvent(QEnterEvent*) {
    hot_ = true;
    update();
}

void LinkButton::leaveEvent(QEvent*) {
    hot_ = false;
    update();
}

void LinkButton::mousePressEvent(QMouseEvent* e) {
    if (!host_) return;
    if (host_->Manager().IsCustomizing()) {
        // Other buttons do nothing here; the item menu comes through contextMenuEvent.
        if (e->button() == Qt::LeftButton)
            host_->BeginCustomizeDrag(link_, *this, e->globalPosition().toPoint());
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    BarItem* item = Item();
    if (!item || !item->Enabled()) return;
    if (item->Kind() == ItemKind::SubItem) {
        // The drop-down opens on the press, as menus do; the call returns when it has closed.
        QPointer<LinkButton> self(this);
        SetStayDown(true);
        host_->OpenDropDown(link_, *this);
        // The button may have been destroyed while the drop-down was open, so no member is touched
        // before this check. pressed_ was not set, so the later release makes no click.
        if (self) SetStayDown(false);
        return;
    }
    pressed_ = true;
    update();
}

void LinkButton::mouseReleaseEvent(QMouseEvent* e) {
    if (!pressed_ || e->button() != Qt::LeftButton) return;
    // Cleared before the position is tested, so a release outside the button cancels the click.
    pressed_ = false;
    update();
    if (!rect().contains(e->position().toPoint()) || !host_) return;
    // The click may rebuild the bar (this widget included) once control returns to the loop.
    host_->ClickLink(link_);
}

void LinkButton::contextMenuEvent(QContextMenuEvent* e) {
    if (host_ && host_->Manager().IsCustomizing()) {
        host_->ShowCustomizeMenu(link_, e->globalPos());
        e->accept();
        return;
    }
    e->ignore();  // the bar shows the toolbar menu
}

}  // namespace qev::bars
