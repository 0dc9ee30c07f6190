/*
 * Moves one borderless widget in and out of a holder's window and answers for its state. A holder
 * is set first; Attach then puts the widget into the holder's window and shows it, and Detach
 * undoes both. The widget is watched through a QPointer, so the methods that use it check it first
 * and do without it once a parent has deleted it.
 */
#include "plugins/forms/ExternalForm.h"

namespace qev {

ExternalFormCore::ExternalFormCore(QWidget* form) : form_(form) {
    if (!form_) return;
    caption_ = form_->windowTitle().toStdString();
    form_->setWindowFlags(form_->windowFlags() | Qt::FramelessWindowHint);
}

ExternalFormCore::~ExternalFormCore() {
    holder_ = nullptr;
    delete form_.data();
}

void ExternalFormCore::SetHolder(IExternalFormHolder* holder) {
    // The new reference is taken before the old one is dropped, so setting the same holder again
    // cannot free it in between.
    if (holder) holder->AddRef();
    if (holder_) holder_->Release();
    holder_ = holder;
    if (form_ && !holder_) Detach();
}

void ExternalFormCore::Attach() {
    if (!form_) return;
    // Read before setParent, which moves the widget to 0, 0 of its new parent.
    const QPoint at = form_->pos();
    auto* parent = holder_ ? reinterpret_cast<QWidget*>(holder_->GetHandle()) : nullptr;
    if (parent) {
        if (form_->parentWidget() != parent) form_->setParent(parent);
        Show();
    } else {
        // A holder without a window has nowhere to show the form: it would become a stray
        // window of its own.
        Hide();
    }
    SetBounds(at.x(), at.y(), form_->width(), form_->height());
}

void ExternalFormCore::Detach() {
    windowExists_ = false;
    if (!form_) return;
    form_->hide();
    form_->setParent(nullptr);
}

void ExternalFormCore::GetBounds(std::int32_t* left, std::int32_t* top, std::int32_t* width,
                                 std::int32_t* height) const {
    const QRect r = form_ ? form_->geometry() : QRect();
    if (left) *left = r.x();
    if (top) *top = r.y();
    if (width) *width = r.width();
    if (height) *height = r.height();
}

WinHandle ExternalFormCore::Handle() const {
    // Hide leaves windowExists_ set, so a hidden form still answers its handle until Detach.
    return form_ && windowExists_ ? reinterpret_cast<WinHandle>(form_.data()) : 0;
}

void ExternalFormCore::Hide() {
    if (form_) form_->hide();
}

void ExternalFormCore::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                                 std::int32_t height) {
    if (form_) form_->setGeometry(left, top, width, height);
}

void ExternalFormCore::SetFocus() {
    if (!form_ || !form_->isVisible() || !form_->isEnabled()) return;
    // setFocus is passed on to the proxy, so it is the proxy that must accept focus.
    QWidget* target = form_->focusProxy() ? form_->focusProxy() : form_.data();
    if (target->focusPolicy() == Qt::NoFocus || !target->isEnabled()) return;
    form_->setFocus(Qt::OtherFocusReason);
}

void ExternalFormCore::Show() {
    if (!form_) return;
    form_->show();
    windowExists_ = true;
}

}  // namespace qev
