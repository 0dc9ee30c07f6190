/*
 * Turns the words of a layout file into keyword codes and reads the value after each "=" into a
 * variable of the caller. The block readers ask ExpectOrStop for the next key and then call the
 * value reader that suits it, which takes the equals sign and one value token. The end of the file
 * leaves these methods as an ETLTEndOfFile exception, so callers need no check for it after each
 * token.
 */
#include "gui/model/layout/TLTFileTokenizer.h"

#include <array>

#include "platform/files/LegacyText.h"

namespace qev {

namespace {

// Indexed by keyword code minus kwPanelName, so the order must be that of TLTKeyword: BarName has
// code 13 and is entry 7. A word left out at the end would still compile, because the size comes
// from the enum, and would leave a null pointer.
constexpr std::array<const char*, kwLastTLTKeyword - kwPanelName + 1> kKeywords = {
    "PanelName",
    "PanelVisible",
    "PanelFloatWidth",
    "PanelFloatHeight",
    "PanelKind",
    "PanelBitmap",
    "PanelHotkey",
    "BarName",
    "BarState",
    "BarStateDocked",
    "BarStateFloating",
    "BarDockSite",
    "BarDockRow",
    "BarDockOffset",
    "BarFloatLeft",
    "BarFloatTop",
    "BarFloatWidth",
    "BarActive",
    "BarHotkey",
    "FrameState",
    "FrameStateDocked",
    "FrameStateFloating",
    "FrameStateUnpinned",
    "FrameDockSite",
    "FrameDockedWidth",
    "FrameDockedHeight",
    "FrameFloatLeft",
    "FrameFloatTop",
    "FrameStuckOffset",
    "FrameFloatWidth",
    "FrameFloatHeight",
    "DockSiteLeft",
    "DockSiteRight",
    "DockSiteTop",
    "DockSiteBottom",
    "DockSiteNone",
    "FormMaximized",
    "FormMaximizedTop",
    "FormMaximizedLeft",
    "FormNormalTop",
    "FormNormalBottom",
    "FormNormalLeft",
    "FormNormalRight",
    "ToolsLayout",
    "FrameLayout",
    "ActivePanels",
    "PanelLayout",
    "BarLayout",
    "FormLayout",
    "PanelCanDockHorizontally",
    "PanelCanDockVertically",
    "PanelButtonVisible",
    "True",
    "False"};

}  // namespace

// Codes outside the table, such as the tokenizer's own kinds below kwPanelName, are left to the
// base class.
std::string TTLTFileTokenizer::GetKeywordText(int code) const {
    if (code >= kwPanelName && code <= kwLastTLTKeyword)
        return kKeywords[static_cast<std::size_t>(code - kwPanelName)];
    return TFileTokenizer::GetKeywordText(code);
}

// The loops of the block readers finish only at "End", so the end of the file has to break out of
// them as an exception. Other unexpected kinds are returned, and callers must cope with a kind
// they did not list.
int TTLTFileTokenizer::ExpectOrStop(std::initializer_list<int> kinds) {
    const int kind = Expect(kinds);
    if (kind == tkEndOfFile) throw ETLTEndOfFile{};
    return kind;
}

void TTLTFileTokenizer::ReadEquals() { ExpectOrStop({tkEquals}); }

void TTLTFileTokenizer::ReadText(std::string& value, std::size_t limit) {
    ReadEquals();
    // A bare word that happens to spell a keyword (or a number) is still the text written.
    TokenKindSet kinds;
    // Token kinds and keywords share one numbering, so the loop accepts all codes and the resets
    // take out the marks that cannot be a value. A bare True is kept as text, but a bare End is
    // refused and has to be quoted.
    for (int k = 0; k <= kwLastTLTKeyword; ++k) kinds.set(static_cast<std::size_t>(k));
    kinds.reset(tkEnd);
    kinds.reset(tkEquals);
    kinds.reset(tkStart);
    kinds.reset(tkEndOfFile);
    const int kind = Expect(kinds);
    if (kind == tkEndOfFile) throw ETLTEndOfFile{};
    if (kinds.test(static_cast<std::size_t>(kind)))
        value = limit ? std::string(CutUtf8(TokenText(), limit)) : TokenText();
}

void TTLTFileTokenizer::ReadInteger(std::int32_t& value) {
    ReadEquals();
    if (ExpectOrStop({tkInteger}) == tkInteger) value = IntValue();
}

void TTLTFileTokenizer::ReadBoolean(bool& value) {
    ReadEquals();
    value = ExpectOrStop({kwTrue, kwFalse}) == kwTrue;
}

void TTLTFileTokenizer::ReadDockSite(std::int32_t& value) {
    ReadEquals();
    // The stored numbers do not follow the keyword codes, which run left, right, top, bottom:
    // kwDockSiteTop is 2 above kwDockSiteLeft but is stored as 1. Hence a case for each word and
    // no subtraction.
    switch (ExpectOrStop(
        {kwDockSiteLeft, kwDockSiteTop, kwDockSiteRight, kwDockSiteBottom, kwDockSiteNone})) {
        case kwDockSiteLeft: value = 0; break;
        case kwDockSiteTop: value = 1; break;
        case kwDockSiteRight: value = 2; break;
        case kwDockSiteBottom: value = 3; break;
        case kwDockSiteNone: value = 4; break;
        default: break;
    }
}

void TTLTFileTokenizer::ReadBarState(std::int32_t& value) {
    ReadEquals();
    switch (ExpectOrStop({kwBarStateDocked, kwBarStateFloating})) {
        case kwBarStateDocked: value = 0; break;
        case kwBarStateFloating: value = 1; break;
        default: break;
    }
}

void TTLTFileTokenizer::ReadFrameState(std::int32_t& value) {
    ReadEquals();
    switch (ExpectOrStop({kwFrameStateDocked, kwFrameStateFloating, kwFrameStateUnpinned})) {
        case kwFrameStateDocked: value = 0; break;
        case kwFrameStateFloating: value = 1; break;
        case kwFrameStateUnpinned: value = 2; break;
        default: break;
    }
}

void TTLTFileTokenizer::SkipValue() {
    ReadEquals();
    // Accepts whatever token follows, even "End" or another "=", so exactly one is used up without
    // a report.
    TokenKindSet any;
    any.set();
    any.reset(tkEndOfFile);
    if (Expect(any) == tkEndOfFile) throw ETLTEndOfFile{};
}

}  // namespace qev
