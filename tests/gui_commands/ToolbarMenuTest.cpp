// The menu of bars a document window shows on its bars and dock sites: one check entry per tool
// bar of its window kind, then "Customize..."; choosing an entry switches the bar through the
// window's tools layout.
#include "CommandsFixture.h"

#include <QWidget>

#include "gui/widgets/bars/BarHost.h"
#include "gui/model/bars/PopupMenu.h"
#include "gui/widgets/commands/FormCommands.h"
#include "gui/widgets/docform/DocumentForm.h"
#include "host/registry/ServerWindowKind.h"
#include "host/resources/ProcessLauncherTree.h"
#include "host/resources/ResourceRegistry.h"

namespace qevtest {
namespace {

class CommandsToolbarMenu : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        qev::InstallDocumentFormCommands(setup_, [this] { return servers_.get(); });
        // The default kind gets the test server's tool bar and a bar that is no tree.
        Kind("DefaultEditor").SetBarAvailable("TLTest", true);
        Kind("DefaultEditor").SetBarAvailable("TLNoTree", true);
    }

    // What the windows of a test are built with.
    qev::DocumentFormSetup setup_;

    // The entries of a menu the window fills through its bar layer's hook: the caption, ":on"
    // for a checked entry, "|" before an entry that begins a group.
    static std::vector<std::string> Entries(qev::TDocumentForm& form, qev::bars::PopupMenu& menu) {
        form.BarHost().onShowToolbarsPopup(nullptr, menu);
        std::vector<std::string> out;
        for (int i = 0; i < menu.Links().Count(); ++i) {
            const qev::bars::ItemLink& link = menu.Links().At(i);
            const qev::bars::BarItem* item = link.Item();
            if (!item) continue;
            out.push_back((link.BeginGroup() ? "|" : "") + item->Caption().toStdString() +
                          (item->Checked() ? ":on" : ""));
        }
        return out;
    }
    static qev::bars::LinkId LinkOf(qev::bars::PopupMenu& menu, const char* caption) {
        for (int i = 0; i < menu.Links().Count(); ++i)
            if (const qev::bars::BarItem* item = menu.Links().At(i).Item();
                item && item->Caption() == caption)
                return menu.Links().At(i).Id();
        ADD_FAILURE() << "no entry " << caption;
        return 0;
    }
    static std::unique_ptr<qev::TToolsLayout> LayoutWith(const char* inactiveBar) {
        auto layout = std::make_unique<qev::TToolsLayout>();
        layout->FindOrAddBarLayout(inactiveBar).BarActive = false;
        return layout;
    }
};

TEST_F(CommandsToolbarMenu, EntriesAreTheKindsToolBarsCheckedAsTheyAreShown) {
    qev::TDocumentForm form(setup_);
    form.ApplyToolsLayout(LayoutWith("TLTest"));
    ASSERT_TRUE(form.BarManager().BarByName("TLStandard")->Visible());
    ASSERT_EQ(form.BarManager().BarByName("TLTest"), nullptr);
    // The menu and shortcut table of the kind and the bar without a tree are not listed.
    qev::bars::PopupMenu menu(form.BarManager());
    EXPECT_EQ(Entries(form, menu),
              (std::vector<std::string>{"Standard:on", "Test Tools", "|Customize..."}));

    // The same list without the last entry, for other menus.
    qev::bars::PopupMenu bare(form.BarManager());
    ASSERT_TRUE(form.FillMenuWithToolbars(bare.Links()));
    EXPECT_EQ(bare.Links().Count(), 2);
}

