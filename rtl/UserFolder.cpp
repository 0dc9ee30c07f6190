/*
 * Finds the per-user folders from the environment first and the password database second.
 * UserDataFolder builds on UserConfigFolder, which falls back on UserHomeFolder; an empty string
 * passes up the chain as "unknown".
 */
#include "rtl/UserFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace qev {
namespace {

std::string AbsoluteEnv(const char* name) {
    const char* v = std::getenv(name);
    return (v && *v == '/') ? std::string(v) : std::string();
}

std::string WithoutTrailingSlash(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

std::string PasswordDatabaseHome() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system sets no limit.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives 0 with found null, so both are tested.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    // pw_dir points into buffer, so the text is copied before that goes.
    const std::string home = found->pw_dir ? found->pw_dir : "";
    return home.empty() || home.front() != '/' ? std::string() : home;
}

}  // namespace

std::string UserHomeFolder() {
    std::string home = AbsoluteEnv("HOME");
    if (home.empty()) home = PasswordDatabaseHome();
    return home.empty() ? home : WithoutTrailingSlash(std::move(home));
}

std::string UserConfigFolder() {
    if (std::string xdg = AbsoluteEnv("XDG_CONFIG_HOME"); !xdg.empty())
        return WithoutTrailingSlash(std::move(xdg));
    const std::string home = UserHomeFolder();
    if (home.empty()) return {};
    // A home of "/" would otherwise give "//.config".
    return (home == "/" ? std::string() : home) + "/.config";
}

std::string UserDataFolder() {
    const std::string config = UserConfigFolder();
    return config.empty() ? std::string() : config + "/Korbant";
}

}  // namespace qev
