/*
 * Reads and writes single INI values in one program-wide target file, which must be set first.
 * Each call with a target loads the file anew and a write saves it again, so nothing is cached
 * between calls.
 */
#include "host/prefs/IniUtil.h"

#include "platform/files/LegacyText.h"
#include "platform/registry/IniFile.h"
#include "platform/registry/TextCase.h"

namespace qev {

namespace {

std::string& Target() {
    static std::string fileName;
    return fileName;
}

constexpr std::size_t kMaxIniText = 255;

}  // namespace

void SetIniFileName(const std::string& fileName) { Target() = fileName; }

const std::string& CurrentIniFileName() { return Target(); }

std::string ReadIniString(std::string_view section, std::string_view key, std::string_view def) {
    if (Target().empty()) return std::string(CutUtf8(def, kMaxIniText));
    IniFile ini(Target());
    (void)ini.Load();  // an unreadable file reads as an empty one
    return std::string(CutUtf8(ini.ReadString(section, key, def), kMaxIniText));
}

std::int32_t ReadIniInteger(std::string_view section, std::string_view key, std::int32_t def) {
    if (Target().empty()) return def;
    IniFile ini(Target());
    (void)ini.Load();
    // The empty default makes a missing key and an empty value look alike, and both give def. Text
    // cut at 255 bytes is parsed as cut.
    const std::string text(CutUtf8(ini.ReadString(section, key, ""), kMaxIniText));
    if (text.empty()) return def;
    std::int32_t value = 0;
    return ParseInt32(text, value) ? value : def;
}

bool WriteIniString(std::string_view section, std::string_view key, std::string_view value) {
    if (Target().empty()) return false;
    IniFile ini(Target());
    // A file that exists but cannot be read is not replaced by one holding this value only.
    if (!ini.Load()) return false;
    // Save runs only after the value was accepted, so a refused text leaves the file untouched.
    return ini.WriteString(section, key, value) && ini.Save();
}

// Stored as decimal text, which ReadIniInteger parses back; -5 is written as "-5".
bool WriteIniInteger(std::string_view section, std::string_view key, std::int32_t value) {
    return WriteIniString(section, key, std::to_string(value));
}

}  // namespace qev
