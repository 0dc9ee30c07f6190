// The lexer behind the host's line-based configuration files (install, resource and
// tools-layout files).
//
// A reader creates a tokenizer on a file (or on text already in memory) and repeatedly calls
// Expect with the token kinds it accepts at that point. The tokenizer splits each line into
// words, single-quoted strings, integers and the sign "=", matches bare words against the
// keyword table of its subclass, and reports anything unexpected with a Yes/No question
// ("Cancel loading this file?"). Yes raises EUserCancelled; No lets the reader go on with the
// unexpected kind it received.
//
// Token rules:
//   - Every line is trimmed of characters with a code of 32 or less (blanks, tabs, CR).
//   - 'text' is a string (kind 3); '' inside it stands for one quote. A string ends on its line;
//     otherwise "unterminated string" is reported. Strings are never keywords: 'End' is a string.
//   - A word runs up to the first tab, blank or "="; a lone "=" is the sign (kind 1).
//   - A word of an optional "+" or "-" and then only decimal digits that fits in 32 bits is an
//     integer (kind 4, IntValue). A lone "+" or "-", or a number too big for 32 bits, is a word.
//   - Every other word is kind 3, unless it equals a keyword text (ASCII case ignored): then it
//     takes that keyword's code. Codes in the expected set are tried first, then all others.
//   - There is no comment syntax.
//
// Files that are not valid UTF-8 are read as Windows-1252; token texts are always UTF-8.
// A missing file, or one that cannot be read, reads as an empty file (end of file at once).
// Lines are ended by LF, CR LF or a lone CR.
//
// Used on the GUI thread only; one tokenizer belongs to one reader.
#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qev {

class PromptService;

// Token kinds. Subclasses add their keywords above tkEndOfFile (a subclass may also give a
// keyword text to code 5, which then shares its code with the end of the file).
enum : int {
    tkEnd = 0,        // the keyword "End"
    tkEquals = 1,     // the sign "="
    tkStart = 2,      // file open, nothing read yet
    tkString = 3,     // a word or a quoted string
    tkInteger = 4,    // an integer; its value is IntValue()
    tkEndOfFile = 5,  // no more tokens
};

// A set of token kinds 0 to 255.
using TokenKindSet = std::bitset<256>;
TokenKindSet TokenKinds(std::initializer_list<int> kinds);

// Raised by Error when the user answers Yes to "Cancel loading this file?". what() is the error
// line without the question, e.g. "Error reading QEV.INS at line 7: unterminated string.".
class EUserCancelled : public std::runtime_error {
public:
    explicit EUserCancelled(const std::string& errorLine) : std::runtime_error(errorLine) {}
};

// Where a tokenizer reads from.
struct TokenizerInput {
    // A file on disk; its name part (no folder) is used in messages.
    static TokenizerInput FromFile(const std::string& path);
    // Text already in memory, shown in messages as fileName. The text may be legacy 8-bit text.
    static TokenizerInput FromText(const std::string& fileName, std::string_view text);

    std::string path;
    std::string fileName;
    std::string text;
    bool fromFile = false;
};

class TFileTokenizer {
public:
    // Opens the input. prompts answers the error question; nullptr means the program's prompt
    // service (MessageBoxEx). A given service must outlive the tokenizer.
    explicit TFileTokenizer(const TokenizerInput& input, PromptService* prompts = nullptr);
    virtual ~TFileTokenizer();

    TFileTokenizer(const TFileTokenizer&) = delete;
    TFileTokenizer& operator=(const TFileTokenizer&) = delete;

    // Reads the next token and returns its kind. When the kind is not in kinds, the error
    // "unexpected end of file" or "unexpected token \"<text>\"" is reported first; the kind is
    // returned either way when the user goes on. Raises EUserCancelled when the user cancels.
    // The end of the file is reported once only: later calls at the end return tkEndOfFile
    // silently, so a reader that does not stop at the end cannot prompt forever.
    int Expect(const TokenKindSet& kinds);
    int Expect(std::initializer_list<int> kinds) { return Expect(TokenKinds(kinds)); }

    // Expect({tkString}), then text := TokenText().
    void ReadString(std::string& text);

    // Reports msg at the current line: "Error reading <FileName> at line <n>: <msg>." followed by
    // the question, caption "Configuration Error", buttons Yes and No. Yes: raises EUserCancelled.
    // No: returns. After a cancellation it does nothing.
    void Error(const std::string& msg);

    // The kind, text and integer value of the last token.
    [[nodiscard]] int TokenKind() const { return tokenKind_; }
    [[nodiscard]] const std::string& TokenText() const { return tokenText_; }
    [[nodiscard]] std::int32_t IntValue() const { return intValue_; }
    // Physical lines read so far, blank lines included; 0 before the first read.
    [[nodiscard]] int LineNumber() const { return lineNumber_; }
    // The name part of the file (no folder), as used in messages.
    [[nodiscard]] const std::string& FileName() const { return fileName_; }
    [[nodiscard]] bool Cancelled() const { return cancelled_; }
    // Errors reported so far, whatever the user answered.
    [[nodiscard]] int ErrorCount() const { return errorCount_; }

protected:
    // The keyword text of code; empty when the code has none. The base knows "End" (0) and "="
    // (1). Subclasses answer for their own codes and pass the others on. The texts belong to the
    // class: they are asked for at the first word a tokenizer of that class reads, and the table
    // made of them serves every later tokenizer of the same class.
    virtual std::string GetKeywordText(int code) const;
    // The highest keyword code (0 to 255); 5 in the base.
    virtual int GetLastKeyword() const;

    // Moves to the next line that holds something. false at the end (TokenKind becomes 5).
    bool ReadNextLine();
    // Reads one token into TokenKind, TokenText and IntValue.
    void ReadToken();
    // Sets TokenKind to code when TokenText equals its keyword text, ASCII case ignored.
    bool MatchKeyword(int code);

private:
    void ReadQuotedString();
    void ReadWord();
    bool ReadPhysicalLine();
    void TrimRest();
    void BuildKeywordTable();
    // Position of the next c at or after from; the size of the text when there is none.
    [[nodiscard]] std::size_t FindFrom(char c, std::size_t from) const;

    PromptService* prompts_;
    std::string fileName_;
    std::string text_;  // the whole input, UTF-8
    bool open_ = false;
    std::size_t next_ = 0;       // start of the next physical line in text_
    std::size_t restBegin_ = 0;  // the rest of the current line: text_[restBegin_, restEnd_)
    std::size_t restEnd_ = 0;
    int lineNumber_ = 0;
    int tokenKind_ = tkEndOfFile;
    std::string tokenText_;
    std::int32_t intValue_ = 0;
    TokenKindSet expected_;
    bool cancelled_ = false;
    int errorCount_ = 0;
    bool atEnd_ = false;
    bool endOfFileReported_ = false;
    // Line ends found ahead of next_ (valid while not below it).
    std::size_t nextLf_ = 0;
    std::size_t nextCr_ = 0;
    // The keyword texts ordered by length, codes ascending within a length; built once per class.
    struct Keyword {
        std::string text;
        std::string folded;  // ASCII lower case
        int code;
    };
    struct KeywordTable {
        std::vector<Keyword> keywords;
        // keywords[byLength[n - 1]] to keywords[byLength[n]] are the keywords n characters long.
        std::vector<std::size_t> byLength;
    };
    const KeywordTable* keywords_ = nullptr;
    std::string scratch_;  // quoted strings are built here, sparing an allocation per token
};

}  // namespace qev
