/*
 * Presents a widget with a document's file name to the host as a view. Window work goes to form_,
 * while this class keeps the reference count and writes the log lines. It copies the document's
 * strings, so captions and log lines still work after Orphan has cleared the document pointer. The
 * count starts at 1, which is the reference the document takes over.
 */
#include "StandinEditorView.h"

#include <QLabel>
#include <QVBoxLayout>

#include "rtl/PathParts.h"
#include "servers/common/StandinLog.h"

namespace qev::standin {

// caption_ is computed from fileName_, so fileName_ must stay declared before it.
StandinEditorView::StandinEditorView(std::string server, StandinDocument* document)
    : server_(std::move(server)),
      kind_(document->GetKind()),
      fileName_(document->GetFileName()),
      caption_(PosixNamePart(fileName_)),
      document_(document),
      form_([this] {
          // Runs when the form first needs its widget, not during construction.
          auto* w = new QWidget;
          w->setObjectName("StandinEditorView");
          auto* layout = new QVBoxLayout(w);
          layout->addWidget(new QLabel(QString::fromStdString(fileName_), w));
          layout->addStretch();
          return w;
      }) {}

StandinEditorView::~StandinEditorView() = default;

HResult StandinEditorView::QueryInterface(const Guid& iid, void** obj) noexcept {
    // obj must not be null, as it is written on both paths.
    if (iid == IID_IInterface || iid == IID_IExternalForm || iid == IID_IServerView ||
        iid == IID_IServerDocumentView) {
        *obj = static_cast<IServerDocumentView*>(this);
        AddRef();
        return S_OK_;
    }
    *obj = nullptr;
    return E_NOINTERFACE_;
}

std::uint32_t StandinEditorView::Release() noexcept {
    // The result is kept in a local because refs_ no longer exists after the delete.
    const std::uint32_t n = --refs_;
    if (n == 0) delete this;
    return n;
}

WinHandle StandinEditorView::GetHandle() { return form_.Handle(); }

void StandinEditorView::Attach() {
    const bool attached = form_.Attach();
    LogLine(server_, "view.attach").Text("file", fileName_).Number("attached", attached).Write();
}

void StandinEditorView::Detach() {
    // Out of the host's window before it is destroyed.
    form_.Detach();
    LogLine(server_, "view.detach").Text("file", fileName_).Write();
}

void StandinEditorView::GetBounds(std::int32_t* left, std::int32_t* top, std::int32_t* width,
                         std::int32_t* height) {
    form_.Bounds(left, top, width, height);
}

void StandinEditorView::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                         std::int32_t height) {
    form_.SetBounds(left, top, width, height);
}

// Builds the widget if there is none yet, as SetFocus and Show do too.
void StandinEditorView::Hide() { Widget()->hide(); }

void StandinEditorView::SetFocus() { Widget()->setFocus(); }

void StandinEditorView::Show() {
    Widget()->show();
    LogLine(server_, "view.show").Text("file", fileName_).Write();
}

// Gives null once the document is gone, otherwise a reference that the caller must release.
void StandinEditorView::GetOwnerDocument(IServerDocument** out) {
    *out = document_;
    if (document_) document_->AddRef();
}

}  // namespace qev::standin
