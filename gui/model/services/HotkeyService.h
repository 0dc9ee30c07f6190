// Shortcut keys of the active document window. A key is looked up in this order:
//   1. every bar tree of the window's kind whose bar is active in the window's tools layout
//      (menus, tool bars and shortcut tables alike), in the kind's bar order;
//   2. the kind's custom tree;
//   3. the pop-up keys of drop-downs: a sub-tree whose Popup text is the key's shortcut text
//      opens as a pop-up menu (and the lookup still finds nothing).
// The launcher found last is remembered by name, so it is never run after it has gone.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "rtl/abi/AbiTypes.h"

namespace qev {

class TInstalledServers;
class TPLTree;
class TProcessLauncher;
class TToolsLayout;

// The active document window as the lookup needs it.
class HotkeyWindow {
public:
    virtual ~HotkeyWindow() = default;
    // The window kind of the current document, "DefaultEditor" when the window shows none.
    [[nodiscard]] virtual std::string CurrentWindowKind() = 0;
    [[nodiscard]] virtual TToolsLayout& ToolsLayoutOfWindow() = 0;
    // Shows the tree as a pop-up menu at the cursor; returns when it has closed.
    virtual void PopupTree(TPLTree& tree) = 0;
};

class HotkeyService {
public:
    // servers: the kinds and, through them, the resources; must outlive the service.
    // keyboardShift: Shift 1, Alt 2, Ctrl 4 of the keyboard right now.
    HotkeyService(TInstalledServers& servers, std::function<int()> keyboardShift);

    // The lookup. Without a window, and for Shift, Control or Alt alone (16, 17, 18), false and
    // the found launcher stays; otherwise the found launcher is replaced by the result.
    bool FindHotkey(HotkeyWindow* window, int key, bool alt, bool shift, bool ctrl);
    bool FindHotkey(HotkeyWindow* window, int key, int shiftMask);
    // Runs the launcher found last (if it still exists) with view and no extra parameters.
    void ExecuteFoundHotkey(IInterface* view);
    // The key (16 bits) with the keyboard's shift state: looked up and, when found, run.
    bool HandleHotkey(HotkeyWindow* window, IInterface* view, std::int32_t key);
    // Key-down and system-key-down only (anything else, and nullptr, false): Shift and Ctrl from
    // the keyboard, Alt from bit 29 of the key data. The message's result is left alone.
    bool HandleKeyMessage(HotkeyWindow* window, IInterface* view, const KeyMessage* message);

    // The launcher found last, nullptr when none or when it has gone.
    [[nodiscard]] TProcessLauncher* FoundLauncher() const;

private:
    bool PopupForKey(HotkeyWindow& window, int key, int shift);

    TInstalledServers& servers_;
    std::function<int()> keyboardShift_;
    std::string foundId_;
    std::uint64_t foundSequence_ = 0;
};

}  // namespace qev
