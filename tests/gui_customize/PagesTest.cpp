// The Bars and Commands pages over the test server's kind: the buttons' rules, the texts they
// show, and what each writes.
#include "CommandsFixture.h"

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

#include "gui/model/customize/CommandCategories.h"
#include "gui/model/customize/CustomizeChecks.h"
#include "gui/widgets/customize/ActionSelect.h"
#include "gui/widgets/customize/ResourceListFrame.h"
#include "host/registry/ServerWindowKind.h"
#include "host/resources/ProcessLauncher.h"
#include "host/resources/ProcessLauncherTree.h"
#include "host/resources/ResourceUpdate.h"
#include "support/ScriptedPrompts.h"

namespace qevtest {
namespace {

class BarsPageTest : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        for (const char* bar : {"MNTestMenu", "TLTest", "HKTest"}) layout.FindOrAddBarLayout(bar);
        qev::BarsPageSetup s;
        s.kind = &Kind("TESTDOC");
        s.layout = &layout;
        s.resources = &Resources();
        s.refreshBars = [this] { ++refreshes; };
        s.dropBar = [this](const std::string& id) { dropped.push_back(id); };
        page.Initialise(s);
    }
    qev::TToolsLayout layout;
    qev::TFrame_ToolBars page;
    int refreshes = 0;
    std::vector<std::string> dropped;
};

TEST_F(BarsPageTest, ListsTheBarsOfTheKindWithTheirTypesAndTheMenuChoice) {
    layout.FindOrAddBarLayout("HKTest").BarActive = false;
    page.AddClick();  // refills
    EXPECT_EQ(page.Rows().mid(0, 3),
              (QStringList{"Test Menu\tMenu\tTrue", "Test Tools\tToolbar\tTrue",
                           "Test Shortcuts\tShortcut Table\tFalse"}));
    // Shortcut tables are never the main menu.
    QStringList choices;
    for (int i = 0; i < page.menuChoice->count(); ++i) choices << page.menuChoice->itemText(i);
    EXPECT_EQ(choices, (QStringList{"New ToolBar", "Test Menu", "Test Tools"}));
    EXPECT_EQ(page.menuChoice->currentText(), "Test Menu");
}

TEST_F(BarsPageTest, NewTwiceGivesTwoBarsAndDuplicateCopiesTheFocusedOne) {
    page.AddClick();
    const std::string first = page.FocusedBar()->ID();
    page.AddClick();
    const std::string second = page.FocusedBar()->ID();
    EXPECT_NE(first, second);
    for (const std::string& id : {first, second}) {
        qev::TPLTree* t = Resources().FindTree(id);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Caption(), "New ToolBar");
        EXPECT_EQ(id.rfind("TLUserToolbar", 0), 0u);
        EXPECT_EQ(Kind("TESTDOC").GetBarType(id), qev::btToolbar);
    }
    ASSERT_TRUE(page.FocusBar("TLTest"));
    page.CopyClick();
    qev::TPLTree* copy = page.FocusedBar();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Caption(), "Copy of Test Tools");
    EXPECT_FALSE(copy->System());
    EXPECT_TRUE(copy->TopLevel());
    EXPECT_EQ(copy->GetChildCount(), Resources().FindTree("TLTest")->GetChildCount());
    EXPECT_EQ(refreshes, 3);
}

TEST_F(BarsPageTest, RenamingAnInstalledBarIsRecordedAndRestoreTakesItBack) {
    ScriptedPrompts prompts({qev::mrOk, qev::mrCancel});
    ASSERT_TRUE(page.FocusBar("TLTest"));
    EXPECT_FALSE(page.restoreButton->isEnabled());
    EXPECT_EQ(page.ValidateName(""), qev::kNoBarNameMessage);
    EXPECT_EQ(page.ValidateName("Mine"), "");
    EXPECT_EQ(Resources().FindTree("TLTest")->Caption(), "Mine");
    const auto records = Resources().UpdateRecords(false);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->TargetID(), "TLTest");
    ASSERT_TRUE(page.FocusBar("TLTest"));
    EXPECT_TRUE(page.restoreButton->isEnabled());
    EXPECT_FALSE(page.deleteButton->isEnabled());  // an installed bar is never deleted
    page.RestoreClick();                           // Cancel
    EXPECT_EQ(Resources().FindTree("TLTest")->Caption(), "Mine");
    page.RestoreClick();  // OK
    EXPECT_EQ(Resources().FindTree("TLTest")->Caption(), "Test Tools");
    ASSERT_EQ(prompts.Calls().size(), 3u);
    EXPECT_EQ(prompts.Calls()[0].text, qev::kNoBarNameMessage);
    EXPECT_EQ(prompts.Calls()[1].text, qev::kRestoreBarQuestion);
}

