// The on-screen control of a combo item: passes the user's choice and Enter to the item and
// shows the item's text and list.
#pragma once

#include "gui/model/bars/BarTypes.h"

#include <QComboBox>
#include <QPointer>

namespace qev::bars {

class BarHost;
class ComboItem;

class ComboControl final : public QComboBox {
    Q_OBJECT
public:
    ComboControl(BarHost& host, LinkId link, QWidget* parent);
    [[nodiscard]] LinkId Link() const { return link_; }
    // Shows the item's list and text again.
    void Refresh();
    [[nodiscard]] QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    [[nodiscard]] ComboItem* Item() const;

    QPointer<BarHost> host_;
    LinkId link_;
    bool refreshing_ = false;
};

}  // namespace qev::bars
