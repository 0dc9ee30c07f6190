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

signals:
    // The extent across the side (width of a left or right site, height of a top or bottom one).
    void Resized(int extent);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;

private:
    QPointer<BarHost> host_;
    DockingStyle style_;
    int rows_ = 0;
};

}  // namespace qev::bars
