// Single-instance control with the real program: a first instance offscreen on the test's own
// runtime folder, later starts that hand their file over or run on their own. The stand-in
// servers log each program's process id, which tells the instances apart.
#include <signal.h>

#include "QevRun.h"

namespace {

using qevtest::QevInstall;

// An installation whose ".Tst" files open in the test server.
class Instances : public ::testing::Test {
protected:
    void SetUp() override {
        qev.Install("good/TestServer.INS");
        qev.Write("FileExtensions.Txt", "[FileExtensions]\r\nDefault=TEXT\r\nTst=TESTDOC\r\n");
    }
    void TearDown() override {
        for (QProcess* p : {&first, &second})
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(20000)) p->kill();
                p->waitForFinished(5000);
            }
    }
    std::string Document(const std::string& name) const {
        const std::string path = qev.Root() + "/" + name;
        std::ofstream(path, std::ios::binary) << "text";
        return path;
    }
    // Starts the first instance and waits for its first idle pass.
    void StartFirst(const std::vector<std::string>& arguments = {}) {
        qev.Start(first, arguments);
        ASSERT_TRUE(qev.WaitForLog(QevInstall::Of(first) + ",\"count\":1")) << qev.Log();
    }
    bool Opened(const QProcess& p, const std::string& file) const {
        return qev.LogIndex({"\"event\":\"document.open\"", "\"file\":\"" + file + "\"",
                             QevInstall::Of(p)}) >= 0;
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (const std::string& line : qev.LogLines()) n += line.find(text) != std::string::npos;
        return n;
    }

    QevInstall qev;
    QProcess first, second;
};

TEST_F(Instances, ASecondStartWithAFileHandsItToTheFirstAndEndsAtOnce) {
    StartFirst();
    const std::string document = Document("Sketch.Tst");
    const qevtest::RunResult r = qev.Run({document}, 20000);
    ASSERT_TRUE(r.finished) << "the second start ran on its own\n" << r.err << qev.Log();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The first instance had opened the file when the second start ended.
    EXPECT_TRUE(Opened(first, document)) << qev.Log();
    // The second start initialised nothing: no server of its own ever ran.
    EXPECT_EQ(Count(QevInstall::Of(first)), static_cast<int>(qev.LogLines().size())) << qev.Log();
    EXPECT_EQ(r.err, "");

    // A name relative to the second start's folder means the file there, not in the first's.
    std::filesystem::create_directories(qev.Root() + "/work");
    const std::string relative = Document("work/Relative.Tst");
    qev.Start(second, {"Relative.Tst"}, qev.Root() + "/work");
    const qevtest::RunResult r2 = QevInstall::Finish(second, 20000);
    EXPECT_EQ(r2.exitCode, 0) << r2.err;
    EXPECT_TRUE(Opened(first, relative)) << qev.Log();
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(Instances, StartsWithoutExactlyOneFileParameterRunOnTheirOwn) {
    StartFirst();
    const std::string a = Document("A.Tst");
    const std::string b = Document("B.Tst");
    const struct Row {
        const char* name;
        std::vector<std::string> arguments;
        std::string opens;  // the file the second instance opens itself
    } rows[] = {
        {"two files", {a, b}, b},
        {"a switch", {"-RTestServer:Echo(Text=alone)"}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        qev.Start(second, row.arguments);
        // A full instance of its own: its own servers, its own idle pass.
        ASSERT_TRUE(qev.WaitForLog(QevInstall::Of(second) + ",\"count\":1")) << qev.Log();
        if (!row.opens.empty()) EXPECT_TRUE(Opened(second, row.opens)) << qev.Log();
        second.terminate();
        EXPECT_TRUE(second.waitForFinished(20000));
        EXPECT_EQ(second.exitCode(), 0);
    }
    EXPECT_EQ(qev.LogIndex({"\"event\":\"document.open\"", QevInstall::Of(first)}), -1)
        << qev.Log();
    EXPECT_GE(qev.LogIndex({"\"server\":\"TestServer\"", "Text=alone"}), 0) << qev.Log();
}

TEST_F(Instances, WhileTheFirstShowsAModalDialogASecondStartRunsOnItsOwn) {
    qev.Start(first, {"-RTestServer:Modal(Ms=15000)"});
    ASSERT_TRUE(qev.WaitForLog("\"event\":\"modal.shown\"")) << qev.Log();
    const std::string document = Document("Busy.Tst");
    qev.Start(second, {document});
    EXPECT_FALSE(second.waitForFinished(1500)) << "the busy instance took the file";
    ASSERT_TRUE(qev.WaitForLog(QevInstall::Of(second) + ",\"count\":1")) << qev.Log();
    EXPECT_TRUE(Opened(second, document)) << qev.Log();
    EXPECT_FALSE(Opened(first, document));
    // The dialog is still up in the first instance.
    EXPECT_EQ(qev.LogIndex({"\"event\":\"modal.closed\""}), -1);
}

TEST_F(Instances, AfterTheFirstWasKilledItsStaleSocketIsReplacedByTheNextStart) {
    StartFirst();
    ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
    first.waitForFinished(5000);
    const std::string folder = qev.Root() + "/run/Veltrana";
    bool socketLeft = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        socketLeft = socketLeft || entry.is_socket();
    EXPECT_TRUE(socketLeft);

    // The next start with a file finds nobody and runs as the first instance.
    const std::string one = Document("One.Tst");
    qev.Start(second, {one});
    ASSERT_TRUE(qev.WaitForLog(QevInstall::Of(second) + ",\"count\":1")) << qev.Log();
    EXPECT_TRUE(Opened(second, one));
    // It listens now: a start after it hands over.
    const std::string two = Document("Two.Tst");
    const qevtest::RunResult r = qev.Run({two}, 20000);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Opened(second, two)) << qev.Log();
}

}  // namespace
