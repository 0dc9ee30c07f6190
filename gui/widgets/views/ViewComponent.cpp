#include "gui/widgets/views/ViewComponent.h"

#include <QResizeEvent>

namespace qev {

namespace {

std::string Text(const char* s) { return s ? s : ""; }

}  // namespace

TViewComponent::TViewComponent(IServerView* view) : view_(view) {
    if (view_) {
        documentView_ = view_.As<IServerDocumentView>();
        name_ = Text(view_->GetViewName());
        documentKind_ = Text(view_->GetDocumentKind());
        isPanel_ = view_->IsPanel() != 0;
        caption_ = Text(view_->GetCaption());
    }
    setAttribute(Qt::WA_DeleteOnClose, false);
}

TViewComponent::~TViewComponent() {
    if (attached_ && view_) view_->Detach();
}

IServerDocument* TViewComponent::OwnerDocument() const {
    if (!documentView_) return nullptr;
    ComPtr<IServerDocument> owner;
    documentView_->GetOwnerDocument(owner.put());
    // The document outlives its views; the window manager holds documents as plain pointers.
    return owner.get();
}

void TViewComponent::ReadCaption() {
    if (view_) caption_ = Text(view_->GetCaption());
}

void TViewComponent::PlaceIn(QWidget* container) {
    if (parentWidget() != container) setParent(container);
    setGeometry(container ? container->rect() : QRect());
    if (view_ && !attached_) {
        // The view's window is a widget of this process; it lives inside the component.
        if (auto* w = reinterpret_cast<QWidget*>(view_->GetHandle())) w->setParent(this);
        view_->Attach();
        attached_ = true;
    }
    FitViewWindow();
    show();
    if (view_) view_->Show();
}

void TViewComponent::DetachFromContainer() {
    hide();
    if (parentWidget()) setParent(nullptr);
}

void TViewComponent::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitViewWindow();
}

void TViewComponent::FitViewWindow() {
    if (view_ && attached_) view_->SetBounds(0, 0, width(), height());
}

}  // namespace qev
