// The start page of the running program on a real X server: its links clicked with the pointer
// reach the workspace server, its most-recent links carry the server's answers, and it gives way
// to the first document and comes back after the last one closes. A link whose server is not
// installed, or would not start, says why nothing happens.
#include <functional>
#include <map>
#include <regex>

#include "QevRun.h"

namespace {

using qevtest::QevInstall;

// The defaults matter: looking up a name the log did not mention through the map's operator[]
// makes an entry with every flag false, so the visibility checks fail instead of passing on
// leftover values. x and y are used unchanged as the pointer target of a click.
struct WidgetLine {
    bool found = false, visible = false, enabled = false;
    std::string text;
    int x = 0, y = 0;
};

// Reads an integer field by pattern instead of parsing the line as JSON. The quotes around the key
// are part of the pattern, so "x" does not match inside a longer key. A missing field gives -1,
// which the callers' comparison with 1 turns into false. The key goes into the pattern unescaped
// and must hold no regex characters.
int Number(const std::string& line, const std::string& key) {
    std::smatch m;
    return std::regex_search(line, m, std::regex("\"" + key + "\":(-?[0-9]+)")) ? std::stoi(m[1])
                                                                                : -1;
}

// The widget lines of the n-th run of F5 (counting from 0), by name.
std::map<std::string, WidgetLine> WidgetsOfRun(const QevInstall& qev, std::size_t run,
                                               std::size_t perRun) {
    std::map<std::string, WidgetLine> widgets;
    std::vector<std::string> lines;
    for (const std::string& line : qev.LogLines())
        if (line.find("\"event\":\"widget\"") != std::string::npos) lines.push_back(line);
    if (lines.size() < (run + 1) * perRun) return widgets;
    for (std::size_t i = run * perRun; i < (run + 1) * perRun; ++i) {
        const std::string& line = lines[i];
        std::smatch m;
        // The match keeps iterators into the line, so it must search the stored string, which
        // outlives it, and not a temporary.
        std::regex_search(line, m, std::regex("\"name\":\"([^\"]*)\""));
        WidgetLine w;
        w.found = Number(line, "found") == 1;
        w.visible = Number(line, "visible") == 1;
        w.enabled = Number(line, "enabled") == 1;
        w.x = Number(line, "x");
        w.y = Number(line, "y");
        std::smatch t;
        if (std::regex_search(line, t, std::regex("\"text\":\"([^\"]*)\""))) w.text = t[1];
        // A name logged twice in one run overwrites its first entry and leaves the map smaller
        // than perRun, which the callers' size checks report.
        widgets[m[1]] = w;
    }
    return widgets;
}

// The length of this list is also the number of log lines expected for each F5, so a name added
// here changes how the log is cut into runs.
const std::vector<std::string> kNames{"WorkSpacePanel", "Label_DoOpen", "Image_MostRecent",
                                      "Label_RecentProject", "Label_RecentDocument"};

std::string Joined() {
    std::string s;
    for (const std::string& n : kNames) s += (s.empty() ? "" : ",") + n;
    return s;
}

std::string Shortcuts() {
    // The quote inside each value ends the command and opens Params; the outermost pair is not
    // part of the value. The second test writes the same kind of record out in full.
    const std::pair<const char*, std::string> keys[] = {
        {"F5", "TestServer:Widget' Params='Names=" + Joined()},
        {"F6", "Plenorin:CloseObject' Params='ObjectKind=All"},
    };
    return qevtest::KeyCommandRecords({std::begin(keys), std::end(keys)});
}

TEST(StartPage, LinksClickedReachTheWorkspaceServerAndThePageGivesWayToDocuments) {
    qevtest::VirtualDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
    QevInstall qev;
    qev.Install("good/TestServer.INS");
    qev.Write("TestServer.RCS",
              QevInstall::ReadFile(std::string(QEV_FIXTURES_DIR) + "/commands/TestServer.RCS"));
    qev.Write("FileExtensions.Txt", "[FileExtensions]\r\nDefault=TEXT\r\nTst=TESTDOC\r\n");
    qev.WriteUser("QEV.RCS", Shortcuts());
    // The environment must be complete before the program starts, because a process receives it at
    // its start. The captions checked below show only the last part of these paths: "1
    // /designs/Board.Prj" becomes "Board.Prj".
    qev.SetEnvironment("QEV_STANDIN_PLENORIN_RECENT_PROJECT", "1 /designs/Board.Prj");
    qev.SetEnvironment("QEV_STANDIN_PLENORIN_RECENT_DOCUMENT", "2 /designs/Sheet.Doc");
    const std::string document = qev.Root() + "/Note.tst";
    // The unnamed stream closes at the end of the statement, so the text is on disk before any
    // process opens the file.
    std::ofstream(document) << "note";
    qev.UseDisplay(display.Name());
    qevtest::DisplayedRun run(display, qev);
    ASSERT_TRUE(run.Started()) << "no window of the program\n" << qev.Log();
    const std::string& window = run.Window();

    // The log keeps the answers to earlier presses, so this count selects the run that belongs to
    // the latest one. Without it the second call would return the first answer at once and miss
    // that the page is hidden.
    std::size_t runs = 0;
    const auto widgets = [&] {
        display.Xdotool({"key", "F5"});
        std::map<std::string, WidgetLine> w;
        for (int waited = 0; waited < 10000 && w.empty(); waited += 20) {
            w = WidgetsOfRun(qev, runs, kNames.size());
            if (w.empty()) QThread::msleep(20);
        }
        ++runs;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this lambda
        // returns the map.
        EXPECT_EQ(w.size(), kNames.size()) << "run " << runs << " of F5";
        return w;
    };

    // The page asks the workspace server for both most-recent captions and shows them.
    ASSERT_TRUE(qev.WaitForLog("ObjectKind=RecentProject|Index=1")) << qev.Log();
    std::map<std::string, WidgetLine> page = widgets();
    // Checked before any lookup by name, since operator[] adds missing names and would hide a
    // short answer.
    ASSERT_EQ(page.size(), kNames.size()) << qev.Log();
    EXPECT_TRUE(page["WorkSpacePanel"].visible);
    EXPECT_EQ(page["Label_RecentProject"].text, "Most recent project - Board.Prj");
    EXPECT_EQ(page["Label_RecentDocument"].text, "Most recent document - Sheet.Doc");
    EXPECT_TRUE(page["Image_MostRecent"].visible);

    struct Click {
        const char* widget;
        const char* parameters;
        int size;
    };
    // The image beside the two recent links is expected to open the project, not the document. The
    // positions come from the single F5 answer above, so the page must not move between these
    // clicks.
    for (const Click& c : {Click{"Label_DoOpen", "", 256},
                           Click{"Image_MostRecent", "ObjectKind=RecentProject|Index=1", 0},
                           Click{"Label_RecentDocument", "ObjectKind=RecentDocument|Index=1", 0}}) {
        SCOPED_TRACE(c.widget);
        const WidgetLine& w = page[c.widget];
        ASSERT_TRUE(w.visible && w.enabled);
        display.Xdotool({"mousemove", std::to_string(w.x), std::to_string(w.y), "click", "1"});
        // The process name is part of the text because the page's caption queries have already
        // logged the same ObjectKind and Index; the parameters alone would match before any click.
        const std::string call = "\"process\":\"OpenObject\",\"parameters\":\"" +
                                 std::string(c.parameters) +
                                 "\",\"size\":" + std::to_string(c.size);
        EXPECT_TRUE(qev.WaitForLog(call, 10000)) << call << "\n" << qev.Log();
    }

    // A document hides the page; closing the last one brings it back.
    QProcess second;
    // The document is handed to a second process while the first keeps running, and the widgets
    // are then read from the first one's window.
    qev.Start(second, {document});
    ASSERT_TRUE(qev.WaitForLog("\"event\":\"document.shown\"")) << qev.Log();
    second.waitForFinished(10000);
    // Keys go to the window that has the focus, so the first window must have it back before F5
    // and F6 are pressed.
    display.Xdotool({"windowfocus", "--sync", window});
    EXPECT_FALSE(widgets()["WorkSpacePanel"].visible) << qev.Log();
    display.Xdotool({"key", "F6"});
    // The destroyed document is waited for before F5 is pressed again; otherwise the page could be
    // read while the document still hides it.
    ASSERT_TRUE(qev.WaitForLog("\"event\":\"document.destroy\"")) << qev.Log();
    EXPECT_TRUE(widgets()["WorkSpacePanel"].visible) << qev.Log();

    const qevtest::RunResult r = run.Quit();
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

// The search resumes one character after each hit, so overlapping hits count too: "aa" occurs
// twice in "aaa". An empty part would count the length of the text plus one.
std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(StartPage, LinksWhoseServerDoesNotRunSayWhy) {
    const std::string notInstalled =
        "[Veltrana Error] Help cannot be shown: the help server Quillar is not installed.";
    const std::string helpBroken =
        "[Veltrana Error] Help cannot be shown: the help server Quillar could not be started.";
    // setUp changes the installation after the good files are in place and before the program
    // starts. A count of 0 in said means that the message must not appear.
    struct Case {
        const char* what;
        std::function<void(QevInstall&)> setUp;
        std::vector<std::string> clicks;
        std::vector<std::pair<std::string, std::size_t>> said;  // each message, times said
    };
    const Case cases[] = {
        {"no help server",
         [](QevInstall&) {},
         {"Label_OnlineHelp", "Image_BubbleHelp", "Label_BubbleHelp", "Label_NewProejct_PCB"},
         {{notInstalled, 3},
          {"[Veltrana Error] A new PcbProject cannot be created: no installed server makes "
           "documents of the kind PcbProject.",
           1}}},
        {"a help server whose library does not load",
         [](QevInstall& qev) {
             // This record makes the server count as installed, while the text file written as its
             // library cannot be loaded. The case therefore expects the "could not be started"
             // message three times and "not installed" not once.
             qev.Write("Quillar.INS",
                       "'Veltrana Install File'\r\n'Quillar'\r\nEditorName 'Quillar'\r\n"
                       "EditorExePath 'Quillar.so'\r\n");
             qev.Write("Quillar.so", "this is not a shared library");
         },
         {"Label_OnlineHelp", "Image_DoOnlineHelp", "Label_BubbleHelp"},
         {{helpBroken, 3}, {notInstalled, 0}}},
        {"a workspace server whose library does not load",
         [](QevInstall& qev) { qev.Write("Plenorin.so", "this is not a shared library"); },
         {"Label_DoOpen", "Image_DoOpen"},
         {{"[Veltrana Error] The project or document cannot be opened: the workspace server "
           "Plenorin could not be started.",
           2}}},
    };
    // Each case gets its own display, installation and process, so log lines and messages counted
    // for one case cannot come from another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qevtest::VirtualDisplay display;
        ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
        QevInstall qev;
        qev.Install("good/TestServer.INS");
        qev.Write("TestServer.RCS",
                  QevInstall::ReadFile(std::string(QEV_FIXTURES_DIR) + "/commands/TestServer.RCS"));
        std::string names;
        for (const std::string& n : c.clicks) names += (names.empty() ? "" : ",") + n;
        // F5 asks only for the widgets this case clicks, so one run is as many lines as there are
        // clicks.
        qev.WriteUser("QEV.RCS", "PL _User1 Command='TestServer:Widget' Params='Names=" + names +
                                     "' Caption='Key 1' Shortcut1='F5' \r\nEnd\r\n"
                                     "Insertion _UserI1 TargetID='HKDefault' InsertType='After' "
                                     "RefID0='HKExit' \r\n    Link LK_User1 PLID='_User1' "
                                     "\r\n    End\r\nEnd\r\n");
        c.setUp(qev);
        qev.UseDisplay(display.Name());
        QProcess p;
        qev.Start(p, {});
        // Without the workspace server no module logs its first idle: the window is waited for.
        const std::string window = qevtest::ProgramWindow(display, p);
        // The text after the assertion is evaluated only when it fails, so reading standard error
        // here does not take away messages that are counted at the end.
        ASSERT_FALSE(window.empty()) << "no window of the program\n"
                                     << qev.Log() << p.readAllStandardError().toStdString();
        display.Xdotool({"windowfocus", "--sync", window});
        std::map<std::string, WidgetLine> page;
        // A key pressed before the window is ready can be lost, so F5 is repeated up to five times
        // with two seconds for each. Further presses do no harm, as the first complete run is the
        // one read.
        for (int tries = 0; tries < 5 && page.size() < c.clicks.size(); ++tries) {
            display.Xdotool({"key", "F5"});
            for (int waited = 0; waited < 2000 && page.size() < c.clicks.size(); waited += 20) {
                page = WidgetsOfRun(qev, 0, c.clicks.size());
                if (page.size() < c.clicks.size()) QThread::msleep(20);
            }
        }
        ASSERT_EQ(page.size(), c.clicks.size()) << qev.Log();
        for (const std::string& name : c.clicks) {
            const WidgetLine& w = page[name];
            ASSERT_TRUE(w.visible && w.enabled) << name;
            display.Xdotool({"mousemove", std::to_string(w.x), std::to_string(w.y), "click", "1"});
            // The expected messages go to standard error and not to the log, so there is no log
            // line to wait for; the pause gives each click time to be handled before the next one
            // or the termination.
            QThread::msleep(300);
        }
        p.terminate();
        const qevtest::RunResult r = QevInstall::Finish(p, 20000);
        EXPECT_TRUE(r.finished);
        // The counts are exact: a link that stays silent fails the case, and so does one that
        // speaks twice.
        for (const auto& [message, times] : c.said)
            EXPECT_EQ(Occurrences(r.err, message), times) << message << "\n" << r.err;
    }
}

}  // namespace
