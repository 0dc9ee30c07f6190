// The tokenizer of tools-layout files: the configuration-file tokenizer with the layout
// keywords and the value readers of "key=value" lines.
#pragma once

#include <cstdint>
#include <string>

#include "host/tokenizer/FileTokenizer.h"

namespace qev {

// Keyword codes. They start above the tokenizer's own kinds, so no keyword shares a code with
// the end of the file.
enum TLTKeyword : int {
    kwPanelName = 6,
    kwPanelVisible,
    kwPanelFloatWidth,
    kwPanelFloatHeight,
    kwPanelKind,
    kwPanelBitmap,
    kwPanelHotkey,
    kwBarName,
    kwBarState,
    kwBarStateDocked,
    kwBarStateFloating,
    kwBarDockSite,
    kwBarDockRow,
    kwBarDockOffset,
    kwBarFloatLeft,
    kwBarFloatTop,
    kwBarFloatWidth,
    kwBarActive,
    kwBarHotkey,
    kwFrameState,
    kwFrameStateDocked,
    kwFrameStateFloating,
    kwFrameStateUnpinned,
    kwFrameDockSite,
    kwFrameDockedWidth,
    kwFrameDockedHeight,
    kwFrameFloatLeft,
    kwFrameFloatTop,
    kwFrameStuckOffset,
    kwFrameFloatWidth,
    kwFrameFloatHeight,
    kwDockSiteLeft,
    kwDockSiteRight,
    kwDockSiteTop,
    kwDockSiteBottom,
    kwDockSiteNone,
    kwFormMaximized,
    kwFormMaximizedTop,
    kwFormMaximizedLeft,
    kwFormNormalTop,
    kwFormNormalBottom,
    kwFormNormalLeft,
    kwFormNormalRight,
    kwToolsLayout,
    kwFrameLayout,
    kwActivePanels,
    kwPanelLayout,
    kwBarLayout,
    kwFormLayout,
    kwPanelCanDockHorizontally,
    kwPanelCanDockVertically,
    kwPanelButtonVisible,
    kwTrue,
    kwFalse,
    kwLastTLTKeyword = kwFalse
};

// Raised when the file ends before the layout does: reading stops there as if the user had
// cancelled, after the one question about it.
struct ETLTEndOfFile {};

class TTLTFileTokenizer final : public TFileTokenizer {
public:
    using TFileTokenizer::TFileTokenizer;

    // Like Expect, but raises ETLTEndOfFile at the end of the file (after reporting it when the
    // end was not among kinds).
    int ExpectOrStop(std::initializer_list<int> kinds);

    // Each reads "=" and then the value. A value of the wrong kind is reported and leaves the
    // current value alone.
    // A word, quoted text or integer, as written; limit: the most bytes kept (0: no limit).
    void ReadText(std::string& value, std::size_t limit);
    void ReadInteger(std::int32_t& value);
    void ReadBoolean(bool& value);
    void ReadDockSite(std::int32_t& value);
    void ReadBarState(std::int32_t& value);
    void ReadFrameState(std::int32_t& value);
    // Reads "=" and any one value token, ignored.
    void SkipValue();

protected:
    std::string GetKeywordText(int code) const override;
    int GetLastKeyword() const override { return kwLastTLTKeyword; }

private:
    void ReadEquals();
};

}  // namespace qev
