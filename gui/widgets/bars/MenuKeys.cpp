/*
 * Gives a bar's drop-downs menu-bar behaviour by keyboard and by pointer. A key press or release
 * either selects a main menu drop-down, which highlights it and installs an application-wide event
 * filter, or queues Track to open one. While something is selected, that filter hands the window's
 * keys to SelectedKey, which moves the highlight, opens a drop-down or leaves. Track opens one
 * drop-down per pass of its loop, and a DropDownSwitch filtering the popup's events records which
 * one comes next. Selection and tracking exclude each other: Track unselects first, and key
 * handling stands back while tracking_ is set.
 */
#include "gui/widgets/bars/MenuKeys.h"

#include "gui/model/bars/Bar.h"
#include "gui/model/bars/BarItem.h"
#include "gui/model/bars/BarManager.h"
#include "gui/widgets/bars/BarControl.h"
#include "gui/widgets/bars/BarHost.h"
#include "gui/widgets/bars/BarMenu.h"
#include "gui/widgets/bars/LinkButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace qev::bars {

namespace {

QRect ScreenRect(const QWidget& w) { return QRect(w.mapToGlobal(QPoint(0, 0)), w.size()); }

// The access key of a caption: the character after a single "&" ("&&" stands for "&").
QChar AccessKeyOf(const QString& caption) {
    // The loop stops one short of the end, so a trailing "&" gives no key. In "A&&B&C" the pair at
    // index 1 is stepped over as a whole and the "&" at index 4 yields 'C'.
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] != '&') return caption[i + 1].toUpper();
        ++i;
    }
    // A null character means no access key. ByAccessKey refuses a null key up front, so such a
    // caption can never match.
    return {};
}

// The character a key event stands for as an access key: the letter or digit of its key,
// whatever the modifiers (Alt changes the event's text on some layouts).
QChar AccessCharOf(const QKeyEvent& event) {
    const int key = event.key();
    // Qt's codes for these keys equal the character codes of the capitals and digits, so the cast
    // already gives the upper-case form that AccessKeyOf returns.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return QChar(key);
    // Other keys, such as letters outside A to Z, count only when their text is exactly one letter
    // or digit; anything else becomes null and matches nothing.
    const QString text = event.text();
    return text.size() == 1 && text[0].isLetterOrNumber() ? text[0].toUpper() : QChar();
}

// As the Down key does: a first entry that holds a sub-menu is highlighted without opening it,
// so the keys go on moving through this drop-down (Right opens the sub-menu).
void HighlightFirstEntry(QMenu& menu) {
    // An entry that is already active, for instance the one under the pointer, keeps its highlight
    // instead of moving one down.
    if (menu.activeAction()) return;
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(&menu, &down);
}

// Watches one open drop-down and its sub-menus for a move to a neighbouring drop-down of the
// same bar, by key or by pointer, and for Escape closing the drop-down itself.
class DropDownSwitch final : public QObject {
public:
    // The neighbours are a snapshot taken as the drop-down opens, in bar order and with the
    // current link among them; SwitchBy needs to find it there.
    DropDownSwitch(BarHost& host, LinkId current, std::vector<LinkId> neighbours)
        : host_(host), current_(current), neighbours_(std::move(neighbours)) {}

