/*
 * Builds a widget on demand and moves it in and out of a holder's window. A widget deleted along
 * with its parent leaves widget_ null, and Widget then builds a new one.
 */
#include "servers/common/views/StandinForm.h"

namespace qev::standin {

StandinForm::~StandinForm() { delete widget_.data(); }

QWidget* StandinForm::Widget() {
    if (!widget_) {
        widget_ = make_();
        widget_->setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
    }
    return widget_;
}

QWidget* StandinForm::HolderWidget() const {
    return holder_ ? reinterpret_cast<QWidget*>(holder_->GetHandle()) : nullptr;
}

bool StandinForm::Attach() {
    QWidget* holder = HolderWidget();
    if (!holder) return false;
    QWidget* w = Widget();
    if (w->parentWidget() != holder) w->setParent(holder);
    w->setGeometry(holder->rect());
    // setParent hides a widget, so it has to be shown again after the move.
    w->show();
    return true;
}

void StandinForm::Detach() {
    if (widget_) {
        widget_->hide();
        // Without a parent the widget survives the holder's window and can be attached again.
        widget_->setParent(nullptr);
    }
}

void StandinForm::Bounds(std::int32_t* left, std::int32_t* top, std::int32_t* width,
                         std::int32_t* height) {
    // Does not build a widget: without one, all four values are 0.
    const QRect r = widget_ ? widget_->geometry() : QRect();
    if (left) *left = r.x();
    if (top) *top = r.y();
    if (width) *width = r.width();
    if (height) *height = r.height();
}

void StandinForm::SetBounds(std::int32_t, std::int32_t, std::int32_t width, std::int32_t height) {
    // The holder passes its own bounds; the form fills the holder's client area.
    Widget()->setGeometry(0, 0, width, height);
}

}  // namespace qev::standin
