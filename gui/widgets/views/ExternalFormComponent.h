// The host panel a server's borderless form lives in. The panel is the form's holder: the form
// asks it for its window handle (the address of this widget) and re-parents itself into it on
// Attach; on Detach it takes itself out again.
//
// The form follows the panel's window: Attach after the panel's window came to exist (the first
// showing after the panel got its form or changed its parent), Detach before it goes (a change of
// parent, or the panel's end). Every change of the panel's bounds is passed on unchanged as
// SetBounds; focusing the panel focuses the form.
#pragma once

#include <QWidget>

#include "rtl/abi/ClientServerInterface.h"
#include "rtl/abi/ComPtr.h"

namespace qev {

class TExternalFormComponent : public QWidget, public IExternalFormHolder {
    Q_OBJECT
public:
    explicit TExternalFormComponent(QWidget* parent = nullptr);
    ~TExternalFormComponent() override;

    // IInterface: the holder lives exactly as long as the component; counting does not free it.
    HResult QueryInterface(const Guid& iid, void** obj) noexcept override;
    std::uint32_t AddRef() noexcept override { return 1; }
    std::uint32_t Release() noexcept override { return 1; }
    // IExternalFormHolder: this widget's address while its window exists, else 0. Never makes
    // the window.
    WinHandle GetHandle() override;

    [[nodiscard]] IExternalForm* ExternalForm() const { return form_.get(); }
    // Carries form (one reference held; nullptr carries nothing). The same form again does
    // nothing; a form carried before is detached first.
    virtual void SetExternalForm(IExternalForm* form);
    // The carried form takes the focus.
    virtual void FocusExternalForm();
    // The focus request: the component takes the focus, then, while its window exists and it is
    // enabled, the form (also when the window is not the active one yet).
    void FocusComponent();
    // Whether the panel's window exists (shown since it got its form or its last parent).
    [[nodiscard]] bool WindowExists() const { return windowExists_; }

protected:
    // The end of carrying: Hide, Detach, then the reference goes.
    void DropForm();
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void WindowCreated();
    void WindowDestroying();
    void PassBounds();

    ComPtr<IExternalForm> form_;
    bool windowExists_ = false;
};

}  // namespace qev
