/*
 * Decides whether this process is its user's first instance by taking a non-blocking lock, and
 * lets a later start pass its text over a local socket. The constructor derives the paths and
 * checks the folders; a failure there is kept as text in error_, and IsFirstInstance then answers
 * true without touching the lock. HandOverToRunningInstance asks for the lock first, then shapes
 * the text and runs the exchange through WriteInstanceControl. The socket helpers work on a
 * non-blocking descriptor against an absolute end time, so retries and partial transfers do not
 * lengthen the wait.
 */
#include "platform/instance/InstanceControl.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/instance/PeerUser.h"
#include "rtl/TextRules.h"

namespace qev {

namespace {

// The user's login name when it is a plain file-name word, else the user id.
std::string UserName() {
    const uid_t uid = geteuid();
    if (const passwd* pw = getpwuid(uid); pw && pw->pw_name && *pw->pw_name) {
        std::string name = pw->pw_name;
        bool plain = true;
        for (char c : name)
            plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                              (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-');
        // "anna.b" passes; ".anna" or a name with a slash or backslash gives the number instead,
        // so the name cannot lead out of the folder it is appended to.
        if (plain && name[0] != '.') return name;
    }
    return std::to_string(uid);
}

// A folder of this user that nobody else may enter: not a link, owned by us, no access bits for
// group or others.
bool IsPrivateFolder(const std::string& path, std::string& error) {
    // lstat() does not follow a link, so a link to a good folder fails the folder test below.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        error = path + " is not a folder";
        return false;
    }
    if (st.st_uid != geteuid()) {
        error = path + " belongs to another user";
        return false;
    }
    // Mode 0700 leaves 0 and passes; 0750 leaves 050 and is refused.
    if ((st.st_mode & 077) != 0) {
        error = path + " is open to other users";
        return false;
    }
    return true;
}

// Owns a descriptor and closes it at the end of the scope. A negative value means none; copies are
// forbidden because two owners would close the same number twice.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    [[nodiscard]] int get() const { return fd_; }

private:
    int fd_;
};

using Clock = std::chrono::steady_clock;

// Milliseconds until end, rounded down and held at 0: poll() would take a negative timeout as
// waiting without limit.
int MsLeft(Clock::time_point end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits until fd is ready or the time is up. The time left is worked out anew on each pass, so a
// signal does not restart the wait. A hang-up or error counts as ready: the caller's next call on
// the socket then reports it.
bool WaitFor(int fd, short events, Clock::time_point end) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, MsLeft(end));
        if (r > 0) return (p.revents & (events | POLLHUP | POLLERR)) != 0;
        if (r == 0) return false;
        if (errno != EINTR) return false;
    }
}

bool SendAll(int fd, const char* data, std::size_t size, Clock::time_point end) {
    while (size > 0) {
        // Without MSG_NOSIGNAL, writing to a peer that has closed would raise SIGPIPE, which by
        // default ends the process.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n > 0) {
            data += n;
            size -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(fd, POLLOUT, end)) return false;
        } else {
            return false;
        }
    }
    return true;
}

// Time-out and closing are told apart because WriteInstanceControl, once it has sent the proceed
// byte, counts the first as success and the second as failure.
enum class ReadEnd { Complete, TimedOut, Closed };

ReadEnd ReadAll(int fd, char* data, std::size_t size, Clock::time_point end) {
    while (size > 0) {
        const ssize_t n = ::recv(fd, data, size, 0);
        if (n > 0) {
            data += n;
            size -= static_cast<std::size_t>(n);
        } else if (n == 0) {
            return ReadEnd::Closed;
        } else if (errno == EINTR) {
            continue;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // A failed wait with time still left means that poll() itself failed, which counts as
            // closed.
            if (!WaitFor(fd, POLLIN, end))
                return MsLeft(end) > 0 ? ReadEnd::Closed : ReadEnd::TimedOut;
        } else {
            return ReadEnd::Closed;
        }
    }
    return ReadEnd::Complete;
}

