/*
 * Turns a field mask into SQL text and moves the masked values between a statement and a
 * TVFSFileInfo. The column list, the reading and the binding all walk the bits from 0 upward, so a
 * column's place in the text, in the result row and among the parameters follows from the mask
 * alone. A caller must therefore use the same mask for the text and for the transfer. Values to be
 * bound are first copied into the caller's buffers, which must stay unchanged until the statement
 * has run.
 */
#include "DDBRows.h"

namespace qev {
namespace {

// Mask 0x6 with the suffix "=?" gives "ParentID"=?,"Name"=? in that order. An empty mask gives an
// empty list, which no statement here can use, so callers have to rule it out.
std::string ColumnList(std::uint32_t mask, const char* suffix) {
    std::string list;
    for (int bit = 0; bit < kItemsColumnCount; ++bit) {
        if (!(mask & (1u << bit))) continue;
        if (!list.empty()) list += ',';
        list += kItemsColumns[bit];
        list += suffix;
    }
    return list;
}

// Only for the bits of text columns: 11 to 20 fall to the default and give TextField[0] to
// TextField[9], while an unlisted bit below 11 would make the index negative.
char* TextFieldOf(TVFSFileInfo& info, int bit, std::size_t& capacity) {
    switch (bit) {
        case 2: capacity = TVFSFileInfo::kNameMax; return info.Name;
        case 8: capacity = TVFSFileInfo::kDescriptionMax; return info.Description;
        case 9: capacity = TVFSFileInfo::kCommentsMax; return info.Comments;
        case 10: capacity = TVFSFileInfo::kEditorNameMax; return info.EditorName;
        default: capacity = TVFSFileInfo::kTextFieldMax; return info.TextField[bit - 11];
    }
}

std::string TextOf(const TVFSFileInfo& info, int bit) {
    std::size_t capacity = 0;
    // The const_cast only lets reading share the lookup above; nothing is written through the
    // pointer.
    const char* field = TextFieldOf(const_cast<TVFSFileInfo&>(info), bit, capacity);
    // Byte 0 holds the length and the text starts at byte 1. Going through unsigned char keeps
    // lengths above 127 from turning negative, and the cut to capacity keeps a wrong length byte
    // from reading past the field.
    std::size_t len = static_cast<unsigned char>(field[0]);
    if (len > capacity) len = capacity;
    return std::string(field + 1, len);
}

double DateOf(const TVFSFileInfo& info, int bit) {
    return bit == 5 ? info.Created : bit == 6 ? info.Modified : info.Accessed;
}

// Bits other than 5 and 6 land in Accessed, so this is called for bits 5 to 7 only.
void SetDate(TVFSFileInfo& info, int bit, double value) {
    if (bit == 5)
        info.Created = value;
    else if (bit == 6)
        info.Modified = value;
    else
        info.Accessed = value;
}

}  // namespace

std::string SelectText(std::uint32_t mask, const std::string& condition) {
    return "Select " + ColumnList(mask, "") + " From Items " + condition;
}

std::string UpdateText(std::uint32_t mask, const std::string& condition) {
    // The parameter of the condition comes after those of the columns, which is why BindFields
    // returns the next free number.
    return "Update Items Set " + ColumnList(mask, "=?") + " " + condition;
}

std::string InsertText(std::uint32_t mask) {
    std::string marks;
    for (int i = 0; i < MaskColumnCount(mask); ++i) marks += i ? ",?" : "?";
    return "Insert Into Items (" + ColumnList(mask, "") + ") Values (" + marks + ")";
}

int MaskColumnCount(std::uint32_t mask) { return __builtin_popcount(mask); }

void ReadFields(TDBEQuery& query, TVFSFileInfo& info, std::uint32_t mask, std::string* wholeName) {
    int column = 0;
    for (int bit = 0; bit < kItemsColumnCount; ++bit) {
        if (!(mask & (1u << bit))) continue;
        // Result columns count from 1 and advance for masked bits only: with mask 0xC, Name is
        // column 1 and Attributes column 2.
        ++column;
        switch (ItemsColumnTypeOf(bit)) {
            case ItemsColumnType::Integer: {
                // Zero is what the field receives if the getter stores nothing.
                std::int32_t v = 0;
                query.GetInteger(column, v);
                if (bit == 0)
                    info.ID = v;
                else if (bit == 1)
                    info.ParentID = v;
                else if (bit == 3)
                    info.Attributes = v;
                else
                    info.Size = v;
                break;
            }
            case ItemsColumnType::Text: {
                std::size_t capacity = 0;
                char* field = TextFieldOf(info, bit, capacity);
                // The record holds a shortened name at most, so a caller that must judge the
                // stored name, for instance by its length, asks for the whole one.
                if (bit == 2 && wholeName) {
                    query.GetString(column, *wholeName);
                    VfsSetString(info.Name, *wholeName);
                } else {
                    query.GetShortString(column, field, capacity);
                }
                break;
            }
            case ItemsColumnType::TimeStamp: {
                TDateTime v = 0;
                query.GetDateTime(column, v);
                SetDate(info, bit, v);
                break;
            }
            case ItemsColumnType::Double: {
                double v = 0;
                query.GetDouble(column, v);
                // Bits 21 to 30 become number fields 1 to 10.
                info.SetNumberField(bit - 20, v);
                break;
            }
            case ItemsColumnType::Binary: break;
        }
    }
    // Has to wait for the end of the loop, because EditorName is bit 10 and is read after
    // Attributes at bit 3. If EditorName is not masked, whatever info already held decides the
    // bits; ReadRow adds that column for this reason.
    if (mask & (1u << 3))
        info.Attributes = ApplyEditorNameBits(info.Attributes, VfsGetString(info.EditorName));
}

int BindFields(TDBEQuery& query, const TVFSFileInfo& info, std::uint32_t mask,
               TFileBindingAttributes& buffers) {
    int param = 0;
    for (int bit = 0; bit < kItemsColumnCount; ++bit) {
        if (!(mask & (1u << bit))) continue;
        ++param;
        switch (ItemsColumnTypeOf(bit)) {
            case ItemsColumnType::Integer:
                buffers.Integers[bit] = bit == 0   ? info.ID
                                        : bit == 1 ? info.ParentID
                                        : bit == 3 ? info.Attributes
                                                   : info.Size;
                query.BindInteger(param, buffers.Integers[bit]);
                break;
            case ItemsColumnType::Text:
                // TextOf returns a temporary string, which would be gone before the statement
                // runs; the copy in buffers lasts.
                buffers.Texts[bit] = TextOf(info, bit);
                query.BindString(param, buffers.Texts[bit]);
                break;
            case ItemsColumnType::TimeStamp:
                buffers.TimeStamps[bit] = DateTimeToODBCTimeStamp(DateOf(info, bit));
                query.BindTimeStamp(param, buffers.TimeStamps[bit]);
                break;
            case ItemsColumnType::Double:
                buffers.Doubles[bit] = info.GetNumberField(bit - 20);
                query.BindDouble(param, buffers.Doubles[bit]);
                break;
            // The content gets no parameter here, so the count is taken back. WriteData binds it
            // separately.
            case ItemsColumnType::Binary: --param; break;
        }
    }
    // With mask 0x6, parameters 1 and 2 are used and 3 is returned.
    return param + 1;
}

}  // namespace qev
