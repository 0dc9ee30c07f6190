/*
 * Keeps three things in step: the layout record, the bar that the docking model moves, and the
 * widgets that show the pages. ApplyLayout carries the layout into bar and widgets; StoreState and
 * StoreSize carry changes back, and Lock holds StoreSize off while the frame itself causes
 * resizing. Pages found by WantedPages pass through AddPage, RemovePage and SelectPanel, which
 * share pages_ and active_. Pinned pages sit in the scroll box, the open unpinned one in the
 * strip's pop-up. The guards selecting_ and tabsUpdate_ keep tab changes made by code from being
 * taken for clicks or repeated for each page.
 */
#include "gui/widgets/panels/PanelFrame.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStackedWidget>

#include <algorithm>
#include <atomic>
#include <utility>

#include "controls/buttons/XPButton.h"
#include "controls/buttons/XPPanels.h"
#include "controls/buttons/XPScrollBox.h"
#include "controls/tabs/XPTabSet.h"
#include "gui/model/bars/BarItem.h"
#include "gui/model/bars/BarManager.h"
#include "gui/model/panels/PageSync.h"
#include "gui/widgets/bars/BarControl.h"
#include "gui/widgets/bars/BarHost.h"
#include "gui/widgets/bars/DockControl.h"
#include "gui/widgets/views/ViewComponent.h"
#include "rtl/Rt_Util.h"
#include "rtl/dialogs/Rt_forms.h"
#include "rtl/draw/Rt_Draw.h"

