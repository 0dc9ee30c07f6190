// LibraryLoader over dlopen/dlsym.
#pragma once

#include <string>

#include "platform/loader/LibraryLoader.h"

namespace qev {

class DlLibraryLoader final : public LibraryLoader {
public:
    // A library is opened with RTLD_NOW | RTLD_LOCAL, and only by an absolute path, so nothing is
    // searched along LD_LIBRARY_PATH. A name ending in ".dll" (any case) that does not exist is
    // tried with ".so" in its place. The loader's failure text (dlerror) is written to stderr.
    void* Load(const std::string& absolutePath, std::string& error) override;
    void* Symbol(void* handle, const char* name) override;
    // Never unloads for real: a server's Qt objects (widgets, metaobjects) may outlive its logical
    // stop, so the library is kept mapped (re-opened with RTLD_NODELETE, then closed).
    void Unload(void* handle) override;

    // The path actually opened for a name as written in an install file: ".dll" -> ".so" when
    // the written name does not exist.
    static std::string ResolveLibraryName(const std::string& path);
};

}  // namespace qev
