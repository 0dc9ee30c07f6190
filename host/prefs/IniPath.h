// Where QEV.INI lives: the folder named by a command-line argument "IniPath=<folder>", else the
// user folder ($XDG_CONFIG_HOME/Korbant).
#pragma once

#include <string>
#include <vector>

namespace qev {

constexpr const char* kIniFileName = "QEV.INI";

// The folder of the first argument (arguments[0] is the program and is skipped) whose
// upper-cased text contains "INIPATH=", read as a parameter string: the value of the name
// "IniPath", with one trailing separator removed. Empty when there is none, or when the argument
// holds "INIPATH=" under another name (such as "-IniPath=").
void GetIniPathParameter(const std::vector<std::string>& arguments, std::string& folder);
// The same on QCoreApplication::arguments().
void GetIniPathParameter(std::string& folder);

// GetIniPathParameter, else the user folder; without a trailing separator.
void GetIniFolder(const std::vector<std::string>& arguments, std::string& folder);
void GetIniFolder(std::string& folder);

// Removes one trailing "\" or "/", except from a text that is only that separator (the root
// stays "/").
void RemoveTrailingBackslash(std::string& path);

// The INI folder + "/" + "QEV.INI".
std::string GetIniFileName(const std::vector<std::string>& arguments);
std::string GetIniFileName();

}  // namespace qev
