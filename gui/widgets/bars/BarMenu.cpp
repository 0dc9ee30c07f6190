/*
 * Turns a list of model links into a QMenu and runs it until it closes. FillMenu calls itself for
 * sub-items and stores each link's id as its entry's data; that id is the tie from an entry back
 * to the model. ExecLinksMenu reads it from the chosen action, and the F1 filter finds the item by
 * it. The choice is only returned: nothing here clicks the item.
 */
#include "gui/widgets/bars/BarMenu.h"

#include "gui/widgets/bars/BarHost.h"
#include "gui/widgets/bars/BarRegistry.h"
#include "gui/model/bars/BarManager.h"
#include "host/shortcuts/HotkeyStrings.h"
#include "platform/keys/KeyTranslation.h"

#include <QKeyEvent>
#include <QMenu>

namespace qev::bars {

namespace {

constexpr int kVkF1 = 0x70;

// F1 on the highlighted entry asks for help on its command.
class MenuHelpFilter final : public QObject {
public:
    MenuHelpFilter(BarHost& host, QObject* parent) : QObject(parent), host_(&host) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !host_) return false;
        auto* menu = qobject_cast<QMenu*>(watched);
        if (!menu || VirtualKeyOf(*static_cast<QKeyEvent*>(event)).code != kVkF1) return false;
        QAction* a = menu->activeAction();
        // The link is looked up when the key arrives, not kept from the filling; a null at any
        // step leaves F1 to the menu.
        ItemLink* link = a ? host_->Manager().FindLink(a->data().toUInt()) : nullptr;
        BarItem* item = link ? link->Item() : nullptr;
        return item && host_->RunCommandHelp(*item);
    }

private:
    QPointer<BarHost> host_;
};

QString EntryText(const BarItem& item) {
    QString text = item.Caption();
    // A negative key means no shortcut. QMenu draws the text after a tab in its shortcut column,
    // and no QAction shortcut is registered.
    if (const BarAction* a = item.Action(); a && a->ShortcutKey() >= 0) {
        const std::string keys = ShortcutToText(a->ShortcutKey(), a->ShortcutShift());
        if (!keys.empty()) text += '\t' + QString::fromStdString(keys);
    }
    return text;
}

bool HasVisibleEntry(const ItemLinks& links) {
    for (int i = 0; i < links.Count(); ++i) {
        const ItemLink& l = links.At(i);
        if (const BarItem* item = l.Item(); item && l.Visible() && item->Visible()) return true;
    }
    return false;
}

}  // namespace

void FillMenu(BarHost& host, QMenu& menu, ItemLinks& links) {
    // The menu owns its filter, so both go together; a sub-menu gets its own through the recursion
    // below.
    menu.installEventFilter(new MenuHelpFilter(host, &menu));
    for (int i = 0; i < links.Count(); ++i) {
        ItemLink& l = links.At(i);
        BarItem* item = l.Item();
        if (!item || !l.Visible() || !item->Visible()) continue;
        // A separator needs an entry above it: if the first link is hidden and the second begins a
        // group, the menu does not start with a line.
        if (l.BeginGroup() && !menu.isEmpty()) menu.addSeparator();
        QAction* entry = nullptr;
        if (item->Kind() == ItemKind::SubItem) {
            QMenu* sub = menu.addMenu(item->Caption());
            sub->setFont(menu.font());
            FillMenu(host, *sub, static_cast<SubItem*>(item)->Links());
            entry = sub->menuAction();
        } else if (item->Kind() == ItemKind::Button) {
            entry = menu.addAction(EntryText(*item));
            if (static_cast<ButtonItem*>(item)->CheckStyle() && item->Checked()) {
                entry->setCheckable(true);
                entry->setChecked(true);
            }
        } else {
            continue;
        }
        entry->setData(l.Id());
        entry->setEnabled(item->Enabled());
        if (const int image = item->ImageIndex(); image >= 0) {
            const QPixmap pm = host.Image(image);
            if (!pm.isNull()) entry->setIcon(QIcon(pm));
        }
    }
}

LinkId ExecLinksMenu(BarHost& host, ItemLinks& links, QPoint screen,
                     const std::function<void(QMenu&)>& prepare) {
    if (!HasVisibleEntry(links)) return 0;
    QMenu menu;
    menu.setFont(host.BarFont());
    FillMenu(host, menu, links);
    if (prepare) prepare(menu);
    // exec returns null when the menu is dismissed. The actions die with the local menu, so only
    // the id leaves this function.
    QAction* chosen = menu.exec(screen);
    return chosen ? chosen->data().toUInt() : 0;
}

}  // namespace qev::bars