namespace qev {

namespace {

constexpr int kHeaderHeight = 16;
constexpr int kHeaderButton = 16;
constexpr int kTabsHeight = 17;
// Thickness of the unpinned frame: the edge buttons take 24 pixels starting at 2, which leaves 2
// more behind them.
constexpr int kStrip = 28;
constexpr int kDocumentCaption = 24;

// Counts over the whole process and is never reset, so object names differ between frames. The
// bar's name is built from it too: PanelFrame3 owns PanelFrame3Bar.
std::atomic<unsigned long> gLastFrameNumber{0};
// PageName returns a reference, so its empty answer has to outlive the call.
const std::string kNoName;

bars::DockingStyle StyleOfSite(std::int32_t site) {
    return bars::DockingStyleFromInt(DockSiteToDockingStyle(site));
}

}  // namespace

TPanelFrame* PanelFrameOf(const QWidget* widget) {
    for (QWidget* w = const_cast<QWidget*>(widget); w; w = w->parentWidget())
        if (auto* frame = qobject_cast<TPanelFrame*>(w)) return frame;
    return nullptr;
}

// Built in two steps: the constructor makes the widgets alone, and InitFromLayout then creates the
// bar and fills in the pages, which needs the finished widgets and the strip.
std::unique_ptr<TPanelFrame> TPanelFrame::CreatePanelFrame(QWidget& window, bars::BarHost& host,
                                                           TPanelFrameLayout& layout,
                                                           PanelViewSource& views,
                                                           PanelFrameStripFactory strip) {
    std::unique_ptr<TPanelFrame> frame(
        new TPanelFrame(window, host, layout, views, std::move(strip)));
    frame->InitFromLayout();
    return frame;
}

TPanelFrame::TPanelFrame(QWidget& window, bars::BarHost& host, TPanelFrameLayout& layout,
                         PanelViewSource& views, PanelFrameStripFactory strip)
    : window_(&window),
      host_(host),
      manager_(host.Manager()),
      layout_(&layout),
      views_(views),
      stripFactory_(std::move(strip)) {
    setObjectName(QString("PanelFrame%1").arg(++gLastFrameNumber));
    resize(115, 100);
    setAutoFillBackground(true);
    stack_ = new QStackedWidget(this);

    pinned_ = new QWidget(stack_);
    pinned_->setObjectName("ExplorerFramePanel");
    header_ = new QWidget(pinned_);
    header_->setObjectName("pnlHeader");
    header_->setFixedHeight(kHeaderHeight);
    header_->installEventFilter(this);
    caption_ = new TXPPanel(header_);
    caption_->setObjectName("pnlCaption");
    caption_->SetCaptionPos(cpTop);
    caption_->SetDrawLines(false);
    caption_->SetShowTab(false);
    QFont bold("Tahoma");
    bold.setPixelSize(11);
    bold.setBold(true);
    caption_->setFont(bold);
    caption_->FontColor = clCaptionText;
    caption_->installEventFilter(this);
    const auto makeButton = [this](const char* name, const char* hint) {
        auto* b = new TXPButton(header_);
        b->setObjectName(name);
        b->setFixedSize(kHeaderButton, kHeaderButton);
        b->setToolTip(hint);
        b->FrameColor = b->HotFrameColor = b->Color = clActiveCaption;
        return b;
    };
    paneListButton_ = makeButton("PaneListButton", "Pane list");
    paneListButton_->PressedColor = clBtnFace;
    paneListButton_->SetCaption(QString::fromUtf8("\u25be"));
    paneListButton_->installEventFilter(this);
    unpinButton_ = makeButton("UnpinButton", "Auto hide");
    unpinButton_->DownColor = RGB(212, 213, 216);
    unpinButton_->SetCaption(QString::fromUtf8("\u21e4"));
    unpinButton_->hide();
    connect(unpinButton_, &TXPButton::clicked, this, [this] { UnpinButtonClick(); });
    closeButton_ = makeButton("CloseButton", "Close");
    closeButton_->SetCaption(QString::fromUtf8("\u00d7"));
    connect(closeButton_, &TXPButton::clicked, this, [this] { ClosePanels(); });

    scrollBox_ = new TXPScrollBox(pinned_);
    scrollBox_->setObjectName("ScrollBox");
    scrollBox_->ScrollDelta = 5;
    tabs_ = new TXPTabSet(pinned_);
    tabs_->setObjectName("PageTabs");
    QFont tabFont("Tahoma");
    tabFont.setPixelSize(11);
    tabs_->setFont(tabFont);
    tabs_->SetOptions(tsoEmphasizeActiveFont | tsoOpenActiveTab | tsoDrawPartlyTabs);
    tabs_->SetTabPosition(tpBottom);
    tabs_->SetUseGradient(true);
    tabs_->Colors().SetFrameColor(cl3DDkShadow);
    tabs_->hide();
    connect(tabs_, &TXPTabSet::changed, this, [this] {
        // Set while code moves the tab index; without this test SelectPanel would be entered again
        // from its own SetTabIndex.
        if (selecting_) return;
        // Asked before SelectPanel, because hiding the old page moves the focus away and the frame
        // would then look inactive.
        const bool wasActive = IsActive();
        const int index = tabs_->TabIndex();
        SelectPanel(index >= 0 && index < PageCount() ? PageName(index) : kNoName);
        if (!unpinned_ && wasActive)
            if (QWidget* page = ActiveViewControl()) page->setFocus();
    });
    tabs_->installEventFilter(this);
    stack_->addWidget(pinned_);

    stripPanel_ = new QWidget(stack_);
    stripPanel_->setObjectName("UnpinnedPanel");
    stripPanel_->installEventFilter(this);
    stack_->addWidget(stripPanel_);
    // Comes last in the set-up, because the strip receives the frame itself and the panel it will
    // live on. A missing factory means plain edge buttons.
    strip_ = stripFactory_ ? stripFactory_(*this, *stripPanel_)
                           : MakeEdgeButtonStrip(*this, *stripPanel_);
    stack_->setCurrentWidget(pinned_);
}

// Takes the frame out of use at once but deletes it later, so it can be called from a handler that
// is still running inside the frame. The pages are detached first, and the frame leaves its parent
// before the bar goes, since a Qt parent deletes its children. Both ids are set to 0 on the way,
// so the destructor does not remove bar and item a second time.
void TPanelFrame::Retire() {
    RemoveAllPages();
    if (strip_) strip_->ClosePopups();
    hide();
    if (parentWidget()) setParent(nullptr);
    if (bar_) manager_.RemoveBar(std::exchange(bar_, 0));
    if (item_) manager_.DestroyItem(std::exchange(item_, 0));
    onLayoutChanged = nullptr;
    onBeginDrag = nullptr;
    deleteLater();
}

// Works for a retired frame as well: there the pages, parent and ids are already gone and the
// steps find nothing to do. The strip goes before the widgets it refers to, which the QWidget
// destructor deletes afterwards.
TPanelFrame::~TPanelFrame() {
    RemoveAllPages();
    strip_.reset();
    // The bar and its item go with the frame; the bar window lets the frame go first.
    if (parentWidget()) {
        hide();
        setParent(nullptr);
    }
    if (bar_) manager_.RemoveBar(bar_);
    if (item_) manager_.DestroyItem(item_);
}

// The bar is looked up by id at every use and no pointer is kept, so callers have to expect
// nullptr once it is gone, and before CreateBar.
bars::Bar* TPanelFrame::ModelBar() const { return bar_ ? manager_.FindBar(bar_) : nullptr; }

QWidget* TPanelFrame::BarControl() const { return host_.ControlOf(bar_); }

bool TPanelFrame::BarVisible() const {
    bars::Bar* bar = ModelBar();
    return bar && bar->Visible();
}

bars::DockingStyle TPanelFrame::Docking() const {
    bars::Bar* bar = ModelBar();
    return bar ? bar->Docking() : bars::DockingStyle::None;
}

void TPanelFrame::SetBarVisible(bool visible) {
    if (bars::Bar* bar = ModelBar()) bar->SetVisible(visible);
}

// The lock spans the whole set-up, so the resizes it causes do not reach the layout through
// StoreSize. With no pages the bar stays hidden until RefreshPages or ShowPanelPage brings one.
void TPanelFrame::InitFromLayout() {
    Lock();
    CreateBar();
    for (const auto& [name, view] : WantedPages()) AddPage(view, name, -1);
    RebuildTabs();
    if (!pages_.empty()) {
        ApplyLayout();
        SelectPanel(layout_->GetActivePanelFor(document_));
        SetBarVisible(true);
    }
    Unlock();
}

void TPanelFrame::CreateBar() {
    // The bar and its container item are set up inside one manager update, so that all the
    // properties are in place when it ends.
    manager_.BeginUpdate();
    auto& item = manager_.CreateItem<bars::ContainerItem>();
    item.SetCaption("New Item");
    item.SetControl(this);
    item_ = item.Id();
    bars::Bar& bar = manager_.AddBar(objectName() + "Bar");
    bar_ = bar.Id();
    bar.SetFloatLeft(layout_->FrameFloatLeft);
    bar.SetFloatTop(layout_->FrameFloatTop);
    bar.SetFloatClientWidth(layout_->FrameFloatWidth);
    bar.SetFloatClientHeight(layout_->FrameFloatHeight);
    bar.SetHoldsFrame(true);
    bar.SetFrame(this);
    bar.SetAllowClose(false);
    bar.SetAllowCustomizing(false);
    bar.SetAllowQuickCustomizing(false);
    bar.SetAllowReset(true);
    bar.SetBorderNone(true);
    bar.Links().Add(item.Id());
    bar.SetAllowedSides(0x1E);
    bar.SetDocking(bars::DockingStyle::None);
    bar.SetOneOnRow(true);
    bar.SetUseWholeRow(true);
    bar.SetUseRestOfRow(true);
    bar.SetMultiLine(false);
    bar.SetRow(0);
    bar.SetVisible(false);
    bar.onGetFrameSize = [this](bars::DockingStyle style, int& w, int& h) {
        GetFrameSize(style, w, h);
    };
    // A request to close the bar closes the pages instead and is marked as handled; HideIfEmpty
    // then hides the bar.
    bar.onCloseQuery = [this](bool& handled) {
        ClosePanels();
        handled = true;
    };
    bar.onActivate = [this](bool active) {
        if (onActivate) onActivate(active);
    };
    // The manager reports every bar through this signal, so the id picks out our own.
    connect(&manager_, &bars::BarManager::BarDockingStyleChanged, this, [this](bars::BarId id) {
        if (id == bar_) BarDockingChanged();
    });
    manager_.EndUpdate();
    // Has to follow the assignment of bar_: UpdateActiveLook returns early while the id is 0.
    UpdateActiveLook();
}

// Answers the bar's question about its size from the layout, not from the widgets. Docked left
// with FrameDockedWidth 200, it gives 200 while pinned and 28 while unpinned; the height is
// FrameDockedHeight in both cases.
void TPanelFrame::GetFrameSize(bars::DockingStyle style, int& width, int& height) const {
    if (bars::IsDocked(style)) {
        width = layout_->FrameDockedWidth;
        height = layout_->FrameDockedHeight;
        // The unpinned strip keeps its thickness across the edge.
        if (unpinned_) (bars::IsVerticalDock(style) ? width : height) = kStrip;
    } else {
        width = layout_->FrameFloatWidth;
        height = layout_->FrameFloatHeight;
    }
}

// The new side is stored first, so the layout already holds it when the header and the dock
// connection are brought up to date.
void TPanelFrame::BarDockingChanged() {
    StoreState();
    UpdateActiveLook();
    HookDockControl();
    UpdateHeaderButtons();
}

// Follows the bar from one dock to another: the old dock's connection is cut before the new one is
// made, and an unchanged dock keeps its own. A floating bar has no dock, so it is only
// disconnected.
void TPanelFrame::HookDockControl() {
    const bars::Bar* bar = ModelBar();
    bars::DockControl* dock =
        bar && bars::IsDocked(bar->Docking()) ? host_.Dock(bar->Docking()) : nullptr;
    if (dock == static_cast<QWidget*>(dock_.data())) return;
    disconnect(dockResized_);
    dock_ = dock;
    if (dock)
        dockResized_ = connect(dock, &bars::DockControl::Resized, this,
                               [this, dock](int extent) { DockControlResized(*dock, extent); });
}

// Passes a new dock thickness on to the bar's window as a difference. With the dock 200 wide, an
// extent of 250 and a control of 180, the control becomes 230; along the dock it takes the full
// length. The result never falls below 1 pixel.
void TPanelFrame::DockControlResized(bars::DockControl& dock, int extent) {
    QWidget* control = BarControl();
    if (Locked() || !control) return;
    const int delta = extent - (dock.Vertical() ? dock.width() : dock.height());
    if (delta == 0) return;
    if (dock.Vertical())
        control->resize(std::max(1, control->width() + delta), dock.height());
    else
        control->resize(dock.width(), std::max(1, control->height() + delta));
}

QSize TPanelFrame::TargetSize() const {
    const TPanelFrameLayout& l = *layout_;
    if (l.FrameState == fsDocked) return {l.FrameDockedWidth, l.FrameDockedHeight};
    if (l.FrameState == fsUnpinned) {
        const bool across = l.FrameDockSite == dsTop || l.FrameDockSite == dsBottom;
        return {across ? l.FrameFloatWidth : kStrip, across ? kStrip : l.FrameFloatHeight};
    }
    return {l.FrameFloatWidth, l.FrameFloatHeight};
}

// Makes bar, stack and strip match the layout, and is used for the first show as well as for
// pinning and unpinning. Callers change the layout first and then call this.
void TPanelFrame::ApplyLayout() {
    const bool wasUnpinned = unpinned_;
    // Set before the bar is touched, because BarDockingChanged may run during the change and
    // StoreState chooses between fsUnpinned and fsDocked by this flag.
    unpinned_ = layout_->FrameState == fsUnpinned;
    const QSize target = TargetSize();
    if (unpinned_) {
        // Painting stops from here until the pop-up is open, so the window does not show the frame
        // shrunk to its strip with the page missing. It is switched on again further down under
        // the same conditions.
        if (unpinClick_ && window_) window_->setUpdatesEnabled(false);
        strip_->Sync();
        if (unpinClick_) stripRect_ = QRect(pos(), target);
        stack_->setCurrentWidget(stripPanel_);
    } else {
        stack_->setCurrentWidget(pinned_);
    }
    bars::Bar* bar = ModelBar();
    manager_.BeginUpdate();
    if (bar) {
        const bool floating = layout_->FrameState == fsFloating;
        if (floating) {
            bar->SetFloatLeft(layout_->FrameFloatLeft);
            bar->SetFloatTop(layout_->FrameFloatTop);
            bar->SetFloatClientWidth(layout_->FrameFloatWidth);
            bar->SetFloatClientHeight(layout_->FrameFloatHeight);
        }
        const bars::DockingStyle style =
            floating ? bars::DockingStyle::None : StyleOfSite(layout_->FrameDockSite);
        // A row is sought only when the side changes, and while the bar still has its old side;
        // applying the same layout again leaves the row as it was.
        if (bars::IsDocked(style) && bar->Docking() != style)
            bar->SetRow(manager_.DockRowFor(*bar, style));
        bar->SetDocking(style);
        bar->Manager().Touch();
    }
    manager_.EndUpdate();
    // Once the bar has a window, that window gets the size; before that the frame is resized
    // directly.
    if (QWidget* control = BarControl())
        control->resize(target);
    else
        resize(target);
    // Pages shown in the pop-up have been moved out of the scroll box, so pinning again has to
    // bring them back.
    if (wasUnpinned && !unpinned_) {
        strip_->ClosePopups();
        // Every page is back inside the scroll box; only the active one shows.
        for (const PageEntry& p : pages_)
            if (p.view) {
                p.view->PlaceIn(scrollBox_);
                if (p.name != active_) p.view->hide();
            }
        LayoutPages();
    }
    if (unpinned_ && unpinClick_) {
        // The page the user was looking at stays in view as a pop-up. This waits until the bar is
        // resized, because GetPopupBounds measures from the bar's window.
        if (!active_.empty()) strip_->OpenPopup(active_);
        if (window_) window_->setUpdatesEnabled(true);
    }
    // Without the lock, resizes made by Sync would be written back through StoreSize as if the
    // user had made them.
    Lock();
    host_.Sync();
    Unlock();
    HookDockControl();
    UpdateHeaderButtons();
}

// Records how the bar is docked, but no sizes. The bar knows nothing of unpinning, so that part
// comes from unpinned_. Without a bar the layout keeps its last state.
void TPanelFrame::StoreState() {
    bars::Bar* bar = ModelBar();
    if (!bar) return;
    if (bars::IsDocked(bar->Docking())) {
        layout_->FrameState = unpinned_ ? fsUnpinned : fsDocked;
        layout_->FrameDockSite = DockingStyleToDockSite(static_cast<int>(bar->Docking()));
    } else {
        layout_->FrameState = fsFloating;
        layout_->FrameDockSite = dsNone;
    }
}

void TPanelFrame::StoreSize() {
    QWidget* control = BarControl();
    bars::Bar* bar = ModelBar();
    // An unpinned frame is left out because its 28 pixel strip would replace the docked size that
    // the pop-up and a later pinning need. A hidden bar has no size worth keeping either.
    if (Locked() || !control || !bar || !bar->Visible() || unpinned_) return;
    const bars::DockingStyle style = bar->Docking();
    // Only the size across the edge is stored, since along the edge the dock decides. A frame
    // docked left at 200 by 600 writes 200 to FrameDockedWidth and leaves FrameDockedHeight alone.
    if (bars::IsVerticalDock(style)) {
        layout_->FrameDockedWidth = control->width();
    } else if (bars::IsDocked(style)) {
        layout_->FrameDockedHeight = control->height();
    } else {
        // The floating window's client area: what the bar is made with again.
        const QMargins m = bars::BarBorder(*bar, style);
        // With borders of 4 pixels a window of 208 by 308 is stored as 200 by 300. Storing the
        // outer size would let the window grow by its border each time it is made again. The
        // position is that of the window itself.
        layout_->FrameFloatWidth = control->width() - m.left() - m.right();
        layout_->FrameFloatHeight = control->height() - m.top() - m.bottom();
        if (TPanelLayout* panel = layout_->PanelByName(active_)) {
            panel->PanelFloatWidth = layout_->FrameFloatWidth;
            panel->PanelFloatHeight = layout_->FrameFloatHeight;
        }
        layout_->FrameFloatLeft = control->x();
        layout_->FrameFloatTop = control->y();
    }
}

void TPanelFrame::CaptureLayout() {
    StoreState();
    StoreSize();
}

// The pages this document should have, in layout order. A panel whose view cannot be found is
// passed over, so it can appear at a later RefreshPages.
std::vector<std::pair<std::string, TViewComponent*>> TPanelFrame::WantedPages() const {
    std::vector<std::pair<std::string, TViewComponent*>> wanted;
    const int n = layout_->VisibleApplicablePanelCount(views_, document_);
    for (int i = 0; i < n; ++i) {
        TPanelLayout* panel = layout_->VisibleApplicablePanel(views_, document_, i);
        if (TViewComponent* view =
                panel ? views_.PanelViewByName(document_, panel->PanelName) : nullptr)
            wanted.emplace_back(panel->PanelName, view);
    }
    return wanted;
}

// Names compare without regard to case, so take the stored spelling from PageName when an exact
// one is needed.
int TPanelFrame::IndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (SameTextNoCase(pages_[i].name, name)) return static_cast<int>(i);
    return -1;
}

