// Process routing through the real stand-in server libraries.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>

#include "ClientFakes.h"
#include "support/ScriptedPrompts.h"
#include "support/TestSupport.h"
#include "platform/loader/DlLibraryLoader.h"

namespace qevtest {
namespace {

// Runs a client against actual shared libraries and checks what reaches them, which starts fail
// and when modules go away. Tests steer the libraries through environment variables, start the
// client through the harness, send messages or start and stop servers, then read back the lines
// the libraries wrote to a log file. A counting wrapper around the dlopen loader shows how often a
// library was loaded or unloaded. A variable has to be set before the call that should see it, and
// it stays in force until it is unset.
const char* const kEnvNames[] = {"QEV_TESTSERVER_REFUSE",       "QEV_TESTSERVER_RAISE",
                                 "QEV_TESTSERVER_ANSWER",       "QEV_TESTSERVER_RESULT",
                                 "QEV_TESTSERVER_START_SELF",   "QEV_STANDIN_PLENORIN_RESULT",
                                 "QEV_STANDIN_PLENORIN_REENTER"};

class RealServers : public ::testing::Test {
protected:
    void SetUp() override {
        // The environment belongs to the whole test process, so a value from the shell or an
        // earlier test would change how the libraries act. A new variable that a test sets belongs
        // in kEnvNames, or it leaks into later tests.
        for (const char* n : kEnvNames) unsetenv(n);
        // A fatal failure here makes googletest skip the test body, so no test runs without a
        // folder for its log.
        ASSERT_TRUE(dir_.isValid());
        logPath_ = dir_.filePath("calls.jsonl").toStdString();
        setenv("QEV_STANDIN_LOG", logPath_.c_str(), 1);
        // Has to happen before Start(), so that the loads the tests count pass through this
        // wrapper.
        h_.realLoader = &counting_;
        const std::string system = QEV_SYSTEM_DIR;
        h_.servers.AddServer("TestServer", {system + "/TestServer.so", "Test server", "", {}});
        h_.servers.AddServer("NoFactory",
                             {system + "/TestServerNoFactory.so", "No factory", "", {}});
        h_.servers.AddServer("Plenorin", {system + "/Plenorin.so", "Workspace", "", {}});
    }
    void TearDown() override {
        for (const char* n : kEnvNames) unsetenv(n);
        unsetenv("QEV_STANDIN_LOG");
    }

    // Log lines holding every one of the fragments.
    std::vector<std::string> Logged(std::initializer_list<std::string> fragments) const {
        return qevtest::LinesHoldingAll(logPath_, fragments);
    }

    // The order of these members matters: counting_ refers to dl_, and h_ keeps a pointer to
    // counting_. Since members are destroyed in reverse, the harness goes first, while the loaders
    // and the log folder still exist.
    qev::DlLibraryLoader dl_;
    CountingLoader counting_{dl_};
    QTemporaryDir dir_;
    std::string logPath_;
    ClientHarness h_;
};

// The expected result is 7 where the test server runs, because the test sets that value through
// the environment, and 0 where no server owns the id.
struct RouteCase {
    const char* id;
    int result;
    const char* loggedProcess;  // nullptr: no server process runs
};

TEST_F(RealServers, ProcessIdsRouteToTheOwningServerOrNowhere) {
    const RouteCase cases[] = {
        {"TestServer:Echo", 7, "Echo"},
        {"testserver:B:C", 7, "B:C"},  // server name ignores case; the process keeps its colons
        {"Echo", 0, nullptr},          // no colon: server "All", not installed
        {":Echo", 0, nullptr},
        {"Nobody:Echo", 0, nullptr},
    };
    setenv("QEV_TESTSERVER_RESULT", "7", 1);
    setenv("QEV_TESTSERVER_ANSWER", "Result=Yes", 1);
    qev::TClient2001& client = h_.Start();
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.id);
        // Counts below are per case, so the log starts anew each time. The server stays loaded
        // between cases, which works as long as it opens the log by path again instead of holding
        // it open across calls.
        std::remove(logPath_.c_str());
        // The buffer carries the parameters in and the answer out. It is filled again for each
        // case because the previous answer overwrote it.
        char buffer[1024] = "A=1";
        EXPECT_EQ(client.SendMessage(c.id, buffer, sizeof buffer, nullptr), c.result);
        if (c.loggedProcess) {
            EXPECT_STREQ(buffer, "Result=Yes");
            // The quotes in the event fragment matter: a bare word process would also match the
            // preprocess and postprocess lines. The logged size is that of the buffer, 1024.
            const auto lines = Logged({"\"event\":\"process\"",
                                       std::string("\"process\":\"") + c.loggedProcess + "\"",
                                       "\"parameters\":\"A=1\"", "\"size\":1024"});
            EXPECT_EQ(lines.size(), 1u);
            // One message that nests nothing goes up to depth 1 before the process and is back at
            // 0 after it.
            EXPECT_EQ(Logged({"preprocess", "\"depth\":1"}).size(), 1u);
            EXPECT_EQ(Logged({"postprocess", "\"depth\":0"}).size(), 1u);
        } else {
            // An id that reaches no server leaves the caller's buffer as it was.
            EXPECT_STREQ(buffer, "A=1");
            EXPECT_TRUE(Logged({"\"event\":\"process\""}).empty());
        }
    }
}

