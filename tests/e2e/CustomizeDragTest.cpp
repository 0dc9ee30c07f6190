// A command dragged by the user with the real pointer on a bare X server, from the Commands page
// of the customisation dialog onto a tool bar: held for the double-click time, carried over and
// dropped at the bar's end. What the drop recorded is in the user's file after the program ends.
#include "QevRun.h"

namespace {

using qevtest::QevInstall;
using qevtest::VirtualDisplay;

int NumberOf(const std::string& line, const std::string& key) {
    const std::string k = "\"" + key + "\":";
    const std::size_t at = line.find(k);
    return at == std::string::npos ? -99999 : std::atoi(line.c_str() + at + k.size());
}

TEST(CustomizeDrag, ACommandHeldOnTheCommandsPageAndDroppedOnAToolbarIsInsertedThere) {
    VirtualDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
    QevInstall qev;
    qev.Install("good/TestServer.INS");
    qev.Write("TestServer.RCS",
              QevInstall::ReadFile(std::string(QEV_FIXTURES_DIR) + "/commands/TestServer.RCS"));
    qev.Write("FileExtensions.Txt", "[FileExtensions]\r\nDefault=TEXT\r\nTst=TESTDOC\r\n");
    std::filesystem::create_directories(qev.Root() + "/docs");
    std::ofstream(qev.Root() + "/docs/Note.tst") << "note";
    qev.SetWorkingDirectory(qev.Root());
    qev.UseDisplay(display.Name());
    QProcess p;
    qev.Start(p, {"docs/Note.tst", "-RClient:CustomizeResources",
                  "-RTestServer:Invoke(Object=CustomizeResourcesForm|Method=CommandRowPoint|"
                  "Arg1=Wave)",
                  "-RTestServer:Bars"});
    ASSERT_TRUE(qev.WaitForLog("\"event\":\"bars.done\"")) << qev.Log();
    ASSERT_FALSE(qevtest::ProgramWindow(display, p).empty());
    QThread::msleep(500);
    // Where the row and the tool bar are (asked again now that the windows are mapped).
    std::string row, bar;
    for (const std::string& line : qev.LogLines()) {
        if (line.find("\"method\":\"CommandRowPoint\"") != std::string::npos) row = line;
        if (line.find("\"event\":\"bar\"") != std::string::npos &&
            line.find("\"name\":\"TLTest\"") != std::string::npos)
            bar = line;
    }
    ASSERT_FALSE(row.empty()) << qev.Log();
    ASSERT_FALSE(bar.empty()) << qev.Log();
    const std::size_t at = row.find("\"result\":\"") + 10;
    const std::string point = row.substr(at, row.find('"', at) - at);
    const int fromX = std::atoi(point.c_str());
    const int fromY = std::atoi(point.c_str() + point.find(',') + 1);
    const int toX = NumberOf(bar, "x") + NumberOf(bar, "w") - 4;
    const int toY = NumberOf(bar, "y") + NumberOf(bar, "h") / 2;

    display.Xdotool({"mousemove", std::to_string(fromX), std::to_string(fromY)});
    QThread::msleep(200);
    display.Xdotool({"mousedown", "1"});
    QThread::msleep(1200);  // held past the double-click time: the drag starts
    for (int step = 1; step <= 8; ++step) {
        display.Xdotool({"mousemove", std::to_string(fromX + (toX - fromX) * step / 8),
                         std::to_string(fromY + (toY - fromY) * step / 8)});
        QThread::msleep(100);
    }
    display.Xdotool({"mouseup", "1"});
    QThread::msleep(500);
    p.terminate();
    const qevtest::RunResult r = QevInstall::Finish(p, 20000);
    ASSERT_TRUE(r.finished);

    const std::string rcs = QevInstall::ReadFile(qev.UserFile("QEV.RCS"));
    const std::size_t insertion =
        rcs.find("TargetID='TLTest' InsertType='After' RefID0='LKTLTestZoomBox'");
    ASSERT_NE(insertion, std::string::npos)
        << rcs << "\nfrom " << fromX << "," << fromY << " to " << toX << "," << toY << "\n"
        << r.err;
    EXPECT_NE(rcs.find("PLID='PLTestWave'", insertion), std::string::npos) << rcs;
}

}  // namespace
