/*
 * Turns a key press into the launcher bound to it for the current window's kind, and runs that
 * launcher. The two Handle methods build a shift mask and call FindHotkey, which stores the match
 * as an ID and a sequence number. ExecuteFoundHotkey then resolves that pair through the registry
 * again and runs the launcher only if both still fit. The stored pair is the only state kept
 * between calls, so a lookup and its execution may also be requested separately.
 */
#include "gui/model/services/HotkeyService.h"

#include "gui/model/layout/ToolsLayout.h"
#include "host/registry/InstalledServers.h"
#include "host/registry/ServerWindowKind.h"
#include "host/resources/ProcessLauncher.h"
#include "host/resources/ProcessLauncherTree.h"
#include "host/resources/ResourceRegistry.h"
#include "host/resources/ResourceStore.h"
#include "host/shortcuts/HotkeyStrings.h"

#include <utility>
#include <vector>

namespace qev {
namespace {

// A bar without an entry in the layout counts as inactive, so its shortcuts and pop-up keys are
// skipped.
bool BarActive(const TToolsLayout& layout, const std::string& name) {
    const TBarLayout* bar = layout.BarLayoutByName(name);
    return bar && bar->BarActive;
}

}  // namespace

HotkeyService::HotkeyService(TInstalledServers& servers, std::function<int()> keyboardShift)
    : servers_(servers), keyboardShift_(std::move(keyboardShift)) {}

bool HotkeyService::FindHotkey(HotkeyWindow* window, int key, bool alt, bool shift, bool ctrl) {
    return FindHotkey(window, key, (shift ? ssShift : 0) | (alt ? ssAlt : 0) | (ctrl ? ssCtrl : 0));
}

bool HotkeyService::FindHotkey(HotkeyWindow* window, int key, int shiftMask) {
    if (!window || key == 16 || key == 17 || key == 18) return false;
    // Cleared before the kind is looked up, so an unknown kind also forgets the earlier match.
    foundId_.clear();
    foundSequence_ = 0;
    TServerWindowKind* kind = servers_.FindWindowKind(window->CurrentWindowKind());
    if (!kind) return false;
    std::vector<std::pair<std::string, TPLTree*>> trees;
    kind->GetBarTrees(trees);
    const TToolsLayout& layout = window->ToolsLayoutOfWindow();
    TProcessLauncher* found = nullptr;
    for (const auto& [id, tree] : trees) {
        if (!BarActive(layout, id)) continue;
        if ((found = tree->FindLauncherByShortcut(key, shiftMask))) break;
    }
    if (!found) found = kind->GetCustomTree()->FindLauncherByShortcut(key, shiftMask);
    if (!found) {
        // The result is dropped on purpose of the return value: false means no launcher to run,
        // even if a menu was opened and closed here.
        PopupForKey(*window, key, shiftMask);
        return false;
    }
    foundId_ = found->ID();
    foundSequence_ = found->Sequence();
    return true;
}

// Reached only after both launcher lookups fail, so a launcher's shortcut wins over a pop-up key.
// The first active bar with a match opens its menu; the custom tree is not searched.
bool HotkeyService::PopupForKey(HotkeyWindow& window, int key, int shift) {
    TServerWindowKind* kind = servers_.FindWindowKind(window.CurrentWindowKind());
    if (!kind) return false;
    std::vector<std::pair<std::string, TPLTree*>> trees;
    kind->GetBarTrees(trees);
    const TToolsLayout& layout = window.ToolsLayoutOfWindow();
    for (const auto& [id, tree] : trees) {
        if (!BarActive(layout, id)) continue;
        if (TPLTree* sub = tree->FindSubtreeByPopupKey(key, shift)) {
            window.PopupTree(*sub);
            return true;
        }
    }
    return false;
}

TProcessLauncher* HotkeyService::FoundLauncher() const {
    if (foundId_.empty()) return nullptr;
    TProcessLauncher* l = servers_.Resources().Registry().FindLauncher(foundId_);
    // Another launcher under the same name is not the one that was found.
    return l && l->Sequence() == foundSequence_ ? l : nullptr;
}

void HotkeyService::ExecuteFoundHotkey(IInterface* view) {
    if (TProcessLauncher* l = FoundLauncher()) l->Execute(view);
}

bool HotkeyService::HandleHotkey(HotkeyWindow* window, IInterface* view, std::int32_t key) {
    const int shift = keyboardShift_ ? keyboardShift_() : 0;
    // Only the low 16 bits are the key, so 0x10041 is looked up as 0x41.
    if (!FindHotkey(window, key & 0xFFFF, shift)) return false;
    ExecuteFoundHotkey(view);
    return true;
}

bool HotkeyService::HandleKeyMessage(HotkeyWindow* window, IInterface* view,
                                     const KeyMessage* message) {
    if (!message || (message->msg != kKeyDownMessage && message->msg != kSysKeyDownMessage))
        return false;
    // Alt is masked out of the keyboard state and taken from the message instead: a state of 3
    // (Shift and Alt) with bit 29 clear gives 1, Shift alone.
    int shift = (keyboardShift_ ? keyboardShift_() : 0) & (ssShift | ssCtrl);
    if (message->lParam & (std::intptr_t(1) << 29)) shift |= ssAlt;
    if (!FindHotkey(window, static_cast<int>(message->wParam & 0xFFFF), shift)) return false;
    ExecuteFoundHotkey(view);
    return true;
}

}  // namespace qev