// With size 8 the answer is cut to the seven characters of "Result=" plus the terminator at index
// 7. With size 0 not even a terminator may be written.
TEST_F(RealServers, ServerAnswersStayInsideTheGivenSize) {
    setenv("QEV_TESTSERVER_ANSWER", "Result=A long answer that does not fit", 1);
    qev::TClient2001& client = h_.Start();
    char buffer[16];
    for (int size : {8, 0}) {
        SCOPED_TRACE(size);
        std::fill(std::begin(buffer), std::end(buffer), 'x');
        // Keeps the text terminated inside the array when the size passed is smaller than the
        // array.
        buffer[15] = '\0';
        client.SendMessage("TestServer:Echo", buffer, size, nullptr);
        if (size == 8) EXPECT_STREQ(buffer, "Result=");
        // Bytes from index size up to 14 lie outside the given size and must keep their x: 8 to 14
        // in the first round, 0 to 14 in the second.
        for (int i = size; i < 15; ++i) EXPECT_EQ(buffer[i], size == 8 && i == 7 ? '\0' : 'x') << i;
    }
}

TEST_F(RealServers, LibraryWithoutFactoryStaysStoppedAndIsLoadedOnce) {
    qev::TClient2001& client = h_.Start();
    EXPECT_FALSE(client.StartServer("NoFactory"));
    EXPECT_FALSE(client.StartServer("NoFactory"));
    // Two starts but one load: the second start is refused from the remembered failure.
    EXPECT_EQ(counting_.loads, 1);
    char buffer[64] = "";
    // Sending to a server tries to start it, so the remembered failure makes this return 0 too.
    EXPECT_EQ(client.SendMessage("NoFactory:Anything", buffer, sizeof buffer, nullptr), 0);
    EXPECT_EQ(client.GetServerModuleCount(), 0);
    // The host goes on with other servers.
    EXPECT_EQ(client.SendMessage("TestServer:Echo", buffer, sizeof buffer, nullptr), 1);
}

// A start that failed is not tried again, by any way of starting, until the library file
// changes; the loader's own text says why, once, to the user and stays with the server.
TEST_F(RealServers, AFailedStartIsNotRetriedAndKeepsTheLoadersReason) {
    // The file does not exist yet, so the first load fails in the loader itself.
    const std::string missing = dir_.filePath("Late.so").toStdString();
    h_.servers.AddServer("Late", {missing, "Late server", "", {}});
    // Stands in for message boxes and records them, so it has to exist before the first failing
    // start.
    ScriptedPrompts prompts;
    qev::TClient2001& client = h_.Start();
    char buffer[64] = "";
    EXPECT_FALSE(client.StartServer("Late"));
    // Another spelling of the name must find the same remembered failure.
    EXPECT_FALSE(client.StartServer("late"));
    EXPECT_EQ(client.SendMessage("Late:Echo", buffer, sizeof buffer, nullptr), 0);
    EXPECT_EQ(counting_.loads, 1);

    EXPECT_EQ(client.Lifecycle().State("Late"), qev::ServerState::Failed);
    const std::string reason = client.Lifecycle().FailureReason("Late");
    EXPECT_NE(reason.find("Late.so"), std::string::npos) << reason;  // dlerror names the file
    // Three failing attempts, one message. The assertion is fatal because the next lines index the
    // first call.
    ASSERT_EQ(prompts.Calls().size(), 1u);
    EXPECT_EQ(prompts.Calls()[0].caption, "Veltrana Error");
    EXPECT_NE(prompts.Calls()[0].text.find(reason), std::string::npos) << prompts.Calls()[0].text;

    // The library arrives: the next start loads it and the server runs.
    std::filesystem::copy_file(std::string(QEV_SYSTEM_DIR) + "/Plenorin.so", missing);
    h_.servers.AddServer("Late", {missing, "Late server", "", {}});
    // The copied file is the Plenorin library, so its module does not answer to "Late". The start
    // is tried again and fails for a new reason.
    EXPECT_FALSE(client.StartServer("Late")) << "a module of another name still fails";
    // The second load shows that the arrival of the file lifted the earlier failure.
    EXPECT_EQ(counting_.loads, 2);
    EXPECT_NE(client.Lifecycle().FailureReason("Late").find("Plenorin"), std::string::npos);
}