    void Watch(QMenu& top) {
        top_ = &top;
        top.installEventFilter(this);
        // Sub-menus are popups of their own and get their own events, so each needs the filter.
        // Those created after this call are not watched.
        for (QMenu* inner : top.findChildren<QMenu*>()) inner->installEventFilter(this);
    }
    [[nodiscard]] LinkId Next() const { return next_; }
    [[nodiscard]] bool NextByKeyboard() const { return nextByKeyboard_; }
    [[nodiscard]] bool Escaped() const { return escaped_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (!menu || !top_) return false;
        switch (event->type()) {
            case QEvent::KeyRelease:
                // Letting go of the Alt that opened the drop-down is no request to close it.
                return static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt;
            case QEvent::KeyPress: {
                const int key = static_cast<QKeyEvent*>(event)->key();
                QAction* active = menu->activeAction();
                // Left closes an open sub-menu and Right opens one: only at the ends does the
                // drop-down change.
                if (key == Qt::Key_Left && menu == top_) return SwitchBy(-1);
                // Right is not limited to the top menu: on a plain or disabled entry deep in a
                // sub-menu it also moves on to the next drop-down.
                if (key == Qt::Key_Right && !(active && active->menu() && active->isEnabled()))
                    return SwitchBy(+1);
                // Escape is only noted here and passed on, so the menu closes itself. In a
                // sub-menu it is not noted, and Track does not take it as leaving the drop-down.
                if (key == Qt::Key_Escape && menu == top_) escaped_ = true;
                return false;
            }
            case QEvent::MouseMove: {
                // An open popup receives the mouse moves in place of the buttons below it, so the
                // buttons are found by comparing screen positions.
                const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
                for (LinkId id : neighbours_) {
                    QWidget* button = host_.ControlOfLink(id);
                    // The current link is left out, or moving over its own button would close and
                    // reopen the same drop-down.
                    if (id != current_ && button && ScreenRect(*button).contains(at)) {
                        SwitchTo(id, false);
                        return true;
                    }
                }
                return false;
            }
            case QEvent::MouseButtonPress: {
                // A press on the drop-down's own button closes it, and must not open it again.
                const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
                if (QWidget* own = host_.ControlOfLink(current_);
                    own && ScreenRect(*own).contains(at))
                    for (QMenu* m = menu; m; m = qobject_cast<QMenu*>(m->parentWidget()))
                        m->setAttribute(Qt::WA_NoMouseReplay);
                return false;
            }
            default: return false;
        }
    }

private:
    bool SwitchBy(int step) {
        const int count = static_cast<int>(neighbours_.size());
        int index = 0;
        while (index < count && neighbours_[static_cast<size_t>(index)] != current_) ++index;
        // The step also ends here when the link lies in no bar, since its neighbour list is then
        // empty.
        if (count < 2 || index == count) return true;  // nowhere to go: the key is used up
        // Adding count keeps the remainder from going negative: with three neighbours, Left from
        // index 0 gives (0 - 1 + 3) % 3 = 2, the last one.
        SwitchTo(neighbours_[static_cast<size_t>((index + step + count) % count)], true);
        return true;
    }
    void SwitchTo(LinkId id, bool byKeyboard) {
        // The target is stored before the menus are hidden, because Track reads it as soon as the
        // closed menu returns control.
        next_ = id;
        nextByKeyboard_ = byKeyboard;
        for (QMenu* sub : top_->findChildren<QMenu*>()) sub->hide();
        top_->hide();
    }

    BarHost& host_;
    QPointer<QMenu> top_;
    LinkId current_;
    std::vector<LinkId> neighbours_;
    // 0 stands for no move; it ends Track's loop when the drop-down closes in some other way.
    LinkId next_ = 0;
    bool nextByKeyboard_ = false;
    bool escaped_ = false;
};

}  // namespace

// The host is also the QObject parent, so this object is deleted along with it.
MenuKeys::MenuKeys(BarHost& host) : QObject(&host), host_(host) {}

MenuKeys::~MenuKeys() {
    if (filtering_) qApp->removeEventFilter(this);
}

// The first visible main menu that has a control wins; the result is null when there is none, and
// callers check for that.
Bar* MenuKeys::MainMenu() const {
    for (Bar* bar : host_.Manager().Bars())
        if (bar->IsMainMenu() && bar->Visible() && host_.ControlOf(bar->Id())) return bar;
    return nullptr;
}

std::vector<LinkId> MenuKeys::DropDownsOf(const Bar& bar) const {
    std::vector<LinkId> out;
    for (int i = 0; i < bar.Links().Count(); ++i) {
        const ItemLink& l = bar.Links().At(i);
        const BarItem* item = l.Item();
        // isHidden tells whether the button itself was hidden, so the answer does not depend on
        // its parents being on screen. The list is built anew on each call and follows changes of
        // the enabled state.
        const QWidget* button = host_.ControlOfLink(l.Id());
        if (item && item->Kind() == ItemKind::SubItem && item->Enabled() && button &&
            !button->isHidden())
            out.push_back(l.Id());
    }
    return out;
}

std::vector<LinkId> MenuKeys::DropDownsBeside(LinkId link) const {
    ItemLink* l = host_.Manager().FindLink(link);
    Bar* bar = l ? host_.Manager().BarOf(l->Container()) : nullptr;
    return bar ? DropDownsOf(*bar) : std::vector<LinkId>{};
}