TEST_F(BarsPageTest, DeletingAUserBarAsksThenTakesItOutOfEveryWindow) {
    ScriptedPrompts prompts({qev::mrCancel});
    page.AddClick();
    const std::string id = page.FocusedBar()->ID();
    EXPECT_TRUE(page.deleteButton->isEnabled());
    page.DeleteClick();  // Cancel
    EXPECT_NE(Resources().FindTree(id), nullptr);
    page.DeleteClick();
    EXPECT_EQ(Resources().FindTree(id), nullptr);
    EXPECT_FALSE(Kind("TESTDOC").HasBar(id));
    EXPECT_EQ(dropped, std::vector<std::string>{id});
    ASSERT_EQ(prompts.Calls().size(), 2u);
    EXPECT_EQ(prompts.Calls()[0].text, qev::kDeleteBarQuestion);
    // The menu is never deleted, nor its type or active state changed.
    ASSERT_TRUE(page.FocusBar("MNTestMenu"));
    EXPECT_FALSE(page.deleteButton->isEnabled());
    EXPECT_FALSE(page.bars->currentItem()->flags() & Qt::ItemIsUserCheckable);
}

TEST_F(BarsPageTest, TheMenuChoiceAndTheTypeColumnSetTheBarTypes) {
    const int tools = page.menuChoice->findText("Test Tools");
    page.MenuChoice(tools);
    EXPECT_EQ(Kind("TESTDOC").GetMenuID(), "TLTest");
    EXPECT_EQ(Kind("TESTDOC").GetBarType("MNTestMenu"), qev::btToolbar);
    ASSERT_TRUE(page.FocusBar("MNTestMenu"));
    page.TypeChange("Shortcut Table");
    EXPECT_EQ(Kind("TESTDOC").GetBarType("MNTestMenu"), qev::btHotkeyTable);
    ASSERT_TRUE(page.FocusBar("HKTest"));
    page.ActiveToggle(false);
    EXPECT_FALSE(layout.BarLayoutByName("HKTest")->BarActive);
}

class CommandsPageTest : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        for (const char* bar : {"MNTestMenu", "TLTest", "HKTest"}) layout.FindOrAddBarLayout(bar);
        qev::CommandsPageSetup s;
        s.kind = &Kind("TESTDOC");
        s.layout = &layout;
        s.resources = &Resources();
        s.refreshBars = [this] { ++refreshes; };
        page.Initialise(s);
    }
    qev::TToolsLayout layout;
    qev::TFrame_ProcessLauncherList page;
    int refreshes = 0;
};

TEST_F(CommandsPageTest, CellsWriteOnlyRealChangesAndRefuseBadShortcuts) {
    ScriptedPrompts prompts;
    ASSERT_TRUE(page.SelectCategory("[All]"));
    ASSERT_TRUE(page.SelectCommandRow("Echo"));
    // The cell shows the caption without "&": leaving it unchanged keeps the accelerator.
    EXPECT_EQ(page.CommitCell(0, "Echo"), "");
    EXPECT_EQ(Resources().FindLauncher("PLTestEcho")->Caption(), "&Echo");
    EXPECT_EQ(page.CommitCell(1, "Ctrl+Nothing"), qev::kBadShortcutCellMessage);
    EXPECT_EQ(page.CommitCell(2, "Ctrl+Shift+I").toStdString(),
              "The shortcut Ctrl+Shift+I is already used by the command \"Zoom In\".");
    EXPECT_TRUE(Resources().UpdateRecords(false).empty());
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(page.CommitCell(2, "Alt+E"), "");
    EXPECT_EQ(page.Rows().front(), "Echo\tCtrl+E\tAlt+E");
    EXPECT_EQ(Resources().UpdateRecords(false).size(), 1u);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(prompts.Calls().size(), 2u);
}

TEST_F(CommandsPageTest, DuplicateAndDeleteWorkOnUserCommandsOnly) {
    ASSERT_TRUE(page.SelectCategory("[All]"));
    ASSERT_TRUE(page.SelectCommandRow("Wave"));
    EXPECT_FALSE(page.deleteButton->isEnabled());
    page.DeleteClick();
    EXPECT_NE(Resources().FindLauncher("PLTestWave"), nullptr);
    page.CopyClick();
    qev::TProcessLauncher* copy = page.SelectedLauncher();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->System());
    EXPECT_EQ(page.CategoryNames().at(2), "[Custom]");
    EXPECT_TRUE(page.deleteButton->isEnabled());
    const std::string id = copy->ID();
    page.DeleteClick();
    EXPECT_EQ(Resources().FindLauncher(id), nullptr);
    EXPECT_EQ(Kind("TESTDOC").GetCustomTree()->GetChildCount(), 0);
    EXPECT_EQ(refreshes, 1);
    // "[Default Bars]" shows the tree and lets nothing be edited.
    ASSERT_TRUE(page.SelectCategory("[Default Bars]"));
    EXPECT_FALSE(page.editButton->isEnabled());
    EXPECT_FALSE(page.mask->isEnabled());
}

}  // namespace
}  // namespace qevtest
