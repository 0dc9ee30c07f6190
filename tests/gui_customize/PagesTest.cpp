// The Bars and Commands pages over the test server's kind: the buttons' rules, the texts they
// show, what each writes, and the filter's history.
#include "CommandsFixture.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "gui/model/customize/CommandCategories.h"
#include "gui/model/customize/CustomizeChecks.h"
#include "gui/widgets/customize/ActionSelect.h"
#include "gui/widgets/customize/ResourceListFrame.h"
#include "host/registry/ServerWindowKind.h"
#include "host/resources/ProcessLauncher.h"
#include "host/resources/ProcessLauncherTree.h"
#include "host/resources/ResourceUpdate.h"
#include "platform/registry/RegistryStore.h"
#include "platform/registry/TextHistory.h"
#include "support/ScriptedPrompts.h"

namespace qevtest {
namespace {

// Each test gets a fresh page over the TESTDOC kind, with callbacks that only count refreshes and
// collect dropped IDs, so a test can tell what the page asked for without any real window. The
// page is handed a pointer to layout, which is declared first and so is destroyed after the page.
class BarsPageTest : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        // The page works on these same entries, so a test can change one behind its back, or read
        // by ID what the page wrote, as with the BarActive flag of HKTest.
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
    // The flag is changed directly in the layout, so the rows already shown are out of date until
    // something makes the page fill itself again.
    layout.FindOrAddBarLayout("HKTest").BarActive = false;
    page.AddClick();  // refills
    // Filling the page through AddClick also added a bar, so only the first three rows are
    // compared. A row is the caption, the type and the active state, joined by tabs.
    EXPECT_EQ(page.Rows().mid(0, 3),
              (QStringList{"Test Menu\tMenu\tTrue", "Test Tools\tToolbar\tTrue",
                           "Test Shortcuts\tShortcut Table\tFalse"}));
    // Shortcut tables are never the main menu.
    QStringList choices;
    // The bar just added is offered here as well, which is why there are three choices although
    // only two installed bars can be the menu.
    for (int i = 0; i < page.menuChoice->count(); ++i) choices << page.menuChoice->itemText(i);
    EXPECT_EQ(choices, (QStringList{"New ToolBar", "Test Menu", "Test Tools"}));
    EXPECT_EQ(page.menuChoice->currentText(), "Test Menu");
}

TEST_F(BarsPageTest, NewTwiceGivesTwoBarsAndDuplicateCopiesTheFocusedOne) {
    page.AddClick();
    const std::string first = page.FocusedBar()->ID();
    page.AddClick();
    const std::string second = page.FocusedBar()->ID();
    // Both bars carry the same caption, so the ID is the only thing that tells them apart.
    EXPECT_NE(first, second);
    for (const std::string& id : {first, second}) {
        qev::TPLTree* t = Resources().FindTree(id);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Caption(), "New ToolBar");
        // Searching backwards from position 0 can only match at the very start, so a result of 0
        // means that the ID begins with the prefix.
        EXPECT_EQ(id.rfind("TLUserToolbar", 0), 0u);
        EXPECT_EQ(Kind("TESTDOC").GetBarType(id), qev::btToolbar);
    }
    // CopyClick works on the focused bar, which is still the second new one, so the focus has to
    // move first. Afterwards the focus is on the copy, which is how the test gets hold of it.
    ASSERT_TRUE(page.FocusBar("TLTest"));
    page.CopyClick();
    qev::TPLTree* copy = page.FocusedBar();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Caption(), "Copy of Test Tools");
    EXPECT_FALSE(copy->System());
    EXPECT_TRUE(copy->TopLevel());
    EXPECT_EQ(copy->GetChildCount(), Resources().FindTree("TLTest")->GetChildCount());
    // Two AddClick calls and one CopyClick make three: each of them refreshes the bars exactly
    // once.
    EXPECT_EQ(refreshes, 3);
}

