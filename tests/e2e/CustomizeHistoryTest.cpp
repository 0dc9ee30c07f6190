// The customisation dialog's own small font in the running program, and the history edits of the
// command editor and of the Commands page's filter remembered across a restart.
#include <QFontDatabase>

#include "CustomizeRun.h"

namespace {

using qevtest::ExpectInOrder;
using qevtest::InvokeDialog;
using qevtest::InvokeResults;
using qevtest::QevInstall;

// "MS Sans Serif" where it is installed, else the first installed stand-in.
std::string DialogFace() {
    for (const char* family : {"MS Sans Serif", "Liberation Sans", "DejaVu Sans"})
        if (QFontDatabase::hasFamily(family)) return family;
    return "none installed";
}

class CustomizeHistory : public ::testing::Test {
protected:
    void SetUp() override { qevtest::InstallTestKind(qev); }
    QevInstall qev;
};

TEST_F(CustomizeHistory, TheDialogItsPagesAndBothEditorsUseTheDialogFaceAtEightPoints) {
    const std::vector<std::string> widgets{"CustomizeResourcesForm",
                                           "Tabs",
                                           "List_ProcessLaunchers",
                                           "Edit_Mask",
                                           "MainTree",
                                           "CloseBtn"};
    std::vector<std::string> steps;
    for (const std::string& w : widgets) steps.push_back(InvokeDialog("FontOf", {w}));
    steps.push_back(InvokeDialog("ClickEditCommand", {"Wave"}));
    steps.push_back(InvokeDialog("InsertDropDown", {"TLTest", ""}));
    qev.SetEnvironment("QEV_TEST_DIALOG_EditProcessLauncherForm",
                       "show EditProcessLauncherForm.font;click Button_Cancel");
    qev.SetEnvironment("QEV_TEST_DIALOG_EditSubmenuForm",
                       "show EditSubmenuForm.font;click CancelBtn");
    const qevtest::RunResult r = qevtest::RunCustomizing(qev, steps);
    ASSERT_TRUE(r.finished);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> results = InvokeResults(qev);
    ASSERT_EQ(results.size(), widgets.size() + 2) << qev.Log();
    for (std::size_t i = 0; i < widgets.size(); ++i)
        EXPECT_EQ(results[i], DialogFace() + " 8") << widgets[i];
    // The editors ask for the face itself; what stands in for it is the dialog's.
    ExpectInOrder(r.err, {"qev: EditProcessLauncherForm.font=MS Sans Serif,8,",
                          "qev: EditSubmenuForm.font=MS Sans Serif,8,"});
}

TEST_F(CustomizeHistory, TheCommandEditorOffersWhatEarlierOksTookAfterARestart) {
    qev.SetEnvironment("QEV_TEST_DIALOG_EditProcessLauncherForm",
                       "set Edit_Process=TestServer:Echo;set Edit_Parameters=Text=remembered;"
                       "set Edit_Description=Says it back;click Button_OK\n"
                       "set Edit_Parameters=How=Cancelled;click Button_Cancel\n"
                       "set Edit_Caption=Zoom &Back;click Button_OK");
    const qevtest::RunResult first = qevtest::RunCustomizing(
        qev,
        {InvokeDialog("ClickEditCommand", {"Wave"}), InvokeDialog("ClickEditCommand", {"Zoom Out"}),
         InvokeDialog("ClickEditCommand", {"Zoom In"}), InvokeDialog("CloseDialog")});
    ASSERT_TRUE(first.finished);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string registry = QevInstall::ReadFile(qev.UserFile("Registry.txt"));
    EXPECT_NE(registry.find("[Client Command Editor History\\Process]\n"
                            "Item0=sz:TestServer:Zoom\n"
                            "Item1=sz:TestServer:Echo\n"),
              std::string::npos)
        << registry;
    EXPECT_EQ(registry.find("How=Cancelled"), std::string::npos) << registry;

    // The next run: the edits hold the command's own values, their lists the earlier texts, the
    // most recent first and each once.
    qev.SetEnvironment("QEV_TEST_DIALOG_EditProcessLauncherForm",
                       "show Edit_Process;show Edit_Parameters;show Edit_Caption;"
                       "show Edit_Description;click Button_Cancel");
    const qevtest::RunResult second =
        qevtest::RunCustomizing(qev, {InvokeDialog("ClickEditCommand", {"Zoom Out"})});
    ASSERT_TRUE(second.finished);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    ExpectInOrder(second.err,
                  {"qev: dialog EditProcessLauncherForm \"Edit Command\"\n",
                   "qev: Edit_Process=TestServer:Zoom [TestServer:Zoom, TestServer:Echo]\n",
                   "qev: Edit_Parameters=How=Out [How=In, Text=remembered]\n",
                   "qev: Edit_Caption=Zoom &Out [Zoom &Back, &Wave]\n",
                   "qev: Edit_Description= [Says it back]\n",
                   "qev: dialog EditProcessLauncherForm closed cancelled\n"});
}

TEST_F(CustomizeHistory, TheCommandsFilterOffersEarlierFiltersAfterARestart) {
    const qevtest::RunResult first = qevtest::RunCustomizing(
        qev, {InvokeDialog("Commands", {"[All]", "*"}),
              InvokeDialog("ConfirmFilter", {"zo"}),  // Enter in the filter
              InvokeDialog("Commands", {"[All]", "*ave"}),
              InvokeDialog("CloseDialog"),  // closed with a filter
              "-RClient:CustomizeResources", InvokeDialog("Commands", {"[All]", ""}),
              InvokeDialog("CloseDialog"),  // closed with a blank filter
              "-RClient:CustomizeResources",
              InvokeDialog("Commands", {"[All]", "ech"})});  // the program ends with it open
    ASSERT_TRUE(first.finished);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::vector<std::string> results = InvokeResults(qev);
    ASSERT_EQ(results.size(), 7u) << qev.Log();
    // Enter keeps the filter, lists it at once and leaves the dialog open on the filtered list.
    EXPECT_EQ(results[1], "zo [zo]");
    EXPECT_EQ(results[2], "Wave\t\tCtrl+W");
    EXPECT_EQ(results[3], "Closed");
    const std::string registry = QevInstall::ReadFile(qev.UserFile("Registry.txt"));
    EXPECT_NE(registry.find("[Client Customize Dialog History\\Filter]\n"
                            "Item0=sz:ech\n"
                            "Item1=sz:*ave\n"
                            "Item2=sz:zo\n"),
              std::string::npos)
        << registry;

    // The next run starts on "*" and offers the filters, the most recent first.
    const qevtest::RunResult second = qevtest::RunCustomizing(
        qev, {InvokeDialog("FilterHistory"), InvokeDialog("Commands", {"[All]", "*ave"}),
              InvokeDialog("CloseDialog")});
    ASSERT_TRUE(second.finished);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const std::vector<std::string> next = InvokeResults(qev);
    ASSERT_EQ(next.size(), 3u) << qev.Log();
    EXPECT_EQ(next[0], "* [ech, *ave, zo]");
    EXPECT_NE(QevInstall::ReadFile(qev.UserFile("Registry.txt"))
                  .find("Item0=sz:*ave\nItem1=sz:ech\nItem2=sz:zo\n"),
              std::string::npos);
}

}  // namespace
