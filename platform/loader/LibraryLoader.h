// The seam through which the program loads server and plug-in libraries, so tests can fake it.
#pragma once

#include <string>

namespace qev {

// Loads libraries by absolute path (dlopen with RTLD_NOW | RTLD_LOCAL on Linux).
class LibraryLoader {
public:
    virtual ~LibraryLoader() = default;
    // nullptr on failure; error then says why.
    virtual void* Load(const std::string& absolutePath, std::string& error) = 0;
    virtual void* Symbol(void* handle, const char* name) = 0;
    virtual void Unload(void* handle) = 0;
};

}  // namespace qev
