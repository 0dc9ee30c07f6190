// What the command editor, the drop-down editor and the shortcut cells accept, and what saving
// writes.
#include "CommandsFixture.h"

#include "gui/model/customize/CommandCategories.h"
#include "gui/model/customize/CustomizeChecks.h"
#include "host/registry/ServerWindowKind.h"
#include "host/resources/ProcessLauncher.h"
#include "host/resources/ProcessLauncherTree.h"
#include "host/resources/ResourceUpdate.h"

namespace qevtest {
namespace {

using qev::CommandField;

// Checks edits of commands, drop-downs and shortcut cells, then what saving them leaves in the
// resources. FieldsOf copies a command into a CommandFields, the test edits that copy,
// CheckCommand judges it and SaveCommand writes the differences back. Checking stores nothing, so
// the cases of a table do not influence each other. Saving does: an installed command gains change
// records that add up within a test, which makes the order of saves matter for the expected
// counts, while a clone is changed directly.
TEST_F(CommandsTest, CommandEditorChecksInOrder) {
    qev::TServerWindowKind& kind = Kind("TESTDOC");
    qev::TProcessLauncher* zoomOut = Resources().FindLauncher("PLTestZoomOut");
    qev::TProcessLauncher* wave = Resources().FindLauncher("PLTestWave");
    // Two commands of the user's own that only the custom tree holds, as "New..." and a copy
    // leave them; and an installed command whose key the user changed.
    const auto custom = [&](const char* caption, const char* key1, const char* key2) {
        // The clone starts with Wave's fields, Ctrl+W among them, so both keys are overwritten
        // even when the new one is empty. A leftover Ctrl+W would turn the later "key given up"
        // case into a conflict.
        qev::TProcessLauncher* l = wave->Clone();
        qev::CommandFields f = qev::FieldsOf(*l);
        f.caption = caption;
        f.shortcut1 = key1;
        f.shortcut2 = key2;
        qev::SaveCommand(*l, f);
        qev::AddToCustomTree(kind, *l);
        return l;
    };
    qev::TProcessLauncher* knock = custom("&Knock", "Alt+K", "");
    qev::TProcessLauncher* tap = custom("&Tap", "", "Alt+Shift+T");
    qev::CommandFields waveFields = qev::FieldsOf(*wave);
    // This comes after the two clones are made and is saved to the installed command itself, so
    // the table can test that Alt+Q is now taken and Ctrl+W is free.
    waveFields.shortcut2 = "Alt+Q";  // was Ctrl+W
    ASSERT_TRUE(qev::SaveCommand(*wave, waveFields));
    // Three saves have run by now, but the two on clones add no change record. The single one
    // belongs to Wave.
    ASSERT_EQ(Resources().UpdateRecords(false).size(), 1u);

    struct Case {
        const char* name;
        std::function<void(qev::CommandFields&)> edit;
        const char* error;  // nullptr: accepted
        CommandField field;
        // The default lets most rows stop after the field. Rows that name a command test that its
        // own keys are left out of the search and that those of others are not.
        qev::TProcessLauncher* self = nullptr;  // the command edited; nullptr: Zoom Out
    };
    // Built after knock and tap because some rows store those pointers. The expected messages
    // quote the key as typed and the caption without its "&": "ctrl+e" meets Echo's Ctrl+E
    // whatever the case, and the text names ctrl+e and "Echo".
    const std::vector<Case> cases{
        {"unchanged", [](auto&) {}, nullptr, CommandField::None},
        {"no process", [](auto& f) { f.command = " "; }, qev::kNoProcessMessage,
         CommandField::Process},
        {"blank in process", [](auto& f) { f.command = "TestServer:Zo om"; },
         qev::kBadProcessMessage, CommandField::Process},
        {"bar in process", [](auto& f) { f.command = "TestServer:Zoom|X=1"; },
         qev::kBadProcessMessage, CommandField::Process},
        {"host process", [](auto& f) { f.command = "Client:HelpAbout"; }, nullptr,
         CommandField::None},
        // Saved, it would leave the command without server and process.
        {"no server", [](auto& f) { f.command = "HelpAbout"; }, qev::kBadProcessMessage,
         CommandField::Process},
        {"empty process", [](auto& f) { f.command = "TestServer:"; }, qev::kBadProcessMessage,
         CommandField::Process},
        // The first failing check wins.
        {"both shortcuts bad", [](auto& f) { f.shortcut1 = f.shortcut2 = "Ctrl+Nothing"; },
         qev::kBadShortcut1Message, CommandField::Shortcut1},
        {"second bad", [](auto& f) { f.shortcut2 = "Hyper+Q"; }, qev::kBadShortcut2Message,
         CommandField::Shortcut2},
        {"empty clears", [](auto& f) { f.shortcut1 = ""; }, nullptr, CommandField::None},
        {"used by Echo", [](auto& f) { f.shortcut2 = "ctrl+e"; },
         "The shortcut ctrl+e is already used by the command \"Echo\".", CommandField::Shortcut2},
        {"free key", [](auto& f) { f.shortcut1 = "Ctrl+Shift+F9"; }, nullptr, CommandField::None},
        // Every command of the kind counts: those only the custom tree holds, by either key.
        {"custom's first key", [](auto& f) { f.shortcut1 = "alt+k"; },
         "The shortcut alt+k is already used by the command \"Knock\".", CommandField::Shortcut1},
        {"custom's second key", [](auto& f) { f.shortcut2 = "Alt+Shift+T"; },
         "The shortcut Alt+Shift+T is already used by the command \"Tap\".",
         CommandField::Shortcut2},
        {"custom takes custom's key", [](auto& f) { f.shortcut1 = "Alt+K"; },
         "The shortcut Alt+K is already used by the command \"Knock\".", CommandField::Shortcut1,
         tap},
        {"custom takes installed key", [](auto& f) { f.shortcut2 = "Ctrl+Shift+I"; },
         "The shortcut Ctrl+Shift+I is already used by the command \"Zoom In\".",
         CommandField::Shortcut2, knock},
        {"custom's own keys", [](auto& f) { f.shortcut2 = "Alt+K"; }, nullptr, CommandField::None,
         knock},
        // The keys as the user's change left them, not as installed.
        {"changed key", [](auto& f) { f.shortcut1 = "Alt+Q"; },
         "The shortcut Alt+Q is already used by the command \"Wave\".", CommandField::Shortcut1},
        {"custom takes changed key", [](auto& f) { f.shortcut1 = "Alt+Q"; },
         "The shortcut Alt+Q is already used by the command \"Wave\".", CommandField::Shortcut1,
         tap},
        {"key given up", [](auto& f) { f.shortcut1 = "Ctrl+W"; }, nullptr, CommandField::None},
    };
    for (const Case& c : cases) {
        qev::TProcessLauncher* self = c.self ? c.self : zoomOut;
        // Fields are read afresh for each row, so an edit from one row does not reach the next.
        qev::CommandFields f = qev::FieldsOf(*self);
        c.edit(f);
        const qev::CheckResult r = qev::CheckCommand(f, &kind, self);
        // A null error becomes an empty string here, since a std::string must not be compared with
        // a null pointer.
        EXPECT_EQ(r.error, c.error ? c.error : "") << c.name;
        EXPECT_EQ(r.field, c.field) << c.name;
        // A shortcut cell of the Commands page refuses the same keys for the same command.
        if (c.error && std::string_view(c.error).find("already used") == std::string_view::npos)
            continue;
        // Rows refused for another reason were skipped above, because the cell has its own message
        // for a bad key. Accepted rows have field None and therefore use the first key. For
        // "custom's own keys" that is Knock's unchanged Alt+K, which the cell must accept for
        // Knock itself.
        const std::string& typed = c.field == CommandField::Shortcut2 ? f.shortcut2 : f.shortcut1;
        EXPECT_EQ(qev::CheckShortcutCell(&kind, typed, self), c.error ? c.error : "") << c.name;
    }
    // Its own key is no conflict.
    qev::TProcessLauncher* echo = Resources().FindLauncher("PLTestEcho");
    qev::CommandFields own = qev::FieldsOf(*echo);
    // The third argument is the command to leave out of the search. Without it Echo's own Ctrl+E
    // would count as taken.
    EXPECT_TRUE(qev::CheckCommand(own, &Kind("TESTDOC"), echo).Ok());
    EXPECT_EQ(qev::CheckShortcutCell(&Kind("TESTDOC"), "Ctrl+E", echo), "");
    // A trailing plus names no key, so the text is refused for its form and no command needs to be
    // given.
    EXPECT_EQ(qev::CheckShortcutCell(&Kind("TESTDOC"), "Ctrl+Q+", nullptr),
              qev::kBadShortcutCellMessage);
}

TEST_F(CommandsTest, SavingACommandWritesOnlyWhatChanged) {
    qev::TProcessLauncher* wave = Resources().FindLauncher("PLTestWave");
    qev::CommandFields f = qev::FieldsOf(*wave);
    // Saving unedited fields returns false and leaves no record, so the result tells a caller
    // whether anything was written.
    EXPECT_FALSE(qev::SaveCommand(*wave, f));
    EXPECT_TRUE(Resources().UpdateRecords(false).empty());

    f.shortcut2 = "Alt+W";
    EXPECT_TRUE(qev::SaveCommand(*wave, f));
    const auto records = Resources().UpdateRecords(false);
    ASSERT_EQ(records.size(), 1u);
    // UpdateRecords returns base pointers. The cast also checks the kind of record, and the
    // assertion after it guards the calls that follow.
    auto* change = dynamic_cast<qev::TResourceChange*>(records[0]);
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->TargetID(), "PLTestWave");
    // The record holds the one pair that differs, although SaveCommand was given all the fields.
    EXPECT_EQ(change->Pairs(),
              (std::vector<std::pair<std::string, std::string>>{{"Shortcut2", "Alt+W"}}));
    EXPECT_EQ(wave->Shortcut2(), "Alt+W");
    EXPECT_EQ(wave->Shortcut1(), "");  // the two keys are not swapped

