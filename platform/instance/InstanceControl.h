// Single-instance control: a start with exactly one parameter hands it to the program already
// running for the same user, which opens it as a file, and ends before it initialises anything.
//
// The first start holds a lock file for its whole life and listens on a local socket beside it
// (InstanceServer); both live in "Veltrana" under the user's runtime folder ($XDG_RUNTIME_DIR,
// else a folder of the user's own in the temporary folder), created with mode 0700. A folder
// owned by another user or open to others is refused: the control is then off and every start
// runs on its own. The lock is an flock(), which the system drops when its holder dies, so a
// socket left by a killed instance is found stale by the next start and replaced.
//
// The exchange on one connection, all sizes in bytes, numbers in the machine's order:
//   start    -> instance  the text: at most 1023 bytes, cut at a character boundary, then a NUL
//   instance -> start     kInstanceIdentity (4) while the instance is free; its negation while
//                         it is busy (a modal dialog or loop is up, or it is shutting down),
//                         and the connection ends
//   start    -> instance  kInstanceProceed (1)
//   instance -> start     1 once the file was opened (or tried), 0 when it became busy
// The start that waits too long for the identifying value closes without proceeding and runs
// on its own, so the instance never opens a file whose start has given up. Both ends check that
// the peer runs as the same user.
//
// No Qt here: a hand-over runs before the application object exists, and the launcher (the
// program users start) makes it without loading Qt at all.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qev {

// The program's identifying value; its negation answers while the instance is busy.
constexpr std::int32_t kInstanceIdentity = 0x56454C54;
constexpr unsigned char kInstanceProceed = 0x01;
// The text with its terminator.
constexpr std::size_t kInstanceTextSize = 1024;

struct InstanceTimes {
    int connectMs = 1000;
    // From the text sent to the identifying value.
    int answerMs = 2000;
    // From proceeding to the instance's word that the file was opened. A start that waits
    // longer counts the hand-over as done: the instance has taken the file.
    int openMs = 30000;
};

// The files of the control. folder is checked (or made) by InstanceControl.
struct InstancePaths {
    std::string folder;
    std::string lockFile;
    std::string socket;
};

// Set by the launcher in the environment of the program it runs: the hand-over was tried already
// and the program does not ask the running instance again.
constexpr const char* kHandOverTriedVariable = "QEV_HANDOVER_TRIED";

// The user's runtime folder: $XDG_RUNTIME_DIR when it is an absolute path, else empty.
[[nodiscard]] std::string UserRuntimeFolder();

// runtimeFolder: the user's runtime folder; empty: a folder "Veltrana-<uid>" in $TMPDIR (or /tmp)
// stands for the runtime folder and its sub-folder both.
[[nodiscard]] InstancePaths InstancePathsFor(const std::string& runtimeFolder);

// The text a parameter is handed over as: made absolute against currentFolder (the running
// instance has another one), lexically normal, then cut to 1023 bytes without splitting a
// UTF-8 character.
[[nodiscard]] std::string HandOverText(std::string_view parameter, std::string_view currentFolder);

// Whether a single parameter is handed over: an existing file always is; otherwise not when the
// command line gives it another meaning (a "-R" switch, or holding "INIPATH="), since the
// running instance would only try to open it as a file.
[[nodiscard]] bool IsHandOverParameter(const std::string& parameter);

class InstanceControl {
public:
    // runtimeFolder: as for InstancePathsFor; the program passes $XDG_RUNTIME_DIR.
    explicit InstanceControl(const std::string& runtimeFolder, InstanceTimes times = {});
    ~InstanceControl();
    InstanceControl(const InstanceControl&) = delete;
    InstanceControl& operator=(const InstanceControl&) = delete;

    // Takes the lock unless another start holds it; true when this start holds it now, or when
    // the control is off (every start is then a first one). Asked again it answers the same.
    [[nodiscard]] bool IsFirstInstance();
    [[nodiscard]] bool HoldsLock() const { return lockFd_ >= 0; }
    // Why the control is off; empty while it is on.
    [[nodiscard]] const std::string& Error() const { return error_; }
    [[nodiscard]] const InstancePaths& Paths() const { return paths_; }

    // parameters: the command line without the program name. True when a running instance took
    // the single parameter: the start then ends at once. False: the start goes on (and holds the
    // lock when it is the first).
    [[nodiscard]] bool HandOverToRunningInstance(const std::vector<std::string>& parameters);

    // The exchange alone: sends text (cut as HandOverText cuts) to the instance at the socket.
    // True when the instance answered free and took it.
    [[nodiscard]] bool WriteInstanceControl(const std::string& text) const;

private:
    bool PrepareFolder();

    InstancePaths paths_;
    InstanceTimes times_;
    std::string error_;
    int lockFd_ = -1;
    bool asked_ = false;
    bool first_ = false;
};

}  // namespace qev
