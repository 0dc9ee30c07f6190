/*
 * Binds a server's form to a host widget and keeps what the host asks about it: names, owner
 * document and caption. SetExternalForm lets the base class swap the form, then clears the cached
 * fields and refills them from the interfaces the new form answers to. PlaceIn and
 * DetachFromContainer move the widget between containers, and the parent change makes the base
 * class detach the form.
 */
#include "gui/widgets/views/ViewComponent.h"

#include <QApplication>

#include <atomic>

#include "rtl/Rt_Util.h"

namespace qev {

namespace {

std::string Text(const char* s) { return s ? s : ""; }

std::string FileNamePart(const std::string& path) {
    // Both separators count: "C:\work/a.txt" gives "a.txt", and a path without any is returned
    // whole.
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::atomic<unsigned long> gLastViewNumber{0};

}  // namespace

TViewComponent::TViewComponent(IServerView* view) {
    setObjectName(QString("View%1").arg(++gLastViewNumber));
    if (view) SetExternalForm(view);
}

TViewComponent::~TViewComponent() {
    // The form goes first; the view's own references after it.
    DropForm();
    documentView_ = nullptr;
    view_ = nullptr;
}

void TViewComponent::SetExternalForm(IExternalForm* form) {
    // The same form must leave early, or the fields below would be cleared and read again for
    // nothing.
    if (form == ExternalForm()) return;
    TExternalFormComponent::SetExternalForm(form);
    view_ = nullptr;
    documentView_ = nullptr;
    document_ = nullptr;
    name_.clear();
    documentKind_.clear();
    caption_ = Text(form ? form->GetCaption() : nullptr);
    if (!form) return;
    void* p = nullptr;
    if (form->QueryInterface(IID_IServerView, &p) == S_OK_ && p) {
        // QueryInterface hands over a counted reference; Adopt takes it as it is, so it is
        // released once.
        view_ = ComPtr<IServerView>::Adopt(static_cast<IServerView*>(p));
        name_ = Text(view_->GetViewName());
        documentKind_ = Text(view_->GetDocumentKind());
    }
    p = nullptr;
    if (form->QueryInterface(IID_IServerDocumentView, &p) == S_OK_ && p) {
        documentView_ = ComPtr<IServerDocumentView>::Adopt(static_cast<IServerDocumentView*>(p));
        // The document outlives its views: the window manager frees the components when it
        // closes, so the component names it without holding it.
        ComPtr<IServerDocument> owner;
        documentView_->GetOwnerDocument(owner.put());
        document_ = owner.get();
        UpdateCaption();
    }
}

bool TViewComponent::IsPanel() const { return view_ && view_->IsPanel() != 0; }

std::string TViewComponent::GetViewCaption() const {
    IExternalForm* form = ExternalForm();
    if (!form) return {};
    // A document view that is also a panel falls through to its form's caption.
    if (documentView_ && !IsPanel())
        return document_ ? FileNamePart(Text(document_->GetFileName())) : std::string();
    return Text(form->GetCaption());
}

void TViewComponent::UpdateCaption() {
    caption_ = GetViewCaption();
    setWindowTitle(QString::fromStdString(caption_));
}

std::string TViewComponent::PanelButtonCaption() const {
    static const std::pair<const char*, const char*> kShort[] = {
        {"Object Filter", "Filter"}, {"Navigator", "Navigate"}, {"Inspector", "Inspect"}};
    // The match ignores case, so "navigator" gives "Navigate"; other captions come back unchanged.
    for (const auto& [from, to] : kShort)
        if (SameTextNoCase(caption_, from)) return to;
    return caption_;
}

bool TViewComponent::IsQuillarView() const { return SameTextNoCase(name_, "Quillar"); }

bool TViewComponent::ContainsFocus() const {
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

void TViewComponent::PlaceIn(QWidget* container) {
    // A new parent hides the widget and detaches the form. The geometry is set before show, so the
    // form is attached again with its final bounds.
    if (parentWidget() != container) setParent(container);
    setGeometry(container ? container->rect() : QRect());
    show();
    if (view_) view_->Show();
}

void TViewComponent::DetachFromContainer() {
    hide();
    if (parentWidget()) setParent(nullptr);
}

}  // namespace qev
