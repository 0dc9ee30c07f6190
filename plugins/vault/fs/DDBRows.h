// Rows of Items read and written through field masks: statement texts whose column lists follow
// the mask order, and the transfer between a statement and a TVFSFileInfo.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "plugins/vault/engine/DBEngine.h"
#include "plugins/vault/format/ItemsFormat.h"
#include "vfs/abi/VirtualFileSystem.h"

namespace qev {

// The values bound to a statement, one slot per column, kept here until the statement has run
// because the driver reads them only then.
struct TFileBindingAttributes {
    std::array<std::int32_t, kItemsColumnCount> Integers{};
    std::array<std::string, kItemsColumnCount> Texts;
    std::array<TDBETimeStamp, kItemsColumnCount> TimeStamps{};
    std::array<double, kItemsColumnCount> Doubles{};
    std::int32_t Key = 0;          // the row ID of the condition
    std::int32_t ContentSize = 0;  // the length of a content before compression
};

// "Select " + the masked columns + " From Items " + condition.
std::string SelectText(std::uint32_t mask, const std::string& condition);
// "Update Items Set " + each masked column + "=?" + " " + condition.
std::string UpdateText(std::uint32_t mask, const std::string& condition);
// "Insert Into Items (" + the masked columns + ") Values (" + one "?" per column + ")".
std::string InsertText(std::uint32_t mask);
// Number of columns selected by mask.
int MaskColumnCount(std::uint32_t mask);

// Reads the masked columns of the current row into info (texts cut to the field's width). With
// Attributes masked, its $10 and $4 bits are then replaced by those of the editor name read.
// With wholeName given and Name masked, the name as stored, before any cut, goes there too.
void ReadFields(TDBEQuery& query, TVFSFileInfo& info, std::uint32_t mask,
                std::string* wholeName = nullptr);
// Binds the masked fields of info (never the content) from parameter 1 on; returns the number of
// the next free parameter.
int BindFields(TDBEQuery& query, const TVFSFileInfo& info, std::uint32_t mask,
               TFileBindingAttributes& buffers);

}  // namespace qev
