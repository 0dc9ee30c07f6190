#include "ItemsFormat.h"

#include <cctype>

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

ItemsColumnType ItemsColumnTypeOf(int bit) {
    if (bit <= 1 || bit == 3 || bit == 4) return ItemsColumnType::Integer;
    if (bit >= 5 && bit <= 7) return ItemsColumnType::TimeStamp;
    if (bit >= 21 && bit <= 30) return ItemsColumnType::Double;
    if (bit == 31) return ItemsColumnType::Binary;
    return ItemsColumnType::Text;
}

std::string FoldCase(std::string_view text) {
    std::string folded(text);
    for (char& ch : folded)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return folded;
}

bool SameNameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::int32_t AttributesFromEditorName(std::string_view editorName) {
    if (SameNameNoCase(editorName, "Folder")) return 0x10;
    if (SameNameNoCase(editorName, "RecycleBin")) return 0x10 | 0x4;
    for (const char* team :
         {"Workgroup", "Members", "Permissions", "Sessions", "Session", "Permission", "Member"})
        if (SameNameNoCase(editorName, team)) return 0x4;
    return 0;
}

std::int32_t ApplyEditorNameBits(std::int32_t stored, std::string_view editorName) {
    return (stored & ~0x14) | AttributesFromEditorName(editorName);
}

std::string ExtractItemPath(std::string_view path) {
    const auto colon = path.find(':');
    std::string_view p = colon == std::string_view::npos ? path : path.substr(colon + 1);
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
        if (SameNameNoCase(p, fixed)) return false;
    const auto slash = p.find_last_of('\\');
    if (slash != std::string::npos) {
        const std::string_view folder(p.data(), slash);
        if (SameNameNoCase(folder, "Recycle Bin") ||
            SameNameNoCase(folder, "Design Team\\Sessions"))
            return false;
    }
    return true;
}

bool IsValidItemName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 50) return false;
    for (char ch : name)
        if (ch == '\\' || ch == '/' || ch == ':' || ch == '\0') return false;
    return true;
}

std::string CutText(std::string_view text, std::size_t len) {
    if (text.size() <= len) return std::string(text);
    while (len > 0 && (static_cast<unsigned char>(text[len]) & 0xC0) == 0x80) --len;
    return std::string(text.substr(0, len));
}

}  // namespace qev
