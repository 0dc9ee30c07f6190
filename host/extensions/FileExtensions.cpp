/*
 * Picks the editor kind of a file, looking at content only where the name alone cannot decide.
 * GetFileEditorName has ReadHeaderText fetch the header of an existing ".Lib" file, tests it
 * against the two header lists, and falls back to the extension table in all other cases.
 */
#include "FileExtensions.h"

#include <algorithm>
#include <array>

#include "host/core/ClientServices.h"
#include "host/extensions/FileExtensionManager.h"
#include "host/extensions/UVZStructuredStorage.h"
#include "host/registry/SystemFiles.h"
#include "platform/registry/TextCase.h"
#include "rtl/PathParts.h"

namespace qev {

namespace {

constexpr std::string_view kPCBLibraryHeaders[] = {
    "PCB 3.0 Binary Library File",
    "PCB 4.0 Binary Library File",
    "PCB 5.0 Binary Library File",
};
constexpr std::string_view kSchLibraryHeaders[] = {
    "Marquel for Windows - Schematic Library Editor Ascii File Version 5.0",
    "Marquel for Windows - Schematic Library Editor Binary File Version 5.0",
    "Marquel for Windows - Schematic Library Editor Binary File Version 1.2 - 2.0",
    "Marquel for Windows - Schematic Library Editor Ascii File Version 1.2 - 2.0",
};

// N is deduced from the array, so a header can be added to a list without changing a count.
template <std::size_t N>
bool ContainsAny(std::string_view text, const std::string_view (&needles)[N]) {
    for (std::string_view n : needles)
        if (text.find(n) != std::string_view::npos) return true;
    return false;
}

// The length byte and the characters after it, as far as they were read.
std::string LengthPrefixed(const unsigned char* bytes, std::size_t read) {
    if (read == 0) return {};
    // Capped by what was read after the length byte: a length of 40 with 10 bytes read gives 9
    // characters.
    const std::size_t length = std::min<std::size_t>(bytes[0], read - 1);
    return std::string(reinterpret_cast<const char*>(bytes + 1), length);
}

bool HasLibraryExtension(std::string_view fileName) {
    const std::string_view name = NamePartAtEitherSlash(fileName);
    // The size test comes first because the subtraction would wrap for a shorter name.
    return name.size() >= 4 && SameTextNoCase(name.substr(name.size() - 4), ".Lib");
}

}  // namespace

std::string ReadHeaderText(std::shared_ptr<const ByteSource> content, const std::string& fileName) {
    std::array<unsigned char, 256> header{};
    // Empty text matches no header, so a file without content ends up with the table's kind.
    if (!content) return {};
    if (IsStorageFile(*content)) {
        const TVZStgStorage storage(content, fileName);
        const std::unique_ptr<TVZStgStream> stream = storage.OpenStream("FileHeader");
        stream->Seek(4, TVZStgStream::kFromBeginning);
        // Both arguments are evaluated before the call, so the buffer is filled by the time
        // LengthPrefixed looks at its first byte.
        return LengthPrefixed(header.data(), stream->Read(header.data(), 255));
    }
    // 256 bytes hold the length byte and the longest text it can announce, 255 characters.
    return LengthPrefixed(header.data(), content->ReadAt(0, header.data(), header.size()));
}

bool IsPCBLibraryHeader(std::string_view text) { return ContainsAny(text, kPCBLibraryHeaders); }

bool IsSchLibraryHeader(std::string_view text) { return ContainsAny(text, kSchLibraryHeaders); }

std::string GetFileEditorName(const std::string& fileName, FileServices& files,
                              const TFileExtensionManager* table, const FileContentOpener& open) {
    // The name is tested first, so other files cost no file-system query and are never opened.
    if (HasLibraryExtension(fileName) && files.FileExists(fileName)) {
        try {
            // An empty opener is not called, since calling an empty std::function throws
            // std::bad_function_call, which the handler below does not catch.
            const std::string header = ReadHeaderText(open ? open(fileName) : nullptr, fileName);
            if (IsPCBLibraryHeader(header)) return "PCBLib";
            if (IsSchLibraryHeader(header)) return "SchLib";
        } catch (const EVZStgException&) {
            // A damaged library file is still a file: the table decides.
        }
    }
    return table ? table->GetEditorForFile(fileName)
                 : std::string(TFileExtensionManager::kDefaultKind);
}

}  // namespace qev