TEST_F(CommandsToolbarMenu, ChoosingAnEntrySwitchesTheBarAndRecordsItInTheLayout) {
    qev::TDocumentForm form(setup_);
    form.ApplyToolsLayout(LayoutWith("TLTest"));
    qev::TToolsLayout& layout = *form.ToolsLayout();

    std::vector<qev::bars::ItemId> firstItems;
    {
        qev::bars::PopupMenu menu(form.BarManager());
        Entries(form, menu);
        for (int i = 0; i < menu.Links().Count(); ++i)
            firstItems.push_back(menu.Links().At(i).ItemIdent());
        form.BarHost().ClickLink(LinkOf(menu, "Standard"));
    }
    EXPECT_FALSE(form.BarManager().BarByName("TLStandard")->Visible());
    EXPECT_FALSE(layout.BarLayoutByName("TLStandard")->BarActive);

    {
        qev::bars::PopupMenu menu(form.BarManager());
        EXPECT_EQ(Entries(form, menu),
                  (std::vector<std::string>{"Standard", "Test Tools", "|Customize..."}));
        // The entries of the menu shown before are gone.
        for (qev::bars::ItemId id : firstItems) EXPECT_EQ(form.BarManager().FindItem(id), nullptr);
        // A bar never built so far is built and shown.
        form.BarHost().ClickLink(LinkOf(menu, "Test Tools"));
    }
    ASSERT_NE(form.BarManager().BarByName("TLTest"), nullptr);
    EXPECT_TRUE(form.BarManager().BarByName("TLTest")->Visible());
    EXPECT_TRUE(layout.BarLayoutByName("TLTest")->BarActive);

    {
        qev::bars::PopupMenu menu(form.BarManager());
        EXPECT_EQ(Entries(form, menu),
                  (std::vector<std::string>{"Standard", "Test Tools:on", "|Customize..."}));
        form.BarHost().ClickLink(LinkOf(menu, "Standard"));
    }
    EXPECT_TRUE(form.BarManager().BarByName("TLStandard")->Visible());
    EXPECT_TRUE(layout.BarLayoutByName("TLStandard")->BarActive);
}

TEST_F(CommandsToolbarMenu, CustomizeOpensTheDialogOnlyWhereOneCanBeMade) {
    const auto chooseCustomize = [this](qev::TDocumentForm& form) {
        qev::bars::PopupMenu menu(form.BarManager());
        Entries(form, menu);
        form.BarHost().ClickLink(LinkOf(menu, "Customize..."));
    };
    {
        qev::TDocumentForm form(setup_);
        form.ApplyToolsLayout(std::make_unique<qev::TToolsLayout>());
        chooseCustomize(form);
        EXPECT_FALSE(form.IsCustomizing());
        EXPECT_EQ(qev::CurrentCustomizeDialog(), nullptr);
    }

    setup_.customizeDialog = [](qev::TDocumentForm&) { return new QWidget; };
    qev::TDocumentForm form(setup_);
    form.ApplyToolsLayout(std::make_unique<qev::TToolsLayout>());
    chooseCustomize(form);
    EXPECT_TRUE(form.IsCustomizing());
    QWidget* dialog = qev::CurrentCustomizeDialog();
    ASSERT_NE(dialog, nullptr);
    form.EndCustomize();
    delete dialog;
}

// A rebuild that hides a bar because the kind no longer lists it is not the user hiding it: the
// layout keeps the bar active, so it shows again once the kind lists it, and capture (what the
// layout file gets) does not turn it off either.
TEST_F(CommandsToolbarMenu, ABarHiddenByARebuildStaysActiveAndShowsAgain) {
    qev::TDocumentForm form(setup_);
    form.ApplyToolsLayout(std::make_unique<qev::TToolsLayout>());
    form.show();
    qev::TToolsLayout& layout = *form.ToolsLayout();
    ASSERT_TRUE(form.BarManager().BarByName("TLStandard")->Visible());

    Kind("DefaultEditor").SetBarAvailable("TLStandard", false);
    form.RefreshResources("DefaultEditor");
    EXPECT_FALSE(form.BarManager().BarByName("TLStandard")->Visible());
    EXPECT_TRUE(layout.BarLayoutByName("TLStandard")->BarActive);
    form.CaptureToolsLayout();
    EXPECT_TRUE(layout.BarLayoutByName("TLStandard")->BarActive);

    Kind("DefaultEditor").SetBarAvailable("TLStandard", true);
    form.RefreshResources("DefaultEditor");
    EXPECT_TRUE(form.BarManager().BarByName("TLStandard")->Visible());

    // The user hiding it is recorded.
    form.BarManager().BarByName("TLStandard")->SetVisible(false);
    EXPECT_FALSE(layout.BarLayoutByName("TLStandard")->BarActive);
}

