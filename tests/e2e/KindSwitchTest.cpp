// One window showing documents of two kinds, switched by the user's own key: each kind's tool bar
// shows while a document of that kind is in front and comes back when the user returns to it,
// also after a restart. The test server's "Bars" tells which bar windows show.
#include "QevRun.h"

#include <set>

namespace {

using qevtest::QevInstall;

// Each kind has a tool bar of its own; both share a shortcut table with F5 (the test server
// logs the bars shown) and F6 (the next document view).
const char* const kResources =
    "PL _User1 Command='TestServer:Echo' Params='Text=doc' Caption='Doc tool' \r\n"
    "End\r\n"
    "PL _User2 Command='TestServer:Echo' Params='Text=sheet' Caption='Sheet tool' \r\n"
    "End\r\n"
    "PL _User3 Command='TestServer:Bars' Caption='Bars' Shortcut1='F5' \r\n"
    "End\r\n"
    "PL _User4 Command='Client:SwitchViews' Params='ViewKind=Editor|Direction=Forward' "
    "Caption='Next' Shortcut1='F6' \r\n"
    "End\r\n"
    "Tree TLTest Caption='Doc Tools' TopLevel='True' \r\n"
    "    Link LK_User1 PLID='_User1' \r\n"
    "    End\r\n"
    "End\r\n"
    "Tree TLSheet Caption='Sheet Tools' TopLevel='True' \r\n"
    "    Link LK_User2 PLID='_User2' \r\n"
    "    End\r\n"
    "End\r\n"
    "Tree HKKinds Caption='Kind Shortcuts' TopLevel='True' \r\n"
    "    Link LK_User3 PLID='_User3' \r\n"
    "    End\r\n"
    "    Link LK_User4 PLID='_User4' \r\n"
    "    End\r\n"
    "End\r\n";

// Takes a quoted value out of a log line: key "name" in "name":"TLTest" gives TLTest. A missing
// key or an unquoted value gives an empty string. The value ends at the next quote and escapes are
// not undone, so this suits plain names.
std::string TextOf(const std::string& line, const std::string& key) {
    const std::string k = "\"" + key + "\":\"";
    const std::size_t at = line.find(k);
    if (at == std::string::npos) return {};
    const std::size_t from = at + k.size();
    return line.substr(from, line.find('"', from) - from);
}

// One installation and one log serve both runs of the program in a test. Counting therefore
// filters on the current process, and a restart is Quit followed by Start on the same members.
class KindSwitch : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
        qev.Install("good/TestKinds.INS", "TestServer.INS");
        qev.Write("FileExtensions.Txt",
                  "[FileExtensions]\r\nDefault=TEXT\r\nTst=TESTDOC\r\nTsh=TESTSHEET\r\n");
        std::filesystem::create_directories(qev.Root() + "/docs");
        std::ofstream(qev.Root() + "/docs/Note.tst") << "note";
        std::ofstream(qev.Root() + "/docs/Plan.tsh") << "plan";
        qev.WriteUser("QEV.RCS", kResources);
        // Start passes its documents as relative paths, which resolve against this folder.
        qev.SetWorkingDirectory(qev.Root());
        qev.UseDisplay(display.Name());
    }

    bool Start() {
        qev.Start(p, {"docs/Note.tst", "docs/Plan.tsh"});
        if (!qev.WaitForLog(QevInstall::Of(p))) return false;
        // Both documents must be attached before F6 has another view to switch to. Running out of
        // time is not reported here; the test's own checks then fail.
        for (int waited = 0; waited < 20000 && TabCount() < 2; waited += 50) QThread::msleep(50);
        window = qevtest::ProgramWindow(display, p);
        if (window.empty()) return false;
        // The keys sent later name no window, so they reach whichever has the focus.
        display.Xdotool({"windowfocus", "--sync", window});
        QThread::msleep(300);
        return true;
    }
    qevtest::RunResult Quit() {
        p.terminate();
        return QevInstall::Finish(p, 20000);
    }
    // Counts attach events, not views open now: a view that closes does not lower the number, so
    // it serves for start-up.
    int TabCount() const {
        int n = 0;
        for (const std::string& line : qev.LogLines())
            n += line.find(QevInstall::Of(p)) != std::string::npos &&
                 line.find("\"event\":\"view.attach\"") != std::string::npos;
        return n;
    }
    int Count(const std::string& event) const {
        int n = 0;
        for (const std::string& line : qev.LogLines())
            n +=
                line.find(QevInstall::Of(p)) != std::string::npos && TextOf(line, "event") == event;
        return n;
    }
    // The tool bars of the two kinds shown now (F5 asks the test server).
    std::set<std::string> KindBars() {
        // Answers to earlier F5 presses stay in the log, so the wait is for one more "bars.done"
        // than before the key. If none comes within the time, the previous answer is returned.
        const int before = Count("bars.done");
        display.Xdotool({"key", "F5"});
        for (int waited = 0; waited < 10000 && Count("bars.done") == before; waited += 20)
            QThread::msleep(20);
        // Bars collect in current until "bars.done" completes the answer and moves them to shown;
        // each later answer replaces the one before. TLTest, done, TLSheet, done thus yields just
        // TLSheet.
        std::set<std::string> shown, current;
        for (const std::string& line : qev.LogLines()) {
            if (line.find(QevInstall::Of(p)) == std::string::npos) continue;
            const std::string event = TextOf(line, "event");
            if (event == "bars.done") {
                shown = current;
                current.clear();
            } else if (event == "bar") {
                const std::string name = TextOf(line, "name");
                if (name == "TLTest" || name == "TLSheet") current.insert(name);
            }
        }
        return shown;
    }
    // No log line is awaited here; the pause gives the switch time to finish before the next F5.
    void NextView() {
        display.Xdotool({"key", "F6"});
        QThread::msleep(400);
    }

    // Members are destroyed in reverse order, so the display outlives the process that draws on
    // it.
    qevtest::VirtualDisplay display;
    QevInstall qev;
    QProcess p;
    std::string window;
};

