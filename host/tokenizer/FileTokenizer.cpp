#include "host/tokenizer/FileTokenizer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>

#include "platform/files/AtomicFile.h"
#include "platform/files/LegacyText.h"
#include "rtl/Prompt.h"
#include "rtl/TextRules.h"
#include "rtl/PathParts.h"

namespace qev {

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// The characters that end a word: tab, blank and "=".
constexpr std::array<bool, 256> kEndsWord = [] {
    std::array<bool, 256> ends{};
    ends['\t'] = ends[' '] = ends['='] = true;
    return ends;
}();
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of an optional sign followed by one or more digits, when it fits in 32 bits.
bool ParseInteger(std::string_view word, std::int32_t& value) {
    if (word.empty()) return false;
    std::size_t i = 0;
    bool negative = false;
    if (word[0] == '+' || word[0] == '-') {
        negative = word[0] == '-';
        i = 1;
    }
    if (i == word.size()) return false;
    std::int64_t v = 0;
    const std::int64_t limit =
        negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                 : std::numeric_limits<std::int32_t>::max();
    for (; i < word.size(); ++i) {
        if (!IsDigit(word[i])) return false;
        v = v * 10 + (word[i] - '0');
        if (v > limit) return false;
    }
    value = static_cast<std::int32_t>(negative ? -v : v);
    return true;
}

}  // namespace

TokenKindSet TokenKinds(std::initializer_list<int> kinds) {
    TokenKindSet set;
    for (int k : kinds)
        if (k >= 0 && k < 256) set.set(static_cast<std::size_t>(k));
    return set;
}

TokenizerInput TokenizerInput::FromFile(const std::string& path) {
    TokenizerInput in;
    in.path = path;
    in.fileName = std::string(NamePartAtEitherSlash(path));
    in.fromFile = true;
    return in;
}

TokenizerInput TokenizerInput::FromText(const std::string& fileName, std::string_view text) {
    TokenizerInput in;
    in.fileName = std::string(NamePartAtEitherSlash(fileName));
    in.text = std::string(text);
    return in;
}

TFileTokenizer::TFileTokenizer(const TokenizerInput& input, PromptService* prompts)
    : prompts_(prompts), fileName_(input.fileName) {
    if (input.fromFile) {
        std::string bytes;
        // A file that cannot be read (missing, a folder, no permission) reads as an empty file.
        if (ReadWholeFile(input.path, bytes)) {
            text_ = IsValidUtf8(bytes) ? std::move(bytes) : DecodeLegacyText(bytes);
            open_ = true;
        }
    } else {
        text_ = DecodeLegacyText(input.text);
        open_ = true;
    }
    if (open_) tokenKind_ = tkStart;
    nextLf_ = FindFrom('\n', 0);
    nextCr_ = FindFrom('\r', 0);
}

TFileTokenizer::~TFileTokenizer() = default;

std::string TFileTokenizer::GetKeywordText(int code) const {
    switch (code) {
        case tkEnd: return "End";
        case tkEquals: return "=";
        default: return {};
    }
}

int TFileTokenizer::GetLastKeyword() const { return tkEndOfFile; }

std::size_t TFileTokenizer::FindFrom(char c, std::size_t from) const {
    if (from >= text_.size()) return text_.size();
    const void* hit = std::memchr(text_.data() + from, c, text_.size() - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text_.data())
               : text_.size();
}

