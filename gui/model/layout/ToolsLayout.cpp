/*
 * Holds the bars, frames and placement of a layout, finds items in them, and merges or copies
 * whole layouts. A layout owns its bars and frames through unique pointers, so the plain pointers
 * handed out stay good while the lists grow and end when the item is removed or the layout
 * destroyed. The simple look-ups scan for the first match; Merge does the same through temporary
 * indexes, which must agree with those scans on what counts as equal. One layout for the whole
 * program sits in a slot that MakeCurrent fills with a copy.
 */
#include "gui/model/layout/ToolsLayout.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <map>
#include <unordered_map>
#include <vector>

#include "rtl/Rt_Util.h"

namespace qev {

namespace {

// A static inside a function is created at first use, so the slot exists even if another file's
// static initialisation asks for it. It holds nullptr until a layout is set.
std::unique_ptr<TToolsLayout>& CurrentSlot() {
    static std::unique_ptr<TToolsLayout> slot;
    return slot;
}

// The panel starts hidden, so adding one for a name that was not in the layout does not make it
// appear on the screen.
std::unique_ptr<TPanelLayout> NewInvisiblePanel(const std::string& name) {
    auto panel = std::make_unique<TPanelLayout>();
    panel->PanelName = CutLayoutText(name);
    panel->PanelVisible = false;
    return panel;
}

// Items by name, ASCII case ignored, the first one added winning. Open addressing over one
// array of small slots (a part of the name's hash and the item's number), so that a look-up in a
// large layout touches one slot of a table that stays in the caches and, on a hit, the item.
template <class T, std::string T::*Name>
class NameIndex {
public:
    explicit NameIndex(std::size_t expected) {
        // A power of two, so that Mask can replace a division, and at least twice the expected
        // items: 20 items give 64 slots, as 32 is below 40.
        std::size_t capacity = 16;
        while (capacity < 2 * expected) capacity <<= 1;
        slots_.assign(capacity, Slot{});
        items_.reserve(expected);
    }

