#include "DlLibraryLoader.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <cstdio>

#include "rtl/TextRules.h"

namespace qev {

namespace {

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string DlLibraryLoader::ResolveLibraryName(const std::string& path) {
    if (FileExists(path) || !EndsWithNoCase(path, ".dll")) return path;
    return path.substr(0, path.size() - 4) + ".so";
}

void* DlLibraryLoader::Load(const std::string& absolutePath, std::string& error) {
    error.clear();
    if (absolutePath.empty() || absolutePath.front() != '/') {
        error = "not an absolute library path: \"" + absolutePath + "\"";
        std::fprintf(stderr, "qev: %s\n", error.c_str());
        return nullptr;
    }
    const std::string path = ResolveLibraryName(absolutePath);
    ::dlerror();
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        error = why ? why : ("cannot load " + path);
        std::fprintf(stderr, "qev: %s\n", error.c_str());
    }
    return handle;
}

void* DlLibraryLoader::Symbol(void* handle, const char* name) {
    if (!handle || !name) return nullptr;
    ::dlerror();
    return ::dlsym(handle, name);
}

void DlLibraryLoader::Unload(void* handle) {
    if (!handle) return;
    // Pin the library before giving back our reference, so its code stays mapped for any object
    // that is still alive somewhere. Without a name to pin it by, our reference is simply kept.
    link_map* map = nullptr;
    if (::dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name || !*map->l_name)
        return;
    if (void* pinned = ::dlopen(map->l_name, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE | RTLD_NOLOAD)) {
        ::dlclose(pinned);
        ::dlclose(handle);
    }
}

}  // namespace qev
