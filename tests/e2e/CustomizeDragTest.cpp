// The customising gestures made by the user with the real pointer on a bare X server, while the
// customisation dialog is open: command rows held on the Commands page and dropped on a tool bar
// or on no bar, bar items moved along their bar, onto another bar, into and out of drop-downs,
// onto the dialog and copied with Ctrl, bars and commands of the default-bars tree dropped on a
// bar, and every entry of the bar items' pop-up menu. What each did shows in the bars' text form
// at once, in the user's file in the order made, and after a restart.
#include "CustomizeRun.h"

#include <QRect>

#include <cctype>
#include <set>
#include <sstream>

namespace {

using qevtest::InvokeDialog;
using qevtest::QevInstall;
using qevtest::VirtualDisplay;

int NumberOf(const std::string& line, const std::string& key) {
    const std::string k = "\"" + key + "\":";
    const std::size_t at = line.find(k);
    return at == std::string::npos ? -99999 : std::atoi(line.c_str() + at + k.size());
}

struct Point {
    int x = -1, y = -1;
    [[nodiscard]] bool Valid() const { return x >= 0 && y >= 0; }
};

Point PointOf(const std::string& text) {
    const std::size_t comma = text.find(',');
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0])) ||
        comma == std::string::npos)
        return {};
    return {std::atoi(text.c_str()), std::atoi(text.c_str() + comma + 1)};
}

// "x,y,width,height" as the dialog answers it; an empty rectangle for anything else.
QRect RectOf(const std::string& text) {
    int v[4] = {0, 0, 0, 0};
    std::istringstream in(text);
    char comma = 0;
    if (!(in >> v[0] >> comma >> v[1] >> comma >> v[2] >> comma >> v[3])) return {};
    return {v[0], v[1], v[2], v[3]};
}

// The rectangle of the dock site or bar ("dock" or "bar") that the test server's "Bars" last
// logged under that name.
QRect LastPlace(const QevInstall& qev, const std::string& event, const std::string& name) {
    QRect found;
    for (const std::string& line : qev.LogLines())
        if (line.find("\"event\":\"" + event + "\"") != std::string::npos &&
            line.find("\"name\":\"" + name + "\"") != std::string::npos)
            found = {NumberOf(line, "x"), NumberOf(line, "y"), NumberOf(line, "w"),
                     NumberOf(line, "h")};
    return found;
}

std::set<std::string> Lines(const std::string& text) {
    std::set<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.insert(line);
    return lines;
}

// The entries of the bar items' pop-up menu while customising, in menu order.
enum { kInsertDropDown, kInsertLink, kInsertDuplicate, kEdit, kBeginGroup, kDelete, kEntries };

