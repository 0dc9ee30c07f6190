// The widgets of one window's bar manager: the four dock sites, the bar windows and the menus,
// kept in step with the model. It is the only code that creates bar widgets; it turns the
// user's gestures on them into model calls (clicks, the toolbar menu, and while customising the
// drags, drops and the item menu).
#pragma once

#include "gui/model/bars/BarManager.h"
#include "gui/model/bars/Customizer.h"

#include <QFont>
#include <QMargins>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRect>

#include <functional>
#include <map>
#include <vector>

class QWidget;

namespace qev::bars {

class BarControl;
class BarItem;
class DockControl;
class MenuKeys;
class PopupMenu;

// What a bar host asks of the window it serves; an empty member: the window has none.
struct BarHostHooks {
    // The open customisation window, or nullptr. A customising drop onto it counts as a drop
    // away from every bar.
    std::function<QWidget*()> customizationWindow;
    // F1 on a highlighted menu entry or over a bar button: gets the item and answers whether it
    // consumed the key.
    std::function<bool(BarItem&)> commandHelp;
};

class BarHost final : public QObject {
    Q_OBJECT
public:
    // window: the window the dock sites and bar windows belong to. Both must outlive the host.
    BarHost(BarManager& manager, QWidget& window, BarHostHooks hooks = {});
    ~BarHost() override;

    [[nodiscard]] BarManager& Manager() const { return manager_; }
    [[nodiscard]] QWidget* Window() const { return window_.data(); }
    [[nodiscard]] Customizer& Customizing() { return customizer_; }
    // Help on the item's command through the window's hook; false when it did not consume F1.
    bool RunCommandHelp(BarItem& item) const;
    // The drop-downs by keyboard and the switching between them.
    [[nodiscard]] MenuKeys& Menus() const { return *menuKeys_; }

    // Area of the window (client coordinates) the dock sites line; the whole client area unless
    // set (the window keeps its status bars below it).
    void SetDockArea(const QRect& area);
    // The dock area (client coordinates).
    [[nodiscard]] QRect DockArea() const;
    // Room kept free on the centre side of each dock site (the window's dock splitters): the top
    // and bottom gaps run across the whole dock area, the left and right sites stand between
    // them. Used from the next layout on.
    void SetSplitterGaps(const QMargins& gaps) { gaps_ = gaps; }
    [[nodiscard]] QMargins SplitterGaps() const { return gaps_; }
    // The part of the dock area between the four dock sites and their gaps.
    [[nodiscard]] QRect CentralRect() const;
    [[nodiscard]] DockControl* Dock(DockingStyle style) const;
    // nullptr while the bar has no window (hidden docked bars have none).
    [[nodiscard]] BarControl* ControlOf(BarId bar) const;
    // The control that shows a link on a bar, or nullptr.
    [[nodiscard]] QWidget* ControlOfLink(LinkId link) const;
    // Is the widget (or one of its parents) a bar window or dock site of this host?
    enum class Role { None, BarWindow, DockSite };
    [[nodiscard]] Role RoleOf(const QWidget* widget) const;

    // Brings the widgets in line with the model now (otherwise this happens once the event loop
    // runs after a change).
    void Sync();
    // Places the dock sites and the bars in them again, keeping the bar windows as they are.
    void LayoutDocks();
    // Does the bar take a row of its own at the side (the main menu, frame bars)?
    [[nodiscard]] bool TakesWholeRow(const Bar& bar, DockingStyle side) const;

    // The bars' own font, used by every bar window and menu of the host instead of the
    // application's.
    void SetBarFont(const QFont& font);
    [[nodiscard]] const QFont& BarFont() const { return font_; }

    // Images of items by index (the window's shared image list).
    void SetImageSource(std::function<QPixmap(int)> source) { images_ = std::move(source); }
    [[nodiscard]] QPixmap Image(int index) const {
        return images_ && index >= 0 ? images_(index) : QPixmap();
    }

    // Sets a bar window's bounds (screen coordinates for a floating bar, dock-site coordinates
    // for a docked one). A floating bar keeps them as its floating rectangle; a docked one until
    // the dock site lays out again. false when the bar has no window.
    bool SetBarBounds(BarId bar, const QRect& bounds);

    // Shows a pop-up menu at a screen point; returns after it has closed, with the chosen link
    // (whose item has then been clicked), or 0. An empty menu is not shown.
    LinkId Popup(PopupMenu& menu, QPoint screen);
    // Drags an item as if from the customisation window (blocking until the drop). grabber: a
    // visible widget that holds the mouse meanwhile.
    DropOutcome DragItem(ItemId item, QWidget& grabber, QPoint start);

    // The manager's toolbar menu on bars and dock sites (bar 0 for a dock site): fill the menu.
    // The items it makes stay the filler's.
    std::function<void(Bar* bar, PopupMenu& menu)> onShowToolbarsPopup;

    // Gestures, called by the bar widgets.
    void ClickLink(LinkId link);
    void OpenDropDown(LinkId link, QWidget& button);
    void BeginCustomizeDrag(LinkId link, QWidget& from, QPoint screen);
    void ShowCustomizeMenu(LinkId link, QPoint screen);
    void ShowToolbarsMenu(BarId bar, QPoint screen);
    // The button went down on a bar's grip or caption at a screen point: the bar follows the
    // pointer until it is released. Starts once the event that asked has returned, since the
    // bar's window may be replaced while the bar moves.
    void BeginBarDrag(BarId bar, QPoint screen);

    // A customising drop target under a screen point: nullptr links means away from every bar.
    struct DropTarget {
        BarControl* control = nullptr;
        ItemLinks* links = nullptr;
        int index = 0;
        LinkId linkUnder = 0;
    };
    [[nodiscard]] DropTarget TargetAt(QPoint screen) const;
    // The customising drop-downs open now, outermost first.
    [[nodiscard]] std::vector<BarControl*> OpenDropDowns() const;
    void OpenCustomizeDropDown(LinkId link);
    void CloseCustomizeDropDowns(size_t keep = 0);

signals:
    // The dock sites changed size or place: the window lays out its centre again.
    void DocksChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class BarDrag;
    void ScheduleSync();
    DropOutcome RunDrag(LinkId link, ItemId item, QWidget& from, QPoint start);

    BarManager& manager_;
    QPointer<QWidget> window_;
    BarHostHooks hooks_;
    Customizer customizer_;
    MenuKeys* menuKeys_ = nullptr;  // a child of the host
    std::map<DockingStyle, QPointer<DockControl>> docks_;
    std::map<BarId, QPointer<BarControl>> controls_;
    std::vector<QPointer<BarControl>> dropDowns_;
    std::function<QPixmap(int)> images_;
    QRect dockArea_;
    QMargins gaps_;
    QFont font_;
    bool dockAreaSet_ = false;
    bool syncPosted_ = false;
    bool dragging_ = false;
    // While a bar is dragged, the drag brings the widgets in line itself.
    bool barDragging_ = false, barDragPending_ = false;
};

}  // namespace qev::bars
