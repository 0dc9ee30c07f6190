/*
 * Runs a top-level document window: bars, dock sites, panel frames, splitters, status bars, and in
 * the centre either the binder with the documents' views or a start page. Most changes end in
 * RebuildBars, which refills the bars through a setup callback, or in LayoutCentralArea, which
 * divides the client area again. ActiveViewChanged carries a change of view to frames, bars,
 * buttons and caption, but waits while documents change in bulk. ApplyToolsLayout has to precede
 * ShowForm for the stored placement to take effect. Views are borrowed and are handed back before
 * the window dies.
 */
#include "gui/widgets/docform/DocumentForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QWindowStateChangeEvent>
#include <QMimeData>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <utility>
#include <vector>

#include "gui/model/actions/CommandStateRefresh.h"
#include "gui/widgets/bars/DockControl.h"
#include "gui/widgets/bars/MenuKeys.h"
#include "gui/model/bars/BarAction.h"
#include "gui/model/bars/PopupMenu.h"
#include "controls/buttons/XPPanels.h"
#include "gui/widgets/binder/BinderView.h"
#include "gui/widgets/images/ClientImageList.h"
#include "gui/widgets/docform/DockSplitters.h"
#include "gui/widgets/docform/FormPanelFrames.h"
#include "gui/model/barbuilder/BarBuilder.h"
#include "gui/widgets/docform/StartPage.h"
#include "gui/widgets/docform/StatusPanel.h"
#include "gui/model/layout/WindowFit.h"
#include "gui/widgets/views/ViewComponent.h"
#include "host/core/ClientGUIManager.h"
#include "host/core/InternalClient.h"
#include "platform/keys/KeyTranslation.h"
#include "platform/windowsystem/WindowSystem.h"
#include "rtl/RT_ClientServerInterface.h"
#include "rtl/Rt_Param.h"
#include "rtl/Rt_Util.h"
#include "rtl/ServerAbsence.h"
#include "rtl/draw/FaceFont.h"
#include "rtl/draw/Rt_Draw.h"
#include "rtl/abi/ComPtr.h"

