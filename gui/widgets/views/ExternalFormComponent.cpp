#include "gui/widgets/views/ExternalFormComponent.h"

#include <QEvent>
#include <QFocusEvent>

namespace qev {

TExternalFormComponent::TExternalFormComponent(QWidget* parent) : QWidget(parent) {
    // Focused by a click or on request, not as the first control of a window being activated:
    // the window's own keys (menu keys, shortcuts) stay with the window until the user goes
    // into a panel.
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

TExternalFormComponent::~TExternalFormComponent() { DropForm(); }

void TExternalFormComponent::DropForm() {
    // The form's window is a child of this widget: it leaves before Qt would delete it with us.
    if (form_) {
        form_->Hide();
        form_->Detach();
        form_ = nullptr;
    }
    windowExists_ = false;
}

HResult TExternalFormComponent::QueryInterface(const Guid& iid, void** obj) noexcept {
    if (!obj) return E_NOINTERFACE_;
    if (iid == IID_IInterface || iid == IID_IExternalFormHolder) {
        *obj = static_cast<IExternalFormHolder*>(this);
        return S_OK_;
    }
    *obj = nullptr;
    return E_NOINTERFACE_;
}

WinHandle TExternalFormComponent::GetHandle() {
    return windowExists_ ? reinterpret_cast<WinHandle>(static_cast<QWidget*>(this)) : 0;
}

void TExternalFormComponent::SetExternalForm(IExternalForm* form) {
    if (form == form_.get()) return;
    if (form_) form_->Detach();
    form_ = ComPtr<IExternalForm>(form);
    if (!form_) return;
    const char* caption = form_->GetCaption();
    setWindowTitle(QString::fromUtf8(caption ? caption : ""));
    // As if the panel's window were made anew: the next showing attaches the form to it.
    hide();
    windowExists_ = false;
    form_->SetHolder(this);
}

void TExternalFormComponent::FocusExternalForm() {
    if (form_) form_->SetFocus();
}

void TExternalFormComponent::FocusComponent() {
    setFocus(Qt::OtherFocusReason);
    if (windowExists_ && isEnabled()) FocusExternalForm();
}

void TExternalFormComponent::WindowCreated() {
    if (windowExists_) return;
    windowExists_ = true;
    if (form_) {
        form_->Attach();
        PassBounds();
    }
}

void TExternalFormComponent::WindowDestroying() {
    if (!windowExists_) return;
    if (form_) form_->Detach();
    windowExists_ = false;
}

bool TExternalFormComponent::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::ParentAboutToChange: WindowDestroying(); break;
        case QEvent::Show: {
            const bool result = QWidget::event(event);
            WindowCreated();
            return result;
        }
        case QEvent::WindowActivate:
            if (hasFocus()) FocusExternalForm();
            break;
        default: break;
    }
    return QWidget::event(event);
}

void TExternalFormComponent::PassBounds() {
    if (form_ && windowExists_) {
        const QRect r = geometry();
        form_->SetBounds(r.left(), r.top(), r.width(), r.height());
    }
}

void TExternalFormComponent::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PassBounds();
}

void TExternalFormComponent::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    PassBounds();
}

void TExternalFormComponent::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (windowExists_ && isEnabled()) FocusExternalForm();
}

}  // namespace qev
