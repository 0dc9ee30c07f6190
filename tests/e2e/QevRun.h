// One installation of the program in a temporary folder: bin/qev (the launcher) and the program
// beside it, bin/System with the shipped
// files and the built libraries, and a home of its own. Each test breaks what it needs, runs
// the program offscreen and looks at the stand-in servers' log and the user's files.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace qevtest {

struct RunResult {
    int exitCode = -1;
    bool finished = false;
    std::string out, err;
};

class QevInstall {
public:
    QevInstall() {
        namespace fs = std::filesystem;
        root_ = dir_.path().toStdString();
        fs::create_directories(System());
        for (const char* file : {"qev", QEV_PROGRAM_NAME})
            fs::copy_file(std::string(QEV_BIN_DIR) + "/" + file, Bin() + "/" + file);
        for (const auto& entry : fs::directory_iterator(QEV_SYSTEM_DIR))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), System() + "/" + entry.path().filename().string());
        // The button images of the host's own commands, and the template new design databases
        // are made from.
        for (const char* folder : {"Buttons", "Templates"})
            if (fs::is_directory(std::string(QEV_SYSTEM_DIR) + "/" + folder))
                fs::copy(std::string(QEV_SYSTEM_DIR) + "/" + folder, System() + "/" + folder,
                         fs::copy_options::recursive);
        fs::create_directories(UserFolder());
    }

    std::string Bin() const { return root_ + "/bin"; }
    std::string System() const { return root_ + "/bin/System"; }
    std::string Root() const { return root_; }
    std::string UserFolder() const { return root_ + "/config/Korbant"; }
    std::string UserFile(const std::string& name) const { return UserFolder() + "/" + name; }
    std::string LogFile() const { return root_ + "/standin.jsonl"; }

    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(System() + "/" + name, std::ios::binary) << text;
    }
    void WriteUser(const std::string& name, const std::string& text) const {
        std::ofstream(UserFile(name), std::ios::binary) << text;
    }
    void Remove(const std::string& name) const { std::filesystem::remove(System() + "/" + name); }
    // A fixture file from tests/fixtures/ins/<kind>/ under a name of the System folder.
    void Install(const std::string& fixture, const std::string& name = {}) const {
        const std::filesystem::path from = std::string(QEV_FIXTURES_DIR) + "/ins/" + fixture;
        std::filesystem::copy_file(
            from, System() + "/" + (name.empty() ? from.filename().string() : name),
            std::filesystem::copy_options::overwrite_existing);
    }

    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("LD_PRELOAD", QEV_TEST_SEAM);  // a headless run
        env.insert("HOME", QString::fromStdString(root_));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(root_ + "/config"));
        env.insert("XDG_DATA_HOME", QString::fromStdString(root_ + "/data"));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(root_ + "/run"));
        env.insert("QEV_STANDIN_LOG", QString::fromStdString(LogFile()));
        for (const auto& [name, value] : extraEnvironment_)
            env.insert(QString::fromStdString(name), QString::fromStdString(value));
        QDir().mkpath(QString::fromStdString(root_ + "/run"));
        QFile::setPermissions(QString::fromStdString(root_ + "/run"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return env;
    }

    // Runs the program with the arguments until it ends by itself.
    RunResult Run(const std::vector<std::string>& arguments, int timeoutMs = 30000) const {
        QProcess p;
        Start(p, arguments);
        return Finish(p, timeoutMs);
    }

    // workingFolder: empty keeps the test's own.
    void Start(QProcess& p, const std::vector<std::string>& arguments,
               const std::string& workingFolder = {}) const {
        QStringList args;
        for (const std::string& a : arguments) args << QString::fromStdString(a);
        p.setProcessEnvironment(Environment());
        if (!workingDirectory_.empty())
            p.setWorkingDirectory(QString::fromStdString(workingDirectory_));
        if (!workingFolder.empty()) p.setWorkingDirectory(QString::fromStdString(workingFolder));
        p.start(QString::fromStdString(Bin() + "/qev"), args);
        p.waitForStarted(10000);
    }

    static RunResult Finish(QProcess& p, int timeoutMs) {
        RunResult r;
        r.finished = p.waitForFinished(timeoutMs);
        if (!r.finished) {
            p.kill();
            p.waitForFinished(5000);
        }
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = p.readAllStandardOutput().toStdString();
        r.err = p.readAllStandardError().toStdString();
        return r;
    }

    // Waits until the log holds text; false after timeoutMs.
    bool WaitForLog(const std::string& text, int timeoutMs = 20000) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            if (Log().find(text) != std::string::npos) return true;
            QThread::msleep(20);
        }
        return false;
    }

    // Waits until this run of the program (not an earlier one of the same test) has gone idle.
    bool WaitForIdle(const QProcess& p, int timeoutMs = 20000) const {
        const std::string idle = "\"event\":\"idle\"", of = Of(p);
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            for (const std::string& line : LogLines())
                if (line.find(idle) != std::string::npos && line.find(of) != std::string::npos)
                    return true;
            QThread::msleep(20);
        }
        return false;
    }

    std::string Log() const { return ReadFile(LogFile()); }
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        std::string text = Log(), line;
        for (char c : text) {
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        return lines;
    }
    // The log lines of one running program.
    static std::string Of(const QProcess& p) { return "\"pid\":" + std::to_string(p.processId()); }
    // Index of the first log line holding every one of the texts, -1 when none.
    int LogIndex(std::initializer_list<std::string> texts) const {
        const std::vector<std::string> lines = LogLines();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            bool all = true;
            for (const std::string& t : texts) all = all && lines[i].find(t) != std::string::npos;
            if (all) return static_cast<int>(i);
        }
        return -1;
    }

    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool UserFileExists(const std::string& name) const {
        return std::filesystem::exists(UserFile(name));
    }

    // The folder the program starts in (relative names on its command line start there).
    void SetWorkingDirectory(const std::string& folder) { workingDirectory_ = folder; }

    // Runs the program on an X display instead of offscreen.
    void UseDisplay(const std::string& display) {
        extraEnvironment_.emplace_back("QT_QPA_PLATFORM", "xcb");
        extraEnvironment_.emplace_back("DISPLAY", display);
    }

    // A variable the program's runs get besides the usual ones.
    void SetEnvironment(const std::string& name, const std::string& value) {
        extraEnvironment_.emplace_back(name, value);
    }

