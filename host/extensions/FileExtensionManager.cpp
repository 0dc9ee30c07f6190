/*
 * Keeps two maps that ignore ASCII case, one from extension to editor kind and one back, and
 * answers lookups in both directions. Both loaders call Clear first, so no mapping survives from
 * an earlier table. LoadFromFile only deals with the file and leaves filling the maps to
 * LoadFromText, which also adds the built-in mappings.
 */
#include "FileExtensionManager.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "host/registry/SystemFiles.h"
#include "platform/registry/IniFile.h"
#include "platform/registry/TextCase.h"
#include "rtl/TextRules.h"
#include "rtl/PathParts.h"

namespace qev {

namespace {

constexpr std::string_view kTableFile = "FileExtensions.Txt";
constexpr std::string_view kSection = "FileExtensions";

// The text after the last "." of the name part; empty when the name has none.
std::string_view ExtensionOf(std::string_view fileName) {
    // Cutting the path down to its name first keeps a dot in a folder from counting: "a.b/readme"
    // has no extension, while "x.tar.gz" gives "gz".
    const std::string_view name = NamePartAtEitherSlash(fileName);
    const auto dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

}  // namespace

bool TFileExtensionManager::FoldedLess::operator()(const std::string& a,
                                                   const std::string& b) const {
    // "lib" and "LIB" compare as equal here, which makes them one key in both maps.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return AsciiUpper(x) < AsciiUpper(y);
    });
}

std::string TFileExtensionManager::TablePath(const std::string& systemFolder) {
    return FindInFolderIgnoringCase(systemFolder, kTableFile);
}

void TFileExtensionManager::Clear() {
    byExtension_.clear();
    byEditor_.clear();
    defaultEditor_ = std::string(kDefaultKind);
}

void TFileExtensionManager::Add(const std::string& extension, const std::string& editorName) {
    const TFileExtensionMapping mapping{extension, editorName};
    // emplace leaves an existing key alone, separately in each map. After "A=TEXT" and "B=TEXT"
    // both extensions open as TEXT, but TEXT still answers with extension A.
    byExtension_.emplace(extension, mapping);
    byEditor_.emplace(editorName, mapping);
}

bool TFileExtensionManager::LoadFromFile(const std::string& path, std::string* error) {
    Clear();
    // With ec passed, exists reports a failure there instead of throwing.
    std::error_code ec;
    // A table that is there but cannot be looked at (a loop of links) is read below and fails.
    if (path.empty() || (!std::filesystem::exists(path, ec) && !ec)) return true;
    IniFile table(path);
    std::string why;
    if (!table.Load(&why)) {
        if (error) *error = why;
        return false;
    }
    LoadFromText(table.Text());
    return true;
}

void TFileExtensionManager::LoadFromText(std::string_view text) {
    Clear();
    IniFile table;
    table.SetText(text);
    for (const auto& [name, value] : table.Entries(kSection)) {
        if (value.empty()) continue;
        if (SameTextNoCase(name, "Default"))
            defaultEditor_ = value;
        else
            Add(name, value);
    }
    // These come after the table's lines because the first mapping wins: a line "S07=TEXT" stays
    // in force, and S00 becomes the extension of SCH only if no line gave it one.
    for (int i = 0; i < 100; ++i) {
        // Room for three characters and the terminator; 7 gives "S07", and the loop ends at 99.
        char extension[4];
        std::snprintf(extension, sizeof extension, "S%02d", i);
        Add(extension, "SCH");
    }
}

std::string TFileExtensionManager::GetEditorForFile(std::string_view fileName) const {
    const std::string_view extension = ExtensionOf(fileName);
    if (!extension.empty()) {
        const auto it = byExtension_.find(std::string(extension));
        if (it != byExtension_.end()) return it->second.EditorName;
    }
    return defaultEditor_;
}

std::string TFileExtensionManager::GetExtensionForEditor(std::string_view editorName) const {
    const auto it = byEditor_.find(std::string(editorName));
    return it == byEditor_.end() ? std::string() : it->second.Extension;
}

}  // namespace qev
