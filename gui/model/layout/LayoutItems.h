// The leaves of a tools layout: the window placement, one panel placed in a frame and one bar.
// Plain values; the containers own them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qev {

// Dock sites as layouts, dock targets and drop results number them.
enum TDockSite : std::int32_t { dsLeft = 0, dsTop = 1, dsRight = 2, dsBottom = 3, dsNone = 4 };
// Panel-frame states.
enum TFrameState : std::int32_t { fsDocked = 0, fsFloating = 1, fsUnpinned = 2 };
// Bar states.
enum TBarState : std::int32_t { bsDocked = 0, bsFloating = 1 };

// Docking styles of the bar layer: none 0, left 1, top 2, right 3, bottom 4.
[[nodiscard]] std::int32_t DockSiteToDockingStyle(std::int32_t site);
[[nodiscard]] std::int32_t DockingStyleToDockSite(std::int32_t style);

// A rectangle in screen coordinates; right and bottom exclusive.
struct TLayoutRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const TLayoutRect&, const TLayoutRect&) = default;
};

// The longest name or shortcut text a layout keeps (bytes, cut at a character boundary).
inline constexpr std::size_t kLayoutTextLimit = 255;
[[nodiscard]] std::string CutLayoutText(const std::string& text);

// Window placement: the normal (restored) rectangle of the window and whether it is maximized.
struct TFormLayout {
    bool FormMaximized = true;
    std::int32_t FormMaximizedLeft = -1;
    std::int32_t FormMaximizedTop = -1;
    std::int32_t FormNormalLeft = 20;
    std::int32_t FormNormalTop = 20;
    std::int32_t FormNormalRight = 1000;
    std::int32_t FormNormalBottom = 850;

    // The normal rectangle moves there, keeping its size.
    void MoveTo(std::int32_t left, std::int32_t top);
    // Placement of a window made from this one: 30 pixels right and down when that still fits
    // the work area of the monitor nearest to the rectangle's top-left corner, else the top-left
    // corner of that work area. workAreas: one per monitor; none means nothing is moved.
    void OffsetForNewWindow(const std::vector<TLayoutRect>& workAreas);

    friend bool operator==(const TFormLayout&, const TFormLayout&) = default;
};

// One panel view placed in a frame.
struct TPanelLayout {
    std::string PanelName;
    bool PanelVisible = true;
    std::int32_t PanelFloatWidth = 400;
    std::int32_t PanelFloatHeight = 400;
    bool CanDockHorizontally = true;  // at Top or Bottom
    bool CanDockVertically = true;    // at Left or Right
    std::string PanelBitmap;          // a path; not cut
    std::string PanelHotkey;          // a shortcut text shown with the name
    bool PanelButtonVisible = true;   // its button on the status bar

    friend bool operator==(const TPanelLayout&, const TPanelLayout&) = default;
};

// Top and Bottom ask the horizontal permission, Left and Right the vertical one; None (and any
// other value) is always allowed.
[[nodiscard]] bool PanelCanDockAtSite(const TPanelLayout& panel, std::int32_t site);

// One tool bar, menu or shortcut table, by the name of its resource tree.
struct TBarLayout {
    std::string BarName;
    std::int32_t BarState = bsDocked;
    std::int32_t BarDockSite = dsTop;
    std::int32_t BarDockRow = 0;
    std::int32_t BarDockOffset = 0;
    std::int32_t BarFloatLeft = 0;
    std::int32_t BarFloatTop = 0;
    std::int32_t BarFloatWidth = 1000;
    bool BarActive = true;
    std::string BarHotkey;

    friend bool operator==(const TBarLayout&, const TBarLayout&) = default;
};

}  // namespace qev
