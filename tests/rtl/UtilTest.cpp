/*
 * Checks the runtime's utility functions, from message boxes and text parsing to file names,
 * folders, hooks and colour arithmetic. The prompt tests install a ScriptedPrompts, call the
 * helpers and read back what it recorded or answered. The prompt service, the key and cursor
 * hooks, the line count and the environment are shared by the whole process, so a test that
 * installs a service or hook, or unsets a variable, puts it back before it ends. The file and
 * folder tests need HOME and XDG_CONFIG_HOME to be set, because they build strings and paths
 * straight from getenv.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/ScriptedPrompts.h"
#include "rtl/Rt_Util.h"

namespace {

using namespace qev;
using qevtest::ScriptedPrompts;

TEST(Messages, EachHelperShowsItsCaptionKindAndButtons) {
    // No answers are queued, so both confirmations get the result of their default button and
    // return at once.
    ScriptedPrompts prompts;
    ShowErrorMessage("bad");
    ShowInformationMessage("note");
    ConfirmYesNo("yes?");
    ConfirmOkCancel("ok?");
    ShowNotImplemented("Export", "Use the other command.");
    const std::vector<qevtest::PromptCall>& c = prompts.Calls();
    // ASSERT ends the test here on a wrong count; the lines below would otherwise index past the
    // end of the vector.
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0].caption, "Veltrana Error");
    EXPECT_EQ(c[0].kind, mtError);
    EXPECT_EQ(c[0].buttons, unsigned{mbOK});
    EXPECT_EQ(c[1].caption, "Veltrana Information");
    EXPECT_EQ(c[1].kind, mtInformation);
    EXPECT_EQ(c[1].buttons, unsigned{mbOK});
    EXPECT_EQ(c[2].caption, "Confirm");
    EXPECT_EQ(c[2].kind, mtConfirmation);
    EXPECT_EQ(c[2].buttons, unsigned{mbYes | mbNo});
    EXPECT_EQ(c[3].buttons, unsigned{mbOK | mbCancel});
    EXPECT_EQ(c[4].caption, "Veltrana Information");
    EXPECT_EQ(c[4].text,
              "Feature Not Implemented in this version\n\nExport\nUse the other command.");
}

TEST(Messages, ConfirmationsFollowTheAnswer) {
    // Answers leave the queue from the front, one per message box, so their order must follow the
    // five calls below.
    ScriptedPrompts prompts({mrYes, mrNo, mrOk, mrCancel, mrCancel});
    EXPECT_TRUE(ConfirmYesNo("?"));
    EXPECT_FALSE(ConfirmYesNo("?"));
    EXPECT_TRUE(ConfirmOkCancel("?"));
    EXPECT_FALSE(ConfirmOkCancel("?"));
    EXPECT_FALSE(ConfirmYesNo("?"));  // closing the box is no Yes
}

TEST(Messages, WithoutAServiceTheDefaultButtonAnswersAtOnce) {
    // A service still installed would answer in place of the default button and make the table
    // below meaningless.
    ASSERT_EQ(CurrentPromptService(), nullptr);
    // With several buttons the default is not simply the first: Abort, Retry and Ignore together
    // give mrRetry, and Cancel beats No. A set with only Ignore, or with no button, gives
    // mrCancel.
    const std::pair<unsigned, int> cases[] = {
        {mbOK, mrOk},
        {mbYes | mbNo, mrYes},
        {mbOK | mbCancel, mrOk},
        {mbRetry | mbCancel, mrRetry},
        {mbAbort | mbRetry | mbIgnore, mrRetry},
        {mbCancel | mbNo, mrCancel},
        {mbNo | mbAll, mrNo},
        {mbIgnore, mrCancel},
        {0u, mrCancel},
    };
    for (const auto& [buttons, result] : cases) {
        EXPECT_EQ(DefaultPromptResult(buttons), result) << buttons;
        // Without a service the message box must give the same result as DefaultPromptResult for
        // the same buttons.
        EXPECT_EQ(MessageBoxEx("headless", "Test", mtWarning, buttons), result) << buttons;
    }
    EXPECT_TRUE(ConfirmYesNo("headless"));
}

TEST(Messages, ScriptedPromptsRestoreThePreviousService) {
    {
        // Each ScriptedPrompts remembers the service it found and puts it back when destroyed, so
        // two of them must end in reverse order; the nested scopes see to that.
        ScriptedPrompts outer({mrNo});
        {
            ScriptedPrompts inner({mrYes});
            EXPECT_TRUE(ConfirmYesNo("inner"));
            // The inner box never reached the outer service, whose mrNo is therefore still queued
            // for the question after the inner scope.
            EXPECT_EQ(outer.Calls().size(), 0u);
        }
        EXPECT_FALSE(ConfirmYesNo("outer"));
    }
    EXPECT_EQ(CurrentPromptService(), nullptr);
}

TEST(TextHelpers, ComparisonsIgnoreAsciiCaseOnly) {
    EXPECT_TRUE(SameTextNoCase("HelpAbout", "helpabout"));
    EXPECT_FALSE(SameTextNoCase("\xC3\xA9", "\xC3\x89"));  // é and É: not ASCII
    EXPECT_FALSE(SameTextNoCase("ab", "abc"));
    // Only blanks at the ends are dropped; those inside the text still count, as "a b" against
    // "ab" shows.
    EXPECT_TRUE(SameTrimmedText(" Abc", "abc"));
    EXPECT_TRUE(SameTrimmedText("", ""));
    EXPECT_FALSE(SameTrimmedText("a b", "ab"));
}

TEST(TextHelpers, OrderAndUpperCaseIgnoreAsciiCaseOnly) {
    // False in both directions means the two spellings are equivalent, which an ordering used for
    // sorting or as a map key has to guarantee.
    EXPECT_FALSE(LessTextNoCase("Data", "dATA"));
    EXPECT_FALSE(LessTextNoCase("dATA", "Data"));
    EXPECT_TRUE(LessTextNoCase("abc", "ABD"));
    EXPECT_TRUE(LessTextNoCase("AB", "abc"));      // a prefix first
    // "_" is 0x5F, between "A" (0x41) and "a" (0x61), so folding to upper case would reverse this
    // result.
    EXPECT_TRUE(LessTextNoCase("_x", "A"));        // letters compare as lower case
    // 0xC3 is above "z" (0x7A) only as an unsigned byte; as a signed char it would be negative and
    // sort first.
    EXPECT_TRUE(LessTextNoCase("z", "\xC3\xA9"));  // bytes past ASCII compare unsigned
    EXPECT_EQ(UpperCaseAscii("Sch\xC3\xA9ma-1.txt"), "SCH\xC3\xA9MA-1.TXT");
}

TEST(TextHelpers, StrToIntCheckedReportsTheBadPosition) {
    struct Case {
        const char* text;
        bool ok;
        // The parsed number on success, otherwise the position of the offending character counted
        // from 1. "12a" gives 3, "-" gives 2, just past its end, and "2147483648" gives 10, the
        // digit that overflows. Empty text counts as a valid 0, and blanks may lead but not trail.
        std::int32_t value;
    };
    const Case cases[] = {
        {"", true, 0},
        {"0", true, 0},
        {"-5", true, -5},
        {"+12", true, 12},
        {"  7", true, 7},
        {"12a", false, 3},
        {"a", false, 1},
        {"1 ", false, 2},
        {"-", false, 2},
        {"$1F", true, 31},
        {"0x10", true, 16},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 10},
        {"1.5", false, 2},
    };
    for (const Case& c : cases) {
        // No case expects 99, so a call that left its output unwritten would fail, whether it
        // reports success or not.
        std::int32_t v = 99;
        EXPECT_EQ(StrToIntChecked(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(TokenReader, ReadsTokensQuotesAndCountsLines) {
    std::istringstream in("abc,def (ghi)\r\n'it is' '' 'x\r\ny'\n  12 x7\rlast");
    // The line count is kept outside the stream, so it has to be reset before a new text is read.
    SetTextLineCount(0);
    std::vector<std::string> tokens;
    for (int i = 0; i < 8; ++i) tokens.push_back(ReadTextToken(in));
    const std::vector<std::string> expected = {"abc", "def",    "ghi", "it is",
                                               "",    "x\r\ny", "12",  "x7"};
    EXPECT_EQ(tokens, expected);
    EXPECT_EQ(TextLineCount(), 3);  // CR LF, the CR LF inside the quotes, LF
    EXPECT_EQ(ReadTextToken(in), "last");
    // The lone CR after "x7" counts as a line end too, but only once the next token is read.
    EXPECT_EQ(TextLineCount(), 4);
    // The quoted '' above also gave an empty token, so an empty string alone does not tell a
    // caller that the input has ended.
    EXPECT_EQ(ReadTextToken(in), "");  // end of input
}

TEST(TokenReader, QuotedTokenCannotStartWithASeparator) {
    std::istringstream in("' a' 'b");
    // The blank after the opening quote is dropped instead of becoming part of the token.
    EXPECT_EQ(ReadTextToken(in), "a");
    EXPECT_EQ(ReadTextToken(in), "b");  // the end of input ends the quoted token
}

TEST(TokenReader, IntegersAreMinusOneWhenNotWholeNumbers) {
    std::istringstream in("42 -3 x9 7");
    EXPECT_EQ(ReadTextInteger(in), 42);
    EXPECT_EQ(ReadTextInteger(in), -3);
    // The bad token "x9" is consumed, so the next call goes on to 7. End of input gives -1 as
    // well, and neither can be told from a real -1 in the text.
    EXPECT_EQ(ReadTextInteger(in), -1);
    EXPECT_EQ(ReadTextInteger(in), 7);
    EXPECT_EQ(ReadTextInteger(in), -1);
}

TEST(FileNames, FindExtensionDotStopsAtFolderSeparators) {
    // Positions count from 1 and name the last dot: "a.b.c" gives 4. A dot in a folder name is not
    // found, because a separator or drive colon ends the search.
    const std::tuple<const char*, bool, std::size_t> cases[] = {
        {"a.b.c", true, 4},         {"C:\\dir.x\\file", false, 0}, {"/home/d.x/file", false, 0},
        {"C:file", false, 0},       {"noext", false, 0},           {".hidden", true, 1},
        {"dir\\f.Sketch", true, 6},
    };
    for (const auto& [name, found, pos] : cases) {
        std::size_t p = 99;
        EXPECT_EQ(FindExtensionDot(name, p), found) << name;
        // What p holds after a failed search is left open, so it is compared only when a dot was
        // found.
        if (found) {
            EXPECT_EQ(p, pos) << name;
        }
    }
}

TEST(FileNames, ReadOnlyAndLongNames) {
    const std::filesystem::path dir = std::filesystem::path(std::getenv("HOME")) / "files";
    std::filesystem::create_directories(dir / "sub");
    const std::string file = (dir / "f.txt").string();
    std::ofstream(file) << "x";
    EXPECT_FALSE(IsFileReadOnly(file));
    ::chmod(file.c_str(), 0444);
    EXPECT_TRUE(IsFileReadOnly(file));
    // A file that does not exist does not count as read-only.
    EXPECT_FALSE(IsFileReadOnly((dir / "missing").string()));
}

// Long names are absolute and folded as text; a link keeps its own name and extension.
TEST(FileNames, LongNamesAreFoldedAsTextWithoutFollowingLinks) {
    const std::filesystem::path dir = std::filesystem::path(std::getenv("HOME")) / "long";
    std::filesystem::create_directories(dir / "docs");
    std::ofstream(dir / "docs" / "data.bin") << "x";
    // create_symlink throws when the name is already taken, so links from an earlier run are
    // removed first; removing a missing one is no error.
    std::filesystem::remove(dir / "Link.tst");
    // Link and target differ in name and extension, so following the link would show in the
    // result.
    std::filesystem::create_symlink(dir / "docs" / "data.bin", dir / "Link.tst");
    std::filesystem::remove(dir / "up");
    std::filesystem::create_directory_symlink(dir / "docs", dir / "up");
    const std::string d = dir.string();
    const std::string cwd = std::filesystem::current_path().string();
    const struct {
        std::string path, expected;
    } cases[] = {
        {d + "/Link.tst", d + "/Link.tst"},
        {d + "/docs/../Link.tst", d + "/Link.tst"},
        // ".." is taken from the text: up/.. is dir, not the folder above docs.
        {d + "/up/../Link.tst", d + "/Link.tst"},
        {d + "//docs/./data.bin", d + "/docs/data.bin"},
        {"/no/such/place/../x/", "/no/such/x"},
        {"/..", "/"},
        {"Rel/Name.Tst", cwd + "/Rel/Name.Tst"},
        {"", ""},
    };
    // The rows also show that a trailing slash is dropped, that ".." at the root stays there, and
    // that an empty path stays empty instead of becoming the current folder.
    for (const auto& c : cases) EXPECT_EQ(GetLongFileName(c.path), c.expected) << c.path;
}

// Only whether two keys agree is checked, not their text. "." and ".." steps and doubled slashes
// fold away, while letter case and the prefix before the colon keep documents apart.
TEST(FileNames, DocumentPathKeysFoldSpellingsButKeepCase) {
    const struct {
        const char *a, *b;
        bool same;
    } cases[] = {
        {"/docs/Note.tst", "/docs/./sub/../Note.tst", true},
        {"/docs/Note.tst", "/docs/NOTE.tst", false},
        {"/docs/Note.tst", "/docs//Note.tst", true},
        {"Drive:\\a\\.\\b\\..\\Note.tst", "Drive:\\a\\Note.tst", true},
        {"Drive:\\a\\Note.tst", "Drive:\\a\\note.tst", false},
        {"Drive:\\a\\Note.tst", "Other:\\a\\Note.tst", false},
        {"/tmp/a:b.tst", "/tmp/./a:b.tst", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DocumentPathKey(c.a) == DocumentPathKey(c.b), c.same) << c.a << " " << c.b;
}

TEST(Folders, UserFoldersFollowTheEnvironment) {
    const std::string config = std::getenv("XDG_CONFIG_HOME");
    EXPECT_EQ(GetAppDataFolder(), config);
    EXPECT_EQ(GetSpecialFolder(kFolderAppData), config);
    // An unknown folder number gives an empty string, not an error.
    EXPECT_EQ(GetSpecialFolder(1234), "");
    const std::string maker = GetUserMakerDataFolder();
    EXPECT_EQ(maker, config + "/Korbant");
    // The test creates neither folder itself: both must exist by the time the calls return.
    EXPECT_TRUE(std::filesystem::is_directory(maker));
    EXPECT_TRUE(std::filesystem::is_directory(GetCommonMakerDataFolder()));

    const std::string saved = config;
    ::unsetenv("XDG_CONFIG_HOME");
    // Without XDG_CONFIG_HOME the folder falls back to .config below HOME. A failing EXPECT still
    // lets the next line restore the variable, where a failing ASSERT would leave the test first.
    EXPECT_EQ(GetAppDataFolder(), std::string(std::getenv("HOME")) + "/.config");
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

TEST(Folders, ProgramFolderKeepsCaseAndEndsWithSlash) {
    const std::string folder = GetProgramFolder();
    // back() on an empty string is undefined, so the test must stop here in that case.
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    // The link names the running program with its real spelling, so the folder has to be an exact,
    // case-sensitive prefix of it.
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(exe.substr(0, folder.size()), folder);
    EXPECT_EQ(GetExamplesFolder(), folder + "Examples/");
}

TEST(Keyboard, HooksDecideAndShiftStateBitsAreFixed) {
    EXPECT_FALSE(IsCtrlDown());
    SetKeyStateHook([](ModifierKey k) { return k == ModifierKey::Ctrl; });
    EXPECT_TRUE(IsCtrlDown());
    EXPECT_FALSE(IsShiftDown());
    EXPECT_FALSE(IsAltDown());
    // An empty function removes the hook, after which no key counts as down.
    SetKeyStateHook({});
    EXPECT_FALSE(IsCtrlDown());
    // The bits do not follow the argument order: the first argument sets 1, the third 2 and the
    // second 4.
    EXPECT_EQ(MakeShiftState(true, false, false), 1u);
    EXPECT_EQ(MakeShiftState(false, false, true), 2u);
    EXPECT_EQ(MakeShiftState(false, true, false), 4u);
    EXPECT_EQ(MakeShiftState(true, true, true), 7u);
}

TEST(WaitCursor, NestedCallsKeepTheHourglassUntilTheOutermostEnd) {
    std::vector<bool> changes;
    // The hook holds a reference to the local vector, so it must be removed before the test
    // returns.
    SetWaitCursorHook([&](bool busy) { changes.push_back(busy); });
    BeginWaitCursor();
    BeginWaitCursor();
    EndWaitCursor();
    // Going from depth 1 to 2 and back reports nothing; the hook hears only the steps from 0 to 1
    // and from 1 to 0.
    EXPECT_EQ(changes, std::vector<bool>({true}));
    EndWaitCursor();
    EndWaitCursor();  // an extra end neither goes below 0 nor sets the arrow again
    EXPECT_EQ(changes, std::vector<bool>({true, false}));
    EXPECT_EQ(WaitCursorDepth(), 0);
    BeginWaitCursor();
    // Had the extra end left the depth at -1, this begin would only have brought it back to 0.
    EXPECT_EQ(changes, std::vector<bool>({true, false, true}));
    EndWaitCursor();
    SetWaitCursorHook({});
}

TEST(Colours, ArithmeticRoundsAndClampsPerChannel) {
    // ties to even: 0..1 at 0.5 gives 0, 0..3 at 0.5 gives 2
    EXPECT_EQ(BlendColors(RGB(0, 0, 10), RGB(1, 3, 20), 0.5), RGB(0, 2, 15));
    EXPECT_EQ(BlendColors(RGB(1, 3, 20), RGB(0, 0, 10), 0.5), RGB(0, 2, 15));
    // A fraction of 0.0 gives the first colour alone, with the system colour resolved to its RGB
    // value.
    EXPECT_EQ(BlendColors(clBtnFace, clWhite, 0.0), RGB(212, 208, 200));
    // The middle channel gives 200 * 1.5 = 300 and is cut to 255.
    EXPECT_EQ(ScaleColor(RGB(100, 200, 5), 1.5), RGB(150, 255, 8));  // 7.5 rounds to 8
    // Rounding halves upward would give 3, 2 and 1 here.
    EXPECT_EQ(ScaleColor(RGB(5, 3, 1), 0.5), RGB(2, 2, 0));          // 2.5, 1.5, 0.5
    // Each channel is clamped by itself: 250 + 10 stops at 255 while the others still move by the
    // full 10.
    EXPECT_EQ(LightenColor(RGB(250, 10, 0), 10), RGB(255, 20, 10));
    EXPECT_EQ(DarkenColor(RGB(250, 10, 0), 20), RGB(230, 0, 0));
    EXPECT_EQ(DarkenColor(clWindow, 55), RGB(200, 200, 200));
    EXPECT_EQ(ColorToRGB(clHighlight), RGB(10, 36, 106));
    EXPECT_EQ(ColorToRGB(SystemColor(200)), clBlack);
}

}  // namespace
