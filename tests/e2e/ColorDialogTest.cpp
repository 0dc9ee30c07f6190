// The colour dialog as a server asks for it: the stand-in server sends "Client:RunCommonDialog"
// with "Dialog=Color" and logs the answer the program leaves in its buffer; the test's script
// works the dialog.
#include "QevRun.h"

namespace {

using qevtest::QevInstall;

TEST(ColorDialog, AnswersTheChosenColourAndKeepsPageAndCustomColoursForTheRun) {
    QevInstall qev;
    qev.Install("good/TestServer.INS");
    // First use: red comes in; the honeycomb's middle cell is chosen and added to the custom
    // colours. Second use: it opens on the page of the first and shows the custom colour, and
    // is cancelled.
    qev.SetEnvironment(
        "QEV_TEST_DIALOG_NewChooseColorForm",
        "show stxCurrent;show pgcColors;show hccColors.selectionIndex;click Standard;"
        "set hccColors.selectionIndex=63;show stxNew;click btnAddToCustomColors;click btnOK\n"
        "show pgcColors;show stxCurrent;show pnlCustom0.color;show pnlCustom1.color;"
        "click btnCancel");
    const std::string send = "-RTestServer:Send(Process=Client:RunCommonDialog|Dialog= color ";
    const qevtest::RunResult r =
        qev.Run({send + "|Color=255)", send + "|Color=clBtnFace)", "-RClient:QuitFromZelvin"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("qev: dialog NewChooseColorForm \"Choose Color\"\n"
                         "qev: stxCurrent=#ff0000\n"
                         "qev: pgcColors=Basic\n"
                         "qev: hccColors.selectionIndex=117\n"
                         "qev: stxNew=#f8f8f8\n"
                         "qev: dialog NewChooseColorForm closed with OK\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("qev: pgcColors=Standard\n"
                         "qev: stxCurrent=#d4d0c8\n"
                         "qev: pnlCustom0.color=16316664\n"
                         "qev: pnlCustom1.color=16777215\n"),
              std::string::npos)
        << r.err;
    const int ok =
        qev.LogIndex({"\"event\":\"send\"", "\"answer\":\"Result=True|Color=$00F8F8F8\""});
    const int cancel = qev.LogIndex({"\"event\":\"send\"", "\"answer\":\"Result=False\""});
    EXPECT_GE(ok, 0) << qev.Log();
    EXPECT_GT(cancel, ok) << qev.Log();
}

}  // namespace
