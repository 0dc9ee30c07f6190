// The bar manager of one window: its bars and items, the update brackets that batch changes
// into one notification, the customising flag and the rules of frame bars.
#pragma once

#include "gui/model/bars/Bar.h"
#include "gui/model/bars/BarItem.h"

#include <QObject>
#include <QPoint>

#include <map>
#include <memory>
#include <vector>

namespace qev::bars {

class CustomizeHandler;

class BarManager : public QObject {
    Q_OBJECT
public:
    // ownerWindow: the window the manager serves; held weakly.
    explicit BarManager(QObject* ownerWindow = nullptr);
    ~BarManager() override;

    [[nodiscard]] QObject* OwnerWindow() const { return owner_.data(); }

    // Bars, in creation order.
    [[nodiscard]] std::vector<Bar*> Bars() const;
    // Case-insensitive; nullptr when there is none.
    [[nodiscard]] Bar* BarByName(const QString& name) const;
    [[nodiscard]] Bar* FindBar(BarId id) const;
    Bar& AddBar(const QString& name);
    // The bar and its links go; its items stay.
    void RemoveBar(BarId id);

    template <class T>
    T& CreateItem() {
        auto item = std::make_unique<T>(*this, ++lastItem_);
        T& ref = *item;
        items_.emplace(ref.Id(), std::move(item));
        return ref;
    }
    [[nodiscard]] BarItem* FindItem(ItemId id) const;
    // The item and every link that shows it go.
    void DestroyItem(ItemId id);
    [[nodiscard]] std::vector<ItemLink*> LinksOfItem(ItemId id) const;
    [[nodiscard]] std::vector<BarItem*> ItemsOfAction(const BarAction* action) const;
    [[nodiscard]] ItemLink* FindLink(LinkId id) const;
    // The sub-item whose drop-down holds links, or nullptr.
    [[nodiscard]] SubItem* SubItemOf(const ItemLinks& links) const;
    // The bar that holds links, or nullptr.
    [[nodiscard]] Bar* BarOf(const ItemLinks& links) const;

    // Update bracket and update lock: while either is open no change is reported; one Changed
    // follows when the last of them closes. An end without a begin does nothing.
    void BeginUpdate() { ++updateDepth_; }
    void EndUpdate();
    void LockUpdate() { ++lockDepth_; }
    void UnlockUpdate();
    [[nodiscard]] bool IsUpdating() const { return updateDepth_ > 0 || lockDepth_ > 0; }

    void SetCustomizing(bool on);
    [[nodiscard]] bool IsCustomizing() const { return customizing_; }
    // The receiver of the customising events (the customisation dialog); not owned. The owner
    // clears it before it goes.
    void SetCustomizeHandler(CustomizeHandler* handler) { handler_ = handler; }
    [[nodiscard]] CustomizeHandler* Handler() const { return handler_; }

    // The user asked for the customisation dialog (raises CustomizeRequested).
    void RequestCustomize() { emit CustomizeRequested(); }

    // Docking permission: frame bars never share a side with another visible docked frame bar;
    // floating is always allowed; a side the bar does not allow is refused.
    [[nodiscard]] bool CanDock(const Bar& bar, DockingStyle style) const;
    // Row a bar takes when it docks at style: a frame bar goes to a new last row at the top and
    // to the first row at the bottom; otherwise the bar keeps its row.
    [[nodiscard]] int DockRowFor(const Bar& bar, DockingStyle style) const;
    // Number of distinct rows the visible docked bars at style hold, leaving out one bar.
    [[nodiscard]] int RowCount(DockingStyle style, BarId except = 0) const;
    // The user's docking gesture: refused (false) when CanDock says so; else row chosen and set.
    bool DockBar(Bar& bar, DockingStyle style);
    // A bar the user drops at a dock site: DockBar, then for an ordinary bar the row (with
    // newRow the bars from that row on move one on) and the offset along it. Row values of the
    // sites it leaves and joins are closed up to 0, 1, 2, ... Refused like DockBar.
    bool DockBarAt(Bar& bar, DockingStyle style, int row, bool newRow, int offset);
    // A bar the user drops away from the dock sites floats with its window's top-left there.
    void FloatBar(Bar& bar, QPoint topLeft);
    // The distinct row values of the visible bars docked at style become 0, 1, 2, ... in order.
    void CompactRows(DockingStyle style);

    // Inside the layer: a model change happened.
    void Touch();
    LinkId NextLinkId() { return ++lastLink_; }
    void RegisterLink(ItemLink& link) { links_[link.Id()] = &link; }
    void UnregisterLink(LinkId id) { links_.erase(id); }

signals:
    // Something shown changed (coalesced by the brackets).
    void Changed();
    void BarVisibleChanged(qev::bars::BarId bar);
    void BarDockingStyleChanged(qev::bars::BarId bar);
    void CustomizingChanged(bool on);
    // The user asked for the customisation dialog.
    void CustomizeRequested();

private:
    QPointer<QObject> owner_;
    std::vector<std::unique_ptr<Bar>> bars_;
    std::map<ItemId, std::unique_ptr<BarItem>> items_;
    std::map<LinkId, ItemLink*> links_;
    BarId lastBar_ = 0;
    ItemId lastItem_ = 0;
    LinkId lastLink_ = 0;
    int updateDepth_ = 0, lockDepth_ = 0;
    bool dirty_ = false;
    bool customizing_ = false;
    CustomizeHandler* handler_ = nullptr;
};

}  // namespace qev::bars