// Connects to the socket at path within the time; -1 when nobody listens there (a stale socket
// or none) or the listener is not this user.
int ConnectTo(const std::string& path, int timeoutMs) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room for its NUL, which the copy below includes.
    if (path.size() >= sizeof address.sun_path) return -1;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // Only a socket of our own is ever talked to.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != geteuid())
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int r = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    if (r != 0 && (errno == EINPROGRESS || errno == EAGAIN)) {
        int err = 0;
        socklen_t len = sizeof err;
        // Readiness alone does not say that a pending connect succeeded; SO_ERROR holds its
        // result, and only 0 counts as connected.
        if (WaitFor(fd, POLLOUT, end) && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 &&
            err == 0)
            r = 0;
    }
    // The check above covered the owner of the socket file; this one covers the process behind it.
    if (r != 0 || !PeerIsThisUser(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::string UserRuntimeFolder() {
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    return folder && *folder == '/' ? folder : "";
}

// With "/run/user/1000" and the login anna the socket is
// "/run/user/1000/Veltrana/VeltranaInstanceControl-anna.socket"; with an empty folder and no
// TMPDIR it lies in "/tmp/Veltrana-1000".
InstancePaths InstancePathsFor(const std::string& runtimeFolder) {
    InstancePaths p;
    if (runtimeFolder.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        const std::string base = tmp && *tmp == '/' ? tmp : "/tmp";
        p.folder = base + "/Veltrana-" + std::to_string(geteuid());
    } else {
        p.folder = runtimeFolder + "/Veltrana";
    }
    const std::string name = p.folder + "/VeltranaInstanceControl-" + UserName();
    p.lockFile = name + ".lock";
    p.socket = name + ".socket";
    return p;
}

std::string HandOverText(std::string_view parameter, std::string_view currentFolder) {
    namespace fs = std::filesystem;
    std::string text(parameter);
    // "b/../a.txt" in "/home/anna" becomes "/home/anna/a.txt". An empty text stays empty, since
    // joining it would turn it into the folder's path; without a current folder a relative one
    // stays relative.
    if (!text.empty() && text.front() != '/' && !currentFolder.empty())
        text = (fs::path(std::string(currentFolder)) / text).lexically_normal().string();
    else if (!text.empty())
        text = fs::path(text).lexically_normal().string();
    return std::string(CutUtf8(text, kInstanceTextSize - 1));
}

bool IsHandOverParameter(const std::string& parameter) {
    std::error_code ec;
    // Tested first, so an existing file named "-Report.txt" is handed over despite its "-R". The
    // error code keeps an unreadable path from throwing; it counts as no file.
    if (!parameter.empty() && std::filesystem::is_regular_file(parameter, ec)) return true;
    return !ContainsNoCase(parameter, "INIPATH=") && !StartsWithNoCase(parameter, "-R");
}

InstanceControl::InstanceControl(const std::string& runtimeFolder, InstanceTimes times)
    : paths_(InstancePathsFor(runtimeFolder)), times_(times) {
    std::string error;
    if (!runtimeFolder.empty() && !IsPrivateFolder(runtimeFolder, error)) {
        error_ = "the runtime folder is refused: " + error;
        return;
    }
    sockaddr_un address{};
    // Checked up front, so that a path no socket address can hold turns the control off before any
    // folder is made or lock taken.
    if (paths_.socket.size() >= sizeof address.sun_path) {
        error_ = "the socket path is too long: " + paths_.socket;
        return;
    }
    PrepareFolder();
}

InstanceControl::~InstanceControl() {
    // Closing the descriptor gives up the lock. The file stays on disk: if it were removed, one
    // start could hold the old file and another a new one, and both would be first.
    if (lockFd_ >= 0) ::close(lockFd_);
}

bool InstanceControl::PrepareFolder() {
    // An existing folder is no failure here; IsPrivateFolder below judges it like a new one.
    if (::mkdir(paths_.folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error_ = "cannot make " + paths_.folder + ": " + std::strerror(errno);
        return false;
    }
    std::string error;
    if (!IsPrivateFolder(paths_.folder, error)) {
        error_ = "the instance folder is refused: " + error;
        return false;
    }
    return true;
}

bool InstanceControl::IsFirstInstance() {
    if (!error_.empty()) return true;
    // The answer must be remembered: a second open() and flock() in this process would collide
    // with its own lock and answer false.
    if (asked_) return first_;
    asked_ = true;
    // O_NOFOLLOW makes a link at this path an error, and O_CLOEXEC keeps programs started from
    // here from inheriting the lock.
    const int fd = ::open(paths_.lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error_ = "cannot open " + paths_.lockFile + ": " + std::strerror(errno);
        return first_ = true;
    }
    // LOCK_NB answers at once instead of waiting for the holder to end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return first_ = false;
    }
    // For whoever looks: the holder's process id.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first, since a shorter id would leave old digits behind: "99" over "12345" would
    // read "99", then "45". A failure is ignored because the lock decides, not the content.
    if (::ftruncate(fd, 0) == 0) (void)!::write(fd, pid.data(), pid.size());
    // Kept open from here on, as the lock lasts only as long as the descriptor.
    lockFd_ = fd;
    return first_ = true;
}

bool InstanceControl::HandOverToRunningInstance(const std::vector<std::string>& parameters) {
    // IsFirstInstance comes first on purpose: it takes the lock even when the number of parameters
    // rules out a hand-over.
    if (IsFirstInstance() || parameters.size() != 1) return false;
    if (!IsHandOverParameter(parameters.front())) return false;
    std::error_code ec;
    // On failure this is empty, and HandOverText then leaves a relative path as it is.
    const std::string current = std::filesystem::current_path(ec).string();
    return WriteInstanceControl(HandOverText(parameters.front(), current));
}

bool InstanceControl::WriteInstanceControl(const std::string& text) const {
    const Fd fd(ConnectTo(paths_.socket, times_.connectMs));
    if (fd.get() < 0) return false;
    // The receiver ends the text at the first NUL, so anything behind one is cut here. The limit
    // of 1023 bytes leaves room for the NUL added next.
    std::string message(CutUtf8(text.substr(0, text.find('\0')), kInstanceTextSize - 1));
    message.push_back('\0');
    // One end time covers both sending the text and waiting for the identifying value.
    const auto answerEnd = Clock::now() + std::chrono::milliseconds(times_.answerMs);
    if (!SendAll(fd.get(), message.data(), message.size(), answerEnd)) return false;
    std::int32_t answer = 0;
    if (ReadAll(fd.get(), reinterpret_cast<char*>(&answer), sizeof answer, answerEnd) !=
        ReadEnd::Complete)
        return false;
    // A busy instance sends the negated value and fails here, before the proceed byte, so it does
    // not open the file.
    if (answer != kInstanceIdentity) return false;
    // The time for opening starts afresh here, 30000 ms by default, whatever the first answer
    // took.
    const auto openEnd = Clock::now() + std::chrono::milliseconds(times_.openMs);
    const char proceed = static_cast<char>(kInstanceProceed);
    if (!SendAll(fd.get(), &proceed, 1, openEnd)) return false;
    char done = 0;
    switch (ReadAll(fd.get(), &done, 1, openEnd)) {
        case ReadEnd::Complete: return done == 1;
        // Still opening (a server may be asking the user something): the file is taken.
        case ReadEnd::TimedOut: return true;
        case ReadEnd::Closed: return false;
    }
    return false;
}

}  // namespace qev
