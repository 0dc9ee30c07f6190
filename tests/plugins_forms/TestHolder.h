// A holder panel for hosted forms in tests: a plain widget that answers its own address while it
// is shown, counts the references it is given, and can be told to answer 0.
#pragma once

#include <QWidget>

#include "rtl/abi/ClientServerInterface.h"

namespace qev::test {

class TestHolder : public QWidget, public IExternalFormHolder {
public:
    using QWidget::QWidget;

    HResult QueryInterface(const Guid& iid, void** obj) noexcept override {
        if (!obj) return E_NOINTERFACE_;
        if (iid == IID_IInterface || iid == IID_IExternalFormHolder) {
            *obj = static_cast<IExternalFormHolder*>(this);
            AddRef();
            return S_OK_;
        }
        *obj = nullptr;
        return E_NOINTERFACE_;
    }
    std::uint32_t AddRef() noexcept override { return ++refs; }
    std::uint32_t Release() noexcept override { return --refs; }
    WinHandle GetHandle() override {
        return windowGone ? 0 : reinterpret_cast<WinHandle>(static_cast<QWidget*>(this));
    }

    std::uint32_t refs = 0;
    bool windowGone = false;
};

}  // namespace qev::test
