// The host's INI helpers: values of QEV.INI, read and written straight through to the file
// chosen with SetIniFileName (start-up does so with GetIniFileName()).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qev {

// Values the host itself keeps in QEV.INI.
constexpr const char* kWindowStatusSection = "Window Status";
constexpr const char* kInstallServerDlgViewStyle =
    "InstallServerDlg ViewStyle";  // integer, default 0

// Makes fileName the target of the helpers below. Empty: reads give their defaults and writes
// do nothing.
void SetIniFileName(const std::string& fileName);
[[nodiscard]] const std::string& CurrentIniFileName();

// The value, cut to 255 bytes (never inside a UTF-8 character); def when the key is missing.
std::string ReadIniString(std::string_view section, std::string_view key, std::string_view def);
// def when the value is missing, empty or not a whole 32-bit number.
std::int32_t ReadIniInteger(std::string_view section, std::string_view key, std::int32_t def);
// Replaces the file atomically with the value set. false when nothing was written (no file
// chosen, a text that cannot be stored, or the write failed; the old file then stays as it was).
bool WriteIniString(std::string_view section, std::string_view key, std::string_view value);
bool WriteIniInteger(std::string_view section, std::string_view key, std::int32_t value);

}  // namespace qev
