// Start-up and shut-down of the real program on System folders good and broken.
#include "QevRun.h"

namespace {

using qevtest::QevInstall;

TEST(Startup, WithoutArgumentsOpensTheLastProjectGroupAndSavesOnTermination) {
    QevInstall qev;
    QProcess p;
    qev.Start(p, {});
    ASSERT_TRUE(qev.WaitForIdle(p)) << qev.Log();
    // Termination is requested only after the program is idle, so the start is complete. The exit
    // code 0 below shows that the request is handled as an ordinary quit and does not simply kill
    // the process.
    p.terminate();
    const qevtest::RunResult r = QevInstall::Finish(p, 20000);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_GE(qev.LogIndex({"\"server\":\"Plenorin\"", "\"process\":\"OpenObject\"",
                            "ObjectKind=LastProjectGroup"}),
              0)
        << qev.Log();
    EXPECT_TRUE(qev.UserFileExists("QEV.RCS"));
    const std::string raf = QevInstall::ReadFile(qev.UserFile("QEV.RAF"));
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // beginning of the file: the version line, then 'Client' as the first server.
    EXPECT_EQ(raf.rfind("Resource Allocation File - Version 2.0\r\n\r\nServer 'Client'\r\n", 0), 0u)
        << raf;
    EXPECT_NE(raf.find("Server 'Plenorin'"), std::string::npos);
}

TEST(Startup, SwitchesRunThenQuitClosesTheWorkspaceAndStopsServersInOrder) {
    QevInstall qev;
    qev.Install("good/TestServer.INS");
    // The switches run in the order given, so the quit has to stand last; anything after it could
    // not be relied on to run.
    const qevtest::RunResult r = qev.Run({"-RTestServer:Echo(Text=hi)", "-RClient:QuitFromZelvin"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err;

    // The library named "TestServer.dll" in its install file is the .so beside it.
    const int factory = qev.LogIndex({"\"server\":\"TestServer\"", "\"event\":\"factory\""});
    const int echo = qev.LogIndex({"\"server\":\"TestServer\"", "\"process\":\"Echo\""});
    const int close =
        qev.LogIndex({"\"server\":\"Plenorin\"", "\"process\":\"CloseObject\"", "Result=True"});
    const int testDown = qev.LogIndex({"\"server\":\"TestServer\"", "\"event\":\"destroyed\""});
    const int plenorinDown = qev.LogIndex({"\"server\":\"Plenorin\"", "\"event\":\"destroyed\""});
    // An event that was not logged has index -1. Once the first index is known to be 0 or more,
    // the chain of comparisons also proves that every later event was logged, because each must be
    // greater than the one before.
    ASSERT_GE(factory, 0) << qev.Log();
    EXPECT_LT(factory, echo);
    EXPECT_LT(echo, close);
    // Servers stop after the workspace confirmed the close, in the order they started.
    EXPECT_LT(close, testDown);
    EXPECT_LT(testDown, plenorinDown);
    // No OpenObject when the command line has switches.
    EXPECT_EQ(qev.LogIndex({"\"process\":\"OpenObject\""}), -1);

    EXPECT_TRUE(qev.UserFileExists("QEV.RCS"));
    const std::string raf = QevInstall::ReadFile(qev.UserFile("QEV.RAF"));
    EXPECT_NE(raf.find("Server 'TestServer'\r\n     StartupMode 1\r\n     Editor 'TESTDOC'\r\n"),
              std::string::npos)
        << raf;
}

TEST(Startup, RequiredFilesMissingOrBrokenEndTheStartAndSaveNothing) {
    // Each row damages one required file of an otherwise good installation. A broken file is
    // installed under the name of the good one and so takes its place, which lets the message tell
    // "cannot locate" from "loading".
    struct Row {
        const char* name;
        std::function<void(const QevInstall&)> damage;
        const char* message;
    } rows[] = {
        {"QEV.INS missing", [](const QevInstall& q) { q.Remove("QEV.INS"); },
         "Fatal error: Cannot locate QEV.INS! Application will now terminate."},
        {"QEV.INS broken",
         [](const QevInstall& q) { q.Install("broken/QEV-Unterminated.INS", "QEV.INS"); },
         "Fatal error loading QEV.INS! Application will now terminate."},
        {"QEV.INS without DefaultEditor",
         [](const QevInstall& q) { q.Install("broken/QEV-NoDefaultEditor.INS", "QEV.INS"); },
         "Fatal error loading QEV.INS! Could not find DefaultEditor window kind definition. "
         "Application will now terminate."},
        {"Plenorin.INS missing", [](const QevInstall& q) { q.Remove("Plenorin.INS"); },
         "Fatal error: Cannot locate Plenorin.INS! Application will now terminate."},
        {"Plenorin.INS broken",
         [](const QevInstall& q) { q.Install("broken/Plenorin-Unterminated.INS", "Plenorin.INS"); },
         "Fatal error loading Plenorin.INS! Application will now terminate."},
        {"Plenorin library missing", [](const QevInstall& q) { q.Remove("Plenorin.so"); },
         "Fatal error loading Plenorin.INS! Application will now terminate."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QevInstall qev;
        qev.Install("good/TestServer.INS");
        row.damage(qev);
        // TestServer is intact and its Echo would be logged, so the empty log checked below shows
        // that the start ended before any switch ran.
        const qevtest::RunResult r = qev.Run({"-RTestServer:Echo", "-RClient:QuitFromZelvin"});
        ASSERT_TRUE(r.finished);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.err.find(row.message), std::string::npos) << r.err;
        // The saved files must be absent as well: a failed start may not leave settings behind for
        // the next one to read.
        EXPECT_FALSE(qev.UserFileExists("QEV.RCS"));
        EXPECT_FALSE(qev.UserFileExists("QEV.RAF"));
        EXPECT_EQ(qev.Log(), "");  // no server was started
    }
}

TEST(Startup, BrokenOptionalServersAreSkippedAndUnloadableOnesStayStopped) {
    QevInstall qev;
    qev.Install("good/TestServer.INS");
    qev.Install("broken/Optional-Unterminated.INS");
    qev.Install("broken/BadLibrary.INS");
    qev.Write("BadLibrary.so", "this is not a shared library");
    qev.Install("broken/NoFactory.INS");
    qev.Install("broken/MissingLibrary.INS");
    qev.Install("broken/OutsideLibrary.INS");
    // A loadable library is put one level above the System folder, so that the server is refused
    // for the place of its library and not because no file is there.
    std::filesystem::copy_file(qev.System() + "/TestServer.so", qev.Root() + "/TestServer.so");
    // The good server comes after all the broken ones, so its Echo also proves that a failing
    // switch does not stop those behind it.
    const qevtest::RunResult r = qev.Run(
        {"-ROptional:Echo", "-RBadLibrary:Echo", "-RNoFactory:Echo", "-RMissingLibrary:Echo",
         "-ROutsideLibrary:Echo", "-RTestServer:Echo", "-RClient:QuitFromZelvin"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Standard error must name the unreadable install file, although the start goes on and ends
    // with exit code 0.
    EXPECT_NE(r.err.find("Optional-Unterminated.INS"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Cancel loading this file?"), std::string::npos);
    EXPECT_NE(r.err.find("outside the program folder"), std::string::npos);

    // Only the good server answered; the others never ran anything.
    int echoes = 0;
    for (const std::string& line : qev.LogLines())
        if (line.find("\"process\":\"Echo\"") != std::string::npos) ++echoes;
    // Exactly one: 0 would mean that the broken servers kept the good one from running, and 2 or
    // more that one of them answered.
    EXPECT_EQ(echoes, 1) << qev.Log();
    EXPECT_GE(qev.LogIndex({"\"process\":\"CloseObject\"", "Result=True"}), 0);

    const std::string raf = QevInstall::ReadFile(qev.UserFile("QEV.RAF"));
    // Being listed does not mean being able to run: a server whose library exists but cannot be
    // loaded, or has no factory, is still saved as installed. The servers in the next loop are
    // dropped entirely and must leave no entry.
    for (const char* installed : {"'TestServer'", "'BadLibrary'", "'NoFactory'"})
        EXPECT_NE(raf.find(std::string("Server ") + installed), std::string::npos) << installed;
    for (const char* skipped : {"'Optional'", "'MissingLibrary'", "'OutsideLibrary'"})
        EXPECT_EQ(raf.find(std::string("Server ") + skipped), std::string::npos) << skipped;
}

// A file named on the command line is found through the default file system, which the program
// loads from its System folder; its name reaches the server with its case as typed.
TEST(Startup, CommandLineFilesOpenThroughTheFileSystemOfTheSystemFolder) {
    // The second row is the control: the same file and command line without the file system
    // library must open nothing, which shows that the first row's document really came through it.
    const struct {
        const char* name;
        bool withHostFileSystem;
    } rows[] = {{"with FileSystem_Host", true}, {"without FileSystem_Host", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QevInstall qev;
        qev.Install("good/TestServer.INS");
        qev.Write("FileExtensions.Txt", "[FileExtensions]\r\nDefault=TEXT\r\nTst=TESTDOC\r\n");
        if (!row.withHostFileSystem) qev.Remove("FileSystem_Host.so");
        // The capitals are needed for the check: the log is searched for this exact path, so a
        // name changed to lower case on the way would not be found. The extension also selects the
        // kind TESTDOC through the table written above.
        const std::string document = qev.Root() + "/MixedCase.Tst";
        std::ofstream(document, std::ios::binary) << "text";
        const qevtest::RunResult r = qev.Run({document, "-RClient:QuitFromZelvin"});
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // All four parts must stand in the same log line, so another server's document or a
        // different kind does not count.
        const int opened = qev.LogIndex({"\"server\":\"TestServer\"", "\"event\":\"document.open\"",
                                         "\"kind\":\"TESTDOC\"", "\"file\":\"" + document + "\""});
        if (row.withHostFileSystem) {
            EXPECT_GE(opened, 0) << qev.Log();
            // The document has to be opened before the workspace closes, so the file is handled
            // ahead of the quit switch that follows it on the command line.
            EXPECT_LT(opened, qev.LogIndex({"\"process\":\"CloseObject\"", "Result=True"}));
        } else {
            // A file that cannot be opened is no fatal error: the quit switch still runs, the
            // workspace still confirms the close, and the exit code checked above is still 0.
            EXPECT_EQ(opened, -1) << qev.Log();
            EXPECT_GE(qev.LogIndex({"\"process\":\"CloseObject\"", "Result=True"}), 0);
        }
    }
}

}  // namespace
