/*
 * Gives a server document a window made of one label that shows the file name. The widget is made
 * on the first call that needs it, so a view that is never shown costs no window. The view lives
 * by its reference count: QueryInterface adds a reference, and the Release that reaches zero
 * deletes both the view and its widget.
 */
#include "TestView.h"

#include <QLabel>
#include <QVBoxLayout>

#include "servers/common/StandinLog.h"

namespace qev::standin {

namespace {

// Only "/" separates: "a/b.txt" gives "b.txt", "b.txt" stays whole, and "a/" gives an empty name.
std::string BaseName(const std::string& fileName) {
    const std::size_t slash = fileName.find_last_of('/');
    return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

}  // namespace

// The document must not be null here. BaseName reads the member fileName_, so that has to be
// declared before caption_.
TestView::TestView(std::string server, StandinDocument* document)
    : server_(std::move(server)),
      kind_(document->GetKind()),
      fileName_(document->GetFileName()),
      caption_(BaseName(fileName_)),
      document_(document) {}

TestView::~TestView() { delete widget_.data(); }

HResult TestView::QueryInterface(const Guid& iid, void** obj) noexcept {
    if (iid == IID_IInterface || iid == IID_IExternalForm || iid == IID_IServerView ||
        iid == IID_IServerDocumentView) {
        *obj = static_cast<IServerDocumentView*>(this);
        AddRef();
        return S_OK_;
    }
    *obj = nullptr;
    return E_NOINTERFACE_;
}

std::uint32_t TestView::Release() noexcept {
    // The count is kept in a local because the member is gone once the view is deleted.
    const std::uint32_t n = --refs_;
    if (n == 0) delete this;
    return n;
}

QWidget* TestView::Widget() {
    if (!widget_) {
        widget_ = new QWidget;
        widget_->setObjectName("TestServerView");
        auto* layout = new QVBoxLayout(widget_);
        layout->addWidget(new QLabel(QString::fromStdString(fileName_), widget_));
        layout->addStretch();
    }
    return widget_;
}

WinHandle TestView::GetHandle() { return reinterpret_cast<WinHandle>(Widget()); }

void TestView::Attach() { LogLine(server_, "view.attach").Text("file", fileName_).Write(); }

void TestView::Detach() {
    // Out of the host's window before it is destroyed.
    if (widget_) {
        widget_->hide();
        widget_->setParent(nullptr);
    }
    LogLine(server_, "view.detach").Text("file", fileName_).Write();
}

void TestView::GetBounds(std::int32_t* left, std::int32_t* top, std::int32_t* width,
                         std::int32_t* height) {
    // Asking for bounds does not create the widget; without one all four values are 0.
    const QRect r = widget_ ? widget_->geometry() : QRect();
    if (left) *left = r.x();
    if (top) *top = r.y();
    if (width) *width = r.width();
    if (height) *height = r.height();
}

void TestView::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                         std::int32_t height) {
    Widget()->setGeometry(left, top, width, height);
}

void TestView::Hide() {
    if (widget_) widget_->hide();
}

void TestView::SetFocus() { Widget()->setFocus(); }

void TestView::Show() {
    Widget()->show();
    LogLine(server_, "view.show").Text("file", fileName_).Write();
}

void TestView::GetOwnerDocument(IServerDocument** out) {
    *out = document_;
    if (document_) document_->AddRef();
}

}  // namespace qev::standin
