#include "gui/widgets/bars/ComboControl.h"

#include "gui/widgets/bars/BarHost.h"
#include "gui/model/bars/BarComboItem.h"
#include "gui/model/bars/BarManager.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace qev::bars {

ComboControl::ComboControl(BarHost& host, LinkId link, QWidget* parent)
    : QComboBox(parent), host_(&host), link_(link) {
    ComboItem* item = Item();
    const bool editable = item && item->Style() != ComboKind::Color;
    setEditable(editable);
    setInsertPolicy(QComboBox::NoInsert);
    if (lineEdit()) lineEdit()->installEventFilter(this);
    Refresh();
    connect(this, &QComboBox::textActivated, this, [this](const QString& text) {
        if (ComboItem* it = Item(); it && !refreshing_) it->UserChanged(text);
    });
}

ComboItem* ComboControl::Item() const {
    if (!host_) return nullptr;
    ItemLink* l = host_->Manager().FindLink(link_);
    return l ? dynamic_cast<ComboItem*>(l->Item()) : nullptr;
}

void ComboControl::Refresh() {
    ComboItem* item = Item();
    if (!item) return;
    refreshing_ = true;
    QStringList items;
    for (int i = 0; i < count(); ++i) items << itemText(i);
    if (items != item->Items()) {
        clear();
        addItems(item->Items());
    }
    if (isEditable())
        setEditText(item->Text());
    else
        setCurrentIndex(findText(item->Text()));
    setEnabled(host_->Manager().IsCustomizing() || item->Enabled());
    refreshing_ = false;
}

QSize ComboControl::sizeHint() const {
    QSize s = QComboBox::sizeHint();
    if (ComboItem* item = Item()) {
        ItemLink* l = host_->Manager().FindLink(link_);
        if (l && l->UserWidth() > 0)
            s.setWidth(l->UserWidth());
        else if (item->Width() > 0)
            s.setWidth(item->Width());
        else
            s.setWidth(std::max(s.width(), 100));
    }
    return s;
}

bool ComboControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            if (ComboItem* item = Item()) {
                item->UserChanged(currentText());
                item->Enter();
            }
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void ComboControl::mousePressEvent(QMouseEvent* e) {
    QComboBox::mousePressEvent(e);
    if (ComboItem* item = Item(); item && item->onClick) item->Click();
}

}  // namespace qev::bars
