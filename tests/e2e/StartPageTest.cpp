// The start page of the running program on a real X server: its links clicked with the pointer
// reach the workspace server, its most-recent links carry the server's answers, and it gives way
// to the first document and comes back after the last one closes.
#include <map>
#include <regex>

#include "QevRun.h"

namespace {

using qevtest::QevInstall;

struct WidgetLine {
    bool found = false, visible = false, enabled = false;
    std::string text;
    int x = 0, y = 0;
};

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
        std::regex_search(line, m, std::regex("\"name\":\"([^\"]*)\""));
        WidgetLine w;
        w.found = Number(line, "found") == 1;
        w.visible = Number(line, "visible") == 1;
        w.enabled = Number(line, "enabled") == 1;
        w.x = Number(line, "x");
        w.y = Number(line, "y");
        std::smatch t;
        if (std::regex_search(line, t, std::regex("\"text\":\"([^\"]*)\""))) w.text = t[1];
        widgets[m[1]] = w;
    }
    return widgets;
}

const std::vector<std::string> kNames{"WorkSpacePanel", "Label_DoOpen", "Image_MostRecent",
                                      "Label_RecentProject", "Label_RecentDocument"};

std::string Joined() {
    std::string s;
    for (const std::string& n : kNames) s += (s.empty() ? "" : ",") + n;
    return s;
}

std::string Shortcuts() {
    const std::pair<const char*, std::string> keys[] = {
        {"F5", "TestServer:Widget' Params='Names=" + Joined()},
        {"F6", "Plenorin:CloseObject' Params='ObjectKind=All"},
    };
    std::string rcs;
    int n = 0;
    for (const auto& [key, command] : keys) {
        const std::string id = std::to_string(++n);
        rcs += "PL _User" + id + " Command='" + command + "' Caption='Key " + id + "' Shortcut1='" +
               key + "' \r\nEnd\r\n";
        // On the default shortcuts and on those of the test documents' kind.
        for (const auto& [tree, after] :
             {std::pair{"HKDefault", "HKExit"}, {"HKTest", "HKTestEcho"}})
            rcs += "Insertion _UserI" + id + tree + " TargetID='" + tree +
                   "' InsertType='After' RefID0='" + after + "' \r\n    Link LK_User" + id + tree +
                   " PLID='_User" + id + "' \r\n    End\r\nEnd\r\n";
    }
    return rcs;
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
    qev.SetEnvironment("QEV_STANDIN_PLENORIN_RECENT_PROJECT", "1 /designs/Board.Prj");
    qev.SetEnvironment("QEV_STANDIN_PLENORIN_RECENT_DOCUMENT", "2 /designs/Sheet.Doc");
    const std::string document = qev.Root() + "/Note.tst";
    std::ofstream(document) << "note";
    qev.UseDisplay(display.Name());
    QProcess p;
    qev.Start(p, {});
    ASSERT_TRUE(qev.WaitForLog("\"event\":\"idle\"")) << qev.Log();
    const std::string window = qevtest::ProgramWindow(display, p);
    ASSERT_FALSE(window.empty()) << "no window of the program";
    display.Xdotool({"windowfocus", "--sync", window});

    std::size_t runs = 0;
    const auto widgets = [&] {
        display.Xdotool({"key", "F5"});
        std::map<std::string, WidgetLine> w;
        for (int waited = 0; waited < 10000 && w.empty(); waited += 20) {
            w = WidgetsOfRun(qev, runs, kNames.size());
            if (w.empty()) QThread::msleep(20);
        }
        ++runs;
        EXPECT_EQ(w.size(), kNames.size()) << "run " << runs << " of F5";
        return w;
    };

    // The page asks the workspace server for both most-recent captions and shows them.
    ASSERT_TRUE(qev.WaitForLog("ObjectKind=RecentProject|Index=1")) << qev.Log();
    std::map<std::string, WidgetLine> page = widgets();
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
    for (const Click& c : {Click{"Label_DoOpen", "", 256},
                           Click{"Image_MostRecent", "ObjectKind=RecentProject|Index=1", 0},
                           Click{"Label_RecentDocument", "ObjectKind=RecentDocument|Index=1", 0}}) {
        SCOPED_TRACE(c.widget);
        const WidgetLine& w = page[c.widget];
        ASSERT_TRUE(w.visible && w.enabled);
        display.Xdotool({"mousemove", std::to_string(w.x), std::to_string(w.y), "click", "1"});
        const std::string call = "\"process\":\"OpenObject\",\"parameters\":\"" +
                                 std::string(c.parameters) +
                                 "\",\"size\":" + std::to_string(c.size);
        EXPECT_TRUE(qev.WaitForLog(call, 10000)) << call << "\n" << qev.Log();
    }

    // A document hides the page; closing the last one brings it back.
    QProcess second;
    qev.Start(second, {document});
    ASSERT_TRUE(qev.WaitForLog("\"event\":\"document.shown\"")) << qev.Log();
    second.waitForFinished(10000);
    display.Xdotool({"windowfocus", "--sync", window});
    EXPECT_FALSE(widgets()["WorkSpacePanel"].visible) << qev.Log();
    display.Xdotool({"key", "F6"});
    ASSERT_TRUE(qev.WaitForLog("\"event\":\"document.destroy\"")) << qev.Log();
    EXPECT_TRUE(widgets()["WorkSpacePanel"].visible) << qev.Log();

    p.terminate();
    const qevtest::RunResult r = QevInstall::Finish(p, 20000);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

}  // namespace
