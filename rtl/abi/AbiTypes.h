// Basic types of the host/plug-in contract.
//
// Every library of the system (the QEV executable, the file-system plug-ins and every server
// library) compiles against these headers. Interfaces are abstract structs of pure virtual
// functions; their slot order is the contract, so members are never reordered, overloaded or
// removed. Slots 0..2 are QueryInterface, AddRef and Release.
#pragma once

#include <cstdint>
#include <cstring>

// Marks the entry points a library or the executable exports by name.
#define QEV_EXPORT __attribute__((visibility("default")))

namespace qev {

// 32-bit Boolean of interface operations: 0 is false, anything else true; the host writes -1.
using Bool32 = std::int32_t;
// One-byte Boolean of the flat ClientAPI_/VFSAPI_ exports (0 or 1).
using Bool8 = std::uint8_t;
// Window handle: the address of a QWidget, 0 for none. The host and every plug-in share one Qt in
// one process, so a handle is used as the widget itself: an external form's holder answers its
// own widget, and the plug-in re-parents its borderless form into that widget on Attach (and
// takes it out again on Detach, before the holder's window goes). Never a native window id.
using WinHandle = std::intptr_t;
using HResult = std::int32_t;

constexpr Bool32 kTrue32 = -1;
constexpr Bool32 kFalse32 = 0;
constexpr HResult S_OK_ = 0;
constexpr HResult E_NOINTERFACE_ = static_cast<HResult>(0x80004002u);

inline Bool32 ToBool32(bool b) { return b ? kTrue32 : kFalse32; }

struct Guid {
    std::uint32_t d1;
    std::uint16_t d2;
    std::uint16_t d3;
    std::uint8_t d4[8];
};

inline bool operator==(const Guid& a, const Guid& b) {
    return std::memcmp(&a, &b, sizeof(Guid)) == 0;
}

struct Rect32 {
    std::int32_t left, top, right, bottom;
};

// Key message handed to IGUIManager::HandleKeyMessage. msg is kKeyDownMessage or
// kSysKeyDownMessage (Alt held); wParam is the Windows virtual-key code; bit 29 of lParam is set
// while Alt is down.
inline constexpr std::uint32_t kKeyDownMessage = 256;
inline constexpr std::uint32_t kSysKeyDownMessage = 260;
struct KeyMessage {
    std::uint32_t msg;
    std::uintptr_t wParam;
    std::intptr_t lParam;
    std::intptr_t result;
};

// The base interface. Reference counting follows the usual rules: an interface delivered through
// an out parameter carries one reference that the receiver releases.
struct IInterface {
    virtual HResult QueryInterface(const Guid& iid, void** obj) noexcept = 0;
    virtual std::uint32_t AddRef() noexcept = 0;
    virtual std::uint32_t Release() noexcept = 0;

protected:
    ~IInterface() = default;
};

constexpr Guid IID_IInterface = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Interface identity, found by argument-dependent lookup: template<class T> Guid IidOf().
template <class T>
struct IidTraits;

#define QEV_DECLARE_IID(Iface, g1, g2, g3, b0, b1, b2, b3, b4, b5, b6, b7)       \
    constexpr Guid IID_##Iface = {g1, g2, g3, {b0, b1, b2, b3, b4, b5, b6, b7}}; \
    template <>                                                                  \
    struct IidTraits<Iface> {                                                    \
        static constexpr const Guid& iid = IID_##Iface;                          \
    };

template <>
struct IidTraits<IInterface> {
    static constexpr const Guid& iid = IID_IInterface;
};

}  // namespace qev