bool TFileTokenizer::ReadPhysicalLine() {
    if (next_ >= text_.size()) return false;
    // The next LF and the next CR are searched for separately and remembered until passed; most
    // files have no CR at all, so its search runs once.
    if (nextLf_ < next_) nextLf_ = FindFrom('\n', next_);
    if (nextCr_ < next_) nextCr_ = FindFrom('\r', next_);
    std::size_t end = std::min(nextLf_, nextCr_);
    restBegin_ = next_;
    restEnd_ = end;
    if (end < text_.size()) {
        if (text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n') ++end;
        ++end;
    }
    next_ = end;
    ++lineNumber_;
    return true;
}

void TFileTokenizer::TrimRest() {
    while (restBegin_ < restEnd_ && IsBlank(text_[restBegin_])) ++restBegin_;
    while (restEnd_ > restBegin_ && IsBlank(text_[restEnd_ - 1])) --restEnd_;
}

bool TFileTokenizer::ReadNextLine() {
    if (!open_) return false;
    TrimRest();
    while (restBegin_ == restEnd_ && ReadPhysicalLine()) TrimRest();
    if (restBegin_ < restEnd_) return true;
    atEnd_ = true;
    tokenKind_ = tkEndOfFile;
    return false;
}

void TFileTokenizer::ReadToken() {
    if (!ReadNextLine()) return;
    if (text_[restBegin_] == '\'')
        ReadQuotedString();
    else
        ReadWord();
}

void TFileTokenizer::ReadQuotedString() {
    // Built in a scratch buffer, so that the last token stands until this one is complete.
    std::string& value = scratch_;
    value.clear();
    const char* const line = text_.data();
    std::size_t i = restBegin_ + 1;
    // Mostly the string holds no doubled quote and goes straight into the token.
    if (const void* hit = std::memchr(line + i, '\'', restEnd_ - i)) {
        const auto quote = static_cast<std::size_t>(static_cast<const char*>(hit) - line);
        if (quote + 1 >= restEnd_ || line[quote + 1] != '\'') {
            tokenKind_ = tkString;
            tokenText_.assign(line + i, quote - i);
            restBegin_ = quote + 1;
            return;
        }
    }
    while (i < restEnd_) {
        const void* hit = std::memchr(line + i, '\'', restEnd_ - i);
        if (!hit) break;
        const auto quote = static_cast<std::size_t>(static_cast<const char*>(hit) - line);
        value.append(line + i, quote - i);
        if (quote + 1 < restEnd_ && line[quote + 1] == '\'') {
            value += '\'';
            i = quote + 2;
            continue;
        }
        tokenKind_ = tkString;
        tokenText_.swap(value);
        restBegin_ = quote + 1;
        return;
    }
    // The line ended inside the string. When the user goes on, the reader gets what there was
    // of the string, and the rest of the line is gone.
    if (i < restEnd_) value.append(line + i, restEnd_ - i);
    restBegin_ = restEnd_;
    Error("unterminated string");
    tokenKind_ = tkString;
    tokenText_.swap(value);
}

void TFileTokenizer::ReadWord() {
    if (text_[restBegin_] == '=') {
        tokenText_ = "=";
        ++restBegin_;
    } else {
        const char* const line = text_.data();
        std::size_t end = restBegin_;
        while (end < restEnd_ && !kEndsWord[static_cast<unsigned char>(line[end])]) ++end;
        tokenText_.assign(line + restBegin_, end - restBegin_);
        restBegin_ = end;
        if (ParseInteger(tokenText_, intValue_)) {
            tokenKind_ = tkInteger;
            return;
        }
    }
    tokenKind_ = tkString;
    if (!keywords_) BuildKeywordTable();
    const std::vector<Keyword>& keywords = keywords_->keywords;
    const std::vector<std::size_t>& byLength = keywords_->byLength;
    const std::size_t length = tokenText_.size();
    if (length == 0 || length >= byLength.size()) return;
    // Keywords of the word's length, in ascending code order: the first expected one that
    // matches wins, else the first that matches.
    int firstMatch = -1;
    const char first = AsciiLower(tokenText_[0]);
    for (std::size_t k = byLength[length - 1]; k < byLength[length]; ++k) {
        const Keyword& keyword = keywords[k];
        // Files mostly spell keywords as the table does: an exact comparison settles those.
        if (keyword.folded[0] != first) continue;
        if (tokenText_ != keyword.text && !SameTextNoCase(tokenText_, keyword.folded)) continue;
        if (expected_.test(static_cast<std::size_t>(keyword.code))) {
            tokenKind_ = keyword.code;
            return;
        }
        if (firstMatch < 0) firstMatch = keyword.code;
    }
    if (firstMatch >= 0) tokenKind_ = firstMatch;
}

void TFileTokenizer::BuildKeywordTable() {
    // Every file of a kind has the same keywords: the table is made by the first tokenizer of a
    // class and kept for the program's life.
    static std::mutex mutex;
    static std::map<std::type_index, std::unique_ptr<const KeywordTable>> tables;
    const std::lock_guard<std::mutex> lock(mutex);
    std::unique_ptr<const KeywordTable>& cached = tables[std::type_index(typeid(*this))];
    if (cached) {
        keywords_ = cached.get();
        return;
    }
    std::vector<Keyword> byCode;
    std::size_t longest = 0;
    const int last = GetLastKeyword();
    for (int code = 0; code <= last && code < 256; ++code) {
        std::string text = GetKeywordText(code);
        if (text.empty()) continue;
        std::string folded = text;
        for (char& c : folded) c = AsciiLower(c);
        longest = std::max(longest, text.size());
        byCode.push_back({std::move(text), std::move(folded), code});
    }
    auto table = std::make_unique<KeywordTable>();
    // Grouped by length, codes ascending within a length.
    std::vector<std::size_t>& byLength = table->byLength;
    byLength.assign(longest + 1, 0);
    for (const Keyword& k : byCode) ++byLength[k.text.size()];
    for (std::size_t n = 1; n <= longest; ++n) byLength[n] += byLength[n - 1];
    table->keywords.resize(byCode.size());
    std::vector<std::size_t> next(byLength.begin(), byLength.end());
    for (Keyword& k : byCode) {
        const std::size_t n = k.text.size();
        table->keywords[next[n - 1]++] = std::move(k);
    }
    keywords_ = table.get();
    cached = std::move(table);
}

bool TFileTokenizer::MatchKeyword(int code) {
    const std::string keyword = GetKeywordText(code);
    if (keyword.empty() || !SameTextNoCase(tokenText_, keyword)) return false;
    tokenKind_ = code;
    return true;
}

int TFileTokenizer::Expect(const TokenKindSet& kinds) {
    expected_ = kinds;
    ReadToken();
    const auto kind = static_cast<std::size_t>(tokenKind_);
    if (kind < expected_.size() && expected_.test(kind)) return tokenKind_;
    if (tokenKind_ == tkEndOfFile) {
        // A subclass keyword may share code 5; only the real end is reported just once.
        if (!atEnd_ || !endOfFileReported_) {
            endOfFileReported_ = atEnd_;
            Error("unexpected end of file");
        }
    } else {
        Error("unexpected token \"" + tokenText_ + "\"");
    }
    return tokenKind_;
}

void TFileTokenizer::ReadString(std::string& text) {
    static const TokenKindSet stringOnly = TokenKinds({tkString});
    Expect(stringOnly);
    text = tokenText_;
}

void TFileTokenizer::Error(const std::string& msg) {
    if (cancelled_) return;
    ++errorCount_;
    const std::string line =
        "Error reading " + fileName_ + " at line " + std::to_string(lineNumber_) + ": " + msg + ".";
    const std::string text = line + "\rCancel loading this file?";
    const int answer =
        prompts_ ? prompts_->MessageBoxEx(text, "Configuration Error", mtError, mbYes | mbNo)
                 : MessageBoxEx(text, "Configuration Error", mtError, mbYes | mbNo);
    if (answer == mrYes) {
        cancelled_ = true;
        throw EUserCancelled(line);
    }
}

}  // namespace qev