LinkId MenuKeys::ByAccessKey(QChar key) const {
    Bar* menu = MainMenu();
    if (!menu || key.isNull()) return 0;
    // With duplicate access keys the first in bar order wins. The unchecked lookups rely on
    // DropDownsOf having just found each link with an item.
    for (LinkId id : DropDownsOf(*menu))
        if (AccessKeyOf(host_.Manager().FindLink(id)->Item()->Caption()) == key.toUpper())
            return id;
    return 0;
}

void MenuKeys::Highlight(LinkId link, bool on) {
    if (auto* button = qobject_cast<LinkButton*>(host_.ControlOfLink(link)))
        button->SetHighlighted(on);
}

void MenuKeys::Select(LinkId link) {
    if (selected_) Highlight(selected_, false);
    selected_ = link;
    if (!link) return;
    Highlight(link, true);
    // The filter sits on the application so that it sees a key before the focused widget does. The
    // flag keeps it installed once while the highlight moves from link to link.
    if (!filtering_) {
        qApp->installEventFilter(this);
        filtering_ = true;
    }
}

void MenuKeys::Unselect() {
    if (selected_) Highlight(selected_, false);
    selected_ = 0;
    if (filtering_) {
        qApp->removeEventFilter(this);
        filtering_ = false;
    }
}

void MenuKeys::Cancel() {
    // Without this, an Alt still held at this moment would select the main menu when it is let go.
    altAlone_ = false;
    Unselect();
}

bool MenuKeys::KeyPressed(const QKeyEvent& event) {
    // Keypad keys carry a modifier of their own; dropping it lets Alt with a keypad digit pass the
    // exact comparison with Alt below.
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    if (event.key() == Qt::Key_Alt) {
        // Xlib reports the state before the key, so Alt's own press may or may not carry it.
        altAlone_ = (mods & ~Qt::AltModifier) == Qt::NoModifier && !event.isAutoRepeat();
        return false;
    }
    // Any other key spoils the lone Alt, so letting go of Alt after Alt+F selects nothing.
    altAlone_ = false;
    if (tracking_) return false;
    if (event.key() == Qt::Key_F10 && mods == Qt::NoModifier) {
        Bar* menu = MainMenu();
        const std::vector<LinkId> subs = menu ? DropDownsOf(*menu) : std::vector<LinkId>{};
        if (subs.empty()) return false;
        Select(subs.front());
        return true;
    }
    // The match is exact: with Shift or Ctrl held as well, the key is left to others.
    if (mods == Qt::AltModifier) {
        const LinkId link = ByAccessKey(AccessCharOf(event));
        if (!link) return false;
        // Opened once the key has been handled, outside the window's key handler.
        QTimer::singleShot(0, this, [this, link] { Track(link, true); });
        return true;
    }
    return false;
}

bool MenuKeys::KeyReleased(const QKeyEvent& event) {
    // An auto-repeated Alt press clears altAlone_, so an Alt held long enough to repeat selects
    // nothing when released.
    if (event.key() != Qt::Key_Alt || !altAlone_ || event.isAutoRepeat()) return false;
    altAlone_ = false;
    if (tracking_ || selected_) return false;
    Bar* menu = MainMenu();
    const std::vector<LinkId> subs = menu ? DropDownsOf(*menu) : std::vector<LinkId>{};
    if (subs.empty()) return false;
    Select(subs.front());
    return true;
}

bool MenuKeys::SelectedKey(const QKeyEvent& event) {
    Bar* menu = MainMenu();
    const std::vector<LinkId> subs = menu ? DropDownsOf(*menu) : std::vector<LinkId>{};
    // The list is read afresh for each key. If the selected drop-down has meanwhile been disabled,
    // hidden or removed, the selection ends and the key goes on to its normal receiver.
    const auto at = std::find(subs.begin(), subs.end(), selected_);
    if (at == subs.end()) {
        Unselect();
        return false;
    }
    // The link is passed by value, since Unselect sets selected_ to 0 before the timer uses it.
    // Unselecting at once also stops the filter from taking keys until Track runs.
    const auto open = [this](LinkId link) {
        Unselect();
        QTimer::singleShot(0, this, [this, link] { Track(link, true); });
    };
    const int index = static_cast<int>(at - subs.begin());
    const int count = static_cast<int>(subs.size());
    switch (event.key()) {
        // The highlight wraps round: with three drop-downs, Left from index 0 gives (0 + 3 - 1) %
        // 3 = 2.
        case Qt::Key_Left: Select(subs[static_cast<size_t>((index + count - 1) % count)]); break;
        case Qt::Key_Right: Select(subs[static_cast<size_t>((index + 1) % count)]); break;
        case Qt::Key_Down:
        case Qt::Key_Up:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space: open(selected_); break;
        // An Alt press used here never reaches KeyPressed, so altAlone_ stays false and the
        // following release does not select the menu again.
        case Qt::Key_Escape:
        case Qt::Key_F10:
        case Qt::Key_Alt: Unselect(); break;
        default:
            if (const LinkId link = ByAccessKey(AccessCharOf(event))) open(link);
            break;
    }
    return true;  // while the menu bar is selected, every key is its own
}

