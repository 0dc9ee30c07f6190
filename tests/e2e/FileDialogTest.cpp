// The common file dialog as a server asks for it: the stand-in server sends
// "Client:RunCommonDialog" with its parameters and logs the answer the program leaves in its
// buffer; the headless dialog says on stderr where it opened and picks what the test names.
#include "QevRun.h"

namespace {

using qevtest::QevInstall;
namespace fs = std::filesystem;

// Builds one start argument. The caller's parameters are spliced in after the dialog kind, so they
// carry no leading bar: "Mode=2" gives
// "-RTestServer:Send(Process=Client:RunCommonDialog|Dialog=FileOpenSave|Mode=2)".
std::string Send(const std::string& parameters) {
    return "-RTestServer:Send(Process=Client:RunCommonDialog|Dialog=FileOpenSave|" + parameters +
           ")";
}

TEST(CommonFileDialog, TheLastOpenFolderIsKeptForTheNextRunOfTheProgram) {
    QevInstall qev;
    qev.Install("good/TestServer.INS");
    const std::string work = qev.Root() + "/work", other = qev.Root() + "/other";
    fs::create_directories(work);
    fs::create_directories(other);
    // Board.pcb really exists, while Start.pcb, named in the requests below, is not created: it is
    // just the name the dialog proposes.
    std::ofstream(work + "/Board.pcb") << "board";
    const std::string types = "FileType1=SCH:Sheets (*.sch)|FileType2=PCB:Boards (*.pcb)";

    // The pick lies in work and the request names other, so the second run can tell the folder of
    // the picked file from the folder asked for.
    qev.SetEnvironment("QEV_TEST_OPEN_FILES", work + "/Board.pcb");
    const qevtest::RunResult first =
        qev.Run({Send("Path=" + other + "/Start.pcb|SelectedType=Sheets (*.sch)|" + types),
                 "-RClient:QuitFromZelvin"});
    ASSERT_TRUE(first.finished);
    EXPECT_EQ(first.exitCode, 0) << first.err;
    // Each FileType entry loses its kind prefix and gains its pattern as a second field:
    // "SCH:Sheets (*.sch)" becomes "Sheets (*.sch)|*.sch|". The index counts from 1, so the
    // selected Sheets gives 1.
    EXPECT_NE(first.err.find("qev: Open\nSheets (*.sch)|*.sch|Boards (*.pcb)|*.pcb|\nfolder=" +
                             other + "/\nname=Start.pcb\nindex=1\n"),
              std::string::npos)
        << first.err;
    EXPECT_GE(qev.LogIndex({"\"event\":\"send\"", "\"answer\":\"Result=True|Path=" + work +
                                                      "/Board.pcb|SelectedType=Sheets (*.sch)\""}),
              0)
        << qev.Log();

    // A second run, cancelled: it opens in the folder kept by the first, not the one asked for.
    EXPECT_NE(QevInstall::ReadFile(qev.UserFile("Registry.txt")).find(work + "/"),
              std::string::npos);
    qev.SetEnvironment("QEV_TEST_OPEN_FILES", "");
    // The same installation runs again, so what the first run stored is still there. This request
    // gives no file types, hence the single all-files entry expected below; Start.pcb still
    // supplies the name although its folder is overridden.
    const qevtest::RunResult second =
        qev.Run({Send("Path=" + other + "/Start.pcb"), "-RClient:QuitFromZelvin"});
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(second.err.find("qev: Open\nAll files(*.*)|*.*|\nfolder=" + work +
                              "/\nname=Start.pcb\nindex=1\n"),
              std::string::npos)
        << second.err;
    // The closing quote right after False matters: an answer that also carried a path would not
    // match.
    EXPECT_GE(qev.LogIndex({"\"event\":\"send\"", "\"answer\":\"Result=False\""}), 0) << qev.Log();
}

TEST(CommonFileDialog, SaveOffersTheTypesOfTheDocumentKindAndRefusedModesSaySo) {
    QevInstall qev;
    qev.Install("good/TestServer.INS");
    const std::string work = qev.Root() + "/work";
    fs::create_directories(work);
    qev.SetEnvironment("QEV_TEST_OPEN_FILES", work + "/New.s01");
    const qevtest::RunResult r = qev.Run(
        {Send("Mode=1|DocumentType=SCH|Path=" + work +
              "/New.sch|SelectedType=Old (*.s01)|FileType1=PCB:Boards (*.pcb)|FileType2=SCH:Sheets "
              "(*.sch)|FileType3=SCH:Old (*.s01)"),
         Send("Mode=2"), "-RClient:QuitFromZelvin"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // DocumentType=SCH drops the PCB entry before the index is worked out: Old is FileType3 in the
    // request but second of the two entries left, hence index=2.
    EXPECT_NE(r.err.find("qev: Save\nSheets (*.sch)|*.sch|Old (*.s01)|*.s01|\nfolder=" + work +
                         "/\nname=New.sch\nindex=2\n"),
              std::string::npos)
        << r.err;
    EXPECT_GE(qev.LogIndex({"\"event\":\"send\"", "\"answer\":\"Result=True|Path=" + work +
                                                      "/New.s01|DocumentType=SCH|SelectedType=Old "
                                                      "(*.s01)\""}),
              0)
        << qev.Log();
    EXPECT_NE(r.err.find("Common Dialog Mode [OpenFileList] not supported."), std::string::npos)
        << r.err;
    EXPECT_GE(qev.LogIndex({"\"event\":\"send\"", "\"answer\":\"Result=False\""}), 0) << qev.Log();
    // The save dialog keeps no folder.
    EXPECT_EQ(QevInstall::ReadFile(qev.UserFile("Registry.txt")).find("ClientOpenFile"),
              std::string::npos);
}

}  // namespace
