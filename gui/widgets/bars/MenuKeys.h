// The drop-downs of a bar as one menu bar, by keyboard and by mouse.
//
// Keys reach this only after the window's own shortcut lookup has answered no:
// - Alt with an access key opens the main menu's drop-down whose caption has that key;
// - F10, and Alt pressed and let go with nothing else in between, select the main menu: its
//   first drop-down is highlighted and no drop-down is open. While selected, Left and Right move
//   the highlight, Down, Up, Return and Space open the highlighted drop-down, a letter opens the
//   drop-down of that access key, and Escape, F10 or Alt leave the menu bar;
// - in an open drop-down, Left and Right move to the neighbouring drop-down of the same bar (Right
//   on an entry with a sub-menu opens the sub-menu instead, Left in a sub-menu closes it), Up and
//   Down move within, Return chooses, and Escape closes one level: a sub-menu, then the drop-down
//   (the menu bar stays selected), then the selection.
// With one drop-down open, the pointer moving onto another drop-down button of the same bar
// opens that one instead.
#pragma once

#include "gui/model/bars/BarTypes.h"

#include <QObject>
#include <QPointer>

class QKeyEvent;

namespace qev::bars {

class Bar;
class BarHost;

class MenuKeys final : public QObject {
    Q_OBJECT
public:
    explicit MenuKeys(BarHost& host);
    ~MenuKeys() override;

    // A key press the window's shortcut lookup did not take. true when it was used here.
    bool KeyPressed(const QKeyEvent& event);
    // A key release reaching the window: Alt let go alone selects the main menu.
    bool KeyReleased(const QKeyEvent& event);
    // The window lost activation, or something else took the user's attention.
    void Cancel();

    // Opens the drop-down of a sub-item's link and follows the user from drop-down to drop-down
    // of its bar; returns when the last one has closed (a chosen entry has then been clicked).
    // byKeyboard: the first entry of each drop-down is highlighted.
    void Track(LinkId link, bool byKeyboard);

    // The main menu is selected from the keyboard (no drop-down open): the highlighted link.
    [[nodiscard]] LinkId Selected() const { return selected_; }
    // Is a drop-down open now?
    [[nodiscard]] bool Tracking() const { return tracking_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] Bar* MainMenu() const;
    // The drop-down links of a bar whose buttons show, in bar order.
    [[nodiscard]] std::vector<LinkId> DropDownsOf(const Bar& bar) const;
    [[nodiscard]] std::vector<LinkId> DropDownsBeside(LinkId link) const;
    // The main menu's drop-down with that access key, 0 when none.
    [[nodiscard]] LinkId ByAccessKey(QChar key) const;
    void Select(LinkId link);
    void Unselect();
    bool SelectedKey(const QKeyEvent& event);
    void Highlight(LinkId link, bool on);

    BarHost& host_;
    LinkId selected_ = 0;
    bool altAlone_ = false;
    bool tracking_ = false;
    bool filtering_ = false;
};

}  // namespace qev::bars