TEST_F(BarsPageTest, RenamingAnInstalledBarIsRecordedAndRestoreTakesItBack) {
    // Two answers are scripted for three prompts: OK goes to the empty-name message and Cancel to
    // the first restore question. The second restore question comes after the script has run out
    // and has to count as OK for the restore to go through.
    ScriptedPrompts prompts({qev::mrOk, qev::mrCancel});
    ASSERT_TRUE(page.FocusBar("TLTest"));
    EXPECT_FALSE(page.restoreButton->isEnabled());
    // A refused name is both returned as a message and shown as a prompt, which is why it turns up
    // as the first entry of prompts.Calls() below.
    EXPECT_EQ(page.ValidateName(""), qev::kNoBarNameMessage);
    // An empty result means the name was accepted, and the call has then already renamed the bar;
    // no separate commit follows.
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
    // Only the first question has a scripted answer. The second DeleteClick asks beyond the end of
    // the script, and the bar must then really go.
    ScriptedPrompts prompts({qev::mrCancel});
    page.AddClick();
    const std::string id = page.FocusedBar()->ID();
    EXPECT_TRUE(page.deleteButton->isEnabled());
    page.DeleteClick();  // Cancel
    EXPECT_NE(Resources().FindTree(id), nullptr);
    page.DeleteClick();
    EXPECT_EQ(Resources().FindTree(id), nullptr);
    EXPECT_FALSE(Kind("TESTDOC").HasBar(id));
    // One entry, not two: the cancelled click must not have reached dropBar.
    EXPECT_EQ(dropped, std::vector<std::string>{id});
    ASSERT_EQ(prompts.Calls().size(), 2u);
    EXPECT_EQ(prompts.Calls()[0].text, qev::kDeleteBarQuestion);
    // The menu is never deleted, nor its type or active state changed.
    ASSERT_TRUE(page.FocusBar("MNTestMenu"));
    EXPECT_FALSE(page.deleteButton->isEnabled());
    EXPECT_FALSE(page.bars->currentItem()->flags() & Qt::ItemIsUserCheckable);
}

TEST_F(BarsPageTest, TheMenuChoiceAndTheTypeColumnSetTheBarTypes) {
    // There is one menu at a time, so choosing Test Tools turns the former menu into a toolbar.
    // That has to come first, because the type of MNTestMenu can be changed further down only once
    // it is no longer the menu.
    const int tools = page.menuChoice->findText("Test Tools");
    page.MenuChoice(tools);
    EXPECT_EQ(Kind("TESTDOC").GetMenuID(), "TLTest");
    EXPECT_EQ(Kind("TESTDOC").GetBarType("MNTestMenu"), qev::btToolbar);
    ASSERT_TRUE(page.FocusBar("MNTestMenu"));
    page.TypeChange("Shortcut Table");
    EXPECT_EQ(Kind("TESTDOC").GetBarType("MNTestMenu"), qev::btHotkeyTable);
    ASSERT_TRUE(page.FocusBar("HKTest"));
    page.ActiveToggle(false);
    // The toggle is read back from the layout given in SetUp, not from the page, to show that it
    // was written through.
    EXPECT_FALSE(layout.BarLayoutByName("HKTest")->BarActive);
}

// The same arrangement for the Commands page, with a registry store for the filter history added.
// The layout and the store are declared before the page that gets pointers to them, so both
// outlive it.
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
        s.history = &history;
        page.Initialise(s);
    }
    qev::TToolsLayout layout;
    // The initialiser runs while the fixture is being constructed, before SetUp; dir_ belongs to
    // the base class and is therefore ready by then.
    qev::RegistryStore history{dir_.filePath("history/Registry.txt").toStdString()};
    qev::TFrame_ProcessLauncherList page;
    int refreshes = 0;
};

// A Commands page in a dialog whose default button closes it, as the customisation dialog's
// Close does, over its own registry store.
class FilterHistoryTest : public CommandsPageTest {
protected:
    // The dialog owns both widgets once they are in its box layout, so the raw pointers are valid
    // just as long as this object and must not be deleted separately.
    struct Hosted {
        QDialog dialog;
        qev::TFrame_ProcessLauncherList* page;
        QPushButton* close;
    };

    // The store is a parameter so that a test can open a page over the fixture's own history or
    // over a second store loaded from the same file, which plays the next run.
    std::unique_ptr<Hosted> Open(qev::RegistryStore& store) {
        auto hosted = std::make_unique<Hosted>();
        hosted->page = new qev::TFrame_ProcessLauncherList;
        hosted->close = new QPushButton("Close");
        // An Enter key that the page let through to the dialog would click this button, so a click
        // on it reveals that the page did not keep the key to itself.
        hosted->close->setDefault(true);
        QObject::connect(hosted->close, &QPushButton::clicked, &hosted->dialog, &QDialog::close);
        auto* box = new QVBoxLayout(&hosted->dialog);
        box->addWidget(hosted->page);
        box->addWidget(hosted->close);
        qev::CommandsPageSetup s;
        s.kind = &Kind("TESTDOC");
        s.layout = &layout;
        s.resources = &Resources();
        s.history = &store;
        hosted->page->Initialise(s);
        hosted->dialog.show();
        // A non-fatal check, because the ASSERT macros can be used only in functions that return
        // void.
        EXPECT_TRUE(hosted->page->SelectCategory("[All]"));
        return hosted;
    }

