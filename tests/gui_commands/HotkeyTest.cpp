// Shortcut keys: the lookup order over the window kind's bar trees, its custom tree and the
// pop-up keys, and a key pressed in an offscreen window reaching the test server.
#include "CommandsFixture.h"

#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include "gui/model/services/HotkeyService.h"
#include "host/registry/ServerWindowKind.h"
#include "host/resources/ProcessLauncher.h"
#include "host/resources/ProcessLauncherTree.h"
#include "host/shortcuts/HotkeyStrings.h"
#include "platform/keys/KeyTranslation.h"

namespace qevtest {
namespace {

// A document window of kind TESTDOC that passes its key presses to the lookup.
class KeyWindow final : public QWidget, public qev::HotkeyWindow {
public:
    explicit KeyWindow(qev::HotkeyService& service) : service_(service) {}
    std::string CurrentWindowKind() override { return kind; }
    qev::TToolsLayout& ToolsLayoutOfWindow() override { return layout; }
    // Recording the ID instead of showing a menu lets a test compare which sub-trees were opened,
    // and in what order.
    void PopupTree(qev::TPLTree& tree) override { popups.push_back(tree.ID()); }

    // Changes only the bars it names; FindOrAddBarLayout makes an entry for a bar the layout
    // doesn't have yet, so a test can start from an empty layout.
    void SetActive(std::initializer_list<std::pair<const char*, bool>> bars) {
        for (auto [name, on] : bars) layout.FindOrAddBarLayout(name).BarActive = on;
    }

    std::string kind = "TESTDOC";
    qev::TToolsLayout layout;
    std::vector<std::string> popups;

protected:
    // FindHotkey only remembers the launcher, and ExecuteFoundHotkey then runs it, so the order
    // matters. A key that opens a pop-up also returns false and so goes on to the base class like
    // an unknown key.
    void keyPressEvent(QKeyEvent* e) override {
        const qev::VirtualKey key = qev::VirtualKeyOf(*e);
        if (service_.FindHotkey(this, key.code, key.shift)) {
            service_.ExecuteFoundHotkey(nullptr);
            e->accept();
            return;
        }
        QWidget::keyPressEvent(e);
    }

private:
    // Held by reference, so the service has to outlive the window.
    qev::HotkeyService& service_;
};

class CommandsHotkeys : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        // The keyboard reader reports no modifiers held, so in tests using this service they come
        // from the arguments alone.
        serviceOwner_ = std::make_unique<qev::HotkeyService>(*servers_, [] { return 0; });
        service = serviceOwner_.get();
        // The kind's custom tree holds its own command on Ctrl+E, the key of "Echo".
        custom_ = Resources().CreateUser<qev::TProcessLauncher>();
        ASSERT_TRUE(custom_->SetField("Command", "TestServer:Custom"));
        custom_->SetShortcut1("Ctrl+E");
        // The tree refers to the launcher through a link carrying its ID rather than holding the
        // launcher itself.
        auto* link = Resources().CreateUser<qev::TPLLink>();
        link->SetPLID(custom_->ID());
        ASSERT_TRUE(Kind("TESTDOC").GetCustomTree()->AddChild(link));
    }
    // The closing quote is part of the fragment, so a process whose name merely begins with the
    // given one is not counted.
    std::vector<std::string> Processes(const char* process) const {
        return Logged({"\"event\":\"process\"", std::string("\"process\":\"") + process + "\""});
    }

    std::unique_ptr<qev::HotkeyService> serviceOwner_;
    qev::HotkeyService* service = nullptr;
    // Dangles once a test frees the launcher through Resources(), so it must not be dereferenced
    // after that.
    qev::TProcessLauncher* custom_ = nullptr;
};

TEST_F(CommandsHotkeys, AKeyPressedInTheWindowRunsTheCommandOfTheActiveBars) {
    KeyWindow w(*service);
    w.SetActive({{"MNTestMenu", true}, {"TLTest", true}, {"HKTest", false}});
    QTest::keyClick(&w, Qt::Key_E, Qt::ControlModifier);
    const auto runs = Processes("Echo");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NE(runs[0].find("Text=hello"), std::string::npos) << runs[0];
    // The custom tree has a command on Ctrl+E too; its absence from the log shows that the search
    // stopped at the active menu.
    EXPECT_TRUE(Processes("Custom").empty());
}