TEST_F(KindSwitch, EachKindsToolBarShowsAgainWhenItsDocumentComesBackAlsoAfterARestart) {
    ASSERT_TRUE(Start()) << qev.Log();
    // Which document comes to the front first is left open: the test asks for exactly one bar,
    // then for the other one after a switch.
    const std::set<std::string> first = KindBars();
    ASSERT_EQ(first.size(), 1u) << qev.Log();
    NextView();
    const std::set<std::string> second = KindBars();
    ASSERT_EQ(second.size(), 1u) << qev.Log();
    EXPECT_NE(*first.begin(), *second.begin()) << "the other kind's tool bar alone";
    NextView();
    EXPECT_EQ(KindBars(), first) << "back to the first kind, its tool bar shows again";
    NextView();
    EXPECT_EQ(KindBars(), second);
    const qevtest::RunResult r = Quit();
    EXPECT_EQ(r.exitCode, 0) << r.err;

    // The layout kept both tool bars active.
    const std::string tlt = QevInstall::ReadFile(qev.UserFile("UserTools.TLT"));
    // At most one of these bars was showing at the end, yet both records must say active: being
    // hidden for the other kind must not be saved as switched off. A record runs from its BarName
    // to the next "End".
    for (const char* name : {"TLTest", "TLSheet"}) {
        SCOPED_TRACE(name);
        const std::size_t at = tlt.find(std::string("BarName='") + name + "'");
        ASSERT_NE(at, std::string::npos) << tlt;
        const std::string record = tlt.substr(at, tlt.find("End", at) - at);
        EXPECT_NE(record.find("BarActive=True"), std::string::npos) << record;
    }

    // This run reads the layout just saved. Its bars are compared with each other, not with the
    // first run's, so the front document may differ after the restart.
    ASSERT_TRUE(Start()) << qev.Log();
    const std::set<std::string> again = KindBars();
    ASSERT_EQ(again.size(), 1u) << qev.Log();
    NextView();
    const std::set<std::string> other = KindBars();
    ASSERT_EQ(other.size(), 1u) << qev.Log();
    EXPECT_NE(*again.begin(), *other.begin());
    const qevtest::RunResult r2 = Quit();
    EXPECT_EQ(r2.exitCode, 0) << r2.err;
}

}  // namespace
