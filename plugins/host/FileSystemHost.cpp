// The exports of FileSystem_Host. It offers no creation of storage and no creation form.
#include <new>

#include "os/VFSOSFileSystem.h"

using namespace qev;

extern "C" {

const char* VirtualFileSystemTypeFunc() { return TOSFileSystem::kTypeName; }

void VirtualFileSystemFactory(IVirtualFileSystem** out, const char* connectionString) {
    if (!out) return;
    *out = nullptr;
    try {
        *out = new TOSFileSystem(connectionString ? connectionString : "");
    } catch (...) {}
}

Bool32 VFSIsValidConnectionStringFunc(const char* connectionString) {
    return ToBool32(IsOSFileSystemConnectionString(connectionString));
}

}  // extern "C"
