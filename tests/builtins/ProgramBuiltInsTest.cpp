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
    EXPECT_TRUE(out.contains("About Veltrana\nVeltrana Design Environment Version 1.0.0"))
        << out.toStdString();
    EXPECT_TRUE(
        out.contains("Client:SetupEDAServers\nList the installed servers and their properties."))
        << out.toStdString();
}

}  // namespace
