// The periodic refresh of command states in a real document window: what the server answers
// shows in the window's items while the window is active, and an inactive window asks nothing.
#include "CommandsFixture.h"

#include <QApplication>
#include <QtTest/QTest>

#include "gui/model/actions/ServerAction.h"
#include "gui/model/barbuilder/BarBuilder.h"
#include "gui/widgets/commands/FormCommands.h"
#include "gui/widgets/docform/DocumentForm.h"

namespace qevtest {
namespace {

class CommandsFormStates : public CommandsTest {
protected:
    // The item on the window's tool bar that shows the launcher's action.
    static qev::bars::BarItem* ToolItem(qev::TDocumentForm& form, qev::bars::BarAction& action) {
        qev::bars::Bar* tools = form.BarManager().BarByName("TLTest");
        if (!tools) return nullptr;
        for (int i = 0; i < tools->Links().Count(); ++i)
            if (qev::bars::BarItem* item = tools->Links().At(i).Item();
                item && item->Action() == &action)
                return item;
        return nullptr;
    }
    void SetServerState(const char* state) {
        std::string parameters = state;
        router_.SendMessage("TestServer:SetState", parameters.data(),
                            static_cast<std::int32_t>(parameters.size() + 1), nullptr);
    }
    std::size_t EchoStateQueries() const {
        return Logged({"\"event\":\"state\"", "\"process\":\"Echo\""}).size();
    }
};

TEST_F(CommandsFormStates, AServersStateChangeShowsInTheActiveWindowsItemsWithinAPass) {
    ASSERT_TRUE(router_.Start("TestServer"));
    qev::TDocumentForm form;
    qev::TToolsLayout layout;
    qev::FormCommands& commands = qev::FormCommands::Of(form);
    qev::BuildBars(form.BarManager(), Kind("TESTDOC"), layout, false, commands);
    qev::bars::BarItem* echo =
        ToolItem(form, qev::GetServerAction(*Resources().FindLauncher("PLTestEcho"), commands));
    ASSERT_NE(echo, nullptr);
    EXPECT_TRUE(echo->Enabled());

    form.show();
    QApplication::setActiveWindow(&form);
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.IsActiveForm());

    struct Step {
        const char* state;
        bool enabled, checked;
    };
    for (const Step& step : {Step{"Process=Echo|Enabled=False|Checked=True", false, true},
                             Step{"Process=Echo|Enabled=True|Checked=False", true, false}}) {
        SCOPED_TRACE(step.state);
        SetServerState(step.state);
        // Nobody calls the window: its own timer runs the pass.
        EXPECT_TRUE(QTest::qWaitFor([&] { return echo->Enabled() == step.enabled; }, 3000));
        EXPECT_EQ(echo->Checked(), step.checked);
    }

    // Passes stay at least half a second apart.
    ClearLog();
    QTest::qWait(1100);
    EXPECT_GE(EchoStateQueries(), 1u);
    EXPECT_LE(EchoStateQueries(), 3u);

    // An inactive window asks nothing, so a change stays unseen until it is active again.
    qev::TDocumentForm other;
    other.show();
    QApplication::setActiveWindow(&other);
    QCoreApplication::processEvents();
    ASSERT_FALSE(form.IsActiveForm());
    SetServerState("Process=Echo|Enabled=False");
    ClearLog();
    QTest::qWait(800);
    EXPECT_EQ(EchoStateQueries(), 0u);
    EXPECT_TRUE(echo->Enabled());

    QApplication::setActiveWindow(&form);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !echo->Enabled(); }, 3000));
}

}  // namespace
}  // namespace qevtest