// Switching one bar builds or finds that bar alone: a tree the kind does not list shows as a tool
// bar of its own, bars already built keep their items, and the kind's shortcut table shows only
// while customising.
TEST_F(CommandsToolbarMenu, SwitchingOneBarTouchesThatBarAlone) {
    qev::TDocumentForm form(setup_);
    form.ApplyToolsLayout(std::make_unique<qev::TToolsLayout>());
    form.show();
    qev::bars::Bar* standard = form.BarManager().BarByName("TLStandard");
    ASSERT_NE(standard, nullptr);
    const qev::bars::ItemId firstItem = standard->Links().At(0).ItemIdent();

    form.SetBarActive("MNTestMenu", true);
    qev::bars::Bar* testMenu = form.BarManager().BarByName("MNTestMenu");
    ASSERT_NE(testMenu, nullptr) << "a tree of another kind is built when switched on";
    EXPECT_TRUE(testMenu->Visible());
    EXPECT_FALSE(testMenu->IsMainMenu());
    EXPECT_TRUE(form.BarManager().BarByName("MNDefaultMenu")->IsMainMenu());
    EXPECT_EQ(standard->Links().At(0).ItemIdent(), firstItem);
    EXPECT_TRUE(standard->Visible());

    form.SetBarActive("MNTestMenu", false);
    EXPECT_FALSE(testMenu->Visible());
    EXPECT_FALSE(form.ToolsLayout()->BarLayoutByName("MNTestMenu")->BarActive);

    form.SetBarActive("HKDefault", true);
    EXPECT_TRUE(form.ToolsLayout()->BarLayoutByName("HKDefault")->BarActive);
    const qev::bars::Bar* shortcuts = form.BarManager().BarByName("HKDefault");
    EXPECT_TRUE(!shortcuts || !shortcuts->Visible()) << "a shortcut table outside customising";

    // A name that is no tree only changes the layout.
    form.SetBarActive("TLNoTree", true);
    EXPECT_EQ(form.BarManager().BarByName("TLNoTree"), nullptr);
    EXPECT_TRUE(form.ToolsLayout()->BarLayoutByName("TLNoTree")->BarActive);
}

// Changed resources of a kind empty the bars of its trees; a bar shown now is filled again at
// once, also when the refreshed kind is not the window's (a tree both kinds list).
TEST_F(CommandsToolbarMenu, RefreshedResourcesRefillTheShownBarsOfTheKind) {
    qev::TDocumentForm form(setup_);
    auto layout = std::make_unique<qev::TToolsLayout>();
    form.ApplyToolsLayout(std::move(layout));
    form.show();
    qev::bars::Bar* tools = form.BarManager().BarByName("TLTest");
    ASSERT_NE(tools, nullptr);
    ASSERT_TRUE(tools->Visible());
    const int before = tools->Links().Count();

    auto* link = Resources().CreateUser<qev::TPLLink>();
    link->SetPLID("PLTestWave");
    ASSERT_TRUE(Resources().FindTree("TLTest")->AddChild(link));
    // Nothing changes until the resources are refreshed.
    EXPECT_EQ(tools->Links().Count(), before);

    form.RefreshResources("TESTDOC");
    ASSERT_EQ(form.BarManager().BarByName("TLTest"), tools);
    EXPECT_TRUE(tools->Visible());
    ASSERT_EQ(tools->Links().Count(), before + 1);
    EXPECT_EQ(tools->Links().At(before).Item()->Caption(), "&Wave");
}

TEST_F(CommandsToolbarMenu, NoWindowKindKnownGivesAnEmptyMenu) {
    qev::DocumentFormSetup setup;
    qev::InstallDocumentFormCommands(setup,
                                     [] { return static_cast<qev::TInstalledServers*>(nullptr); });
    qev::TDocumentForm form(setup);
    form.ApplyToolsLayout(std::make_unique<qev::TToolsLayout>());
    qev::bars::PopupMenu menu(form.BarManager());
    EXPECT_TRUE(Entries(form, menu).empty());
    EXPECT_EQ(menu.Links().Count(), 0);
}

}  // namespace
}  // namespace qevtest
