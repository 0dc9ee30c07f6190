// The on-screen control of one button or drop-down link: caption or image, hot and pressed
// looks, the item's enabled and checked states. It takes no keyboard focus, so keys stay with
// the window and its own lookup.
#pragma once

#include "gui/model/bars/BarTypes.h"

#include <QPointer>
#include <QWidget>

namespace qev::bars {

class BarHost;
class BarItem;
class ItemLink;

class LinkButton final : public QWidget {
    Q_OBJECT
public:
    // textOnly: show the caption even when the item has an image (menus on a main menu bar).
    LinkButton(BarHost& host, LinkId link, bool textOnly, QWidget* parent);

    [[nodiscard]] LinkId Link() const { return link_; }
    [[nodiscard]] QSize sizeHint() const override;
    void SetStayDown(bool on);
    // The hot look without the pointer: the main menu selected from the keyboard.
    void SetHighlighted(bool on);

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;

private:
    [[nodiscard]] ItemLink* ModelLink() const;
    [[nodiscard]] BarItem* Item() const;

    QPointer<BarHost> host_;
    LinkId link_;
    bool textOnly_;
    bool hot_ = false, pressed_ = false, stayDown_ = false, highlighted_ = false;
};

}  // namespace qev::bars
