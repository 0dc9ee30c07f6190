/*
 * Drives process launchers through a resource registry whose launcher services are a fake that
 * records what would be sent to a server. The tests follow a command from its text through the
 * joined parameters to the recorded call, and a state query back from the fake's answer into the
 * launcher's value. They also cover how fields are parsed, how edits to a system launcher turn
 * into change records that can be reverted, and what is left after cloning or freeing. Launchers
 * belong to the registry, so the tests hold only references and pointers to them.
 */
#include <gtest/gtest.h>

#include "ResourceTestSupport.h"
#include "host/resources/ProcessLauncher.h"
#include "host/resources/ResourceUpdate.h"
#include "host/shortcuts/HotkeyStrings.h"

using namespace qev;

namespace {

// The services are set in the constructor, before a launcher exists that could call them.
// Launcher() gives each one the command "Srv:Run", so "Srv" is the name to put into
// services.running when a test wants a live server.
struct Fixture {
    ResourceRegistry reg;
    qevtest::FakeLauncherServices services;
    Fixture() { reg.SetLauncherServices(&services); }
    TProcessLauncher& Launcher(bool system = true) {
        auto* l = reg.Create<TProcessLauncher>("PL", system);
        l->SetCommand("Srv:Run");
        return *l;
    }
};

}  // namespace

TEST(ProcessLauncher, CommandSplitsAtTheFirstColon) {
    const struct {
        const char* text;
        const char* server;
        const char* process;
        const char* command;
    } cases[] = {{"Client:HelpAbout", "Client", "HelpAbout", "Client:HelpAbout"},
                 {"A:B:C", "A", "B:C", "A:B:C"},
                 {"NoColon", "", "", ""},
                 {":Proc", "", "Proc", ""}};
    ResourceRegistry reg;
    for (const auto& c : cases) {
        auto* l = reg.Create<TProcessLauncher>("PL", true);
        // A valid command comes first, so the rows with empty results show that the old names are
        // cleared and not merely left unset. ":Proc" keeps its process name, but GetCommand stays
        // empty without a server.
        l->SetCommand("X:Y");
        l->SetCommand(c.text);
        EXPECT_EQ(l->ServerName(), c.server) << c.text;
        EXPECT_EQ(l->ProcessName(), c.process) << c.text;
        EXPECT_EQ(l->GetCommand(), c.command) << c.text;
    }
}

// Empty parts add no separator, so extras alone give "Only=1". A value that itself contains
// parameters is passed on without its _GetList_ entry, while X=1 survives. The long row has 1502
// characters and is cut to 1023, which leaves one byte of the 1024 for the terminator.
TEST(ProcessLauncher, ExecuteJoinsParamsValueAndExtrasInA1024ByteBuffer) {
    const std::string longText(1500, 'x');
    const struct {
        std::string params, value;
        std::vector<std::string> extras;
        std::string expected;
    } cases[] = {
        {"Mode=1", "abc", {"_Edit_=True"}, "Mode=1|_Value_=abc|_Edit_=True"},
        {"", "", {"Only=1"}, "Only=1"},
        {"", "v", {}, "_Value_=v"},
        {"", "typed|_GetList_=140737488355328|X=1", {}, "_Value_=typed|X=1"},
        {"A=1", "", {"B=2", "C=3"}, "A=1|B=2|C=3"},
        {"P=" + longText, "", {}, ("P=" + longText).substr(0, 1023)},
    };
    for (const auto& c : cases) {
        Fixture f;
        TProcessLauncher& l = f.Launcher();
        l.SetField("Params", c.params);
        if (!c.value.empty()) {
            l.SetValue(c.value);  // runs once with the new value
            // SetValue has already sent a call of its own. Without clearing, sent[0] would be that
            // call and not the one made by Execute.
            f.services.sent.clear();
        }
        l.Execute(nullptr, c.extras);
        ASSERT_EQ(f.services.sent.size(), 1u);
        EXPECT_EQ(f.services.sent[0].parameters, c.expected);
        EXPECT_EQ(f.services.sent[0].size, 1024);
        EXPECT_EQ(f.services.sent[0].process, "Srv:Run");
    }
}

