// The plug-in half of a hosted form: a reference-counted IExternalForm around one borderless
// widget of the plug-in, doing what the host's holder panel asks of it.
//
// Window handles are widget addresses (one Qt in one process): Attach re-parents the widget into
// the widget the holder answers and shows it; Detach hides it and takes it out again. The form is
// owned: it goes with the object (or earlier, should a parent delete it; the object then acts as
// one without a form).
//
// SetBounds is the one entry a derived class may replace; every other entry is final. Interface
// is IExternalForm or an interface derived from it (IVFSMappingForm), whose first slots are then
// served here.
#pragma once

#include <QPointer>
#include <QWidget>

#include <atomic>
#include <string>

#include "rtl/abi/ClientServerInterface.h"

namespace qev {

// The behaviour, kept apart from the interface so that every derived interface shares it.
class ExternalFormCore {
public:
    // Keeps form (may be nullptr); a form gets no border and its caption is recorded.
    explicit ExternalFormCore(QWidget* form);
    // Forgets the holder without calling it, then deletes the form.
    ~ExternalFormCore();
    ExternalFormCore(const ExternalFormCore&) = delete;
    ExternalFormCore& operator=(const ExternalFormCore&) = delete;

    void SetHolder(IExternalFormHolder* holder);
    void Attach();
    void Detach();
    void GetBounds(std::int32_t* left, std::int32_t* top, std::int32_t* width,
                   std::int32_t* height) const;
    [[nodiscard]] const char* Caption() const { return caption_.c_str(); }
    [[nodiscard]] WinHandle Handle() const;
    void Hide();
    void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
    void SetFocus();
    void Show();

    [[nodiscard]] QWidget* Form() const { return form_.data(); }
    [[nodiscard]] IExternalFormHolder* Holder() const { return holder_; }

private:
    QPointer<QWidget> form_;
    std::string caption_;
    IExternalFormHolder* holder_ = nullptr;  // one reference taken, never given back at the end
    // The form's window exists from a showing until the next Detach.
    bool windowExists_ = false;
};

template <class Interface = IExternalForm>
class TExternalForm : public Interface {
public:
    explicit TExternalForm(QWidget* form) : core_(form) {}
    virtual ~TExternalForm() = default;

    HResult QueryInterface(const Guid& iid, void** obj) noexcept override {
        if (!obj) return E_NOINTERFACE_;
        if (iid == IID_IInterface || iid == IID_IExternalForm || iid == IidTraits<Interface>::iid) {
            this->AddRef();
            *obj = static_cast<Interface*>(this);
            return S_OK_;
        }
        *obj = nullptr;
        return E_NOINTERFACE_;
    }
    std::uint32_t AddRef() noexcept final { return ++refs_; }
    std::uint32_t Release() noexcept final {
        const std::uint32_t left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    void SetHolder(IExternalFormHolder* holder) final { core_.SetHolder(holder); }
    void Attach() final { core_.Attach(); }
    void Detach() final { core_.Detach(); }
    void GetBounds(std::int32_t* left, std::int32_t* top, std::int32_t* width,
                   std::int32_t* height) final {
        core_.GetBounds(left, top, width, height);
    }
    const char* GetCaption() final { return core_.Caption(); }
    WinHandle GetHandle() final { return core_.Handle(); }
    void Hide() final { core_.Hide(); }
    // Sets the form's bounds to exactly these values.
    void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                   std::int32_t height) override {
        core_.SetBounds(left, top, width, height);
    }
    void SetFocus() final { core_.SetFocus(); }
    void Show() final { core_.Show(); }

    [[nodiscard]] QWidget* Form() const { return core_.Form(); }

protected:
    ExternalFormCore core_;

private:
    std::atomic<std::uint32_t> refs_{0};
};

}  // namespace qev
