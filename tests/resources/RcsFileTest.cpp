/*
 * Runs resources through their text form in both directions: TRCSFile::Format turns objects into
 * text, and ResourceStore or TRCSFile::LoadFrom turns text back into objects in a registry. Most
 * tests close the loop by formatting what was read and comparing bytes, so writer and reader are
 * held to the same grammar. Reading errors go to scripted prompts, whose answers decide whether
 * loading goes on or is cancelled. The last two tests work on a real user file in a temporary
 * directory and check what a save leaves on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ResourceTestSupport.h"
#include "support/ScriptedPrompts.h"
#include "host/resources/ProcessLauncher.h"
#include "host/resources/ProcessLauncherTree.h"
#include "host/resources/RCSFile.h"
#include "host/resources/ResourceText.h"
#include "host/resources/ResourceUpdate.h"
#include "host/tokenizer/FileTokenizer.h"
#include "platform/files/AtomicFile.h"
#include "rtl/Prompt.h"

using namespace qev;
using qevtest::RcsFixture;
namespace fs = std::filesystem;

namespace {

// A failed read is reported as a non-fatal failure naming the path, so the calling test goes on
// with whatever text was read.
std::string ReadFile(const std::string& path) {
    std::string s;
    EXPECT_TRUE(ReadWholeFile(path, s)) << path;
    return s;
}

// The name joins the process ID and the running test's name, so parallel test processes and
// different tests don't share a directory. The caller removes the directory when it is done.
std::string TempDir() {
    const fs::path dir = fs::temp_directory_path() /
                         ("rcs-" + std::to_string(::getpid()) + "-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted run may have left under the same process ID; the checks on directory
    // contents depend on starting empty.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

}  // namespace

// A field appears in the text only once it has been set, each followed by a blank, which is why
// every header line ends in a blank before the line break. Quotes inside a value are doubled, so
// it's becomes 'it''s'. A child is indented by four blanks and closes with its own End.
TEST(RcsWriter, WritesChangedFieldsOnOneLineThenEnd) {
    ResourceRegistry reg;
    auto* pl = reg.Create<TProcessLauncher>("PLOpen", true);
    pl->SetField("Caption", "Open");
    pl->SetField("DefaultChecked", "True");
    auto* quote = reg.Create<TProcessLauncher>("PLQuote", true);
    quote->SetField("Caption", "it's");
    auto* tree = reg.Create<TPLTree>("T", true);
    auto* link = reg.Create<TPLLink>("L", true);
    link->SetPLID("PLOpen");
    tree->AddChild(link);
    auto* ins = reg.Create<TResourceInsertion>("I", false);
    ins->SetTargetID("T");
    ins->AddRefID("L");
    auto* change = reg.Create<TResourceChange>("C", false);
    change->SetTargetID("PLOpen");
    // An empty new value is written by leaving Value0 out: the text holds Field0='Caption' alone.
    // A reader must therefore take a field without a value as "set to empty", not as an incomplete
    // record.
    change->AddChange("Caption", "");
    const struct {
        TServerResource* resource;
        const char* text;
    } cases[] = {
        {pl, "PL PLOpen Caption='Open' DefaultChecked='True' \r\nEnd\r\n"},
        {quote, "PL PLQuote Caption='it''s' \r\nEnd\r\n"},
        {tree, "Tree T \r\n    Link L PLID='PLOpen' \r\n    End\r\nEnd\r\n"},
        {ins, "Insertion I TargetID='T' RefID0='L' \r\nEnd\r\n"},
        {change, "Change C TargetID='PLOpen' Field0='Caption' \r\nEnd\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(TRCSFile::Format({c.resource}), c.text);
}

// An ID stays bare unless the tokenizer would take it for something else: a number (123, -5), the
// End keyword in any case, or text split by a blank or an equals sign. A quote matters only at the
// start, so it's stays bare while 'x becomes '''x': opening quote, doubled quote, x, closing
// quote. The empty ID needs quotes to be seen at all.
TEST(RcsWriter, QuotesIdsThatWouldNotReadBack) {
    const struct {
        const char* id;
        const char* written;
    } cases[] = {{"MNFile", "MNFile"},
                 {"it's", "it's"},
                 {"+", "+"},
                 {"My KindCustom", "'My KindCustom'"},
                 {"123", "'123'"},
                 {"-5", "'-5'"},
                 {"end", "'end'"},
                 {"'x", "'''x'"},
                 {"a=b", "'a=b'"},
                 {"", "''"},
                 {"two\nlines", "'two lines'"}};
    for (const auto& c : cases) {
        EXPECT_EQ(TRCSFile::FormatID(c.id), c.written) << c.id;
        // It reads back as one token of the same text (line breaks become blanks).
        TFileTokenizer tok(TokenizerInput::FromText("t", TRCSFile::FormatID(c.id)));
        // Bare words and quoted text both arrive as tkString, so a missing pair of quotes around
        // 123 would show up here as another token kind.
        EXPECT_EQ(tok.Expect({tkString}), tkString) << c.id;
        std::string expected = c.id;
        for (char& ch : expected)
            if (ch == '\n') ch = ' ';
        EXPECT_EQ(tok.TokenText(), expected);
    }
}

// Compares against the file's own bytes, so blanks, line ends and the order of resources count
// too. For user files the store's own list of user resources must give the same text, since that
// list is what a save writes.
TEST(RcsRoundTrip, GoodFilesWriteBackByteForByte) {
    const struct {
        const char* file;
        bool system;
    } cases[] = {{"good/TestSrv.RCS", true}, {"good/User.RCS", false}, {"good/Quoting.RCS", false}};
    for (const auto& c : cases) {
        qevtest::ScriptedPrompts prompts;
        ResourceStore store;
        const auto loaded = store.LoadFile(RcsFixture(c.file), c.system);
        EXPECT_TRUE(loaded.Clean())
            << c.file << ": " << (prompts.Calls().empty() ? "" : prompts.Last().text);
        const std::string original = ReadFile(RcsFixture(c.file));
        EXPECT_EQ(TRCSFile::Format(loaded.resources), original) << c.file;
        if (!c.system) EXPECT_EQ(TRCSFile::Format(store.UserFileResources()), original) << c.file;
        EXPECT_EQ(CheckRegistryInvariants(store.Registry()), "");
    }
    // The host's own file expands its tree copy; what it writes then reads back to itself.
    ResourceStore first;
    const std::string once =
        TRCSFile::Format(first.LoadFile(RcsFixture("good/Client.RCS"), true).resources);
    // The four leading blanks show that the expanded copy is written as a child of another tree.
    // It is an ordinary Tree by then, so the text differs from the source file and is compared
    // with its own second writing instead.
    EXPECT_NE(once.find("    Tree MNView_Pop Caption='&View' \r\n"), std::string::npos);
    ResourceRegistry again;
    TRCSFile reread(again, "x");
    ASSERT_TRUE(reread.LoadFrom(TokenizerInput::FromText("x", once), true));
    EXPECT_EQ(TRCSFile::Format(reread.Resources), once);
}

// With each prompt answered No, the reader must resume at a point where later resources still
// load. How much is dropped depends on the error: an unknown kind is left out of the registry, a
// launcher inside a tree is registered but not made a child, and an ID of bare digits is reported
// yet still used. A file that ends early keeps the tree and link read so far.
TEST(RcsReader, GoesOnAfterAnErrorTheUserLetsPass) {
    const struct {
        const char* file;
        std::vector<std::string> messages;  // each prompt's error, in order
        std::vector<std::string> present;
        // The two IDs with a NUL are built with explicit lengths (6+1+3=10 and 4+1+3=8); from the
        // plain literal the string would stop at the NUL and a different ID would be looked up.
        std::vector<std::string> absent;
        const char* tree;  // TreeText of MNTop when given
    } cases[] = {
        {"UnknownKindFirst.RCS",
         {"at line 1: Unknown class type: Macro."},
         {"PLAfter"},
         {"LKInMacro", "M1"},
         nullptr},
        {"UnknownField.RCS",
         {"at line 1: Unknown field/ value combination: Colour=red."},
         {"PLOne", "PLTwo"},
         {},
         nullptr},
        {"DigitsID.RCS",
         {"at line 2: unexpected token \"123\"."},
         {"PLAfter", "123"},
         {},
         "MNTop'Top'(123>PLAfter'After')"},
        {"LauncherInTree.RCS",
         {"at line 3: Invalid class type PL for Tree."},
         {"PLInside", "PLAfter"},
         {},
         "MNTop'Top'()"},
        {"StrayTokens.RCS",
         {"at line 1: unexpected token \"End\".", "at line 2: unexpected token \"=\".",
          "at line 5: unexpected token \"42\"."},
         {"PLOne", "PLAfter"},
         {},
         nullptr},
        {"UnknownChild.RCS",
         {"at line 2: Unknown class type: Widget."},
         {"PLAfter"},
         {"LKDeep", "W1"},
         "MNTop'Top'(LKKept>PLAfter'After')"},
        {"Unterminated.RCS",
         {"at line 1: unterminated string."},
         {"PLOne", "PLAfter"},
         {},
         nullptr},
        {"NulInID.RCS",
         {"at line 1: Invalid resource ID: it holds a line break or NUL.",
          "at line 4: Invalid resource ID: it holds a line break or NUL.",
          "at line 9: Invalid value: it holds a line break or NUL: Caption."},
         {"PLAfter", "MNTop", "PLValue"},
         {std::string("quoted\0nul", 10), "quoted nul", std::string("bare\0nul", 8), "bare nul"},
         "MNTop'Top'()"},
        {"Truncated.RCS",
         {"at line 4: unexpected end of file."},
         {"PLOne", "MNTop"},
         {},
         "MNTop'Top'(LKA>PLOne'One')"},
    };
    for (const auto& c : cases) {
        qevtest::ScriptedPrompts prompts;
        prompts.SetDefaultAnswer(mrNo);
        ResourceStore store;
        const auto loaded = store.LoadFile(RcsFixture(std::string("broken/") + c.file), true);
        ASSERT_EQ(prompts.Calls().size(), c.messages.size())
            << c.file << ": " << prompts.Last().text;
        for (std::size_t i = 0; i < c.messages.size(); ++i) {
            const std::string& text = prompts.Calls()[i].text;
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. The "\r" pins the end of the message, while the text after it is left open.
            EXPECT_EQ(
                text.rfind(std::string("Error reading ") + c.file + " " + c.messages[i] + "\r", 0),
                0u)
                << text;
            EXPECT_EQ(prompts.Calls()[i].caption, "Configuration Error");
        }
        EXPECT_EQ(loaded.errors, static_cast<int>(c.messages.size()));
        EXPECT_FALSE(loaded.cancelled);
        for (const auto& id : c.present)
            EXPECT_NE(store.Registry().FindResource(id), nullptr) << c.file << " " << id;
        for (const auto& id : c.absent)
            EXPECT_EQ(store.Registry().FindResource(id), nullptr) << c.file << " " << id;
        if (c.tree) EXPECT_EQ(TreeText(*store.Registry().FindTree("MNTop")), c.tree) << c.file;
        EXPECT_EQ(CheckRegistryInvariants(store.Registry()), "");
        // What was kept is written so that it reads back without an error, to the same text.
        const std::string written = TRCSFile::Format(loaded.resources);
        ResourceRegistry again;
        TRCSFile reread(again, "x");
        EXPECT_TRUE(reread.LoadFrom(TokenizerInput::FromText("x", written), true, &prompts))
            << c.file << "\n"
            << written;
        EXPECT_EQ(TRCSFile::Format(reread.Resources), written) << c.file;
    }
}

TEST(RcsReader, CancellingKeepsWhatWasRead) {
    qevtest::ScriptedPrompts prompts({mrYes});
    ResourceStore store;
    const auto loaded = store.LoadFile(RcsFixture("broken/StrayTokens.RCS"), true);
    EXPECT_TRUE(loaded.cancelled);
    EXPECT_TRUE(loaded.resources.empty());
    EXPECT_EQ(prompts.Calls().size(), 1u);
    EXPECT_EQ(store.Registry().FindResource("PLOne"), nullptr);

    qevtest::ScriptedPrompts later({mrNo, mrYes});
    ResourceStore second;
    const auto partial = second.LoadFile(RcsFixture("broken/StrayTokens.RCS"), true);
    ASSERT_TRUE(partial.cancelled);
    EXPECT_EQ(second.Registry().FindResource("PLOne"), nullptr);  // cancelled at line 2
}

// The resource of unknown kind never enters the store, so saving writes PLAfter alone and would
// lose the rest of the user's file. The backup must hold the bytes as they were before the load.
TEST(RcsUserFile, DamagedFileIsBackedUpBeforeItIsReplaced) {
    const std::string dir = TempDir();
    const std::string path = dir + "/QEV.RCS";
    fs::copy_file(RcsFixture("broken/UnknownKindFirst.RCS"), path);
    const std::string damaged = ReadFile(path);
    {
        qevtest::ScriptedPrompts prompts;
        prompts.SetDefaultAnswer(mrNo);
        ResourceStore store;
        EXPECT_FALSE(store.LoadUserFile(path).Clean());
        ASSERT_TRUE(store.SaveUserFile(path));
        EXPECT_EQ(ReadFile(path + ".bak"), damaged);
        EXPECT_EQ(ReadFile(path), "PL PLAfter Caption='After' \r\nEnd\r\n");
    }
    // The backup from the first save has to go, or the later check could not tell whether the
    // second save made one. The file itself now holds the text just written, so it loads without
    // errors and needs no backup.
    fs::remove(path + ".bak");
    ResourceStore clean;
    EXPECT_TRUE(clean.LoadUserFile(path).Clean());
    ASSERT_TRUE(clean.SaveUserFile(path));
    EXPECT_FALSE(fs::exists(path + ".bak"));
    fs::remove_all(dir);
}

// A save that breaks off midway must report an error and leave the directory exactly as it was.
TEST(RcsUserFile, FailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    const std::string dir = TempDir();
    const std::string path = dir + "/QEV.RCS";
    fs::copy_file(RcsFixture("good/User.RCS"), path);
    const std::string before = ReadFile(path);
    ResourceStore store;
    ASSERT_TRUE(store.LoadUserFile(path).Clean());
    store.Registry().CreateUser<TProcessLauncher>()->SetField("Caption", "new");
    // The limit of 20 bytes makes the write stop partway, after output has begun. The setting
    // outlives the call, so it is switched off with -1 right after the save; otherwise the retry
    // below and later tests would fail as well.
    SetAtomicWriteFailureAfterBytesForTesting(20);
    std::string error;
    EXPECT_FALSE(store.SaveUserFile(path, &error));
    SetAtomicWriteFailureAfterBytesForTesting(-1);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadFile(path), before);
    // Listing the whole directory catches a leftover under any name, without knowing how temporary
    // files are called.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"QEV.RCS"});

    // The edit is still in the registry after the failed save, so the same call succeeds once
    // writing works again.
    ASSERT_TRUE(store.SaveUserFile(path));
    EXPECT_NE(ReadFile(path).find("Caption='new'"), std::string::npos);
    fs::remove_all(dir);
}
