// Files, folders, the host module, keyboard state and the wait cursor.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QStandardPaths>
#include <QString>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "rtl/Rt_Util.h"

namespace qev {

namespace {

std::string EnvFolder(const char* name) {
    const char* v = std::getenv(name);
    return (v && *v == '/') ? std::string(v) : std::string();
}

std::string HomeFolder() {
    const char* h = std::getenv("HOME");
    return (h && *h) ? std::string(h) : std::string("/tmp");
}

std::string StripTrailingSlash(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

std::string EnsureFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return path;
}

KeyStateHook& KeyHook() {
    static KeyStateHook hook;
    return hook;
}

struct WaitCursorState {
    int depth = 0;
    WaitCursorHook hook;
};

WaitCursorState& Wait() {
    static WaitCursorState state;
    return state;
}

bool KeyDown(ModifierKey key) {
    const KeyStateHook& hook = KeyHook();
    return hook ? hook(key) : false;
}

}  // namespace

bool IsFileReadOnly(const std::string& fileName) {
    struct stat st {};
    if (fileName.empty() || ::stat(fileName.c_str(), &st) != 0) return false;
    return (st.st_mode & S_IWUSR) == 0 || ::access(fileName.c_str(), W_OK) != 0;
}

std::string GetLongFileName(const std::string& path) {
    if (path.empty()) return path;
    char buf[PATH_MAX];
    if (::realpath(path.c_str(), buf)) return std::string(buf);
    return path;
}

void* GetHostModuleHandle() {
    static void* handle = dlopen(nullptr, RTLD_NOW);
    return handle;
}

std::string GetSpecialFolder(int csidl) {
    switch (csidl) {
        case kFolderAppData: return GetAppDataFolder();
        case kFolderCommonAppData: return GetCommonAppDataFolder();
        case kFolderDocuments: return GetDocumentsFolder();
        default: return {};
    }
}

std::string GetAppDataFolder() {
    const std::string xdg = EnvFolder("XDG_CONFIG_HOME");
    return StripTrailingSlash(xdg.empty() ? HomeFolder() + "/.config" : xdg);
}

std::string GetCommonAppDataFolder() {
    const std::string xdg = EnvFolder("XDG_DATA_HOME");
    return StripTrailingSlash(xdg.empty() ? HomeFolder() + "/.local/share" : xdg);
}

std::string GetDocumentsFolder() {
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return docs.isEmpty() ? HomeFolder() : StripTrailingSlash(docs.toStdString());
}

std::string GetProgramFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return "./";
    std::string folder = exe.parent_path().string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string GetExamplesFolder() { return GetProgramFolder() + "Examples/"; }

std::string GetUserMakerDataFolder() { return EnsureFolder(GetAppDataFolder() + "/Korbant"); }

std::string GetCommonMakerDataFolder() {
    return EnsureFolder(GetCommonAppDataFolder() + "/Korbant");
}

void SetKeyStateHook(KeyStateHook hook) { KeyHook() = std::move(hook); }
bool IsCtrlDown() { return KeyDown(ModifierKey::Ctrl); }
bool IsShiftDown() { return KeyDown(ModifierKey::Shift); }
bool IsAltDown() { return KeyDown(ModifierKey::Alt); }

void SetWaitCursorHook(WaitCursorHook hook) { Wait().hook = std::move(hook); }

void BeginWaitCursor() {
    WaitCursorState& w = Wait();
    if (++w.depth == 1 && w.hook) w.hook(true);
}

void EndWaitCursor() {
    WaitCursorState& w = Wait();
    if (w.depth == 0) return;
    if (--w.depth == 0 && w.hook) w.hook(false);
}

int WaitCursorDepth() { return Wait().depth; }

}  // namespace qev