    // Reads just the entries of the list; the text in the edit field is separate and is checked
    // through currentText.
    static QStringList Items(const QComboBox& combo) {
        QStringList items;
        for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
        return items;
    }

    // What a new run of the program reads from the file.
    std::vector<std::string> Kept() const {
        // A new store on the same path sees only what has been written out, so a filter held
        // merely in the memory of history would be missed.
        qev::RegistryStore next(path);
        EXPECT_TRUE(next.Load());
        return qev::ReadTextHistory(next, qev::kCommandFilterHistorySection,
                                    qev::kCommandFilterHistoryLimit);
    }

    const std::string path = history.FilePath();
};

TEST_F(FilterHistoryTest, ConfirmedAndClosingFiltersAreOfferedMostRecentFirstInTheNextRun) {
    // A row is the caption and two shortcut cells joined by tabs: Zoom In has a shortcut in the
    // first cell only, Wave further down in the second only.
    const QStringList zoomRows{"Zoom Out\t\t", "Zoom In\tCtrl+Shift+I\t", "Zoom\t\t"};
    {
        // The inner block is the first run: its dialog and page are gone before the file is loaded
        // for the second.
        auto first = Open(history);
        qev::TFrame_ProcessLauncherList& p = *first->page;
        int closes = 0;
        QObject::connect(first->close, &QPushButton::clicked, [&] { ++closes; });
        QLineEdit* edit = p.mask->lineEdit();
        // The field starts with "*", so without the selection the typing would give "*zo" instead
        // of replacing the star.
        edit->selectAll();
        QTest::keyClicks(edit, "zo");
        QTest::keyClick(edit, Qt::Key_Return);
        // Enter confirms the filter: the dialog stays open, the list still filtered.
        EXPECT_EQ(closes, 0);
        EXPECT_TRUE(first->dialog.isVisible());
        EXPECT_EQ(p.mask->currentText(), "zo");
        EXPECT_EQ(p.Rows(), zoomRows);
        EXPECT_EQ(Items(*p.mask), QStringList{"zo"});
        EXPECT_EQ(Kept(), std::vector<std::string>{"zo"});  // in the file at once

        // The dialog closing with a filter keeps it too; an earlier filter used again moves up.
        p.SetFilter("*ave");
        p.RememberFilter();
        EXPECT_EQ(Items(*p.mask), (QStringList{"*ave", "zo"}));
        EXPECT_EQ(p.mask->currentText(), "*ave");
        p.SetFilter("ech");
        // Key_Enter is the key on the number pad and Key_Return the main one; either has to
        // confirm the filter.
        QTest::keyClick(edit, Qt::Key_Enter);
        p.SetFilter("zo");
        QTest::keyClick(edit, Qt::Key_Return);
        // After "ech" the list is ech, *ave, zo. Using "zo" again moves it to the front instead of
        // adding a fourth entry, which leaves zo, ech, *ave.
        EXPECT_EQ(Items(*p.mask), (QStringList{"zo", "ech", "*ave"}));
        EXPECT_EQ(closes, 0);
    }

    qev::RegistryStore next(path);
    ASSERT_TRUE(next.Load());
    auto second = Open(next);
    qev::TFrame_ProcessLauncherList& p = *second->page;
    // The page starts on "*" with every command listed; the list offers the earlier filters.
    EXPECT_EQ(p.mask->currentText(), "*");
    EXPECT_TRUE(p.Rows().contains("Wave\t\tCtrl+W"));
    EXPECT_TRUE(p.Rows().contains("Echo\tCtrl+E\t"));
    EXPECT_EQ(Items(*p.mask), (QStringList{"zo", "ech", "*ave"}));
    // Taking one from the list filters by it.
    p.mask->setCurrentIndex(0);
    EXPECT_EQ(p.mask->currentText(), "zo");
    EXPECT_EQ(p.Rows(), zoomRows);
}

