/*
 * Reads a layout file by recursive descent: File takes the outer block, and one method for each
 * kind of block loops over its keys until "End". Frames, panels and bars are built apart and join
 * their parent only at their own "End", while placement values go straight into the layout. Read
 * runs this over a tokenizer and turns a cancel or an early end of the file into a partial result.
 * The public functions add the file access and the merge on top of it.
 */
#include <filesystem>
#include <stdexcept>

#include "gui/model/layout/TLTFile.h"
#include "gui/model/layout/TLTFileTokenizer.h"
#include "platform/files/AtomicFile.h"

namespace qev {

namespace {

// Holds only references, so the tokenizer and the layout must outlive it. The position in the file
// is kept by the tokenizer; each method starts just after the keyword that opens its block and
// returns just after the matching "End".
class Reader {
public:
    Reader(TTLTFileTokenizer& t, TToolsLayout& layout) : t_(t), layout_(layout) {}

    void File() {
        // Plain Expect is used here, so a file without a single token returns normally instead of
        // raising ETLTEndOfFile.
        const int first = t_.Expect({kwToolsLayout});
        if (first == tkEndOfFile) return;
        // After a wrong first token the blocks are still read, starting with that token.
        if (first != kwToolsLayout && Block(first)) return;
        // The blocks may come in any order and any number. The first "End" at this level finishes
        // the layout, and text after it is not read.
        for (;;) {
            const int kind = t_.ExpectOrStop({kwFormLayout, kwFrameLayout, kwBarLayout, tkEnd});
            if (Block(kind)) return;
        }
    }

private:
    // true at the final "End".
    bool Block(int kind) {
        switch (kind) {
            case kwFormLayout: FormLayout(); break;
            case kwFrameLayout: FrameLayout(); break;
            case kwBarLayout: BarLayout(); break;
            // This can also be the wrong first token passed on by File; reading is then over
            // before any block was seen.
            case tkEnd: return true;
            default: break;  // reported; the next token is read
        }
        return false;
    }

    void FormLayout() {
        // Written in place, so the values read before a cancel or an early end of the file stay in
        // the layout. A second FormLayout block overwrites the keys it names and keeps the others.
        TFormLayout& p = layout_.Placement;
        for (;;) {
            switch (t_.ExpectOrStop({kwFormMaximized, kwFormMaximizedTop, kwFormMaximizedLeft,
                                     kwFormNormalTop, kwFormNormalBottom, kwFormNormalLeft,
                                     kwFormNormalRight, tkEnd})) {
                case kwFormMaximized: t_.ReadBoolean(p.FormMaximized); break;
                case kwFormMaximizedTop: t_.ReadInteger(p.FormMaximizedTop); break;
                case kwFormMaximizedLeft: t_.ReadInteger(p.FormMaximizedLeft); break;
                case kwFormNormalTop: t_.ReadInteger(p.FormNormalTop); break;
                case kwFormNormalBottom: t_.ReadInteger(p.FormNormalBottom); break;
                case kwFormNormalLeft: t_.ReadInteger(p.FormNormalLeft); break;
                case kwFormNormalRight: t_.ReadInteger(p.FormNormalRight); break;
                case tkEnd: return;
                default: break;
            }
        }
    }

