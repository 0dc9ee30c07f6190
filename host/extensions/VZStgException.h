// The error of the compound-file layer: a message that starts with "STG: " and the result code
// of the failing storage or stream call.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qev {

// Result codes of storage and stream calls (the values the format's own tools report).
enum StgResult : std::uint32_t {
    kStgInvalidFunction = 0x80030001u,
    kStgFileNotFound = 0x80030002u,
    kStgAccessDenied = 0x80030005u,
    kStgInvalidPointer = 0x80030009u,
    kStgReadFault = 0x8003001Eu,
    kStgInvalidHeader = 0x800300FBu,
    kStgInvalidName = 0x800300FCu,
    kStgDocFileCorrupt = 0x80030109u,
};

class EVZStgException : public std::runtime_error {
public:
    EVZStgException(const std::string& message, std::uint32_t resultCode)
        : std::runtime_error(message), resultCode_(resultCode) {}
    [[nodiscard]] std::uint32_t ResultCode() const { return resultCode_; }

private:
    std::uint32_t resultCode_;
};

// "STG: " and the message of code; name, when given, in double quotes at the message's
// insertion point.
[[nodiscard]] std::string StgErrorMessage(std::uint32_t code, std::string_view name = {});
[[noreturn]] void ThrowStgError(std::uint32_t code, std::string_view name = {});

}  // namespace qev
