// The program run as a whole: start-up, the command line, termination and a failed start.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

namespace {

const QString kProgram = QStringLiteral(QEV_BIN_DIR "/qev");

// Runs the real program as a child process. Each test has its own temporary folder and log file,
// so the counts of log lines concern that run alone.
class Program : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        log_ = dir_.filePath("calls.jsonl");
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("QEV_STANDIN_LOG", log_);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("LD_PRELOAD",
                   QEV_TEST_SEAM);  // messages answer at once instead of waiting for a click
        // The child inherits the environment of the test run; a value set there must not reach it.
        env.remove("QEV_SCREENSHOT");
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    // Returns the log lines that contain the fragment. A log that does not exist gives an empty
    // list, just like one without a match, so callers can ask before the program has written
    // anything.
    QStringList LogLines(const QString& fragment) const {
        QFile f(log_);
        QStringList out;
        if (!f.open(QIODevice::ReadOnly)) return out;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.contains(fragment.toUtf8())) out << QString::fromUtf8(line);
        return out;
    }
    // Reads the log again every 50 ms, so 20000 ms allows up to 400 looks. Only the sleeps are
    // counted, so the real wait can be somewhat longer.
    bool WaitForLog(const QString& fragment, int ms) {
        for (int waited = 0; waited < ms; waited += 50) {
            if (!LogLines(fragment).isEmpty()) return true;
            QThread::msleep(50);
        }
        return false;
    }
    // The child is given the same XDG_CONFIG_HOME, so this path is looked up where the test run's
    // own settings folder is.
    QString UserFile(const QString& name) const {
        return QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("Korbant/" + name);
    }

    QTemporaryDir dir_;
    QString log_;
    // Declared last and so destroyed first: QProcess kills a child that is still running before
    // the temporary folder is removed.
    QProcess process_;
};

TEST_F(Program, QuitSwitchRunsTheWholeStartAndShutDownWithoutTheLoop) {
    process_.start(kProgram, {"-RClient:QuitFromZelvin"});
    ASSERT_TRUE(process_.waitForFinished(30000));
    EXPECT_EQ(process_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process_.exitCode(), 0);
    EXPECT_EQ(LogLines("\"process\":\"CloseObject\"").size(), 1);
    EXPECT_TRUE(LogLines("\"process\":\"OpenObject\"").isEmpty());  // there were arguments
    EXPECT_EQ(LogLines("\"event\":\"destroyed\"").size(), 1);
}

TEST_F(Program, TerminationSignalEndsThroughTheShutDown) {
    process_.start(kProgram, {});
    ASSERT_TRUE(process_.waitForStarted(10000));
    // The signal must come after start-up has got this far; sent at once, it would test an
    // interrupted start instead.
    ASSERT_TRUE(WaitForLog("ObjectKind=LastProjectGroup", 20000));
    ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
    ASSERT_TRUE(process_.waitForFinished(30000));
    // A process killed by the default action of SIGTERM would be reported as CrashExit, so this
    // shows that the signal was handled.
    EXPECT_EQ(process_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process_.exitCode(), 0);
    EXPECT_EQ(LogLines("\"server\":\"Plenorin\",\"event\":\"destroyed\"").size(), 1);
}

TEST_F(Program, StartWithoutInstallFilesEndsAndSavesNothing) {
    // The program finds its System folder beside itself: run a copy next to an empty one.
    const QString copy = dir_.filePath("qev");
    ASSERT_TRUE(QFile::copy(kProgram, copy));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QEV_BIN_DIR "/" QEV_PROGRAM_NAME),
                            dir_.filePath(QEV_PROGRAM_NAME)));
    ASSERT_TRUE(QDir(dir_.path()).mkdir("System"));
    process_.start(copy, {});
    ASSERT_TRUE(process_.waitForFinished(30000));
    EXPECT_EQ(process_.exitStatus(), QProcess::NormalExit);
    // Together with the normal exit this demands an orderly refusal, neither a crash nor a
    // success.
    EXPECT_NE(process_.exitCode(), 0);
    for (const char* f : {"QEV.RCS", "QEV.RAF"}) EXPECT_FALSE(QFile::exists(UserFile(f))) << f;
    // An empty fragment matches every line, so this asks for a log without any text. The lines are
    // joined because splitting an empty file still yields one empty piece.
    EXPECT_TRUE(LogLines("").join("").isEmpty());
}

// The program users start is a launcher that hands a file to a running instance before any of
// Qt is loaded; one that pulled Qt in would make every hand-over as slow as a full start.
TEST(Launcher, LoadsNoQt) {
    QProcess ldd;
    ldd.start("ldd", {kProgram});
    ASSERT_TRUE(ldd.waitForFinished(30000));
    ASSERT_EQ(ldd.exitCode(), 0) << ldd.readAllStandardError().toStdString();
    const QString libraries = QString::fromUtf8(ldd.readAllStandardOutput());
    // Proves that ldd really listed libraries; without it, empty output would pass the check for
    // Qt below.
    EXPECT_TRUE(libraries.contains("libc.so")) << libraries.toStdString();
    EXPECT_FALSE(libraries.contains("libQt")) << libraries.toStdString();
}

// Only the launcher is copied, so the program it should start is missing from its folder.
TEST(Launcher, WithoutTheProgramBesideItSaysSoAndFails) {
    QTemporaryDir dir;
    const QString copy = dir.filePath("qev");
    ASSERT_TRUE(QFile::copy(kProgram, copy));
    QProcess p;
    p.start(copy, {});
    ASSERT_TRUE(p.waitForFinished(30000));
    // 127 is also what a shell returns for a command it cannot find.
    EXPECT_EQ(p.exitCode(), 127);
    const std::string err = p.readAllStandardError().toStdString();
    EXPECT_NE(err.find("cannot run " + dir.filePath(QEV_PROGRAM_NAME).toStdString()),
              std::string::npos)
        << err;
}

}  // namespace
