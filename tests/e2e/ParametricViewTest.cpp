// The parametric view commands in the running program: launchers hide a tool bar of the window
// and toggle it back through the tools menu's first position; the tools layout written at
// shut-down shows what the window did.
#include "QevRun.h"

namespace {

using qevtest::QevInstall;

std::string BarEntry(const QevInstall& qev, const std::string& bar) {
    const std::string saved = QevInstall::ReadFile(qev.UserFile("UserTools.TLT"));
    const std::size_t at = saved.find("BarName='" + bar + "'");
    if (at == std::string::npos) return "no entry for " + bar + " in:\n" + saved;
    return saved.substr(at, saved.find("End", at) - at);
}

TEST(ParametricViewCommands, HideATreeThenToggleItFromTheToolsMenu) {
    QevInstall qev;
    qev.WriteUser("Registry.txt",
                  "; Software\\Korbant\\Veltrana\n[Client Preferences]\n"
                  "Autosave Tools Layout=bool:true\n");
    const qevtest::RunResult hidden =
        qev.Run({"-RClient:CustomizeResources(Action=Hide|ObjectKind=Tree|Id=TLStandard)",
                 "-RClient:QuitFromZelvin"});
    ASSERT_TRUE(hidden.finished);
    EXPECT_EQ(hidden.exitCode, 0) << hidden.err;
    EXPECT_NE(BarEntry(qev, "TLStandard").find("BarActive=False"), std::string::npos)
        << BarEntry(qev, "TLStandard");

    // The window's only tool bar with a tree is the first entry of the tools menu; an index
    // past the end does nothing.
    const qevtest::RunResult toggled =
        qev.Run({"-RClient:ViewToolsMenu(ObjectKind=Toolbar|Index=1)",
                 "-RClient:ViewToolsMenu(ObjectKind=Toolbar|Index=9)", "-RClient:QuitFromZelvin"});
    ASSERT_TRUE(toggled.finished);
    EXPECT_EQ(toggled.exitCode, 0) << toggled.err;
    EXPECT_NE(BarEntry(qev, "TLStandard").find("BarActive=True"), std::string::npos)
        << BarEntry(qev, "TLStandard");
    EXPECT_EQ(toggled.err.find("Feature Not Implemented"), std::string::npos) << toggled.err;
}

}  // namespace
