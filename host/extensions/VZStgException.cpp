/*
 * Turns a storage result code and an optional name into the text of an exception and throws it.
 * ThrowStgError gets its text from StgErrorMessage, which looks up a template and fills in or
 * removes its name marker.
 */
#include "VZStgException.h"

#include <cstdio>

namespace qev {

namespace {

// "%1" marks where a name goes.
std::string_view MessageOf(std::uint32_t code) {
    switch (code) {
        case kStgInvalidFunction: return "Unable to perform requested operation.";
        case kStgFileNotFound: return "%1 could not be found.";
        case kStgAccessDenied: return "Access Denied.";
        case kStgInvalidPointer: return "Invalid pointer error.";
        case kStgReadFault: return "A disk error occurred during a read operation.";
        case kStgInvalidHeader: return "The file %1 is not a valid compound file.";
        case kStgInvalidName: return "The name %1 is not valid.";
        case kStgDocFileCorrupt: return "The compound file %1 is damaged.";
        default: return {};
    }
}

}  // namespace

std::string StgErrorMessage(std::uint32_t code, std::string_view name) {
    std::string text(MessageOf(code));
    // A code without a template is shown in hex, so 0x80030003 gives "Unknown error 0x80030003.".
    if (text.empty()) {
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "Unknown error 0x%08X.", static_cast<unsigned>(code));
        text = buffer;
    }
    const auto at = text.find("%1");
    if (at != std::string::npos) {
        if (name.empty()) {
            // Without a name the marker goes with the blank that follows or precedes it.
            const bool blankAfter = at + 2 < text.size() && text[at + 2] == ' ';
            // Three characters go, marker and blank: in "The file %1 is not" the marker is at 9,
            // so 9 to 11 are erased and "The file is not" remains.
            text.erase(blankAfter ? at : (at > 0 ? at - 1 : at), 3);
        } else {
            text.replace(at, 2, "\"" + std::string(name) + "\"");
        }
    }
    return "STG: " + text;
}

void ThrowStgError(std::uint32_t code, std::string_view name) {
    throw EVZStgException(StgErrorMessage(code, name), code);
}

}  // namespace qev