// The reference points into pages_ and is good only until a page is added, moved or removed.
const std::string& TPanelFrame::PageName(int index) const {
    return index >= 0 && index < PageCount() ? pages_[static_cast<std::size_t>(index)].name
                                             : kNoName;
}

// Can be nullptr for a valid index too, once the view has been destroyed: the entry stays until
// the page is removed.
TViewComponent* TPanelFrame::Page(int index) const {
    return index >= 0 && index < PageCount() ? pages_[static_cast<std::size_t>(index)].view.data()
                                             : nullptr;
}

std::vector<std::string> TPanelFrame::PageNames() const {
    std::vector<std::string> names;
    for (const PageEntry& p : pages_) names.push_back(p.name);
    return names;
}

int TPanelFrame::ActivePageIndex() const { return IndexOf(active_); }

std::string TPanelFrame::PageCaption(int index) const {
    TViewComponent* view = Page(index);
    return view ? view->Caption() : PageName(index);
}

// The view comes in hidden and SelectPanel shows it later. An index of -1, or one at or past the
// end, appends.
void TPanelFrame::AddPage(TViewComponent* view, const std::string& name, int index) {
    view->PlaceIn(scrollBox_);
    view->hide();
    PageEntry entry{name, view};
    if (index < 0 || index >= PageCount())
        pages_.push_back(entry);
    else
        pages_.insert(pages_.begin() + index, entry);
    RebuildTabs();
}

