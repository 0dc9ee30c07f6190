// The exports of FileSystem_Host. It offers no creation of storage and no creation form.
#include <new>

#include "os/VFSOSFileSystem.h"
#include "plugins/host/forms/NativeMappingDialog.h"
#include "rtl/Guarded.h"

using namespace qev;

extern "C" {

const char* VirtualFileSystemTypeFunc() { return TOSFileSystem::kTypeName; }

void VirtualFileSystemFactory(IVirtualFileSystem** out, const char* connectionString) {
    if (!out) return;
    *out = nullptr;
    *out = Guarded<IVirtualFileSystem*>(nullptr, [&] {
        // A null connection string counts as an empty one.
        auto* fs = new TOSFileSystem(connectionString ? connectionString : "");
        // The reference taken here passes to the caller.
        fs->AddRef();
        return fs;
    });
}

Bool32 VFSIsValidConnectionStringFunc(const char* connectionString) {
    // Only the prefix is compared: null is refused, and whether the folder after it exists is not
    // checked.
    return ToBool32(IsOSFileSystemConnectionString(connectionString));
}

void VirtualFileSystemMappingFormFactory(IVFSMappingForm** out) {
    // Runs only once a QApplication is known to exist. The outer object owns the inner form and
    // deletes it.
    HandOutMappingForm(out, [] {
        return new TExternalNativeMappingForm(new TNativeMappingForm(NativeFormRegistryPath()));
    });
}

}  // extern "C"
