// A panel frame: one or more server panel views as pages, with a header (the active page's
// caption, the pane-list, unpin and close buttons) and a tab strip from two pages on. It lives
// in a frame bar of its window's bar manager, docked at a side or floating; unpinned it shrinks
// to a 28-pixel strip of edge buttons whose pages open as pop-ups.
//
// The frame reads its state from its TPanelFrameLayout (owned by the window's tools layout) when
// it is built and writes state, sizes and the active page per document kind back into it. Its
// pages are the panels of its layout that are visible and have a view for the frame's document
// (PanelViewSource); the views belong to the window manager and are only shown here.
#pragma once

#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/model/bars/BarTypes.h"
#include "gui/model/layout/PanelFrameLayout.h"
#include "gui/widgets/panels/AbstractPanelFrame.h"
#include "rtl/abi/ClientServerInterface.h"

class QStackedWidget;

namespace qev {

namespace bars {
class Bar;
class BarHost;
class BarManager;
class DockControl;
}  // namespace bars

class TPanelFrame;
class TViewComponent;
class TXPButton;
class TXPPanel;
class TXPScrollBox;
class TXPTabSet;

// The unpinned presentation: one edge button per page on the strip, in page order, and the
// pages' pop-ups. The frame calls it; positions are in frame coordinates.
class PanelFrameStrip {
public:
    virtual ~PanelFrameStrip() = default;
    // The buttons follow the frame's pages and are laid out from 2 pixels in.
    virtual void Sync() = 0;
    // The page's pop-up opens at once and takes the focus.
    virtual void OpenPopup(const std::string& name) = 0;
    virtual void ClosePopups() = 0;
    // Whether a pop-up shows now (and which page).
    [[nodiscard]] virtual std::string OpenPopupName() const = 0;
    // Around every panel drag: timers stopped, pop-ups closed; watching again.
    virtual void PrepareForDrag() { ClosePopups(); }
    virtual void FinishDrag() {}
    virtual void RepositionPopups() {}
    // -1 outside the column or row of buttons.
    [[nodiscard]] virtual int InsertionIndexAt(QPoint local) const = 0;
    [[nodiscard]] virtual QPoint InsertionPoint(int index) const = 0;
};
using PanelFrameStripFactory =
    std::function<std::unique_ptr<PanelFrameStrip>(TPanelFrame& frame, QWidget& strip)>;

class TPanelFrame final : public TAbstractPanelFrame {
    Q_OBJECT
public:
    // Made only through CreatePanelFrame.
    static std::unique_ptr<TPanelFrame> CreatePanelFrame(QWidget& window, bars::BarHost& host,
                                                         TPanelFrameLayout& layout,
                                                         PanelViewSource& views,
                                                         PanelFrameStripFactory strip = {});
    ~TPanelFrame() override;

    // Hooks of the window: the frame hid itself as it became empty, or was pinned or unpinned;
    // the window's central dock area in screen coordinates; a drag of the whole frame or of its
    // active page (onePanel) begins at the screen point with the left button down.
    std::function<void()> onLayoutChanged;
    std::function<QRect()> onGetDockArea;
    std::function<void(TPanelFrame& frame, bool onePanel, QPoint screen)> onBeginDrag;
    // The frame's bar window was activated or deactivated (floating frames).
    std::function<void(bool active)> onActivate;

    [[nodiscard]] TPanelFrameLayout& Layout() const { return *layout_; }
    [[nodiscard]] bars::BarId BarIdent() const { return bar_; }
    // The window the frame was made for.
    [[nodiscard]] QWidget* OwnerWindow() const { return window_.data(); }
    // The bar window that shows the frame, nullptr while the bar is hidden.
    [[nodiscard]] QWidget* BarControl() const;
    [[nodiscard]] bool BarVisible() const;
    [[nodiscard]] bars::DockingStyle Docking() const;
    [[nodiscard]] bool Unpinned() const { return unpinned_; }
    [[nodiscard]] IServerDocument* Document() const { return document_; }

    // Pages
    [[nodiscard]] int PageCount() const { return static_cast<int>(pages_.size()); }
    [[nodiscard]] const std::string& PageName(int index) const;
    [[nodiscard]] TViewComponent* Page(int index) const;
    [[nodiscard]] std::vector<std::string> PageNames() const;
    [[nodiscard]] int ActivePageIndex() const;
    [[nodiscard]] const std::string& ActivePanel() const { return active_; }
    [[nodiscard]] std::string PageCaption(int index) const;

    void SetDocument(IServerDocument* document, bool keepActive);
    void ShowPanelPage(const std::string& name);
    void HidePanelPage(const std::string& name);
    [[nodiscard]] bool HasVisiblePanels(IServerDocument* document) const;
    void RefreshPages();
    void SelectPanel(const std::string& name);
    void ClosePanels();
    void RemoveAllPages();
    // Gives every view back and takes the frame's bar away; the frame is freed later (it may be
    // inside one of its own handlers).
    void Retire();

    // Layout
    void ApplyLayout();
    void CaptureLayout();
    void StoreState();
    void StoreSize();
    void Lock() { ++lock_; }
    void Unlock() {
        if (lock_ > 0) --lock_;
    }
    [[nodiscard]] bool Locked() const { return lock_ > 0; }

    // Unpinned presentation
    void SetUnpinned(bool value);
    void UnpinButtonClick();
    void OpenPopup(const std::string& name);
    void RepositionPopups();
    // Where an unpinned frame's pop-up opens (window client coordinates); empty without a bar.
    [[nodiscard]] QRect GetPopupBounds() const;
    // The window's dock area (screen), its top lower by 24 while the frame has a document.
    [[nodiscard]] QRect GetPopupClipRect() const;
    [[nodiscard]] PanelFrameStrip* Strip() const { return strip_.get(); }

