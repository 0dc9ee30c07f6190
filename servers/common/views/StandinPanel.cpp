/*
 * Shows a caption and an edit line to the host as a panel, with the window work left to form_. The
 * reference count starts at 0, so an AddRef must come before the first Release, which deletes the
 * panel when the count returns to zero.
 */
#include "servers/common/views/StandinPanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "servers/common/StandinLog.h"

namespace qev::standin {

StandinPanel::StandinPanel(std::string server, std::string name, std::string kind)
    : server_(std::move(server)), name_(std::move(name)), kind_(std::move(kind)), form_([this] {
          // Must not run during construction: edit_ is declared after form_, so its null
          // initializer would wipe out the pointer set here.
          auto* w = new QWidget;
          w->setObjectName(QString::fromStdString("StandinPanel_" + name_));
          auto* layout = new QVBoxLayout(w);
          layout->addWidget(new QLabel(QString::fromStdString(name_), w));
          edit_ = new QLineEdit(w);
          edit_->setObjectName(QString::fromStdString("StandinPanelEdit_" + name_));
          // Focused when clicked or asked for, never as the window's first control.
          edit_->setFocusPolicy(Qt::ClickFocus);
          layout->addWidget(edit_);
          layout->addStretch();
          return w;
      }) {}

HResult StandinPanel::QueryInterface(const Guid& iid, void** obj) noexcept {
    if (iid == IID_IInterface || iid == IID_IExternalForm || iid == IID_IServerView) {
        *obj = static_cast<IServerView*>(this);
        AddRef();
        return S_OK_;
    }
    *obj = nullptr;
    return E_NOINTERFACE_;
}

std::uint32_t StandinPanel::Release() noexcept {
    const std::uint32_t n = --refs_;
    if (n == 0) delete this;
    return n;
}

void StandinPanel::Attach() {
    // Fetched separately so that the log can name the holder; without one the name is empty and
    // attached is 0.
    QWidget* holder = form_.HolderWidget();
    const bool attached = form_.Attach();
    LogLine(server_, "panel.attach")
        .Text("name", name_)
        .Text("holder", holder ? holder->objectName().toStdString() : "")
        .Number("attached", attached)
        .Write();
}

void StandinPanel::Detach() {
    form_.Detach();
    LogLine(server_, "panel.detach").Text("name", name_).Write();
}

void StandinPanel::Hide() {
    if (QWidget* w = form_.Widget()) w->hide();
}

void StandinPanel::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                             std::int32_t height) {
    // The form uses only the size, but the log keeps all four values: 10, 20, 300, 200 places the
    // widget at 0, 0 with size 300 by 200.
    form_.SetBounds(left, top, width, height);
    LogLine(server_, "panel.bounds")
        .Text("name", name_)
        .Number("left", left)
        .Number("top", top)
        .Number("width", width)
        .Number("height", height)
        .Write();
}

void StandinPanel::SetFocus() {
    // Building the widget is what sets edit_, so this comes before the test.
    Widget();
    if (edit_) edit_->setFocus();
    LogLine(server_, "panel.focus").Text("name", name_).Write();
}

void StandinPanel::Show() {
    // Without a holder's window the widget has no parent, and showing it would open a window of
    // its own.
    if (form_.HolderWidget()) Widget()->show();
}

}  // namespace qev::standin
