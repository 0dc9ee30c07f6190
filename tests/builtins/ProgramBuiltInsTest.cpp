// The program itself runs the built-in processes named on its command line; under the test mode
// its dialogs write what they show and answer at once.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

namespace {

QString RunProgram(const QStringList& arguments) {
    QProcess process;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LD_PRELOAD", QEV_TEST_SEAM);  // a headless run
    env.remove("QEV_SCREENSHOT");
    // The about box opens the servers dialog, which is closed again.
    env.insert("QEV_TEST_DIALOG_AboutBox", "show NameString;click SystemInfoButton;click OK");
    env.insert("QEV_TEST_DIALOG_ServersDialog", "show Status;click Close");
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(QEV_BIN_DIR "/qev"), arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return "<timed out>";
    }
    return QString::fromUtf8(process.readAll());
}

TEST(ProgramBuiltInsTest, CommandLineProcessesReachTheHostsOwnDialogs) {
    const QString out =
        RunProgram({"-RClient:HelpAbout", "-RClient:SetupEDAServers", "-RClient:ExportDDBs",
                    "-RClient:ToggleClientStatusBar", "-RClient:QuitFromZelvin"});
    ASSERT_NE(out, "<timed out>");
    // The about box reads the host's own record of QEV.INS.
    EXPECT_TRUE(
        out.contains("qev: dialog AboutBox \"About Veltrana\"\n"
                     "qev: NameString=Veltrana Design Environment Version 1.0.0\n"
                     "qev: dialog ServersDialog \"EDA Servers\"\n"
                     "qev: Status=Workspace Manager\n"
                     "qev: dialog ServersDialog closed with OK\n"
                     "qev: dialog AboutBox closed with OK\n"
                     "qev: dialog ServersDialog \"EDA Servers\"\n"))
        << out.toStdString();
    EXPECT_FALSE(out.contains("Feature Not Implemented")) << out.toStdString();
}

}  // namespace