// One run of the program on the display with the customisation dialog open. Its command line
// holds stages: each waits for a file the test makes (Go), then asks the dialog what the stage
// needs; the test makes its gesture in between.
class CustomizingRun {
public:
    CustomizingRun(const VirtualDisplay& display, QevInstall& qev,
                   const std::vector<std::vector<std::string>>& stages)
        : display_(display), qev_(qev) {
        std::remove(qev_.LogFile().c_str());
        std::vector<std::string> args{"docs/Note.tst", "-RClient:CustomizeResources"};
        for (std::size_t i = 0; i < stages.size(); ++i) {
            args.push_back("-RTestServer:WaitFor(File=" + GoFile(i) + ")");
            args.insert(args.end(), stages[i].begin(), stages[i].end());
        }
        args.push_back("-RClient:QuitFromZelvin");
        qev_.Start(p_, args);
        window_ = qevtest::ProgramWindow(display_, p_);
    }
    ~CustomizingRun() {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished(5000);
        }
    }
    [[nodiscard]] bool Started() const { return !window_.empty(); }

    // Lets the next stage run; what its invokes answered (empty after a time-out).
    std::vector<std::string> Go(std::size_t invokes) {
        const std::size_t before = qevtest::InvokeResults(qev_).size();
        std::ofstream(GoFile(stage_++)) << "go";
        for (int waited = 0; waited < 20000; waited += 50) {
            const std::vector<std::string> all = qevtest::InvokeResults(qev_);
            if (all.size() >= before + invokes) {
                QThread::msleep(200);  // the windows settle
                return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
            }
            QThread::msleep(50);
        }
        return {};
    }

    void MoveTo(Point p) const {
        display_.Xdotool({"mousemove", std::to_string(p.x), std::to_string(p.y)});
    }

    // Presses the left button at the first point, holds it for holdMs, carries it in steps
    // through the others and releases it at the last; with ctrl, Ctrl is held at the release.
    void Drag(const std::vector<Point>& path, int holdMs = 300, bool ctrl = false) const {
        MoveTo(path.front());
        QThread::msleep(200);
        display_.Xdotool({"mousedown", "1"});
        QThread::msleep(holdMs);
        for (std::size_t leg = 1; leg < path.size(); ++leg) {
            const Point from = path[leg - 1], to = path[leg];
            for (int step = 1; step <= 8; ++step) {
                MoveTo({from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y) * step / 8});
                QThread::msleep(100);
            }
        }
        if (ctrl) {
            display_.Xdotool({"keydown", "ctrl"});
            QThread::msleep(200);
        }
        display_.Xdotool({"mouseup", "1"});
        if (ctrl) display_.Xdotool({"keyup", "ctrl"});
        QThread::msleep(500);
    }

    // The screen rectangle of the window whose title starts with title.
    [[nodiscard]] QRect WindowRect(const std::string& title) const {
        const std::string found = display_.Xdotool({"search", "--name", "^" + title});
        return ShellRect(found.substr(0, found.find('\n')));
    }

    // Right-clicks at, then clicks the pop-up menu's entry at index (of entries, all of one
    // height). False when no menu showed.
    bool ChooseFromPopup(Point at, int index, int entries) const {
        const std::set<std::string> before = Windows();
        MoveTo(at);
        QThread::msleep(200);
        display_.Xdotool({"click", "3"});
        std::string menu;
        for (int tries = 0; tries < 60 && menu.empty(); ++tries) {
            QThread::msleep(50);
            for (const std::string& w : Windows())
                if (!before.count(w)) menu = w;
        }
        if (menu.empty()) return false;
        QThread::msleep(200);
        const QRect r = ShellRect(menu);
        if (r.isEmpty()) return false;
        MoveTo({r.x() + r.width() / 2, r.y() + r.height() * (2 * index + 1) / (2 * entries)});
        QThread::msleep(200);
        display_.Xdotool({"click", "1"});
        QThread::msleep(500);
        return true;
    }

    // Clicks the left button at, count times in quick succession.
    void Click(Point at, int count = 1) const {
        MoveTo(at);
        QThread::msleep(200);
        display_.Xdotool({"click", "--repeat", std::to_string(count), "--delay", "80", "1"});
        QThread::msleep(500);
    }

    qevtest::RunResult Finish() { return QevInstall::Finish(p_, 20000); }
    [[nodiscard]] const QProcess& Process() const { return p_; }

private:
    [[nodiscard]] std::string GoFile(std::size_t stage) const {
        return qev_.Root() + "/go" + std::to_string(stage);
    }
    [[nodiscard]] QRect ShellRect(const std::string& window) const {
        if (window.empty()) return {};
        const std::string shape = display_.Xdotool({"getwindowgeometry", "--shell", window});
        const auto value = [&shape](const std::string& key) {
            const std::size_t at = shape.find(key + "=");
            return at == std::string::npos ? -1 : std::atoi(shape.c_str() + at + key.size() + 1);
        };
        return {value("X"), value("Y"), value("WIDTH"), value("HEIGHT")};
    }
    [[nodiscard]] std::set<std::string> Windows() const {
        return Lines(
            display_.Xdotool({"search", "--onlyvisible", "--pid", std::to_string(p_.processId())}));
    }

    const VirtualDisplay& display_;
    QevInstall& qev_;
    QProcess p_;
    std::string window_;
    std::size_t stage_ = 0;
};