    void FrameLayout() {
        // Owned by this call until "End". If a nested reader throws, the frame is destroyed with
        // the panels already added to it, so the layout does not receive half a frame.
        auto frame = std::make_unique<TPanelFrameLayout>();
        TPanelFrameLayout& f = *frame;
        for (;;) {
            switch (t_.ExpectOrStop({kwFrameState, kwFrameDockSite, kwFrameDockedWidth,
                                     kwFrameDockedHeight, kwFrameFloatLeft, kwFrameFloatTop,
                                     kwFrameStuckOffset, kwFrameFloatWidth, kwFrameFloatHeight,
                                     kwPanelLayout, kwActivePanels, tkEnd})) {
                case kwFrameState: t_.ReadFrameState(f.FrameState); break;
                case kwFrameDockSite: t_.ReadDockSite(f.FrameDockSite); break;
                case kwFrameDockedWidth: t_.ReadInteger(f.FrameDockedWidth); break;
                case kwFrameDockedHeight: t_.ReadInteger(f.FrameDockedHeight); break;
                case kwFrameFloatLeft: t_.ReadInteger(f.FrameFloatLeft); break;
                case kwFrameFloatTop: t_.ReadInteger(f.FrameFloatTop); break;
                case kwFrameFloatWidth: t_.ReadInteger(f.FrameFloatWidth); break;
                case kwFrameFloatHeight: t_.ReadInteger(f.FrameFloatHeight); break;
                // The key is accepted and its integer used up, so that the line brings no report,
                // but the number is dropped: the frame has no place for it and the writer does not
                // write it.
                case kwFrameStuckOffset: {
                    std::int32_t ignored = 0;
                    t_.ReadInteger(ignored);
                    break;
                }
                case kwPanelLayout: PanelLayout(f); break;
                case kwActivePanels: ActivePanels(f); break;
                // The pointer is given away here, so the method has to return at once; another
                // turn of the loop would work on a frame it no longer owns.
                case tkEnd: layout_.AddFrameLayout(std::move(frame)); return;
                default: break;
            }
        }
    }

    // The panel joins its frame only at its own "End". Names are not compared here: when the
    // layout is merged into another, a second panel of the same name only passes its hotkey to the
    // first.
    void PanelLayout(TPanelFrameLayout& frame) {
        auto panel = std::make_unique<TPanelLayout>();
        TPanelLayout& p = *panel;
        for (;;) {
            switch (t_.ExpectOrStop({kwPanelName, kwPanelVisible, kwPanelFloatWidth,
                                     kwPanelFloatHeight, kwPanelKind, kwPanelBitmap, kwPanelHotkey,
                                     kwPanelCanDockHorizontally, kwPanelCanDockVertically,
                                     kwPanelButtonVisible, tkEnd})) {
                case kwPanelName: t_.ReadText(p.PanelName, kLayoutTextLimit); break;
                case kwPanelVisible: t_.ReadBoolean(p.PanelVisible); break;
                case kwPanelFloatWidth: t_.ReadInteger(p.PanelFloatWidth); break;
                case kwPanelFloatHeight: t_.ReadInteger(p.PanelFloatHeight); break;
                // The value is used up and dropped, whatever kind of token it is.
                case kwPanelKind: t_.SkipValue(); break;
                // A path: kept whole.
                case kwPanelBitmap: t_.ReadText(p.PanelBitmap, 0); break;
                // Cut to the layout's text limit like the name, unlike the bitmap path above.
                case kwPanelHotkey: t_.ReadText(p.PanelHotkey, kLayoutTextLimit); break;
                case kwPanelCanDockHorizontally: t_.ReadBoolean(p.CanDockHorizontally); break;
                case kwPanelCanDockVertically: t_.ReadBoolean(p.CanDockVertically); break;
                case kwPanelButtonVisible: t_.ReadBoolean(p.PanelButtonVisible); break;
                case tkEnd: frame.AddPanel(std::move(panel)); return;
                default: break;
            }
        }
    }

    // Lines of this block have no key and no "=": each is a pair of quoted texts, the editor kind
    // and then the panel name. Several ActivePanels blocks in one frame all add to the same frame.
    void ActivePanels(TPanelFrameLayout& frame) {
        for (;;) {
            const int kind = t_.ExpectOrStop({tkString, tkEnd});
            if (kind == tkEnd) return;
            // An unexpected token has been reported by now; the loop passes over it and looks for
            // the next text or "End".
            if (kind != tkString) continue;
            // Copied, because the token text belongs to the current token and the next call moves
            // on to the panel name.
            const std::string editorKind = t_.TokenText();
            // A kind without a text after it is dropped, so half a pair does not reach the frame.
            if (t_.ExpectOrStop({tkString}) != tkString) continue;
            frame.SetActivePanel(CutLayoutText(editorKind), CutLayoutText(t_.TokenText()));
        }
    }