// active_ is not changed here, so after removing the active page ActivePageIndex gives -1 until
// the caller selects another.
void TPanelFrame::RemovePage(int index) {
    if (index < 0 || index >= PageCount()) return;
    if (TViewComponent* view = Page(index)) view->DetachFromContainer();
    pages_.erase(pages_.begin() + index);
    RebuildTabs();
}

void TPanelFrame::RemoveAllPages() {
    if (strip_) strip_->ClosePopups();
    // Holds RebuildTabs back for each removed page, so that the tabs are built once at the end. It
    // is a counter, which lets such sections nest.
    ++tabsUpdate_;
    while (!pages_.empty()) RemovePage(PageCount() - 1);
    --tabsUpdate_;
    RebuildTabs();
}

// Turns the present pages into the wanted ones by single steps instead of starting afresh, so
// pages that stay keep their place in the scroll box and do not flicker. SyncPageList compares
// views and calls Ops for every change.
void TPanelFrame::SyncPages() {
    std::vector<TViewComponent*> current;
    for (const PageEntry& p : pages_) current.push_back(p.view.data());
    const auto wantedPages = WantedPages();
    std::vector<TViewComponent*> wanted;
    for (const auto& w : wantedPages) wanted.push_back(w.second);
    struct Ops {
        TPanelFrame& f;
        const std::vector<std::pair<std::string, TViewComponent*>>& w;
        void remove(int i) { f.RemovePage(i); }
        // The target index counts after the removal: moving 0 to 2 in A, B, C first leaves B, C
        // and then gives B, C, A.
        void move(int from, int to) {
            PageEntry e = f.pages_[static_cast<std::size_t>(from)];
            f.pages_.erase(f.pages_.begin() + from);
            f.pages_.insert(f.pages_.begin() + to, e);
            f.RebuildTabs();
        }
        void insert(int at, TViewComponent* view) {
            // The list compared holds views alone, so the name is fetched from the wanted pages
            // again.
            for (const auto& [name, v] : w)
                if (v == view) f.AddPage(view, name, at);
        }
    } ops{*this, wantedPages};
    SyncPageList(current, wanted, ops);
}

