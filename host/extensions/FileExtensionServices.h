// The file services of the client object: the file test of the virtual file system, and the
// file kinds from the file-extension table and the headers of library files.
#pragma once

#include <string>

#include "host/core/ClientServices.h"
#include "host/extensions/FileExtensions.h"
#include "vfs/VFS.h"

namespace qev {

class TFileExtensionManager;

// The file test of the virtual file system alone; no file kinds (they answer empty text).
class TVFSFileServices : public FileServices {
public:
    bool FileExists(const std::string& fileName) override { return VFS_FileExists(fileName); }
    std::string EditorNameForFile(const std::string&) override { return std::string(); }
    std::string DefaultExtensionForEditor(const std::string&) override { return std::string(); }
};

class FileExtensionServices final : public FileServices {
public:
    // files answers FileExists and is borrowed; table is borrowed and may be nullptr; open reads
    // a file's content for its header.
    FileExtensionServices(FileServices& files, const TFileExtensionManager* table,
                          FileContentOpener open);

    bool FileExists(const std::string& fileName) override { return files_.FileExists(fileName); }
    std::string EditorNameForFile(const std::string& fileName) override;
    std::string DefaultExtensionForEditor(const std::string& editorName) override;

private:
    FileServices& files_;
    const TFileExtensionManager* table_;
    FileContentOpener open_;
};

// The file services the flat exports answer from, set by the program while they live
// (borrowed; nullptr to clear). Without them the exports use the virtual file system alone.
void SetProgramFileServices(FileServices* services);
[[nodiscard]] FileServices* ProgramFileServices();

}  // namespace qev
