/*
 * Keeps a frame's panels in page order and, apart from them, a list of active panel names by
 * editor kind. The frame owns its panels through unique_ptr, so the pointers it hands out are
 * borrowed and last until the panel is removed or its new owner frees it. Taking or removing a
 * panel leaves the active entries alone, so an entry can name a panel that is no longer here.
 * Queries for a document filter the panels through the view source at each call.
 */
#include "gui/model/layout/PanelFrameLayout.h"

#include <algorithm>

#include "gui/model/layout/ToolsLayout.h"
#include "rtl/Rt_Util.h"
#include "rtl/abi/ClientServerInterface.h"

namespace qev {

// A document whose kind is null gets the empty kind, which is a separate entry from
// "DefaultEditor".
std::string EditorKindOf(IServerDocument* document) {
    if (!document) return "DefaultEditor";
    const char* kind = document->GetKind();
    return kind ? kind : "";
}

// The owner also stays as it is. The active entries are replaced, not merged, and may name panels
// this frame does not hold.
void TPanelFrameLayout::CopySettingsFrom(const TPanelFrameLayout& other) {
    FrameState = other.FrameState;
    FrameDockSite = other.FrameDockSite;
    FrameDockedWidth = other.FrameDockedWidth;
    FrameDockedHeight = other.FrameDockedHeight;
    FrameFloatLeft = other.FrameFloatLeft;
    FrameFloatTop = other.FrameFloatTop;
    FrameFloatWidth = other.FrameFloatWidth;
    FrameFloatHeight = other.FrameFloatHeight;
    active_ = other.active_;
}

// An index out of range gives nullptr, which lets PanelByName pass on the -1 of a failed search.
TPanelLayout* TPanelFrameLayout::Panel(int index) const {
    return index >= 0 && index < PanelCount() ? panels_[static_cast<std::size_t>(index)].get()
                                              : nullptr;
}

// With duplicate names the first in page order is found.
int TPanelFrameLayout::IndexOfPanel(const std::string& name) const {
    for (std::size_t i = 0; i < panels_.size(); ++i)
        if (SameTextNoCase(panels_[i]->PanelName, name)) return static_cast<int>(i);
    return -1;
}

TPanelLayout* TPanelFrameLayout::PanelByName(const std::string& name) const {
    return Panel(IndexOfPanel(name));
}

// The returned reference stays good when the list grows, because the vector moves only the
// pointers.
TPanelLayout& TPanelFrameLayout::AddPanel(std::unique_ptr<TPanelLayout> panel) {
    panels_.push_back(std::move(panel));
    return *panels_.back();
}

TPanelLayout& TPanelFrameLayout::InsertPanelLayout(std::unique_ptr<TPanelLayout> panel,
                                                   const std::string& beforeName) {
    const int at = IndexOfPanel(beforeName);
    if (at < 0) return AddPanel(std::move(panel));
    return **panels_.insert(panels_.begin() + at, std::move(panel));
}

std::unique_ptr<TPanelLayout> TPanelFrameLayout::TakePanel(const TPanelLayout* panel) {
    auto it = std::find_if(panels_.begin(), panels_.end(),
                           [panel](const auto& p) { return p.get() == panel; });
    if (it == panels_.end()) return nullptr;
    // Ownership must leave the slot before the erase, which would otherwise free the panel.
    std::unique_ptr<TPanelLayout> taken = std::move(*it);
    panels_.erase(it);
    return taken;
}

void TPanelFrameLayout::RemovePanel(const std::string& name) {
    const int at = IndexOfPanel(name);
    if (at >= 0) panels_.erase(panels_.begin() + at);
}

void TPanelFrameLayout::TakeAllPanels(TPanelFrameLayout& other) {
    // Appending to the list being walked would invalidate the loop, and the clear would then drop
    // the panels.
    if (&other == this) return;
    for (auto& p : other.panels_) panels_.push_back(std::move(p));
    other.panels_.clear();
    // Comes last, since other is freed here. Without an owner it remains as an empty frame.
    if (TToolsLayout* layout = other.Owner()) layout->RemoveFrameLayout(&other);
}

// The target index is found before the panel is taken out, then corrected for the gap. In A B C D,
// moving A before D gives 3, cut to 2, and so B C A D; moving D before B keeps 1 and gives A D B
// C. A panel placed before itself stays where it is.
void TPanelFrameLayout::MovePanelBefore(const TPanelLayout* panel, const std::string& beforeName) {
    auto from = std::find_if(panels_.begin(), panels_.end(),
                             [panel](const auto& p) { return p.get() == panel; });
    if (from == panels_.end()) return;
    const int fromIndex = static_cast<int>(from - panels_.begin());
    int to = IndexOfPanel(beforeName);
    if (to < 0) to = PanelCount();
    if (to > fromIndex) --to;  // moving down: the gap it leaves shifts the rest up
    std::unique_ptr<TPanelLayout> moving = std::move(*from);
    panels_.erase(from);
    panels_.insert(panels_.begin() + to, std::move(moving));
}

std::string TPanelFrameLayout::GetActivePanel(const std::string& kind) const {
    for (const auto& [k, name] : active_)
        if (SameTextNoCase(k, kind)) return name;
    return {};
}

// At most one entry per kind is kept this way, and a replaced entry keeps its index.
void TPanelFrameLayout::SetActivePanel(const std::string& kind, const std::string& name) {
    for (auto& [k, n] : active_)
        if (SameTextNoCase(k, kind)) {
            n = name;
            return;
        }
    active_.emplace_back(kind, name);
}

std::string TPanelFrameLayout::GetActivePanelFor(IServerDocument* document) const {
    return GetActivePanel(EditorKindOf(document));
}

void TPanelFrameLayout::SetActivePanelFor(IServerDocument* document, const std::string& name) {
    SetActivePanel(EditorKindOf(document), name);
}

// The result keeps page order. With visibleOnly a hidden panel is skipped before the source is
// asked about it.
std::vector<TPanelLayout*> TPanelFrameLayout::Applicable(PanelViewSource& views,
                                                         IServerDocument* document,
                                                         bool visibleOnly) const {
    std::vector<TPanelLayout*> result;
    for (const auto& p : panels_)
        if ((!visibleOnly || p->PanelVisible) && views.PanelViewByName(document, p->PanelName))
            result.push_back(p.get());
    return result;
}

int TPanelFrameLayout::ApplicablePanelCount(PanelViewSource& views,
                                            IServerDocument* document) const {
    return static_cast<int>(Applicable(views, document, false).size());
}

// The index counts applicable panels, not pages, so it must not be passed to Panel. Each call
// builds the list again, so a loop over the indexes asks the source about the panels every time
// round.
TPanelLayout* TPanelFrameLayout::ApplicablePanel(PanelViewSource& views, IServerDocument* document,
                                                 int index) const {
    const auto list = Applicable(views, document, false);
    return index >= 0 && index < static_cast<int>(list.size())
               ? list[static_cast<std::size_t>(index)]
               : nullptr;
}

int TPanelFrameLayout::VisibleApplicablePanelCount(PanelViewSource& views,
                                                   IServerDocument* document) const {
    return static_cast<int>(Applicable(views, document, true).size());
}

// Numbered apart from ApplicablePanel: if A is hidden and B is shown, both applicable, index 0 is
// B here and A there.
TPanelLayout* TPanelFrameLayout::VisibleApplicablePanel(PanelViewSource& views,
                                                        IServerDocument* document,
                                                        int index) const {
    const auto list = Applicable(views, document, true);
    return index >= 0 && index < static_cast<int>(list.size())
               ? list[static_cast<std::size_t>(index)]
               : nullptr;
}

TViewComponent* TPanelFrameLayout::PanelViewAt(PanelViewSource& views, IServerDocument* document,
                                               int index) const {
    TPanelLayout* panel = VisibleApplicablePanel(views, document, index);
    return panel ? views.PanelViewByName(document, panel->PanelName) : nullptr;
}

// Panels without a view for this document keep their flag. The list is complete before the first
// flag changes, and it includes panels already hidden.
void TPanelFrameLayout::HidePanelsFor(PanelViewSource& views, IServerDocument* document) {
    for (TPanelLayout* p : Applicable(views, document, false)) p->PanelVisible = false;
}

}  // namespace qev