// Brings pages, strip, tabs and bar visibility in line with the layout for the present document.
// The tabs are held back until the pages are complete.
void TPanelFrame::RefreshPages() {
    ++tabsUpdate_;
    SyncPages();
    if (unpinned_) strip_->Sync();
    --tabsUpdate_;
    RebuildTabs();
    if (pages_.empty())
        HideIfEmpty();
    else
        ShowIfHidden();
    // While the first page only stands in, each refresh looks whether the remembered panel has
    // arrived. If the layout names Files and only Output existed so far, Files is selected as soon
    // as it becomes a page.
    if (activeStandsIn_)
        if (const std::string remembered = layout_->GetActivePanelFor(document_);
            IndexOf(remembered) >= 0)
            SelectPanel(remembered);
}

void TPanelFrame::HideIfEmpty() {
    if (!BarVisible() || !pages_.empty()) return;
    // State and size are stored while the bar is still visible, because StoreSize ignores a hidden
    // one. Clearing active_ below makes the next ShowIfHidden take the page from the layout.
    StoreState();
    StoreSize();
    SetBarVisible(false);
    active_.clear();
    if (onLayoutChanged) onLayoutChanged();
}

void TPanelFrame::ShowIfHidden() {
    if (BarVisible()) return;
    // Size and place are set while the bar is hidden, so it does not appear in its old place
    // first.
    ApplyLayout();
    SetBarVisible(true);
    if (IndexOf(active_) < 0) SelectPanel(layout_->GetActivePanelFor(document_));
}

