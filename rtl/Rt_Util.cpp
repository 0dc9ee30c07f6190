/*
 * Wraps the message box in fixed titles and button sets, and supplies checked number parsing, a
 * token reader for text streams and small text helpers. The reader takes its characters through
 * one counting function, so a process-wide line counter follows what has been consumed, while
 * characters merely peeked at are not counted. Integers are read by fetching a token and passing
 * it to the checked parser. The counter carries on from stream to stream, so a caller sets it
 * before starting a new file.
 */
#include "rtl/Rt_Util.h"

#include <limits>

#include "rtl/Rt_Param.h"

namespace qev {

namespace {

bool IsTokenSeparator(int c) {
    switch (c) {
        case '\0':
        case '\t':
        case '\n':
        case '\r':
        case ' ':
        case '\'':
        case '(':
        case ')':
        case ',': return true;
        default: return false;
    }
}

struct LineCounter {
    int count = 0;
    // True when the last character read was a CR, so that an LF right behind it is taken as part
    // of the same line end.
    bool afterCr = false;
};

LineCounter& Lines() {
    static LineCounter lines;
    return lines;
}

// Reads one character, counting line ends; EOF as std::char_traits<char>::eof().
int GetCounted(std::istream& in) {
    const int c = in.get();
    LineCounter& l = Lines();
    // For CR LF LF the CR counts 1, the first LF is skipped because afterCr is set, and the second
    // LF counts 2.
    if (c == '\r') {
        ++l.count;
        l.afterCr = true;
    } else {
        if (c == '\n' && !l.afterCr) ++l.count;
        l.afterCr = false;
    }
    return c;
}

constexpr int kEof = std::char_traits<char>::eof();

}  // namespace

void ShowErrorMessage(const std::string& msg) {
    MessageBoxEx(msg, "Veltrana Error", mtError, mbOK);
}

void ShowInformationMessage(const std::string& msg) {
    MessageBoxEx(msg, "Veltrana Information", mtInformation, mbOK);
}

bool ConfirmYesNo(const std::string& msg) {
    // Any result other than mrYes counts as a refusal.
    return MessageBoxEx(msg, "Confirm", mtConfirmation, mbYes | mbNo) == mrYes;
}

bool ConfirmOkCancel(const std::string& msg) {
    return MessageBoxEx(msg, "Confirm", mtConfirmation, mbOK | mbCancel) == mrOk;
}

void ShowNotImplemented(const std::string& feature, const std::string& details) {
    ShowInformationMessage("Feature Not Implemented in this version\n\n" + feature + "\n" +
                           details);
}

bool SameTrimmedText(std::string_view a, std::string_view b) {
    return a == b || SameTextNoCase(TrimText(a), TrimText(b));
}

// On failure value holds a position and not a number, so test the result before using it. "12a"
// gives 3, "-" gives 2 and "2147483648" gives 10, the digit that overflowed.
bool StrToIntChecked(std::string_view s, std::int32_t& value) {
    value = 0;
    if (s.empty()) return true;
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    const auto fail = [&](std::size_t at) {
        value = static_cast<std::int32_t>(at + 1);
        return false;
    };
    if (i >= s.size()) return fail(i);
    // Decimal stays within the signed range; hexadecimal may use all 32 bits.
    const std::int64_t limit = base == 16 ? 0xFFFFFFFFll : (negative ? 2147483648ll : 2147483647ll);
    std::int64_t n = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return fail(i);
        n = n * base + d;
        // Checked after every digit, so n never exceeds the limit before the next multiplication
        // and the 64-bit arithmetic cannot overflow.
        if (n > limit) return fail(i);
    }
    if (negative) n = -n;
    // Keeps the low 32 bits, so hexadecimal values above the signed range wrap: "$FFFFFFFF" gives
    // -1.
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(n & 0xFFFFFFFF));
    return true;
}

std::string IntToString(std::int64_t n) { return std::to_string(n); }

// An empty result may mean a quoted empty token or the end of input; the caller has to look at the
// stream to tell them apart.
std::string ReadTextToken(std::istream& in) {
    std::string token;
    for (;;) {
        const int c = GetCounted(in);
        if (c == kEof) return token;
        if (c == '\'') {
            const int next = in.peek();
            if (next == kEof) return token;
            if (next == '\'') {
                GetCounted(in);
                return token;
            }
            if (IsTokenSeparator(next)) continue;  // a quoted token cannot begin with a separator
            for (;;) {
                const int q = GetCounted(in);
                // The closing apostrophe is consumed here, so it cannot be taken for the start of
                // another quoted token.
                if (q == kEof || q == '\'') return token;
                token += static_cast<char>(q);
            }
        }
        if (IsTokenSeparator(c)) continue;
        token += static_cast<char>(c);
        for (;;) {
            // Peeking leaves the separator in the stream: in abc'd e' the first call returns abc,
            // and the apostrophe is still there to open the token "d e" for the next call.
            const int n = in.peek();
            if (n == kEof || IsTokenSeparator(n)) return token;
            token += static_cast<char>(GetCounted(in));
        }
    }
}

std::int32_t ReadTextInteger(std::istream& in) {
    const std::string token = ReadTextToken(in);
    std::int32_t v = 0;
    // The empty token is refused first because StrToIntChecked would accept it as 0. A token "-1"
    // cannot be told from a failure.
    if (token.empty() || !StrToIntChecked(token, v)) return -1;
    return v;
}

int TextLineCount() { return Lines().count; }

void SetTextLineCount(int count) {
    Lines().count = count;
    // Without this, a CR that ended the previous file would swallow an LF at the start of the next
    // one.
    Lines().afterCr = false;
}

bool FindExtensionDot(std::string_view fileName, std::size_t& pos) {
    pos = 0;
    for (std::size_t i = fileName.size(); i > 0; --i) {
        const char c = fileName[i - 1];
        if (c == '.') {
            // Being 1-based, pos is also the 0-based index just after the dot: "a.txt" gives 2,
            // and substr(2) is "txt".
            pos = i;
            return true;
        }
        if (c == ':' || c == '\\' || c == '/') return false;
    }
    return false;
}

unsigned MakeShiftState(bool shift, bool ctrl, bool alt) {
    return (shift ? kShiftStateShift : 0u) | (alt ? kShiftStateAlt : 0u) |
           (ctrl ? kShiftStateCtrl : 0u);
}

}  // namespace qev