private:
    QTemporaryDir dir_;
    std::string root_;
    std::vector<std::pair<std::string, std::string>> extraEnvironment_;
    std::string workingDirectory_;
};

// An X server of its own (Xvfb, on the first free display number) for tests that type real keys
// with xdotool. It does not reset when its last client leaves: a tool that looks for the
// program's window before the program has connected would otherwise leave it resetting just as
// the program connects, and the program would find no display.
class VirtualDisplay {
public:
    VirtualDisplay() {
        server_.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-noreset", "-screen", "0",
                               "1280x1024x24"});
        if (!server_.waitForStarted(10000)) return;
        for (int waited = 0; waited < 10000 && display_.empty(); waited += 50) {
            server_.waitForReadyRead(50);
            const QByteArray out = server_.readAllStandardOutput().trimmed();
            if (!out.isEmpty()) display_ = ":" + out.toStdString();
        }
    }
    ~VirtualDisplay() {
        server_.terminate();
        if (!server_.waitForFinished(5000)) server_.kill();
    }
    // ":<number>", empty when the server did not come up.
    const std::string& Name() const { return display_; }

    // Runs xdotool with the arguments on this display; its standard output.
    std::string Xdotool(const std::vector<std::string>& arguments) const {
        return Run("xdotool", arguments);
    }
    // Runs an X client (xdotool, xprop, xwininfo) with the arguments on this display; its
    // standard output.
    std::string Run(const char* tool, const std::vector<std::string>& arguments) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", QString::fromStdString(display_));
        p.setProcessEnvironment(env);
        QStringList args;
        for (const std::string& a : arguments) args << QString::fromStdString(a);
        p.start(tool, args);
        p.waitForFinished(10000);
        return p.readAllStandardOutput().toStdString();
    }

    // Presses the left button at (fromX, fromY), holds it holdMs, moves to (toX, toY) in steps
    // pausing stepMs after each, and releases it there.
    void Drag(int fromX, int fromY, int toX, int toY, int steps, int holdMs, int stepMs) const {
        Xdotool({"mousemove", std::to_string(fromX), std::to_string(fromY)});
        QThread::msleep(150);
        Xdotool({"mousedown", "1"});
        QThread::msleep(holdMs);
        for (int step = 1; step <= steps; ++step) {
            const int x = fromX + (toX - fromX) * step / steps;
            const int y = fromY + (toY - fromY) * step / steps;
            Xdotool({"mousemove", std::to_string(x), std::to_string(y)});
            QThread::msleep(stepMs);
        }
        Xdotool({"mouseup", "1"});
        QThread::msleep(300);
    }

private:
    QProcess server_;
    std::string display_;
};

// The visible windows of the running program on the display.
inline std::set<std::string> VisibleWindows(const VirtualDisplay& display, const QProcess& p) {
    std::set<std::string> windows;
    const std::string found =
        display.Xdotool({"search", "--onlyvisible", "--pid", std::to_string(p.processId())});
    std::size_t from = 0;
    while (from < found.size()) {
        const std::size_t end = std::min(found.find('\n', from), found.size());
        if (end > from) windows.insert(found.substr(from, end - from));
        from = end + 1;
    }
    return windows;
}

// The program's main window on the display (the largest of its visible windows, so not a
// floating bar or panel shown before it), empty when none shows up within twenty seconds: a
// run that logs no idle pass has only this wait for its window, so it gets the idle wait's time.
inline std::string ProgramWindow(const VirtualDisplay& display, const QProcess& p) {
    for (int waited = 0; waited < 20000; waited += 50) {
        std::string best;
        long bestArea = -1;
        for (const std::string& window : VisibleWindows(display, p)) {
            const std::string shape = display.Xdotool({"getwindowgeometry", "--shell", window});
            auto number = [&](const std::string& key) {
                const std::size_t at = shape.find(key + "=");
                return at == std::string::npos ? 0L
                                               : std::atol(shape.c_str() + at + key.size() + 1);
            };
            const long area = number("WIDTH") * number("HEIGHT");
            if (area > bestArea) {
                best = window;
                bestArea = area;
            }
        }
        if (!best.empty()) return best;
        QThread::msleep(50);
    }
    return {};
}

