// The file-extension table "FileExtensions.Txt" of the System folder: which editor kind opens
// a file of each extension, and which extension belongs to a kind.
//
// The table is an INI file, section "FileExtensions", one "extension=kind" line per mapping;
// the line "Default=kind" names the kind of every extension without a mapping ("TEXT" when
// none). Names and values are trimmed; a line with an empty name or value adds nothing; a
// second mapping of an extension, or of a kind, is ignored. When the file exists, the
// extensions S00 to S99 are added as "SCH" after its lines.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace qev {

struct TFileExtensionMapping {
    std::string Extension;  // without the leading "."
    std::string EditorName;
};

class TFileExtensionManager {
public:
    static constexpr std::string_view kDefaultKind = "TEXT";

    // The table's file in systemFolder, found ignoring case; empty when there is none.
    [[nodiscard]] static std::string TablePath(const std::string& systemFolder);

    // Reads the table from path; what was loaded before is dropped. A missing file leaves the
    // table empty and gives true; a file that cannot be read does the same, gives false and says
    // why in error.
    bool LoadFromFile(const std::string& path, std::string* error = nullptr);
    // The same from the text of a table file.
    void LoadFromText(std::string_view text);

    // The kind of fileName (a path of either kind of separator): the mapping of its extension,
    // else the default kind.
    [[nodiscard]] std::string GetEditorForFile(std::string_view fileName) const;
    // The extension of the first mapping to editorName; empty when none.
    [[nodiscard]] std::string GetExtensionForEditor(std::string_view editorName) const;
    [[nodiscard]] const std::string& DefaultEditor() const { return defaultEditor_; }

private:
    struct FoldedLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    void Clear();
    void Add(const std::string& extension, const std::string& editorName);

    std::map<std::string, TFileExtensionMapping, FoldedLess> byExtension_;
    std::map<std::string, TFileExtensionMapping, FoldedLess> byEditor_;
    std::string defaultEditor_{kDefaultKind};
};

}  // namespace qev
