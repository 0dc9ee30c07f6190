/*
 * Loads the file-system plug-ins of one folder and picks the one that makes a file system for a
 * connection string. Each provider wraps one shared library: it looks up the exported functions
 * when made and unloads the library when freed. The manager asks its providers in map order and
 * uses the first that accepts the string, while the default library is kept apart and used only
 * for the default file system. File systems made here run code of these libraries and must be
 * released before the manager goes.
 */
#include "VFSFileSystemMgr.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/loader/DlLibraryLoader.h"
#include "rtl/Rt_Util.h"

namespace qev {
namespace {

constexpr std::string_view kPrefix = "FileSystem_";
constexpr std::string_view kSuffix = ".so";

bool IsPluginFileName(const std::string& name) {
    // Something must stand between the two parts: "FileSystem_.so" has exactly 14 characters and
    // is refused, "FileSystem_X.so" has 15 and passes.
    return name.size() > kPrefix.size() + kSuffix.size() &&
           SameTextNoCase(std::string_view(name).substr(0, kPrefix.size()), kPrefix) &&
           SameTextNoCase(std::string_view(name).substr(name.size() - kSuffix.size()), kSuffix);
}

std::vector<std::string> ListPluginFiles(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    // A folder that cannot be opened counts as one without plug-ins.
    if (!dir) return names;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (IsPluginFileName(name)) names.push_back(std::move(name));
    }
    ::closedir(dir);
    // readdir gives no fixed order; sorting makes the loading order the same on each start. It
    // compares bytes, so capitals come before small letters.
    std::sort(names.begin(), names.end());
    return names;
}

template <class F>
F Bind(LibraryLoader& loader, void* module, const char* name) {
    // The cast is unchecked: F must match the signature the plug-in exports under this name. Null
    // is taken below to mean that the export is absent.
    return reinterpret_cast<F>(loader.Symbol(module, name));
}

}  // namespace

TVFSFileSystemProvider::TVFSFileSystemProvider(std::string filePath, LibraryLoader& loader)
    : filePath_(std::move(filePath)), loader_(loader) {
    std::string error;
    module_ = loader_.Load(filePath_, error);
    if (!module_) return;
    createVirtualFileSystemFunc =
        Bind<TCreateVirtualFileSystemFunc>(loader_, module_, kCreateVirtualFileSystemFuncName);
    virtualFileSystemFactory =
        Bind<TVirtualFileSystemFactory>(loader_, module_, kVirtualFileSystemFactoryName);
    isValidConnectionStringFunc = Bind<TVFSIsValidConnectionStringFunc>(
        loader_, module_, kVFSIsValidConnectionStringFuncName);
    mappingFormFactory = Bind<TVirtualFileSystemMappingFormFactory>(
        loader_, module_, kVirtualFileSystemMappingFormFactoryName);
    creationFormFactory = Bind<TVirtualFileSystemCreationFormFactory>(
        loader_, module_, kVirtualFileSystemCreationFormFactoryName);
    typeFunc = Bind<TVirtualFileSystemTypeFunc>(loader_, module_, kVirtualFileSystemTypeFuncName);
    // Without these two it accepts no connection string: say so, or the file would be passed
    // over in silence.
    if (!virtualFileSystemFactory || !isValidConnectionStringFunc)
        std::fprintf(stderr, "qev: %s is not a file-system plug-in: it lacks %s; it is not used\n",
                     filePath_.c_str(),
                     !virtualFileSystemFactory ? kVirtualFileSystemFactoryName
                                               : kVFSIsValidConnectionStringFuncName);
}

TVFSFileSystemProvider::~TVFSFileSystemProvider() {
    // The loader is used once more here, so a borrowed one must outlive the manager.
    if (module_) loader_.Unload(module_);
}

