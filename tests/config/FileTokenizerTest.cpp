/*
 * Feeds the tokenizer short texts and a few real files and checks the kind, text, value and line
 * of what it returns. A reader states with Expect which kinds it can take; another kind raises a
 * question to the user, which ScriptedPrompts answers and records. After No the token is handed
 * over and reading goes on, while Yes throws EUserCancelled and leaves the tokenizer silent and at
 * its end. The prompts object is created before the tokenizer reads, so that each question finds
 * its answer.
 */
#include "host/tokenizer/FileTokenizer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/ScriptedPrompts.h"

namespace qev {
namespace {

using qevtest::ScriptedPrompts;

// Keywords like those of the install and tools-layout readers: "PanelName" shares code 5 with
// the end of the file, and "Twin" is given to two codes to show the order of the two passes.
class KeywordTokenizer : public TFileTokenizer {
public:
    using TFileTokenizer::TFileTokenizer;

protected:
    // Adds keywords above the built-in codes and leaves the rest to the base class. Keywords are
    // matched ignoring case, so "MENU" gives 6 as well.
    std::string GetKeywordText(int code) const override {
        switch (code) {
            case 5: return "PanelName";
            case 6: return "Menu";
            case 7: return "Version";
            case 8: return "Twin";
            case 9: return "Twin";
            default: return TFileTokenizer::GetKeywordText(code);
        }
    }
    int GetLastKeyword() const override { return 9; }
};

// Holds what one Expect call left in the tokenizer, copied out because the next call replaces it.
struct Token {
    int kind;
    std::string text;
    int value;
    int line;
    bool operator==(const Token&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Token& t) {
    return os << "{" << t.kind << ", '" << t.text << "', " << t.value << ", line " << t.line << "}";
}

// With every bit set no token is unexpected, so reading this way never raises a question about its
// kind.
TokenKindSet AllKinds() { return TokenKindSet().set(); }

// Every token up to the end, accepting every kind; integers carry their value, others 0.
std::vector<Token> Tokens(std::string_view text) {
    // The loop below stops at code 5, which PanelName shares with the real end. An input with that
    // keyword would be cut short, so the table does not use it.
    KeywordTokenizer t(TokenizerInput::FromText("T.INS", text));
    std::vector<Token> out;
    while (t.Expect(AllKinds()) != tkEndOfFile)
        out.push_back({t.TokenKind(), t.TokenText(), t.TokenKind() == tkInteger ? t.IntValue() : 0,
                       t.LineNumber()});
    return out;
}

struct TokenCase {
    const char* name;
    std::string input;
    std::vector<Token> expected;
};

// Lets the test framework print the case's name instead of its raw bytes when a test fails.
void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.name; }

class TokenTable : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenTable, SplitsAsExpected) {
    ScriptedPrompts prompts;  // nothing here may ask
    EXPECT_EQ(Tokens(GetParam().input), GetParam().expected);
    EXPECT_TRUE(prompts.Calls().empty());
}

// Kinds are written as numbers: 0 is an unquoted end, 1 the equals sign, 3 a string or plain word,
// 4 an integer and 6 the Menu keyword. The lowest integer is written as -2147483647 - 1 because
// 2147483648 does not fit an int. The control character case gives its length, 5, because the text
// ends in a zero byte that would otherwise be lost.
INSTANTIATE_TEST_SUITE_P(
    Rules, TokenTable,
    ::testing::Values(
        TokenCase{"NoBlanksAroundSign",
                  "Name='it''s'",
                  {{3, "Name", 0, 1}, {1, "=", 0, 1}, {3, "it's", 0, 1}}},
        TokenCase{"BlanksAroundSign",
                  "Name = 'a b'",
                  {{3, "Name", 0, 1}, {1, "=", 0, 1}, {3, "a b", 0, 1}}},
        TokenCase{"SignLastOnLine",
                  "Word=\nNext",
                  {{3, "Word", 0, 1}, {1, "=", 0, 1}, {3, "Next", 0, 2}}},
        TokenCase{"SignsInARow",
                  "a==b",
                  {{3, "a", 0, 1}, {1, "=", 0, 1}, {1, "=", 0, 1}, {3, "b", 0, 1}}},
        TokenCase{"EndInAnyCaseButNotQuoted",
                  "end END End 'End' Ending",
                  {{0, "end", 0, 1},
                   {0, "END", 0, 1},
                   {0, "End", 0, 1},
                   {3, "End", 0, 1},
                   {3, "Ending", 0, 1}}},
        TokenCase{"QuotedKeywordIsAString",
                  "'Menu' menu MENU",
                  {{3, "Menu", 0, 1}, {6, "menu", 0, 1}, {6, "MENU", 0, 1}}},
        TokenCase{"Integers",
                  "-12 +7 0 007 2147483647 -2147483648",
                  {{4, "-12", -12, 1},
                   {4, "+7", 7, 1},
                   {4, "0", 0, 1},
                   {4, "007", 7, 1},
                   {4, "2147483647", 2147483647, 1},
                   {4, "-2147483648", -2147483647 - 1, 1}}},
        TokenCase{"NotIntegers",
                  "12a --5 + - 2147483648 -2147483649 1-2",
                  {{3, "12a", 0, 1},
                   {3, "--5", 0, 1},
                   {3, "+", 0, 1},
                   {3, "-", 0, 1},
                   {3, "2147483648", 0, 1},
                   {3, "-2147483649", 0, 1},
                   {3, "1-2", 0, 1}}},
        TokenCase{
            "QuoteEscapes",
            "'' '''' 'a''''b' 'x'y",
            {{3, "", 0, 1}, {3, "'", 0, 1}, {3, "a''b", 0, 1}, {3, "x", 0, 1}, {3, "y", 0, 1}}},
        TokenCase{
            "QuoteInsideAWordBelongsToIt", "it's x'y'", {{3, "it's", 0, 1}, {3, "x'y'", 0, 1}}},
        TokenCase{"StringKeepsBlanksAndTabs", "'  a\tb  '", {{3, "  a\tb  ", 0, 1}}},
        TokenCase{"StringDirectlyAfterWord", "Name'x'", {{3, "Name'x'", 0, 1}}},
        TokenCase{"BlankLinesCount",
                  "\n \t \r\n  first\t\n\n\t\tsecond  \n",
                  {{3, "first", 0, 3}, {3, "second", 0, 5}}},
        TokenCase{"LineEnds",
                  "a\r\nb\rc\nd",
                  {{3, "a", 0, 1}, {3, "b", 0, 2}, {3, "c", 0, 3}, {3, "d", 0, 4}}},
        TokenCase{"ControlCharactersAreBlanks", std::string("\x01 a\x1f\x00", 5), {{3, "a", 0, 1}}},
        TokenCase{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Twin belongs to codes 8 and 9. When 9 is expected it wins without a question, although 8 comes
// first. When neither is expected, the search over all codes stops at 8, and the user is asked.
TEST(FileTokenizer, ExpectedCodesAreTriedBeforeTheOthers) {
    ScriptedPrompts prompts({mrNo});
    KeywordTokenizer t(TokenizerInput::FromText("T.INS", "Twin Twin"));
    EXPECT_EQ(t.Expect({9}), 9);
    EXPECT_EQ(t.Expect({tkString}), 8);  // not expected: the lowest code with that text
    ASSERT_EQ(prompts.Calls().size(), 1u);
    EXPECT_EQ(
        prompts.Last().text,
        "Error reading T.INS at line 1: unexpected token \"Twin\".\rCancel loading this file?");
}

struct ErrorCase {
    const char* name;
    std::string input;
    int stringsBefore;  // tokens read with Expect({3}) before the faulty one
    std::string message;
    // What Expect returns after No: the kind actually found, not the one asked for.
    int kindOnNo;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class ErrorTable : public ::testing::TestWithParam<ErrorCase> {};

// The good tokens must pass without a question, so the single question recorded afterwards belongs
// to the faulty token. The text names the file without its folder.
TEST_P(ErrorTable, ReportsLineAndMessageThenGoesOnWhenTheUserSaysNo) {
    const auto& c = GetParam();
    ScriptedPrompts prompts;
    prompts.SetDefaultAnswer(mrNo);
    KeywordTokenizer tok(TokenizerInput::FromText("/some/folder/Broken.INS", c.input));
    for (int i = 0; i < c.stringsBefore; ++i) ASSERT_EQ(tok.Expect({tkString}), tkString);
    ASSERT_TRUE(prompts.Calls().empty());
    EXPECT_EQ(tok.Expect({tkString}), c.kindOnNo);
    ASSERT_EQ(prompts.Calls().size(), 1u);
    EXPECT_EQ(prompts.Last().text,
              "Error reading Broken.INS at line " + c.message + ".\rCancel loading this file?");
    EXPECT_EQ(prompts.Last().caption, "Configuration Error");
    EXPECT_EQ(prompts.Last().kind, mtError);
    EXPECT_EQ(prompts.Last().buttons, unsigned(mbYes | mbNo));
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ErrorTable,
    ::testing::Values(
        ErrorCase{"AfterTwoBlankLines", "a\nb\nc\nd\n\n\n123", 4, "7: unexpected token \"123\"",
                  tkInteger},
        ErrorCase{"UnterminatedString", "a\n  'abc", 1, "2: unterminated string", tkString},
        ErrorCase{"EndOfFileInsideAString", "'it''s", 0, "1: unterminated string", tkString},
        ErrorCase{"UnexpectedEnd", "a\n\n", 1, "2: unexpected end of file", tkEndOfFile},
        ErrorCase{"KeywordWhereAStringIsExpected", "\nMenu", 0, "2: unexpected token \"Menu\"", 6},
        ErrorCase{"TheSign", "=", 0, "1: unexpected token \"=\"", tkEquals}),
    [](const auto& info) { return std::string(info.param.name); });

// The missing quote costs only the rest of its own line. The doubled quote inside is still read as
// one, and the equals sign becomes part of the text instead of a token.
TEST(FileTokenizer, UnterminatedStringGivesTheRestOfItsLineAndReadingGoesOn) {
    ScriptedPrompts prompts({mrNo});
    TFileTokenizer t(TokenizerInput::FromText("T.INS", "'abc d''e = f\nnext"));
    EXPECT_EQ(t.Expect({tkString}), tkString);
    EXPECT_EQ(t.TokenText(), "abc d'e = f");
    EXPECT_EQ(t.Expect({tkString}), tkString);
    EXPECT_EQ(t.TokenText(), "next");
    EXPECT_EQ(t.LineNumber(), 2);
    EXPECT_EQ(prompts.Calls().size(), 1u);
}

// Once the user has cancelled, the reader may still run into errors while it unwinds, and those
// must not ask again.
TEST(FileTokenizer, YesCancelsWithTheErrorLineAndSilencesLaterErrors) {
    ScriptedPrompts prompts({mrYes});
    TFileTokenizer t(TokenizerInput::FromText("Q.RCS", "x\n7"));
    t.Expect({tkString});
    try {
        t.Expect({tkString});
        FAIL() << "expected EUserCancelled";
    } catch (const EUserCancelled& e) {
        // The exception carries the error line alone, without the question that was added for the
        // user.
        EXPECT_STREQ(e.what(), "Error reading Q.RCS at line 2: unexpected token \"7\".");
    }
    EXPECT_TRUE(t.Cancelled());
    // Would normally ask; after the cancel it returns quietly, and the next Expect reports the end
    // although it is given a set without it.
    t.Error("reader's own complaint");
    EXPECT_EQ(t.Expect({tkString}), tkEndOfFile);
    EXPECT_EQ(prompts.Calls().size(), 1u);
}

// Both the keyword and the real end come back as code 5, so the number of questions is what tells
// them apart.
TEST(FileTokenizer, TheRealEndIsReportedOnceButKeywordsWithItsCodeEveryTime) {
    ScriptedPrompts prompts;
    prompts.SetDefaultAnswer(mrNo);
    KeywordTokenizer t(TokenizerInput::FromText("L.TLT", "PanelName PanelName\nPanelName"));
    EXPECT_EQ(t.Expect({tkEndOfFile}), tkEndOfFile);  // the keyword, expected: no question
    EXPECT_TRUE(prompts.Calls().empty());
    // The second and third PanelName are tokens of their own, and each raises a question, which
    // makes two.
    EXPECT_EQ(t.Expect({tkString}), tkEndOfFile);
    EXPECT_EQ(t.Expect({tkString}), tkEndOfFile);
    EXPECT_EQ(prompts.Calls().size(), 2u);
    // Five reads at the real end add just one question, three in all. A reader that loops until it
    // finds a string is thus not able to flood the user.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(t.Expect({tkString}), tkEndOfFile);
    EXPECT_EQ(prompts.Calls().size(), 3u);
    EXPECT_EQ(prompts.Last().text,
              "Error reading L.TLT at line 2: unexpected end of file.\rCancel loading this file?");
}

// A missing file and a folder with a file's name behave like an empty text: no exception and no
// question.
TEST(FileTokenizer, UnreadableFilesReadAsEmpty) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    ASSERT_TRUE(QDir(dir.path()).mkdir("Sub.INS"));
    for (const std::string& path : {folder + "/Missing.INS", folder + "/Sub.INS"}) {
        ScriptedPrompts prompts;
        TFileTokenizer t(TokenizerInput::FromFile(path));
        // The end is known before the first Expect, so a caller can test for an unreadable file
        // right away. A readable file begins as tkStart, and the line number here stays 0.
        EXPECT_EQ(t.TokenKind(), tkEndOfFile) << path;
        EXPECT_EQ(t.Expect(AllKinds()), tkEndOfFile) << path;
        EXPECT_EQ(t.LineNumber(), 0);
        EXPECT_TRUE(prompts.Calls().empty());
    }
}

TEST(FileTokenizer, ReadsFilesAndDecodesLegacyText) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Legacy.INS");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The byte e9 is an accented letter in the legacy one-byte encoding and not valid UTF-8 at
    // these places. It has to come out as the two bytes c3 a9.
    f.write("EditorName 'Caf\xe9'\r\nDate '\xe9t\xe9'\r\n");
    f.close();
    ScriptedPrompts prompts;
    TFileTokenizer t(TokenizerInput::FromFile(path.toStdString()));
    // Nothing has been read yet; the first ReadString moves on to a token.
    EXPECT_EQ(t.TokenKind(), tkStart);
    EXPECT_EQ(t.FileName(), "Legacy.INS");
    std::string text;
    t.ReadString(text);
    EXPECT_EQ(text, "EditorName");
    t.ReadString(text);
    EXPECT_EQ(text, "Caf\xc3\xa9");
    // Reads the word Date, which the next call replaces with the value that is checked.
    t.ReadString(text);
    t.ReadString(text);
    EXPECT_EQ(text, "\xc3\xa9t\xc3\xa9");
    EXPECT_EQ(t.LineNumber(), 2);
    EXPECT_TRUE(prompts.Calls().empty());
}

}  // namespace
}  // namespace qev
