// The base of the host's document windows. There is no main window: each such window is a
// top-level window of its own, without owner, with its own taskbar entry, and any of them may
// close first (the window manager moves the main-window role on).
//
// While a modal dialog is up the windows are modal-blocked. A blocked window that is activated
// (the user clicks it or its taskbar entry) posts itself a z-order repair: it comes up, the modal
// dialog above it, so no window of the program stays above an application-modal dialog; then it
// posts itself a taskbar refresh (AddTab, ActivateTab). On X11 the toolkit hands the focus of a
// blocked window straight to the dialog, so the arrival of the focus is watched below it.
//
// While any such window lives, dialogs and modal windows shown without a parent are made
// transient for the window they belong to (the one shown or activated last), so the window system
// keeps them above it and gives them no taskbar entry of their own.
#pragma once

#include <QWidget>

namespace qev {

class TaskBarList;

class TTaskBarForm : public QWidget {
    Q_OBJECT
public:
    // taskBar: borrowed, outlives the window; nullptr: the program's list.
    explicit TTaskBarForm(TaskBarList* taskBar = nullptr);
    ~TTaskBarForm() override;

    // False while a z-order repair runs; otherwise true while a modal dialog is up or the window
    // is disabled.
    [[nodiscard]] virtual bool IsModalBlocked() const;
    // The repair itself (normally posted): see above. Nothing without a modal dialog.
    void RepairZOrder();
    [[nodiscard]] TaskBarList& TaskBar() const { return *taskBar_; }

    // The window of this kind that was shown or activated last, nullptr when none lives.
    [[nodiscard]] static TTaskBarForm* LastActivated();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class TaskBarHook;
    void PostRepair();
    void RefreshTaskBar();

    TaskBarList* taskBar_;
    bool repairPosted_ = false;
    bool attention_ = false;
};

// The number of z-order repairs running (program-wide).
[[nodiscard]] int ZOrderRepairDepth();

}  // namespace qev