bool MenuKeys::eventFilter(QObject* watched, QEvent* event) {
    if (!selected_) return false;
    QWidget* window = host_.Window();
    auto* widget = qobject_cast<QWidget*>(watched);
    // Keys going to other windows of the application pass untouched, even while the menu bar is
    // selected.
    const bool ours = widget && window && widget->window() == window;
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            if (ours) event->accept();  // no shortcut takes a key from the selected menu bar
            return false;
        case QEvent::KeyPress: return ours && SelectedKey(*static_cast<QKeyEvent*>(event));
        case QEvent::KeyRelease: return ours;
        // A press anywhere in the application ends the selection, but the press itself still
        // reaches its target.
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress: Unselect(); return false;
        case QEvent::WindowDeactivate:
            if (watched == window) Unselect();
            return false;
        default: return false;
    }
}

void MenuKeys::Track(LinkId link, bool byKeyboard) {
    // The popup runs while this call is still on the stack, so a queued timer or another press can
    // arrive here again; tracking_ turns such a call away.
    if (tracking_ || !host_.Window()) return;
    Unselect();
    tracking_ = true;
    // The host may be destroyed while a menu is open. This object is its child and would be gone
    // too, so after that check fails not even tracking_ may be touched.
    QPointer<BarHost> alive(&host_);
    LinkId reselect = 0;
    while (link) {
        // Link, item and button are looked up again on each pass, because they may have changed
        // while the previous drop-down was open.
        ItemLink* l = host_.Manager().FindLink(link);
        auto* sub = l ? dynamic_cast<SubItem*>(l->Item()) : nullptr;
        QWidget* button = host_.ControlOfLink(link);
        if (!sub || !button) break;
        // On a vertical bar the menu opens beside the button, otherwise under it: for a button of
        // 80 by 22 the offset is (80, 0) or (0, 22).
        auto* owner = qobject_cast<BarControl*>(button->parentWidget());
        const QPoint below =
            owner && owner->Vertical() ? QPoint(button->width(), 0) : QPoint(0, button->height());
        QPointer<LinkButton> shown(qobject_cast<LinkButton*>(button));
        if (shown) shown->SetStayDown(true);
        // A fresh watcher for each pass starts with no next link and no Escape noted, and it
        // outlives the menu it filters.
        DropDownSwitch watch(host_, link, DropDownsBeside(link));
        const LinkId chosen =
            ExecLinksMenu(host_, sub->Links(), button->mapToGlobal(below), [&](QMenu& menu) {
                watch.Watch(menu);
                // The zero timer waits for the event loop, so the key is sent after this callback
                // has returned and not while the menu is being set up.
                if (byKeyboard)
                    QTimer::singleShot(0, &menu, [m = QPointer<QMenu>(&menu)] {
                        if (m) HighlightFirstEntry(*m);
                    });
            });
        if (!alive) return;
        if (shown) shown->SetStayDown(false);
        if (chosen) {
            // Cleared before the click, because the clicked command may open another drop-down or
            // destroy the host; nothing here is used afterwards.
            tracking_ = false;
            host_.ClickLink(chosen);
            return;
        }
        if (watch.Escaped()) {
            reselect = link;
            break;
        }
        link = watch.Next();
        byKeyboard = watch.NextByKeyboard();
    }
    // Select comes only after this, and only if the link still exists and belongs to the main
    // menu; on another bar Escape leaves nothing selected.
    tracking_ = false;
    // Escape closed the drop-down: the menu bar stays selected on it.
    if (ItemLink* l = reselect ? host_.Manager().FindLink(reselect) : nullptr;
        l && MainMenu() && host_.Manager().BarOf(l->Container()) == MainMenu())
        Select(reselect);
}

}  // namespace qev::bars
