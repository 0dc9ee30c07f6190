#include "gui/model/layout/ToolsLayout.h"

#include <algorithm>

#include "rtl/Rt_Util.h"

namespace qev {

namespace {

std::unique_ptr<TToolsLayout>& CurrentSlot() {
    static std::unique_ptr<TToolsLayout> slot;
    return slot;
}

std::unique_ptr<TPanelLayout> NewInvisiblePanel(const std::string& name) {
    auto panel = std::make_unique<TPanelLayout>();
    panel->PanelName = CutLayoutText(name);
    panel->PanelVisible = false;
    return panel;
}

}  // namespace

TToolsLayout* CurrentToolsLayout() { return CurrentSlot().get(); }

void SetCurrentToolsLayout(std::unique_ptr<TToolsLayout> layout) {
    CurrentSlot() = std::move(layout);
}

TPanelFrameLayout* TToolsLayout::Frame(int index) const {
    return index >= 0 && index < FrameCount() ? frames_[static_cast<std::size_t>(index)].get()
                                              : nullptr;
}

TBarLayout* TToolsLayout::Bar(int index) const {
    return index >= 0 && index < BarCount() ? bars_[static_cast<std::size_t>(index)].get()
                                            : nullptr;
}

TBarLayout& TToolsLayout::AddBarLayout(std::unique_ptr<TBarLayout> bar) {
    bars_.push_back(std::move(bar));
    return *bars_.back();
}

TPanelFrameLayout& TToolsLayout::AddFrameLayout(std::unique_ptr<TPanelFrameLayout> frame) {
    frame->SetOwner(this);
    frames_.push_back(std::move(frame));
    return *frames_.back();
}

TPanelFrameLayout& TToolsLayout::AddFrameLayout() {
    return AddFrameLayout(std::make_unique<TPanelFrameLayout>(this));
}

void TToolsLayout::RemoveFrameLayout(const TPanelFrameLayout* frame) {
    auto it = std::find_if(frames_.begin(), frames_.end(),
                           [frame](const auto& f) { return f.get() == frame; });
    if (it != frames_.end()) frames_.erase(it);
}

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

TPanelLayout* TToolsLayout::PanelLayoutByName(const std::string& name) const {
    TPanelFrameLayout* frame = FrameLayoutOfPanel(name);
    return frame ? frame->PanelByName(name) : nullptr;
}

TPanelFrameLayout& TToolsLayout::AddFrameForPanel(const std::string& name) {
    TPanelFrameLayout& frame = AddFrameLayout();
    frame.AddPanel(NewInvisiblePanel(name));
    return frame;
}

TPanelFrameLayout* TToolsLayout::AddPanelToFreeDockedFrame(const std::string& name) {
    for (const auto& f : frames_)
        if (f->FrameState != fsFloating && f->FrameDockSite == dsLeft) {
            f->AddPanel(NewInvisiblePanel(name));
            return f.get();
        }
    return nullptr;
}

void TToolsLayout::RemovePanel(const std::string& name) {
    if (TPanelFrameLayout* frame = FrameLayoutOfPanel(name)) frame->RemovePanel(name);
}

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
    if (&other == this) return;
    for (const auto& bar : other.bars_) {
        if (TBarLayout* mine = BarLayoutByName(bar->BarName))
            mine->BarHotkey = bar->BarHotkey;
        else
            AddBarLayout(std::make_unique<TBarLayout>(*bar));
    }
    for (const auto& frame : other.frames_) {
        TPanelFrameLayout* match = MatchingFrame(*frame);
        if (match) {
            for (int i = 0; i < frame->ActivePanelCount(); ++i)
                if (match->GetActivePanel(frame->ActivePanelKind(i)).empty())
                    match->SetActivePanel(frame->ActivePanelKind(i), frame->ActivePanelName(i));
        } else {
            match = &AddFrameLayout();
            match->CopySettingsFrom(*frame);
        }
        for (int i = 0; i < frame->PanelCount(); ++i) {
            const TPanelLayout* panel = frame->Panel(i);
            if (TPanelLayout* known = PanelLayoutByName(panel->PanelName))
                known->PanelHotkey = panel->PanelHotkey;
            else
                match->AddPanel(std::make_unique<TPanelLayout>(*panel));
        }
    }
    // The other's flag is not asked: the first layout merged into a fresh one gives the
    // placement even when it holds only defaults.
    if (!PlacementSet) {
        Placement = other.Placement;
        PlacementSet = true;
    }
}

std::unique_ptr<TToolsLayout> TToolsLayout::Clone() const {
    auto copy = std::make_unique<TToolsLayout>();
    for (const auto& bar : bars_) copy->AddBarLayout(std::make_unique<TBarLayout>(*bar));
    for (const auto& frame : frames_) {
        TPanelFrameLayout& f = copy->AddFrameLayout();
        f.CopySettingsFrom(*frame);
        for (int i = 0; i < frame->PanelCount(); ++i)
            f.AddPanel(std::make_unique<TPanelLayout>(*frame->Panel(i)));
    }
    if (PlacementSet) {
        copy->Placement = Placement;
        copy->PlacementSet = true;
    }
    return copy;
}

void TToolsLayout::MakeCurrent() const { SetCurrentToolsLayout(Clone()); }

}  // namespace qev
