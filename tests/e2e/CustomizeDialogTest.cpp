// The customisation dialog on a window of the test server's kind, driven through the test
// server's "Invoke" process: the gestures change the live bars, the user's records reach QEV.RCS
// in the order made, and the next run shows the same bars until the bars are restored.
#include "CustomizeRun.h"

namespace {

using qevtest::QevInstall;

// The string returned is one entry of a step list and does nothing by itself; the dialog's method
// is called only once RunSteps hands the list to the program.
std::string Invoke(const std::string& method, const std::vector<std::string>& args = {}) {
    return qevtest::InvokeDialog(method, args);
}

// Read from the log after a run. The second run of a test is expected to give just its own
// answers, so take what you need from a run's results before starting the next.
std::vector<std::string> Results(const QevInstall& qev) { return qevtest::InvokeResults(qev); }

// Each test gets its own installation, while the runs inside one test share it. That is how a
// second run finds the QEV.RCS and QEV.RAF the first one left.
class CustomizeDialog : public ::testing::Test {
protected:
    void SetUp() override { qevtest::InstallTestKind(qev); }
    // The step lists hold no command that first opens the dialog and none that quits the program;
    // both are left to RunCustomizing.
    qevtest::RunResult RunSteps(std::vector<std::string> steps) {
        return qevtest::RunCustomizing(qev, steps);
    }
    QevInstall qev;
};

// A bar reads as name, caption and its items in brackets, with "|" for a separator. The closing
// bracket is part of the text, so a bar with one item more or less no longer matches.
const char* kInstalledTools = "TLTest=Test Tools[&Echo,|,Zoom &In,Zoom]";

TEST_F(CustomizeDialog, GesturesAreKeptInTheUsersFileAndRestoreGivesTheInstalledBarsBack) {
    // Each step leaves one answer, in the order given here, and the indices into r1 below rely on
    // that. Adding or moving a step shifts them.
    const qevtest::RunResult first = RunSteps({
        Invoke("BarsText"),
        Invoke("DropCommand", {"Wave", "TLTest", "1"}),
        Invoke("RenameBar", {"MNTestMenu", "My Menu"}),
        Invoke("SetShortcut", {"Zoom Out", "1", "Ctrl+Shift+O"}),
        Invoke("SetShortcut", {"Wave", "1", "Ctrl+E"}),  // Echo has it
        Invoke("NewBar"),
        Invoke("DropCommand", {"Echo", "TLUserToolbar", "0"}),
        Invoke("NewBar"),
        Invoke("DeleteBar", {"TLUserToolbar1"}),
        Invoke("BarsText"),
        Invoke("CloseDialog"),
    });
    ASSERT_TRUE(first.finished);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::vector<std::string> r1 = Results(qev);
    // Stops the test here on a wrong count, since the lines below index up to r1[10].
    ASSERT_EQ(r1.size(), 11u) << qev.Log();
    // While customising the shortcut table shows as a bar too.
    EXPECT_NE(r1[0].find(kInstalledTools), std::string::npos) << r1[0];
    EXPECT_NE(r1[0].find("HKTest=Test Shortcuts["), std::string::npos) << r1[0];
    EXPECT_EQ(r1[1], "Added");
    EXPECT_EQ(r1[2], "Renamed");
    EXPECT_EQ(r1[3], "Stored");
    // A refused shortcut answers with the message itself instead of "Stored", and the first holder
    // keeps the key.
    EXPECT_EQ(r1[4], "The shortcut Ctrl+E is already used by the command \"Echo\".");
    EXPECT_EQ(r1[5], "TLUserToolbar");
    EXPECT_EQ(r1[6], "Added");
    // The first new bar still exists, so the second gets the same name with a 1 added.
    EXPECT_EQ(r1[7], "TLUserToolbar1");
    EXPECT_EQ(r1[8], "Deleted");
    // Kept whole, to be compared with what the next run shows before it changes anything.
    const std::string bars = r1[9];
    // Positions count from 0: Wave dropped at 1 lands after Echo at 0 and pushes the separator to
    // 2.
    EXPECT_NE(bars.find("TLTest=Test Tools[&Echo,&Wave,|,Zoom &In,Zoom]"), std::string::npos)
        << bars;
    EXPECT_NE(bars.find("MNTestMenu=My Menu[&File["), std::string::npos) << bars;
    EXPECT_NE(bars.find("TLUserToolbar=New ToolBar[&Echo]"), std::string::npos) << bars;
    EXPECT_EQ(bars.find("TLUserToolbar1"), std::string::npos) << bars;
    EXPECT_EQ(r1[10], "Closed");
    EXPECT_NE(first.err.find("already used by the command"), std::string::npos);

    // The user's records, in the order made; the deleted bar left nothing behind.
    const std::string rcs = QevInstall::ReadFile(qev.UserFile("QEV.RCS"));
    const std::size_t insertion = rcs.find("Insertion _User");
    const std::size_t rename = rcs.find("TargetID='MNTestMenu' Field0='Caption' Value0='My Menu'");
    const std::size_t shortcut =
        rcs.find("TargetID='PLTestZoomOut' Field0='Shortcut1' Value0='Ctrl+Shift+O'");
    // These must stop the test before the order is compared: npos is the largest size_t, so a
    // missing later record would pass EXPECT_LT.
    ASSERT_NE(insertion, std::string::npos) << rcs;
    ASSERT_NE(rename, std::string::npos) << rcs;
    ASSERT_NE(shortcut, std::string::npos) << rcs;
    EXPECT_LT(insertion, rename);
    EXPECT_LT(rename, shortcut);
    EXPECT_NE(rcs.find("TargetID='TLTest' RefID0='SPTLTest1'"), std::string::npos) << rcs;
    EXPECT_NE(rcs.find("Tree TLUserToolbar Caption='New ToolBar' TopLevel='True' "),
              std::string::npos)
        << rcs;
    EXPECT_EQ(rcs.find("TLUserToolbar1"), std::string::npos) << rcs;
    // The refused shortcut must not have been recorded for Wave either.
    EXPECT_EQ(rcs.find("PLTestWave' Field0='Shortcut1'"), std::string::npos) << rcs;
    const std::string raf = QevInstall::ReadFile(qev.UserFile("QEV.RAF"));
    EXPECT_NE(raf.find("'TLUserToolbar' Toolbar"), std::string::npos) << raf;

    // The next run shows the same bars; Restore brings the installed ones back, and the program
    // ending with the dialog open still ends customising and keeps that.
    const qevtest::RunResult second = RunSteps({
        Invoke("BarsText"),
        Invoke("RestoreBar", {"TLTest"}),
        Invoke("RestoreBar", {"MNTestMenu"}),
        Invoke("RestoreBar", {"TLTest"}),
        Invoke("BarsText"),
    });
    ASSERT_TRUE(second.finished);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const std::vector<std::string> r2 = Results(qev);
    ASSERT_EQ(r2.size(), 5u) << qev.Log();
    EXPECT_EQ(r2[0], bars);
    EXPECT_EQ(r2[1], "Restored");
    EXPECT_EQ(r2[2], "Restored");
    // The first restore of TLTest already took away its changes, so the same request again finds
    // none.
    EXPECT_EQ(r2[3], "Nothing to restore");
    EXPECT_NE(r2[4].find(kInstalledTools), std::string::npos) << r2[4];
    EXPECT_NE(r2[4].find("MNTestMenu=Test Menu[&File["), std::string::npos) << r2[4];
    // A bar the user made has no installed form; restoring the other two leaves it alone.
    EXPECT_NE(r2[4].find("TLUserToolbar=New ToolBar[&Echo]"), std::string::npos) << r2[4];
    const std::string restored = QevInstall::ReadFile(qev.UserFile("QEV.RCS"));
    // Restoring removes the user's records for the bar rather than adding ones that undo them.
    EXPECT_EQ(restored.find("TargetID='TLTest'"), std::string::npos) << restored;
    EXPECT_EQ(restored.find("TargetID='MNTestMenu'"), std::string::npos) << restored;
    EXPECT_NE(restored.find("Tree TLUserToolbar "), std::string::npos) << restored;
}

TEST_F(CustomizeDialog, TheCommandsPageListsByCategoryAndFilter) {
    struct Case {
        std::string category, filter, rows;
    };
    // A row is the caption and two shortcut columns, parted by tabs, with a newline between rows
    // but none after the last. The filter ignores case ("z" finds "Zoom"), and a star stands for
    // any text ("*ave" finds "Wave").
    const std::vector<Case> cases{
        {"Zoom", "", "Zoom In\tCtrl+Shift+I\t\nZoom Out\t\t"},
        {"[All]", "z", "Zoom Out\t\t\nZoom In\tCtrl+Shift+I\t\nZoom\t\t"},
        {"[All]", "*ave", "Wave\t\tCtrl+W"},
        {"Test Tools", "e", "Echo\tCtrl+E\t"},
        {"File", "nothing", ""},
    };
    std::vector<std::string> steps{Invoke("Categories")};
    for (const Case& c : cases) steps.push_back(Invoke("Commands", {c.category, c.filter}));
    steps.push_back(Invoke("CloseDialog"));
    const qevtest::RunResult r = RunSteps(steps);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> results = Results(qev);
    // One answer for Categories, one for each case and one for CloseDialog: 5 cases make 7. Case i
    // is therefore answered at i + 1.
    ASSERT_EQ(results.size(), cases.size() + 2) << qev.Log();
    EXPECT_EQ(results[0], "[Default Bars]\n[All]\nFile\nTest Shortcuts\nTest Tools\nView\nZoom");
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(results[i + 1], cases[i].rows) << cases[i].category << " " << cases[i].filter;
}

TEST_F(CustomizeDialog, EscapeAndTheProgramEndingBothLeaveCustomising) {
    // Which bar windows show, between one "bars.done" and the next.
    const auto shownBars = [this] {
        // Starts with one empty block so that back() is valid before the first "bars.done". Two
        // Bars steps end with three blocks, the last one open for bars that never came.
        std::vector<std::vector<std::string>> blocks(1);
        for (const std::string& line : qev.LogLines()) {
            if (line.find("\"event\":\"bars.done\"") != std::string::npos) blocks.emplace_back();
            // The closing quote and comma keep "bars.done" from matching as a bar.
            const std::size_t at = line.find("\"event\":\"bar\",");
            if (at == std::string::npos) continue;
            // 8 is the length of the searched text, so name points at the first character of the
            // bar's name.
            const std::size_t name = line.find("\"name\":\"") + 8;
            blocks.back().push_back(line.substr(name, line.find('"', name) - name));
        }
        return blocks;
    };
    // Once reject has closed the dialog, it must be opened again before Categories can be invoked.
    // No step closes it after that, so the program ends with it open.
    const qevtest::RunResult r = RunSteps({
        "-RTestServer:Bars",
        Invoke("reject"),  // what Escape does
        "-RTestServer:Bars",
        "-RClient:CustomizeResources",
        Invoke("Categories"),
    });
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const auto blocks = shownBars();
    ASSERT_GE(blocks.size(), 2u) << qev.Log();
    const auto has = [](const std::vector<std::string>& names, const char* name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    // The shortcut table shows as a bar only while customising.
    EXPECT_TRUE(has(blocks[0], "HKTest")) << qev.Log();
    EXPECT_TRUE(has(blocks[0], "TLTest"));
    EXPECT_FALSE(has(blocks[1], "HKTest"));
    EXPECT_TRUE(has(blocks[1], "TLTest"));
    // The dialog can be opened again, and ending the program with it open ends cleanly.
    const std::vector<std::string> results = Results(qev);
    // Only the two Invoke steps answer: reject at 0 and Categories, from the reopened dialog, at
    // 1.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_NE(results[1].find("[All]"), std::string::npos);
    EXPECT_EQ(r.err.find("Please close the customization dialog"), std::string::npos) << r.err;
}

}  // namespace
