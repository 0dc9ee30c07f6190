// The tools layout of one document window: its placement, its panel frames with their panels,
// and its bars. Each window owns one; one program-wide current layout is the base of new
// windows and what is saved for the user. Layout files are merged into one at start-up.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/model/layout/LayoutItems.h"
#include "gui/model/layout/PanelFrameLayout.h"

namespace qev {

class TToolsLayout {
public:
    TToolsLayout() = default;
    TToolsLayout(const TToolsLayout&) = delete;
    TToolsLayout& operator=(const TToolsLayout&) = delete;

    // Frames and bars, in order; owned.
    [[nodiscard]] int FrameCount() const { return static_cast<int>(frames_.size()); }
    [[nodiscard]] TPanelFrameLayout* Frame(int index) const;
    [[nodiscard]] int BarCount() const { return static_cast<int>(bars_.size()); }
    [[nodiscard]] TBarLayout* Bar(int index) const;
    TBarLayout& AddBarLayout(std::unique_ptr<TBarLayout> bar);
    // A frame made elsewhere joins this layout (it learns its owner).
    TPanelFrameLayout& AddFrameLayout(std::unique_ptr<TPanelFrameLayout> frame);
    // A new default frame, appended.
    TPanelFrameLayout& AddFrameLayout();
    // The frame leaves and is freed; a frame not in this layout is ignored.
    void RemoveFrameLayout(const TPanelFrameLayout* frame);

    // The first bar layout of that name (ignoring case), or nullptr.
    [[nodiscard]] TBarLayout* BarLayoutByName(const std::string& name) const;
    // BarLayoutByName, else a new default bar layout of that name, appended.
    TBarLayout& FindOrAddBarLayout(const std::string& name);
    // The first frame whose panels hold that name, or nullptr.
    [[nodiscard]] TPanelFrameLayout* FrameLayoutOfPanel(const std::string& name) const;
    [[nodiscard]] TPanelLayout* PanelLayoutByName(const std::string& name) const;
    // A new default frame holding one invisible panel of that name, appended.
    TPanelFrameLayout& AddFrameForPanel(const std::string& name);
    // The first frame that is not floating and sits at Left gets a new invisible panel of that
    // name at its end; nullptr when no frame qualifies.
    TPanelFrameLayout* AddPanelToFreeDockedFrame(const std::string& name);
    // The frame that holds the panel drops and frees it.
    void RemovePanel(const std::string& name);

    // Merges other into this layout: bars by name (only their hotkey follows), frames matched by
    // state and site (or floating rectangle), panels by name anywhere (only their hotkey
    // follows), and the placement when this layout has none yet.
    void Merge(const TToolsLayout& other);
    // The first frame here with the same state and, when not floating, the same site; when
    // floating, the same floating position and size.
    [[nodiscard]] TPanelFrameLayout* MatchingFrame(const TPanelFrameLayout& frame) const;
    [[nodiscard]] std::unique_ptr<TToolsLayout> Clone() const;
    // The program-wide current layout becomes a clone of this one.
    void MakeCurrent() const;

    TFormLayout Placement;
    // Set by merging (never by reading a file).
    bool PlacementSet = false;

private:
    std::vector<std::unique_ptr<TPanelFrameLayout>> frames_;
    std::vector<std::unique_ptr<TBarLayout>> bars_;
};

// The program-wide current layout, nullptr until the first window opens. Borrowed.
[[nodiscard]] TToolsLayout* CurrentToolsLayout();
// Replaces (frees) the current layout; nullptr releases it.
void SetCurrentToolsLayout(std::unique_ptr<TToolsLayout> layout);

}  // namespace qev
