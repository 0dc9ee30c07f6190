// F1 on bar items: which items consume the key, and which topic of which help file they open.
#include "CommandsFixture.h"

#include <filesystem>

#include "gui/model/actions/HelpTrace.h"
#include "gui/model/actions/ServerAction.h"
#include "host/resources/ProcessLauncher.h"
#include "support/HelpFolder.h"

namespace qevtest {
namespace {

class CommandHelp : public CommandsTest {
protected:
    qev::bars::BarItem& Button(const char* launcher) {
        auto& item = w_.manager.CreateItem<qev::bars::ButtonItem>();
        item.SetAction(&qev::GetServerAction(*Resources().FindLauncher(launcher), w_));
        return item;
    }
    // Runs F1 on the item: whether the key was consumed, and what the viewer was asked.
    bool F1(const qev::bars::BarItem& item) {
        help_.viewer.requests.clear();
        bool handled = true;
        qev::ShowCommandHelp(item, handled, help_.Environment(), help_.viewer);
        return handled;
    }
    TestWindow w_;
    HelpFolder help_;
};

TEST_F(CommandHelp, TheKeyIsConsumedExactlyWhenTheCommandsHelpFileExists) {
    ASSERT_EQ(Resources().FindLauncher("PLTestEcho")->SourceFile(), "TestServer.RCS");
    const std::string server = help_.File("TestServer.HLP"), host = help_.File("QEV.hlp");
    struct Case {
        const char* launcher;
        bool handled;
        std::vector<HelpRequest> shown;
    };
    const Case cases[] = {
        {"PLTestEcho", true, {{false, server, 17, {}}}},
        // The map's value is not a number: no topic, but the key is still consumed.
        {"PLTestZoomIn", true, {}},
        // The map sends the topic to PLNewWindow's own help file.
        {"PLTestWave", true, {{false, host, 5, {}}}},
        // The redirect leads to a launcher no resource file declared.
        {"PLTestZoomOut", true, {}},
        // QEV.hlp exists but has no entry for this launcher.
        {"PLRunProcess", true, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(F1(Button(c.launcher)), c.handled) << c.launcher;
        EXPECT_EQ(help_.viewer.requests, c.shown) << c.launcher;
    }

    // Without its help file in the Help folder the key goes on to the bar layer.
    std::filesystem::remove(host);
    EXPECT_FALSE(F1(Button("PLRunProcess")));
    EXPECT_TRUE(help_.viewer.requests.empty());
}

TEST_F(CommandHelp, ItemsWithoutALauncherLeaveTheKeyAlone) {
    auto& sub = w_.manager.CreateItem<qev::bars::SubItem>();
    EXPECT_EQ(qev::GetControlLauncher(sub), nullptr);
    EXPECT_FALSE(F1(sub));
    auto& plain = w_.manager.CreateItem<qev::bars::ButtonItem>();
    EXPECT_FALSE(F1(plain));
    EXPECT_TRUE(help_.viewer.requests.empty());
    EXPECT_EQ(qev::GetControlLauncher(Button("PLTestEcho")),
              Resources().FindLauncher("PLTestEcho"));
}

}  // namespace
}  // namespace qevtest
