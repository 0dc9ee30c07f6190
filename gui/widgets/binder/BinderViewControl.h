// The tab control of one binder pane: a flat, owner-drawn strip of tabs over a page that shows
// the active tab's view. Each tab is one view (a TViewComponent); the control only parents the
// views it shows, the window manager owns them. The binder builds and updates it from its pane
// tree (TBinderView::Sync); mouse input goes back to the binder.
//
// The tab texts and whether each tab shows an icon are readable as the properties "tabTexts" and
// "tabIcons" (a list of booleans), so that code outside the host can list the tabs.
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QWidget>

#include <functional>
#include <vector>

#include "gui/model/binder/BinderTree.h"

namespace qev {

class TBinderView;
class TViewComponent;
class TXPUpDown;

class TBinderViewControl final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList tabTexts READ TabTexts)
    Q_PROPERTY(QVariantList tabIcons READ TabIcons)
    Q_PROPERTY(int currentTab READ ActiveTab)
public:
    static constexpr int kTabHeight = 22;
    // The strip is two pixels higher than its tabs.
    static constexpr int kStripHeight = kTabHeight + 2;

    TBinderViewControl(TBinderView& binder, BinderPaneId pane);
    ~TBinderViewControl() override;

    [[nodiscard]] BinderPaneId Pane() const { return pane_; }
    [[nodiscard]] TBinderView& Binder() const { return binder_; }
    // Where the tabs' views are shown.
    [[nodiscard]] QWidget* Page() const { return page_; }

    struct Tab {
        QPointer<TViewComponent> View;
        QString Text;
        QPixmap Icon;
        int Width = 0;
    };
    // Takes over the tabs (views in order, the active one) from the model; only what differs is
    // renewed. text and icon give a new tab its caption and picture. True when the list of
    // views changed.
    bool SetTabs(const std::vector<TViewComponent*>& views, int active,
                 const std::function<QString(TViewComponent*)>& text,
                 const std::function<QPixmap(TViewComponent*)>& icon);
    void SetTabText(int index, const QString& text);
    [[nodiscard]] int Count() const { return static_cast<int>(tabs_.size()); }
    [[nodiscard]] int ActiveTab() const { return active_; }
    [[nodiscard]] TViewComponent* ViewAt(int index) const;
    [[nodiscard]] QPixmap TabIcon(int index) const;
    [[nodiscard]] QString TabText(int index) const;
    [[nodiscard]] int IndexOf(const TViewComponent* view) const;
    [[nodiscard]] QStringList TabTexts() const;
    [[nodiscard]] QVariantList TabIcons() const;

    // The tab under a point of the control, -1 for none.
    [[nodiscard]] int TabAt(QPoint at) const;
    // A tab's rectangle in the control, empty when it is scrolled out of sight.
    [[nodiscard]] QRect TabRect(int index) const;
    [[nodiscard]] bool OnScrollArrows(QPoint at) const;
    // The insertion mark of a tab drag before tab index (Count(): after the last), -1 none.
    void SetDropMark(int index);
    [[nodiscard]] int DropMark() const { return mark_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void LayoutTabs();
    void ScrollToActive();
    void Scroll(int delta);
    [[nodiscard]] int StripRight() const;
    void DrawTab(QPainter& p, int index, const QRect& r, bool current) const;

    TBinderView& binder_;
    BinderPaneId pane_;
    QWidget* page_;
    TXPUpDown* arrows_;
    std::vector<Tab> tabs_;
    int active_ = -1;
    int first_ = 0;  // first tab in sight
    int mark_ = -1;
};

}  // namespace qev
