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

class PanelProgram : public DisplayedRun {
public:
    using DisplayedRun::DisplayedRun;

    // The lines the key's process logged under that event, once its end marker is there.
    std::vector<std::string> Ask(const char* key, const std::string& event,
                                 const std::string& done) {
        AskFor(key, done);
        return Lines(event);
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
};

}  // namespace qevtest