    // Drag support
    void PrepareForDrag();
    void FinishDrag();
    // Tab insertion index for a drop at the screen point (the page count: at the end; -1 for an
    // unpinned frame outside its buttons). Over a pinned frame the pointer near either end of
    // the tab strip scrolls the tabs by one each time it comes there, and the strip is then
    // scrolled so that the index can be seen.
    [[nodiscard]] int InsertionIndexAt(QPoint screen);
    // Where the insertion marker points for index (screen).
    [[nodiscard]] QPoint InsertionPoint(int index) const;
    // Shows the tab strip even with one page (a drag offers it as a target), or as usual.
    void ShowTabsForDrag(bool show);
    // The tab strip as it shows, for the stand-in servers' look into the program: its rectangle
    // and first visible tab, then each tab's text and rectangle on the screen, nothing for the
    // tabs scrolled off ("strip=x,y,w,h;first=1;Alpha=;Beta=x,y,w,h;...").
    Q_INVOKABLE QString TabStripText() const;

    // Menus (each blocks until it closes)
    void ShowPageMenu(int index, QPoint screen);
    void ShowPaneList();

    // TAbstractPanelFrame
    void UpdateActiveLook() override;
    QWidget* ActiveViewControl() const override;

    // Widgets, for the window's hit tests and for tests.
    [[nodiscard]] TXPTabSet* Tabs() const { return tabs_; }
    [[nodiscard]] TXPPanel* CaptionPanel() const { return caption_; }
    [[nodiscard]] TXPButton* CloseButton() const { return closeButton_; }
    [[nodiscard]] TXPButton* UnpinButton() const { return unpinButton_; }
    [[nodiscard]] TXPButton* PaneListButton() const { return paneListButton_; }
    [[nodiscard]] QWidget* Header() const { return header_; }
    [[nodiscard]] QWidget* StripWidget() const { return stripPanel_; }

    // The answer to the bar's size question for a docking style.
    void GetFrameSize(bars::DockingStyle style, int& width, int& height) const;
    // The dock site that holds the frame's bar was given a new extent across its side (its
    // splitter moved; ignored while locked or without a bar window): the bar window keeps its
    // place, grows or shrinks across the side by as much as the site (never below one pixel)
    // and takes the site's length along it. The frame so follows its side, and its size goes
    // into the layout.
    void DockControlResized(bars::DockControl& dock, int extent);
    // The dock site whose size changes the frame follows, nullptr while floating.
    [[nodiscard]] QWidget* HookedDockControl() const { return dock_.data(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct PageEntry {
        std::string name;
        QPointer<TViewComponent> view;
    };

    TPanelFrame(QWidget& window, bars::BarHost& host, TPanelFrameLayout& layout,
                PanelViewSource& views, PanelFrameStripFactory strip);
    void InitFromLayout();
    void CreateBar();
    void BarDockingChanged();
    // Follows the bar's present dock site (none while floating).
    void HookDockControl();
    [[nodiscard]] std::vector<std::pair<std::string, TViewComponent*>> WantedPages() const;
    void AddPage(TViewComponent* view, const std::string& name, int index);
    void RemovePage(int index);
    void SyncPages();
    void HideIfEmpty();
    void ShowIfHidden();
    void SelectPageNear(int index);
    void RebuildTabs();
    void UpdateHeaderButtons();
    void LayoutHeaderButtons();
    void LayoutPages();
    void TabsMouseDown(QWidget* source, QMouseEvent* event);
    [[nodiscard]] int IndexOf(const std::string& name) const;
    [[nodiscard]] QSize TargetSize() const;
    [[nodiscard]] bars::Bar* ModelBar() const;
    void SetBarVisible(bool visible);

    QPointer<QWidget> window_;
    bars::BarHost& host_;
    bars::BarManager& manager_;
    TPanelFrameLayout* layout_;
    PanelViewSource& views_;
    PanelFrameStripFactory stripFactory_;
    bars::BarId bar_ = 0;
    bars::ItemId item_ = 0;

    QStackedWidget* stack_ = nullptr;
    QWidget* pinned_ = nullptr;
    QWidget* header_ = nullptr;
    TXPPanel* caption_ = nullptr;
    TXPButton* paneListButton_ = nullptr;
    TXPButton* unpinButton_ = nullptr;
    TXPButton* closeButton_ = nullptr;
    TXPScrollBox* scrollBox_ = nullptr;
    TXPTabSet* tabs_ = nullptr;
    QWidget* stripPanel_ = nullptr;
    std::unique_ptr<PanelFrameStrip> strip_;
    QPointer<QWidget> dock_;
    QMetaObject::Connection dockResized_;

    std::vector<PageEntry> pages_;
    std::string active_;
    IServerDocument* document_ = nullptr;
    int lock_ = 0;
    int tabsUpdate_ = 0;
    bool unpinned_ = false;
    bool unpinClick_ = false;
    bool tabsForDrag_ = false;
    // Set while a drag's pointer stays in an end zone of the tab strip it has scrolled for.
    bool tabsArmed_ = false;
    bool selecting_ = false;
    // The active page is the first one, shown while the layout's active panel is no page.
    bool activeStandsIn_ = false;
    QRect stripRect_;
};

// The frame holding the widget (the nearest one up its parents), or nullptr.
[[nodiscard]] TPanelFrame* PanelFrameOf(const QWidget* widget);

// The default unpinned presentation: captioned buttons along the strip; a click opens or closes
// the page in a plain pop-up over the window at the frame's pop-up bounds.
std::unique_ptr<PanelFrameStrip> MakeEdgeButtonStrip(TPanelFrame& frame, QWidget& strip);

}  // namespace qev
