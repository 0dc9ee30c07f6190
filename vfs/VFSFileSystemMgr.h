// The file-system plug-in libraries: loaded once at start-up from the System folder, asked in the
// order of their file names which of them serves a connection string.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/loader/LibraryLoader.h"
#include "rtl/abi/ComPtr.h"
#include "vfs/abi/VirtualFileSystem.h"

namespace qev {

// One loaded library and its entry points (each nullptr when not exported).
class TVFSFileSystemProvider {
public:
    // Loads the library at filePath; a library that does not load still makes a provider, which
    // accepts nothing and makes nothing.
    TVFSFileSystemProvider(std::string filePath, LibraryLoader& loader);
    ~TVFSFileSystemProvider();
    TVFSFileSystemProvider(const TVFSFileSystemProvider&) = delete;
    TVFSFileSystemProvider& operator=(const TVFSFileSystemProvider&) = delete;

    const std::string& FilePath() const { return filePath_; }
    bool IsLoaded() const { return module_ != nullptr; }

    // Empty unless the factory exists; the factory's answer as it is (possibly empty).
    [[nodiscard]] ComPtr<IVirtualFileSystem> CreateFileSystem(
        const std::string& connectionString) const;
    [[nodiscard]] bool AcceptsConnectionString(const std::string& connectionString) const;
    [[nodiscard]] bool CreateStorage(const std::string& connectionString) const;
    // Empty text when the library has no type function.
    std::string TypeName() const;

    TCreateVirtualFileSystemFunc createVirtualFileSystemFunc = nullptr;
    TVirtualFileSystemFactory virtualFileSystemFactory = nullptr;
    TVFSIsValidConnectionStringFunc isValidConnectionStringFunc = nullptr;
    TVirtualFileSystemMappingFormFactory mappingFormFactory = nullptr;
    TVirtualFileSystemCreationFormFactory creationFormFactory = nullptr;
    TVirtualFileSystemTypeFunc typeFunc = nullptr;

private:
    std::string filePath_;
    LibraryLoader& loader_;
    void* module_ = nullptr;
};

class TVFSFileSystemManager {
public:
    // The file name that makes the default provider, compared ignoring case.
    static constexpr const char* kDefaultLibraryName = "FileSystem_Host.so";

    // Loads every "FileSystem_*.so" (name matched ignoring case) of systemFolder, in name order.
    // loader: nullptr uses dlopen; otherwise borrowed and must outlive the manager.
    explicit TVFSFileSystemManager(const std::string& systemFolder,
                                   LibraryLoader* loader = nullptr);
    ~TVFSFileSystemManager();
    TVFSFileSystemManager(const TVFSFileSystemManager&) = delete;
    TVFSFileSystemManager& operator=(const TVFSFileSystemManager&) = delete;

    // The first listed provider that accepts the string makes it; its answer is final. The
    // default provider is never asked.
    [[nodiscard]] ComPtr<IVirtualFileSystem> CreateFileSystem(
        const std::string& connectionString) const;
    [[nodiscard]] bool CreateStorage(const std::string& connectionString) const;
    // Made by the default provider with no connection string; empty without one.
    [[nodiscard]] ComPtr<IVirtualFileSystem> GetDefaultFileSystem() const;

    // Listed providers by file name (case-sensitive order); the default one is not among them.
    int ProviderCount() const { return static_cast<int>(providers_.size()); }
    const TVFSFileSystemProvider* ProviderAt(int index) const;
    const TVFSFileSystemProvider* DefaultProvider() const { return default_.get(); }

private:
    const TVFSFileSystemProvider* FirstAccepting(const std::string& connectionString) const;

    std::unique_ptr<LibraryLoader> ownLoader_;
    std::map<std::string, std::unique_ptr<TVFSFileSystemProvider>> providers_;
    std::unique_ptr<TVFSFileSystemProvider> default_;
};

}  // namespace qev
