// The taskbar-list operations (HrInit, AddTab, DeleteTab, ActivateTab, SetActiveAlt) over this
// window system, where every top-level window without a transient parent has its own taskbar
// entry. On X11, AddTab and DeleteTab clear and set the window's skip-taskbar state and
// ActivateTab asks for the user's attention on an inactive window (ClearAttention takes that
// back once the window is active); HrInit and SetActiveAlt have nothing to act on. Elsewhere
// every operation does nothing. Each operation answers 0 (success), so callers never check, and
// is recorded in call order.
#pragma once

#include <QPointer>
#include <QWindow>

#include <cstdint>
#include <string>
#include <vector>

namespace qev {

struct TaskBarCall {
    std::string operation;
    QPointer<QWindow> window;
};

class TaskBarList {
public:
    // applyHints: act on the window system (the program's list); false records only.
    explicit TaskBarList(bool applyHints = true) : applyHints_(applyHints) {}

    std::int32_t HrInit();
    std::int32_t AddTab(QWindow* window);
    std::int32_t DeleteTab(QWindow* window);
    std::int32_t ActivateTab(QWindow* window);
    std::int32_t SetActiveAlt(QWindow* window);
    // Not an operation of the list: ends an attention request ActivateTab made.
    void ClearAttention(QWindow* window);

    [[nodiscard]] const std::vector<TaskBarCall>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

private:
    void Record(const char* operation, QWindow* window);

    bool applyHints_;
    std::vector<TaskBarCall> calls_;
};

// The program's list (acts on the window system). Lives until the program ends.
[[nodiscard]] TaskBarList& ProgramTaskBarList();

}  // namespace qev