    void BarLayout() {
        // Kept apart until "End" as a frame is, so an unfinished bar is lost and the bars
        // completed before it stay.
        auto bar = std::make_unique<TBarLayout>();
        TBarLayout& b = *bar;
        for (;;) {
            switch (t_.ExpectOrStop({kwBarName, kwBarState, kwBarDockSite, kwBarDockRow,
                                     kwBarDockOffset, kwBarFloatLeft, kwBarFloatTop,
                                     kwBarFloatWidth, kwBarActive, kwBarHotkey, tkEnd})) {
                case kwBarName: t_.ReadText(b.BarName, kLayoutTextLimit); break;
                case kwBarState: t_.ReadBarState(b.BarState); break;
                case kwBarDockSite: t_.ReadDockSite(b.BarDockSite); break;
                case kwBarDockRow: t_.ReadInteger(b.BarDockRow); break;
                case kwBarDockOffset: t_.ReadInteger(b.BarDockOffset); break;
                case kwBarFloatLeft: t_.ReadInteger(b.BarFloatLeft); break;
                case kwBarFloatTop: t_.ReadInteger(b.BarFloatTop); break;
                case kwBarFloatWidth: t_.ReadInteger(b.BarFloatWidth); break;
                case kwBarActive: t_.ReadBoolean(b.BarActive); break;
                case kwBarHotkey: t_.ReadText(b.BarHotkey, kLayoutTextLimit); break;
                case tkEnd: layout_.AddBarLayout(std::move(bar)); return;
                default: break;
            }
        }
    }

    TTLTFileTokenizer& t_;
    TToolsLayout& layout_;
};

// Always returns a layout, though perhaps one with nothing but defaults. The two exceptions caught
// here are the expected ways of stopping early; others go on to the caller.
std::unique_ptr<TToolsLayout> Read(const TokenizerInput& input, PromptService* prompts,
                                   bool* whole) {
    auto layout = std::make_unique<TToolsLayout>();
    TTLTFileTokenizer tokenizer(input, prompts);
    bool complete = true;
    try {
        Reader(tokenizer, *layout).File();
    } catch (const EUserCancelled&) {
        // The blocks completed so far stay; the open one is gone.
        complete = false;
    } catch (const ETLTEndOfFile&) {
        // The file ended inside the layout: reported once, then read as far as it went.
        complete = false;
    }
    // Reaching the end is not enough: a reader may report a wrong value, be told to go on and
    // still finish. The error count catches that case, so one bad value makes whole false although
    // the rest of the file is used.
    if (whole) *whole = complete && tokenizer.ErrorCount() == 0;
    return layout;
}

}  // namespace

std::unique_ptr<TToolsLayout> ReadToolsLayoutText(const std::string& fileName,
                                                  const std::string& text, PromptService* prompts) {
    return Read(TokenizerInput::FromText(fileName, text), prompts, nullptr);
}

std::unique_ptr<TToolsLayout> ReadToolsLayoutFile(const std::string& path, PromptService* prompts,
                                                  bool* whole) {
    // Set first, so that the return for a missing file already reports true; the paths below
    // overwrite it.
    if (whole) *whole = true;
    // A missing file is no error; one that cannot be looked at (a loop of links) is read below
    // and reported like any unreadable file.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) && !ec) return nullptr;
    std::string bytes, error;
    // The whole file is taken into memory before any token is read, so reading from a file and
    // from a text share the same code in Read.
    if (!ReadWholeFile(path, bytes, &error)) {
        if (whole) *whole = false;
        throw std::runtime_error("Cannot read " + path + ": " + error);
    }
    return Read(TokenizerInput::FromText(path, bytes), prompts, whole);
}

// The file is first read into a layout of its own, so an exception from reading leaves the target
// as it was. What a damaged file yielded before it stopped is merged like a complete one.
void MergeToolsLayoutFile(const std::string& path, TToolsLayout& layout, PromptService* prompts,
                          bool* whole) {
    if (std::unique_ptr<TToolsLayout> read = ReadToolsLayoutFile(path, prompts, whole))
        layout.Merge(*read);
}

}  // namespace qev
