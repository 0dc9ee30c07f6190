// A run of the program on a bare X server for the panel tests with the real pointer: keys the
// test's own resource file binds to the test server's processes, clicks and drags by xdotool,
// and the test server's answers read from its log.
#pragma once

#include <QPoint>

#include "QevRun.h"

namespace qevtest {

inline int NumberOf(const std::string& line, const std::string& key) {
    const std::string k = "\"" + key + "\":";
    const std::size_t at = line.find(k);
    return at == std::string::npos ? -99999 : std::atoi(line.c_str() + at + k.size());
}

inline std::string PanelFrameText(const char* state, const char* site, int dockedWidth,
                                  const std::vector<std::string>& panels) {
    std::string t = "  FrameLayout\r\n    FrameState=" + std::string(state) +
                    "\r\n    FrameDockSite=" + site +
                    "\r\n    FrameDockedWidth=" + std::to_string(dockedWidth) +
                    "\r\n    FrameDockedHeight=200"
                    "\r\n    FrameFloatLeft=0\r\n    FrameFloatTop=0"
                    "\r\n    FrameFloatWidth=400\r\n    FrameFloatHeight=400\r\n";
    for (const std::string& p : panels)
        t += "    PanelLayout\r\n      PanelName='" + p +
             "'\r\n      PanelVisible=True\r\n    End\r\n";
    return t + "    ActivePanels\r\n    End\r\n  End\r\n";
}

class PanelProgram {
public:
    PanelProgram(const VirtualDisplay& display, QevInstall& qev) : display_(display), qev_(qev) {
        qev_.Start(p_, {});
        if (!qev_.WaitForIdle(p_)) return;
        window_ = qevtest::ProgramWindow(display_, p_);
        if (!window_.empty()) display_.Xdotool({"windowfocus", "--sync", window_});
    }
    ~PanelProgram() {
        if (p_.state() != QProcess::NotRunning) Quit();
    }
    bool Started() const { return !window_.empty(); }

    // The lines the key's process logged under that event, once its end marker is there.
    std::vector<std::string> Ask(const char* key, const std::string& event,
                                 const std::string& done) {
        const int before = Count(done);
        display_.Xdotool({"key", key});
        for (int waited = 0; waited < 10000 && Count(done) == before; waited += 20)
            QThread::msleep(20);
        std::vector<std::string> lines;
        for (const std::string& line : Mine())
            if (line.find("\"event\":\"" + event + "\"") != std::string::npos)
                lines.push_back(line);
        return lines;
    }
    // The last "panel.state" of the panel.
    std::string Panel(const std::string& name) {
        std::string found;
        for (const std::string& line : Ask("F5", "panel.state", "process"))
            if (line.find("\"name\":\"" + name + "\"") != std::string::npos) found = line;
        return found;
    }
    // Asks again (up to a few seconds) until the panel's state holds the text; the last state.
    std::string PanelUntil(const std::string& name, const std::string& text) {
        std::string state;
        for (int tries = 0; tries < 10; ++tries) {
            state = Panel(name);
            if (state.find(text) != std::string::npos) break;
            QThread::msleep(300);
        }
        return state;
    }
    void Click(int x, int y) {
        display_.Xdotool({"mousemove", std::to_string(x), std::to_string(y)});
        QThread::msleep(150);
        display_.Xdotool({"click", "1"});
        QThread::msleep(400);
    }
    // Presses the left button at from, moves through the points and lets go at the last one.
    void Drag(QPoint from, const std::vector<QPoint>& through) {
        display_.Xdotool({"mousemove", std::to_string(from.x()), std::to_string(from.y())});
        QThread::msleep(150);
        display_.Xdotool({"mousedown", "1"});
        QThread::msleep(300);
        for (const QPoint& at : through) {
            display_.Xdotool({"mousemove", std::to_string(at.x()), std::to_string(at.y())});
            QThread::msleep(150);
        }
        display_.Xdotool({"mouseup", "1"});
        QThread::msleep(400);
    }
    qevtest::RunResult Quit() {
        p_.terminate();
        return QevInstall::Finish(p_, 20000);
    }
    std::string Log() const { return qev_.Log(); }

private:
    std::vector<std::string> Mine() const {
        std::vector<std::string> out;
        for (const std::string& line : qev_.LogLines())
            if (line.find(QevInstall::Of(p_)) != std::string::npos) out.push_back(line);
        return out;
    }
    int Count(const std::string& event) const {
        int n = 0;
        for (const std::string& line : Mine())
            if (line.find("\"event\":\"" + event + "\"") != std::string::npos) ++n;
        return n;
    }

    const VirtualDisplay& display_;
    QevInstall& qev_;
    QProcess p_;
    std::string window_;
};

}  // namespace qevtest
