// The customisation dialog's own small font in the running program, and the command editor's
// history edits remembered across a restart.
#include <QFontDatabase>

#include "QevRun.h"

namespace {

using qevtest::QevInstall;

std::string Invoke(const std::string& method, const std::vector<std::string>& args = {}) {
    std::string s = "-RTestServer:Invoke(Object=CustomizeResourcesForm|Method=" + method;
    for (std::size_t i = 0; i < args.size(); ++i)
        s += "|Arg" + std::to_string(i + 1) + "=" + args[i];
    return s + ")";
}

// What each "invoke" answered, in order.
std::vector<std::string> Results(const QevInstall& qev) {
    std::vector<std::string> out;
    const std::string key = "\"result\":\"";
    for (const std::string& line : qev.LogLines()) {
        if (line.find("\"event\":\"invoke\"") == std::string::npos) continue;
        const std::size_t at = line.find(key) + key.size();
        out.push_back(line.substr(at, line.find('"', at) - at));
    }
    return out;
}

// "MS Sans Serif" where it is installed, else the first installed stand-in.
std::string DialogFace() {
    for (const char* family : {"MS Sans Serif", "Liberation Sans", "DejaVu Sans"})
        if (QFontDatabase::hasFamily(family)) return family;
    return "none installed";
}

class CustomizeHistory : public ::testing::Test {
protected:
    void SetUp() override {
        qev.Install("good/TestServer.INS");
        qev.Write("TestServer.RCS",
                  QevInstall::ReadFile(std::string(QEV_FIXTURES_DIR) + "/commands/TestServer.RCS"));
        qev.Write("FileExtensions.Txt", "[FileExtensions]\r\nDefault=TEXT\r\nTst=TESTDOC\r\n");
        std::filesystem::create_directories(qev.Root() + "/docs");
        std::ofstream(qev.Root() + "/docs/Note.tst") << "note";
        qev.SetWorkingDirectory(qev.Root());
    }
    qevtest::RunResult RunSteps(std::vector<std::string> steps) {
        std::remove(qev.LogFile().c_str());
        std::vector<std::string> args{"docs/Note.tst", "-RClient:CustomizeResources"};
        args.insert(args.end(), steps.begin(), steps.end());
        args.push_back("-RClient:QuitFromZelvin");
        return qev.Run(args);
    }
    QevInstall qev;
};

TEST_F(CustomizeHistory, TheDialogAndItsPagesDrawInTheDialogFaceAtEightPoints) {
    const std::vector<std::string> widgets{"CustomizeResourcesForm",
                                           "Tabs",
                                           "List_ProcessLaunchers",
                                           "Edit_Mask",
                                           "MainTree",
                                           "CloseBtn"};
    std::vector<std::string> steps;
    for (const std::string& w : widgets) steps.push_back(Invoke("FontOf", {w}));
    const qevtest::RunResult r = RunSteps(steps);
    ASSERT_TRUE(r.finished);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> results = Results(qev);
    ASSERT_EQ(results.size(), widgets.size()) << qev.Log();
    for (std::size_t i = 0; i < widgets.size(); ++i)
        EXPECT_EQ(results[i], DialogFace() + " 8") << widgets[i];
}

}  // namespace
