// Topic maps: how lines are read, how topics are found, and where redirects lead.
#include <gtest/gtest.h>

#include <fstream>

#include "support/HelpFolder.h"
#include "rtl/help/HelpTopics.h"
#include "rtl/PathParts.h"

namespace qevtest {
namespace {

using qev::HelpIdMap;

struct MapCase {
    const char* text;
    const char* topic;
    bool found;
    bool redirect;
    int value;
};

TEST(HelpTopicMap, LinesAreReadAsTopicSignValue) {
    const MapCase cases[] = {
        {"Dlg_A=12", "dlg_a", true, false, 12},                  // topics ignore case
        {"Dlg_B =5", "Dlg_B", false, false, 0},                  // the topic is not trimmed
        {"Dlg_B =5", "Dlg_B ", true, false, 5},                  //
        {"Dlg_C=abc", "Dlg_C", true, false, 0},                  // not a number: no topic
        {"Dlg_N=-1", "Dlg_N", true, false, 0},                   // never taken for a redirect
        {"Dlg_D=12\r\nDlg_E=13\r\n", "Dlg_D", true, false, 12},  // CR LF
        {"Dlg_D=12\rDlg_E=13\r", "Dlg_E", true, false, 13},      // CR alone
        {"noequals\nDlg_F=7", "noequals", false, false, 0},
        {"Dlg_F=7\nnoequals", "Dlg_F", true, false, 7},
        {"a=b=3", "a", true, false, 0},  // only the first sign splits
        {"Dlg_R=x,Srv:Proc", "Dlg_R", true, true, 0},
        {"Dlg_Q=1,A:B\nDlg_R=2,C:D,E", "Dlg_R", true, true, 1},
        {"Dlg_T=3\ndlg_t=4", "DLG_T", true, false, 3},  // of two entries, the first counts
        {"", "x", false, false, 0},
    };
    for (const MapCase& c : cases) {
        HelpIdMap map;
        qev::ParseHelpIdMap(c.text, map);
        const qev::HelpTopicEntry* e = map.Find(c.topic);
        ASSERT_EQ(e != nullptr, c.found) << c.text << " / " << c.topic;
        if (!e) continue;
        EXPECT_EQ(e->redirect, c.redirect) << c.text;
        EXPECT_EQ(e->value, c.value) << c.text;
    }
    HelpIdMap map;
    qev::ParseHelpIdMap("Dlg_Q=1,A:B\nDlg_R=2,C:D,E", map);
    EXPECT_EQ(map.redirects, (std::vector<std::string>{"A:B", "C:D,E"}));
}

TEST(HelpTopicMap, FilesOfTheHelpFolderAreFoundIgnoringCaseAndNeverOutsideIt) {
    HelpFolder help;
    const std::string program = help.Program();
    EXPECT_EQ(qev::HelpFolderFile(program, "testserver.hlp"), help.File("TestServer.HLP"));
    EXPECT_EQ(qev::HelpFolderFile(program, "Missing.hlp"), help.File("Missing.hlp"));
    // Only the name part of a name counts.
    EXPECT_EQ(qev::HelpFolderFile(program, "../../etc/QEV.HLP"), help.File("QEV.hlp"));
    EXPECT_EQ(qev::HelpFolderFile(program, "/etc/passwd"), help.File("passwd"));
    EXPECT_EQ(qev::HelpFolderFile(program, "C:\\Help\\qev.hlp"), help.File("QEV.hlp"));
    for (const char* bad : {"", ".", "..", "a/.."})
        EXPECT_EQ(qev::HelpFolderFile(program, bad), "") << bad;
    EXPECT_EQ(qev::TopicMapPath(help.File("QEV.hlp")), help.File("Qev.ID"));
    EXPECT_EQ(qev::ChangeExtension("a.b/c", ".id"), "a.b/c.id");
    EXPECT_EQ(qev::ChangeExtension("Srv.RCS", ".hlp"), "Srv.hlp");
}

TEST(HelpTopicLookup, PlainRedirectedAndMissingTopics) {
    HelpFolder help;
    const qev::HelpEnvironment env = help.Environment();
    struct Case {
        const char* topic;
        int context;
        std::string file;  // the help file afterwards
    };
    const Case cases[] = {
        {"PLTestEcho", 17, help.File("TestServer.HLP")},
        {"pltestecho", 17, help.File("TestServer.HLP")},
        {"PLTestZoomIn", 0, help.File("TestServer.HLP")},  // "abc"
        {"PLTestNone", 0, help.File("TestServer.HLP")},
        // Redirected to the topic of PLNewWindow in the help file of QEV.RCS.
        {"PLTestWave", 5, help.File("QEV.hlp")},
        // A launcher whose resource file is unknown: nothing, and the file stays.
        {"PLTestZoomOut", 0, help.File("TestServer.HLP")},
    };
    for (const Case& c : cases) {
        std::string file = help.File("TestServer.HLP");
        EXPECT_EQ(qev::FindHelpContextByTopic(c.topic, file, env), c.context) << c.topic;
        EXPECT_EQ(file, c.file) << c.topic;
    }
}

TEST(HelpTopicLookup, RedirectsOutOfRangeOrInACycleGiveNoTopic) {
    HelpFolder help;
    qev::HelpEnvironment env = help.Environment();
    // A map whose redirect list is shorter than its markers (as after a hand edit).
    HelpIdMap map;
    map.ids.push_back({"Dlg_X", true, 3});
    std::string file = help.File("TestServer.HLP");
    EXPECT_EQ(qev::FindHelpContext("Dlg_X", "", file, map, env), 0);
    EXPECT_EQ(file, help.File("TestServer.HLP"));

    // A.id sends the topic of launcher LA to LB, whose file B.id sends it back.
    std::ofstream(help.File("A.hlp")) << "a";
    std::ofstream(help.File("A.id")) << "LA=x,LB\n";
    std::ofstream(help.File("B.hlp")) << "b";
    std::ofstream(help.File("B.id")) << "LB=x,LA\n";
    env.launcherFileName = [](const std::string& id) {
        return id == "LA" ? std::string("A.RCS") : std::string("B.RCS");
    };
    file = help.File("A.hlp");
    EXPECT_EQ(qev::FindHelpContextByTopic("LA", file, env), 0);
}

TEST(HelpTopicLookup, AMissingMapIsReadAgainAtTheNextLookup) {
    HelpFolder help;
    const qev::HelpEnvironment env = help.Environment();
    HelpIdMap map;
    std::string file = help.File("Later.hlp");
    EXPECT_EQ(qev::FindHelpContext("Page", "Form", file, map, env), 0);
    std::ofstream(help.File("LATER.ID")) << "Dlg_Form_Page=44\n";
    EXPECT_EQ(qev::FindHelpContext("Page", "Form", file, map, env), 44);
    // Once read, the map stays as it was.
    std::ofstream(help.File("LATER.ID")) << "Dlg_Form_Page=45\n";
    EXPECT_EQ(qev::FindHelpContext("Page", "Form", file, map, env), 44);
}

}  // namespace
}  // namespace qevtest
