/*
 * Resolves what an item shows and does from its action and its own fields, and reports changes to
 * the owning manager. Getters such as Caption try the action first and fall back to the item's
 * field, while setters such as SetCaption end in Touch. An action's own Changed signal takes the
 * same route, so the manager's update brackets also batch those changes.
 */
#include "gui/model/bars/BarItem.h"

#include "gui/model/bars/BarComboItem.h"
#include "gui/model/bars/BarManager.h"

namespace qev::bars {

void BarItem::Touch() { manager_.Touch(); }

void BarItem::SetAction(BarAction* action) {
    if (action == action_.data()) return;
    // Without this the former action would go on touching the manager after the swap.
    QObject::disconnect(actionChanged_);
    action_ = action;
    if (action) {
        BarManager* m = &manager_;
        // The lambda holds the manager, not the item. With the manager as context object, Qt drops
        // the connection when the manager or the action is destroyed.
        actionChanged_ = QObject::connect(action, &BarAction::Changed, m, [m] { m->Touch(); });
    }
    Touch();
}

void BarItem::SetCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    Touch();
}

QString BarItem::Caption() const {
    if (const BarAction* a = action_.data(); a && !a->Caption().isEmpty()) return a->Caption();
    return caption_;
}

QString BarItem::Hint() const {
    if (const BarAction* a = action_.data(); a && !a->Hint().isEmpty()) return a->Hint();
    return hint_;
}

void BarItem::SetHint(const QString& hint) { hint_ = hint; }

int BarItem::ImageIndex() const {
    // Index 0 is a usable image; only a negative index falls through to the item's own.
    if (const BarAction* a = action_.data(); a && a->ImageIndex() >= 0) return a->ImageIndex();
    return imageIndex_;
}

void BarItem::SetImageIndex(int index) {
    if (index == imageIndex_) return;
    imageIndex_ = index;
    Touch();
}

void BarItem::SetAlwaysVisible(bool on) {
    if (on == alwaysVisible_) return;
    alwaysVisible_ = on;
    Touch();
}

bool BarItem::Enabled() const { return action_ ? action_->Enabled() : true; }
bool BarItem::Checked() const { return action_ ? action_->Checked() : false; }
bool BarItem::Visible() const { return alwaysVisible_ || !action_ || action_->Visible(); }

void BarItem::Click() {
    // A set onClick replaces the action altogether; the enabled test belongs to the action path
    // alone.
    if (onClick) {
        onClick(*this);
        return;
    }
    if (BarAction* a = action_.data(); a && a->Enabled()) a->Execute();
}

void ContainerItem::SetControl(QObject* control) {
    control_ = control;
    Touch();
}

void ComboItem::SetStyle(ComboKind kind) {
    comboKind_ = kind;
    Touch();
}

void ComboItem::SetText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    Touch();
}

void ComboItem::UserChanged(const QString& text) {
    // The text is stored first, so onChange reads the new value. It runs even when SetText finds
    // the text unchanged and returns early.
    SetText(text);
    if (onChange) onChange(*this);
}

void ComboItem::SetItems(const QStringList& items) {
    if (items == items_) return;
    items_ = items;
    Touch();
}

void ComboItem::SetWidth(int width) {
    if (width == width_) return;
    width_ = width;
    Touch();
}

}  // namespace qev::bars