ComPtr<IVirtualFileSystem> TVFSFileSystemProvider::CreateFileSystem(
    const std::string& connectionString) const {
    if (!virtualFileSystemFactory) return {};
    // Starts as null, so a factory that refuses by writing nothing yields an empty result.
    IVirtualFileSystem* fs = nullptr;
    virtualFileSystemFactory(&fs, connectionString.c_str());
    return ComPtr<IVirtualFileSystem>::Adopt(fs);
}

bool TVFSFileSystemProvider::AcceptsConnectionString(const std::string& connectionString) const {
    // Without the export the answer is false, which keeps such a plug-in from being chosen for a
    // connection.
    return isValidConnectionStringFunc &&
           isValidConnectionStringFunc(connectionString.c_str()) != 0;
}

bool TVFSFileSystemProvider::CreateStorage(const std::string& connectionString) const {
    // This export is optional: a plug-in without it can still open storage but answers false when
    // asked to create some.
    return createVirtualFileSystemFunc &&
           createVirtualFileSystemFunc(connectionString.c_str()) != 0;
}

std::string TVFSFileSystemProvider::TypeName() const {
    const char* text = typeFunc ? typeFunc() : nullptr;
    return text ? std::string(text) : std::string();
}

TVFSFileSystemManager::TVFSFileSystemManager(const std::string& systemFolder,
                                             LibraryLoader* loader) {
    if (!loader) {
        ownLoader_ = std::make_unique<DlLibraryLoader>();
        loader = ownLoader_.get();
    }
    std::string folder = systemFolder;
    // An empty name is not turned into "/", so the root folder is not searched by accident;
    // opendir fails on it and no plug-in is loaded.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    for (const std::string& name : ListPluginFiles(folder)) {
        auto provider = std::make_unique<TVFSFileSystemProvider>(folder + name, *loader);
        if (SameTextNoCase(name, kDefaultLibraryName)) {
            // Of names that differ only in case the first in sorted order becomes the default; a
            // later one is unloaded when its provider goes out of scope.
            if (!default_) default_ = std::move(provider);
        } else {
            providers_.emplace(name, std::move(provider));
        }
    }
}

TVFSFileSystemManager::~TVFSFileSystemManager() {
    for (auto& [name, provider] : providers_) provider.reset();
    providers_.clear();
    default_.reset();
}

const TVFSFileSystemProvider* TVFSFileSystemManager::FirstAccepting(
    const std::string& connectionString) const {
    // The default library is not in this list, so it is never asked about a connection string.
    for (const auto& [name, provider] : providers_)
        if (provider->AcceptsConnectionString(connectionString)) return provider.get();
    return nullptr;
}

ComPtr<IVirtualFileSystem> TVFSFileSystemManager::CreateFileSystem(
    const std::string& connectionString) const {
    const TVFSFileSystemProvider* provider = FirstAccepting(connectionString);
    // The first plug-in to accept decides: if its factory then makes nothing, no other is tried.
    return provider ? provider->CreateFileSystem(connectionString) : ComPtr<IVirtualFileSystem>();
}

bool TVFSFileSystemManager::CreateStorage(const std::string& connectionString) const {
    const TVFSFileSystemProvider* provider = FirstAccepting(connectionString);
    return provider && provider->CreateStorage(connectionString);
}

ComPtr<IVirtualFileSystem> TVFSFileSystemManager::GetDefaultFileSystem() const {
    // The default plug-in gets an empty connection string without being asked whether it accepts
    // it. Each call makes a file system anew; the drive manager calls once and keeps the result.
    return default_ ? default_->CreateFileSystem(std::string()) : ComPtr<IVirtualFileSystem>();
}

const TVFSFileSystemProvider* TVFSFileSystemManager::ProviderAt(int index) const {
    if (index < 0 || index >= ProviderCount()) return nullptr;
    auto it = providers_.begin();
    // Walks the map from its start, so the index follows the map's order and is valid only from 0
    // to the count less one.
    std::advance(it, index);
    return it->second.get();
}

}  // namespace qev