TEST_F(CommandsHotkeys, LookupGoesActiveBarsThenCustomTreeThenPopupKeys) {
    // An empty launcher with found set stands for the custom tree's launcher, whose ID is only
    // known at run time; with found unset it means that no launcher may remain.
    struct Case {
        const char* name;
        bool menu, tools, table;
        const char* key;
        bool found;
        const char* launcher;  // found launcher's ID
        const char* popup;     // sub-tree shown as a pop-up, or ""
    } cases[] = {
        {"a bar tree comes before the custom tree", true, false, false, "Ctrl+E", true,
         "PLTestEcho", ""},
        {"an inactive bar is passed over", false, false, false, "Ctrl+E", true, "", ""},
        {"an active shortcut table counts though it is no bar", false, false, true, "Ctrl+W", true,
         "PLTestWave", ""},
        {"Shortcut2 alone finds its launcher", true, false, false, "Ctrl+W", true, "PLTestWave",
         ""},
        {"a sub-menu's pop-up key opens it", true, false, false, "Alt+Z", false, "", "MNTestView"},
        {"a pop-up key of an inactive bar does nothing", false, true, false, "Alt+Z", false, "",
         ""},
        {"no command on the key", true, true, true, "Ctrl+Q", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a new window, so bars and pop-ups start empty, but the service is shared:
        // the Alt+Z row after a Ctrl+W row also proves that a failed lookup drops the earlier
        // launcher.
        KeyWindow w(*service);
        w.SetActive({{"MNTestMenu", c.menu}, {"TLTest", c.tools}, {"HKTest", c.table}});
        int key = -1, shift = 0;
        ASSERT_TRUE(qev::ParseShortcut(c.key, key, shift));
        EXPECT_EQ(service->FindHotkey(&w, key, shift), c.found);
        const std::string expected = *c.launcher ? c.launcher : (c.found ? custom_->ID() : "");
        EXPECT_EQ(service->FoundLauncher() ? service->FoundLauncher()->ID() : "", expected);
        EXPECT_EQ(w.popups,
                  *c.popup ? std::vector<std::string>{c.popup} : std::vector<std::string>{});
    }
}

TEST_F(CommandsHotkeys, ModifierKeysAloneAndNoWindowKeepTheFoundLauncher) {
    KeyWindow w(*service);
    w.SetActive({{"MNTestMenu", true}});
    // The last flag is Ctrl, so this finds the menu's Ctrl+E command, which the calls below must
    // leave in place.
    ASSERT_TRUE(service->FindHotkey(&w, 'E', false, false, true));
    for (int key : {16, 17, 18})
        EXPECT_FALSE(service->FindHotkey(&w, key, false, false, true)) << key;
    EXPECT_FALSE(service->FindHotkey(nullptr, 'E', false, false, true));
    ASSERT_NE(service->FoundLauncher(), nullptr);
    EXPECT_EQ(service->FoundLauncher()->ID(), "PLTestEcho");
    // A kind that is not installed clears it.
    w.kind = "NOKIND";
    EXPECT_FALSE(service->FindHotkey(&w, 'E', false, false, true));
    EXPECT_EQ(service->FoundLauncher(), nullptr);
}

TEST_F(CommandsHotkeys, TheFoundLauncherIsNeverRunAfterItHasGone) {
    KeyWindow w(*service);
    // No bar is active in this window, so the lookup falls through to the custom tree.
    ASSERT_TRUE(service->FindHotkey(&w, 'E', false, false, true));
    ASSERT_EQ(service->FoundLauncher(), custom_);
    // Copied before the launcher is freed, because the ID is needed again for its successor.
    const std::string id = custom_->ID();
    Resources().Free(custom_);
    EXPECT_EQ(service->FoundLauncher(), nullptr);
    service->ExecuteFoundHotkey(nullptr);
    // A new launcher under the freed one's name is not the one that was found.
    auto* other = Resources().Create<qev::TProcessLauncher>(id, false);
    // Without the same ID the check below would prove nothing about a lookup by name.
    ASSERT_EQ(other->ID(), id);
    ASSERT_TRUE(other->SetField("Command", "TestServer:Other"));
    service->ExecuteFoundHotkey(nullptr);
    EXPECT_TRUE(Processes("Custom").empty());
    EXPECT_TRUE(Processes("Other").empty());
}

TEST_F(CommandsHotkeys, KeyMessagesTakeAltFromTheKeyDataAndOnlyKeyDowns) {
    int keyboard = qev::ssCtrl | qev::ssAlt;  // Alt held on the keyboard is not what counts
    // Hides the fixture's service; the reader captures the variable by reference, so later
    // assignments to it change the modifiers this service sees.
    qev::HotkeyService service(*servers_, [&keyboard] { return keyboard; });
    KeyWindow w(service);
    w.SetActive({{"MNTestMenu", true}});
    // 77 is an arbitrary mark in the result field, there to show that handling the message leaves
    // that field untouched.
    qev::KeyMessage down{qev::kKeyDownMessage, 'E', 0, 77};
    EXPECT_TRUE(service.HandleKeyMessage(&w, nullptr, &down));
    EXPECT_EQ(down.result, 77);
    EXPECT_EQ(Processes("Echo").size(), 1u);
    // Same key with Ctrl still held, so only the message kind can make this one be refused.
    qev::KeyMessage up{257, 'E', 0, 0};
    EXPECT_FALSE(service.HandleKeyMessage(&w, nullptr, &up));
    EXPECT_FALSE(service.HandleKeyMessage(&w, nullptr, nullptr));
    // Alt+Z from bit 29 opens the View menu's pop-up.
    keyboard = 0;
    qev::KeyMessage alt{qev::kSysKeyDownMessage, 'Z', std::intptr_t(1) << 29, 0};
    EXPECT_FALSE(service.HandleKeyMessage(&w, nullptr, &alt));
    EXPECT_EQ(w.popups, std::vector<std::string>{"MNTestView"});
    // HandleHotkey reads every modifier from the keyboard.
    keyboard = qev::ssCtrl;
    // The bit above the low word must not stop the match: 0x10045 still counts as 'E', 0x45.
    EXPECT_TRUE(service.HandleHotkey(&w, nullptr, 0x10000 | 'E'));
    // The log was not cleared: one run came from the key-down message and one from this call, with
    // none from the refused messages.
    EXPECT_EQ(Processes("Echo").size(), 2u);
}

}  // namespace
}  // namespace qevtest
