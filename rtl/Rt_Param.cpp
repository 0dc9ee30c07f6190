/*
 * Reads and edits parameter texts of the form Name=Value|Name=Value. GetParameter and
 * GetParameterValue go through LookUp, which keeps the last parsed text per thread, so reading
 * several names from one text parses it once. SetParameterText parses into a list of its own,
 * changes it and builds a new text; SetParameter does this within a caller's buffer.
 * StripReservedParameters works on the raw text instead, to keep the remaining pieces unchanged.
 */
#include "rtl/Rt_Param.h"

#include <cstdint>
#include <cstring>

namespace qev {

namespace {

struct ParameterCache {
    bool valid = false;
    std::string source;
    TParameterList list;
};

// One cache per thread, so no lock is needed.
ParameterCache& Cache() {
    thread_local ParameterCache cache;
    return cache;
}

// The result points into this thread's cache and is good only until a lookup with a different
// text. Null or empty text returns early and leaves the cache as it was.
const TParameter* LookUp(const char* parameters, std::string_view name) {
    if (!parameters || !*parameters) return nullptr;
    ParameterCache& cache = Cache();
    // Compared by content: a buffer that a server changed in place is parsed again.
    if (!cache.valid || cache.source != parameters) {
        cache.source = parameters;
        ParseParameters(cache.list, cache.source);
        cache.valid = true;
    }
    const int i = FindParameter(cache.list, name);
    return i < 0 ? nullptr : &cache.list[static_cast<std::size_t>(i)];
}

constexpr std::string_view kReservedNames[] = {"_GetList_", "_UpdateHandler_", "_Value_", "_Edit_"};

}  // namespace

bool SameParameterName(std::string_view a, std::string_view b) {
    return SameTextNoCase(TrimText(a), TrimText(b));
}

void ClearParameterList(TParameterList& list) { list.clear(); }

void AddParameter(TParameterList& list, std::string_view name, std::string_view value) {
    list.push_back(TParameter{std::string(name), std::string(value)});
}

// The first match wins, so later duplicates of a name are never read.
int FindParameter(const TParameterList& list, std::string_view name) {
    const std::string_view wanted = TrimText(name);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (SameTextNoCase(TrimText(list[i].Name), wanted)) return static_cast<int>(i);
    return -1;
}

// Splits at '|', then at the first '=' of each piece: "A=1||B|C=x=y" gives A with "1" and C with
// "x=y", dropping the pieces without '='. Values keep their spaces and duplicates stay. The list
// is cleared first, so text must not point into its strings.
void ParseParameters(TParameterList& list, std::string_view text) {
    ClearParameterList(list);
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('|', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view pair = text.substr(pos, end - pos);
        const std::size_t eq = pair.find('=');
        if (eq != std::string_view::npos) {
            // The name keeps its first 255 bytes, then is trimmed.
            const std::string_view name = TrimText(CutUtf8(pair.substr(0, eq), kMaxParameterText));
            if (!name.empty()) AddParameter(list, name, pair.substr(eq + 1));
        }
        pos = end + 1;
    }
}

// Nothing is escaped, so a value must not contain '|': "a|b" would be read back as "a".
std::string BuildParameterString(const TParameterList& list) {
    std::string out;
    for (const TParameter& p : list) {
        if (!out.empty()) out += '|';
        out += p.Name;
        out += '=';
        out += p.Value;
    }
    return out;
}

bool GetParameter(const char* parameters, std::string_view name, std::string& value) {
    // Cleared before the lookup, so neither parameters nor name may point into value. The return
    // value tells a missing name from an empty value such as "A=".
    value.clear();
    const TParameter* p = LookUp(parameters, name);
    if (!p) return false;
    value = TrimText(CutUtf8(p->Value, kMaxParameterText));
    return true;
}

// Works like GetParameter but without the length cut, for values that may exceed
// kMaxParameterText.
bool GetParameterValue(const char* parameters, std::string_view name, std::string& value) {
    value.clear();
    const TParameter* p = LookUp(parameters, name);
    if (!p) return false;
    value = TrimText(p->Value);
    return true;
}

// Setting "a" to " 9 " in "A=1|B=2|A=3" gives "A=9|B=2|A=3": only the first match changes, and its
// stored spelling stays. A new name goes to the end. Pieces without '=' are lost in the rebuild.
std::string SetParameterText(std::string_view parameters, std::string_view name,
                             std::string_view value) {
    TParameterList list;  // the read cache is left alone
    ParseParameters(list, parameters);
    const std::string_view v = TrimText(value);
    const int i = FindParameter(list, name);
    if (i >= 0) {
        list[static_cast<std::size_t>(i)].Value = std::string(v);
    } else {
        const std::string_view n = TrimText(CutUtf8(TrimText(name), kMaxParameterText));
        if (!n.empty()) AddParameter(list, n, v);
    }
    return BuildParameterString(list);
}

bool SetParameter(char* buffer, std::size_t bufferSize, std::string_view name,
                  std::string_view value) {
    if (!buffer || bufferSize == 0) return false;
    const std::string_view current(buffer, strnlen(buffer, bufferSize));
    const std::string result = SetParameterText(current, name, value);
    // The terminator counts: "A=12" needs 5 bytes. If it does not fit, the buffer keeps its old
    // text.
    if (result.size() + 1 > bufferSize) return false;
    std::memcpy(buffer, result.c_str(), result.size() + 1);
    return true;
}

// Writes both addresses as signed decimals, so 0x10 and 0x20 give "16;32". They mean something
// only inside this process.
std::string MethodToParamString(const void* object, const void* entry) {
    return std::to_string(reinterpret_cast<std::intptr_t>(object)) + ";" +
           std::to_string(reinterpret_cast<std::intptr_t>(entry));
}

// "A=1|_value_=5|junk|B=2" becomes "A=1|junk|B=2": pieces without '=' survive, unlike in a parse
// and rebuild.
std::string StripReservedParameters(std::string_view parameters) {
    std::string out;
    // A flag and not out.empty(), because an empty first piece leaves out empty yet still needs
    // its separator: "|A=1" stays "|A=1".
    bool first = true;
    std::size_t pos = 0;
    while (pos <= parameters.size()) {
        std::size_t end = parameters.find('|', pos);
        if (end == std::string_view::npos) end = parameters.size();
        const std::string_view pair = parameters.substr(pos, end - pos);
        const std::size_t eq = pair.find('=');
        bool reserved = false;
        if (eq != std::string_view::npos) {
            // The name as a reader sees it: its first 255 bytes, trimmed.
            const std::string_view name = TrimText(CutUtf8(pair.substr(0, eq), kMaxParameterText));
            for (std::string_view r : kReservedNames)
                reserved = reserved || SameTextNoCase(name, r);
        }
        if (!reserved) {
            if (!first) out += '|';
            out += pair;
            first = false;
        }
        pos = end + 1;
    }
    return out;
}

}  // namespace qev
