/*
 * Turns taskbar-list operations into X11 window state flags, logging each operation before acting
 * on it. The log grows until ClearCalls, and its windows are held by QPointer, so an entry reads
 * null once its window is destroyed.
 */
#include "platform/taskbar/TaskBarList.h"

#include "platform/windowsystem/WindowSystem.h"

namespace qev {

namespace {

constexpr const char* kSkipTaskbar = "_NET_WM_STATE_SKIP_TASKBAR";
constexpr const char* kAttention = "_NET_WM_STATE_DEMANDS_ATTENTION";

}  // namespace

void TaskBarList::Record(const char* operation, QWindow* window) {
    calls_.push_back({operation, window});
}

std::int32_t TaskBarList::HrInit() {
    Record("HrInit", nullptr);
    return 0;
}

std::int32_t TaskBarList::AddTab(QWindow* window) {
    Record("AddTab", window);
    if (applyHints_) SetX11WindowState(window, kSkipTaskbar, false);
    return 0;
}

std::int32_t TaskBarList::DeleteTab(QWindow* window) {
    Record("DeleteTab", window);
    if (applyHints_) SetX11WindowState(window, kSkipTaskbar, true);
    return 0;
}

std::int32_t TaskBarList::ActivateTab(QWindow* window) {
    Record("ActivateTab", window);
    // The only operation that tests window itself, because it calls isActive; the others pass null
    // on, and SetX11WindowState answers false to it.
    if (applyHints_ && window && !window->isActive()) SetX11WindowState(window, kAttention, true);
    return 0;
}

std::int32_t TaskBarList::SetActiveAlt(QWindow* window) {
    Record("SetActiveAlt", window);
    return 0;
}

// Leaves no record, so Calls holds list operations only.
void TaskBarList::ClearAttention(QWindow* window) {
    if (applyHints_) SetX11WindowState(window, kAttention, false);
}

TaskBarList& ProgramTaskBarList() {
    static TaskBarList list;
    return list;
}

}  // namespace qev