bool TPanelFrame::HasVisiblePanels(IServerDocument* document) const {
    return layout_->VisibleApplicablePanelCount(views_, document) > 0;
}

// Makes a page the active one, taking the first when the name is no page. With no pages at all
// nothing changes, active_ included. In the pinned state it swaps the views here; in the unpinned
// state the strip shows the page, so only the name and the tab follow.
void TPanelFrame::SelectPanel(const std::string& name) {
    // The name is not used after this line: SetDocument passes active_ itself, which is
    // overwritten below.
    int index = IndexOf(name);
    const bool standIn = index < 0;
    if (index < 0 && !pages_.empty()) index = 0;
    if (index < 0) return;
    const std::string previous = active_;
    active_ = pages_[static_cast<std::size_t>(index)].name;
    TViewComponent* view = Page(index);
    if (!unpinned_) {
        scrollBox_->ResetScroll();
        if (TViewComponent* old = Page(IndexOf(previous)); old && old != view) old->hide();
        if (view) {
            // The view may still be in a pop-up or detached, and its geometry below is meant for
            // the scroll box.
            if (view->parentWidget() != scrollBox_) view->PlaceIn(scrollBox_);
            view->setGeometry(0, 0, scrollBox_->width(), scrollBox_->height());
            view->show();
            view->raise();
        }
        caption_->SetCaption(QString::fromStdString(PageCaption(index)));
        scrollBox_->UpdateScrollButtons();
        UpdateHeaderButtons();
    }
    if (tabs_->TabIndex() != index) {
        selecting_ = true;
        tabs_->SetTabIndex(index);
        selecting_ = false;
    }
    // The first page only stands in for a name that is no page: its panel may come later (its
    // server starts after the window is built), so the layout keeps the name the user left.
    activeStandsIn_ = standIn;
    if (!standIn) layout_->SetActivePanelFor(document_, active_);
}

// Picks the page that moved into a removed one's place, or the last. With B removed from A, B, C,
// index 1 gives C; with C removed, index 2 is cut to 1 and gives B.
void TPanelFrame::SelectPageNear(int index) {
    if (pages_.empty()) return;
    SelectPanel(PageName(std::min(index, PageCount() - 1)));
}

void TPanelFrame::RebuildTabs() {
    // Skipped while a batch is under way; whoever raised the counter calls this again after
    // lowering it.
    if (tabsUpdate_ > 0) return;
    QStringList texts;
    for (int i = 0; i < PageCount(); ++i) texts << QString::fromStdString(PageCaption(i));
    selecting_ = true;
    tabs_->Tabs().Assign(texts);
    const int active = ActivePageIndex();
    // If the active name is no longer a page, the first tab is marked, just as SelectPanel would
    // fall back to the first page; without pages it is -1.
    tabs_->SetTabIndex(active >= 0 ? active : (pages_.empty() ? -1 : 0));
    selecting_ = false;
    // One page needs no tabs, except during a drag, when a frame with a single page has to offer a
    // place to drop another beside it.
    tabs_->setVisible(PageCount() >= 2 || (tabsForDrag_ && !unpinned_));
    LayoutPages();
}

void TPanelFrame::ShowTabsForDrag(bool show) {
    tabsForDrag_ = show;
    RebuildTabs();
}

void TPanelFrame::UpdateHeaderButtons() {
    unpinButton_->setVisible(bars::IsDocked(Docking()));
    tabs_->setVisible(PageCount() >= 2 || (tabsForDrag_ && !unpinned_));
    LayoutHeaderButtons();
    LayoutPages();
}

// Places the buttons from the right and leaves the rest to the caption. In a header 200 wide the
// docked frame has them at 184, 168 and 152 and a caption of 152; floating, without the unpin
// button, the list button moves to 168 and the caption gets 168.
void TPanelFrame::LayoutHeaderButtons() {
    const int w = header_->width();
    int right = w;
    closeButton_->move(right - kHeaderButton, 0);
    right -= kHeaderButton;
    // A hidden unpin button keeps its place free for nothing: the close button's place is kept.
    if (unpinButton_->isVisibleTo(header_)) {
        unpinButton_->move(right - kHeaderButton, 0);
        right -= kHeaderButton;
    }
    paneListButton_->move(right - kHeaderButton, 0);
    right -= kHeaderButton;
    caption_->setGeometry(0, 0, std::max(0, right), kHeaderHeight);
}

// Divides the pinned page by hand into header, scroll box and tabs. At a height of 300 with tabs,
// the box gets 300 - 16 - 17 = 267 pixels and the tabs start at 283; without tabs it gets 284.
void TPanelFrame::LayoutPages() {
    stack_->setGeometry(rect());
    const int w = pinned_->width(), h = pinned_->height();
    header_->setGeometry(0, 0, w, kHeaderHeight);
    // isVisibleTo reads the tabs' own state, so the split is right even while the frame or its
    // parents are not on screen.
    const int tabs = tabs_->isVisibleTo(pinned_) ? kTabsHeight : 0;
    tabs_->setGeometry(0, h - tabs, w, tabs);
    scrollBox_->setGeometry(0, kHeaderHeight, w, std::max(0, h - kHeaderHeight - tabs));
    if (TViewComponent* view = Page(ActivePageIndex()); view && !unpinned_)
        view->setGeometry(0, 0, scrollBox_->width(), scrollBox_->height());
    LayoutHeaderButtons();
}

void TPanelFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    stack_->setGeometry(rect());
    // LayoutPages reads the size of pinned_, so it has to be current before the call, also while
    // the strip is the page in front.
    pinned_->setGeometry(stack_->rect());
    LayoutPages();
    if (unpinned_) strip_->Sync();
    if (!unpinned_) StoreSize();
}

// Changes the document and with it the set of pages. document_ is set first because WantedPages
// and the remembered active panel depend on it, and the lock keeps resizes along the way out of
// the layout. With keepActive the present page stays if the new document has it too; otherwise the
// layout's choice for that document applies.
void TPanelFrame::SetDocument(IServerDocument* document, bool keepActive) {
    Lock();
    document_ = document;
    RefreshPages();
    if (keepActive && IndexOf(active_) >= 0) {
        SelectPanel(active_);
        if (QWidget* page = ActiveViewControl(); page && page->isVisible()) page->setFocus();
    } else {
        SelectPanel(layout_->GetActivePanelFor(document));
    }
    Unlock();
}

void TPanelFrame::ShowPanelPage(const std::string& name) {
    TViewComponent* view = views_.PanelViewByName(document_, name);
    TPanelLayout* panel = layout_->PanelByName(name);
    if (!view || !panel) return;
    if (!panel->PanelVisible) {
        // Finds the place that keeps the pages in layout order, by counting the pages among the
        // panels before this one. With A, B, C in the layout and A, C shown, B gets position 1.
        int position = 0;
        const int n = layout_->ApplicablePanelCount(views_, document_);
        for (int i = 0; i < n && position < PageCount(); ++i) {
            TPanelLayout* p = layout_->ApplicablePanel(views_, document_, i);
            if (p == panel) break;
            if (IndexOf(p->PanelName) >= 0) ++position;
        }
        if (IndexOf(name) < 0) AddPage(view, panel->PanelName, position);
        panel->PanelVisible = true;
    }
    SelectPanel(name);
    // The page is added and selected first, so the bar appears with its content.
    if (!BarVisible()) {
        ApplyLayout();
        SetBarVisible(true);
        UpdateHeaderButtons();
    }
    if (unpinned_) {
        strip_->Sync();
        OpenPopup(name);
    }
}

void TPanelFrame::HidePanelPage(const std::string& name) {
    // Taken before the removal, since afterwards active_ no longer names a page and the old place
    // could not be found.
    const int activeIndex = ActivePageIndex();
    const int index = IndexOf(name);
    if (index >= 0) {
        // The pop-up closes while its page is still in the list, so that the view is released
        // before RemovePage detaches it.
        if (unpinned_ && strip_->OpenPopupName() == PageName(index)) strip_->ClosePopups();
        RemovePage(index);
    }
    // When this was the last page, the bar is hidden here and SelectPageNear below finds nothing
    // to select.
    HideIfEmpty();
    if (index >= 0 && index == activeIndex) SelectPageNear(activeIndex);
    if (TPanelLayout* panel = layout_->PanelByName(name)) panel->PanelVisible = false;
    if (unpinned_) strip_->Sync();
}

// Closes the pages of the present document and marks their panels hidden in the layout, so that a
// later RefreshPages does not bring them back. HideIfEmpty comes last because it acts only on an
// empty page list.
void TPanelFrame::ClosePanels() {
    if (strip_) strip_->ClosePopups();
    ++tabsUpdate_;
    while (!pages_.empty()) RemovePage(PageCount() - 1);
    --tabsUpdate_;
    RebuildTabs();
    layout_->HidePanelsFor(views_, document_);
    if (unpinned_) strip_->Sync();
    HideIfEmpty();
}

// Does nothing for a floating frame, which has no edge to hide at. The change goes through
// FrameState, because ApplyLayout sets unpinned_ from it, and listeners hear of it once it is
// applied.
void TPanelFrame::SetUnpinned(bool value) {
    if (value == unpinned_ || !bars::IsDocked(Docking())) return;
    layout_->FrameState = value ? fsUnpinned : fsDocked;
    ApplyLayout();
    if (onLayoutChanged) onLayoutChanged();
}

void TPanelFrame::UnpinButtonClick() {
    // Tells ApplyLayout that the user asked for this, so the active page opens as a pop-up at
    // once. Unpinning by any other route leaves the pop-up closed.
    unpinClick_ = true;
    SetUnpinned(true);
    unpinClick_ = false;
}

void TPanelFrame::OpenPopup(const std::string& name) {
    if (unpinned_) strip_->OpenPopup(name);
}

void TPanelFrame::RepositionPopups() {
    if (unpinned_) strip_->RepositionPopups();
}

