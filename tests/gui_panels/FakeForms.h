// Server forms for the hosting tests: each records the calls the host makes, in order, and
// follows the plug-in half of hosting (its widget goes into the holder's widget on Attach).
#pragma once

#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

#include "rtl/Interfaced.h"
#include "rtl/abi/ClientServerInterface.h"

namespace qevtest {

// A document with just a file name and a kind. It has no views and no module, and the two getters
// with an out pointer set it to null so that a caller never reads an unset one.
class FakeDocument final : public qev::TInterfacedObject<qev::IServerDocument> {
public:
    explicit FakeDocument(std::string file) : file_(std::move(file)) {}
    void Reserved03() override {}
    void Reserved04() override {}
    void SetShown(qev::Bool32) override {}
    void SetClosing(qev::Bool32) override {}
    void Reserved07() override {}
    void Initialize() override {}
    void Reserved09() override {}
    void Reserved10() override {}
    std::int32_t GetViewCount() override { return 0; }
    // The pointer refers to the document's own string, so it is good only while the document
    // lives.
    const char* GetFileName() override { return file_.c_str(); }
    void Reserved13() override {}
    const char* GetKind() override { return "PLAN"; }
    void Reserved15() override {}
    void Reserved16() override {}
    void Reserved17() override {}
    void GetServerModule(qev::IServerModule** out) override { *out = nullptr; }
    void GetView(qev::IServerView** out, std::int32_t) override { *out = nullptr; }
    void Reserved20() override {}
    void Reserved21() override {}
    void Reserved22() override {}

private:
    std::string file_;
};

// The log, the widget and the holder pointer are all the state. SetHolder must come before Attach,
// which gets the parent window from the holder, and Detach undoes Attach.
class FakeForm final : public qev::TInterfacedObject<qev::IServerDocumentView> {
public:
    // document: nullptr for a panel view.
    FakeForm(std::string name, std::string caption, qev::IServerDocument* document = nullptr,
             std::vector<std::string>* calls = nullptr)
        : name_(std::move(name)),
          caption_(std::move(caption)),
          document_(document),
          calls_(calls ? calls : &own_),
          widget_(new QWidget) {
        widget_->setObjectName(QString::fromStdString("form:" + name_));
    }
    // The QPointer turns null if Qt has already deleted the widget along with a parent, and
    // deleting null does nothing.
    ~FakeForm() override { delete widget_.data(); }

    // Releases after the first AddRef are recorded (the holder's).
    std::uint32_t Release() noexcept override {
        // Recorded before the base call, because that call may destroy this object together with
        // its log.
        if (counting_) Record("Release");
        return TInterfacedObject::Release();
    }
    // From now on releases are recorded.
    void CountReleases() { counting_ = true; }

    // The class implements the document view interface in either case, so a panel has to refuse
    // that one id by hand for the host to tell the two kinds apart.
    qev::HResult QueryInterface(const qev::Guid& iid, void** obj) noexcept override {
        // A panel answers as a server view only.
        if (!document_ && iid == qev::IID_IServerDocumentView) {
            *obj = nullptr;
            return qev::E_NOINTERFACE_;
        }
        return TInterfacedObject::QueryInterface(iid, obj);
    }
    void SetHolder(qev::IExternalFormHolder* holder) override {
        // Kept without a reference, so the holder must still exist when Attach runs.
        holder_ = holder;
        Record("SetHolder");
    }
    void Attach() override {
        Record("Attach");
        // The handle is asked for here and not in SetHolder, since it is 0 until the holder has a
        // window. With no holder or a zero handle the call is recorded and the widget stays where
        // it was.
        if (auto* w = holder_ ? reinterpret_cast<QWidget*>(holder_->GetHandle()) : nullptr) {
            widget_->setParent(w);
            // Qt hides a widget when its parent changes, so it must be shown again.
            widget_->show();
        }
    }
    void Detach() override {
        Record("Detach");
        widget_->hide();
        // Without a parent the widget is no longer deleted with the holder and belongs to this
        // form alone.
        widget_->setParent(nullptr);
    }
    void GetBounds(std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*) override {}
    const char* GetCaption() override { return caption_.c_str(); }
    qev::WinHandle GetHandle() override { return reinterpret_cast<qev::WinHandle>(widget_.data()); }
    void Hide() override { Record("Hide"); }
    void SetBounds(std::int32_t l, std::int32_t t, std::int32_t w, std::int32_t h) override {
        Record("SetBounds " + std::to_string(l) + "," + std::to_string(t) + "," +
               std::to_string(w) + "," + std::to_string(h));
    }
    void SetFocus() override { Record("SetFocus"); }
    // Not recorded, so a Show from the host does not appear in the expected lists.
    void Show() override {}
    qev::Bool32 IsPanel() override { return document_ ? 0 : qev::kTrue32; }
    const char* GetViewName() override { return name_.c_str(); }
    const char* GetDocumentKind() override { return ""; }
    void Reserved16() override {}
    void GetOwnerDocument(qev::IServerDocument** out) override {
        *out = document_;
        // The caller gets a reference of its own and has to release it; a panel hands out null.
        if (document_) document_->AddRef();
    }
    void LayoutChanged() override {}

    QWidget* Widget() const { return widget_.data(); }
    // Tests clear the log through this reference. When a log is shared, that clears it for every
    // form that writes to it.
    std::vector<std::string>& Calls() { return *calls_; }
    // The calls without the bounds.
    std::vector<std::string> Protocol() const {
        std::vector<std::string> out;
        // rfind from position 0 can match only at the start, so "SetBounds 0,0,320,240" is left
        // out and "SetFocus" stays.
        for (const std::string& c : *calls_)
            if (c.rfind("SetBounds", 0) != 0) out.push_back(c);
        return out;
    }

private:
    void Record(const std::string& call) { calls_->push_back(call); }

    std::string name_, caption_;
    // Not counted as a reference, so the document must outlive the form. Null is what makes the
    // form a panel, both in IsPanel and in QueryInterface.
    qev::IServerDocument* document_;
    std::vector<std::string> own_;
    // Points at own_ unless the test passes a log, which must then outlive the form.
    std::vector<std::string>* calls_;
    QPointer<QWidget> widget_;
    qev::IExternalFormHolder* holder_ = nullptr;
    bool counting_ = false;
};

}  // namespace qevtest