    // The names only the host adds are no change of an installed command, and never reach its
    // change record.
    f = qev::FieldsOf(*wave);
    // Once the host's name is dropped nothing is left to write, so this counts as unchanged.
    f.params = "_GetList_=5";
    EXPECT_FALSE(qev::SaveCommand(*wave, f));
    // Here one part survives: "Speed=1|_Edit_=True" is cut down to "Speed=1", and that is both the
    // reason for the change and the value recorded.
    f.params = "Speed=1|_Edit_=True";
    EXPECT_TRUE(qev::SaveCommand(*wave, f));
    const auto withParams = Resources().UpdateRecords(false);
    // The second save adds a record after the Shortcut2 one and does not merge with it, so the new
    // pair is found at index 1. The fields were read again after the first save, so Alt+W is no
    // difference any more.
    ASSERT_EQ(withParams.size(), 2u);
    auto* params = dynamic_cast<qev::TResourceChange*>(withParams[1]);
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(params->Pairs(),
              (std::vector<std::pair<std::string, std::string>>{{"Params", "Speed=1"}}));

    // A user command changes directly.
    qev::TProcessLauncher* mine = wave->Clone();
    qev::CommandFields m = qev::FieldsOf(*mine);
    m.params = "Speed=2|_Value_=x";
    m.caption = "My &Wave";
    EXPECT_TRUE(qev::SaveCommand(*mine, m));
    // The count stays at two although the save returned true: a clone takes the values into its
    // own fields, as the next two checks show.
    EXPECT_EQ(Resources().UpdateRecords(false).size(), 2u);
    EXPECT_EQ(mine->Caption(), "My &Wave");
    EXPECT_EQ(mine->Params(), "Speed=2");  // names only the host adds are dropped
}

TEST_F(CommandsTest, DropDownEditorChecksAndSaves) {
    struct Case {
        const char* caption;
        const char* popup;
        const char* error;
    };
    // Each refused row has one bad value, so its message can come from that check alone. "Alt+" is
    // a modifier without a key and is refused, while an empty pop-up key means none and is
    // accepted.
    for (const Case& c : std::vector<Case>{{"", "Alt+Z", qev::kNoCaptionMessage},
                                           {"&View", "Alt+", qev::kBadPopupKeyMessage},
                                           {"&View", "", nullptr},
                                           {"&View", "Alt+V", nullptr}})
        EXPECT_EQ(qev::CheckDropDown(c.caption, c.popup).error, c.error ? c.error : "")
            << c.caption << " " << c.popup;
    qev::TPLTree* view = Resources().FindTree("MNTestView");
    // Passing the present values back must write nothing. A record made here would raise the count
    // of one expected after the next call.
    EXPECT_FALSE(qev::SaveDropDown(*view, view->Caption(), view->Popup(), view->Image()));
    EXPECT_TRUE(qev::SaveDropDown(*view, "&Look", view->Popup(), view->Image()));
    const auto records = Resources().UpdateRecords(false);
    ASSERT_EQ(records.size(), 1u);
    // Caption, pop-up key and image are all passed, but only the caption differs from what the
    // tree holds, so the record has a single pair.
    EXPECT_EQ(dynamic_cast<qev::TResourceChange*>(records[0])->Pairs(),
              (std::vector<std::pair<std::string, std::string>>{{"Caption", "&Look"}}));
}

TEST(CustomizeChecks, BarTypeTexts) {
    // Each type number must survive the trip to its text and back, which ties the two functions
    // together without fixing the texts here.
    for (int type : {0, 1, 2}) EXPECT_EQ(qev::BarTypeFromText(qev::BarTypeText(type)), type);
    EXPECT_EQ(qev::BarTypeFromText("toolbar"), 1);
    EXPECT_EQ(qev::BarTypeFromText("MENU"), 0);
    // Text that matches no known type gives 2 and not an error, so a caller cannot tell an unknown
    // text from the real text of type 2.
    EXPECT_EQ(qev::BarTypeFromText("anything"), 2);
}

}  // namespace
}  // namespace qevtest
