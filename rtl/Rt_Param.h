// Parameter strings: the arguments and answers of every process call, written as
// "Name=Value|Name=Value".
//
// Syntax: "|" separates pairs (there is no escape, so a value cannot hold "|"); the first "="
// ends the name and later ones belong to the value; a pair without "=" or with a blank name is
// dropped. Names are trimmed and compared ignoring the case of ASCII letters; values are kept as
// written and trimmed when read. The first pair of a name wins. Limits are bytes of UTF-8 text,
// cut at a character boundary.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rtl/TextRules.h"

namespace qev {

constexpr std::size_t kMaxParameterText = 255;

// One pair, as parsed: the name trimmed and cut to kMaxParameterText bytes, the value raw.
struct TParameter {
    std::string Name;
    std::string Value;
};
using TParameterList = std::vector<TParameter>;

// Reads the value of the first pair named Name: cut to kMaxParameterText bytes, then trimmed.
// false and an empty value when the name is absent or parameters is null or empty. Repeated
// reads of an unchanged text parse it once (one cache per library and thread, keyed by content).
bool GetParameter(const char* parameters, std::string_view name, std::string& value);
// The same without the length cut.
bool GetParameterValue(const char* parameters, std::string_view name, std::string& value);

// Replaces the value of the first pair named Name with the trimmed Value, or appends the pair,
// and rewrites the caller's zero-terminated buffer of bufferSize bytes (terminator included)
// without empty or malformed pairs. A blank Name appends nothing but the text is still rewritten.
// false, and the buffer left as it was, when the result would not fit or buffer is null.
bool SetParameter(char* buffer, std::size_t bufferSize, std::string_view name,
                  std::string_view value);
// The same on a text of any length; gives the rewritten text.
std::string SetParameterText(std::string_view parameters, std::string_view name,
                             std::string_view value);

// "<object>;<entry>", both addresses in signed decimal: the form of the "_UpdateHandler_" parameter.
std::string MethodToParamString(const void* object, const void* entry);

// Drops every pair named "_GetList_", "_UpdateHandler_", "_Value_" or "_Edit_" (names compared
// trimmed, ignoring case) and keeps everything else as written. Only the host adds these names;
// apply this to parameter text that comes from outside (resource files, command line, dialogs).
std::string StripReservedParameters(std::string_view parameters);

// Building blocks.
void ParseParameters(TParameterList& list, std::string_view text);
std::string BuildParameterString(const TParameterList& list);
// Index of the first pair of that name, or -1.
int FindParameter(const TParameterList& list, std::string_view name);
void AddParameter(TParameterList& list, std::string_view name, std::string_view value);
void ClearParameterList(TParameterList& list);
bool SameParameterName(std::string_view a, std::string_view b);

}  // namespace qev
