/*
 * Connects the file-services interface to the header test and the extension table, holding files
 * and table by reference and pointer, so both must outlive the object.
 */
#include "FileExtensionServices.h"

#include "host/extensions/FileExtensionManager.h"

namespace qev {

namespace {
// Null until set; the pointer does not keep its target alive, so clear it before that object is
// destroyed.
FileServices* gProgramFileServices = nullptr;
}

FileExtensionServices::FileExtensionServices(FileServices& files,
                                             const TFileExtensionManager* table,
                                             FileContentOpener open)
    : files_(files), table_(table), open_(std::move(open)) {}

std::string FileExtensionServices::EditorNameForFile(const std::string& fileName) {
    return GetFileEditorName(fileName, files_, table_, open_);
}

std::string FileExtensionServices::DefaultExtensionForEditor(const std::string& editorName) {
    return table_ ? table_->GetExtensionForEditor(editorName) : std::string();
}

void SetProgramFileServices(FileServices* services) { gProgramFileServices = services; }

FileServices* ProgramFileServices() { return gProgramFileServices; }

}  // namespace qev
