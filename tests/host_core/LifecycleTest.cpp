// Start-up and shut-down order, a failed start, the singleton.
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>

#include "ClientFakes.h"

namespace qevtest {
namespace {

// Drives a client through start-up, closing and shut-down and compares the order of the recorded
// events. This helper keeps the events that begin with one of the given prefixes, so a test can
// check the sequence it cares about without listing everything else. Servers, arguments and
// failures are prepared on the harness before Start; Stop then produces the shut-down events. The
// close tests call CloseApplication instead and look at terminations and IsClosing, since a close
// may be refused or fail and leave the client running.
Events Only(const Events& events, std::initializer_list<const char*> prefixes) {
    Events out;
    for (const auto& e : events)
        for (const char* p : prefixes)
            if (e.rfind(p, 0) == 0) {
                out.push_back(e);
                break;
            }
    return out;
}

TEST(Lifecycle, StartUpRunsInOrder) {
    ClientHarness h;
    // With no arguments, start-up ends by running OpenObject, and that is what makes Plenorin
    // load.
    h.arguments = {};
    // Being listed as a system extension gets Ext started during start-up itself. Plenorin is
    // merely installed and loads at its first use.
    h.servers.systemExtensions = {"Ext"};
    h.AddServer("Ext");
    h.AddServer("Plenorin", [](FakeModule& m) {
        m.launcher.AddCommand("OpenObject", [&m](qev::IInterface*, char*, std::int32_t) {
            m.events().push_back("openobject");
            return 1;
        });
    });
    qev::TClient2001& client = h.Start();
    EXPECT_TRUE(client.StartSucceeded());
    EXPECT_EQ(client.IniFolder(), "/ini");
    // Ext loads while the splash is still showing, and Plenorin after the main window has opened.
    const Events expected = {"fsm.create",       "drives.create",          "ini",
                             "preferences.load", "splash.show:QEV.bmp",    "registry.load",
                             "gui.create",       "load:/fake/Ext.so",      "splash.close",
                             "gui.open",         "load:/fake/Plenorin.so", "openobject"};
    EXPECT_EQ(Only(h.events, {"fsm.", "drives.", "ini", "preferences.", "splash.", "registry.",
                              "gui.create", "gui.open", "load:", "openobject"}),
              expected);
    // The system extension was started with its status text around it.
    EXPECT_EQ(Only(h.events, {"status:"}),
              (Events{"status:-3:", "status:1:Starting Ext server ...", "status:-4:", "status:-3:",
                      "status:1:Starting Plenorin server ...", "status:-4:"}));
}

TEST(Lifecycle, ShutDownClosesSavesStopsThenFreesInOrder) {
    ClientHarness h;
    // Gives a module a hook for its destruction that records whether the client still hands out a
    // launcher at that moment.
    auto withDocuments = [&h](FakeModule& m) {
        // A server calling back into the host while it stops still finds the launcher.
        m.onDestroy = [&h, &m] {
            qev::ICommandLauncher* launcher = nullptr;
            qev::GetClient()->GetCommandLauncher(&launcher);
            m.events().push_back(launcher ? "launcher-alive" : "launcher-gone");
        };
    };
    h.AddServer("A", withDocuments, {"AK"});
    h.AddServer("B", withDocuments, {"BK"});
    qev::TClient2001& client = h.Start();
    // The first document starts server A, and b1 below starts B. This fixes the start order that
    // the shut-down is checked against.
    for (const char* f : {"a1", "a2"}) {
        qev::ComPtr<qev::IServerDocument> d;
        client.OpenDocument(d.put(), "AK", f);
    }
    qev::ComPtr<qev::IServerDocument> b1;
    client.OpenDocument(b1.put(), "BK", "b1");
    // The test gives up its reference before stopping, so it holds no document while the server
    // libraries are unloaded.
    b1.reset();
    // Drops the events of start-up and opening, so that everything compared below comes from Stop.
    h.events.clear();
    h.Stop();

    // Documents go first, while their servers are still loaded, and settings are saved before any
    // module is destroyed. Each module is destroyed before its library is unloaded, and A is gone
    // completely before B begins. The launcher outlives both, as their hooks report.
    const Events expected = {"destroy:a2",        "destroy:a1",
                             "destroy:b1",  // documents: modules in start order, last to first
                             "gui.shutdown",      "preferences.save",
                             "registry.save",     "launcher-alive",
                             "destroyed:A",       "unload:/fake/A.so",
                             "launcher-alive",    "destroyed:B",
                             "unload:/fake/B.so", "gui.freed",
                             "drives.free",       "fsm.free"};
    // The prefix "destroy" picks up both kinds of event, "destroy:a2" for a document and
    // "destroyed:A" for a module.
    EXPECT_EQ(Only(h.events, {"destroy", "gui.shutdown", "gui.freed", "preferences.", "registry.",
                              "launcher-", "unload:", "drives.", "fsm."}),
              expected);
    // B heard A go: about to unload, then unloaded.
    EXPECT_EQ(Only(h.events, {"notify:B:module"}),
              (Events{"notify:B:module:2:A", "notify:B:module:1:A"}));
    EXPECT_EQ(qev::GetClient(), nullptr);
}

TEST(Lifecycle, FailedStartSkipsTheRestAndSavesNothing) {
    ClientHarness h;
    h.arguments = {};
    h.servers.systemExtensions = {"Ext"};
    // Makes loading the registry fail, which breaks off the start right after "registry.load".
    h.servers.loadResult = false;
    h.AddServer("Ext");
    h.AddServer("Plenorin");
    qev::TClient2001& client = h.Start();
    EXPECT_FALSE(client.StartSucceeded());
    EXPECT_EQ(h.terminations, 1);
    qev::ICommandLauncher* launcher = nullptr;
    client.GetCommandLauncher(&launcher);
    // Start-up stopped before a launcher was available, so callers must expect null from a client
    // whose start failed.
    EXPECT_EQ(launcher, nullptr);
    h.Stop();
    // Ext and the window never appear, though Ext is listed as an extension. Stop adds no save
    // either, so a failed start cannot overwrite stored settings.
    EXPECT_EQ(
        Only(h.events, {"registry.", "splash.", "gui.", "load:", "preferences.save", "terminate"}),
        (Events{"splash.show:QEV.bmp", "registry.load", "splash.close", "terminate"}));
}

TEST(Lifecycle, OnlyOneClientCanExist) {
    ClientHarness first;
    first.Start();
    ClientHarness second;
    // Caught by hand because the message is checked as well as the type.
    try {
        second.Start();
        FAIL() << "a second client was built";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Can't create another instance. This is a singleton.");
    }
    // The failed second attempt must leave the first client registered.
    EXPECT_EQ(qev::GetClient(), static_cast<qev::IClient*>(&first.client()));
}

// Without a running workspace server nothing confirms the close: the program ends unless open
// documents would be lost and the user does not agree; a running server that declines is obeyed.
TEST(Lifecycle, CloseWithoutARunningWorkspaceEndsUnlessOpenDocumentsWouldBeLost) {
    // Missing is not installed at all, Broken is installed with a library path that the loader
    // does not know, and Declining runs and answers the request with False.
    enum class Workspace { Missing, Broken, Declining };
    // NoQuestion leaves the callback unset. With a document open the client then stays, because
    // nobody has agreed to lose it.
    enum class Answer { NoQuestion, No, Yes };
    struct Case {
        const char* name;
        Workspace workspace;
        bool document;
        Answer answer;
        bool asked;
        bool terminated;
    };
    const Case cases[] = {
        {"not installed, nothing open", Workspace::Missing, false, Answer::No, false, true},
        {"not started, nothing open", Workspace::Broken, false, Answer::No, false, true},
        {"not started, a document, No", Workspace::Broken, true, Answer::No, true, false},
        {"not started, a document, Yes", Workspace::Broken, true, Answer::Yes, true, true},
        {"not installed, a document, Yes", Workspace::Missing, true, Answer::Yes, true, true},
        {"a document, nobody to ask", Workspace::Broken, true, Answer::NoQuestion, false, false},
        {"running and declining", Workspace::Declining, true, Answer::Yes, false, false},
        {"running and declining, nothing open", Workspace::Declining, false, Answer::Yes, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClientHarness h;
        h.AddServer("Editor", {}, {"TEXT"});
        if (c.workspace == Workspace::Broken)
            h.servers.AddServer("Plenorin", {"/fake/not-there.so", "Workspace", "", {}});
        if (c.workspace == Workspace::Declining)
            h.AddServer("Plenorin", [](FakeModule& m) {
                m.launcher.AddCommand(
                    "CloseObject", [](qev::IInterface*, char* params, std::int32_t size) {
                        // The command answers through the same buffer that brought its parameters,
                        // and snprintf keeps the text and its null within size.
                        std::snprintf(params, static_cast<std::size_t>(size), "Result=False");
                        return std::int32_t{-1};
                    });
            });
        std::vector<std::string> questions;
        if (c.answer != Answer::NoQuestion)
            h.confirmCloseWithoutWorkspace = [&](const std::string& text) {
                questions.push_back(text);
                return c.answer == Answer::Yes;
            };
        qev::TClient2001& client = h.Start();
        // Started by hand, since this case is about a workspace that is already running when the
        // close is requested.
        if (c.workspace == Workspace::Declining) ASSERT_TRUE(client.StartServer("Plenorin"));
        qev::ComPtr<qev::IServerDocument> document;
        if (c.document) {
            client.OpenDocument(document.put(), "TEXT", "/p/Note.txt");
            ASSERT_TRUE(document);
        }
        client.CloseApplication();
        EXPECT_EQ(h.terminations, c.terminated ? 1 : 0);
        // A refused close must also take back the closing state, or the client would keep running
        // while reporting that it is about to end.
        EXPECT_EQ(client.IsClosing(), c.terminated);
        ASSERT_EQ(questions.size(), c.asked ? 1u : 0u);
        if (c.asked)
            EXPECT_EQ(questions[0], c.workspace == Workspace::Missing
                                        ? "The workspace server Plenorin is not installed, so "
                                          "the open documents cannot be saved. Close QEV anyway?"
                                        : "The workspace server Plenorin could not be started, so "
                                          "the open documents cannot be saved. Close QEV anyway?");
        // Whatever the outcome, each begin needs its end, on the refusing paths too.
        EXPECT_EQ(h.Matching("gui.begin").size(), h.Matching("gui.end").size());
    }
}

TEST(Lifecycle, CloseThatRaisesInTheWorkspaceCanBeTriedAgain) {
    ClientHarness h;
    int closeRequests = 0;
    // Captured by reference, so changing it later alters what the command already registered does.
    bool raise = true;
    h.AddServer("Plenorin", [&](FakeModule& m) {
        m.launcher.AddCommand(
            "CloseObject", [&](qev::IInterface*, char* params, std::int32_t size) -> std::int32_t {
                // Counted before the throw, so the failed request is number 1 and the repeated one
                // number 2.
                ++closeRequests;
                if (raise) throw std::runtime_error("workspace failed");
                std::snprintf(params, static_cast<std::size_t>(size), "Result=True");
                return -1;
            });
    });
    qev::TClient2001& client = h.Start();
    client.CloseApplication();
    // The exception ends at the client: it is shown once and does not reach the caller of
    // CloseApplication.
    EXPECT_EQ(h.exceptions.shown.size(), 1u);
    EXPECT_FALSE(client.IsClosing());
    EXPECT_EQ(h.terminations, 0);
    // The end must come even when the command throws in between.
    EXPECT_EQ(h.Matching("gui.begin").size(), h.Matching("gui.end").size());

    raise = false;
    client.CloseApplication();
    EXPECT_EQ(closeRequests, 2);
    EXPECT_EQ(h.terminations, 1);
    EXPECT_TRUE(client.IsClosing());
    client.CloseApplication();  // closing for good: nothing more is sent
    EXPECT_EQ(closeRequests, 2);
}

}  // namespace
}  // namespace qevtest