// Covers failures after the library itself has loaded: one without an entry point and one whose
// module has the wrong name.
TEST_F(RealServers, FailuresOfEveryKindStayUntilTheLibraryChanges) {
    struct Case {
        const char* server;
        const char* reason;
    };
    const Case cases[] = {
        {"NoFactory", "no ServerFactory entry"},
        {"Nameless", "Plenorin"},  // a library whose module answers to another name
    };
    h_.servers.AddServer("Nameless",
                         {std::string(QEV_SYSTEM_DIR) + "/Plenorin.so", "Nameless", "", {}});
    ScriptedPrompts prompts;
    qev::TClient2001& client = h_.Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        // The counter runs on across the cases, so each case looks at the difference.
        const int before = counting_.loads;
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(client.StartServer(c.server));
        EXPECT_LE(counting_.loads - before, 1);
        EXPECT_EQ(client.Lifecycle().State(c.server), qev::ServerState::Failed);
        EXPECT_NE(client.Lifecycle().FailureReason(c.server).find(c.reason), std::string::npos)
            << client.Lifecycle().FailureReason(c.server);
    }
    // Six failing starts, three for each of two servers, give two messages.
    EXPECT_EQ(prompts.Calls().size(), 2u);  // one message per failed server
    EXPECT_TRUE(client.StartServer("TestServer"));
    EXPECT_EQ(client.Lifecycle().State("TestServer"), qev::ServerState::Running);
}

// Plenorin is started first so that it is there to log the module notices about TestServer.
TEST_F(RealServers, RefusingFactoryUnloadsTheLibraryAndTellsTheOtherModules) {
    qev::TClient2001& client = h_.Start();
    ASSERT_TRUE(client.StartServer("Plenorin"));
    setenv("QEV_TESTSERVER_REFUSE", "1", 1);
    EXPECT_FALSE(client.StartServer("TestServer"));
    EXPECT_EQ(client.GetServerModuleCount(), 1);
    EXPECT_EQ(counting_.unloads, 1);
    EXPECT_EQ(h_.servers.LibraryHandle("TestServer"), nullptr);
    // Selects what Plenorin was told about TestServer. The checks below rely on the lines coming
    // back in the order they were written.
    const auto codes =
        Logged({"\"server\":\"Plenorin\"", "\"interface\":\"module\"", "\"name\":\"TestServer\""});
    // The codes arrive as 0, 2, 1, so their numeric order is not their order in time.
    ASSERT_EQ(codes.size(), 3u);
    EXPECT_NE(codes[0].find("\"code\":0"), std::string::npos);  // loaded
    EXPECT_NE(codes[1].find("\"code\":2"), std::string::npos);  // about to unload
    EXPECT_NE(codes[2].find("\"code\":1"), std::string::npos);  // unloaded

    unsetenv("QEV_TESTSERVER_REFUSE");
    // A refusal is not remembered as a lasting failure: the same unchanged library starts once the
    // factory agrees.
    EXPECT_TRUE(client.StartServer("TestServer"));
    // One load for Plenorin, one for the refused start and one for this start.
    EXPECT_EQ(counting_.loads, 3);
}

TEST_F(RealServers, RaisingProcessIsShownOnceAndTheHostGoesOn) {
    setenv("QEV_TESTSERVER_RAISE", "Boom", 1);
    qev::TClient2001& client = h_.Start();
    char buffer[64] = "X=1";
    EXPECT_EQ(client.SendMessage("TestServer:Boom", buffer, sizeof buffer, nullptr), 0);
    ASSERT_EQ(h_.exceptions.shown.size(), 1u);
    EXPECT_EQ(h_.exceptions.shown[0].message, "TestServer failed in Boom");
    EXPECT_EQ(h_.exceptions.shown[0].hostText, "Exception Occurred In \rBoom");
    // The step after the process still runs when the process raises, which brings the depth back
    // to 0.
    EXPECT_EQ(Logged({"postprocess", "\"depth\":0"}).size(), 1u);
    // The variable is still set, but its value names the process that raises, so Echo answers
    // normally.
    EXPECT_EQ(client.SendMessage("TestServer:Echo", buffer, sizeof buffer, nullptr), 1);
    EXPECT_EQ(h_.exceptions.shown.size(), 1u);
}

