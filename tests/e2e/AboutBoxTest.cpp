// The host's about box in the running program: its texts come from the host's own install file,
// with the record's defaults for what the file leaves out, and "System Info..." opens the
// servers dialog over it.
#include "QevRun.h"

#include <sstream>

namespace {

using qevtest::QevInstall;

TEST(AboutBox, ShowsTheHostRecordsDefaultsAndOpensTheServersDialogOverItself) {
    QevInstall qev;
    // The shipped QEV.INS without its version, copyright and about text.
    std::istringstream shipped(QevInstall::ReadFile(qev.System() + "/QEV.INS"));
    std::string text, line;
    while (std::getline(shipped, line))
        if (line.rfind("Version ", 0) != 0 && line.rfind("Copyright ", 0) != 0 &&
            line.rfind("HelpAboutInfo ", 0) != 0)
            text += line + "\n";
    qev.Write("QEV.INS", text);
    qev.SetEnvironment("QEV_TEST_DIALOG_AboutBox",
                       "show NameString;show Copyright;show Warning;click SystemInfoButton;"
                       "show OK;click OK");
    qev.SetEnvironment("QEV_TEST_DIALOG_ServersDialog", "click Close");
    const qevtest::RunResult r = qev.Run({"-RClient:HelpAbout", "-RClient:QuitFromZelvin"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("qev: dialog AboutBox \"About Veltrana\"\n"
                         "qev: NameString=Veltrana Design Environment Version 1.00\n"
                         "qev: Copyright=Copyright \xC2\xA9 1995 Server Developer\n"
                         "qev: Warning=This server is protected by copyright law and "
                         "international treaties.\n"
                         "qev: dialog ServersDialog \"EDA Servers\"\n"
                         "qev: dialog ServersDialog closed with OK\n"
                         "qev: OK=Close (enabled)\n"
                         "qev: dialog AboutBox closed with OK\n"),
              std::string::npos)
        << r.err;
}

}  // namespace