namespace qev {

namespace {

// One slot shared by all document windows, so at most one customization dialog is known at a time.
// The QPointer empties itself when the dialog is destroyed.
QPointer<QWidget>& CustomizeDialogSlot() {
    static QPointer<QWidget> dialog;
    return dialog;
}

// The edges are exclusive: right is left + width, one more than QRect::right(). ToQRect is the
// exact reverse.
TLayoutRect ToLayoutRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}
QRect ToQRect(const TLayoutRect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// The client rectangle whose window, frame included, fits the work area. frame: the frame's
// widths around the client area (zero before the window system told them).
QRect FitClientRect(const QRect& client, const QMargins& frame,
                    const std::vector<TLayoutRect>& areas) {
    // The frame is added before fitting and taken off afterwards. With a frame of 8 left, 31 top,
    // 8 right and 8 bottom, an 800 x 600 client is fitted as 816 x 639.
    const TLayoutRect fitted = FitIntoWorkArea(ToLayoutRect(client.marginsAdded(frame)), areas);
    const QRect inner = ToQRect(fitted).marginsRemoved(frame);
    // When the fitted rectangle leaves no room inside the frame, the client rectangle is returned
    // unchanged.
    return inner.width() > 0 && inner.height() > 0 ? inner : client;
}

constexpr const char* kWorkspaceCloseProcess = "Plenorin:CloseObject";

// Runs a process synchronously with text in a buffer of at least size bytes; the reply is left
// in the buffer.
std::vector<char> SendProcess(const char* process, const std::string& text, std::size_t size,
                              std::int32_t sizeArgument) {
    // The buffer holds the text and its terminating zero even when size is smaller: an empty text
    // with size 255 gives max(255, 1) = 255 bytes.
    std::vector<char> buffer(std::max(size, text.size() + 1), '\0');
    std::copy(text.begin(), text.end(), buffer.begin());
    IClient* client = GetClient();
    // Without a client the buffer comes back still holding the sent text, so a caller has to look
    // for a reply parameter and not take any text for an answer.
    if (!client) return buffer;
    ComPtr<IClient> keep(client);
    if (ComPtr<IClientMessaging> messaging = keep.As<IClientMessaging>())
        messaging->SendMessage(process, buffer.data(), sizeArgument, nullptr);
    return buffer;
}

// The "Help" button's bubble help comes from the help server; when there is none to run it,
// the user is told why nothing shows.
void RunBubbleHelp() {
    SendProcess("Quillar:BubbleHelp", "", 255, 255);
    SayWhyHelpCannotBeShown();
}

void PopupMenuByName(const char* name) {
    IClient* client = GetClient();
    ComPtr<IGUIManager> gui;
    if (client) client->GetGUIManager(gui.put());
    if (gui) gui->PopupMenuByName(name);
}

}  // namespace

QFont TDocumentForm::BarFont() { return FaceFont("Microsoft Sans Serif", 8); }

std::vector<TLayoutRect> TDocumentForm::WorkAreas() const {
    // The setup's callback replaces the real screens altogether. Otherwise there is one area per
    // screen, without the parts the system reserves, such as task bars.
    if (setup_.workAreas) return setup_.workAreas();
    std::vector<TLayoutRect> areas;
    for (QScreen* screen : QGuiApplication::screens())
        areas.push_back(ToLayoutRect(screen->availableGeometry()));
    return areas;
}

bool TDocumentForm::CanMaximize() const {
    return setup_.canMaximize ? setup_.canMaximize() : WindowSystemMaximizesWindows();
}

QWidget* CurrentCustomizeDialog() { return CustomizeDialogSlot().data(); }

// The panel views of the window manager, asked at each look-up.
class ClientPanelViews final : public PanelViewSource {
public:
    TViewComponent* PanelViewByName(IServerDocument* document, const std::string& name) override {
        IClientGUIManager* gui = GetClientGUIManager();
        return gui ? gui->PanelViewByName(document, name.c_str()) : nullptr;
    }
};

// The base class is initialised before the members, so setup.taskBar is read before setup is moved
// into setup_. From there on only setup_ may be used.
TDocumentForm::TDocumentForm(DocumentFormSetup setup)
    : TTaskBarForm(setup.taskBar),
      setup_(std::move(setup)),
      barManager_(this),
      commandStates_(std::make_unique<CommandStateRefresher>(barManager_)) {
    if (!setup_.commandImages) setup_.commandImages = std::make_shared<TClientImageList>(nullptr);
    // Closing must not delete the window: FormClose merely hides it and tells the manager, which
    // frees it later.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle("DocumentForm");
    setAcceptDrops(false);

    startPage_ = new TStartPage(this, setup_.startPage);

    CreateBinder();

    // Panels 1 and 2 start a quarter of the screen wide each.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Adding 2 rounds to the nearest quarter: a width of 1366 gives 1368 / 4 = 342. Without a
    // screen 256 is used.
    const int quarter = screen ? (screen->geometry().width() + 2) / 4 : 256;
    statusBar_ = new StatusPanel(this, quarter);
    processBar_ = new ProcessStatusBar(this);
    processBar_->hide();
    // Both status bars are fed from the same texts, so one change refreshes the two together.
    statusTexts_.onChange = [this] {
        statusBar_->Show(statusTexts_);
        processBar_->Show(statusTexts_);
    };
    statusBar_->onPanels = [] { PopupMenuByName("MNPanelsShowMenu"); };
    statusBar_->onHelp = [] { RunBubbleHelp(); };
    statusBar_->onContext = [] { PopupMenuByName("MNPanelButtonsMenu"); };
    processBar_->onContext = statusBar_->onContext;

    // Ticks at half the refresh interval, so that a tick a little early costs at most one tick.
    commandClock_.start();
    commandTimer_ = new QTimer(this);
    commandTimer_->setInterval(250);
    connect(commandTimer_, &QTimer::timeout, this,
            [this] { UpdateCommandStates(commandClock_.elapsed()); });

    bars::BarHostHooks hooks;
    // Without a callback of its own the host asks CurrentCustomizeDialog, which finds the dialog
    // whichever window opened it.
    hooks.customizationWindow = setup_.customizationWindow
                                    ? setup_.customizationWindow
                                    : std::function<QWidget*()>(CurrentCustomizeDialog);
    hooks.commandHelp = setup_.commandHelp;
    barHost_ = std::make_unique<bars::BarHost>(barManager_, *this, std::move(hooks));
    barHost_->SetBarFont(BarFont());
    connect(barHost_.get(), &bars::BarHost::DocksChanged, this, [this] { LayoutCentralArea(); });
    connect(&barManager_, &bars::BarManager::CustomizeRequested, this,
            [this] { ShowCustomizeDialog(); });
    barHost_->onShowToolbarsPopup = [this](bars::Bar*, bars::PopupMenu& menu) {
        FillToolbarsPopup(menu);
    };
    connect(&barManager_, &bars::BarManager::BarVisibleChanged, this, [this](bars::BarId id) {
        // Only a change made in a visible window outside an update bracket counts as the user's
        // choice and is recorded. RebuildBars and SetBarActive work inside the bracket, so the
        // showing and hiding they cause leaves the layout's record alone.
        if (!layout_ || !isVisible() || IsFramesUpdating()) return;
        bars::Bar* bar = barManager_.FindBar(id);
        // The main menu and the bars that carry panel frames have no active state recorded here.
        if (!bar || bar->IsMainMenu() || bar->HoldsFrame()) return;
        layout_->FindOrAddBarLayout(bar->Name().toStdString()).BarActive = bar->Visible();
    });

    if (!setup_.panelViews) clientPanelViews_ = std::make_unique<ClientPanelViews>();
    TFormPanelFrames::Hooks frameHooks;
    frameHooks.layout = [this] { return layout_.get(); };
    frameHooks.activeDocument = [this] { return GetActiveDocument(); };
    frameHooks.dockArea = [this] {
        // The central rectangle is in window coordinates. Its corner is mapped to the screen and
        // the size carried over as it is.
        const QRect centre = barHost_->CentralRect();
        return QRect(mapToGlobal(centre.topLeft()), centre.size());
    };
    frameHooks.docksChanged = [this] { LayoutCentralArea(); };
    frameHooks.focusWindow = [this] { FocusWindow(); };
    frameHooks.binder = [this]() -> QWidget* { return area_; };
    frameHooks.framesOf = [](QWidget* window) -> TFormPanelFrames* {
        auto* form = qobject_cast<TDocumentForm*>(window);
        return form ? &form->PanelFrames() : nullptr;
    };
    frameHooks.beginDrag = setup_.beginPanelDrag;
    frameHooks.strip = setup_.panelStrip;
    // The frames and the splitters both work on the bar host, so it has to exist before them; the
    // destructor releases them in the reverse order.
    frames_ = std::make_unique<TFormPanelFrames>(
        *this, *barHost_, setup_.panelViews ? *setup_.panelViews : *clientPanelViews_,
        std::move(frameHooks));
    splitters_ = std::make_unique<TDockSplitters>(*this, *barHost_);
    // A bar moved to another side outside a panel-frame update: the splitters follow.
    connect(&barManager_, &bars::BarManager::BarDockingStyleChanged, this, [this] {
        if (!IsFramesUpdating()) LayoutCentralArea();
    });

    resize(1000, 720);
    LayoutCentralArea();
    UpdateStartPageVisibility();
}

TDocumentForm::~TDocumentForm() {
    // Handing the views back can change the active view. With this flag set, ActiveViewChanged,
    // Activated and Deactivated return at once instead of working on a half-destroyed window.
    destroying_ = true;
    commandTimer_->stop();
    // The views belong to the window manager and may be shown by other windows next: always give
    // them back, or they would die with this window.
    DetachAllViews();
    if (customizeDialog_) delete customizeDialog_.data();
    // Splitters and frames refer to the bar host, so the host goes last.
    splitters_.reset();
    frames_.reset();
    barHost_.reset();
}

void TDocumentForm::ApplyToolsLayout(std::unique_ptr<TToolsLayout> layout) {
    // The new layout is stored first because the frames fetch it through their layout hook. The
    // central area comes last, when it is settled which frames are docked and which bars exist.
    layout_ = std::move(layout);
    frames_->ApplyLayout();
    RebuildBars();
    RebuildPanelButtons();
    LayoutCentralArea();
}

void TDocumentForm::CaptureToolsLayout() {
    if (!layout_) layout_ = std::make_unique<TToolsLayout>();
    TFormLayout& p = layout_->Placement;
    // Placement is the normal (restored) geometry of the window's client area in screen
    // coordinates; the maximized position has no meaning here and is kept as read.
    const bool maximizedByHand = handMaximized_.isValid() && geometry() == handMaximized_;
    // To Qt a window maximized by hand is in its normal state, so normalGeometry() would not give
    // the smaller rectangle to return to; handNormal_ holds that one.
    const QRect normal = maximizedByHand              ? handNormal_
                         : normalGeometry().isValid() ? normalGeometry()
                                                      : geometry();
    p.FormMaximized = isMaximized() || maximizedByHand;
    p.FormNormalLeft = normal.left();
    p.FormNormalTop = normal.top();
    // Right and bottom are stored as exclusive edges: left 100 and width 800 give 900, from which
    // ApplyWindowPlacement gets 800 again by subtraction.
    p.FormNormalRight = normal.left() + normal.width();
    p.FormNormalBottom = normal.top() + normal.height();
    frames_->Capture();
    // Positions only: whether a bar is active is the layout's own record, kept by the user's
    // showing and hiding, never by what a rebuild happened to leave shown.
    CaptureBarLayouts(barManager_, *layout_);
}

// Drops are accepted from the time the window is shown until FormClose turns them off again.
void TDocumentForm::ShowForm() {
    setAcceptDrops(true);
    statusTexts_.Reset();
    UpdateCaption();
    ApplyWindowPlacement();
}

QMargins TDocumentForm::FrameMargins() const {
    const QRect client = geometry(), frame = frameGeometry();
    // Each margin is the distance between the client and the frame on that side: a client left of
    // 108 and a frame left of 100 give 8.
    const QMargins m(client.left() - frame.left(), client.top() - frame.top(),
                     frame.right() - client.right(), frame.bottom() - client.bottom());
    // While a window is being created the frame may not be known yet.
    constexpr int kLargest = 256;
    const auto sane = [](int v) { return v >= 0 && v <= kLargest; };
    // One side outside 0 to 256 discards all four margins, and the window is then fitted as if it
    // had no frame.
    return sane(m.left()) && sane(m.top()) && sane(m.right()) && sane(m.bottom()) ? m : QMargins();
}

void TDocumentForm::MaximizeByHand() {
    const QMargins frame = FrameMargins();
    const std::vector<TLayoutRect> areas = WorkAreas();
    // handNormal_ must be set before the call, since it decides whose monitor's work area is
    // taken.
    if (const TLayoutRect* area =
            WorkAreaOf(ToLayoutRect(handNormal_.marginsAdded(frame)), areas)) {
        const QRect whole = ToQRect(*area).marginsRemoved(frame);
        if (whole.width() > 0 && whole.height() > 0 && whole != geometry()) setGeometry(whole);
    }
    // The geometry actually reached is the mark of being maximized. As soon as the window is moved
    // or resized the comparison with geometry() fails and it counts as normal again.
    handMaximized_ = geometry();
}

void TDocumentForm::FitIntoWorkArea() {
    const QRect fitted = FitClientRect(geometry(), FrameMargins(), WorkAreas());
    if (fitted != geometry()) setGeometry(fitted);
}

void TDocumentForm::ApplyWindowPlacement() {
    const TFormLayout placement = layout_ ? layout_->Placement : TFormLayout{};
    const QRect normal(placement.FormNormalLeft, placement.FormNormalTop,
                       placement.FormNormalRight - placement.FormNormalLeft,
                       placement.FormNormalBottom - placement.FormNormalTop);
    startPage_->hide();
    // A stored rectangle without a positive width and height is ignored and the window keeps its
    // present geometry; either way it is fitted into the work area next.
    if (normal.width() > 0 && normal.height() > 0) setGeometry(normal);
    FitIntoWorkArea();
    // Forgets the mark of an earlier showing, so that CaptureToolsLayout does not take this one
    // for a window maximized by hand.
    handMaximized_ = QRect();
    if (placement.FormMaximized && !CanMaximize()) {
        // Nothing would maximize the window: it is given the whole work area of its monitor and
        // counts as maximized while it keeps that geometry; the normal rectangle is kept.
        handNormal_ = geometry();
        MaximizeByHand();
        showNormal();
        // Once shown the frame is known: the window is fitted again with it, unless it moved.
        QTimer::singleShot(0, this, [this] {
            if (handMaximized_.isValid() && geometry() == handMaximized_) MaximizeByHand();
        });
    } else if (placement.FormMaximized) {
        showMaximized();
    } else {
        showNormal();
        // The frame is known once the window is shown: fitted again with it.
        QTimer::singleShot(0, this, [this] {
            // The state may have changed before the timer fires. A window that is minimized,
            // maximized or full screen by then is left alone, as its geometry is not the normal
            // one.
            if (!(windowState() &
                  (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
                FitIntoWorkArea();
        });
    }
    UpdateStartPageVisibility();
    startPage_->RefreshRecentLinks();
    LayoutCentralArea();
    update();
}

void TDocumentForm::AddDocument(IServerDocument* document) {
    // A null document or one already in the window is ignored, so documents_ holds no duplicates.
    if (!document || HasDocument(document)) return;
    documents_.push_back(document);
    IClientGUIManager* gui = GetClientGUIManager();
    // A hidden binder first takes the size of the start page, which fills the same central
    // rectangle in LayoutCentralArea, so the views are not added at an outdated size.
    if (!area_->isVisible()) area_->resize(startPage_->size());
    const int count = gui ? gui->DocumentViewCount(document) : 0;
    for (int i = 0; i < count; ++i)
        if (TViewComponent* v = gui->DocumentViewByIndex(document, i))
            area_->AddView(v, i == 0, true);
    UpdateStartPageVisibility();
}

void TDocumentForm::RemoveDocument(IServerDocument* document) {
    auto it = std::find(documents_.begin(), documents_.end(), document);
    if (it == documents_.end()) return;
    documents_.erase(it);
    // The first removal of a bulk bracket holds the binder's layout until the bracket ends.
    if (bulk_ && !removedInBulk_) {
        removedInBulk_ = true;
        area_->BeginUpdate();
    }
    for (TViewComponent* v : area_->Views())
        if (v->OwnerDocument() == document) area_->RemoveView(v);
    // Inside a bulk bracket the start page and the focus wait for EndDocumentsUpdate, so they
    // change once however many documents go.
    if (!bulk_) {
        UpdateStartPageVisibility();
        FocusActiveView();
    }
}

bool TDocumentForm::HasDocument(IServerDocument* document) const {
    return std::find(documents_.begin(), documents_.end(), document) != documents_.end();
}

void TDocumentForm::ActivateDocument(IServerDocument* document) {
    if (!HasDocument(document) || GetActiveDocument() == document) return;
    IClientGUIManager* gui = GetClientGUIManager();
    // A document is activated through its first view. One without views leaves the active view as
    // it is.
    if (gui && gui->DocumentViewCount(document) > 0)
        area_->ShowView(gui->DocumentViewByIndex(document, 0));
}

IServerDocument* TDocumentForm::GetActiveDocument() const {
    TViewComponent* v = area_->ActiveView();
    return v ? v->OwnerDocument() : nullptr;
}

IServerDocumentView* TDocumentForm::GetActiveDocumentView() const {
    TViewComponent* v = area_->ActiveView();
    return v ? v->DocumentView() : nullptr;
}

IServerDocument* TDocumentForm::GetDocument(int index) const {
    return index >= 0 && index < DocumentCount() ? documents_[static_cast<std::size_t>(index)]
                                                 : nullptr;
}

void TDocumentForm::BeginDocumentsUpdate() {
    // The bracket does not nest: bulk_ is a flag and not a counter, so a single EndDocumentsUpdate
    // closes it.
    bulk_ = true;
    removedInBulk_ = false;
    newDocumentsDeferred_ = false;
}

void TDocumentForm::EndDocumentsUpdate() {
    const bool newDocuments = std::exchange(newDocumentsDeferred_, false);
    if (!removedInBulk_) {
        bulk_ = false;
        return;
    }
    removedInBulk_ = false;
    // Closed while still in bulk mode, so the window follows the new active view once, below.
    area_->EndUpdate(true);
    bulk_ = false;
    UpdateStartPageVisibility();
    // Has to come after bulk_ is cleared, since ActiveViewChanged returns at once while it is set.
    // This one call stands in for those ignored during the bracket.
    ActiveViewChanged();
    FocusActiveView();
    if (newDocuments) frames_->ShowNewDocumentsPanel();
}

void TDocumentForm::ShowNewDocumentsPanel() {
    // During a bulk change the request is only noted, because the active document may still change
    // before the bracket ends.
    if (bulk_)
        newDocumentsDeferred_ = true;
    else
        frames_->ShowNewDocumentsPanel();
}

void TDocumentForm::ShowDocumentView(IServerView* view) {
    if (!view || view->IsPanel()) return;
    IClientGUIManager* gui = GetClientGUIManager();
    IServerDocument* active = GetActiveDocument();
    if (!gui || !active) return;
    ShowViewComponent(gui->DocumentViewByName(active, view->GetViewName()));
}

void TDocumentForm::ShowViewComponent(TViewComponent* view) {
    if (view && area_->HasView(view)) area_->ShowView(view);
}

void TDocumentForm::SwitchEditorView(bool forward) { area_->SwitchView(forward); }

void TDocumentForm::FocusActiveView() {
    // A view that is hidden or disabled does not get the focus. Otherwise the widget is focused
    // first and its server view is told afterwards.
    if (TViewComponent* v = area_->ActiveView(); v && v->isVisible() && v->isEnabled()) {
        v->setFocus();
        if (IServerView* view = v->View()) view->SetFocus();
    }
}

void TDocumentForm::FocusWindow() {
    // The window asks for the focus itself first, so the request is made even when there is no
    // active view able to take it.
    setFocus();
    FocusActiveView();
}

void TDocumentForm::UpdateCaption() {
    IServerDocument* document = GetActiveDocument();
    if (!document) {
        setWindowTitle("Veltrana QEV");
        return;
    }
    const std::string file = document->GetFileName() ? document->GetFileName() : "";
    // The title shows only the last part of the path, "Main.txt" for "/work/Main.txt", while the
    // read-only test needs the whole path.
    QString title = "Veltrana QEV - " + QFileInfo(QString::fromStdString(file)).fileName();
    if (IsFileReadOnly(file)) title += " [Read-Only]";
    setWindowTitle(title);
}

void TDocumentForm::RefreshViewCaptions() {
    area_->RefreshTabCaptions();
    UpdateCaption();
}

void TDocumentForm::DetachAllViews() {
    if (area_) area_->DetachAll();
    if (frames_) frames_->DetachAllViews();
}

void TDocumentForm::BeginFramesUpdate() {
    // The brackets nest by counting: ActiveViewChanged opens one and RebuildBars a second inside
    // it, and only the last end closes the update. An end without a begin is ignored.
    ++framesUpdating_;
    if (frames_) frames_->BeginUpdate();
}

void TDocumentForm::EndFramesUpdate() {
    if (framesUpdating_ == 0) return;
    --framesUpdating_;
    if (frames_) frames_->EndUpdate();
}

void TDocumentForm::ActiveViewChanged() {
    if (bulk_ || destroying_) return;
    BeginFramesUpdate();
    barManager_.BeginUpdate();
    // The frames follow the new document before the bars are rebuilt, both within one update. The
    // frame that has the focus is passed along.
    frames_->ActiveDocumentChanged(PanelFrameOf(QApplication::focusWidget()));
    RebuildBars();
    barManager_.EndUpdate();
    EndFramesUpdate();
    RebuildPanelButtons();
    UpdateCaption();
    if (IServerDocument* document = GetActiveDocument()) {
        if (IClient* client = GetClient()) {
            // The broadcast comes after frames, bars, buttons and caption are renewed, so
            // listeners find the window already showing the new document.
            ComPtr<IInterface> notification(
                new TDocumentNotification(kCurrentDocumentChanged, document));
            client->BroadcastNotification(notification.get());
        }
    }
    // Forgotten so that the next Activated does not move the focus back to a widget remembered
    // before the change.
    refocus_ = nullptr;
}

std::string TDocumentForm::CurrentWindowKind() const {
    IServerDocument* document = GetActiveDocument();
    const char* kind = document ? document->GetKind() : nullptr;
    // Without a document, or with a null or empty kind, the window counts as "DefaultEditor".
    return kind && *kind ? kind : "DefaultEditor";
}

void TDocumentForm::RebuildBars() {
    if (!setup_.buildBars) return;
    BeginFramesUpdate();
    barManager_.BeginUpdate();
    setup_.buildBars(*this);
    barManager_.EndUpdate();
    EndFramesUpdate();
    // The host is synchronised after both brackets are closed, and the centre is laid out after
    // that, since the docks may have changed their size.
    barHost_->Sync();
    LayoutCentralArea();
}

void TDocumentForm::RefreshResources(const std::string& kindName) {
    if (!setup_.refreshBars) {
        // Without a refresh callback the only remedy is a full rebuild, made only when the changed
        // kind, compared without regard to case, is the window's current one.
        if (SameTextNoCase(kindName, CurrentWindowKind())) RebuildBars();
        return;
    }
    // A tree may be a bar of the window's kind too: a bar emptied while shown is filled again at
    // once rather than left empty until the next change of kind.
    std::vector<bars::BarId> shown;
    // Ids are kept instead of pointers because the refresh may destroy bars; FindBar is then null
    // and the bar is passed over.
    for (bars::Bar* bar : barManager_.Bars())
        if (bar->Visible()) shown.push_back(bar->Id());
    setup_.refreshBars(*this, kindName);
    for (bars::BarId id : shown)
        if (bars::Bar* bar = barManager_.FindBar(id); bar && bar->Links().Count() == 0) {
            // A single rebuild fills the whole set of bars, so the first empty one found ends the
            // search.
            RebuildBars();
            return;
        }
}

void TDocumentForm::SetBarActive(const std::string& barName, bool active) {
    if (!layout_) layout_ = std::make_unique<TToolsLayout>();
    BeginFramesUpdate();
    // Recorded before the bars are touched, so whatever the callbacks read from the layout is
    // already the new state. The open bracket keeps the visibility handler from recording over it.
    layout_->FindOrAddBarLayout(barName).BarActive = active;
    if (setup_.showOneBar) {
        barManager_.BeginUpdate();
        setup_.showOneBar(*this, barName);
        barManager_.EndUpdate();
    } else {
        RebuildBars();
    }
    EndFramesUpdate();
    barHost_->Sync();
    LayoutCentralArea();
}

void TDocumentForm::FreeToolbarMenuItems() {
    // The items hold plain pointers to the actions, so the items are destroyed first and the
    // actions released after them.
    for (bars::ItemId id : toolbarMenuItems_) barManager_.DestroyItem(id);
    toolbarMenuItems_.clear();
    toolbarMenuActions_.clear();
}

bool TDocumentForm::FillMenuWithToolbars(bars::ItemLinks& links) {
    const std::optional<std::vector<DocumentFormToolbar>> toolbars =
        setup_.listToolbars ? setup_.listToolbars(*this) : std::nullopt;
    // No list at all differs from an empty one: without a list the popup stays empty, with an
    // empty list it still gets its "Customize..." entry.
    if (!toolbars) return false;
    if (!layout_) layout_ = std::make_unique<TToolsLayout>();
    for (const DocumentFormToolbar& toolbar : *toolbars) {
        const bool active = layout_->FindOrAddBarLayout(toolbar.name).BarActive;
        // The check mark is an action's state; the action lives as long as the entry.
        auto action = std::make_unique<bars::BarAction>();
        action->SetChecked(active);
        auto& item = barManager_.CreateItem<bars::ButtonItem>();
        item.SetCheckStyle(true);
        item.SetCaption(QString::fromStdString(toolbar.caption));
        item.SetAction(action.get());
        // The state is captured when the menu is filled, so a click asks for the opposite of the
        // check mark shown: a checked entry calls SetBarActive(name, false).
        item.onClick = [this, name = toolbar.name, active](bars::BarItem&) {
            SetBarActive(name, !active);
        };
        links.Add(item.Id());
        toolbarMenuItems_.push_back(item.Id());
        toolbarMenuActions_.push_back(std::move(action));
    }
    return true;
}

void TDocumentForm::FillToolbarsPopup(bars::PopupMenu& menu) {
    // The entries of one popup live until the next is filled; only then are they destroyed and
    // their links cleared.
    FreeToolbarMenuItems();
    menu.Links().Clear();
    if (!FillMenuWithToolbars(menu.Links())) return;
    auto& customize = barManager_.CreateItem<bars::ButtonItem>();
    customize.SetCheckStyle(false);
    customize.SetCaption("Customize...");
    customize.onClick = [this](bars::BarItem&) { ShowCustomizeDialog(); };
    menu.Links().Add(customize.Id()).SetBeginGroup(true);
    toolbarMenuItems_.push_back(customize.Id());
}

bool TDocumentForm::UpdateCommandStates(qint64 nowMs) {
    if (!active_) return false;
    // At least 500 ms lie between refreshes. After one at 1000 the tick at 1250 is refused and the
    // one at 1500 runs. A negative last time, or a clock that reads less than it, lets the refresh
    // through.
    if (lastCommandRefresh_ >= 0 && nowMs >= lastCommandRefresh_ &&
        nowMs - lastCommandRefresh_ < 500)
        return false;
    lastCommandRefresh_ = nowMs;
    commandStates_->RefreshNow();
    return true;
}

void TDocumentForm::ShowCustomizeDialog() {
    // The slot is shared, so a dialog opened from another window is brought to the front instead
    // of a second one being made.
    if (QWidget* open = CurrentCustomizeDialog()) {
        open->raise();
        open->activateWindow();
        return;
    }
    if (!setup_.customizeDialog) {
        // Only a window built without a dialog factory (none that the program makes) gets here.
        std::fprintf(stderr, "qev: Customize...: this window has no customisation dialog\n");
        ShowErrorMessage("This window cannot be customised.");
        return;
    }
    refocus_ = QApplication::focusWidget();
    // Set before other windows are hidden and the dialog appears, so Activated and Deactivated
    // ignore the activation changes this causes. Until EndCustomize it also blocks closing and
    // minimizing.
    customizing_ = true;
    if (IClientGUIManager* gui = GetClientGUIManager()) gui->DisablePanelFrames();
    disabledBinders_.clear();
    // Only binders that were enabled are disabled and remembered, so EndCustomize does not enable
    // one that was off for another reason.
    for (TBinderView* binder : findChildren<TBinderView*>(Qt::FindDirectChildrenOnly))
        if (binder->isEnabled()) {
            binder->setEnabled(false);
            disabledBinders_.emplace_back(binder);
        }
    hiddenWindows_.clear();
    // The other visible document windows are hidden and listed, so that exactly these come back
    // later.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && qobject_cast<TDocumentForm*>(w)) {
            hiddenWindows_.emplace_back(w);
            w->hide();
        }
    barManager_.SetCustomizing(true);
    QWidget* dialog = setup_.customizeDialog(*this);
    customizeDialog_ = dialog;
    CustomizeDialogSlot() = dialog;
    if (dialog) dialog->show();
}

void TDocumentForm::EndCustomize() {
    // Takes back the steps of ShowCustomizeDialog. The dialog itself is not deleted here, only
    // forgotten.
    barManager_.SetCustomizing(false);
    for (const auto& b : disabledBinders_)
        if (b) b->setEnabled(true);
    disabledBinders_.clear();
    // The windows return while customizing_ is still set, so this window does not react to the
    // activation changes that showing them may bring.
    for (const auto& w : hiddenWindows_)
        if (w) w->show();
    hiddenWindows_.clear();
    if (IClientGUIManager* gui = GetClientGUIManager()) gui->EnablePanelFrames();
    customizing_ = false;
    customizeDialog_ = nullptr;
    CustomizeDialogSlot() = nullptr;
    // Comes after the flag and the dialog pointers are cleared, so the bars are rebuilt for normal
    // use; the focus is restored last, when the bars are in place.
    RebuildBars();
    if (refocus_) refocus_->setFocus();
    refocus_ = nullptr;
}

void TDocumentForm::RebuildPanelButtons() {
    std::vector<StatusPanelButton> buttons;
    IClientGUIManager* gui = GetClientGUIManager();
    IServerDocument* document = GetActiveDocument();
    if (gui && document && frames_) {
        const std::int32_t count = gui->PanelViewCount(document);
        for (std::int32_t i = 0; i < count; ++i) {
            TViewComponent* view = gui->PanelViewByIndex(document, i);
            if (!view || !frames_->IsPanelButtonVisible(view)) continue;
            // A button can outlive its view, so the click handler holds a guarded pointer. It is
            // tested twice because hiding the panel in other windows runs foreign code that might
            // destroy the view.
            QPointer<TViewComponent> kept(view);
            buttons.push_back({QString::fromStdString(view->PanelButtonCaption()),
                               !view->DocumentKind().empty(), [this, kept] {
                                   if (!kept) return;
                                   if (IClientGUIManager* g = GetClientGUIManager())
                                       g->HidePanelInOtherForms(kept->ViewName().c_str());
                                   if (kept) frames_->ShowPanelView(kept, true);
                               }});
        }
    }
    // Without a manager or an active document the list is empty, which clears the buttons left
    // from before.
    statusBar_->SetPanelButtons(std::move(buttons));
}

std::string TDocumentForm::StatusBoxText(int index) const {
    // Index 3 belongs to the process bar; other indexes go to the client status bar.
    return index == 3 ? processBar_->Text() : statusBar_->Text(index);
}

bool TDocumentForm::IsStatusBarVisible(bool clientBar) const {
    // isHidden() reports the bar's own setting. isVisible() would also be false whenever the
    // window itself is not shown.
    return clientBar ? !statusBar_->isHidden() : !processBar_->isHidden();
}

void TDocumentForm::SetStatusBarVisible(bool clientBar, bool visible) {
    (clientBar ? static_cast<QWidget*>(statusBar_) : processBar_)->setVisible(visible);
    // Told at each change, whichever bar it concerned, so the process bar knows whether the client
    // bar is shown next to it.
    processBar_->SetClientBarVisible(!statusBar_->isHidden());
    LayoutCentralArea();
}

bool TDocumentForm::OwnsWidget(const QWidget* widget) const {
    // Children are found by climbing the parents. The bar host is asked afterwards because it may
    // also know widgets outside this parent chain, such as floating bars.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == this) return true;
    return barHost_ && barHost_->RoleOf(widget) != bars::BarHost::Role::None;
}

bool TDocumentForm::AcceptsDropAt(const QWidget* widget) const {
    // A widget inside the binder is refused first, since OwnsWidget would accept it as a child of
    // the window.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == area_) return false;
    return OwnsWidget(widget);
}

void TDocumentForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutCentralArea();
}

void TDocumentForm::LayoutCentralArea() {
    if (!barHost_) return;
    // From top to bottom: the bottom dock, the client status bar, the process status bar.
    const int processHeight = processBar_->isHidden() ? 0 : processBar_->height();
    processBar_->setGeometry(0, height() - processHeight, width(), processHeight);
    const int statusHeight = statusBar_->isHidden() ? 0 : statusBar_->height();
    // Stacked from the bottom edge upwards, a hidden bar counting as 0. In a window 720 high with
    // bars of 20 and 22, the process bar starts at 700 and the client bar at 678, which is also
    // the height left for the docks.
    statusBar_->setGeometry(0, height() - processHeight - statusHeight, width(), statusHeight);
    // A splitter shows at each side where a frame is docked (unpinned ones do not count); the
    // dock sites keep room for it and the centre is what is left between them.
    if (frames_ && splitters_) {
        std::array<bool, 4> docked{};
        for (std::int32_t site = dsLeft; site <= dsBottom; ++site)
            docked[site] = frames_->DockedFrameAt(site, false) != nullptr;
        splitters_->SetVisibleSites(docked);
    }
    // The splitter gaps must be set before this call, because the host applies them when it lays
    // out its sites. The central rectangle and the splitters' places are read only afterwards.
    barHost_->SetDockArea(QRect(0, 0, width(), height() - statusHeight - processHeight));
    const QRect centre = barHost_->CentralRect();
    startPage_->setGeometry(centre);
    area_->setGeometry(centre);
    if (splitters_) splitters_->Place();
    if (frames_)
        for (TPanelFrame* f : frames_->Frames()) f->RepositionPopups();
}

void TDocumentForm::UpdateStartPageVisibility() {
    // The documents decide, not the views: a document without any view still brings up the binder.
    const bool withDocuments = !documents_.empty();
    area_->setVisible(withDocuments);
    startPage_->setVisible(!withDocuments);
    // The window's own colour: the button face behind documents, the workspace colour behind the
    // start page, so no seam of another colour shows around it.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ToQColor(withDocuments ? clBtnFace : WorkspaceColor()));
    setPalette(palette);
}

void TDocumentForm::closeEvent(QCloseEvent* event) {
    // A refused close leaves the window as it is. FormClose runs only after CloseQuery has agreed.
    if (customizing_) {
        event->ignore();
        ShowErrorMessage("Please close the customization dialog before exiting.");
        return;
    }
    if (!CloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    FormClose();
}

std::string TDocumentForm::DocumentListParameters() const {
    std::string text = "ObjectKind=DocumentList";
    // Numbering starts at 1 and a missing name leaves the value empty. Two documents, the second
    // unnamed, give "ObjectKind=DocumentList|Document1=a.txt|Document2=".
    for (std::size_t i = 0; i < documents_.size(); ++i) {
        const char* file = documents_[i]->GetFileName();
        text += "|Document" + std::to_string(i + 1) + "=" + (file ? file : "");
    }
    return text;
}

bool TDocumentForm::CloseQuery() {
    IClientGUIManager* gui = GetClientGUIManager();
    if (gui && gui->DocumentFormCount() == 1) {
        // The only window: closing it is closing the application, which the workspace server
        // confirms; the window goes when the program ends.
        if (IInternalClient* client = GetInternalClient()) client->CloseApplication();
        return false;
    }
    if (documents_.empty()) return true;
    const std::string text = DocumentListParameters();
    // Both sizes count the terminating zero, and the reply is read from the same buffer that
    // carried the request.
    const auto reply = SendProcess(kWorkspaceCloseProcess, text, text.size() + 1,
                                   static_cast<std::int32_t>(text.size() + 1));
    std::string result;
    // An untouched buffer still holds the request, which adds no Result parameter of its own, so a
    // missing answer keeps the window open just as a refusal does.
    if (GetParameter(reply.data(), "Result", result) && SameTextNoCase(result, "True")) return true;
    SayWhyWorkspaceIsAbsent("The window cannot be closed");
    return false;
}

void TDocumentForm::FormClose() {
    // Makes closing happen once, even if hiding the window or informing the manager leads back
    // here.
    if (closing_) return;
    closing_ = true;
    setAcceptDrops(false);
    hide();
    if (IClientGUIManager* gui = GetClientGUIManager())
        gui->DocumentFormClosed(this);  // the manager frees the window later
}

bool TDocumentForm::IsOwnBarWindow(const QWidget* window) const {
    return window && barHost_ && barHost_->RoleOf(window) == bars::BarHost::Role::BarWindow;
}

void TDocumentForm::changeEvent(QEvent* event) {
    TTaskBarForm::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            Activated();
        else
            Deactivated();
    } else if (event->type() == QEvent::WindowStateChange && customizing_ &&
               (windowState() & Qt::WindowMinimized) &&
               !(static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized)) {
        // Minimising cannot be refused beforehand here: it is undone. The window system may echo
        // the same request once more; one message per request.
        setWindowState(stateBeforeMinimize_ & ~Qt::WindowMinimized);
        // A second request within 1000 ms of the last message is undone silently; a later one
        // shows the message again.
        if (!minimizeRefused_.isValid() || minimizeRefused_.elapsed() > 1000) {
            minimizeRefused_.start();
            ShowErrorMessage("Please close the customization dialog before minimizing.");
        }
    }
    // The last state that was not minimized is kept, so an undone minimize brings a maximized
    // window back maximized.
    if (event->type() == QEvent::WindowStateChange && !(windowState() & Qt::WindowMinimized))
        stateBeforeMinimize_ = windowState();
}

void TDocumentForm::BroadcastFormNotification(std::int32_t code) {
    IClient* client = GetClient();
    if (!client) return;
    ComPtr<IInterface> notification(new TDocumentFormNotification(code));
    client->BroadcastNotification(notification.get());
}

void TDocumentForm::Activated() {
    if (destroying_ || customizing_) return;
    // The window losing activation hears of it first, so servers see deactivated, then activated.
    if (IClientGUIManager* gui = GetClientGUIManager())
        if (TDocumentForm* previous = gui->GetActiveDocumentForm(); previous && previous != this)
            previous->Deactivated();
    // The broadcast and the return of the focus happen once per activation; repeated events while
    // the window is active skip them.
    if (!active_) {
        BroadcastFormNotification(kDocumentFormActivated);
        if (refocus_ && refocus_->isEnabled() && refocus_->isVisible()) refocus_->setFocus();
        active_ = true;
    }
    // The timer runs only between Activated and Deactivated, so an inactive window does not
    // refresh its command states.
    commandTimer_->start();
    refocus_ = nullptr;
    if (IClientGUIManager* gui = GetClientGUIManager()) gui->SetActiveDocumentForm(this);
}

void TDocumentForm::Deactivated() {
    if (destroying_ || customizing_ || !active_) return;
    // Moving into one of the window's own floating bars is staying inside the window.
    if (IsOwnBarWindow(QApplication::activeWindow())) return;
    barHost_->Menus().Cancel();
    BroadcastFormNotification(kDocumentFormDeactivated);
    // The active view is remembered, not the widget that had the focus, so coming back to the
    // window leads into the document.
    refocus_ = area_->ActiveView();
    active_ = false;
    commandTimer_->stop();
}

void TDocumentForm::keyPressEvent(QKeyEvent* event) {
    IClient* client = GetClient();
    ComPtr<IGUIManager> gui;
    if (client) client->GetGUIManager(gui.put());
    if (gui) {
        const bool alt = event->modifiers() & Qt::AltModifier;
        // Alt changes the message number from 256 to 260 and sets bit 29 of the value that follows
        // the key code.
        KeyMessage message{
            alt ? 260u : 256u,
            static_cast<std::uintptr_t>(VirtualKeyCodeOf(event->key(), event->modifiers())),
            alt ? (std::intptr_t(1) << 29) : 0, 0};
        // Shortcuts are offered the key before the menus. When one takes it, any menu state in
        // progress is cancelled, so the same key press does not also work a menu.
        if (gui->HandleKeyMessage(&message)) {
            barHost_->Menus().Cancel();
            event->accept();
            return;
        }
    }
    // No shortcut took the key: the menu keys come next.
    if (barHost_->Menus().KeyPressed(*event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TDocumentForm::keyReleaseEvent(QKeyEvent* event) {
    // Releases are offered to the menu keys only; the GUI manager hears of presses alone.
    if (barHost_->Menus().KeyReleased(*event)) {
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void TDocumentForm::dragEnterEvent(QDragEnterEvent* event) {
    // Only a drag that carries URLs is accepted; whether they are local files is tested when they
    // are opened.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TDocumentForm::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    OpenDroppedFiles(event->mimeData()->urls());
}

void TDocumentForm::OpenDroppedFiles(const QList<QUrl>& urls) {
    raise();
    activateWindow();
    // Without an internal client nothing is opened, though the window has already come to the
    // front. URLs that are not local files are skipped and the remaining ones still opened.
    IInternalClient* client = GetInternalClient();
    // Opened in the order of the drop; names are not cut.
    for (const QUrl& url : urls)
        if (url.isLocalFile() && client) client->OpenFile(url.toLocalFile().toStdString());
}

}  // namespace qev