    // The low bits of the hash choose the first slot and the high 32 bits are the tag. The names
    // are compared only when the tags agree, so most wrong slots are passed without touching an
    // item. The search ends at a free slot, which exists because FindOrAdd keeps at least half the
    // table free.
    [[nodiscard]] T* Find(std::string_view name) const {
        const std::uint64_t hash = Hash(name);
        const auto tag = static_cast<std::uint32_t>(hash >> 32);
        for (std::size_t at = hash & Mask();; at = (at + 1) & Mask()) {
            const Slot& s = slots_[at];
            if (s.item == 0) return nullptr;
            if (s.tag == tag && SameTextNoCase(items_[s.item - 1]->*Name, name))
                return items_[s.item - 1];
        }
    }
    // The item already known by item's name, or nullptr after item was added.
    T* FindOrAdd(T* item) {
        // Checked before the search, so there is always a free slot to stop at. With 16 slots
        // eight items fit; the next call finds 2 * 9 above 16 and doubles the table, even if the
        // name turns out to be known.
        if (2 * (items_.size() + 1) > slots_.size()) Grow();
        const std::uint64_t hash = Hash(item->*Name);
        const auto tag = static_cast<std::uint32_t>(hash >> 32);
        for (std::size_t at = hash & Mask();; at = (at + 1) & Mask()) {
            Slot& s = slots_[at];
            if (s.item == 0) {
                items_.push_back(item);
                // The size is taken after push_back and so is the new item's number counted from
                // 1, which leaves 0 to mark a free slot.
                s = Slot{tag, static_cast<std::uint32_t>(items_.size())};
                return nullptr;
            }
            if (s.tag == tag && SameTextNoCase(items_[s.item - 1]->*Name, item->*Name))
                return items_[s.item - 1];
        }
    }

private:
    struct Slot {
        std::uint32_t tag = 0;
        std::uint32_t item = 0;  // number of the item in items_, from 1; 0: free
    };
    // 64-bit FNV-1a over the name with a to z raised to capitals. It must treat as equal whatever
    // SameTextNoCase does, otherwise two spellings of one name would start at different slots and
    // be taken for two items.
    static std::uint64_t Hash(std::string_view name) {
        std::uint64_t h = 14695981039346656037ull;
        for (char c : name) {
            // Through unsigned char, so that bytes above 127 count as 128 to 255 and not as
            // negative numbers.
            const unsigned char u = static_cast<unsigned char>(c);
            h = (h ^ (u >= 'a' && u <= 'z' ? u - 32 : u)) * 1099511628211ull;
        }
        // Folds high bits into the low ones, since only the low bits choose the slot.
        return h ^ (h >> 29);
    }
    // Works as a bit mask only because the number of slots is a power of two, which Grow keeps by
    // doubling.
    std::size_t Mask() const { return slots_.size() - 1; }
    void Grow() {
        std::vector<Slot> fresh(slots_.size() * 2);
        slots_.swap(fresh);
        // Entered again from items_, because a slot's place depends on the table size. The names
        // are already known to differ, so the first free slot is taken without comparing, and the
        // item numbers stay the same.
        for (std::uint32_t n = 1; n <= items_.size(); ++n) {
            const std::uint64_t hash = Hash(items_[n - 1]->*Name);
            std::size_t at = hash & Mask();
            while (slots_[at].item != 0) at = (at + 1) & Mask();
            slots_[at] = Slot{static_cast<std::uint32_t>(hash >> 32), n};
        }
    }
    std::vector<Slot> slots_;
    // Borrowed pointers. The items must outlive the index and keep their names while it is in use;
    // Merge changes only the hotkeys of items it finds.
    std::vector<T*> items_;
};

// What MatchingFrame compares: the state, and the site when docked or the floating rectangle.
using FrameKey = std::array<int, 6>;

// Two frames have equal keys exactly when MatchingFrame would pair them, so a change to one must
// be made in both. Values that do not count are set to 0: a floating frame at 10, 20 of 300 by 200
// gives its state, 0, 10, 20, 300, 200, whatever its dock site is.
FrameKey KeyOf(const TPanelFrameLayout& f) {
    if (f.FrameState != fsFloating)
        return {static_cast<int>(f.FrameState), static_cast<int>(f.FrameDockSite), 0, 0, 0, 0};
    return {static_cast<int>(f.FrameState),
            0,
            f.FrameFloatLeft,
            f.FrameFloatTop,
            f.FrameFloatWidth,
            f.FrameFloatHeight};
}

}  // namespace

TToolsLayout* CurrentToolsLayout() { return CurrentSlot().get(); }

// Destroys the layout that was current, so pointers obtained from CurrentToolsLayout before this
// call must not be used after it. Passing nullptr leaves no current layout.
void SetCurrentToolsLayout(std::unique_ptr<TToolsLayout> layout) {
    CurrentSlot() = std::move(layout);
}

// An index outside the list gives nullptr, not an error.
TPanelFrameLayout* TToolsLayout::Frame(int index) const {
    return index >= 0 && index < FrameCount() ? frames_[static_cast<std::size_t>(index)].get()
                                              : nullptr;
}

TBarLayout* TToolsLayout::Bar(int index) const {
    return index >= 0 && index < BarCount() ? bars_[static_cast<std::size_t>(index)].get()
                                            : nullptr;
}

// Takes ownership and appends without looking for a bar of the same name; FindOrAddBarLayout is
// the call that looks first.
TBarLayout& TToolsLayout::AddBarLayout(std::unique_ptr<TBarLayout> bar) {
    bars_.push_back(std::move(bar));
    return *bars_.back();
}

TPanelFrameLayout& TToolsLayout::AddFrameLayout(std::unique_ptr<TPanelFrameLayout> frame) {
    // Frames built by the reader or elsewhere come without this layout as owner, so it is set
    // here, at the one place where frames enter the list. The pointer must not be null.
    frame->SetOwner(this);
    frames_.push_back(std::move(frame));
    return *frames_.back();
}

TPanelFrameLayout& TToolsLayout::AddFrameLayout() {
    return AddFrameLayout(std::make_unique<TPanelFrameLayout>(this));
}

// Compares addresses, not contents, and destroys the frame it finds, so the caller's pointer is
// dead afterwards. A pointer that is not in the list changes nothing.
void TToolsLayout::RemoveFrameLayout(const TPanelFrameLayout* frame) {
    auto it = std::find_if(frames_.begin(), frames_.end(),
                           [frame](const auto& f) { return f.get() == frame; });
    if (it != frames_.end()) frames_.erase(it);
}

// With several bars of one name the first added wins, the rule NameIndex follows too.
TBarLayout* TToolsLayout::BarLayoutByName(const std::string& name) const {
    for (const auto& b : bars_)
        if (SameTextNoCase(b->BarName, name)) return b.get();
    return nullptr;
}

TBarLayout& TToolsLayout::FindOrAddBarLayout(const std::string& name) {
    if (TBarLayout* bar = BarLayoutByName(name)) return *bar;
    auto bar = std::make_unique<TBarLayout>();
    bar->BarName = CutLayoutText(name);
    return AddBarLayout(std::move(bar));
}

TPanelFrameLayout* TToolsLayout::FrameLayoutOfPanel(const std::string& name) const {
    for (const auto& f : frames_)
        if (f->IndexOfPanel(name) >= 0) return f.get();
    return nullptr;
}

// Two steps, since panels belong to frames: the first frame that has the name is found, then asked
// for the panel.
TPanelLayout* TToolsLayout::PanelLayoutByName(const std::string& name) const {
    TPanelFrameLayout* frame = FrameLayoutOfPanel(name);
    return frame ? frame->PanelByName(name) : nullptr;
}

// Adds a frame without asking whether another one already holds the panel; the caller has to know
// that it does not.
TPanelFrameLayout& TToolsLayout::AddFrameForPanel(const std::string& name) {
    TPanelFrameLayout& frame = AddFrameLayout();
    frame.AddPanel(NewInvisiblePanel(name));
    return frame;
}

TPanelFrameLayout* TToolsLayout::AddPanelToFreeDockedFrame(const std::string& name) {
    // Not floating includes unpinned frames. The first such frame on the left side is taken,
    // whatever panels it holds; without one the result is nullptr and nothing was added.
    for (const auto& f : frames_)
        if (f->FrameState != fsFloating && f->FrameDockSite == dsLeft) {
            f->AddPanel(NewInvisiblePanel(name));
            return f.get();
        }
    return nullptr;
}

// Acts on the first frame that holds the name; an unknown name is ignored.
void TToolsLayout::RemovePanel(const std::string& name) {
    if (TPanelFrameLayout* frame = FrameLayoutOfPanel(name)) frame->RemovePanel(name);
}

// The state must agree in each case. Beyond that the dock site decides for docked and unpinned
// frames, and the full rectangle for floating ones, whose site is not looked at.
TPanelFrameLayout* TToolsLayout::MatchingFrame(const TPanelFrameLayout& frame) const {
    for (const auto& f : frames_) {
        if (f->FrameState != frame.FrameState) continue;
        if (frame.FrameState != fsFloating) {
            if (f->FrameDockSite == frame.FrameDockSite) return f.get();
        } else if (f->FrameFloatLeft == frame.FrameFloatLeft &&
                   f->FrameFloatTop == frame.FrameFloatTop &&
                   f->FrameFloatWidth == frame.FrameFloatWidth &&
                   f->FrameFloatHeight == frame.FrameFloatHeight) {
            return f.get();
        }
    }
    return nullptr;
}

void TToolsLayout::Merge(const TToolsLayout& other) {
    // Merging a layout into itself would append to the lists being walked, which invalidates the
    // loops' iterators.
    if (&other == this) return;
    // The look-ups by name and by frame key, made once as indexes that give the first match as
    // the look-ups do, and kept up to date as the merge adds: a merge takes time in proportion to
    // the two layouts, however many bars, frames and panels they hold.
    NameIndex<TBarLayout, &TBarLayout::BarName> bars(bars_.size() + other.bars_.size());
    for (const auto& b : bars_) (void)bars.FindOrAdd(b.get());
    for (const auto& bar : other.bars_) {
        // A bar known by name keeps its own settings and takes over only the hotkey, even an empty
        // one. An unknown bar is copied and entered in the index, so a second one of that name in
        // the other layout finds it.
        if (TBarLayout* mine = bars.Find(bar->BarName))
            mine->BarHotkey = bar->BarHotkey;
        else
            (void)bars.FindOrAdd(&AddBarLayout(std::make_unique<TBarLayout>(*bar)));
    }

    std::size_t panelCount = 0;
    for (const auto& f : frames_) panelCount += static_cast<std::size_t>(f->PanelCount());
    for (const auto& f : other.frames_) panelCount += static_cast<std::size_t>(f->PanelCount());
    // One index over the panels of all frames, because a panel is known wherever it sits: one that
    // the other layout has in a different frame is not moved or added twice.
    NameIndex<TPanelLayout, &TPanelLayout::PanelName> panels(panelCount);
    std::map<FrameKey, TPanelFrameLayout*> frames;
    for (const auto& f : frames_) {
        // emplace keeps the entry already there, so of several frames with one key the first stays
        // the match, as in MatchingFrame.
        frames.emplace(KeyOf(*f), f.get());
        for (int i = 0; i < f->PanelCount(); ++i) (void)panels.FindOrAdd(f->Panel(i));
    }
    // The active-panel kinds of each matched frame, made when the frame is first matched.
    std::unordered_map<const TPanelFrameLayout*, std::unordered_map<std::string, int>> kinds;
    for (const auto& frame : other.frames_) {
        // One search both finds the match and reserves the place for a new frame; the null pointer
        // put in is replaced just below. Two frames of the other layout with equal keys therefore
        // end up as one.
        auto [at, added] = frames.try_emplace(KeyOf(*frame), nullptr);
        TPanelFrameLayout* match = at->second;
        if (added) {
            match = at->second = &AddFrameLayout();
            match->CopySettingsFrom(*frame);
        } else if (frame->ActivePanelCount() > 0) {
            auto [entry, made] = kinds.try_emplace(match);
            std::unordered_map<std::string, int>& known = entry->second;
            // Kinds are compared in capitals, and emplace keeps the first position if a kind
            // occurs twice.
            if (made)
                for (int i = 0; i < match->ActivePanelCount(); ++i)
                    known.emplace(UpperCaseAscii(match->ActivePanelKind(i)), i);
            for (int i = 0; i < frame->ActivePanelCount(); ++i) {
                const std::string& kind = frame->ActivePanelKind(i);
                // The count is taken before anything is appended, so it is the position the new
                // pair will get: with pairs at 0 and 1, a new kind is noted as 2.
                auto [slot, fresh] =
                    known.try_emplace(UpperCaseAscii(kind), match->ActivePanelCount());
                // An active panel already named here wins; the other layout only adds kinds that
                // are missing and fills in names that are empty.
                if (fresh)
                    match->AppendActivePanel(kind, frame->ActivePanelName(i));
                else if (match->ActivePanelName(slot->second).empty())
                    match->SetActivePanelNameAt(slot->second, frame->ActivePanelName(i));
            }
        }
        for (int i = 0; i < frame->PanelCount(); ++i) {
            const TPanelLayout* panel = frame->Panel(i);
            // A known panel gets only the new hotkey and stays in its frame with its other
            // settings. Only unknown panels are copied into the matched or newly added frame.
            if (TPanelLayout* known = panels.Find(panel->PanelName))
                known->PanelHotkey = panel->PanelHotkey;
            else
                (void)panels.FindOrAdd(&match->AddPanel(std::make_unique<TPanelLayout>(*panel)));
        }
    }
    // The other's flag is not asked: the first layout merged into a fresh one gives the
    // placement even when it holds only defaults.
    if (!PlacementSet) {
        Placement = other.Placement;
        PlacementSet = true;
    }
}

// Bars and panels are copied one by one and each frame is made through AddFrameLayout, so the
// copy's frames have the copy as owner and share no item with this layout.
std::unique_ptr<TToolsLayout> TToolsLayout::Clone() const {
    auto copy = std::make_unique<TToolsLayout>();
    for (const auto& bar : bars_) copy->AddBarLayout(std::make_unique<TBarLayout>(*bar));
    for (const auto& frame : frames_) {
        TPanelFrameLayout& f = copy->AddFrameLayout();
        f.CopySettingsFrom(*frame);
        for (int i = 0; i < frame->PanelCount(); ++i)
            f.AddPanel(std::make_unique<TPanelLayout>(*frame->Panel(i)));
    }
    // Placement values without the flag are not carried over; the copy then keeps the defaults and
    // still takes its placement from the first layout merged into it.
    if (PlacementSet) {
        copy->Placement = Placement;
        copy->PlacementSet = true;
    }
    return copy;
}

// Installs a copy, so later changes to this layout do not reach the current one. The copy is
// complete before the old current layout is destroyed, so this also works when called on the
// current layout, though that object is gone afterwards.
void TToolsLayout::MakeCurrent() const { SetCurrentToolsLayout(Clone()); }

}  // namespace qev
