// The window of one bar: a child of its dock site while docked, a small tool window of its own
// while floating. It also shows the drop-down of a sub-item while the user customises, so
// that items can be dropped into it. It lays out and draws the controls of the links; the bar
// host decides where it stands.
#pragma once

#include "gui/model/bars/BarTypes.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <map>
#include <vector>

namespace qev::bars {

class Bar;
class BarHost;
class ItemLinks;

// Border around a bar window's client area for a docking style: none for a docked frame bar,
// 2 pixels for a floating one; ordinary bars add a caption strip while floating and the grip at
// the start of their row while docked.
[[nodiscard]] QMargins BarBorder(const Bar& bar, DockingStyle style);

class BarControl final : public QWidget {
    Q_OBJECT
public:
    // A bar's window.
    BarControl(BarHost& host, BarId bar, QWidget* parent);
    // The customising drop-down of a sub-item (a tool window over parent).
    static BarControl* ForDropDown(BarHost& host, ItemId subItem, QWidget* parent);
    ~BarControl() override;

    [[nodiscard]] Bar* ModelBar() const;
    [[nodiscard]] BarId BarIdent() const { return bar_; }
    [[nodiscard]] ItemId DropDownItem() const { return dropDown_; }
    [[nodiscard]] ItemLinks* Links() const;
    [[nodiscard]] bool IsFloating() const;
    // Links run top to bottom (docked left or right, and drop-downs).
    [[nodiscard]] bool Vertical() const;

    // Hands hosted controls back, leaves the bar-window list and goes once control returns to
    // the event loop (it may be inside one of its own handlers).
    void Retire();
    // Recreates the link controls from the model.
    void Rebuild();
    // Outer size for a docking style: along and across its row for docked styles (length of 0
    // means the whole row), the window size for floating.
    [[nodiscard]] QSize SizeFor(int style) const;
    // Border around the client area for a docking style (0-4) of this bar.
    [[nodiscard]] QMargins BorderFor(int style) const;
    // Width the links take on one line, as a floating client width.
    [[nodiscard]] int NaturalClientWidth() const;
    // Places a floating bar at its floating rectangle from the model.
    void ApplyFloatingGeometry();

    // Rectangles of the links in list order, in widget coordinates (empty ones for links that
    // show nothing), for drop positions.
    [[nodiscard]] const std::vector<QRect>& LinkRects() const { return rects_; }
    [[nodiscard]] QWidget* LinkWidget(LinkId link) const;
    // 0 when no link's control is at the point.
    [[nodiscard]] LinkId LinkAt(QPoint local) const;
    // Shows where a drop would go: -1 hides the mark.
    void SetInsertMark(int index);

    // Layering: a floating bar window made layered shows with a constant alpha (0 until it is
    // first layered). The state belongs to the window, so a recreated window starts unlayered.
    [[nodiscard]] bool Layered() const { return layered_; }
    [[nodiscard]] int Alpha() const { return alpha_; }
    void SetLayered(bool on);
    // Nothing for a docked window, or when the change is less than 10.
    void SetAlpha(int alpha);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void changeEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BarControl(BarHost& host, BarId bar, ItemId dropDown, QWidget* parent);
    [[nodiscard]] int CurrentStyle() const;
    [[nodiscard]] bool HoldsFrame() const;
    // Lays the links out inside client (wrapping a horizontal bar at its width when wrap is set);
    // answers the size the links take. orientation: 1 top to bottom, 0 left to right, -1 as the
    // bar stands now.
    QSize LayoutLinks(const QRect& client, bool wrap, bool apply, int orientation = -1);
    void DetachHosted();
    [[nodiscard]] QRect CaptionRect() const;
    // The grip of a docked bar (none for frame bars and floating ones).
    [[nodiscard]] QRect GripRect() const;
    [[nodiscard]] QRect CloseBoxRect() const;

    QPointer<BarHost> host_;
    BarId bar_;
    ItemId dropDown_;
    std::map<LinkId, QPointer<QWidget>> widgets_;
    std::vector<QPointer<QWidget>> hosted_;
    std::vector<QRect> rects_;
    std::vector<QRect> separators_;  // gaps of group marks
    int insertMark_ = -1;
    bool layered_ = false;
    int alpha_ = 0;
};

}  // namespace qev::bars
