// The pop-up of an unpinned panel frame in the real program: while it holds the keyboard focus
// its caption shows the active caption colour; once the focus has gone into a docked frame, that
// frame's header shows it and the pop-up's caption turns grey. Read from a screenshot of the
// running program.
#include "QevRun.h"

#include <QColor>
#include <QImage>

namespace {

using qevtest::QevInstall;

const QColor kActiveCaption(10, 36, 106);
const QColor kInactiveCaption(128, 128, 128);

std::string Frame(const char* state, const char* site, int dockedWidth,
                  const std::vector<std::string>& panels) {
    std::string t = "  FrameLayout\r\n    FrameState=" + std::string(state) +
                    "\r\n    FrameDockSite=" + site +
                    "\r\n    FrameDockedWidth=" + std::to_string(dockedWidth) +
                    "\r\n    FrameDockedHeight=200\r\n    FrameFloatLeft=0\r\n    FrameFloatTop=0"
                    "\r\n    FrameFloatWidth=400\r\n    FrameFloatHeight=400\r\n";
    for (const std::string& p : panels)
        t += "    PanelLayout\r\n      PanelName='" + p +
             "'\r\n      PanelVisible=True\r\n    End\r\n";
    return t + "    ActivePanels\r\n    End\r\n  End\r\n";
}

// A window 800 x 600: Gamma unpinned at the left, Alpha docked at the right.
std::string UserLayout() {
    return "ToolsLayout\r\n  FormLayout\r\n    FormMaximized=False\r\n    FormNormalTop=0\r\n"
           "    FormNormalLeft=0\r\n    FormNormalBottom=600\r\n    FormNormalRight=800\r\n"
           "  End\r\n" +
           Frame("FrameStateUnpinned", "DockSiteLeft", 220, {"Gamma"}) +
           Frame("FrameStateDocked", "DockSiteRight", 180, {"Alpha"}) + "End\r\n";
}

int Field(const std::string& line, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    const std::size_t at = line.find(key);
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + key.size());
}

// How many pixels of that colour lie on the row between the two x positions.
int CountOnRow(const QImage& image, int y, int fromX, int toX, QColor colour) {
    int n = 0;
    for (int x = fromX; x < toX; ++x)
        if (image.valid(x, y) && image.pixelColor(x, y) == colour) ++n;
    return n;
}

class PanelPopup : public ::testing::Test {
protected:
    void SetUp() override {
        qev.Install("good/TestServer.INS");
        qev.SetEnvironment("QEV_TESTSERVER_PANELS", "Alpha,Gamma");
        qev.WriteUser("UserTools.TLT", UserLayout());
        qev.SetEnvironment("QEV_SCREENSHOT", shot());
        qev.SetEnvironment("QEV_SCREENSHOT_DELAY_MS", "1500");
    }
    std::string shot() const { return qev.Root() + "/shot.png"; }
    std::string State(const std::string& name) const {
        std::string found;
        for (const std::string& line : qev.LogLines())
            if (line.find("\"event\":\"panel.state\"") != std::string::npos &&
                line.find("\"name\":\"" + name + "\"") != std::string::npos)
                found = line;
        return found;
    }
    // The caption row 8 pixels above the panel's top: the middle of its 16-pixel caption bar,
    // between the caption text and the buttons at its right.
    int CaptionPixels(const QImage& image, const std::string& panel, QColor colour) const {
        const std::string s = State(panel);
        const int x = Field(s, "x"), y = Field(s, "y"), width = Field(s, "width");
        return CountOnRow(image, y - 8, x + width / 2 - 30, x + width / 2 + 20, colour);
    }
    QevInstall qev;
};

// Opened, left for the docked frame and focused again: the pop-up's caption is active and the
// docked frame's header inactive.
TEST_F(PanelPopup, ThePopupHoldingTheFocusShowsTheActiveCaption) {
    const qevtest::RunResult r = qev.Run(
        {"-RTestServer:SetPref(Name=HideDelay|Value=100)",
         "-RTestServer:Panel(Name=Gamma|Show=True)", "-RTestServer:Panel(Name=Alpha|Focus=True)",
         "-RTestServer:Panel(Name=Gamma|Focus=True)", "-RTestServer:Panels"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string gamma = State("Gamma");
    ASSERT_NE(gamma.find("\"shown\":1"), std::string::npos) << qev.Log();
    EXPECT_NE(gamma.find("PopupPanel"), std::string::npos) << "in its pop-up: " << gamma;
    EXPECT_NE(gamma.find("\"focus\":1"), std::string::npos) << gamma;
    const QImage image(QString::fromStdString(shot()));
    ASSERT_FALSE(image.isNull()) << r.err;
    EXPECT_EQ(CaptionPixels(image, "Gamma", kActiveCaption), 50) << gamma;
    EXPECT_EQ(CaptionPixels(image, "Alpha", kInactiveCaption), 50) << State("Alpha");
}

// Opened, then the focus goes into the docked frame: its header takes the active caption and the
// pop-up's turns grey.
TEST_F(PanelPopup, TheFocusMovedIntoADockedFrameTakesTheActiveCaptionAlong) {
    // The pop-up stays open long enough after losing the focus for the screenshot.
    const qevtest::RunResult r =
        qev.Run({"-RTestServer:SetPref(Name=HideDelay|Value=100)",
                 "-RTestServer:Panel(Name=Gamma|Show=True)",
                 "-RTestServer:Panel(Name=Alpha|Focus=True)", "-RTestServer:Panels"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string gamma = State("Gamma");
    ASSERT_NE(gamma.find("\"shown\":1"), std::string::npos) << qev.Log();
    EXPECT_NE(State("Alpha").find("\"focus\":1"), std::string::npos) << State("Alpha");
    const QImage image(QString::fromStdString(shot()));
    ASSERT_FALSE(image.isNull()) << r.err;
    EXPECT_EQ(CaptionPixels(image, "Gamma", kInactiveCaption), 50) << gamma;
    EXPECT_EQ(CaptionPixels(image, "Alpha", kActiveCaption), 50) << State("Alpha");
}

}  // namespace
