// The configured help viewer: the command of the setting, run without a shell, with the help
// file and context as the last two arguments; without a setting the user is told so.
#include <gtest/gtest.h>

#include "platform/help/CommandHelpViewer.h"

namespace qevtest {
namespace {

struct ViewerRun {
    std::string program;
    std::vector<std::string> args;
};

TEST(CommandHelpViewer, RunsTheSettingWithFileAndContextAndSaysWhyWhenItCannot) {
    std::vector<ViewerRun> runs;
    std::vector<std::string> said;
    bool starts = true;
    const auto say = [&](const std::string& text) { said.push_back(text); };
    const auto run = [&](const std::string& program, const std::vector<std::string>& args) {
        runs.push_back({program, args});
        return starts;
    };

    qev::CommandHelpViewer viewer("/opt/view --topic \"two words\" ;rm", say, run);
    viewer.ShowTopic("/p/Help/a b.hlp", 17);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].program, "/opt/view");
    // Shell characters are plain text of an argument.
    EXPECT_EQ(runs[0].args,
              (std::vector<std::string>{"--topic", "two words", ";rm", "/p/Help/a b.hlp", "17"}));
    viewer.ShowPopup("m.hlp", 1, {3, 4});
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].args.back(), "1");
    EXPECT_TRUE(said.empty());

    starts = false;
    viewer.ShowTopic("x.hlp", 2);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "The help viewer /opt/view could not be started.");

    for (const char* empty : {"", "   "}) {
        said.clear();
        runs.clear();
        qev::CommandHelpViewer none(empty, say, run);
        none.ShowTopic("x.hlp", 2);
        EXPECT_TRUE(runs.empty());
        EXPECT_EQ(said, (std::vector<std::string>{qev::kNoHelpViewerText}));
    }
}

}  // namespace
}  // namespace qevtest
