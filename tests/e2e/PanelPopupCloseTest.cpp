// The edge buttons of an unpinned frame with the real pointer on a bare X server: a click on a
// page's button opens its pop-up; a click on the pop-up's close button takes that page away
// (its button goes, the other stays) and the layout saved at the end has it hidden. The test
// server's "Bars" (F6) tells where the strip is, its "Panels" (F5) where the panels are.
#include "QevRun.h"

namespace {

using qevtest::QevInstall;
using qevtest::VirtualDisplay;

int NumberOf(const std::string& line, const std::string& key) {
    const std::string k = "\"" + key + "\":";
    const std::size_t at = line.find(k);
    return at == std::string::npos ? -99999 : std::atoi(line.c_str() + at + k.size());
}

std::string Frame(const char* state, const char* site, const std::vector<std::string>& panels) {
    std::string t = "  FrameLayout\r\n    FrameState=" + std::string(state) +
                    "\r\n    FrameDockSite=" + site +
                    "\r\n    FrameDockedWidth=220\r\n    FrameDockedHeight=200"
                    "\r\n    FrameFloatLeft=0\r\n    FrameFloatTop=0"
                    "\r\n    FrameFloatWidth=400\r\n    FrameFloatHeight=400\r\n";
    for (const std::string& p : panels)
        t += "    PanelLayout\r\n      PanelName='" + p +
             "'\r\n      PanelVisible=True\r\n    End\r\n";
    return t + "    ActivePanels\r\n    End\r\n  End\r\n";
}

class Program {
public:
    Program(const VirtualDisplay& display, QevInstall& qev) : display_(display), qev_(qev) {
        qev_.Start(p_, {});
        if (!qev_.WaitForLog("\"event\":\"idle\"")) return;
        window_ = qevtest::ProgramWindow(display_, p_);
        if (!window_.empty()) display_.Xdotool({"windowfocus", "--sync", window_});
    }
    ~Program() {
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

TEST(PanelPopupClose, TheEdgeButtonOpensThePageAndThePopupsCloseButtonTakesItAway) {
    VirtualDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
    QevInstall qev;
    qev.Install("good/TestServer.INS");
    qev.SetEnvironment("QEV_TESTSERVER_PANELS", "Gamma,Beta");
    qev.WriteUser("QEV.RCS",
                  "PL _UserPanels Command='TestServer:Panels' Caption='Panels' Shortcut1='F5' "
                  "\r\nEnd\r\n"
                  "PL _UserBars Command='TestServer:Bars' Caption='Bars' Shortcut1='F6' \r\nEnd\r\n"
                  "Insertion _UserIPanels TargetID='HKDefault' InsertType='After' RefID0='HKExit' "
                  "\r\n    Link LK_UserPanels PLID='_UserPanels' \r\n    End\r\nEnd\r\n"
                  "Insertion _UserIBars TargetID='HKDefault' InsertType='After' RefID0='HKExit' "
                  "\r\n    Link LK_UserBars PLID='_UserBars' \r\n    End\r\nEnd\r\n");
    qev.WriteUser(
        "UserTools.TLT",
        "ToolsLayout\r\n  FormLayout\r\n    FormMaximized=False\r\n    FormNormalTop=0\r\n"
        "    FormNormalLeft=0\r\n    FormNormalBottom=700\r\n    FormNormalRight=1000\r\n"
        "  End\r\n" +
            Frame("FrameStateUnpinned", "DockSiteLeft", {"Gamma", "Beta"}) + "End\r\n");
    qev.UseDisplay(display.Name());
    {
        Program run(display, qev);
        ASSERT_TRUE(run.Started()) << run.Log();
        ASSERT_NE(run.Panel("Gamma").find("\"shown\":0"), std::string::npos) << run.Log();

        // The strip: the unpinned frame's bar, 28 wide at the left; Gamma's button stands first.
        std::string strip;
        for (const std::string& line : run.Ask("F6", "bar", "bars.done"))
            if (line.find("\"name\":\"PanelFrame") != std::string::npos &&
                line.find("\"dock\":\"LeftDock\"") != std::string::npos &&
                NumberOf(line, "w") == 28)
                strip = line;
        ASSERT_FALSE(strip.empty()) << run.Log();
        run.Click(NumberOf(strip, "x") + 13, NumberOf(strip, "y") + 12);
        const std::string open = run.PanelUntil("Gamma", "\"shown\":1");
        ASSERT_NE(open.find("\"shown\":1"), std::string::npos) << run.Log();
        EXPECT_NE(open.find("PopupPanel"), std::string::npos) << open;
        EXPECT_NE(run.Panel("Beta").find("\"shown\":0"), std::string::npos);

        // The close button: the right-most of the caption bar over the panel.
        run.Click(NumberOf(open, "x") + NumberOf(open, "width") - 8, NumberOf(open, "y") - 8);
        EXPECT_NE(run.PanelUntil("Gamma", "\"shown\":0").find("\"shown\":0"), std::string::npos)
            << run.Log();
        // Beta's button now stands first: a click there opens Beta.
        run.Click(NumberOf(strip, "x") + 13, NumberOf(strip, "y") + 12);
        EXPECT_NE(run.PanelUntil("Beta", "\"shown\":1").find("\"shown\":1"), std::string::npos)
            << run.Log();
        EXPECT_NE(run.Panel("Gamma").find("\"shown\":0"), std::string::npos) << run.Log();
        const qevtest::RunResult r = run.Quit();
        EXPECT_EQ(r.exitCode, 0) << r.err;
    }
    const std::string saved = QevInstall::ReadFile(qev.UserFile("UserTools.TLT"));
    const std::size_t gamma = saved.find("PanelName='Gamma'");
    const std::size_t beta = saved.find("PanelName='Beta'");
    ASSERT_NE(gamma, std::string::npos) << saved;
    ASSERT_NE(beta, std::string::npos) << saved;
    EXPECT_EQ(saved.find("PanelVisible=False", gamma), saved.find("PanelVisible=", gamma)) << saved;
    EXPECT_EQ(saved.find("PanelVisible=True", beta), saved.find("PanelVisible=", beta)) << saved;
    EXPECT_NE(saved.find("FrameState=FrameStateUnpinned"), std::string::npos) << saved;
}

}  // namespace
