// Reference counting and QueryInterface for objects that implement plug-in interfaces: the one
// implementation every host part, plug-in and server uses. Free of Qt and of any interface
// beyond the base one, so file systems and servers can use it alike.
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>

#include "rtl/abi/AbiTypes.h"

namespace qev {

struct IExternalForm;
struct IServerView;
struct IServerDocumentView;
struct INotification;
struct IDocumentNotification;
struct IDocumentFormNotification;
struct IModuleNotification;

// The base interface of each interface, so QueryInterface answers for the bases too.
template <class T>
struct InterfaceBase {
    using type = IInterface;
};
template <>
struct InterfaceBase<IServerView> {
    using type = IExternalForm;
};
template <>
struct InterfaceBase<IServerDocumentView> {
    using type = IServerView;
};
template <>
struct InterfaceBase<IDocumentNotification> {
    using type = INotification;
};
template <>
struct InterfaceBase<IDocumentFormNotification> {
    using type = INotification;
};
template <>
struct InterfaceBase<IModuleNotification> {
    using type = INotification;
};

template <class T, class = void>
struct HasInterfaceId : std::false_type {};
template <class T>
struct HasInterfaceId<T, std::void_t<decltype(IidTraits<T>::iid)>> : std::true_type {};

namespace detail {

template <class Iface, class Self>
bool QueryChain(Self* self, const Guid& iid, void** obj) {
    if constexpr (std::is_same_v<Iface, IInterface>) {
        return false;
    } else {
        if constexpr (HasInterfaceId<Iface>::value) {
            if (IidTraits<Iface>::iid == iid) {
                *obj = static_cast<Iface*>(self);
                return true;
            }
        }
        return QueryChain<typename InterfaceBase<Iface>::type>(self, iid, obj);
    }
}

}  // namespace detail

// QueryInterface over a list of interfaces that self implements (with their bases). IInterface
// itself is answered with the first interface of the list. On success one reference is added.
template <class First, class... Rest, class Self>
HResult QueryInterfaceOf(Self* self, const Guid& iid, void** obj) noexcept {
    if (!obj) return E_NOINTERFACE_;
    *obj = nullptr;
    if (iid == IID_IInterface) {
        *obj = static_cast<First*>(self);
    } else if (!detail::QueryChain<First>(self, iid, obj)) {
        (void)(detail::QueryChain<Rest>(self, iid, obj) || ...);
    }
    if (!*obj) return E_NOINTERFACE_;
    static_cast<IInterface*>(static_cast<First*>(self))->AddRef();
    return S_OK_;
}

// Reference-counted implementation of the interfaces listed. The count starts at 0 (whoever
// makes the object takes the first reference) and is atomic, since file systems and documents
// are released from worker threads too; the last Release frees the object. The virtual
// destructor comes after the interfaces' own slots, so the slot order seen through the ABI is
// that of the first interface listed.
template <class... Ifaces>
class TInterfacedObject : public Ifaces... {
public:
    TInterfacedObject() = default;
    TInterfacedObject(const TInterfacedObject&) = delete;
    TInterfacedObject& operator=(const TInterfacedObject&) = delete;
    virtual ~TInterfacedObject() = default;

    HResult QueryInterface(const Guid& iid, void** obj) noexcept override {
        return QueryInterfaceOf<Ifaces...>(this, iid, obj);
    }
    std::uint32_t AddRef() noexcept override { return ++refCount_; }
    std::uint32_t Release() noexcept override {
        const std::uint32_t left = --refCount_;
        if (left == 0) delete this;
        return left;
    }
    std::uint32_t RefCount() const { return refCount_.load(); }

private:
    std::atomic<std::uint32_t> refCount_{0};
};

// For objects whose owner frees them (the client, launchers, registry records): AddRef and
// Release return 0 and never free.
template <class... Ifaces>
class TInterfacedObjectNoRef : public TInterfacedObject<Ifaces...> {
public:
    std::uint32_t AddRef() noexcept override { return 0; }
    std::uint32_t Release() noexcept override { return 0; }
};

}  // namespace qev
