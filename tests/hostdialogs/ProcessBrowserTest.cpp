// The process browser over a registry of three servers: what it lists for a server choice and a
// filter, what it keeps for the next use, and the help of a process.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

#include "ServerFixture.h"
#include "host/dialogs/ProcessBrowser.h"
#include "rtl/help/HelpTopics.h"
#include "support/RecordingHelpViewer.h"
#include "support/ScriptedPrompts.h"

using namespace qev;

namespace {

// Tests the list function directly for its filter rules, and the dialog through a setup object
// whose run callback takes the place of the modal loop. The callback shows the dialog, lets the
// test work its widgets and returns OK or Cancel, after which the chosen id comes back. The memory
// member outlives a single Browse() call, so one test can open the browser twice and see what was
// kept. Help lookup is tested against files written to a temporary folder.
class ProcessBrowserTest : public ::testing::Test {
protected:
    // Within each server the processes are added out of name order, so a sorted list shows that
    // sorting took place. There are 3 + 2 + 2 = 7 of them, and Echo alone comes with a help file.
    ProcessBrowserTest() {
        f.Add("Client", {{"SetupEDAServers"}, {"RunProcess", "Runs a process."}, {"HelpAbout"}});
        f.Add("Plenorin", {{"OpenObject", "Opens an object."}, {"CloseObject"}});
        f.Add("TestServer", {{"Send"}, {"Echo", "Answers its parameters.", "TestServer.hlp"}});
    }

    // Turns the records into "Server:Process" ids so that a failed comparison prints readable
    // names.
    std::vector<std::string> Listed(const std::string& server, const std::string& filter) {
        std::vector<std::string> ids;
        for (TServerProcess* p : BrowserProcesses(f.servers, server, filter))
            ids.push_back(ProcessIdOf(*p));
        return ids;
    }

