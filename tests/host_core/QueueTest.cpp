// Calls queued for idle time, and the host's own server "Client".
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <stdexcept>

#include "ClientFakes.h"

namespace qevtest {
namespace {

// Checks that posted calls wait for idle time and leave the queue one per pass, and that process
// ids reach the right launcher. This view reports its own destruction, which shows how long the
// queue holds on to it. The fixture's server Q records each call it receives and then runs onRun,
// where a test can start nested passes or end an event loop. Most tests call ApplicationIdle
// themselves; one leaves that to a real event loop. The last tests send to the host's own server
// and to a module that gives the wrong name.
class CountedView final : public qev::TInterfacedObject<qev::INotification> {
public:
    ~CountedView() override { *freed = true; }
    // Must be set before the last Release, because the destructor writes through it without a
    // test.
    bool* freed = nullptr;
};

class Queue : public ::testing::Test {
protected:
    // Called by each test instead of from SetUp, so that a test can add servers or ask for the
    // idle handler before the client starts.
    void Start(bool idleHandler = false) {
        h_.idleHandler = idleHandler;
        h_.AddServer("Q", [this](FakeModule& m) {
            m.launcher.AddCommand(
                "Run", [this, &m](qev::IInterface* view, char* params, std::int32_t size) {
                    m.events().push_back(std::string("run:") + params + "|" + std::to_string(size) +
                                         "|" + (view ? "view" : "none"));
                    // Runs after the event is recorded, so calls sent from a nested pass appear
                    // behind the one that caused them. It is looked up at each run and may be set
                    // after Start.
                    if (onRun) onRun(params);
                    return 1;
                });
            m.launcher.AddCommand("Raise",
                                  [](qev::IInterface*, char*, std::int32_t) -> std::int32_t {
                                      throw std::runtime_error("queued failure");
                                  });
        });
        client_ = &h_.Start();
    }
    ClientHarness h_;
    qev::TClient2001* client_ = nullptr;
    std::function<void(const char*)> onRun;
};

TEST_F(Queue, EachPassSendsOneCallInQueueingOrderWithItsOwnViewReference) {
    Start();
    bool freed = false;
    auto* view = new CountedView;
    view->freed = &freed;
    // This is the test's own reference. PostMessage has to take another, or the Release below
    // would destroy the view while its call is still waiting.
    view->AddRef();
    client_->PostMessage("Q:Run", "N=1", 1024, view);
    client_->PostMessage("Q:Run", "N=2", 1024, nullptr);
    view->Release();  // the owner lets go; the queued call keeps it alive
    EXPECT_FALSE(freed);
    EXPECT_TRUE(h_.Matching("run:").empty());

    client_->ApplicationIdle();
    // Posted with size 1024 but run with 4: the three characters of "N=1" and the terminating
    // null. The later tests post size 0 and get 4 as well.
    EXPECT_EQ(h_.Matching("run:"), (Events{"run:N=1|4|view"}));
    EXPECT_TRUE(freed);
    client_->ApplicationIdle();
    EXPECT_EQ(h_.Matching("run:"), (Events{"run:N=1|4|view", "run:N=2|4|none"}));
    EXPECT_FALSE(client_->HasQueuedMessages());
    // Each of the two passes also reached the module's own idle handling.
    EXPECT_EQ(h_.Matching("idle:Q").size(), 2u);
}

TEST_F(Queue, NestedPassDuringASendDoesNotSendTheSameCallAgain) {
    Start();
    int nested = 0;
    // While N=1 is still running, the first nested pass sends N=2 and the second finds nothing
    // left. A call therefore has to leave the queue before it is sent; otherwise the nested pass
    // would send N=1 again.
    onRun = [&](const char* params) {
        // A modal loop inside the process runs idle passes of its own.
        if (std::string(params) == "N=1" && nested++ == 0) {
            client_->ApplicationIdle();
            client_->ApplicationIdle();
        }
    };
    client_->PostMessage("Q:Run", "N=1", 0, nullptr);
    client_->PostMessage("Q:Run", "N=2", 0, nullptr);
    client_->ApplicationIdle();
    EXPECT_EQ(h_.Matching("run:"), (Events{"run:N=1|4|none", "run:N=2|4|none"}));
}

TEST_F(Queue, RaisingQueuedCallIsShownAndTheNextOneStillRuns) {
    Start();
    client_->PostMessage("Q:Raise", "", 0, nullptr);
    client_->PostMessage("Q:Run", "N=2", 0, nullptr);
    // The failure is shown and does not escape from the pass, and the failed call is not kept for
    // another try.
    client_->ApplicationIdle();
    ASSERT_EQ(h_.exceptions.shown.size(), 1u);
    EXPECT_EQ(h_.exceptions.shown[0].message, "queued failure");
    EXPECT_EQ(h_.exceptions.shown[0].hostText, "Exception Occurred In \rRaise");
    client_->ApplicationIdle();
    EXPECT_EQ(h_.Matching("run:"), (Events{"run:N=2|4|none"}));
}

TEST_F(Queue, EventLoopRunsQueuedCallsWithoutFurtherEvents) {
    // With the idle handler on, nothing in this test calls ApplicationIdle; the event loop has to
    // do it.
    Start(true);
    client_->PostMessage("Q:Run", "N=1", 0, nullptr);
    client_->PostMessage("Q:Run", "N=2", 0, nullptr);
    QEventLoop loop;
    // An upper limit, so that a queue that stalls fails the comparison instead of hanging the
    // test.
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    onRun = [&](const char* params) {
        if (std::string(params) == "N=2") QTimer::singleShot(0, &loop, &QEventLoop::quit);
    };
    loop.exec();
    EXPECT_EQ(h_.Matching("run:"), (Events{"run:N=1|4|none", "run:N=2|4|none"}));
}

TEST_F(Queue, HostProcessesRunThroughTheHostLauncherAfterTheStartAttempt) {
    // The host's server is installed without a library path. Sending to it still shows the
    // starting status, but no "load:" event follows.
    h_.servers.AddServer("Client", {"", "Veltrana", "", {}});
    Start();
    qev::IProcessControl* control = nullptr;
    client_->GetProcessControl(&control);
    ASSERT_NE(control, nullptr);
    const std::size_t mark = h_.events.size();
    char buffer[16] = "";
    EXPECT_EQ(client_->SendMessage("Client:NoSuchProcess", buffer, sizeof buffer, nullptr), 0);
    // A process that was not found must leave the depth where it began.
    EXPECT_EQ(control->GetProcessDepth(), 0);
    Events status;
    for (std::size_t i = mark; i < h_.events.size(); ++i)
        if (h_.events[i].rfind("status:", 0) == 0 || h_.events[i].rfind("load:", 0) == 0)
            status.push_back(h_.events[i]);
    EXPECT_EQ(status, (Events{"status:-3:", "status:1:Starting Veltrana ...", "status:-4:"}));
    // Another server's process of the same name never reaches the host's launcher.
    EXPECT_EQ(client_->SendMessage("Q:QuitFromZelvin", buffer, sizeof buffer, nullptr), 0);
    EXPECT_FALSE(client_->IsClosing());
}

}  // namespace
}  // namespace qevtest

