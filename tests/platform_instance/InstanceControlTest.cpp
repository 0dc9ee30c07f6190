// Single-instance control: the listener runs on the test's event loop, every start's side on a
// thread of its own (it blocks, as a second start does).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/instance/InstanceControl.h"
#include "platform/instance/listener/InstanceServer.h"
#include "platform/instance/PeerUser.h"

namespace {

using namespace qev;

constexpr uid_t kOtherUser = 65534;

// A private runtime folder of the test's own.
class Runtime {
public:
    Runtime() {
        path_ = dir_.path().toStdString() + "/run";
        ::mkdir(path_.c_str(), 0700);
    }
    [[nodiscard]] const std::string& Path() const { return path_; }

private:
    QTemporaryDir dir_;
    std::string path_;
};

// Runs f on a thread while the event loop turns; returns its result.
template <typename F>
auto WhileLoopRuns(F f, int limitMs = 20000) {
    auto future = std::async(std::launch::async, std::move(f));
    QElapsedTimer timer;
    timer.start();
    while (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready &&
           timer.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return future.get();
}

struct Listener {
    explicit Listener(const InstanceControl& control, int connectionMs = 3000)
        : server(control.Paths().socket,
                 {[this] { return free; },
                  [this](const std::string& text) { opened.push_back(text); }},
                 connectionMs) {
        std::string error;
        listening = server.Listen(error);
        EXPECT_TRUE(listening) << error;
    }
    bool free = true;
    bool listening = false;
    std::vector<std::string> opened;
    InstanceServer server;
};

TEST(InstanceControl, TheFirstStartHoldsTheLockUntilItEndsAndLaterStartsDoNot) {
    Runtime runtime;
    auto first = std::make_unique<InstanceControl>(runtime.Path());
    ASSERT_EQ(first->Error(), "");
    EXPECT_TRUE(first->IsFirstInstance());
    EXPECT_TRUE(first->IsFirstInstance());  // asked again: the same
    InstanceControl second(runtime.Path());
    EXPECT_FALSE(second.IsFirstInstance());
    EXPECT_FALSE(second.HoldsLock());
    first.reset();
    InstanceControl third(runtime.Path());
    EXPECT_TRUE(third.IsFirstInstance());

    // The folder of the files is the user's alone.
    struct stat st {};
    ASSERT_EQ(::lstat(third.Paths().folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(InstanceControl, ASingleFileGoesToTheFreeInstanceWhichOpensItBeforeTheStartReturns) {
    Runtime runtime;
    InstanceControl first(runtime.Path());
    ASSERT_TRUE(first.IsFirstInstance());
    Listener listener(first);
    InstanceControl later(runtime.Path());
    const bool handed =
        WhileLoopRuns([&] { return later.HandOverToRunningInstance({"/data/sketch one.Tst"}); });
    EXPECT_TRUE(handed);
    EXPECT_EQ(listener.opened, std::vector<std::string>{"/data/sketch one.Tst"});

    // Busy: the start runs on its own and nothing is opened.
    listener.free = false;
    EXPECT_FALSE(WhileLoopRuns([&] { return later.HandOverToRunningInstance({"/data/x.Tst"}); }));
    EXPECT_EQ(listener.opened.size(), 1u);
}

TEST(InstanceControl, OnlyASingleParameterThatIsNoSwitchIsHandedOver) {
    Runtime runtime;
    InstanceControl first(runtime.Path());
    ASSERT_TRUE(first.IsFirstInstance());
    Listener listener(first);
    InstanceControl later(runtime.Path());
    const std::vector<std::vector<std::string>> rows = {
        {},
        {"/data/a.Tst", "/data/b.Tst"},
        {"-RTestServer:Echo(Text=hi)"},
        {"-rClient:QuitFromZelvin"},
        {"IniPath=/data/QEV.INI"},
    };
    for (const auto& parameters : rows) {
        SCOPED_TRACE(parameters.empty() ? std::string("none") : parameters.front());
        EXPECT_FALSE(WhileLoopRuns([&] { return later.HandOverToRunningInstance(parameters); }));
    }
    EXPECT_TRUE(listener.opened.empty());

    // A file whose name looks like a switch is still a file.
    QTemporaryDir dir;
    const std::string file = dir.path().toStdString() + "/-Rnotes.Tst";
    ::close(::open(file.c_str(), O_CREAT | O_WRONLY, 0600));
    EXPECT_TRUE(IsHandOverParameter(file));
    EXPECT_TRUE(IsHandOverParameter("missing.Tst"));
}

TEST(InstanceControl, TheHandedOverTextIsAbsoluteAndCutToWholeCharactersWithinTheLimit) {
    const std::string e = "\xC3\xA9";  // two bytes
    struct Row {
        const char* name;
        std::string parameter;
        std::string folder;
        std::string expected;
    } rows[] = {
        {"relative, against the start's folder", "sketches/../x.Tst", "/home/u/work",
         "/home/u/work/x.Tst"},
        {"absolute, made normal", "/a//b/./c.Tst", "/elsewhere", "/a/b/c.Tst"},
        {"exactly the limit", "/" + std::string(1022, 'a'), "/", "/" + std::string(1022, 'a')},
        {"longer: cut at the limit", "/" + std::string(2000, 'a'), "/",
         "/" + std::string(1022, 'a')},
        // The two-byte character would end at byte 1024: it goes whole.
        {"a character across the limit", "/" + std::string(1021, 'a') + e + "z", "/",
         "/" + std::string(1021, 'a')},
        {"a character ending at the limit", "/" + std::string(1020, 'a') + e + "z", "/",
         "/" + std::string(1020, 'a') + e},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string text = HandOverText(row.parameter, row.folder);
        EXPECT_EQ(text, row.expected);
        EXPECT_LE(text.size(), kInstanceTextSize - 1);
    }

    // What the instance receives is what was cut, never more.
    Runtime runtime;
    InstanceControl first(runtime.Path());
    ASSERT_TRUE(first.IsFirstInstance());
    Listener listener(first);
    InstanceControl later(runtime.Path());
    const std::string longName = "/" + std::string(1021, 'b') + e + "tail.Tst";
    EXPECT_TRUE(WhileLoopRuns([&] { return later.HandOverToRunningInstance({longName}); }));
    ASSERT_EQ(listener.opened.size(), 1u);
    EXPECT_EQ(listener.opened[0], "/" + std::string(1021, 'b'));
}

// Connects to the socket and runs talk on the connected descriptor.
template <typename Talk>
bool RawClient(const std::string& path, Talk talk) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return false;
    }
    const bool r = talk(fd);
    ::close(fd);
    return r;
}

// True when the other end closed the connection within ms without sending anything.
bool ClosedWithoutAnswer(int fd, int ms) {
    timeval tv{ms / 1000, (ms % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    char c = 0;
    return ::recv(fd, &c, 1, 0) == 0;
}

TEST(InstanceControl, ASilentOrOverlongPeerIsDroppedAndBlocksNoLaterStart) {
    Runtime runtime;
    InstanceControl first(runtime.Path());
    ASSERT_TRUE(first.IsFirstInstance());
    Listener listener(first, 300);
    const std::string socket = first.Paths().socket;

    // Says nothing: dropped when its time is up.
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(WhileLoopRuns(
        [&] { return RawClient(socket, [](int fd) { return ClosedWithoutAnswer(fd, 5000); }); }));
    EXPECT_GE(timer.elapsed(), 250);
    EXPECT_LT(timer.elapsed(), 4000);

    // A text without its terminator: dropped without an answer once it passes the size.
    EXPECT_TRUE(WhileLoopRuns([&] {
        return RawClient(socket, [](int fd) {
            const std::string text(kInstanceTextSize, 'x');
            ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
            return ClosedWithoutAnswer(fd, 5000);
        });
    }));

    // Answered free but never proceeds: nothing is opened.
    EXPECT_TRUE(WhileLoopRuns([&] {
        return RawClient(socket, [](int fd) {
            ::send(fd, "/data/a.Tst", 12, MSG_NOSIGNAL);
            std::int32_t answer = 0;
            if (::recv(fd, &answer, sizeof answer, MSG_WAITALL) != sizeof answer) return false;
            return answer == kInstanceIdentity && ClosedWithoutAnswer(fd, 5000);
        });
    }));
    EXPECT_TRUE(listener.opened.empty());

    // Two silent peers stay connected while a real start gets through.
    std::atomic<bool> stop{false};
    auto silent = [&] {
        return RawClient(socket, [&](int fd) {
            while (!stop) QThread::msleep(5);
            return true;
        });
    };
    auto a = std::async(std::launch::async, silent);
    auto b = std::async(std::launch::async, silent);
    InstanceControl later(runtime.Path());
    EXPECT_TRUE(WhileLoopRuns([&] { return later.HandOverToRunningInstance({"/data/b.Tst"}); }));
    stop = true;
    a.get();
    b.get();
    EXPECT_EQ(listener.opened, std::vector<std::string>{"/data/b.Tst"});
}

TEST(InstanceControl, AStaleSocketFailsAtOnceAndTheNextFirstStartReplacesIt) {
    Runtime runtime;
    auto crashed = std::make_unique<InstanceControl>(runtime.Path());
    ASSERT_TRUE(crashed->IsFirstInstance());
    const std::string path = crashed->Paths().socket;
    {
        // A socket file nobody listens on any more, as a killed instance leaves it.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
    // While the lock is held the start tries the stale socket and runs on its own, quickly.
    InstanceControl later(runtime.Path());
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(later.HandOverToRunningInstance({"/data/a.Tst"}));
    EXPECT_LT(timer.elapsed(), 500);

    crashed.reset();  // the system drops the lock of a dead process
    InstanceControl next(runtime.Path());
    ASSERT_TRUE(next.IsFirstInstance());
    Listener listener(next);
    InstanceControl after(runtime.Path());
    EXPECT_TRUE(WhileLoopRuns([&] { return after.HandOverToRunningInstance({"/data/a.Tst"}); }));
    EXPECT_EQ(listener.opened, std::vector<std::string>{"/data/a.Tst"});
}

TEST(InstanceControl, FoldersOfOtherUsersOrOpenToOthersTurnTheControlOff) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs to give files to another user";
    struct Row {
        const char* name;
        mode_t runtimeMode;
        uid_t runtimeOwner;
        bool ownFolderOfOther;
    } rows[] = {
        {"runtime folder open to others", 0755, 0, false},
        {"runtime folder of another user", 0700, kOtherUser, false},
        {"instance folder of another user", 0700, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Runtime runtime;
        ::chmod(runtime.Path().c_str(), row.runtimeMode);
        ::chown(runtime.Path().c_str(), row.runtimeOwner, 0);
        if (row.ownFolderOfOther) {
            const std::string folder = runtime.Path() + "/Veltrana";
            ::mkdir(folder.c_str(), 0700);
            ::chown(folder.c_str(), kOtherUser, 0);
        }
        InstanceControl control(runtime.Path());
        EXPECT_NE(control.Error(), "");
        // Every start then runs on its own and takes no lock.
        EXPECT_TRUE(control.IsFirstInstance());
        EXPECT_FALSE(control.HoldsLock());
        EXPECT_FALSE(control.HandOverToRunningInstance({"/data/a.Tst"}));
        ::chown(runtime.Path().c_str(), 0, 0);
    }
}

TEST(InstanceControl, ASocketOrPeerOfAnotherUserIsNeverTalkedTo) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs to run a process as another user";
    Runtime runtime;
    InstanceControl first(runtime.Path());
    ASSERT_TRUE(first.IsFirstInstance());
    Listener listener(first);

    // The socket file belongs to someone else: the start does not connect.
    ASSERT_EQ(::chown(first.Paths().socket.c_str(), kOtherUser, 0), 0);
    InstanceControl later(runtime.Path());
    EXPECT_FALSE(WhileLoopRuns([&] { return later.HandOverToRunningInstance({"/data/a.Tst"}); }));
    EXPECT_TRUE(listener.opened.empty());
    ASSERT_EQ(::chown(first.Paths().socket.c_str(), 0, 0), 0);

    // A peer running as another user is told apart from one running as us.
    QTemporaryDir dir;
    const std::string open = dir.path().toStdString() + "/s";
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, open.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::chmod(dir.path().toUtf8().constData(), 0755);
    ::chmod(open.c_str(), 0777);
    ASSERT_EQ(::listen(server, 2), 0);
    for (const uid_t user : {uid_t(0), kOtherUser}) {
        const pid_t child = ::fork();
        if (child == 0) {
            if (user != 0 && ::setuid(user) != 0) _exit(2);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) _exit(3);
            char c;
            (void)!::read(fd, &c, 1);
            _exit(0);
        }
        const int peer = ::accept(server, nullptr, nullptr);
        ASSERT_GE(peer, 0);
        EXPECT_EQ(PeerIsThisUser(peer), user == 0) << user;
        ::close(peer);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    ::close(server);
}

}  // namespace
