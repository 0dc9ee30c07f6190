// The command editor and the drop-down editor, opened in the running program from the
// customisation dialog (the Commands page's "New..." and "Edit...", the bar items' "Edit..." and
// "Insert Drop Down..."), each following the script its headless run is given: the refusals in
// the order the editor checks, the process browser and the picture-open dialog behind its
// buttons, and what OK stored, on the live bars, in QEV.RCS and after a restart.
#include "CustomizeRun.h"

namespace {

using qevtest::ExpectInOrder;
using qevtest::InvokeDialog;
using qevtest::InvokeResults;
using qevtest::QevInstall;

// Each test gets a fresh fixture, so its own install, but the runs inside one test share that
// install: what a first run stores in QEV.RCS is what the second run starts from.
class CustomizeEditors : public ::testing::Test {
protected:
    void SetUp() override {
        qevtest::InstallTestKind(qev);
        // The picture has its own name and place under the install's root, so finding this exact
        // path in the editor and in QEV.RCS shows that the chosen file was taken over.
        picture = qev.Root() + "/pictures/Knock.bmp";
        std::filesystem::create_directories(qev.Root() + "/pictures");
        // The directory has to exist before this copy; copy_file throws when it cannot write the
        // target, which fails the test before the program is started.
        std::filesystem::copy_file(qev.System() + "/Buttons/About.bmp", picture);
        // Set once for the whole test: it is the file that the picture-open dialog behind the
        // editor's button returns, in whichever run that button is clicked.
        qev.SetEnvironment("QEV_TEST_OPEN_FILES", picture);
    }
    QevInstall qev;
    std::string picture;
};

// Three runs on one install: the first creates, drops and edits commands, the second reopens the
// new one and confirms it unchanged, the third changes it. QEV.RCS is read after each, so the
// order of the runs matters.
TEST_F(CustomizeEditors, TheCommandEditorRefusesInOrderAndItsCommandsReachTheBarsAndTheNextRun) {
    // A newline ends the script of one opening and a semicolon ends one step. The three scripts go
    // to the three openings in the order of the steps below: New, New, Edit. Only the first "=" of
    // a set step separates control and value, so "set Edit_Parameters=Text=knock" enters
    // "Text=knock".
    qev.SetEnvironment(
        "QEV_TEST_DIALOG_EditProcessLauncherForm",
        // New, cancelled: no command is left behind.
        "set Edit_Caption=Gone;set Edit_Process=TestServer:Echo;click Button_Cancel\n"
        // New: every refusal in turn, then the browser, a picture and OK.
        "show Edit_Process.currentText;show Edit_Process.focus;click Button_OK;"
        "set Edit_Process=Echo;click Button_OK;"
        "set Edit_Process=TestServer:Echo;"
        "set List_ShortCut1=Ctrl+Nothing;set List_ShortCut2=Alt+;click Button_OK;"
        "show List_ShortCut1.focus;set List_ShortCut1=Alt+Shift+K;click Button_OK;"
        "show List_ShortCut2.focus;"
        "click Button_Browse;show Edit_Process.currentText;"
        "set List_ShortCut2=Ctrl+E;click Button_OK;"
        "set List_ShortCut2=;set Edit_Caption=&Knock;"
        "set Edit_Parameters=Text=knock|_GetList_=99|_Value_=x;"
        "click Edit_ImageFileNameButton;show Edit_ImageFileName;"
        "show Image_BitmapPreview.visible;click Button_OK\n"
        // Edit of an installed command: caption, parameters, and its shortcut cleared.
        "show Edit_Process.currentText;show Edit_Parameters.currentText;"
        "show Edit_Caption.currentText;set Edit_Caption=&Echo Twice;"
        "set Edit_Parameters=Text=twice|_Edit_=True;set List_ShortCut1=;click Button_OK");
    // The browser picks Send while the editor holds Echo, so the later "TestServer:Send" can only
    // come from the browser's OK.
    qev.SetEnvironment("QEV_TEST_DIALOG_CommandBrowser",
                       "set cbServers=TestServer;pick lbProcesses=TestServer:Send;click butOK");
    // The steps run in this order within one program run, and the checks rely on it. Knock must
    // exist before it can be dropped, and Echo must still hold Ctrl+E while the second editor asks
    // for that key; Echo gives it up only in the fourth step. The bars and the command list are
    // read after all edits.
    const qevtest::RunResult first = qevtest::RunCustomizing(
        qev, {InvokeDialog("ClickNewCommand"), InvokeDialog("ClickNewCommand"),
              InvokeDialog("DropCommand", {"Knock", "TLTest", "1"}),
              InvokeDialog("ClickEditCommand", {"Echo"}), InvokeDialog("BarsText"),
              InvokeDialog("Commands", {"[All]", "*"}), InvokeDialog("CloseDialog")});
    ASSERT_TRUE(first.finished);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::vector<std::string> r1 = InvokeResults(qev);
    // Seven steps give seven answers. The count is asserted first because the answers are then
    // read by index.
    ASSERT_EQ(r1.size(), 7u) << qev.Log();
    EXPECT_EQ(r1[0], "Cancelled");
    // The cancelled command took no ID: the new one is the first "PLUser".
    EXPECT_EQ(r1[1], "PLUser\tKnock\tAlt+Shift+K\t");
    EXPECT_EQ(r1[2], "Added");
    // An answer is the ID, the caption without its "&", and the two shortcuts, separated by tabs.
    // The two tabs at the end mean that both shortcuts are empty, so clearing the first one took
    // effect.
    EXPECT_EQ(r1[3], "PLTestEcho\tEcho Twice\t\t");
    const std::string bars = r1[4];
    // Position 1 counts from zero: the bar began as Echo, separator, Zoom In, Zoom, and Knock
    // takes the separator's place and pushes it on. Echo shows its new caption although it was
    // edited after the drop.
    EXPECT_NE(bars.find("TLTest=Test Tools[&Echo Twice,&Knock,|,Zoom &In,Zoom]"), std::string::npos)
        << bars;
    // The same command is also linked from the File menu, so one edit has to show in both places.
    EXPECT_NE(bars.find("MNTestMenu=Test Menu[&File[&Echo Twice,|,&Wave]"), std::string::npos)
        << bars;
    EXPECT_EQ(r1[5].find("Gone"), std::string::npos) << r1[5];

    // Each part is searched for behind the end of the previous match, so the repeated titles and
    // "closed with OK" lines stand for successive openings. Two focus lines check that a refused
    // shortcut puts the focus on its own field: shortcut 1 first, then shortcut 2 once the first
    // is valid.
    ExpectInOrder(first.err,
                  {"qev: dialog EditProcessLauncherForm \"New Command\"\n",
                   "qev: dialog EditProcessLauncherForm closed cancelled\n",
                   "qev: dialog EditProcessLauncherForm \"New Command\"\n",
                   "qev: Edit_Process.currentText=\n",
                   "qev: Edit_Process.focus=true\n",
                   "[Veltrana Error] Enter a process to execute when this command is run.\n",
                   "[Veltrana Error] Enter the process as Server:Process",
                   "[Veltrana Error] The text entered for shortcut 1 is not a valid shortcut\n",
                   "qev: List_ShortCut1.focus=true\n",
                   "[Veltrana Error] The text entered for shortcut 2 is not a valid shortcut\n",
                   "qev: List_ShortCut2.focus=true\n",
                   "qev: dialog CommandBrowser \"Process Browser\"\n",
                   "qev: dialog CommandBrowser closed with OK\n",
                   "qev: Edit_Process.currentText=TestServer:Send\n",
                   "[Veltrana Error] The shortcut Ctrl+E is already used by the command "
                   "\"Echo\".\n",
                   "qev: Open\nBitmap Files (*.BMP)|*.BMP|\nfolder=\nname=\nindex=1\n",
                   "qev: Edit_ImageFileName=" + picture + "\n",
                   "qev: Image_BitmapPreview.visible=true\n",
                   "qev: dialog EditProcessLauncherForm closed with OK\n",
                   "qev: dialog EditProcessLauncherForm \"Edit Command\"\n",
                   "qev: Edit_Process.currentText=TestServer:Echo\n",
                   "qev: Edit_Parameters.currentText=Text=hello\n",
                   "qev: Edit_Caption.currentText=&Echo\n",
                   "qev: dialog EditProcessLauncherForm closed with OK\n"});

    // The new command is the user's own; the installed one got one change record of the fields
    // that changed; the parameters only the host adds were not stored.
    const std::string rcs = QevInstall::ReadFile(qev.UserFile("QEV.RCS"));
    // These names were typed into the editors on purpose: the cancelled caption, two parameters in
    // the new command and "_Edit_" in the edited one. Their absence is checked over the whole
    // file, not just in one record.
    EXPECT_EQ(rcs.find("Gone"), std::string::npos) << rcs;
    EXPECT_EQ(rcs.find("_GetList_"), std::string::npos) << rcs;
    EXPECT_EQ(rcs.find("_Value_"), std::string::npos) << rcs;
    EXPECT_EQ(rcs.find("_Edit_"), std::string::npos) << rcs;
    // The closing quote straight after "knock" matters: it shows that nothing follows the one
    // parameter kept. The position found here is where the searches for the command's other fields
    // begin.
    const std::size_t command = rcs.find("PL PLUser Command='TestServer:Send' Params='Text=knock'");
    // The reference is the separator that stood at position 1 when Knock was dropped there.
    const std::size_t insertion = rcs.find("TargetID='TLTest' RefID0='SPTLTest1'");
    const std::size_t change = rcs.find("TargetID='PLTestEcho'");
    // The three positions are asserted before use, since substr throws when it is given npos as
    // its start.
    ASSERT_NE(command, std::string::npos) << rcs;
    ASSERT_NE(insertion, std::string::npos) << rcs;
    ASSERT_NE(change, std::string::npos) << rcs;
    EXPECT_NE(rcs.find("Caption='&Knock'", command), std::string::npos) << rcs;
    EXPECT_NE(rcs.find("Image='" + picture + "'", command), std::string::npos) << rcs;
    EXPECT_NE(rcs.find("Shortcut1='Alt+Shift+K'", command), std::string::npos) << rcs;
    EXPECT_NE(rcs.find("PLID='PLUser'", insertion), std::string::npos) << rcs;
    // The records follow the order of the actions: the drop came before the edit of Echo.
    EXPECT_LT(insertion, change) << rcs;
    // Cuts the record from its target to the end of its line, so the checks below, above all those
    // for missing text, cannot be met or spoiled by other records.
    const std::string changeLine = rcs.substr(change, rcs.find('\n', change) - change);
    // Fields and values are paired by a number from 0 within the record: the caption is 0, the
    // parameters 1, the cleared shortcut 2.
    EXPECT_NE(changeLine.find("'Caption' Value0='&Echo Twice'"), std::string::npos) << changeLine;
    EXPECT_NE(changeLine.find("'Params' Value1='Text=twice'"), std::string::npos) << changeLine;
    // An empty value is written as no value at all.
    EXPECT_NE(changeLine.find("Field2='Shortcut1' "), std::string::npos) << changeLine;
    // Field2 without a Value2 is how the emptied shortcut is stored. The process was left as it
    // was, so no Command field may appear in the record.
    EXPECT_EQ(changeLine.find("Value2"), std::string::npos) << changeLine;
    EXPECT_EQ(changeLine.find("Command"), std::string::npos) << changeLine;

    // After a restart: the same bars; the editor shows what was stored, and OK on it unchanged
    // writes nothing.
    qev.SetEnvironment("QEV_TEST_DIALOG_EditProcessLauncherForm",
                       "show Edit_Process.currentText;show Edit_Parameters.currentText;"
                       "show Edit_Caption.currentText;show Edit_ImageFileName;"
                       "show List_ShortCut1.currentText;show List_ShortCut2.currentText;"
                       "click Button_OK");
    // The same install is started again without being set up anew, so the bars and the command can
    // only come from the files the first run left.
    const qevtest::RunResult second = qevtest::RunCustomizing(
        qev, {InvokeDialog("BarsText"), InvokeDialog("ClickEditCommand", {"Knock"}),
              InvokeDialog("CloseDialog")});
    ASSERT_TRUE(second.finished);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const std::vector<std::string> r2 = InvokeResults(qev);
    ASSERT_EQ(r2.size(), 3u) << qev.Log();
    EXPECT_EQ(r2[0], bars);
    EXPECT_EQ(r2[1], "PLUser\tKnock\tAlt+Shift+K\t");
    // One unbroken text: the six values must be printed directly after each other, and the second
    // shortcut must be empty.
    EXPECT_NE(second.err.find("qev: Edit_Process.currentText=TestServer:Send\n"
                              "qev: Edit_Parameters.currentText=Text=knock\n"
                              "qev: Edit_Caption.currentText=&Knock\n"
                              "qev: Edit_ImageFileName=" +
                              picture +
                              "\n"
                              "qev: List_ShortCut1.currentText=Alt+Shift+K\n"
                              "qev: List_ShortCut2.currentText=\n"),
              std::string::npos)
        << second.err;
    // The whole file is compared, so an OK without changes may not even add an empty record.
    EXPECT_EQ(QevInstall::ReadFile(qev.UserFile("QEV.RCS")), rcs);

    // The user's own command changes in place: no change record targets it.
    qev.SetEnvironment("QEV_TEST_DIALOG_EditProcessLauncherForm",
                       "set Edit_Description=Knocks twice;click Button_OK");
    const qevtest::RunResult third = qevtest::RunCustomizing(
        qev, {InvokeDialog("ClickEditCommand", {"Knock"}), InvokeDialog("CloseDialog")});
    ASSERT_EQ(third.exitCode, 0) << third.err;
    const std::string changed = QevInstall::ReadFile(qev.UserFile("QEV.RCS"));
    // The space after the ID keeps a longer ID that starts with "PLUser" from matching.
    const std::size_t own = changed.find("PL PLUser ");
    ASSERT_NE(own, std::string::npos) << changed;
    EXPECT_NE(changed.substr(own, changed.find('\n', own) - own).find("Description='Knocks twice'"),
              std::string::npos)
        << changed;
    // The installed Echo got a change record in the first run; for the user's own command the new
    // description stands in its PL record instead.
    EXPECT_EQ(changed.find("TargetID='PLUser'"), std::string::npos) << changed;
}

// Uniqueness of shortcuts has to cover commands that sit on no bar. The key is asked for through
// the editor and through the shortcut cell, as first and as second shortcut, before and after a
// restart.
TEST_F(CustomizeEditors, AKeyOfACommandOnlyTheCustomListHoldsIsRefusedToEveryOtherCommand) {
    // The first new command keeps Alt+Shift+K and stays in the custom list only; the second asks
    // for that key as either shortcut and is refused each time, then cancelled.
    const std::string tap =
        "set Edit_Caption=&Tap;set Edit_Process=TestServer:Wave;set List_ShortCut1=Alt+Shift+K;"
        "click Button_OK;show List_ShortCut1.focus;set List_ShortCut1=;"
        "set List_ShortCut2=alt+shift+k;click Button_OK;show List_ShortCut2.focus;"
        "click Button_Cancel";
    // The first script creates Knock and the second is the refused attempt. The attempt is kept in
    // its own string because the second run uses it alone.
    qev.SetEnvironment("QEV_TEST_DIALOG_EditProcessLauncherForm",
                       "set Edit_Caption=&Knock;set Edit_Process=TestServer:Echo;"
                       "set List_ShortCut1=Alt+Shift+K;click Button_OK\n" +
                           tap);
    const qevtest::RunResult first = qevtest::RunCustomizing(
        qev,
        {InvokeDialog("ClickNewCommand"), InvokeDialog("ClickNewCommand"),
         InvokeDialog("SetShortcut", {"Wave", "1", "Alt+Shift+K"}), InvokeDialog("CloseDialog")});
    ASSERT_TRUE(first.finished);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // The message repeats the key as it was typed. The second attempt types "alt+shift+k" and is
    // refused too, so keys are compared without regard to case while the message keeps the lower
    // case.
    const std::string used = "The shortcut Alt+Shift+K is already used by the command \"Knock\".";
    const std::vector<std::string> r1 = InvokeResults(qev);
    ASSERT_EQ(r1.size(), 4u) << qev.Log();
    EXPECT_EQ(r1[0], "PLUser\tKnock\tAlt+Shift+K\t");
    EXPECT_EQ(r1[1], "Cancelled");
    EXPECT_EQ(r1[2], used);  // an installed command asks for it in its shortcut cell
    const std::vector<std::string> refusals{
        "qev: dialog EditProcessLauncherForm closed with OK\n",
        "qev: dialog EditProcessLauncherForm \"New Command\"\n",
        "[Veltrana Error] " + used + "\n",
        "qev: List_ShortCut1.focus=true\n",
        "[Veltrana Error] The shortcut alt+shift+k is already used by the command \"Knock\".\n",
        "qev: List_ShortCut2.focus=true\n",
        "qev: dialog EditProcessLauncherForm closed cancelled\n"};
    // The list starts with Knock's own OK, which proves that the key was free until then.
    ExpectInOrder(first.err, refusals);
    const std::string rcs = QevInstall::ReadFile(qev.UserFile("QEV.RCS"));
    // The second search starts one character behind the first match, so together they prove that
    // the key is stored exactly once, with Knock.
    const std::size_t key = rcs.find("Alt+Shift+K");
    ASSERT_NE(key, std::string::npos) << rcs;
    EXPECT_EQ(rcs.find("Alt+Shift+K", key + 1), std::string::npos) << rcs;
    EXPECT_EQ(rcs.find("Tap"), std::string::npos) << rcs;
    EXPECT_EQ(rcs.find("PLUser1"), std::string::npos) << rcs;
    // The refused shortcut cell must leave no change record for the installed command either.
    EXPECT_EQ(rcs.find("TargetID='PLTestWave'"), std::string::npos) << rcs;

    // After a restart the key comes from the user's file, and is refused the same way.
    qev.SetEnvironment("QEV_TEST_DIALOG_EditProcessLauncherForm", tap);
    // The custom list is read first and holds just Knock, loaded from QEV.RCS. This time an
    // installed command asks for the key as its second shortcut.
    const qevtest::RunResult second = qevtest::RunCustomizing(
        qev, {InvokeDialog("Commands", {"[Custom]", "*"}), InvokeDialog("ClickNewCommand"),
              InvokeDialog("SetShortcut", {"Zoom In", "2", "Alt+Shift+K"}),
              InvokeDialog("CloseDialog")});
    ASSERT_TRUE(second.finished);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const std::vector<std::string> r2 = InvokeResults(qev);
    ASSERT_EQ(r2.size(), 4u) << qev.Log();
    EXPECT_EQ(r2[0], "Knock\tAlt+Shift+K\t");
    EXPECT_EQ(r2[1], "Cancelled");
    EXPECT_EQ(r2[2], used);
    // Skips the first entry, the OK that created Knock, because this run opens the editor only for
    // the refused attempt.
    ExpectInOrder(second.err, {refusals.begin() + 1, refusals.end()});
    EXPECT_EQ(QevInstall::ReadFile(qev.UserFile("QEV.RCS")), rcs);
}

// The first run inserts one drop-down, edits an installed one and cancels a third; the second
// checks that the bars and the editor show the stored values again.
TEST_F(CustomizeEditors, TheDropDownEditorRefusesInOrderAndItsDropDownsReachTheBarsAndTheNextRun) {
    // One script for each of the three openings, in the order of the steps below. The first meets
    // the empty caption, then the incomplete key "Alt+", and gets through with valid values for
    // both.
    qev.SetEnvironment(
        "QEV_TEST_DIALOG_EditSubmenuForm",
        // "Insert Drop Down..." on the menu bar's empty part.
        "show Edit1;set Edit1=;click OKBtn;show Edit1.focus;set Edit1=&Tools;set cbKeys=Alt+;"
        "click OKBtn;show cbKeys.focus;"
        "set cbKeys=Alt+T;click ImageFileNameEditButton;show Image1.visible;click OKBtn\n"
        // "Edit..." on an installed drop-down of the menu bar.
        "show Edit1;show cbKeys.currentText;set Edit1=&Look;set cbKeys=;click OKBtn\n"
        // "Insert Drop Down..." on a tool bar's first item, cancelled.
        "set Edit1=Never;click CancelBtn");
    // An empty position means the empty part of the bar, so the new drop-down goes to the end.
    // Position 1 of the menu bar is therefore still the installed View when it is edited next.
    const qevtest::RunResult first =
        qevtest::RunCustomizing(qev, {InvokeDialog("InsertDropDown", {"MNTestMenu", ""}),
                                      InvokeDialog("EditLink", {"MNTestMenu", "1"}),
                                      InvokeDialog("InsertDropDown", {"TLTest", "0"}),
                                      InvokeDialog("BarsText"), InvokeDialog("CloseDialog")});
    ASSERT_TRUE(first.finished);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::vector<std::string> r1 = InvokeResults(qev);
    ASSERT_EQ(r1.size(), 5u) << qev.Log();
    EXPECT_EQ(r1[0], "Done");
    EXPECT_EQ(r1[1], "Done");
    const std::string bars = r1[3];
    // Look keeps its items under the new caption, and Tools stands last with empty brackets
    // because nothing has been put into it.
    EXPECT_NE(bars.find("MNTestMenu=Test Menu[&File[&Echo,|,&Wave],"
                        "&Look[&Zoom[Zoom &In,Zoom &Out],|,&Echo],&Tools[]]"),
              std::string::npos)
        << bars;
    // The tool bar must be as installed, since its insertion was cancelled.
    EXPECT_NE(bars.find("TLTest=Test Tools[&Echo,|,Zoom &In,Zoom]"), std::string::npos) << bars;
    EXPECT_EQ(bars.find("Never"), std::string::npos) << bars;
    // The new drop-down starts with the caption "New Drop Down", while the installed one starts
    // with its own caption and key, "&View" and "Alt+Z".
    ExpectInOrder(
        first.err,
        {"qev: dialog EditSubmenuForm \"Edit Drop Down Menu\"\n", "qev: Edit1=New Drop Down\n",
         "[Veltrana Error] Please enter a caption.\n", "qev: Edit1.focus=true\n",
         "[Veltrana Error] Please enter a valid shortcut key.\n", "qev: cbKeys.focus=true\n",
         "qev: Open\nBitmap Files (*.BMP)|*.BMP|\nfolder=\nname=\nindex=1\n",
         "qev: Image1.visible=true\n", "qev: dialog EditSubmenuForm closed with OK\n",
         "qev: Edit1=&View\n", "qev: cbKeys.currentText=Alt+Z\n",
         "qev: dialog EditSubmenuForm closed with OK\n",
         "qev: dialog EditSubmenuForm closed cancelled\n"});

    const std::string rcs = QevInstall::ReadFile(qev.UserFile("QEV.RCS"));
    EXPECT_EQ(rcs.find("Never"), std::string::npos) << rcs;
    // InsertType follows the target directly, with no reference to a neighbour in between: the
    // drop-down was placed at the end and not in front of an item.
    const std::size_t insertion = rcs.find("TargetID='MNTestMenu' InsertType='After'");
    const std::size_t change = rcs.find("TargetID='MNTestView'");
    ASSERT_NE(insertion, std::string::npos) << rcs;
    ASSERT_NE(change, std::string::npos) << rcs;
    EXPECT_LT(insertion, change) << rcs;
    const std::string changeLine = rcs.substr(change, rcs.find('\n', change) - change);
    EXPECT_NE(changeLine.find("'Caption' Value0='&Look'"), std::string::npos) << changeLine;
    // Popup is the field that holds a drop-down's key. As with a command's cleared shortcut, the
    // field is named but has no value of its own.
    EXPECT_NE(changeLine.find("Field1='Popup' "), std::string::npos) << changeLine;
    EXPECT_EQ(changeLine.find("Value1"), std::string::npos) << changeLine;
    EXPECT_NE(rcs.find("Caption='&Tools' Popup='Alt+T' Image='" + picture + "'"), std::string::npos)
        << rcs;

    qev.SetEnvironment("QEV_TEST_DIALOG_EditSubmenuForm",
                       "show Edit1;show cbKeys.currentText;show ImageFileNameEdit;click CancelBtn");
    // Position 2 is the inserted Tools, behind File and Look. The script only shows its values and
    // cancels.
    const qevtest::RunResult second = qevtest::RunCustomizing(
        qev, {InvokeDialog("BarsText"), InvokeDialog("EditLink", {"MNTestMenu", "2"}),
              InvokeDialog("CloseDialog")});
    ASSERT_TRUE(second.finished);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const std::vector<std::string> r2 = InvokeResults(qev);
    ASSERT_EQ(r2.size(), 3u) << qev.Log();
    EXPECT_EQ(r2[0], bars);
    EXPECT_NE(second.err.find("qev: Edit1=&Tools\nqev: cbKeys.currentText=Alt+T\n"
                              "qev: ImageFileNameEdit=" +
                              picture + "\n"),
              std::string::npos)
        << second.err;
    // Neither loading the stored bars nor a cancelled editor may rewrite the user's file.
    EXPECT_EQ(QevInstall::ReadFile(qev.UserFile("QEV.RCS")), rcs);
}

}  // namespace
