// Items: what links show. Every item belongs to one bar manager, which creates and destroys
// it; an item names its command (an action, held weakly) and the resource it stands for (a tag).
#pragma once

#include "gui/model/bars/BarAction.h"
#include "gui/model/bars/BarTypes.h"
#include "gui/model/bars/ItemLinks.h"

#include <QPointer>
#include <QStringList>

#include <functional>

namespace qev::bars {

class BarManager;

enum class ItemKind : int { Button, SubItem, Container, Combo };

class BarItem {
public:
    virtual ~BarItem() = default;
    BarItem(const BarItem&) = delete;
    BarItem& operator=(const BarItem&) = delete;

    [[nodiscard]] ItemId Id() const { return id_; }
    [[nodiscard]] ItemKind Kind() const { return kind_; }
    [[nodiscard]] BarManager& Manager() const { return manager_; }

    [[nodiscard]] const ItemTag& Tag() const { return tag_; }
    void SetTag(const ItemTag& tag) { tag_ = tag; }

    // The command; items of a window's command share its action. Gone actions read as none.
    [[nodiscard]] BarAction* Action() const { return action_.data(); }
    void SetAction(BarAction* action);

    // Own texts and image; an action's, when the item has one and it sets them, take precedence.
    [[nodiscard]] const QString& OwnCaption() const { return caption_; }
    void SetCaption(const QString& caption);
    [[nodiscard]] QString Caption() const;
    [[nodiscard]] QString Hint() const;
    void SetHint(const QString& hint);
    [[nodiscard]] int ImageIndex() const;
    void SetImageIndex(int index);
    [[nodiscard]] int Category() const { return category_; }
    void SetCategory(int category) { category_ = category; }
    // "Always visible": the item shows even when its action reads invisible.
    [[nodiscard]] bool AlwaysVisible() const { return alwaysVisible_; }
    void SetAlwaysVisible(bool on);

    [[nodiscard]] bool Enabled() const;
    [[nodiscard]] bool Checked() const;
    [[nodiscard]] bool Visible() const;

    // A click on a link of the item: onClick when set, else the action runs.
    void Click();
    std::function<void(BarItem&)> onClick;

protected:
    BarItem(BarManager& manager, ItemId id, ItemKind kind)
        : manager_(manager), id_(id), kind_(kind) {}
    void Touch();

private:
    BarManager& manager_;
    ItemId id_;
    ItemKind kind_;
    ItemTag tag_;
    QPointer<BarAction> action_;
    QMetaObject::Connection actionChanged_;
    QString caption_, hint_;
    int imageIndex_ = -1;
    int category_ = 0;
    bool alwaysVisible_ = false;
};

// A button; check style shows the action's checked state.
class ButtonItem : public BarItem {
public:
    ButtonItem(BarManager& m, ItemId id) : BarItem(m, id, ItemKind::Button) {}
    [[nodiscard]] bool CheckStyle() const { return checkStyle_; }
    void SetCheckStyle(bool on) { checkStyle_ = on; }

private:
    bool checkStyle_ = true;
};

// A drop-down with its own links.
class SubItem : public BarItem {
public:
    SubItem(BarManager& m, ItemId id)
        : BarItem(m, id, ItemKind::SubItem), links_(m, LinksOwnerKind::SubItem, id) {}
    [[nodiscard]] ItemLinks& Links() { return links_; }
    [[nodiscard]] const ItemLinks& Links() const { return links_; }

private:
    ItemLinks links_;
};

// Hosts one control (a widget, such as a panel frame) filling the bar's client area. The control
// is held weakly and never owned: the bar lends it a place.
class ContainerItem : public BarItem {
public:
    ContainerItem(BarManager& m, ItemId id) : BarItem(m, id, ItemKind::Container) {}
    [[nodiscard]] QObject* Control() const { return control_.data(); }
    void SetControl(QObject* control);

private:
    QPointer<QObject> control_;
};

}  // namespace qev::bars
