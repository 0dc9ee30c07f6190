// The dock splitter of the running program on a bare X server: the user drags the edge of the
// panel frame docked at the right with the real pointer; the panel takes the new width, the
// program saves it when it ends, and the next start shows the panel that wide again.
#include <regex>

#include "QevRun.h"

namespace {

using qevtest::QevInstall;
using qevtest::VirtualDisplay;

int Number(const std::string& line, const std::string& key) {
    std::smatch m;
    return std::regex_search(line, m, std::regex("\"" + key + "\":(-?[0-9]+)")) ? std::stoi(m[1])
                                                                                : -99999;
}

// The program's user layout: the window at (0, 0) 1000 x 700 and the panel Alpha docked at the
// right, 180 wide.
std::string UserLayout() {
    return "ToolsLayout\r\n  FormLayout\r\n    FormMaximized=False\r\n    FormNormalTop=0\r\n"
           "    FormNormalLeft=0\r\n    FormNormalBottom=700\r\n    FormNormalRight=1000\r\n"
           "  End\r\n"
           "  FrameLayout\r\n    FrameState=FrameStateDocked\r\n    FrameDockSite=DockSiteRight\r\n"
           "    FrameDockedWidth=180\r\n    FrameDockedHeight=200\r\n    FrameFloatLeft=0\r\n"
           "    FrameFloatTop=0\r\n    FrameFloatWidth=400\r\n    FrameFloatHeight=400\r\n"
           "    PanelLayout\r\n      PanelName='Alpha'\r\n      PanelVisible=True\r\n    End\r\n"
           "    ActivePanels\r\n    End\r\n  End\r\nEnd\r\n";
}

// F5 tells where the right splitter is, F6 where the panels are.
std::string Shortcuts() {
    const std::pair<const char*, const char*> keys[] = {
        {"F5", "TestServer:Widget' Params='Names=RightSplitter"},
        {"F6", "TestServer:Panels"},
    };
    std::string rcs;
    int n = 0;
    for (const auto& [key, command] : keys) {
        const std::string id = std::to_string(++n);
        rcs += "PL _User" + id + " Command='" + command + "' Caption='Key " + id + "' Shortcut1='" +
               key + "' \r\nEnd\r\nInsertion _UserI" + id +
               " TargetID='HKDefault' InsertType='After' RefID0='HKExit' \r\n    Link LK_User" +
               id + " PLID='_User" + id + "' \r\n    End\r\nEnd\r\n";
    }
    return rcs;
}

// A run on the display that asks the test server by key and drags with the pointer.
class Program : public qevtest::DisplayedRun {
public:
    using DisplayedRun::DisplayedRun;

    // The line the key's command logs next, as event, of this program.
    std::string Ask(const char* key, const std::string& event, const std::string& also) {
        const std::vector<std::string> lines = AskFor(key, event, also);
        return lines.empty() ? std::string() : lines.back();
    }

    void Drag(int fromX, int fromY, int toX, int toY) {
        display_.Drag(fromX, fromY, toX, toY, 5, 200, 100);
    }
};

TEST(DockSplitter, ThePanelDockedAtTheRightKeepsTheWidthTheUserDraggedItToAcrossARestart) {
    VirtualDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
    QevInstall qev;
    qev.Install("good/TestServer.INS");
    qev.SetEnvironment("QEV_TESTSERVER_PANELS", "Alpha");
    qev.WriteUser("UserTools.TLT", UserLayout());
    qev.WriteUser("QEV.RCS", Shortcuts());
    qev.UseDisplay(display.Name());
    const std::string alpha = "\"name\":\"Alpha\"";
    {
        Program run(display, qev);
        ASSERT_TRUE(run.Started()) << qev.Log();
        const std::string panel = run.Ask("F6", "panel.state", alpha);
        ASSERT_EQ(Number(panel, "shown"), 1) << qev.Log();
        ASSERT_EQ(Number(panel, "width"), 180) << panel;
        const std::string splitter = run.Ask("F5", "widget", "RightSplitter");
        ASSERT_EQ(Number(splitter, "visible"), 1) << splitter;
        const int x = Number(splitter, "x"), y = Number(splitter, "y");
        // The splitter's four pixels stand left of the panel's frame (x, y: their centre).
        EXPECT_EQ(Number(splitter, "w"), 4) << splitter;
        EXPECT_EQ(x, Number(panel, "x") - 3) << splitter << "\n" << panel;

        run.Drag(x, y, x - 70, y + 40);
        const std::string wider = run.Ask("F6", "panel.state", alpha);
        EXPECT_EQ(Number(wider, "width"), 250) << wider;
        const std::string moved = run.Ask("F5", "widget", "RightSplitter");
        EXPECT_EQ(Number(moved, "x"), x - 70) << moved;
        EXPECT_EQ(Number(moved, "y"), y) << "it runs down the whole side";

        const qevtest::RunResult r = run.Quit();
        EXPECT_EQ(r.exitCode, 0) << r.err;
    }
    const std::string saved = QevInstall::ReadFile(qev.UserFile("UserTools.TLT"));
    const std::size_t frame = saved.find("FrameLayout");
    ASSERT_NE(frame, std::string::npos) << saved;
    EXPECT_NE(saved.find("FrameDockedWidth=250", frame), std::string::npos) << saved;
    EXPECT_LT(saved.find("FrameDockedWidth=250", frame), saved.find("PanelName='Alpha'", frame))
        << saved;

    std::filesystem::remove(qev.LogFile());
    const qevtest::RunResult again = qev.Run({"-RTestServer:Panels", "-RClient:QuitFromZelvin"});
    ASSERT_TRUE(again.finished);
    EXPECT_EQ(again.exitCode, 0) << again.err;
    std::string state;
    for (const std::string& line : qev.LogLines())
        if (line.find("\"event\":\"panel.state\"") != std::string::npos &&
            line.find(alpha) != std::string::npos)
            state = line;
    EXPECT_EQ(Number(state, "shown"), 1) << qev.Log();
    EXPECT_EQ(Number(state, "width"), 250) << state;
}

}  // namespace
