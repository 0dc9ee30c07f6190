// Owning reference to an interface: releases on destruction, put() hands out an empty slot for
// operations that deliver an interface through an out parameter.
#pragma once

#include <utility>

#include "AbiTypes.h"

namespace qev {

template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes a new reference to p.
    explicit ComPtr(T* p) : p_(p) {
        if (p_) p_->AddRef();
    }
    ComPtr(const ComPtr& o) : ComPtr(o.p_) {}
    ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ComPtr& operator=(ComPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~ComPtr() { reset(); }

    // Adopts a reference the caller already owns.
    static ComPtr Adopt(T* p) {
        ComPtr c;
        c.p_ = p;
        return c;
    }

    void reset() {
        if (p_) std::exchange(p_, nullptr)->Release();
    }
    T** put() {
        reset();
        return &p_;
    }
    T* detach() { return std::exchange(p_, nullptr); }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

    // QueryInterface for U; empty when the object does not offer it.
    template <class U>
    ComPtr<U> As() const {
        ComPtr<U> r;
        if (p_) {
            void* out = nullptr;
            if (p_->QueryInterface(IidTraits<U>::iid, &out) == S_OK_ && out)
                r = ComPtr<U>::Adopt(static_cast<U*>(out));
        }
        return r;
    }

private:
    T* p_ = nullptr;
};

}  // namespace qev
