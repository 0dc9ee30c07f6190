/*
 * Carries out panel drops by moving panel records between frame layouts. Both functions take their
 * candidates from MovingPanels and drop those whose permissions, or the shared test for another
 * window, forbid the move. Within one window the record itself changes owner; from another window
 * a copy goes in and the source record stays behind, hidden. An emptied source frame is only
 * reported in sourceEmptied and remains in its layout for the caller to deal with.
 */
#include "gui/model/panels/FrameDrops.h"

#include <memory>

#include "rtl/Rt_Util.h"

namespace qev {

namespace {

// Collects borrowed pointers before anything moves, because TakePanel shrinks the source and an
// index loop over it would then skip panels. The list is empty when onePanel is set and no panel
// has the active name.
std::vector<TPanelLayout*> MovingPanels(const FrameDropSource& source) {
    std::vector<TPanelLayout*> list;
    for (int i = 0; i < source.layout->PanelCount(); ++i) {
        TPanelLayout* p = source.layout->Panel(i);
        if (!source.onePanel || SameTextNoCase(p->PanelName, source.activePanel)) list.push_back(p);
    }
    return list;
}

}  // namespace

FrameDropResult DockPanelsInLayout(TToolsLayout& target, const FrameDropSource& source,
                                   std::int32_t site, const TLayoutRect& drop,
                                   const SharedPanelTest& shared) {
    FrameDropResult result;
    if (!source.layout) return result;
    const std::vector<TPanelLayout*> moving = MovingPanels(source);
    std::vector<TPanelLayout*> movable;
    // An unset shared test counts as a refusal, so nothing moves from another window without one.
    for (TPanelLayout* p : moving)
        if (PanelCanDockAtSite(*p, site) && (source.sameWindow || (shared && shared(p->PanelName))))
            movable.push_back(p);
    // A drop that moves nothing leaves no empty frame layout behind.
    if (movable.empty()) return result;

    auto made = std::make_unique<TPanelFrameLayout>();
    made->CopySettingsFrom(*source.layout);
    // This has to follow CopySettingsFrom, since it replaces the floating size that came with the
    // dragged frame's settings.
    if (source.onePanel) {
        made->FrameFloatWidth = movable.front()->PanelFloatWidth;
        made->FrameFloatHeight = movable.front()->PanelFloatHeight;
    }
    // A site outside the known range, such as -1 or 7, ends up floating.
    made->FrameDockSite = site >= dsLeft && site <= dsNone ? site : dsNone;
    if (made->FrameDockSite == dsNone) {
        made->FrameFloatLeft = drop.left;
        made->FrameFloatTop = drop.top;
        made->FrameState = fsFloating;
    } else {
        made->FrameState = fsDocked;
    }
    for (TPanelLayout* p : movable) {
        result.moved = p->PanelName;
        if (source.sameWindow) {
            made->AddPanel(source.layout->TakePanel(p));
        } else {
            // The copy is made before the source is hidden, so it keeps the panel's visibility.
            // Removing the target's own record of that name first keeps the panel from appearing
            // twice in the target.
            auto copy = std::make_unique<TPanelLayout>(*p);
            target.RemovePanel(p->PanelName);
            made->AddPanel(std::move(copy));
            p->PanelVisible = false;
        }
    }
    result.sourceEmptied = source.sameWindow && source.layout->PanelCount() == 0;
    // The frame joins the target only after the loop, so the RemovePanel calls there cannot reach
    // panels already gathered in it.
    result.created = &target.AddFrameLayout(std::move(made));
    return result;
}

FrameDropResult InsertPanelsAtTab(TToolsLayout& target, TPanelFrameLayout& targetFrame,
                                  const std::vector<std::string>& pages, int index,
                                  const FrameDropSource& source, bool sameFrame,
                                  const SharedPanelTest& shared) {
    FrameDropResult result;
    // A whole frame dropped onto its own tab strip stays as it is.
    if (!source.layout || (sameFrame && (index == -1 || !source.onePanel))) return result;
    // The place is kept as a page name because positions shift as panels join. With pages A, B and
    // index 1, moving X and then Y puts each before B, giving A, X, Y, B.
    const std::string before = index >= 0 && index < static_cast<int>(pages.size())
                                   ? pages[static_cast<std::size_t>(index)]
                                   : std::string();
    for (TPanelLayout* p : MovingPanels(source)) {
        if (!PanelCanDockAtSite(*p, targetFrame.FrameDockSite)) continue;
        if (sameFrame) {
            if (SameTextNoCase(p->PanelName, before)) break;  // in front of itself: no move
            result.moved = p->PanelName;
            targetFrame.MovePanelBefore(p, before);
            break;
        }
        if (source.sameWindow) {
            result.moved = p->PanelName;
            targetFrame.InsertPanelLayout(source.layout->TakePanel(p), before);
            continue;
        }
        if (!shared || !shared(p->PanelName)) continue;
        result.moved = p->PanelName;
        // A panel the target frame already holds keeps its record and place. It becomes visible if
        // either record was, so a hidden source does not hide it.
        if (TPanelLayout* known = targetFrame.PanelByName(p->PanelName)) {
            known->PanelVisible = known->PanelVisible || p->PanelVisible;
        } else {
            auto copy = std::make_unique<TPanelLayout>(*p);
            target.RemovePanel(p->PanelName);
            targetFrame.InsertPanelLayout(std::move(copy), before);
        }
        p->PanelVisible = false;
    }
    // A move within the same frame only reorders panels, so it cannot empty the source.
    result.sourceEmptied = source.sameWindow && !sameFrame && source.layout->PanelCount() == 0;
    return result;
}

}  // namespace qev
