// One bar of a bar manager: a toolbar, the main menu, a shortcut table shown while customising,
// or a frame bar that carries a panel frame. Position values are kept exactly as set, so a
// layout captured from a bar and applied again gives the same bar.
#pragma once

#include "gui/model/bars/BarTypes.h"
#include "gui/model/bars/ItemLinks.h"

#include <QPointer>

#include <functional>

namespace qev::bars {

class BarManager;

class Bar {
public:
    Bar(BarManager& manager, BarId id, const QString& name);
    Bar(const Bar&) = delete;
    Bar& operator=(const Bar&) = delete;

    [[nodiscard]] BarId Id() const { return id_; }
    [[nodiscard]] BarManager& Manager() const { return manager_; }
    [[nodiscard]] ItemLinks& Links() { return links_; }
    [[nodiscard]] const ItemLinks& Links() const { return links_; }

    [[nodiscard]] const QString& Name() const { return name_; }
    void SetName(const QString& v);
    [[nodiscard]] const QString& Caption() const { return caption_; }
    void SetCaption(const QString& v);
    // The resource the bar was built from (a tree ID).
    [[nodiscard]] const ItemTag& Tag() const { return tag_; }
    void SetTag(const ItemTag& v) { tag_ = v; }

    [[nodiscard]] bool IsMainMenu() const { return mainMenu_; }
    void SetMainMenu(bool v);
    [[nodiscard]] bool Visible() const { return visible_; }
    // Raises the manager's BarVisibleChanged when the value changes.
    void SetVisible(bool v);

    [[nodiscard]] bool AllowQuickCustomizing() const { return allowQuickCustomizing_; }
    void SetAllowQuickCustomizing(bool v) { allowQuickCustomizing_ = v; }
    [[nodiscard]] bool AllowClose() const { return allowClose_; }
    void SetAllowClose(bool v);
    [[nodiscard]] bool AllowCustomizing() const { return allowCustomizing_; }
    void SetAllowCustomizing(bool v) { allowCustomizing_ = v; }
    [[nodiscard]] bool AllowReset() const { return allowReset_; }
    void SetAllowReset(bool v) { allowReset_ = v; }
    [[nodiscard]] bool BorderNone() const { return borderNone_; }
    void SetBorderNone(bool v);

    // Docking style; the last docked style is kept while floating.
    [[nodiscard]] DockingStyle Docking() const { return docking_; }
    // Raises the manager's BarDockingStyleChanged when the value changes. No docking rule is
    // applied here (layouts set what they hold); BarManager::DockBar is the user's gesture.
    void SetDocking(DockingStyle v);
    [[nodiscard]] DockingStyle DockedDocking() const { return dockedDocking_; }

    // Floating window: screen position of its frame and its client size.
    [[nodiscard]] int FloatLeft() const { return floatLeft_; }
    [[nodiscard]] int FloatTop() const { return floatTop_; }
    [[nodiscard]] int FloatClientWidth() const { return floatClientWidth_; }
    [[nodiscard]] int FloatClientHeight() const { return floatClientHeight_; }
    void SetFloatLeft(int v) { SetInt(floatLeft_, v); }
    void SetFloatTop(int v) { SetInt(floatTop_, v); }
    void SetFloatClientWidth(int v) { SetInt(floatClientWidth_, v); }
    void SetFloatClientHeight(int v) { SetInt(floatClientHeight_, v); }

    // Row within its dock site (rows are ordered by this value) and the offset along the row.
    [[nodiscard]] int Row() const { return row_; }
    void SetRow(int v) { SetInt(row_, v); }
    [[nodiscard]] int DockedLeft() const { return dockedLeft_; }
    [[nodiscard]] int DockedTop() const { return dockedTop_; }
    void SetDockedLeft(int v) { SetInt(dockedLeft_, v); }
    void SetDockedTop(int v) { SetInt(dockedTop_, v); }
    // The offset along the row: docked top for left and right docking, else docked left.
    [[nodiscard]] int DockedOffset() const {
        return IsVerticalDock(dockedDocking_) ? dockedTop_ : dockedLeft_;
    }

    [[nodiscard]] bool OneOnRow() const { return oneOnRow_; }
    void SetOneOnRow(bool v) { SetBool(oneOnRow_, v); }
    [[nodiscard]] bool UseWholeRow() const { return useWholeRow_; }
    void SetUseWholeRow(bool v) { SetBool(useWholeRow_, v); }
    [[nodiscard]] bool UseRestOfRow() const { return useRestOfRow_; }
    void SetUseRestOfRow(bool v) { SetBool(useRestOfRow_, v); }
    [[nodiscard]] bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool v) { SetBool(multiLine_, v); }
    // Sides a user may dock the bar at: bit (1 << style) for styles 1-4.
    [[nodiscard]] int AllowedSides() const { return allowedSides_; }
    void SetAllowedSides(int mask) { allowedSides_ = mask; }
    [[nodiscard]] bool SideAllowed(DockingStyle s) const {
        return !IsDocked(s) || (allowedSides_ & (1 << int(s)));
    }

    // Frame bars carry a panel frame (held weakly) and follow their own rules.
    [[nodiscard]] bool HoldsFrame() const { return holdsFrame_; }
    void SetHoldsFrame(bool v) { SetBool(holdsFrame_, v); }
    [[nodiscard]] QObject* Frame() const { return frame_.data(); }
    void SetFrame(QObject* frame) { frame_ = frame; }

    // A frame bar's size for a docking style: the width serves floating, left and right, the
    // height floating, top and bottom. Answered by the frame.
    std::function<void(DockingStyle, int& width, int& height)> onGetFrameSize;
    // The system close of the bar window: handled = true stops the bar's own close.
    std::function<void(bool& handled)> onCloseQuery;
    // The bar window was activated (true) or deactivated.
    std::function<void(bool active)> onActivate;

    // Size of a frame bar for a docking style; false for ordinary bars or without a size hook.
    [[nodiscard]] bool FrameSizeFor(DockingStyle style, int& width, int& height) const;
    // The close request of the bar window: true when the owner handled it (the bar stays);
    // otherwise the bar is hidden when it may close.
    bool RequestClose();

private:
    void SetInt(int& f, int v);
    void SetBool(bool& f, bool v);

    BarManager& manager_;
    BarId id_;
    ItemLinks links_;
    QString name_, caption_;
    ItemTag tag_;
    bool mainMenu_ = false, visible_ = false;
    bool allowQuickCustomizing_ = true, allowClose_ = true, allowCustomizing_ = true,
         allowReset_ = true;
    bool borderNone_ = false;
    DockingStyle docking_ = DockingStyle::Top, dockedDocking_ = DockingStyle::Top;
    int floatLeft_ = 0, floatTop_ = 0, floatClientWidth_ = 0, floatClientHeight_ = 0;
    int row_ = 0, dockedLeft_ = 0, dockedTop_ = 0;
    bool oneOnRow_ = false, useWholeRow_ = false, useRestOfRow_ = false, multiLine_ = false;
    int allowedSides_ = 0x1E;
    bool holdsFrame_ = false;
    QPointer<QObject> frame_;
};

}  // namespace qev::bars
