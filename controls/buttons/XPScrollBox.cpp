/*
 * Scrolls child widgets without scroll bars by moving each of them. Hover signals from two arrow
 * strips start and stop one timer, a tick moves the children and the running offset together, and
 * Realign then decides which strips show. The offset is 0 at the top and negative once scrolled
 * down; children and offset have to change together, or ResetScroll cannot bring them back.
 */
#include "controls/buttons/XPScrollBox.h"

#include <QChildEvent>
#include <QPainter>

#include <algorithm>

#include "controls/buttons/XPButton.h"
#include "rtl/draw/Rt_Draw.h"

namespace qev {

TXPScrollBox::TXPScrollBox(QWidget* parent)
    : QWidget(parent), up_(new TXPScrollUpButton(parent)), down_(new TXPScrollDownButton(parent)) {
    timer_.setInterval(20);
    connect(&timer_, &QTimer::timeout, this, &TXPScrollBox::ScrollStep);
    connect(up_, &TXPButton::mouseHover, this, [this](int state) {
        if (state == 0)
            Start(Direction::Up);
        else
            timer_.stop();
    });
    connect(down_, &TXPButton::mouseHover, this, [this](int state) {
        if (state == 0)
            Start(Direction::Down);
        else
            timer_.stop();
    });
}

// The strips belong to the parent, not to the box; if the parent deleted them first, the QPointers
// are null and delete does nothing.
TXPScrollBox::~TXPScrollBox() {
    delete up_.data();
    delete down_.data();
}

void TXPScrollBox::Start(Direction direction) {
    direction_ = direction;
    timer_.start();
}

// Positions already include the scroll offset, so this is the bottom as it lies now. isHidden lets
// children count even while the box itself is not shown.
int TXPScrollBox::ContentBottom() const {
    int bottom = 0;
    for (const QObject* o : children())
        if (const auto* w = qobject_cast<const QWidget*>(o); w && !w->isHidden())
            bottom = std::max(bottom, w->y() + w->height());
    return bottom;
}

void TXPScrollBox::ScrollStep() {
    const int delta = static_cast<int>(std::min<unsigned>(ScrollDelta, 1u << 20));
    // The step is cut at the ends: at offset -5 a delta of 10 scrolls up by 5; with content down
    // to 130 in a height of 100, a delta of 50 scrolls down by 30.
    int step = 0;
    if (direction_ == Direction::Up)
        step = std::min(delta, -offset_);
    else
        step = -std::min(delta, std::max(0, ContentBottom() - height()));
    if (step == 0) {
        timer_.stop();
        Realign();
        return;
    }
    offset_ += step;
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o)) w->move(w->x(), w->y() + step);
    Realign();
}

void TXPScrollBox::UpdateScrollButtons() {
    if (up_) up_->setVisible(offset_ < 0);
    if (down_) down_->setVisible(height() < ContentBottom());
}

void TXPScrollBox::ResetScroll() {
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o)) w->move(w->x(), w->y() - offset_);
    offset_ = 0;
    timer_.stop();
    if (up_) up_->hide();
    if (down_) down_->hide();
}

void TXPScrollBox::PlaceButtons() {
    if (up_ && up_->isVisibleTo(parentWidget())) {
        up_->setGeometry(x(), y(), width(), up_->height());
        up_->raise();
    }
    if (down_ && down_->isVisibleTo(parentWidget())) {
        down_->setGeometry(x(), y() + height() - down_->height(), width(), down_->height());
        down_->raise();
    }
}

void TXPScrollBox::Realign() {
    if (realigning_) return;
    realigning_ = true;
    UpdateScrollButtons();
    PlaceButtons();
    realigning_ = false;
}

bool TXPScrollBox::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::ParentChange:
            // setParent hides the strips, so Realign has to follow.
            if (up_) up_->setParent(parentWidget());
            if (down_) down_->setParent(parentWidget());
            Realign();
            break;
        case QEvent::ChildAdded:
        case QEvent::ChildRemoved:
        case QEvent::LayoutRequest:
            // Queued, because a child just added may not yet be fully built or placed.
            QMetaObject::invokeMethod(this, &TXPScrollBox::Realign, Qt::QueuedConnection);
            break;
        default: break;
    }
    return QWidget::event(event);
}

void TXPScrollBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(clWhite));
}

void TXPScrollBox::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    PlaceButtons();
}

void TXPScrollBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Realign();
}

}  // namespace qev
