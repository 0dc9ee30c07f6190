// What the rows of a design database mean: the 32 columns of Items in field-mask order, the
// attribute bits an editor name fixes, the protected paths, and the item-name check that every
// name read from or written to a database passes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "rtl/TextRules.h"

namespace qev {

constexpr int kItemsColumnCount = 32;
constexpr std::int32_t kRootItemID = 1;
constexpr std::uint32_t kDataColumnBit = 31;
constexpr std::uint32_t kMaskAllButData = 0x7FFFFFFFu;
constexpr std::uint32_t kMaskData = 1u << kDataColumnBit;

// Quoted column names, indexed by field-mask bit ("\"ID\"" ... "\"Data\"").
extern const std::array<const char*, kItemsColumnCount> kItemsColumns;

// Widths in bytes of the text columns the plug-in writes and reads (0 for other columns).
std::size_t ItemsColumnWidth(int bit);

enum class ItemsColumnType { Integer, Text, TimeStamp, Double, Binary };
ItemsColumnType ItemsColumnTypeOf(int bit);

// The folder and system bits that the editor name gives (ignoring case): "Folder" $10,
// "RecycleBin" $10|$4, the team editor names $4, anything else none.
std::int32_t AttributesFromEditorName(std::string_view editorName);
// Replaces the stored $10 and $4 bits by the ones the editor name gives.
std::int32_t ApplyEditorNameBits(std::int32_t stored, std::string_view editorName);

// The path inside the database: the text after the first ":" (all of path when there is none)
// without one trailing "\".
std::string ExtractItemPath(std::string_view path);
// False for the protected paths (the recycle bin, the team folders, and every item directly
// inside "Recycle Bin" or "Design Team\Sessions"), compared ignoring case.
bool CanModifyPath(std::string_view path);

// A name that may stand for one item: not empty, not "." or "..", no "\", "/", ":" or NUL, and
// at most 50 bytes. Names read from a database are outside input and pass this check before
// they are listed, resolved or handed on.
bool IsValidItemName(std::string_view name);

}  // namespace qev
