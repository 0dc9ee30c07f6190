// The plug-in half of a hosted form for the stand-in servers: the form's widget lives inside the
// host's holder panel while attached. The holder's window handle is the address of its QWidget
// (one Qt in one process); Attach re-parents the borderless widget into it and shows it, Detach
// takes it out again before the holder's window goes.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

#include "rtl/abi/ClientServerInterface.h"

namespace qev::standin {

class StandinForm {
public:
    // make: builds the widget the first time it is needed.
    explicit StandinForm(std::function<QWidget*()> make) : make_(std::move(make)) {}
    ~StandinForm();
    StandinForm(const StandinForm&) = delete;
    StandinForm& operator=(const StandinForm&) = delete;

    QWidget* Widget();
    // The holder is borrowed: it lives as long as the host's panel.
    void SetHolder(IExternalFormHolder* holder) { holder_ = holder; }
    // The holder's widget, nullptr while its window does not exist.
    QWidget* HolderWidget() const;
    // true when the widget went into the holder's window.
    bool Attach();
    void Detach();
    void Bounds(std::int32_t* left, std::int32_t* top, std::int32_t* width, std::int32_t* height);
    void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
    WinHandle Handle() { return reinterpret_cast<WinHandle>(Widget()); }

private:
    std::function<QWidget*()> make_;
    QPointer<QWidget> widget_;
    IExternalFormHolder* holder_ = nullptr;
};

}  // namespace qev::standin
