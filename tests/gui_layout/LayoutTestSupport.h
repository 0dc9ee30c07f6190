// Comparing layouts field by field, for the layout tests.
#pragma once

#include <gtest/gtest.h>

#include "gui/model/layout/ToolsLayout.h"

namespace qevtest {

// Equal in every field except the placement flag.
inline ::testing::AssertionResult SameLayout(const qev::TToolsLayout& a,
                                             const qev::TToolsLayout& b) {
    // The checks stop at the first difference, so a failure message names one place and later
    // differences stay unreported.
    if (!(a.Placement == b.Placement)) return ::testing::AssertionFailure() << "placements differ";
    // Comparing the counts first keeps the index loop inside both layouts.
    if (a.BarCount() != b.BarCount()) return ::testing::AssertionFailure() << "bar counts differ";
    for (int i = 0; i < a.BarCount(); ++i)
        if (!(*a.Bar(i) == *b.Bar(i)))
            return ::testing::AssertionFailure() << "bar " << i << " differs";
    if (a.FrameCount() != b.FrameCount())
        return ::testing::AssertionFailure() << "frame counts differ";
    for (int i = 0; i < a.FrameCount(); ++i) {
        const qev::TPanelFrameLayout& f = *a.Frame(i);
        const qev::TPanelFrameLayout& g = *b.Frame(i);
        // Frames are compared by this list of fields, whereas bars and panels use their own
        // operator==. A field added to the frame must be added here too, or a difference in it
        // passes unnoticed. The owner is left out because a copy has another one.
        if (f.FrameState != g.FrameState || f.FrameDockSite != g.FrameDockSite ||
            f.FrameDockedWidth != g.FrameDockedWidth ||
            f.FrameDockedHeight != g.FrameDockedHeight || f.FrameFloatLeft != g.FrameFloatLeft ||
            f.FrameFloatTop != g.FrameFloatTop || f.FrameFloatWidth != g.FrameFloatWidth ||
            f.FrameFloatHeight != g.FrameFloatHeight)
            return ::testing::AssertionFailure() << "frame " << i << " settings differ";
        if (f.PanelCount() != g.PanelCount())
            return ::testing::AssertionFailure() << "frame " << i << " panel counts";
        for (int p = 0; p < f.PanelCount(); ++p)
            if (!(*f.Panel(p) == *g.Panel(p)))
                return ::testing::AssertionFailure()
                       << "frame " << i << " panel " << p << " differs";
        if (f.ActivePanelCount() != g.ActivePanelCount())
            return ::testing::AssertionFailure() << "frame " << i << " active-panel counts";
        // Entries are compared by position, so the same pairs in another order count as different.
        for (int p = 0; p < f.ActivePanelCount(); ++p)
            if (f.ActivePanelKind(p) != g.ActivePanelKind(p) ||
                f.ActivePanelName(p) != g.ActivePanelName(p))
                return ::testing::AssertionFailure()
                       << "frame " << i << " active panel " << p << " differs";
    }
    return ::testing::AssertionSuccess();
}

// Names of the panels of a frame, joined by ",".
inline std::string PanelNames(const qev::TPanelFrameLayout& f) {
    std::string s;
    // The comma goes before every name but the first: "A" and "B" give "A,B", and a frame without
    // panels gives an empty string.
    for (int i = 0; i < f.PanelCount(); ++i) s += (i ? "," : "") + f.Panel(i)->PanelName;
    return s;
}

}  // namespace qevtest
