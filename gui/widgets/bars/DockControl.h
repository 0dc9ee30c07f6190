// One of the four dock sites of a window: a strip along one side that holds the docked bar
// windows in rows. Its size follows the bars it holds; the window lays its centre out between
// the four sites.
#pragma once

#include "gui/model/bars/BarTypes.h"

#include <QPointer>
#include <QWidget>

namespace qev::bars {

class BarHost;

class DockControl final : public QWidget {
    Q_OBJECT
public:
    DockControl(BarHost& host, DockingStyle style, QWidget* parent);
    [[nodiscard]] DockingStyle Style() const { return style_; }
    [[nodiscard]] bool Vertical() const { return IsVerticalDock(style_); }
    // Number of rows the last layout made.
    [[nodiscard]] int RowCount() const { return rows_; }
    void SetRowCount(int rows) { rows_ = rows; }

    // The site is given a new extent across its side from outside its bars (the window's dock
    // splitter): Resized tells the frames docked in it while the site still has its old extent,
    // then the sites are laid out again. The site's own layout after its bars changed raises no
    // Resized: a frame docked beside a tool bar never grows by that bar's row.
    void SetExtent(int extent);

signals:
    // The new extent across the side (width of a left or right site, height of a top or bottom
    // one), given by SetExtent.
    void Resized(int extent);

protected:
    void paintEvent(QPaintEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;

private:
    QPointer<BarHost> host_;
    DockingStyle style_;
    int rows_ = 0;
};

}  // namespace qev::bars