// The pop-up lies against the strip's inner side with the docked size. For a left strip at 0 to 27
// and FrameDockedWidth 200 it starts at 28 and is 200 wide. Without a bar window the rectangle is
// empty.
QRect TPanelFrame::GetPopupBounds() const {
    QWidget* control = BarControl();
    if (!control || !window_) return {};
    QRect r = control->geometry();
    switch (Docking()) {
        case bars::DockingStyle::Left:
            r = QRect(r.right() + 1, r.top(), layout_->FrameDockedWidth, r.height());
            break;
        case bars::DockingStyle::Top:
            r = QRect(r.left(), r.bottom() + 1, r.width(), layout_->FrameDockedHeight);
            break;
        case bars::DockingStyle::Right:
            r = QRect(r.left() - layout_->FrameDockedWidth, r.top(), layout_->FrameDockedWidth,
                      r.height());
            break;
        case bars::DockingStyle::Bottom:
            r = QRect(r.left(), r.top() - layout_->FrameDockedHeight, r.width(),
                      layout_->FrameDockedHeight);
            break;
        default: break;
    }
    // The rectangle so far is in the dock's coordinates, while the pop-up is a child of the
    // window.
    if (QWidget* dock = control->parentWidget()) r.moveTopLeft(dock->mapTo(window_, r.topLeft()));
    if (unpinClick_ && stripRect_.isValid()) {
        if (bars::IsVerticalDock(Docking()))
            r.translate(control->width() - stripRect_.width(), 0);
        else
            r.translate(0, control->height() - stripRect_.height());
    }
    // setTop keeps the bottom edge, so the pop-up gets shorter instead of moving down: top 0 and
    // height 500 become top 24 and height 476.
    if (bars::IsVerticalDock(Docking()) && document_) r.setTop(r.top() + kDocumentCaption);
    return r;
}

QRect TPanelFrame::GetPopupClipRect() const {
    QRect r = onGetDockArea ? onGetDockArea() : QRect();
    if (document_) r.setTop(r.top() + kDocumentCaption);
    return r;
}

void TPanelFrame::UpdateActiveLook() {
    // A palette or style change can arrive while the constructor is still building widgets, or
    // after Retire; there is nothing to colour then.
    if (!bar_ || !tabs_) return;
    TColor begin = clBtnFace, end = clBtnShadow;
    GetXPGradientColors(begin, end);
    tabs_->Colors().SetInactiveColor(begin);
    tabs_->Colors().SetBeginColor(begin);
    tabs_->Colors().SetTabColor(end);
    tabs_->Colors().SetEndColor(end);
    caption_->SetDrawLines(false);
    const TColor colour = CaptionColor(), hot = CaptionGradientColor();
    caption_->Color = colour;
    caption_->FontColor = CaptionTextColor();
    QPalette pal = header_->palette();
    pal.setColor(QPalette::Window, ToQColor(colour));
    header_->setPalette(pal);
    header_->setAutoFillBackground(true);
    for (TXPButton* b : {paneListButton_, unpinButton_, closeButton_}) {
        b->Color = b->FrameColor = b->HotFrameColor = b->DownColor = colour;
        b->HotColor = b->PressedColor = hot;
        b->FontColor = CaptionTextColor();
        b->update();
    }
    caption_->update();
}

QWidget* TPanelFrame::ActiveViewControl() const { return Page(ActivePageIndex()); }

// Takes the presses on the header, caption, tabs and strip before those widgets see them.
// Returning true means they do not handle the press themselves, so whatever it should cause has to
// happen here.
bool TPanelFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (watched == paneListButton_ && me->button() == Qt::LeftButton) {
            ShowPaneList();
            return true;
        }
        if (watched == caption_ || watched == header_ || watched == tabs_) {
            // The press selects the tab under it here, before a drag may begin.
            TabsMouseDown(static_cast<QWidget*>(watched), me);
            return true;
        }
        if (watched == stripPanel_ && me->button() == Qt::LeftButton) {
            if (onBeginDrag) onBeginDrag(*this, false, me->globalPosition().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Decides what a press would drag. One page goes alone only when there are at least two and the
// press hits the caption text area or a tab; the rest of the header, the empty part of the tabs
// and a frame with one page drag the whole frame.
void TPanelFrame::TabsMouseDown(QWidget* source, QMouseEvent* event) {
    const QPoint local = event->position().toPoint();
    const QPoint screen = event->globalPosition().toPoint();
    if (event->button() == Qt::LeftButton) {
        bool onePanel = false;
        if (PageCount() >= 2) {
            if (source == caption_)
                onePanel = PointInPanelCaption(*caption_, local.x(), local.y());
            else if (source == tabs_) {
                const int tab = tabs_->TabAtPos(local.x(), local.y());
                if (tab >= 0) {
                    onePanel = true;
                    // The pressed page has to be the active one before the drag begins, as a drag
                    // of one panel takes the active page.
                    SelectPanel(PageName(tab));
                }
            }
        }
        if (onBeginDrag) onBeginDrag(*this, onePanel, screen);
    } else if (event->button() == Qt::RightButton) {
        // The menu belongs to the tab under the pointer, or to the active page when the caption is
        // pressed. Elsewhere the index stays -1 and no menu opens.
        int index = -1;
        if (source == tabs_)
            index = tabs_->TabAtPos(local.x(), local.y());
        else if (source == caption_)
            index = ActivePageIndex();
        if (index >= 0) ShowPageMenu(index, screen);
    }
}

}  // namespace qev
