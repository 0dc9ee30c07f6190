// The categories and the filter of the Commands page over the test server's bars.
#include "CommandsFixture.h"

#include "gui/model/customize/CommandCategories.h"
#include "host/registry/ServerWindowKind.h"
#include "host/resources/ProcessLauncher.h"
#include "host/resources/ProcessLauncherTree.h"

namespace qevtest {
namespace {

std::vector<std::string> Names(const std::vector<const qev::TCategory*>& categories) {
    std::vector<std::string> out;
    for (const qev::TCategory* c : categories) out.push_back(c->name);
    return out;
}

std::vector<std::string> Captions(const std::vector<qev::TProcessLauncher*>& launchers) {
    std::vector<std::string> out;
    for (const qev::TProcessLauncher* l : launchers) out.push_back(l->Caption());
    return out;
}

class CategoriesTest : public CommandsTest {
protected:
    qev::CommandCategories Built() {
        for (const char* bar : {"MNTestMenu", "TLTest", "HKTest"}) layout.FindOrAddBarLayout(bar);
        qev::CommandCategories c;
        c.Build(Kind("TESTDOC"), layout);
        return c;
    }
    qev::TToolsLayout layout;
};

TEST_F(CategoriesTest, EachCaptionOfTheActiveBarsIsACategoryOfItsOwnCommands) {
    const qev::CommandCategories c = Built();
    // Sub-trees make their own categories; a category without commands ("[Custom]", the
    // menu's own level) is not listed.
    EXPECT_EQ(Names(c.Listed()),
              (std::vector<std::string>{"[Default Bars]", "[All]", "File", "Test Shortcuts",
                                        "Test Tools", "View", "Zoom"}));
    EXPECT_EQ(Captions(c.FindById("MNTestZoom")->launchers),
              (std::vector<std::string>{"Zoom &In", "Zoom &Out"}));
    EXPECT_TRUE(c.FindById("MNTestMenu")->launchers.empty());
    // Bars are taken in the order of their IDs: the shortcut table first.
    EXPECT_EQ(Captions(c.All()->launchers),
              (std::vector<std::string>{"&Echo", "Zoom &Out", "&Wave", "Zoom &In", "Zoom"}));
}

TEST_F(CategoriesTest, AnInactiveBarAddsNothingAndSameCaptionsShareACategory) {
    layout.FindOrAddBarLayout("HKTest").BarActive = false;
    // "Test &Tools." reads as the tool bar's caption once "&" and "." are gone.
    auto* extra = Resources().Create<qev::TPLTree>("TLExtra", false);
    extra->SetProperties("Test &Tools.", "", "");
    auto* link = Resources().Create<qev::TPLLink>("LKExtra", false);
    link->SetPLID("PLTestWave");
    extra->AddChild(link);
    Kind("TESTDOC").SetBarAvailable("TLExtra", true);
    layout.FindOrAddBarLayout("TLExtra");
    const qev::CommandCategories c = Built();
    const std::vector<std::string> names = Names(c.Listed());
    EXPECT_EQ(std::count(names.begin(), names.end(), "Test Tools"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Test Shortcuts"), 0);
    EXPECT_EQ(Captions(c.FindById("TLExtra") ? c.FindById("TLExtra")->launchers
                                             : c.FindById("TLTest")->launchers),
              (std::vector<std::string>{"&Wave", "&Echo", "Zoom &In", "Zoom"}));
}

TEST_F(CategoriesTest, FilterTable) {
    const qev::CommandCategories c = Built();
    struct Case {
        const char* filter;
        std::vector<std::string> captions;
    };
    const std::vector<Case> cases{
        {"", {"&Echo", "Zoom &Out", "&Wave", "Zoom &In", "Zoom"}},
        {"z", {"Zoom &Out", "Zoom &In", "Zoom"}},  // the start, in any case
        {"ZOOM ", {"Zoom &Out", "Zoom &In"}},
        {"*o", {"&Echo", "Zoom &Out", "Zoom &In", "Zoom"}},  // anywhere after a star
        {"?a", {"&Wave"}},                                   // "&" is not part of the caption
        {"In", {}},
        {"[", {}},  // no special meaning, no failure
    };
    for (const Case& k : cases)
        EXPECT_EQ(Captions(qev::FilterCommands(*c.All(), k.filter)), k.captions) << k.filter;
}

TEST_F(CategoriesTest, ANewCommandIsFirstInCustomAndCustomIsListedThen) {
    qev::TProcessLauncher* mine = Resources().FindLauncher("PLTestZoomOut")->Clone();
    qev::AddToCustomTree(Kind("TESTDOC"), *mine);
    qev::TProcessLauncher* second = Resources().FindLauncher("PLTestEcho")->Clone();
    qev::AddToCustomTree(Kind("TESTDOC"), *second);
    const qev::CommandCategories c = Built();
    const std::vector<std::string> names = Names(c.Listed());
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[2], "[Custom]");  // sorts right after the other fixed ones
    EXPECT_EQ(c.FindById(qev::kCustomCategory) ? c.FindById(qev::kCustomCategory)->launchers
                                               : c.Listed()[2]->launchers,
              (std::vector<qev::TProcessLauncher*>{second, mine}));
}

TEST_F(CategoriesTest, TheDefaultBarsAreTheCopiesMadeWhenTheTreesWereRead) {
    qev::TPLTree* tools = Resources().FindTree("TLTest");
    const std::string copyBefore = tools->BuiltInCopyID();
    // A user's bar has no installed form, and listing asks for none to be made.
    auto* mine = Resources().Create<qev::TPLTree>("TLMine", false);
    mine->SetTopLevel(true);
    Kind("TESTDOC").SetBarAvailable("TLMine", true);
    for (const qev::DefaultBarsOfKind& k : qev::DefaultBars(*servers_)) {
        if (k.kind != "TESTDOC") continue;
        for (const qev::TPLTree* t : k.trees) {
            EXPECT_NE(t->ID(), "TLMine");
            EXPECT_TRUE(t->System());
        }
    }
    EXPECT_TRUE(mine->BuiltInCopyID().empty());
    EXPECT_EQ(tools->BuiltInCopyID(), copyBefore);
}

}  // namespace
}  // namespace qevtest