    // Runs the browser; act works on it while it is shown, then it closes with OK or Cancel.
    std::string Browse(const std::function<void(TCommandBrowser&)>& act, bool ok) {
        ProcessBrowserSetup setup;
        setup.servers = &f.servers;
        setup.memory = &memory;
        // Captures locals by reference, so this callback must not be kept or called after Browse()
        // returns.
        setup.run = [&](QDialog& dialog) {
            // The cast is unchecked and relies on RunProcessBrowser() passing its own
            // TCommandBrowser here.
            auto& browser = static_cast<TCommandBrowser&>(dialog);
            browser.show();
            act(browser);
            // The result is given directly, without a click on a button, so act decides the
            // selection and ok decides whether it counts.
            return ok ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
        return RunProcessBrowser(setup);
    }

    qevtest::ServerFixture f;
    ProcessBrowserMemory memory;
};

TEST_F(ProcessBrowserTest, ListsTheProcessesOfTheChosenServersWhoseNamesMatchTheFilter) {
    using V = std::vector<std::string>;
    struct Case {
        const char* server;
        const char* filter;
        V expected;
    };
    // The filter looks at the process name alone. If the server name took part, "E*S" would also
    // find TestServer:Echo through the letters of "TestServer".
    const std::vector<Case> cases{
        // Servers in registry order, each one's processes in name order.
        {"All", "",
         V{"Client:HelpAbout", "Client:RunProcess", "Client:SetupEDAServers",
           "Plenorin:CloseObject", "Plenorin:OpenObject", "TestServer:Echo", "TestServer:Send"}},
        // Any part of the name, in any case.
        {"All", "OBJ", V{"Plenorin:CloseObject", "Plenorin:OpenObject"}},
        {"All", "run", V{"Client:RunProcess"}},
        {"Plenorin", "open", V{"Plenorin:OpenObject"}},
        // "?" stands for one character.
        {"All", "e?d", V{"TestServer:Send"}},
        {"All", "E*S", V{"Client:RunProcess", "Client:SetupEDAServers"}},
        // The choice is compared trimmed and ignoring case.
        {" testserver ", "", V{"TestServer:Echo", "TestServer:Send"}},
        // A choice that names no server, and a filter that matches nothing.
        {"", "", V{}},
        {"Nobody", "", V{}},
        {"All", "zz", V{}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Listed(c.server, c.filter), c.expected) << c.server << " / " << c.filter;
}

TEST_F(ProcessBrowserTest, OkKeepsTheChoiceAndFilterAndGivesTheSelectedEntry) {
    const std::string chosen = Browse(
        [](TCommandBrowser& b) {
            // The first use starts with every server and no filter.
            EXPECT_EQ(b.cbServers()->currentText().toStdString(), "All");
            // "All" plus the three servers.
            EXPECT_EQ(b.cbServers()->count(), 4);
            EXPECT_EQ(b.lbProcesses()->count(), 7);
            EXPECT_FALSE(b.butOK()->isEnabled());
            EXPECT_FALSE(b.InfoButton()->isEnabled());
            b.cbServers()->setCurrentText("TestServer");
            // "ch" is found in Echo but not in Send, which leaves one row.
            b.ebFilter()->setText("ch");
            // A fatal failure leaves just this lambda; Browse() still closes with OK and the
            // checks after it still run.
            ASSERT_EQ(b.lbProcesses()->count(), 1);
            b.lbProcesses()->setCurrentRow(0);
            EXPECT_TRUE(b.butOK()->isEnabled());
            EXPECT_TRUE(b.InfoButton()->isEnabled());
            EXPECT_EQ(b.Comp_Description()->text().toStdString(), "Answers its parameters.");
            // A change of filter refills the list: nothing is selected any more.
            b.ebFilter()->setText("c");
            EXPECT_FALSE(b.butOK()->isEnabled());
            // "c" again leaves Echo alone, but the refill dropped the selection, so the row has to
            // be chosen once more for OK to return it.
            b.lbProcesses()->setCurrentRow(0);
        },
        true);
    EXPECT_EQ(chosen, "TestServer:Echo");
    EXPECT_EQ(memory.server, "TestServer");
    EXPECT_EQ(memory.filter, "c");

    // Cancel keeps what the last OK kept; the next use opens with it.
    const std::string cancelled = Browse(
        [](TCommandBrowser& b) {
            EXPECT_EQ(b.cbServers()->currentText().toStdString(), "TestServer");
            EXPECT_EQ(b.ebFilter()->text().toStdString(), "c");
            // The kept filter is applied on opening, not just shown in its field.
            EXPECT_EQ(b.lbProcesses()->count(), 1);
            b.cbServers()->setCurrentText("All");
            b.ebFilter()->setText("");
            // A row is selected before the cancel, so the empty result comes from the cancel and
            // not from a missing selection.
            b.lbProcesses()->setCurrentRow(2);
        },
        false);
    EXPECT_EQ(cancelled, "");
    // The changes to "All" and an empty filter made before the cancel must not reach the memory.
    EXPECT_EQ(memory.server, "TestServer");
    EXPECT_EQ(memory.filter, "c");
}

TEST_F(ProcessBrowserTest, AServerEntryThatIsGoneSelectsNothingAndListsNothing) {
    // Puts in a name the registry does not hold, as when a server was removed between two uses.
    // The browser must not fall back to "All".
    memory.server = "Gone";
    Browse(
        [](TCommandBrowser& b) {
            EXPECT_EQ(b.cbServers()->currentIndex(), -1);
            EXPECT_EQ(b.lbProcesses()->count(), 0);
        },
        false);
}

TEST_F(ProcessBrowserTest, ADoubleClickClosesWithOk) {
    // Built directly, without RunProcessBrowser(), because the test reads the dialog's own result
    // and selection afterwards.
    TCommandBrowser browser(f.servers, memory, {});
    browser.show();
    // Rows count from zero: 0 to 2 are the Client processes, so 3 is the first one of Plenorin.
    browser.lbProcesses()->setCurrentRow(3);
    // Emitting the signal stands for the mouse action, and the dialog has to accept at once since
    // no event loop runs here.
    emit browser.lbProcesses()->itemDoubleClicked(browser.lbProcesses()->item(3));
    EXPECT_EQ(browser.result(), QDialog::Accepted);
    EXPECT_EQ(browser.SelectedProcess(), "Plenorin:CloseObject");
}

TEST_F(ProcessBrowserTest, HelpIsTheTopicOfTheIdInTheHelpFileTheInstallFileNames) {
    QTemporaryDir program;
    namespace fs = std::filesystem;
    const std::string help = program.path().toStdString() + "/Help";
    fs::create_directories(help);
    // The file ends in "HLP" while the registry says "TestServer.hlp". The lookup has to bridge
    // that on a file system that distinguishes case, and it reports the name as it is on disk.
    std::ofstream(help + "/TestServer.HLP") << "help";
    // An id file maps Server_Process to a topic number, here with carriage returns that must not
    // end up in the number.
    std::ofstream(help + "/TestServer.id") << "TestServer_Echo=12\r\nClient_HelpAbout=3\r\n";
    std::ofstream(program.path().toStdString() + "/Outside.hlp") << "help";
    std::ofstream(program.path().toStdString() + "/Outside.id") << "TestServer_Send=5\r\n";
    // This help file and its id entry exist, but one level above the Help folder. The expected
    // context of 0 shows that such a path is not followed.
    f.servers.FindServer("TestServer")->FindProcess("Send")->HelpFileName = "../Outside.hlp";
    // The topic number 3 stands in TestServer.id, but this process names another help file that
    // does not exist, so the lookup gives 0.
    f.servers.FindServer("Client")->FindProcess("HelpAbout")->HelpFileName = "Missing.hlp";
    HelpEnvironment env;
    env.programFolder = program.path().toStdString();

    struct Case {
        const char* id;
        int context;
    };
    // Ids match in any case. An undeclared process and one without a help file give 0, just as a
    // file that cannot be used does.
    for (const Case& c : std::vector<Case>{{"TestServer:Echo", 12},
                                           {"testserver:echo", 12},
                                           {"TestServer:Nothing", 0},
                                           {"Client:HelpAbout", 0},
                                           {"TestServer:Send", 0},
                                           {"Plenorin:OpenObject", 0}}) {
        std::string file;
        EXPECT_EQ(FindProcessHelpContext(f.servers, c.id, file, env), c.context) << c.id;
    }

    qevtest::ScriptedPrompts prompts;
    qevtest::RecordingHelpViewer viewer;
    ShowProcessHelp(f.servers, "TestServer:Echo", env, viewer);
    // An empty id is ignored: no request to the viewer and no message.
    ShowProcessHelp(f.servers, "", env, viewer);
    EXPECT_TRUE(prompts.Calls().empty());
    ShowProcessHelp(f.servers, "TestServer:Send", env, viewer);
    // Of the three calls, just the one for Echo reaches the viewer; Send ends in the message
    // checked below.
    ASSERT_EQ(viewer.requests.size(), 1u);
    EXPECT_EQ(viewer.requests[0].file, help + "/TestServer.HLP");
    EXPECT_EQ(viewer.requests[0].context, 12);
    ASSERT_EQ(prompts.Calls().size(), 1u);
    EXPECT_EQ(prompts.Last().text, "No help available for this process.");
}

}  // namespace

namespace {

// What "Info..." of the Run Process dialog shows: the declaration as the install file gives it.
TEST(ProcessDeclaration, NamesTheSummaryAndEachParameterWithItsChoices) {
    qevtest::ServerFixture f;
    TServerRecord* client =
        f.Add("Client", {{"TileAllOpenDocuments", "Tiles the open documents."}, {"HelpAbout"}});
    TServerProcess* tile = client->FindProcess("TileAllOpenDocuments");
    ASSERT_NE(tile, nullptr);
    // The returned index ties the choices that follow to this parameter.
    const int mode = tile->AddParameter("Mode", true, false);
    tile->AddChoice(mode, "Horizontal");
    tile->AddChoice(mode, "Vertical");
    tile->AddParameter("Index", false, false);
    struct Case {
        const char* id;
        std::string expected;
    };
    // A parameter with choices prints as "Mode = Horizontal, Vertical", one without prints its
    // bare name. An empty summary leaves out its line. An id whose server or process is unknown
    // gives an empty text, and a named server is never replaced by the host, so
    // Elsewhere:HelpAbout finds nothing.
    const std::vector<Case> cases{
        {"Client:TileAllOpenDocuments",
         "Client:TileAllOpenDocuments\nTiles the open documents.\n\nParameters:\nMode = "
         "Horizontal, Vertical\nIndex"},
        // Without a server the id names one of the host's own; blanks around it do not count.
        {" tileallopendocuments ",
         "Client:TileAllOpenDocuments\nTiles the open "
         "documents.\n\nParameters:\nMode = Horizontal, Vertical\nIndex"},
        {"Client:HelpAbout", "Client:HelpAbout\n\nIt takes no parameters."},
        {"Client:Nothing", ""},
        {"Elsewhere:HelpAbout", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ProcessDeclaration(f.servers, c.id), c.expected) << c.id;
}

}  // namespace