// The line of the named bar in a bars text; empty when it has none.
std::string BarLine(const std::string& bars, const std::string& name) {
    for (const std::string& line : Lines(bars))
        if (line.rfind(name + "=", 0) == 0) return line;
    return {};
}

class CustomizeDrag : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
        qevtest::InstallTestKind(qev);
        qev.UseDisplay(display.Name());
    }
    // The bars' text form in the next run of the program, with the dialog open again.
    std::string BarsAfterRestart() {
        const qevtest::RunResult r =
            qevtest::RunCustomizing(qev, {InvokeDialog("BarsText"), InvokeDialog("CloseDialog")});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const std::vector<std::string> results = qevtest::InvokeResults(qev);
        return results.empty() ? std::string() : results.front();
    }
    VirtualDisplay display;
    QevInstall qev;
};

TEST_F(CustomizeDrag, ACommandHeldOnTheCommandsPageAndDroppedOnAToolbarIsInsertedThere) {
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

TEST_F(CustomizeDrag, BarItemsMovedAlongABarOntoAnotherAndABarFromTheDefaultBarsTree) {
    CustomizingRun run(
        display, qev,
        {{InvokeDialog("LinkPoint", {"TLTest", "1"}), InvokeDialog("LinkPoint", {"TLTest", "2"})},
         {InvokeDialog("BarsText"), InvokeDialog("LinkPoint", {"TLTest", "0"}),
          InvokeDialog("LinkPoint", {"MNTestMenu", "1"})},
         {InvokeDialog("BarsText"), InvokeDialog("DefaultBarsPoint", {"TESTDOC/Test Tools"}),
          InvokeDialog("LinkPoint", {"MNTestMenu", "2"})},
         {InvokeDialog("BarsText"),
          InvokeDialog("DefaultBarsPoint", {"TESTDOC/Test Tools/Zoom In"}),
          InvokeDialog("LinkPoint", {"TLTest", "1"})},
         {InvokeDialog("BarsText"), InvokeDialog("CloseDialog")}});
    ASSERT_TRUE(run.Started()) << qev.Log();

    // "Zoom In" carried past the middle of the last item: it moves to the end of its bar.
    std::vector<std::string> r = run.Go(2);
    ASSERT_EQ(r.size(), 2u) << qev.Log();
    const Point zoomIn = PointOf(r[0]), zoom = PointOf(r[1]);
    ASSERT_TRUE(zoomIn.Valid() && zoom.Valid()) << r[0] << " " << r[1];
    run.Drag({zoomIn, {zoom.x + 20, zoom.y}});
    r = run.Go(3);
    ASSERT_EQ(r.size(), 3u) << qev.Log();
    EXPECT_EQ(BarLine(r[0], "TLTest"), "TLTest=Test Tools[&Echo,|,Zoom,Zoom &In]") << r[0];

    // "Echo" carried from the tool bar past the menu bar's last drop-down: it leaves the tool
    // bar and ends the menu bar.
    const Point echo = PointOf(r[1]), view = PointOf(r[2]);
    ASSERT_TRUE(echo.Valid() && view.Valid()) << r[1] << " " << r[2];
    run.Drag({echo, {view.x + 60, view.y}});
    r = run.Go(3);
    ASSERT_EQ(r.size(), 3u) << qev.Log();
    // The separator that followed "Echo" now comes first: "Zoom" starts a group, which the bar
    // draws as nothing before its first item.
    EXPECT_EQ(BarLine(r[0], "TLTest"), "TLTest=Test Tools[|,Zoom,Zoom &In]") << r[0];
    EXPECT_EQ(BarLine(r[0], "MNTestMenu"),
              "MNTestMenu=Test Menu[&File[&Echo,|,&Wave],&View[&Zoom[Zoom &In,Zoom &Out],|,&Echo],"
              "&Echo]")
        << r[0];

    // The installed "Test Tools" pressed in the default-bars tree and dropped at the menu bar's
    // end: a drop-down copy of the bar as it was installed.
    const Point tools = PointOf(r[1]), droppedEcho = PointOf(r[2]);
    ASSERT_TRUE(tools.Valid() && droppedEcho.Valid()) << r[1] << " " << r[2];
    run.Drag({tools, {droppedEcho.x + 60, droppedEcho.y}}, 100);
    r = run.Go(3);
    ASSERT_EQ(r.size(), 3u) << qev.Log();
    EXPECT_EQ(BarLine(r[0], "MNTestMenu"),
              "MNTestMenu=Test Menu[&File[&Echo,|,&Wave],&View[&Zoom[Zoom &In,Zoom &Out],|,&Echo],"
              "&Echo,Test Tools[&Echo,|,Zoom &In,Zoom]]")
        << r[0];

    // A command of the default-bars tree, dropped at the tool bar's end: a link to it.
    const Point command = PointOf(r[1]), last = PointOf(r[2]);
    ASSERT_TRUE(command.Valid() && last.Valid()) << r[1] << " " << r[2];
    run.Drag({command, {last.x + 10, last.y}}, 100);
    r = run.Go(2);
    ASSERT_EQ(r.size(), 2u) << qev.Log();
    const std::string bars = r[0];
    EXPECT_EQ(BarLine(bars, "TLTest"), "TLTest=Test Tools[|,Zoom,Zoom &In,Zoom &In]") << bars;
    const qevtest::RunResult end = run.Finish();
    ASSERT_TRUE(end.finished);
    EXPECT_EQ(end.exitCode, 0) << end.err;

    // Each move is an insertion of a user copy and a deletion of the installed link; the copied
    // bar and the dropped command are one insertion each.
    const std::string rcs = QevInstall::ReadFile(qev.UserFile("QEV.RCS"));
    qevtest::ExpectInOrder(
        rcs,
        {"TargetID='TLTest' InsertType='After' RefID0='LKTLTestZoomBox'",
         "Link LKTLTestZoomIn_User PLID='PLTestZoomIn'",
         "TargetID='TLTest' DeleteID='LKTLTestZoomIn'",
         "TargetID='MNTestMenu' InsertType='After' RefID0='MNTestView'",
         "Link LKTLTestEcho_User PLID='PLTestEcho'", "TargetID='TLTest' DeleteID='LKTLTestEcho'",
         "TargetID='MNTestMenu' InsertType='After'", "Tree TLTest", "_User Caption='Test Tools'",
         "TargetID='TLTest' InsertType='After' RefID0='LKTLTestZoomIn_User'",
         "PLID='PLTestZoomIn'"});
    EXPECT_EQ(BarsAfterRestart(), bars);
}

TEST_F(CustomizeDrag, ThePopUpMenuOfABarItemSetsAndClearsGroupsDeletesAndEdits) {
    qev.SetEnvironment("QEV_TEST_DIALOG_EditProcessLauncherForm",
                       "show Edit_Caption.currentText;set Edit_Caption=Zoom &Closer;"
                       "click Button_OK");
    CustomizingRun run(display, qev,
                       {{InvokeDialog("LinkPoint", {"TLTest", "1"})},
                        {InvokeDialog("BarsText"), InvokeDialog("LinkPoint", {"TLTest", "2"})},
                        {InvokeDialog("BarsText"), InvokeDialog("LinkPoint", {"TLTest", "0"})},
                        {InvokeDialog("BarsText"), InvokeDialog("LinkPoint", {"TLTest", "0"})},
                        {InvokeDialog("BarsText"), InvokeDialog("CloseDialog")}});
    ASSERT_TRUE(run.Started()) << qev.Log();

    // "Zoom In" starts a group: "Begin Group" ends it, and the separator goes.
    std::vector<std::string> r = run.Go(1);
    ASSERT_EQ(r.size(), 1u) << qev.Log();
    ASSERT_TRUE(run.ChooseFromPopup(PointOf(r[0]), kBeginGroup, kEntries)) << "no pop-up menu";
    r = run.Go(2);
    ASSERT_EQ(r.size(), 2u) << qev.Log();
    EXPECT_EQ(BarLine(r[0], "TLTest"), "TLTest=Test Tools[&Echo,Zoom &In,Zoom]") << r[0];

    // "Begin Group" on "Zoom" starts a group there.
    ASSERT_TRUE(run.ChooseFromPopup(PointOf(r[1]), kBeginGroup, kEntries)) << "no pop-up menu";
    r = run.Go(2);
    ASSERT_EQ(r.size(), 2u) << qev.Log();
    EXPECT_EQ(BarLine(r[0], "TLTest"), "TLTest=Test Tools[&Echo,Zoom &In,|,Zoom]") << r[0];

    // "Delete" on "Echo".
    ASSERT_TRUE(run.ChooseFromPopup(PointOf(r[1]), kDelete, kEntries)) << "no pop-up menu";
    r = run.Go(2);
    ASSERT_EQ(r.size(), 2u) << qev.Log();
    EXPECT_EQ(BarLine(r[0], "TLTest"), "TLTest=Test Tools[Zoom &In,|,Zoom]") << r[0];

    // "Edit..." on "Zoom In" opens the command editor on its command.
    ASSERT_TRUE(run.ChooseFromPopup(PointOf(r[1]), kEdit, kEntries)) << "no pop-up menu";
    r = run.Go(2);
    ASSERT_EQ(r.size(), 2u) << qev.Log();
    const std::string bars = r[0];
    EXPECT_EQ(BarLine(bars, "TLTest"), "TLTest=Test Tools[Zoom &Closer,|,Zoom]") << bars;
    EXPECT_NE(BarLine(bars, "MNTestMenu").find("&Zoom[Zoom &Closer,Zoom &Out]"), std::string::npos)
        << bars;
    const qevtest::RunResult end = run.Finish();
    ASSERT_TRUE(end.finished);
    EXPECT_EQ(end.exitCode, 0) << end.err;
    EXPECT_NE(end.err.find("qev: dialog EditProcessLauncherForm \"Edit Command\"\n"
                           "qev: Edit_Caption.currentText=Zoom &In\n"),
              std::string::npos)
        << end.err;

    const std::string rcs = QevInstall::ReadFile(qev.UserFile("QEV.RCS"));
    qevtest::ExpectInOrder(rcs, {"TargetID='TLTest' DeleteID='SPTLTest1'",
                                 "TargetID='TLTest' RefID0='LKTLTestZoomBox'", "Separator",
                                 "TargetID='TLTest' DeleteID='LKTLTestEcho'",
                                 "TargetID='PLTestZoomIn'", "Value0='Zoom &Closer'"});
    EXPECT_EQ(BarsAfterRestart(), bars);
}

TEST_F(CustomizeDrag, ItemsIntoADropDownOntoTheDialogCopiedWithCtrlAndACommandDroppedNowhere) {
    CustomizingRun run(
        display, qev,
        {{InvokeDialog("LinkPoint", {"TLTest", "1"}),
          InvokeDialog("LinkRect", {"MNTestMenu", "0"})},
         {InvokeDialog("BarsText"), InvokeDialog("LinkPoint", {"TLTest", "1"})},
         {InvokeDialog("BarsText"), InvokeDialog("LinkPoint", {"TLTest", "0"}),
          InvokeDialog("LinkPoint", {"MNTestMenu", "1"})},
         {"-RTestServer:Bars", InvokeDialog("BarsText"),
          InvokeDialog("Commands", {"[Custom]", "*"}), InvokeDialog("CommandRowPoint", {"Wave"})},
         {InvokeDialog("BarsText"), InvokeDialog("CloseDialog")}});
    ASSERT_TRUE(run.Started()) << qev.Log();

    // "Zoom In" carried over "File", whose drop-down opens, and dropped on its first entry.
    std::vector<std::string> r = run.Go(2);
    ASSERT_EQ(r.size(), 2u) << qev.Log();
    const Point zoomIn = PointOf(r[0]);
    const QRect file = RectOf(r[1]);
    ASSERT_TRUE(zoomIn.Valid() && !file.isEmpty()) << r[0] << " " << r[1];
    const Point overFile{file.center().x(), file.center().y()};
    run.Drag({zoomIn, overFile, {file.x() + 10, file.y() + file.height() + 6}});
    r = run.Go(2);
    ASSERT_EQ(r.size(), 2u) << qev.Log();
    EXPECT_EQ(BarLine(r[0], "TLTest"), "TLTest=Test Tools[&Echo,|,Zoom]") << r[0];
    EXPECT_EQ(BarLine(r[0], "MNTestMenu"),
              "MNTestMenu=Test Menu[&File[Zoom &In,&Echo,|,&Wave],"
              "&View[&Zoom[Zoom &In,Zoom &Out],|,&Echo]]")
        << r[0];

    // "Zoom" dropped on the customisation dialog: away from every bar, so it goes.
    const QRect dialog = run.WindowRect("Customizing");
    ASSERT_FALSE(dialog.isEmpty());
    run.Drag({PointOf(r[1]), {dialog.center().x(), dialog.center().y()}});
    r = run.Go(3);
    ASSERT_EQ(r.size(), 3u) << qev.Log();
    EXPECT_EQ(BarLine(r[0], "TLTest"), "TLTest=Test Tools[&Echo]") << r[0];

    // "Echo" dropped with Ctrl at the menu bar's end: a copy of the command, the tool bar's
    // item stays.
    const Point echo = PointOf(r[1]), view = PointOf(r[2]);
    ASSERT_TRUE(echo.Valid() && view.Valid()) << r[1] << " " << r[2];
    run.Drag({echo, {view.x + 60, view.y}}, 300, true);
    r = run.Go(3);
    ASSERT_EQ(r.size(), 3u) << qev.Log();
    const std::string copied = r[0];
    EXPECT_EQ(BarLine(copied, "TLTest"), "TLTest=Test Tools[&Echo]") << copied;
    EXPECT_EQ(BarLine(copied, "MNTestMenu"),
              "MNTestMenu=Test Menu[&File[Zoom &In,&Echo,|,&Wave],"
              "&View[&Zoom[Zoom &In,Zoom &Out],|,&Echo],&Echo]")
        << copied;
    EXPECT_EQ(r[1], "Echo\t\t");  // the copy, first in "[Custom]", without the shortcut

    // A command held on the Commands page and dropped on the document area changes nothing.
    const Point wave = PointOf(r[2]);
    const QRect top = LastPlace(qev, "dock", "TopDock");
    ASSERT_TRUE(wave.Valid() && !top.isEmpty()) << r[2] << "\n" << qev.Log();
    run.Drag({wave, {top.x() + 40, top.y() + top.height() + 150}}, 1200);
    r = run.Go(2);
    ASSERT_EQ(r.size(), 2u) << qev.Log();
    EXPECT_EQ(r[0], copied);
    const qevtest::RunResult end = run.Finish();
    ASSERT_TRUE(end.finished);
    EXPECT_EQ(end.exitCode, 0) << end.err;

    const std::string rcs = QevInstall::ReadFile(qev.UserFile("QEV.RCS"));
    qevtest::ExpectInOrder(rcs, {"TargetID='MNTestFile'", "Link LKTLTestZoomIn_User",
                                 "TargetID='TLTest' DeleteID='LKTLTestZoomIn'",
                                 "TargetID='TLTest' DeleteID='LKTLTestZoomBox'",
                                 "TargetID='MNTestMenu' InsertType='After' RefID0='MNTestView'"});
    EXPECT_EQ(rcs.find("PLTestWave"), std::string::npos) << rcs;
    EXPECT_EQ(rcs.find("DeleteID='LKTLTestEcho'"), std::string::npos) << rcs;
    EXPECT_EQ(BarsAfterRestart(), copied);
}

TEST_F(CustomizeDrag, ThePopUpMenuInsertsALinkADuplicateAndADropDown) {
    qev.SetEnvironment("QEV_TEST_DIALOG_EditSubmenuForm", "set Edit1=&Extra;click OKBtn");
    CustomizingRun run(display, qev,
                       {{"-RTestServer:Bars", InvokeDialog("LinkPoint", {"TLTest", "2"})},
                        {InvokeDialog("BarsText"), InvokeDialog("LinkPoint", {"TLTest", "0"})},
                        {InvokeDialog("BarsText"), InvokeDialog("Commands", {"[Custom]", "*"})},
                        {InvokeDialog("BarsText"), InvokeDialog("CloseDialog")}});
    ASSERT_TRUE(run.Started()) << qev.Log();

    // "Insert Link" on "Zoom": another item of the same command before it.
    std::vector<std::string> r = run.Go(1);
    ASSERT_EQ(r.size(), 1u) << qev.Log();
    const QRect menuBar = LastPlace(qev, "bar", "MNTestMenu");
    ASSERT_FALSE(menuBar.isEmpty()) << qev.Log();
    ASSERT_TRUE(run.ChooseFromPopup(PointOf(r[0]), kInsertLink, kEntries)) << "no pop-up menu";
    r = run.Go(2);
    ASSERT_EQ(r.size(), 2u) << qev.Log();
    EXPECT_EQ(BarLine(r[0], "TLTest"), "TLTest=Test Tools[&Echo,|,Zoom &In,Zoom,Zoom]") << r[0];

    // "Insert Duplicate" on "Echo": a copy of the command, first in "[Custom]", before it.
    ASSERT_TRUE(run.ChooseFromPopup(PointOf(r[1]), kInsertDuplicate, kEntries)) << "no pop-up menu";
    r = run.Go(2);
    ASSERT_EQ(r.size(), 2u) << qev.Log();
    EXPECT_EQ(BarLine(r[0], "TLTest"), "TLTest=Test Tools[&Echo,&Echo,|,Zoom &In,Zoom,Zoom]")
        << r[0];
    EXPECT_EQ(r[1], "Echo\t\t");

    // "Insert Drop Down..." on the menu bar's empty part: the drop-down editor, then a new
    // drop-down at the menu's end.
    ASSERT_TRUE(run.ChooseFromPopup({menuBar.center().x(), menuBar.center().y()}, kInsertDropDown,
                                    kEntries))
        << "no pop-up menu";
    r = run.Go(2);
    ASSERT_EQ(r.size(), 2u) << qev.Log();
    const std::string bars = r[0];
    EXPECT_EQ(BarLine(bars, "MNTestMenu"),
              "MNTestMenu=Test Menu[&File[&Echo,|,&Wave],&View[&Zoom[Zoom &In,Zoom &Out],|,&Echo],"
              "&Extra[]]")
        << bars;
    const qevtest::RunResult end = run.Finish();
    ASSERT_TRUE(end.finished);
    EXPECT_EQ(end.exitCode, 0) << end.err;
    EXPECT_NE(end.err.find("qev: dialog EditSubmenuForm \"Edit Drop Down Menu\"\n"),
              std::string::npos)
        << end.err;

    const std::string rcs = QevInstall::ReadFile(qev.UserFile("QEV.RCS"));
    qevtest::ExpectInOrder(
        rcs, {"TargetID='TLTest' RefID0='LKTLTestZoomBox'", "PLID='PLTestZoomBox'",
              "TargetID='TLTest' RefID0='LKTLTestEcho'",
              "TargetID='MNTestMenu' InsertType='After' RefID0='MNTestView'", "Caption='&Extra'"});
    EXPECT_EQ(BarsAfterRestart(), bars);
}

TEST_F(CustomizeDrag, ADropDownMovedAnItemTakenOutOfOneAndADoubleClickOpensTheEditorInstead) {
    qev.SetEnvironment("QEV_TEST_DIALOG_EditProcessLauncherForm",
                       "show Edit_Caption.currentText;click Button_Cancel");
    CustomizingRun run(display, qev,
                       {{InvokeDialog("LinkRect", {"MNTestMenu", "0"}),
                         InvokeDialog("LinkPoint", {"MNTestMenu", "1"})},
                        {InvokeDialog("BarsText"), InvokeDialog("LinkPoint", {"MNTestMenu", "1"})},
                        {InvokeDialog("LinkPoint", {"MNTestMenu", "1/1"}),
                         InvokeDialog("LinkRect", {"TLTest", "2"})},
                        {InvokeDialog("BarsText"), InvokeDialog("CommandRowPoint", {"Zoom Out"})},
                        {InvokeDialog("BarsText"), InvokeDialog("CloseDialog")}});
    ASSERT_TRUE(run.Started()) << qev.Log();

    // "View" carried onto the left part of "File": the whole drop-down moves first.
    std::vector<std::string> r = run.Go(2);
    ASSERT_EQ(r.size(), 2u) << qev.Log();
    const QRect file = RectOf(r[0]);
    const Point view = PointOf(r[1]);
    ASSERT_TRUE(!file.isEmpty() && view.Valid()) << r[0] << " " << r[1];
    run.Drag({view, {file.x() + 3, file.center().y()}});
    r = run.Go(2);
    ASSERT_EQ(r.size(), 2u) << qev.Log();
    EXPECT_EQ(BarLine(r[0], "MNTestMenu"),
              "MNTestMenu=Test Menu[&View[&Zoom[Zoom &In,Zoom &Out],|,&Echo],&File[&Echo,|,&Wave]]")
        << r[0];

    // A click on "File" opens its drop-down; "Wave" carried out of it to the tool bar's end.
    const Point fileNow = PointOf(r[1]);
    ASSERT_TRUE(fileNow.Valid()) << r[1];
    run.Click(fileNow);
    r = run.Go(2);
    ASSERT_EQ(r.size(), 2u) << qev.Log();
    const Point wave = PointOf(r[0]);
    const QRect zoom = RectOf(r[1]);
    ASSERT_TRUE(wave.Valid() && !zoom.isEmpty()) << "the drop-down did not open: " << r[0];
    run.Drag({wave, {zoom.right() - 4, zoom.center().y()}});
    r = run.Go(2);
    ASSERT_EQ(r.size(), 2u) << qev.Log();
    const std::string bars = r[0];
    EXPECT_EQ(BarLine(bars, "MNTestMenu"),
              "MNTestMenu=Test Menu[&View[&Zoom[Zoom &In,Zoom &Out],|,&Echo],&File[&Echo]]")
        << bars;
    EXPECT_EQ(BarLine(bars, "TLTest"), "TLTest=Test Tools[&Echo,|,Zoom &In,Zoom,&Wave]") << bars;

    // A double click on a command row opens the editor and drags nothing.
    const Point zoomOut = PointOf(r[1]);
    ASSERT_TRUE(zoomOut.Valid()) << r[1];
    run.Click(zoomOut, 2);
    r = run.Go(2);
    ASSERT_EQ(r.size(), 2u) << qev.Log();
    EXPECT_EQ(r[0], bars);
    const qevtest::RunResult end = run.Finish();
    ASSERT_TRUE(end.finished);
    EXPECT_EQ(end.exitCode, 0) << end.err;
    EXPECT_NE(end.err.find("qev: dialog EditProcessLauncherForm \"Edit Command\"\n"
                           "qev: Edit_Caption.currentText=Zoom &Out\n"),
              std::string::npos)
        << end.err;

    const std::string rcs = QevInstall::ReadFile(qev.UserFile("QEV.RCS"));
    qevtest::ExpectInOrder(rcs, {"TargetID='MNTestMenu'", "Tree MNTestView_User",
                                 "TargetID='MNTestMenu' DeleteID='MNTestView'",
                                 "TargetID='TLTest' InsertType='After' RefID0='LKTLTestZoomBox'",
                                 "Link LKTestWave_User PLID='PLTestWave'",
                                 "TargetID='MNTestFile' DeleteID='LKTestWave'"});
    EXPECT_EQ(BarsAfterRestart(), bars);
}

}  // namespace
