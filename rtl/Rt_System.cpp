// Files, folders, the host module, keyboard state and the wait cursor.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "rtl/Rt_Util.h"
#include "rtl/UserFolder.h"

namespace qev {

namespace {

// Gives the variable's value only when it is an absolute path; unset, empty or relative values all
// come back empty, so the caller falls through to its default.
std::string EnvFolder(const char* name) {
    const char* v = std::getenv(name);
    return (v && *v == '/') ? std::string(v) : std::string();
}

// Made for prefixing: a home of "/" becomes empty, so adding "/Documents" gives "/Documents" and
// not "//Documents". An empty result therefore also stands for the root, and callers test
// UserHomeFolder() itself to tell an unknown home apart.
std::string HomeFolder() {
    const std::string home = UserHomeFolder();
    return home == "/" ? std::string() : home;
}

// The size test keeps a lone "/" intact, so the root folder never turns into an empty text.
std::string StripTrailingSlash(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// An empty path stays empty and creates nothing. A failure to create is swallowed: the path is
// returned all the same, and the caller meets the problem when it uses the folder.
std::string EnsureFolder(const std::string& path) {
    if (path.empty()) return path;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return path;
}

// The function-local static is built on first use, so a hook may be set or read even while other
// globals are still being constructed.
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

// The parts of text between separators with empty and "." parts dropped and each ".." taking
// away the part before it (never more than there are), joined again with sep.
std::string FoldParts(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The bound includes text.size() so that the empty part after a trailing separator ends the
    // loop normally. For "/a/./b/../c" the parts go a, a b, a, a c, giving "a/c"; a leading
    // separator is lost here and the callers put it back.
    while (start <= text.size()) {
        std::size_t end = text.find(sep, start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view part = text.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) joined += sep;
        joined += parts[i];
    }
    return joined;
}

// The error_code form does not throw; when the current folder cannot be read, for instance because
// it was deleted, relative paths are taken from the root.
std::string CurrentFolder() {
    std::error_code ec;
    const std::filesystem::path cwd = std::filesystem::current_path(ec);
    return ec ? std::string("/") : cwd.string();
}

bool KeyDown(ModifierKey key) {
    const KeyStateHook& hook = KeyHook();
    return hook ? hook(key) : false;
}

}  // namespace

bool IsFileReadOnly(const std::string& fileName) {
    struct stat st {};
    if (fileName.empty() || ::stat(fileName.c_str(), &st) != 0) return false;
    // Both tests are needed: access() succeeds for root whatever the mode bits say, while the
    // owner bit alone misses a read-only file system or a file that belongs to another user.
    return (st.st_mode & S_IWUSR) == 0 || ::access(fileName.c_str(), W_OK) != 0;
}

std::string GetLongFileName(const std::string& path) {
    if (path.empty()) return path;
    // A current folder of "/" gives "//name" here, which the folding below reduces to "/name".
    const std::string absolute = path.front() == '/' ? path : CurrentFolder() + "/" + path;
    return "/" + FoldParts(absolute, '/');
}

std::string DocumentPathKey(std::string_view path) {
    const std::size_t colon = path.find(':');
    const bool vfs = colon != std::string_view::npos || path.find('\\') != std::string_view::npos;
    // A leading "/" decides first, so "/tmp/a:b" is treated as a system path despite its colon.
    if (path.empty() || path.front() == '/' || !vfs) return GetLongFileName(std::string(path));
    const std::size_t restStart = colon == std::string_view::npos ? 0 : colon + 1;
    const std::string_view rest = path.substr(restStart);
    // FoldParts drops the leading backslash, so it is remembered here: "C:\docs\.\a\..\b.txt"
    // becomes "C:\docs\b.txt", while "C:docs" keeps its form without a root and yields a different
    // key.
    const bool rooted = !rest.empty() && rest.front() == '\\';
    return std::string(path.substr(0, restStart)) + (rooted ? "\\" : "") + FoldParts(rest, '\\');
}

void* GetHostModuleHandle() {
    // A null name makes dlopen return the main program. The handle is fetched once and kept for
    // the life of the process, so callers must not close it.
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

std::string GetAppDataFolder() { return UserConfigFolder(); }

std::string GetCommonAppDataFolder() {
    const std::string xdg = EnvFolder("XDG_DATA_HOME");
    if (!xdg.empty()) return StripTrailingSlash(xdg);
    const std::string home = UserHomeFolder();
    // Tests the raw home, because HomeFolder() is also empty for a home of "/", where
    // "/.local/share" is still a usable answer.
    return home.empty() ? home : HomeFolder() + "/.local/share";
}

std::string GetDocumentsFolder() {
    const std::string home = UserHomeFolder();
    if (home.empty()) return home;
    std::error_code ec;
    const std::string docs = HomeFolder() + "/Documents";
    // Falls back to the home folder when Documents is missing or cannot be examined; nothing is
    // created.
    return std::filesystem::is_directory(docs, ec) ? docs : home;
}

std::string GetProgramFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without a readable link the answer is the current folder, still ending in "/" so that
    // callers can append a name directly.
    if (ec || exe.empty()) return "./";
    std::string folder = exe.parent_path().string();
    // A program directly under the root has the parent "/", which must not get a second slash.
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string GetExamplesFolder() { return GetProgramFolder() + "Examples/"; }

std::string GetUserMakerDataFolder() { return EnsureFolder(UserDataFolder()); }

std::string GetCommonMakerDataFolder() {
    const std::string common = GetCommonAppDataFolder();
    return common.empty() ? common : EnsureFolder(common + "/Korbant");
}

void SetKeyStateHook(KeyStateHook hook) { KeyHook() = std::move(hook); }
bool IsCtrlDown() { return KeyDown(ModifierKey::Ctrl); }
bool IsShiftDown() { return KeyDown(ModifierKey::Shift); }
bool IsAltDown() { return KeyDown(ModifierKey::Alt); }

void SetWaitCursorHook(WaitCursorHook hook) { Wait().hook = std::move(hook); }

// Calls must be paired with EndWaitCursor. The depth changes before the hook runs, so a hook that
// asks WaitCursorDepth() sees the new value. A hook installed while the depth is already above 0
// is not told about it until the count next returns to 0.
void BeginWaitCursor() {
    WaitCursorState& w = Wait();
    if (++w.depth == 1 && w.hook) w.hook(true);
}

void EndWaitCursor() {
    WaitCursorState& w = Wait();
    // A surplus call is ignored, so the next BeginWaitCursor still goes from 0 to 1 and calls the
    // hook.
    if (w.depth == 0) return;
    if (--w.depth == 0 && w.hook) w.hook(false);
}

int WaitCursorDepth() { return Wait().depth; }

}  // namespace qev
