// The vtable position of a virtual member function, for tests that pin the order of the
// plug-in interfaces' operations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qevtest {

// Itanium C++ ABI: a pointer to a virtual member function holds 1 + the byte offset of its
// vtable entry (x86-64); on AArch64 the offset itself, with the virtual flag in the adjustment.
template <class M>
std::size_t VSlot(M member) {
    struct Raw {
        std::uintptr_t ptr;
        std::ptrdiff_t adj;
    } raw;
    static_assert(sizeof(M) == sizeof(Raw));
    std::memcpy(&raw, &member, sizeof raw);
#if defined(__aarch64__) || defined(__arm__)
    return raw.ptr / sizeof(void*);
#else
    return (raw.ptr - 1) / sizeof(void*);
#endif
}

}  // namespace qevtest