// Clicks the pointer button at (x, y) and waits (up to ten seconds) until a window of the
// program shows that was not there before: the pop-up menu the click opens, ready for keys.
// False when none showed.
inline bool OpenPopup(const VirtualDisplay& display, const QProcess& p, int x, int y,
                      const char* button = "3") {
    const std::set<std::string> before = VisibleWindows(display, p);
    display.Xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", button});
    for (int waited = 0; waited < 10000; waited += 50) {
        for (const std::string& window : VisibleWindows(display, p))
            if (!before.count(window)) return true;
        QThread::msleep(50);
    }
    return false;
}

// One run of the program on a bare X server, started without arguments unless given some: gone
// idle, its main window found and focused. Keys typed into it ask the test server, whose answers
// are read from this run's lines of the log; the run is ended (terminated) when it goes.
class DisplayedRun {
public:
    DisplayedRun(const VirtualDisplay& display, QevInstall& qev,
                 const std::vector<std::string>& arguments = {})
        : display_(display), qev_(qev) {
        qev_.Start(p_, arguments);
        if (!qev_.WaitForIdle(p_)) return;
        window_ = ProgramWindow(display_, p_);
        if (!window_.empty()) display_.Xdotool({"windowfocus", "--sync", window_});
    }
    ~DisplayedRun() {
        if (p_.state() != QProcess::NotRunning) Quit();
    }
    DisplayedRun(const DisplayedRun&) = delete;
    DisplayedRun& operator=(const DisplayedRun&) = delete;

    // It went idle and its main window showed.
    bool Started() const { return !window_.empty(); }
    const std::string& Window() const { return window_; }
    const QProcess& Process() const { return p_; }

    // This run's log lines of the event holding also.
    std::vector<std::string> Lines(const std::string& event, const std::string& also = {}) const {
        std::vector<std::string> out;
        const std::string of = QevInstall::Of(p_), kind = "\"event\":\"" + event + "\"";
        for (const std::string& line : qev_.LogLines())
            if (line.find(of) != std::string::npos && line.find(kind) != std::string::npos &&
                line.find(also) != std::string::npos)
                out.push_back(line);
        return out;
    }
    // Types the key and waits (up to ten seconds) until this run logs more lines of the event
    // holding also; those new lines, none when nothing came.
    std::vector<std::string> AskFor(const char* key, const std::string& event,
                                    const std::string& also = {}) {
        const std::size_t before = Lines(event, also).size();
        display_.Xdotool({"key", key});
        for (int waited = 0; waited < 10000; waited += 20) {
            std::vector<std::string> lines = Lines(event, also);
            if (lines.size() > before)
                return {lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end()};
            QThread::msleep(20);
        }
        return {};
    }

    RunResult Quit() {
        p_.terminate();
        return QevInstall::Finish(p_, 20000);
    }
    std::string Log() const { return qev_.Log(); }

protected:
    const VirtualDisplay& display_;
    QevInstall& qev_;
    QProcess p_;
    std::string window_;
};

// Runs sqlite3 on the database at path with script as its input; its output, or nothing when
// it failed.
inline std::optional<std::string> Sqlite(const std::string& path, const std::string& script) {
    QProcess sqlite;
    sqlite.start("sqlite3", {QString::fromStdString(path)});
    if (!sqlite.waitForStarted(10000)) return std::nullopt;
    sqlite.write(script.c_str(), static_cast<qint64>(script.size()));
    sqlite.closeWriteChannel();
    if (!sqlite.waitForFinished(60000) || sqlite.exitCode() != 0) return std::nullopt;
    return sqlite.readAllStandardOutput().toStdString();
}

// QEV.RCS user records giving each key its command on the default shortcuts and on those of the
// test documents' kind, as "Key <n>" commands.
inline std::string KeyCommandRecords(const std::vector<std::pair<std::string, std::string>>& keys) {
    std::string rcs;
    int n = 0;
    for (const auto& [key, command] : keys) {
        const std::string id = std::to_string(++n);
        rcs += "PL _User" + id + " Command='" + command + "' Caption='Key " + id + "' Shortcut1='" +
               key + "' \r\nEnd\r\n";
        for (const auto& [tree, after] :
             {std::pair{"HKDefault", "HKExit"}, {"HKTest", "HKTestEcho"}})
            rcs += "Insertion _UserI" + id + tree + " TargetID='" + tree +
                   "' InsertType='After' RefID0='" + after + "' \r\n    Link LK_User" + id + tree +
                   " PLID='_User" + id + "' \r\n    End\r\nEnd\r\n";
    }
    return rcs;
}

}  // namespace qevtest
