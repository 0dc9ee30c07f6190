/*
 * Turns a layout into the text that the reader takes back, and stores that text in a file.
 * ToolsLayoutText writes the placement first, then the frames with their panels, then the bars,
 * all through one Writer that collects the lines in memory. The keywords are spelled out here as
 * literals and must match the tokenizer's table, because a word it does not know would not be read
 * back as a key. WriteToolsLayoutFile touches the disk only after the text is complete.
 */
#include <cstdio>

#include "gui/model/layout/TLTFile.h"
#include "platform/files/AtomicFile.h"

namespace qev {

namespace {

// Appends to one string and does not check that blocks are balanced: the functions below must
// write an "End" for each block they open, at the same indentation. The indentation is a count of
// blanks, not of levels.
class Writer {
public:
    void Line(int indent, const std::string& text) {
        out_.append(static_cast<std::size_t>(indent), ' ');
        out_ += text;
        out_ += "\r\n";
    }
    void Key(int indent, const char* key, const std::string& value) {
        Line(indent, std::string(key) + "=" + value);
    }
    void Int(int indent, const char* key, std::int32_t v) { Key(indent, key, std::to_string(v)); }
    void Bool(int indent, const char* key, bool v) { Key(indent, key, v ? "True" : "False"); }
    // Moves the text out, so it is the last call made on a writer.
    std::string Take() { return std::move(out_); }

private:
    std::string out_;
};

// The apostrophe delimits a text, so one inside it is doubled: it's becomes 'it''s'. An empty text
// becomes two apostrophes, which keeps a value after the "=".
std::string Quoted(const std::string& text) {
    std::string q = "'";
    for (char c : text) {
        q += c;
        if (c == '\'') q += '\'';
    }
    return q + "'";
}

// A number without a word of its own is written as DockSiteNone, so the line always holds a word
// the reader accepts.
const char* DockSiteWord(std::int32_t site) {
    switch (site) {
        case dsLeft: return "DockSiteLeft";
        case dsTop: return "DockSiteTop";
        case dsRight: return "DockSiteRight";
        case dsBottom: return "DockSiteBottom";
        default: return "DockSiteNone";
    }
}

// States other than floating and unpinned are written as docked, so a stray number does not put an
// unknown word into the file.
const char* FrameStateWord(std::int32_t state) {
    switch (state) {
        case fsFloating: return "FrameStateFloating";
        case fsUnpinned: return "FrameStateUnpinned";
        default: return "FrameStateDocked";
    }
}

void WritePanel(Writer& w, const TPanelLayout& p) {
    w.Line(4, "PanelLayout");
    w.Key(6, "PanelName", Quoted(p.PanelName));
    w.Bool(6, "PanelVisible", p.PanelVisible);
    w.Int(6, "PanelFloatWidth", p.PanelFloatWidth);
    w.Int(6, "PanelFloatHeight", p.PanelFloatHeight);
    w.Bool(6, "PanelCanDockHorizontally", p.CanDockHorizontally);
    w.Bool(6, "PanelCanDockVertically", p.CanDockVertically);
    // The optional texts are quoted: a blank, "=", "End" or a number would not read back bare.
    if (!p.PanelBitmap.empty()) w.Key(6, "PanelBitmap", Quoted(p.PanelBitmap));
    // An empty hotkey gets no line at all, and the reader then leaves the value of a new panel.
    if (!p.PanelHotkey.empty()) w.Key(6, "PanelHotkey", Quoted(p.PanelHotkey));
    w.Bool(6, "PanelButtonVisible", p.PanelButtonVisible);
    w.Line(4, "End");
}

void WriteFrame(Writer& w, const TPanelFrameLayout& f) {
    w.Line(2, "FrameLayout");
    w.Key(4, "FrameState", FrameStateWord(f.FrameState));
    w.Key(4, "FrameDockSite", DockSiteWord(f.FrameDockSite));
    w.Int(4, "FrameDockedWidth", f.FrameDockedWidth);
    w.Int(4, "FrameDockedHeight", f.FrameDockedHeight);
    w.Int(4, "FrameFloatLeft", f.FrameFloatLeft);
    w.Int(4, "FrameFloatTop", f.FrameFloatTop);
    w.Int(4, "FrameFloatWidth", f.FrameFloatWidth);
    w.Int(4, "FrameFloatHeight", f.FrameFloatHeight);
    for (int i = 0; i < f.PanelCount(); ++i) WritePanel(w, *f.Panel(i));
    // The block is written even when the frame has no pairs. Each pair goes on one line, kind
    // first, because the reader tells the two texts apart only by their order.
    w.Line(4, "ActivePanels");
    for (int i = 0; i < f.ActivePanelCount(); ++i)
        w.Line(6, Quoted(f.ActivePanelKind(i)) + " " + Quoted(f.ActivePanelName(i)));
    w.Line(4, "End");
    w.Line(2, "End");
}

void WriteBar(Writer& w, const TBarLayout& b) {
    w.Line(2, "BarLayout");
    w.Key(4, "BarName", Quoted(b.BarName));
    // There are just two words for a bar, so whatever is not floating is written as docked.
    w.Key(4, "BarState", b.BarState == bsFloating ? "BarStateFloating" : "BarStateDocked");
    w.Key(4, "BarDockSite", DockSiteWord(b.BarDockSite));
    w.Int(4, "BarDockRow", b.BarDockRow);
    w.Int(4, "BarDockOffset", b.BarDockOffset);
    w.Int(4, "BarFloatLeft", b.BarFloatLeft);
    w.Int(4, "BarFloatTop", b.BarFloatTop);
    w.Int(4, "BarFloatWidth", b.BarFloatWidth);
    w.Bool(4, "BarActive", b.BarActive);
    if (!b.BarHotkey.empty()) w.Key(4, "BarHotkey", Quoted(b.BarHotkey));
    w.Line(2, "End");
}

}  // namespace

std::string ToolsLayoutText(const TToolsLayout& layout) {
    Writer w;
    // Written whether or not PlacementSet is true; the flag itself has no line in the file.
    const TFormLayout& p = layout.Placement;
    w.Line(0, "ToolsLayout");
    w.Line(2, "FormLayout");
    w.Bool(4, "FormMaximized", p.FormMaximized);
    w.Int(4, "FormMaximizedTop", p.FormMaximizedTop);
    w.Int(4, "FormMaximizedLeft", p.FormMaximizedLeft);
    w.Int(4, "FormNormalTop", p.FormNormalTop);
    w.Int(4, "FormNormalLeft", p.FormNormalLeft);
    w.Int(4, "FormNormalBottom", p.FormNormalBottom);
    w.Int(4, "FormNormalRight", p.FormNormalRight);
    w.Line(2, "End");
    // Frames and bars keep their order. The reader appends in file order, so look-ups that take
    // the first match find the same item after a round trip.
    for (int i = 0; i < layout.FrameCount(); ++i) WriteFrame(w, *layout.Frame(i));
    for (int i = 0; i < layout.BarCount(); ++i) WriteBar(w, *layout.Bar(i));
    w.Line(0, "End");
    return w.Take();
}

bool WriteToolsLayoutFile(const TToolsLayout& layout, const std::string& path, std::string* error) {
    std::string why;
    const bool ok = WriteUserFile(path, ToolsLayoutText(layout), &why);
    if (!ok) std::fprintf(stderr, "qev: could not write %s: %s\n", path.c_str(), why.c_str());
    // Assigned on success too, so text already in error is replaced, not added to as
    // LoadStartupLayout does.
    if (error) *error = why;
    return ok;
}

}  // namespace qev
