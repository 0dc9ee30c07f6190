// The parametric view commands: the run and state handlers of "CustomizeResources",
// "ViewToolsMenu" and "CustomizeStatusBarButtons". Resource launchers name them with parameters
// ("Action", "ObjectKind", "NewTreeKind", "Id", "SetFocus", "Index") to show, hide and retype
// bars, show and hide panels, activate documents, and fill menus that list the tool bars and
// panels ("the N-th tool bar"), so that a menu adapts to what exists. Unknown values count as
// the first of their list; anything missing makes a step do nothing, without a message. The
// state handlers only ask: they never start a server.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/RT_ClientServerInterface.h"

namespace qev {

struct IClientGUIManager;
class TServerWindowKind;

enum class ViewAction { None, Hide, Show, Toggle, ChangeType };
enum class CustomizeObject { None, Tree, Panel, Window };
enum class MenuObject { None, GlobalPanel, LocalPanel, Toolbar };

struct ViewParameters {
    ViewAction action = ViewAction::None;
    int objectKind = 0;    // CustomizeObject or MenuObject
    int newTreeKind = -1;  // a bar type, -1 for "None"
    std::string id;
    bool setFocus = false;
    // 0-based; nothing for a missing, zero, negative or non-numeric "Index".
    std::optional<int> position;
};
// forMenus: the ObjectKind list of ViewToolsMenu and CustomizeStatusBarButtons.
[[nodiscard]] ViewParameters ReadViewParameters(const char* parameters, bool forMenus);

// "&" before the first occurrence of hotkey in caption (ignoring case); caption unchanged when
// it does not occur (or hotkey is empty).
[[nodiscard]] std::string InsertAccelerator(std::string caption, std::string_view hotkey);

// What the commands ask of the window framework beyond the window manager's interfaces.
struct ParametricViewServices {
    // The window manager; nullptr: none (every step does nothing).
    std::function<IClientGUIManager*()> gui;
    // The window kind of the view's document, "DefaultEditor" without a view; nullptr: none.
    std::function<TServerWindowKind*(IInterface* view)> windowKind;
    // The caption of the resource tree of a bar of the kind; nothing when the bar has no tree.
    // Empty: the kind's resources are asked.
    std::function<std::optional<std::string>(TServerWindowKind& kind, const std::string& barId)>
        barCaption;
    // The hotkey of a bar or panel in the program's current tools layout ("" for none).
    std::function<std::string(const std::string& barId)> barHotkey;
    std::function<std::string(const std::string& panel)> panelHotkey;
    // The panel views: global (no document kind) or those of the active document's kind, as
    // (view name, view text).
    std::function<std::vector<std::pair<std::string, std::string>>(bool global)> panelViews;
    // The active window's layout of a panel: its bitmap, and its status-bar button, which
    // toggleButton inverts (false when the window or the layout is missing).
    std::function<std::optional<std::string>(const std::string& panel)> panelBitmap;
    std::function<std::optional<bool>(const std::string& panel)> panelButtonVisible;
    std::function<bool(const std::string& panel)> toggleButton;
    // The documents of the active window: nothing without one.
    std::function<std::optional<int>()> documentCount;
    std::function<int()> activeDocument;
    std::function<std::string(int index)> documentFileName;
    std::function<void(int index)> activateDocument;
};

struct MenuEntry {
    std::string text;  // with its accelerator
    std::string id;    // the bar ID or panel name
};
// The sorted lists behind the menus.
[[nodiscard]] std::vector<MenuEntry> ListToolbars(const ParametricViewServices& s,
                                                  IInterface* view);
[[nodiscard]] std::vector<MenuEntry> ListPanels(const ParametricViewServices& s, bool global,
                                                bool skipHelpView);

struct CommandState {
    Bool32* enabled;
    Bool32* checked;
    Bool32* visible;
    char* caption;  // 1024-byte buffers of the launcher
    char* image;
};

std::int32_t DoCustomizeResources(const ParametricViewServices& s, IInterface* view,
                                  const char* parameters);
void GetCustomizeResourcesState(const ParametricViewServices& s, IInterface* view,
                                const char* parameters, const CommandState& state);
std::int32_t DoViewToolsMenu(const ParametricViewServices& s, IInterface* view,
                             const char* parameters);
void GetViewToolsMenuState(const ParametricViewServices& s, IInterface* view,
                           const char* parameters, const CommandState& state);
std::int32_t DoCustomizeStatusBarButtons(const ParametricViewServices& s, IInterface* view,
                                         const char* parameters);
void GetCustomizeStatusBarButtonsState(const ParametricViewServices& s, IInterface* view,
                                       const char* parameters, const CommandState& state);

}  // namespace qev