// The field is accepted as a whole and only the reserved entries are removed, so A=1 and B=2 close
// up with a single separator between them.
TEST(ProcessLauncher, ParametersOnlyTheHostAddsAreDroppedFromOutside) {
    Fixture f;
    TProcessLauncher& l = f.Launcher();
    ASSERT_TRUE(l.SetField("Params", "A=1|_UpdateHandler_=1;2|_Value_=x|B=2"));
    EXPECT_EQ(l.Params(), "A=1|B=2");
}

// Only "true" in some case reads as True, so "yes" gives False, and a width that isn't a number
// gives 0. Such values still count as set and notify once. An unknown field name returns false and
// notifies nobody.
TEST(ProcessLauncher, FieldsReadAsTheirTypesAndNotifyOnce) {
    const struct {
        const char* name;
        const char* value;
        const char* readBack;  // GetFieldValues entry, nullptr: the field is refused
    } cases[] = {{"DefaultEnabled", "false", "False"},
                 {"defaultenabled", "TRUE", "True"},
                 {"DefaultChecked", "yes", "False"},
                 {"EditorWidth", "wide", "0"},
                 {"EditorWidth", "120", "120"},
                 {"Shortcut1", "Ctrl+F5", "Ctrl+F5"},
                 {"Colour", "red", nullptr}};
    for (const auto& c : cases) {
        Fixture f;
        TProcessLauncher& l = f.Launcher();
        int notified = 0;
        // The address of the counter serves only as the key that identifies this reference.
        l.AddActionReference(&notified, nullptr, [&](TProcessLauncher&) { ++notified; });
        EXPECT_EQ(l.SetField(c.name, c.value), c.readBack != nullptr) << c.name;
        EXPECT_EQ(notified, c.readBack ? 1 : 0) << c.name;
        if (c.readBack) EXPECT_EQ(l.FieldValue(c.name), c.readBack) << c.name;
    }
    Fixture f;
    TProcessLauncher& l = f.Launcher();
    l.SetShortcut1("Ctrl+F5");
    l.SetShortcut2("NoSuchKey");
    EXPECT_EQ(l.Key1(), 116);
    EXPECT_EQ(l.Shift1(), ssCtrl);
    // Text that can't be read as a shortcut gives -1, as opposed to the 0 that a launcher without
    // a shortcut has in the clone test.
    EXPECT_EQ(l.Key2(), -1);
}

TEST(ProcessLauncher, StateComesFromDefaultsWhileTheServerIsNotRunning) {
    Fixture f;
    TProcessLauncher& l = f.Launcher();
    l.SetField("Caption", "Run");
    l.SetField("Image", "run.bmp");
    l.SetField("DefaultEnabled", "False");
    l.SetField("DefaultChecked", "True");
    const TLauncherState s = l.GetState(nullptr);
    EXPECT_FALSE(s.Enabled);
    EXPECT_TRUE(s.Checked);
    EXPECT_TRUE(s.Visible);
    EXPECT_EQ(s.Caption, "Run");
    EXPECT_EQ(s.Image, "run.bmp");
    EXPECT_TRUE(f.services.stateQueries.empty());  // the server was not asked, so not started
    EXPECT_TRUE(f.services.sent.empty());
}

// The answered value is taken over only when the answer contains _Value_, the process is enabled
// and the text differs from the current one. A disabled process answering "new" therefore leaves
// "old" in place without a callback. The other state fields come from the answer in every row.
TEST(ProcessLauncher, RunningServerAnswersTheStateAndValue) {
    // (answered value, enabled) -> whether Value changes and callbacks run
    const struct {
        const char* answer;
        bool enabled;
        const char* value;
        int notified;
    } cases[] = {{"_Value_=new", true, "new", 1},
                 {"_Value_=old", true, "old", 0},
                 {"_Value_=new", false, "old", 0},
                 {"Other=1", true, "old", 0}};
    for (const auto& c : cases) {
        Fixture f;
        TProcessLauncher& l = f.Launcher();
        f.services.running.insert("Srv");
        // Set before the callback is attached, so that this change isn't counted in notified.
        l.SetValue("old");
        int notified = 0;
        l.AddActionReference(&notified, nullptr, [&](TProcessLauncher&) { ++notified; });
        f.services.answerParameters = c.answer;
        f.services.enabled = c.enabled ? kTrue32 : 0;
        f.services.checked = kTrue32;
        f.services.caption = "Live";
        const TLauncherState s = l.GetState(nullptr);
        EXPECT_EQ(f.services.stateQueries, std::vector<std::string>{"Srv:Run"});
        EXPECT_EQ(s.Enabled, c.enabled);
        EXPECT_TRUE(s.Checked);
        EXPECT_EQ(s.Caption, "Live");
        EXPECT_EQ(l.Value(), c.value) << c.answer;
        EXPECT_EQ(notified, c.notified) << c.answer;
    }
}