// The factory asks for its own server while that server is still starting. The inner request
// returns 0 at once, while the outer start goes on and leaves one module.
TEST_F(RealServers, StartFromInsideTheSameServersFactoryFails) {
    setenv("QEV_TESTSERVER_START_SELF", "1", 1);
    qev::TClient2001& client = h_.Start();
    EXPECT_TRUE(client.StartServer("TestServer"));
    const auto nested = Logged({"nested-start"});
    ASSERT_EQ(nested.size(), 1u);
    EXPECT_NE(nested[0].find("\"result\":0"), std::string::npos);
    EXPECT_EQ(client.GetServerModuleCount(), 1);
}

// Stopping reports success even while a held module stays loaded. That module still answers
// messages, and it is destroyed by a stop that comes after the hold is released.
TEST_F(RealServers, StopKeepsAModuleThatSomebodyElseHolds) {
    qev::TClient2001& client = h_.Start();
    char buffer[8] = "";
    ASSERT_EQ(client.SendMessage("TestServer:Hold", buffer, sizeof buffer, nullptr), 1);
    EXPECT_TRUE(client.StopServer("TestServer"));
    EXPECT_EQ(client.GetServerModuleCount(), 1);
    EXPECT_TRUE(Logged({"destroyed"}).empty());

    ASSERT_EQ(client.SendMessage("TestServer:Unhold", buffer, sizeof buffer, nullptr), 1);
    EXPECT_TRUE(client.StopServer("testserver"));
    EXPECT_EQ(client.GetServerModuleCount(), 0);
    EXPECT_EQ(Logged({"\"server\":\"TestServer\"", "destroyed"}).size(), 1u);
    EXPECT_TRUE(client.StopServer("TestServer"));  // not started: still true
}

TEST_F(RealServers, StateOfAServerThatIsNotStartedKeepsThePresetsAndStartsNothing) {
    qev::TClient2001& client = h_.Start();
    char params[1024] = "", caption[1024] = "old", image[1024] = "old";
    // Every value checked below starts out different from its expected preset, so a call that
    // wrote nothing would fail the test.
    qev::Bool32 enabled = 0, checked = -1, visible = 0;
    client.GetProcessState("TestServer:Echo", params, nullptr, &enabled, &checked, &visible,
                           caption, image);
    EXPECT_NE(enabled, 0);
    EXPECT_EQ(checked, 0);
    EXPECT_NE(visible, 0);
    EXPECT_STREQ(caption, "");
    EXPECT_STREQ(image, "");
    EXPECT_EQ(client.GetServerModuleCount(), 0);
    EXPECT_EQ(counting_.loads, 0);
}

struct CloseCase {
    const char* answer;
    bool terminated;
};

TEST_F(RealServers, CloseApplicationEndsOnlyWhenTheWorkspaceConfirms) {
    const CloseCase cases[] = {{"True", true}, {"true", true}, {"False", false}, {"none", false}};
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.answer);
        // A confirmed close leaves the client closing, so each case takes a new harness whose
        // terminations and journal start empty.
        ClientHarness h;
        h.realLoader = &counting_;
        h.servers.AddServer("Plenorin",
                            {std::string(QEV_SYSTEM_DIR) + "/Plenorin.so", "Workspace", "", {}});
        // The answer counts as a yes for "True" in either spelling. "False" and an unrelated word
        // both leave the host running.
        setenv("QEV_STANDIN_PLENORIN_RESULT", c.answer, 1);
        std::remove(logPath_.c_str());
        qev::TClient2001& client = h.Start();
        client.CloseApplication();
        EXPECT_EQ(h.terminations, c.terminated ? 1 : 0);
        EXPECT_EQ(client.IsClosing(), c.terminated);
        EXPECT_EQ(Logged({"\"process\":\"CloseObject\"",
                          "\"parameters\":\"ObjectKind=All|Quit=True\"", "\"size\":255"})
                      .size(),
                  1u);
        // The begin and end calls stay paired whether the close is confirmed or not.
        EXPECT_EQ(h.Matching("gui.begin").size(), 1u);
        EXPECT_EQ(h.Matching("gui.end").size(), 1u);
    }
}

// While it handles the close, the workspace sends a quit of its own. That must lead neither to a
// second CloseObject nor to a second termination.
TEST_F(RealServers, QuitRequestedFromInsideTheCloseSendsNothingMore) {
    setenv("QEV_STANDIN_PLENORIN_REENTER", "Client:QuitFromZelvin", 1);
    qev::TClient2001& client = h_.Start();
    client.CloseApplication();
    EXPECT_EQ(Logged({"\"process\":\"CloseObject\""}).size(), 1u);
    // Proves that the nested quit was really sent; without it the two other counts would hold
    // trivially.
    EXPECT_EQ(Logged({"\"event\":\"sent\"", "Client:QuitFromZelvin"}).size(), 1u);
    EXPECT_EQ(h_.terminations, 1);
}

}  // namespace
}  // namespace qevtest
