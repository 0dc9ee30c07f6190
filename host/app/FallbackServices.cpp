#include "FallbackServices.h"

#include <filesystem>

#include "rtl/Prompt.h"
#include "rtl/Rt_Util.h"

namespace qev {

namespace {

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

// The name of the entry in folder equal to name ignoring case, or empty.
std::string FindIgnoringCase(const std::string& folder, std::string_view name) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string file = entry.path().filename().string();
        if (SameTextNoCase(file, name) && entry.is_regular_file(ec)) return file;
    }
    return {};
}

}  // namespace

FallbackServerDirectory::FallbackServerDirectory(std::string systemFolder) : systemFolder_(std::move(systemFolder)) {}

bool FallbackServerDirectory::Load() {
    if (FindIgnoringCase(systemFolder_, "QEV.INS").empty()) {
        ShowErrorMessage("Fatal error: Cannot locate QEV.INS! Application will now terminate.");
        return false;
    }
    if (FindIgnoringCase(systemFolder_, "Plenorin.INS").empty()) {
        ShowErrorMessage("Fatal error: Cannot locate Plenorin.INS! Application will now terminate.");
        return false;
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(systemFolder_, ec)) {
        const std::filesystem::path& p = entry.path();
        if (!SameTextNoCase(p.extension().string(), ".ins")) continue;
        const std::string stem = p.stem().string();
        const std::string library = FindIgnoringCase(systemFolder_, stem + ".so");
        if (!library.empty()) libraries_[Upper(stem)] = systemFolder_ + "/" + library;
    }
    return true;
}

std::string FallbackServerDirectory::LibraryPath(std::string_view serverName) {
    const auto it = libraries_.find(Upper(serverName));
    return it == libraries_.end() ? std::string() : it->second;
}

void* FallbackServerDirectory::LibraryHandle(std::string_view serverName) {
    const auto it = handles_.find(Upper(serverName));
    return it == handles_.end() ? nullptr : it->second;
}

void FallbackServerDirectory::SetLibraryHandle(std::string_view serverName, void* handle) {
    if (handle)
        handles_[Upper(serverName)] = handle;
    else
        handles_.erase(Upper(serverName));
}

bool OsFileServices::FileExists(const std::string& fileName) {
    std::error_code ec;
    return !fileName.empty() && std::filesystem::is_regular_file(fileName, ec);
}

void MessageBoxExceptionReporter::ShowException(const std::string& exceptionMessage, const std::string& hostText) {
    MessageBoxEx(exceptionMessage + "\r\r" + hostText, "Error", mtError, mbOK);
}

}  // namespace qev
