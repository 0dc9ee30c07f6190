// The editor kind of a file: library files with the extension ".Lib" are told apart by the
// header text at their start, every other file goes by the file-extension table.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "host/extensions/ByteSource.h"

namespace qev {

class FileServices;
class TFileExtensionManager;

// The content of a file, or nullptr when it cannot be read.
using FileContentOpener =
    std::function<std::shared_ptr<const ByteSource>(const std::string& fileName)>;

// The header text of a file's content: a length-prefixed text of at most 255 characters, in a
// compound file at byte 4 of its stream "FileHeader", in any other file at its start. A length
// larger than the bytes there gives only the bytes there. Throws EVZStgException when a
// compound file is damaged or has no "FileHeader" stream.
[[nodiscard]] std::string ReadHeaderText(std::shared_ptr<const ByteSource> content,
                                         const std::string& fileName = {});

// The header texts are searched for anywhere in the text, case counting.
[[nodiscard]] bool IsPCBLibraryHeader(std::string_view text);
[[nodiscard]] bool IsSchLibraryHeader(std::string_view text);

// The kind of fileName: "PCBLib" or "SchLib" for an existing ".Lib" file (files.FileExists)
// whose header says so, else the table's kind for it ("TEXT" without a table). A library file
// that cannot be read or is damaged goes by the table as well. table may be nullptr.
[[nodiscard]] std::string GetFileEditorName(const std::string& fileName, FileServices& files,
                                            const TFileExtensionManager* table,
                                            const FileContentOpener& open);

}  // namespace qev
