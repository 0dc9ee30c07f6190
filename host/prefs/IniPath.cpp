/*
 * Works out the folder and full name of the INI file from the command line, falling back to the
 * user folder. The overloads without an argument list pass the program's own arguments to the ones
 * that take a list, so both follow the same path.
 */
#include "host/prefs/IniPath.h"

#include <QCoreApplication>
#include <QStringList>

#include "rtl/Rt_Param.h"
#include "rtl/Rt_Util.h"

namespace qev {

namespace {

std::vector<std::string> ProgramArguments() {
    std::vector<std::string> args;
    // Qt has no argument list before the application object exists; the empty list then leads to
    // the user folder.
    if (QCoreApplication::instance())
        for (const QString& a : QCoreApplication::arguments()) args.push_back(a.toStdString());
    return args;
}

bool MentionsIniPath(std::string_view arg) {
    return UpperCaseAscii(CutUtf8(arg, 255)).find("INIPATH=") != std::string::npos;
}

}  // namespace

void RemoveTrailingBackslash(std::string& path) {
    if (path.size() > 1 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
}

void GetIniPathParameter(const std::vector<std::string>& arguments, std::string& folder) {
    folder.clear();
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (!MentionsIniPath(arguments[i])) continue;
        const std::string text(CutUtf8(arguments[i], 256));
        if (GetParameter(text.c_str(), "IniPath", folder)) RemoveTrailingBackslash(folder);
        // The first mention ends the search even if it gives no value: with "-IniPath=/a" before
        // "IniPath=/b", the folder stays empty and the second is not looked at.
        return;
    }
}

void GetIniPathParameter(std::string& folder) { GetIniPathParameter(ProgramArguments(), folder); }

void GetIniFolder(const std::vector<std::string>& arguments, std::string& folder) {
    GetIniPathParameter(arguments, folder);
    if (folder.empty()) folder = GetUserMakerDataFolder();
    RemoveTrailingBackslash(folder);
}

void GetIniFolder(std::string& folder) { GetIniFolder(ProgramArguments(), folder); }

std::string GetIniFileName(const std::vector<std::string>& arguments) {
    std::string folder;
    GetIniFolder(arguments, folder);
    return folder + "/" + kIniFileName;
}

std::string GetIniFileName() { return GetIniFileName(ProgramArguments()); }

}  // namespace qev