namespace qevtest {
namespace {

// The library is installed as "Liar", but its module calls itself "Someone". The start is refused,
// and what was already made has to be undone: the module is destroyed and its library unloaded,
// once each.
TEST(Routing, ModuleAnsweringToAnotherNameIsNotStarted) {
    ClientHarness h;
    h.servers.AddServer("Liar", {"/fake/Liar.so", "Liar", "", {}});
    h.loader.AddLibrary("/fake/Liar.so", [&h](qev::IServerModule** out, qev::IClient*) {
        auto* m = new FakeModule("Someone", h.events);
        // The factory hands over one reference with the pointer, and the host has to release it
        // when it turns the module down.
        m->AddRef();
        *out = m;
    });
    qev::TClient2001& client = h.Start();
    EXPECT_FALSE(client.StartServer("Liar"));
    EXPECT_EQ(client.GetServerModuleCount(), 0);
    EXPECT_EQ(h.Matching("destroyed:Someone").size(), 1u);
    EXPECT_EQ(h.Matching("unload:/fake/Liar.so").size(), 1u);
    // Its process ids never fall through to the host's own launcher.
    char buffer[8] = "";
    EXPECT_EQ(client.SendMessage("Liar:QuitFromZelvin", buffer, sizeof buffer, nullptr), 0);
    EXPECT_FALSE(client.IsClosing());
}

}  // namespace
}  // namespace qevtest