TEST_F(FilterHistoryTest, BlankFiltersAndTheStartingStarAreNotKept) {
    auto hosted = Open(history);
    qev::TFrame_ProcessLauncherList& p = *hosted->page;
    // Each filter is tried by both routes, Enter and RememberFilter, since either could let a
    // blank one in. The brackets in the failure text make pure white space visible.
    for (const char* filter : {"", "   ", "\t", "*"}) {
        p.SetFilter(filter);
        QTest::keyClick(p.mask->lineEdit(), Qt::Key_Return);
        p.RememberFilter();
        EXPECT_EQ(p.mask->count(), 0) << "[" << filter << "]";
    }
    // Turning a filter down must not save the store either: with nothing kept, no file comes into
    // being.
    EXPECT_FALSE(std::filesystem::exists(path));
    // Kept filters stay as they were when a blank one follows.
    p.SetFilter("wa");
    p.RememberFilter();
    p.SetFilter(" ");
    p.RememberFilter();
    EXPECT_EQ(Items(*p.mask), QStringList{"wa"});
    EXPECT_EQ(Kept(), std::vector<std::string>{"wa"});
}

TEST_F(CommandsPageTest, CellsWriteOnlyRealChangesAndRefuseBadShortcuts) {
    ScriptedPrompts prompts;
    ASSERT_TRUE(page.SelectCategory("[All]"));
    ASSERT_TRUE(page.SelectCommandRow("Echo"));
    // The cell shows the caption without "&": leaving it unchanged keeps the accelerator.
    EXPECT_EQ(page.CommitCell(0, "Echo"), "");
    EXPECT_EQ(Resources().FindLauncher("PLTestEcho")->Caption(), "&Echo");
    EXPECT_EQ(page.CommitCell(1, "Ctrl+Nothing"), qev::kBadShortcutCellMessage);
    // Zoom In has this shortcut in its first shortcut column while it is entered here in Echo's
    // second, so the check for duplicates must look across both.
    EXPECT_EQ(page.CommitCell(2, "Ctrl+Shift+I").toStdString(),
              "The shortcut Ctrl+Shift+I is already used by the command \"Zoom In\".");
    // So far there were one unchanged caption and two refusals, and none of them may leave a
    // record or refresh the bars.
    EXPECT_TRUE(Resources().UpdateRecords(false).empty());
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(page.CommitCell(2, "Alt+E"), "");
    EXPECT_EQ(page.Rows().front(), "Echo\tCtrl+E\tAlt+E");
    EXPECT_EQ(Resources().UpdateRecords(false).size(), 1u);
    EXPECT_EQ(refreshes, 1);
    // The two refusals account for both prompts; the unchanged caption and the accepted Alt+E show
    // none.
    EXPECT_EQ(prompts.Calls().size(), 2u);
}

TEST_F(CommandsPageTest, DuplicateAndDeleteWorkOnUserCommandsOnly) {
    ASSERT_TRUE(page.SelectCategory("[All]"));
    ASSERT_TRUE(page.SelectCommandRow("Wave"));
    EXPECT_FALSE(page.deleteButton->isEnabled());
    // Called directly although the button is disabled: the method itself has to refuse an
    // installed command.
    page.DeleteClick();
    EXPECT_NE(Resources().FindLauncher("PLTestWave"), nullptr);
    page.CopyClick();
    qev::TProcessLauncher* copy = page.SelectedLauncher();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->System());
    EXPECT_EQ(page.CategoryNames().at(2), "[Custom]");
    EXPECT_TRUE(page.deleteButton->isEnabled());
    // The ID is copied out first, because copy must not be used once DeleteClick has removed the
    // command.
    const std::string id = copy->ID();
    page.DeleteClick();
    EXPECT_EQ(Resources().FindLauncher(id), nullptr);
    // The command has to leave the custom tree as well, not just the lookup by ID.
    EXPECT_EQ(Kind("TESTDOC").GetCustomTree()->GetChildCount(), 0);
    // One refresh in total for the refused delete, the copy and the real delete.
    EXPECT_EQ(refreshes, 1);
    // "[Default Bars]" shows the tree and lets nothing be edited.
    ASSERT_TRUE(page.SelectCategory("[Default Bars]"));
    EXPECT_FALSE(page.editButton->isEnabled());
    EXPECT_FALSE(page.mask->isEnabled());
}

}  // namespace
}  // namespace qevtest
