// The edge buttons of an unpinned frame with the real pointer on a bare X server: a click on a
// page's button opens its pop-up; a click on the pop-up's close button takes that page away
// (its button goes, the other stays) and the layout saved at the end has it hidden. The test
// server's "Bars" (F6) tells where the strip is, its "Panels" (F5) where the panels are.
#include "PanelProgram.h"

namespace {

using qevtest::NumberOf;
using qevtest::PanelFrameText;
using qevtest::PanelProgram;
using qevtest::QevInstall;
using qevtest::VirtualDisplay;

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
            PanelFrameText("FrameStateUnpinned", "DockSiteLeft", 220, {"Gamma", "Beta"}) +
            "End\r\n");
    qev.UseDisplay(display.Name());
    {
        PanelProgram run(display, qev);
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
