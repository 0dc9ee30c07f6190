// The window's actions: states asked of the launcher without starting a server, one state
// query per action and pass however many bars show it, windows kept apart, and a launcher that
// goes taking its actions with it.
#include "CommandsFixture.h"

#include "gui/model/actions/CommandStateRefresh.h"
#include "gui/model/actions/ProcessLauncherItem.h"
#include "gui/model/actions/ServerAction.h"
#include "gui/model/barbuilder/BarBuilder.h"
#include "host/resources/ProcessLauncher.h"

#include <QPointer>

namespace qevtest {
namespace {

class CommandsActions : public CommandsTest {
protected:
    qev::TProcessLauncher& Launcher(const char* id) { return *Resources().FindLauncher(id); }
    std::size_t StateQueries(const char* process) const {
        return Logged({"\"event\":\"state\"", std::string("\"process\":\"") + process + "\""})
            .size();
    }
};

TEST_F(CommandsActions, StatesComeFromDefaultsUntilTheServerRunsThenFromTheServer) {
    TestWindow w;
    qev::TServerAction& echo = qev::GetServerAction(Launcher("PLTestEcho"), w);
    echo.Update();
    EXPECT_FALSE(echo.Enabled());  // the launcher's default
    EXPECT_EQ(router_.stateQueries, 0);
    EXPECT_EQ(router_.sends, 0);  // asking never starts the server
    EXPECT_EQ(StateQueries("Echo"), 0u);

    ASSERT_TRUE(router_.Start("TestServer"));
    echo.Update();
    EXPECT_TRUE(echo.Enabled());  // the server's answer
    EXPECT_EQ(StateQueries("Echo"), 1u);
    // The server answers an empty caption: the caption stays.
    EXPECT_EQ(echo.Caption(), "&Echo");
}

TEST_F(CommandsActions, ARefreshPassAsksEachCommandOnceHoweverManyBarsShowIt) {
    TestWindow w;
    qev::TToolsLayout layout;
    ASSERT_TRUE(router_.Start("TestServer"));
    qev::BuildBars(w.manager, Kind("TESTDOC"), layout, false, w);
    ClearLog();
    // Echo is in two drop-downs of the menu and on the tool bar; Zoom In in a nested drop-down
    // and on the tool bar.
    const int updated = qev::RefreshCommandStates(w.manager);
    EXPECT_EQ(StateQueries("Echo"), 1u);
    EXPECT_EQ(Logged({"\"event\":\"state\"", "How=In"}).size(), 1u);
    EXPECT_EQ(updated, 5);  // Echo, Wave, Zoom In, Zoom Out, the zoom box

    // Hidden bars are not refreshed.
    qev::HideResourceBars(w.manager);
    ClearLog();
    EXPECT_EQ(qev::RefreshCommandStates(w.manager), 0);
    EXPECT_EQ(StateQueries("Echo"), 0u);

    // The window's refresher collects what is shown again only when the bars change.
    qev::CommandStateRefresher refresher(w.manager);
    EXPECT_TRUE(refresher.RefreshIfDue(1000));
    EXPECT_FALSE(refresher.RefreshIfDue(1499));
    EXPECT_EQ(refresher.RefreshNow(), 0);
    qev::RebuildBars(w.manager, Kind("TESTDOC"), layout, false, w);
    ClearLog();
    EXPECT_EQ(refresher.RefreshNow(), 5);
    EXPECT_EQ(StateQueries("Echo"), 1u);
    qev::bars::Bar* tools = w.manager.BarByName("TLTest");
    auto& added = w.manager.CreateItem<qev::bars::ButtonItem>();
    added.SetAction(&qev::GetServerAction(Launcher("PLNewWindow"), w));
    tools->Links().Add(added.Id());
    EXPECT_EQ(refresher.RefreshNow(), 6);
    EXPECT_TRUE(refresher.RefreshIfDue(1500));
}

TEST_F(CommandsActions, EachWindowHasItsOwnActionAndACustomisingWindowShowsEverythingEnabled) {
    TestWindow a, b;
    qev::TProcessLauncher& echo = Launcher("PLTestEcho");
    qev::TServerAction& inA = qev::GetServerAction(echo, a);
    qev::TServerAction& inB = qev::GetServerAction(echo, b);
    EXPECT_NE(&inA, &inB);
    EXPECT_EQ(&qev::GetServerAction(echo, a), &inA);
    b.customizing = true;
    inA.Update();
    inB.Update();
    EXPECT_FALSE(inA.Enabled());
    EXPECT_TRUE(inB.Enabled());
    EXPECT_TRUE(inB.Visible());
    EXPECT_FALSE(inB.Checked());
    EXPECT_EQ(router_.stateQueries, 0);
}

TEST_F(CommandsActions, ShortcutHintAndCategoryComeFromTheLauncher) {
    TestWindow w;
    struct Case {
        const char* launcher;
        int key, shift;
    } cases[] = {{"PLTestEcho", 'E', 4}, {"PLTestWave", 'W', 4}, {"PLTestZoomOut", -1, 0}};
    for (const Case& c : cases) {
        qev::TServerAction& action = qev::GetServerAction(Launcher(c.launcher), w);
        EXPECT_EQ(action.ShortcutKey(), c.key) << c.launcher;
        EXPECT_EQ(action.ShortcutShift(), c.shift) << c.launcher;
        EXPECT_EQ(action.Category(), "TestServer");
    }
    // The hint is the description, else the process summary, else the caption.
    EXPECT_EQ(qev::GetServerAction(Launcher("PLNewWindow"), w).Hint(),
              "Opens a new document window");
    EXPECT_EQ(qev::GetServerAction(Launcher("PLTestEcho"), w).Hint(), "&Echo");
}

TEST_F(CommandsActions, ALauncherThatGoesTakesItsActionsAndLeavesItsItemsUnbound) {
    TestWindow w;
    qev::TToolsLayout layout;
    qev::BuildBars(w.manager, Kind("TESTDOC"), layout, false, w);
    qev::TProcessLauncher& box = Launcher("PLTestZoomBox");
    qev::TProcessLauncher& echo = Launcher("PLTestEcho");
    QPointer<qev::TServerAction> boxAction = &qev::GetServerAction(box, w);
    QPointer<qev::TServerAction> echoAction = &qev::GetServerAction(echo, w);
    qev::bars::Bar* tools = w.manager.BarByName("TLTest");
    auto* combo = dynamic_cast<qev::TLauncherComboItem*>(tools->Links().At(2).Item());
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->ProcessLauncher(), &box);

    // A second window's combo on the same launcher.
    TestWindow other;
    qev::BuildBars(other.manager, Kind("TESTDOC"), layout, false, other);
    auto* otherCombo = dynamic_cast<qev::TLauncherComboItem*>(
        other.manager.BarByName("TLTest")->Links().At(2).Item());
    ASSERT_NE(otherCombo, nullptr);

    Resources().Free(&box);
    Resources().Free(&echo);
    EXPECT_TRUE(boxAction.isNull());
    EXPECT_TRUE(echoAction.isNull());
    EXPECT_EQ(combo->ProcessLauncher(), nullptr);
    EXPECT_EQ(otherCombo->ProcessLauncher(), nullptr);
    ClearLog();
    combo->UserChanged("200");
    combo->Click();
    tools->Links().At(0).Item()->Click();
    qev::RefreshCommandStates(w.manager);
    EXPECT_TRUE(Logged({"\"event\":\"process\""}).empty());
}

}  // namespace
}  // namespace qevtest
