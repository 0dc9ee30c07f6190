/*
 * Keeps the fixed facts about rows of the Items table and the checks on paths and names; nothing
 * here holds changing state. A bit number from 0 to 31 is the common key: it picks a column's
 * name, its width and its type, so the three must agree with each other and with the field masks
 * built from the same numbers. The other functions derive attribute bits from an editor name, cut
 * a drive prefix off a path and decide what may be changed or used as a name.
 */
#include "ItemsFormat.h"

#include <cctype>
#include "rtl/PathParts.h"

namespace qev {

const std::array<const char*, kItemsColumnCount> kItemsColumns = {
    "\"ID\"",           "\"ParentID\"",     "\"Name\"",          "\"Attributes\"",
    "\"Size\"",         "\"Created\"",      "\"Modified\"",      "\"Accessed\"",
    "\"Description\"",  "\"Comments\"",     "\"EditorName\"",    "\"TextField1\"",
    "\"TextField2\"",   "\"TextField3\"",   "\"TextField4\"",    "\"TextField5\"",
    "\"TextField6\"",   "\"TextField7\"",   "\"TextField8\"",    "\"TextField9\"",
    "\"TextField10\"",  "\"NumberField1\"", "\"NumberField2\"",  "\"NumberField3\"",
    "\"NumberField4\"", "\"NumberField5\"", "\"NumberField6\"",  "\"NumberField7\"",
    "\"NumberField8\"", "\"NumberField9\"", "\"NumberField10\"", "\"Data\"",
};

std::size_t ItemsColumnWidth(int bit) {
    switch (bit) {
        case 2: return 50;
        case 8: return 255;
        case 9: return 50;
        case 10: return 20;
        default: return bit >= 11 && bit <= 20 ? 100 : 0;
    }
}

// Text is what remains after the other ranges, that is bits 2 and 8 to 20. A number above 31 would
// come out as Text too, so callers stay within 0 to 31.
ItemsColumnType ItemsColumnTypeOf(int bit) {
    if (bit <= 1 || bit == 3 || bit == 4) return ItemsColumnType::Integer;
    if (bit >= 5 && bit <= 7) return ItemsColumnType::TimeStamp;
    if (bit >= 21 && bit <= 30) return ItemsColumnType::Double;
    if (bit == 31) return ItemsColumnType::Binary;
    return ItemsColumnType::Text;
}

std::int32_t AttributesFromEditorName(std::string_view editorName) {
    if (SameTextNoCase(editorName, "Folder")) return 0x10;
    if (SameTextNoCase(editorName, "RecycleBin")) return 0x10 | 0x4;
    for (const char* team :
         {"Workgroup", "Members", "Permissions", "Sessions", "Session", "Permission", "Member"})
        if (SameTextNoCase(editorName, team)) return 0x4;
    return 0;
}

std::int32_t ApplyEditorNameBits(std::int32_t stored, std::string_view editorName) {
    // Clearing 0x14 first lets a stored bit disappear when the editor name does not give it: 0x15
    // becomes 0x11 for "Folder" and 0x01 for an unknown name.
    return (stored & ~0x14) | AttributesFromEditorName(editorName);
}

std::string ExtractItemPath(std::string_view path) {
    const auto colon = path.find(':');
    std::string_view p = colon == std::string_view::npos ? path : path.substr(colon + 1);
    // "V:\A\" gives "\A", and "V:\" gives an empty text, which ResolvePath takes as the root.
    if (!p.empty() && p.back() == '\\') p.remove_suffix(1);
    return std::string(p);
}

bool CanModifyPath(std::string_view path) {
    std::string p = ExtractItemPath(path);
    if (!p.empty() && p.front() == '\\') p.erase(0, 1);
    if (!p.empty() && p.back() == '\\') p.pop_back();
    for (const char* fixed :
         {"Recycle Bin", "Design Team", "Design Team\\Sessions", "Design Team\\Permissions",
          "Design Team\\Members", "Design Team\\Members\\Admin"})
        if (SameTextNoCase(p, fixed)) return false;
    // Only the direct folder is compared, so "Recycle Bin\5" is refused while "Recycle Bin\5\Part"
    // passes.
    const std::string folder = BackslashFolderPart(p);
    if (SameTextNoCase(folder, "Recycle Bin") || SameTextNoCase(folder, "Design Team\\Sessions"))
        return false;
    return true;
}

bool IsValidItemName(std::string_view name) {
    // The limit counts bytes, so a UTF-8 name with accents reaches it with fewer than 50
    // characters.
    if (name.empty() || name == "." || name == ".." || name.size() > 50) return false;
    for (char ch : name)
        if (ch == '\\' || ch == '/' || ch == ':' || ch == '\0') return false;
    return true;
}

}  // namespace qev
