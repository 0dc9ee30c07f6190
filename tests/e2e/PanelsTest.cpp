// Panel frames in the real program: the test server's panels stand docked, floating and
// unpinned as the user's layout says, come back the same after a restart, live inside the
// host's holder at its size, take the focus when asked, and a layout naming a panel no server
// offers still starts and keeps that record.
#include "QevRun.h"

namespace {

using qevtest::QevInstall;

// Builds one frame record in the indentation the layout file uses. The two leading spaces matter:
// Frames() finds a frame by its two-space "FrameLayout" and "End", while the panel records inside
// are closed at four spaces. Docked size and floating bounds are both written whatever the state,
// so a test can check that the unused ones survive.
std::string Frame(const char* state, const char* site, int dockedWidth, int dockedHeight,
                  int floatLeft, int floatTop, int floatWidth, int floatHeight,
                  const std::vector<std::string>& panels) {
    std::string t = "  FrameLayout\r\n    FrameState=" + std::string(state) +
                    "\r\n    FrameDockSite=" + site +
                    "\r\n    FrameDockedWidth=" + std::to_string(dockedWidth) +
                    "\r\n    FrameDockedHeight=" + std::to_string(dockedHeight) +
                    "\r\n    FrameFloatLeft=" + std::to_string(floatLeft) +
                    "\r\n    FrameFloatTop=" + std::to_string(floatTop) +
                    "\r\n    FrameFloatWidth=" + std::to_string(floatWidth) +
                    "\r\n    FrameFloatHeight=" + std::to_string(floatHeight) + "\r\n";
    // Each panel is written as visible. A later "shown":0 for an unpinned panel therefore comes
    // from the closed pop-up and not from its record.
    for (const std::string& p : panels)
        t += "    PanelLayout\r\n      PanelName='" + p +
             "'\r\n      PanelVisible=True\r\n    End\r\n";
    return t + "    ActivePanels\r\n    End\r\n  End\r\n";
}

// Wraps the frame records in a layout whose window is 1000 wide and 700 high, not maximized. The
// argument must be complete records ending in a line break, because the closing "End" is appended
// directly.
std::string UserLayout(const std::string& frames) {
    return "ToolsLayout\r\n  FormLayout\r\n    FormMaximized=False\r\n    FormNormalTop=0\r\n"
           "    FormNormalLeft=0\r\n    FormNormalBottom=700\r\n    FormNormalRight=1000\r\n"
           "  End\r\n" +
           frames + "End\r\n";
}

// The frame layouts of a layout file that hold panels: the text from each "FrameLayout" to its
// "End" at the frame's indentation, in order.
std::vector<std::string> Frames(const std::string& file) {
    std::vector<std::string> out;
    for (std::size_t at = file.find("  FrameLayout"); at != std::string::npos;
         at = file.find("  FrameLayout", at + 1)) {
        // Matches only an "End" with exactly two spaces before it. The "End" of a nested panel
        // record has four, so it cannot cut the frame short. The piece kept stops before that
        // line; with no such line, substr takes the rest of the file.
        const std::size_t end = file.find("\r\n  End", at);
        const std::string frame = file.substr(at, end - at);
        // Frames without panels are dropped, so comparing two files through this function ignores
        // them.
        if (frame.find("PanelLayout") != std::string::npos) out.push_back(frame);
    }
    return out;
}

// The quotes around the name keep a longer name with the same beginning from matching. When no
// frame holds the panel the result is empty, so a caller's check for text in it fails instead of
// passing unnoticed.
std::string FrameOf(const std::string& file, const std::string& panel) {
    for (const std::string& f : Frames(file))
        if (f.find("PanelName='" + panel + "'") != std::string::npos) return f;
    return {};
}

// GoogleTest makes a new fixture object for each test, so each starts with its own installation.
// Within one test, successive runs share that installation, which is how the restart test hands
// the saved layout on.
class Panels : public ::testing::Test {
protected:
    void SetUp() override {
        qev.Install("good/TestServer.INS");
        qev.SetEnvironment("QEV_TESTSERVER_PANELS", "Alpha,Beta,Gamma");
    }
    // The last "panel.state" line of the named panel in the log.
    std::string State(const std::string& name) const {
        std::string found;
        // Keeps overwriting the match so that the newest answer wins: a run may ask for the panels
        // before and after a change. The event is tested too because other events, such as
        // "panel.attach", also carry the panel's name.
        for (const std::string& line : qev.LogLines())
            if (line.find("\"event\":\"panel.state\"") != std::string::npos &&
                line.find("\"name\":\"" + name + "\"") != std::string::npos)
                found = line;
        return found;
    }
    QevInstall qev;
};

TEST_F(Panels, DockedFloatingAndUnpinnedFramesComeBackAsTheUserLeftThemAfterARestart) {
    qev.WriteUser(
        "UserTools.TLT",
        UserLayout(
            Frame("FrameStateDocked", "DockSiteRight", 180, 200, 0, 0, 400, 400, {"Alpha"}) +
            Frame("FrameStateFloating", "DockSiteNone", 200, 200, 300, 200, 250, 150, {"Beta"}) +
            Frame("FrameStateUnpinned", "DockSiteBottom", 200, 120, 0, 0, 600, 300, {"Gamma"})));
    // The user moves the floating panel; the program ends and starts again.
    const qevtest::RunResult first =
        qev.Run({"-RTestServer:Panels", "-RTestServer:Panel(Name=Beta|Bounds=320,240,620,440)",
                 "-RTestServer:Panels", "-RClient:QuitFromZelvin"});
    ASSERT_TRUE(first.finished);
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(State("Alpha").find("\"shown\":1,\"floating\":0"), std::string::npos) << qev.Log();
    EXPECT_NE(State("Beta").find("\"shown\":1,\"floating\":1"), std::string::npos) << qev.Log();
    // Bounds are given as left, top, right, bottom and reported as position and size:
    // 320,240,620,440 becomes a width of 620 - 320 = 300 and a height of 440 - 240 = 200.
    EXPECT_NE(State("Beta").find("\"wx\":320,\"wy\":240,\"wwidth\":300,\"wheight\":200"),
              std::string::npos)
        << State("Beta");
    EXPECT_NE(State("Gamma").find("\"shown\":0"), std::string::npos) << "in its closed pop-up";
    EXPECT_GE(qev.LogIndex({"panel.bounds.result", "\"result\":1"}), 0) << qev.Log();

    // Read only after the run has finished, so this is the layout as the program left it.
    const std::string saved = qevtest::QevInstall::ReadFile(qev.UserFile("UserTools.TLT"));
    EXPECT_NE(FrameOf(saved, "Alpha").find("FrameState=FrameStateDocked"), std::string::npos);
    EXPECT_NE(FrameOf(saved, "Alpha").find("FrameDockSite=DockSiteRight"), std::string::npos);
    EXPECT_NE(FrameOf(saved, "Alpha").find("FrameDockedWidth=180"), std::string::npos);
    const std::string beta = FrameOf(saved, "Beta");
    EXPECT_NE(beta.find("FrameState=FrameStateFloating"), std::string::npos) << beta;
    // The layout began with the left edge at 300 and the top at 200. Finding 320 and 240 shows
    // that the moved window was saved, not the starting text.
    EXPECT_NE(beta.find("FrameFloatLeft=320"), std::string::npos) << beta;
    EXPECT_NE(beta.find("FrameFloatTop=240"), std::string::npos) << beta;
    const std::string gamma = FrameOf(saved, "Gamma");
    EXPECT_NE(gamma.find("FrameState=FrameStateUnpinned"), std::string::npos) << gamma;
    EXPECT_NE(gamma.find("FrameDockSite=DockSiteBottom"), std::string::npos) << gamma;
    EXPECT_NE(gamma.find("FrameDockedHeight=120"), std::string::npos) << "kept while unpinned";

    // Without this, State() could find lines of the first run and the checks after the restart
    // would prove nothing.
    std::filesystem::remove(qev.LogFile());
    // No Bounds switch this time, so Beta's moved position can only come from the saved layout.
    const qevtest::RunResult second = qev.Run({"-RTestServer:Panels", "-RClient:QuitFromZelvin"});
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(State("Alpha").find("\"shown\":1,\"floating\":0"), std::string::npos) << qev.Log();
    EXPECT_NE(State("Beta").find("\"wx\":320,\"wy\":240,\"wwidth\":300,\"wheight\":200"),
              std::string::npos)
        << State("Beta");
    EXPECT_NE(State("Gamma").find("\"shown\":0"), std::string::npos);
    const std::string again = qevtest::QevInstall::ReadFile(qev.UserFile("UserTools.TLT"));
    // Compares the whole text of each frame with panels, and their order, so a changed size, state
    // or panel order shows up even where no single check names it.
    EXPECT_EQ(Frames(again), Frames(saved)) << "the layout round-trips unchanged";
}

// The server's form lives in the host's holder: re-parented into it, given its size, and
// focused through it when a server asks for the panel's focus.
TEST_F(Panels, AHostedFormIsReparentedSizedAndFocused) {
    qev.WriteUser("UserTools.TLT", UserLayout(Frame("FrameStateDocked", "DockSiteRight", 180, 200,
                                                    0, 0, 400, 400, {"Alpha"})));
    // The focus request precedes the "Panels" query, so the state read below describes the panel
    // after it was focused.
    const qevtest::RunResult r = qev.Run({"-RTestServer:Panel(Name=Alpha|Focus=True)",
                                          "-RTestServer:Panels", "-RClient:QuitFromZelvin"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The index is kept for the order check below. "View" has no closing quote because only the
    // beginning of the holder's name is fixed.
    const int attach = qev.LogIndex({"\"event\":\"panel.attach\"", "\"name\":\"Alpha\"",
                                     "\"holder\":\"View", "\"attached\":1"});
    EXPECT_GE(attach, 0) << qev.Log();
    EXPECT_GE(qev.LogIndex({"\"event\":\"panel.bounds\"", "\"name\":\"Alpha\"", "\"width\":180"}),
              0)
        << qev.Log();
    // Focus must come later in the log than the attachment. The check on attach above is needed as
    // well: with a negative index, a focus line anywhere would satisfy this one.
    EXPECT_GT(qev.LogIndex({"\"event\":\"panel.focus\"", "\"name\":\"Alpha\""}), attach)
        << qev.Log();
    const std::string state = State("Alpha");
    // The earlier bounds check accepts any matching line in the log; this one requires that the
    // last reported width is still 180, the frame's docked width.
    EXPECT_NE(state.find("\"width\":180"), std::string::npos) << state;
    EXPECT_NE(state.find("/ScrollBox/ExplorerFramePanel/"), std::string::npos) << state;
    EXPECT_NE(state.find("PanelFrame"), std::string::npos) << state;
    EXPECT_GE(qev.LogIndex({"\"event\":\"panel.answer\"", "\"visible\":1", "\"floating\":0"}), 0)
        << qev.Log();
}

TEST_F(Panels, ALayoutNamingAPanelNoServerOffersIsSkippedAndItsRecordKept) {
    // Neither Ghost nor Phantom is among the panels set up for the server. Ghost shares a frame
    // with the real Alpha, while Phantom is alone in its frame, so both a partly and a wholly
    // unusable frame are covered.
    qev.WriteUser("UserTools.TLT", UserLayout(Frame("FrameStateDocked", "DockSiteRight", 180, 200,
                                                    0, 0, 400, 400, {"Ghost", "Alpha"}) +
                                              Frame("FrameStateFloating", "DockSiteNone", 200, 200,
                                                    300, 200, 250, 150, {"Phantom"})));
    const qevtest::RunResult r =
        qev.Run({"-RTestServer:Panels", "-RTestServer:Panel(Name=Ghost|Show=True)",
                 "-RTestServer:Panel(Name=Phantom)", "-RClient:QuitFromZelvin"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(State("Alpha").find("\"shown\":1"), std::string::npos) << qev.Log();
    // The request was Show=True, yet the answer must still be not visible.
    EXPECT_GE(qev.LogIndex({"\"event\":\"panel.answer\"", "\"name\":\"Ghost\"", "\"visible\":0"}),
              0)
        << qev.Log();
    const std::string saved = qevtest::QevInstall::ReadFile(qev.UserFile("UserTools.TLT"));
    // Looks up the frame by Ghost and then searches it for Alpha, so it fails if Ghost's record is
    // lost or if the two were split into different frames.
    EXPECT_NE(FrameOf(saved, "Ghost").find("PanelName='Alpha'"), std::string::npos) << saved;
    const std::string phantom = FrameOf(saved, "Phantom");
    EXPECT_NE(phantom.find("FrameState=FrameStateFloating"), std::string::npos) << saved;
    // The frame has no panel to show, but its floating position must still be the 300 written
    // above.
    EXPECT_NE(phantom.find("FrameFloatLeft=300"), std::string::npos) << saved;
}

}  // namespace