// SetProperties receives the full set of properties, but the record holds just the ones that
// differ, here Caption. The earlier SetField makes no record, so "Old" is the base that
// RevertUpdates returns to. The width change gets a record of its own instead of being merged into
// the first.
TEST(ProcessLauncher, SystemLauncherEditsBecomeOneChangeRecord) {
    Fixture f;
    TProcessLauncher& l = f.Launcher();
    l.SetField("Caption", "Old");
    l.SetProperties("Srv:Run", "New", "", "", "", "", "", "", 0);
    auto records = f.reg.UpdateRecords(false);
    ASSERT_EQ(records.size(), 1u);
    auto* change = dynamic_cast<TResourceChange*>(records[0]);
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->Pairs(),
              (std::vector<std::pair<std::string, std::string>>{{"Caption", "New"}}));
    EXPECT_EQ(l.Caption(), "New");

    l.SetProperties("Srv:Run", "New", "", "", "", "", "", "", 0);  // nothing differs: no record
    EXPECT_EQ(f.reg.UpdateRecords(false).size(), 1u);

    l.BarItemWidthChanged(80, true);
    EXPECT_EQ(l.EditorWidth(), 80);
    EXPECT_EQ(dynamic_cast<TResourceChange*>(f.reg.UpdateRecords(false).back())->Pairs(),
              (std::vector<std::pair<std::string, std::string>>{{"EditorWidth", "80"}}));

    l.RevertUpdates();
    EXPECT_EQ(l.Caption(), "Old");
    EXPECT_EQ(l.EditorWidth(), 0);
}

// The copy takes over command, caption and width but not the shortcut, which would otherwise
// belong to two launchers at once. The default checked state isn't copied either.
TEST(ProcessLauncher, CloneIsAUserLauncherWithoutShortcuts) {
    Fixture f;
    TProcessLauncher& l = f.Launcher();
    l.SetField("Caption", "Run");
    l.SetField("Shortcut1", "Ctrl+R");
    l.SetField("DefaultChecked", "True");
    l.SetField("EditorWidth", "50");
    TProcessLauncher* c = l.Clone();
    EXPECT_FALSE(c->System());
    EXPECT_EQ(c->ID(), "_User");
    EXPECT_EQ(c->GetCommand(), "Srv:Run");
    EXPECT_EQ(c->Caption(), "Run");
    EXPECT_EQ(c->EditorWidth(), 50);
    EXPECT_EQ(c->Shortcut1(), "");
    EXPECT_EQ(c->Key1(), 0);
    EXPECT_FALSE(c->DefaultChecked());
}

TEST(ProcessLauncher, FreeingALauncherFreesItsActionsAndIgnoresLateUpdates) {
    Fixture f;
    TProcessLauncher& l = f.Launcher();
    int freed = 0, destroyed = 0, updates = 0;
    l.destroyHook = [&](TProcessLauncher&) { ++destroyed; };
    l.updateHook = [&](TProcessLauncher&) { ++updates; };
    int a1, a2;
    // This callback removes its own reference while the launcher is freeing its actions, and the
    // second one doesn't. Both must run exactly once, so the launcher's pass over its references
    // has to survive a removal in the middle.
    l.AddActionReference(&a1, nullptr, {}, [&] {
        ++freed;
        l.RemoveActionReference(&a1);
    });
    l.AddActionReference(&a2, nullptr, {}, [&] { ++freed; });
    l.RegisterUpdateHandler();
    ASSERT_EQ(f.services.sent.size(), 1u);
    EXPECT_NE(f.services.sent[0].parameters.find("_UpdateHandler_="), std::string::npos);
    LauncherUpdateEntry(&l);
    EXPECT_EQ(updates, 1);

    // Taken while the launcher is alive, since l dangles after Free. The late call must recognise
    // the address as no longer registered without reading through it, and the unchanged count of
    // updates shows that the hook didn't run.
    void* address = &l;
    f.reg.Free(&l);
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(destroyed, 1);
    LauncherUpdateEntry(address);  // a server calling back after the launcher died
    EXPECT_EQ(updates, 1);
}
