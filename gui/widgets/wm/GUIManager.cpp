/*
 * Picks a window for each call from one list of guarded window pointers: the active window, or for
 * panels, bars and new documents the main window while none is active. Tools layouts flow through
 * the same windows: the layout in use is captured and made current, then cloned for a new window
 * or written at shut-down. Windows borrow view components from two owned stores, the registered
 * panels and one set per server document, so they must give their views back before either store
 * is emptied. Resource passes only post a refresh, which later runs from the event loop and
 * reaches the windows by window kind.
 */
#include "gui/widgets/wm/GUIManager.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "gui/widgets/binder/BinderView.h"
#include "gui/widgets/commands/FormCommands.h"
#include "gui/widgets/docform/DocumentForm.h"
#include "gui/widgets/paneldrag/DropWorld.h"
#include "gui/widgets/popuppanel/PopupButtonStrip.h"
#include "gui/widgets/docform/FormPanelFrames.h"
#include "gui/widgets/panels/PanelFrame.h"
#include "gui/widgets/wm/PanelDragSession.h"
#include "gui/model/layout/StartupLayouts.h"
#include "gui/model/layout/TLTFile.h"
#include "gui/model/services/PanelQueries.h"
#include "gui/widgets/views/ViewComponent.h"
#include "gui/widgets/wm/DocumentViewComponents.h"
#include "gui/widgets/wm/WindowTiling.h"
#include "host/core/Termination.h"
#include "host/prefs/Preferences.h"
#include "host/registry/InstalledServers.h"
#include "host/registry/RegistryServerDirectory.h"
#include "host/registry/ServerWindowKind.h"
#include "host/resources/ResourceStore.h"
#include "platform/files/AtomicFile.h"
#include "platform/modal/ModalTracker.h"
#include "rtl/Rt_Util.h"
#include "rtl/abi/ComPtr.h"

namespace qev {

namespace {

// Set by the constructor and cleared by the destructor of the same manager, so the free function
// below can answer nullptr before and after the manager's life.
TGUIManager* gManager = nullptr;

// Names arrive as C strings that may be null. Building a std::string from null is undefined, so
// null counts as the empty name throughout.
std::string Text(const char* s) { return s ? s : ""; }

// Orders names without regard to ASCII case: "messages" comes before "Output" because 'm' < 'o',
// although a plain comparison puts capitals first. Bytes outside A to Z compare unchanged,
// whatever the locale. The panel list is kept sorted and searched with this order, so both must go
// on using the same one.
bool NameBefore(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char c, char d) {
        auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch; };
        return lower(c) < lower(d);
    });
}

}  // namespace

std::unique_ptr<ClientWindowManager> CreateGUIManager(GUIManagerSetup setup) {
    return std::make_unique<TGUIManager>(std::move(setup));
}

TDocumentForm* MainDocumentForm() { return gManager ? gManager->MainForm() : nullptr; }

namespace {

// Passed on as a function, not as values, so each call reads the preferences as they stand at that
// moment.
TransparencyPreferences ProgramTransparency() {
    const TSystemPreferences& p = SystemPreferences();
    TransparencyPreferences t;
    t.autoTransparent = p.autoTransparentToolbars;
    t.dynamic = p.dynamicAutoTransparency;
    t.highestTransparency = p.highestTransparency;
    t.lowestTransparency = p.lowestTransparency;
    t.force = p.transparencyForce;
    return t;
}

}  // namespace

// A null rectangle starts nothing. The edges go on unchanged, as left, top, right, bottom.
void TGUIManager::BeginAutoTransparency(const Rect32* rect) {
    if (!rect) return;
    transparency_.Begin({rect->left, rect->top, rect->right, rect->bottom});
}

void TGUIManager::EndAutoTransparency() { transparency_.End(); }

void TGUIManager::UpdateAutoTransparency() { transparency_.Update(); }

// The initialisers read setup_, not the parameter, which has been moved from by then. This works
// because setup_ is declared before hotkeys_ and transparency_ in the class; members are
// initialised in declaration order, whatever the order written here.
TGUIManager::TGUIManager(GUIManagerSetup setup)
    : setup_(std::move(setup)),
      hotkeys_(setup_.servers),
      transparency_(setup_.transparency
                        ? setup_.transparency
                        : std::function<TransparencyPreferences()>(ProgramTransparency)) {
    gManager = this;
    // The cast gives null when there is no application object or only one without widgets. There
    // is no widget focus to follow then, and the manager is built without the connection.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        QObject::connect(app, &QApplication::focusChanged, app,
                         [this](QWidget*, QWidget*) { ActiveControlChanged(); });
}

namespace {

docking::PopupPreferences ProgramPopupPreferences() {
    const TSystemPreferences& p = SystemPreferences();
    return {p.popupDelay, p.hideDelay, p.animationSpeed, p.animatedPanels};
}

}  // namespace

// Starts from a copy, so the caller's form settings stay as given and each window receives its own
// set of callbacks. Those callbacks and panelViews point back to this manager, which is why the
// windows are deleted in its destructor and not left to outlive it.
DocumentFormSetup TGUIManager::FormSetup() {
    DocumentFormSetup setup = setup_.forms;
    // Windows are placed into the same work areas the manager offsets new windows in.
    setup.workAreas = [this] { return WorkAreas(); };
    setup.taskBar = setup_.taskBar;
    setup.icons = setup_.icons;
    setup.panelViews = this;
    setup.beginPanelDrag = [this](TPanelFrame& frame, bool onePanel, QPoint screen) {
        TPanelDragSession::Run(*this, frame, onePanel, screen);
    };
    // A strip factory supplied by the caller is kept; only an empty one is replaced by the
    // program's pop-up buttons with real timers.
    if (!setup.panelStrip)
        setup.panelStrip = PopupButtonStrips(QtTimers(), ProgramPopupPreferences);
    return setup;
}

// Each cast picks the base whose table the caller will use, since the bases lie at different
// addresses inside the object. IInterface is answered through IGUIManager, so asking for it
// repeatedly gives the same pointer. An unknown id stores null before failing; a null obj fails
// without a write.
HResult TGUIManager::QueryInterface(const Guid& iid, void** obj) noexcept {
    if (!obj) return E_NOINTERFACE_;
    if (iid == IID_IInterface || iid == IID_IGUIManager) {
        *obj = static_cast<IGUIManager*>(this);
    } else if (iid == IID_IClientGUIManager) {
        *obj = static_cast<IClientGUIManager*>(this);
    } else {
        *obj = nullptr;
        return E_NOINTERFACE_;
    }
    return S_OK_;
}

namespace {
// The site FindPanelDockTarget reports when no window takes the panel.
constexpr std::int32_t kPanelDockSiteNone = 4;
}  // namespace

// The result may be null, so callers test it. The main window also answers after the active one
// has closed, because closing clears active_ and hands the main role to a remaining window.
TDocumentForm* TGUIManager::PanelTarget() const {
    // Until a window has been activated (a server asking while the program starts) the main
    // window answers.
    return active_ ? active_.data() : main_.data();
}

Bool32 TGUIManager::IsPanelVisible(const char* name) {
    TDocumentForm* form = PanelTarget();
    return ToBool32(form && form->PanelFrames().IsPanelVisible(Text(name)));
}
// A panel shown or hidden by name leaves the other windows first, as a panel button does.
void TGUIManager::ShowPanel(const char* name, Bool32 show) {
    HidePanelInOtherForms(name);
    if (TDocumentForm* form = PanelTarget()) form->PanelFrames().ShowPanel(Text(name), show != 0);
}
void TGUIManager::FocusPanel(const char* name) {
    if (TDocumentForm* form = PanelTarget()) form->PanelFrames().FocusPanel(Text(name));
}
// Answered from the window's layout; without a window the rectangle is left alone.
Bool32 TGUIManager::IsPanelFloating(const char* name) {
    TDocumentForm* form = PanelTarget();
    return ToBool32(form && form->ToolsLayout() &&
                    IsPanelFloatingIn(*form->ToolsLayout(), Text(name)));
}
void TGUIManager::GetPanelRect(const char* name, Rect32* rect) {
    TDocumentForm* form = PanelTarget();
    if (!rect || !form) return;
    // A window that has no layout yet gives the default rectangle, whereas a missing window
    // returned above without touching the caller's one.
    const TLayoutRect r =
        form->ToolsLayout() ? PanelRectIn(*form->ToolsLayout(), Text(name)) : TLayoutRect{};
    *rect = Rect32{r.left, r.top, r.right, r.bottom};
}
// Takes edges, while QRect is built from a size: left 100, right 340, top 50, bottom 200 become a
// rectangle 240 wide and 150 high at (100, 50). Answers 0 without a window.
std::int32_t TGUIManager::SetPanelBounds(const char* name, std::int32_t left, std::int32_t top,
                                         std::int32_t right, std::int32_t bottom) {
    TDocumentForm* form = PanelTarget();
    if (!form) return 0;
    return form->PanelFrames().SetPanelBounds(Text(name),
                                              QRect(left, top, right - left, bottom - top));
}
void TGUIManager::ShowNewDocumentsPanel() {
    if (TDocumentForm* form = PanelTarget()) form->ShowNewDocumentsPanel();
}
void TGUIManager::DisablePanelFrames() {
    for (TDocumentForm* f : DocumentForms()) f->PanelFrames().SetFramesEnabled(false);
}
void TGUIManager::EnablePanelFrames() {
    for (TDocumentForm* f : DocumentForms()) f->PanelFrames().SetFramesEnabled(true);
}
void TGUIManager::ActiveControlChanged() {
    TAbstractPanelFrame* now = TAbstractPanelFrame::FrameOf(QApplication::focusWidget());
    // Focus moving between two controls of one frame, or between two places outside frames,
    // changes no look and ends here.
    if (now == focusedFrame_.data()) return;
    // Guarded, because the frame that lost the focus may be destroyed; it then reads as null and
    // is skipped.
    QPointer<TAbstractPanelFrame> previous = focusedFrame_;
    // Stored before the looks are renewed, so a further focus change raised by the renewal is
    // compared with the new frame and not the old one.
    focusedFrame_ = now;
    if (previous) previous->UpdateActiveLook();
    if (now) now->UpdateActiveLook();
}
// Its caller tells the user when the tiling did not happen.
bool TGUIManager::TileDocuments(DocumentTiling tiling) {
    if (!active_) return false;
    TBinderView* binder = active_->Binder();
    // One view has nothing to share the space with, so it counts as not tiled.
    if (binder->Views().size() < 2) return false;
    if (tiling == DocumentTiling::Auto)
        binder->TileAuto();
    else
        binder->TileEqual(tiling == DocumentTiling::Horizontal);
    return true;
}

TGUIManager::~TGUIManager() {
    // A manager built later has taken the pointer over, and it must keep it.
    if (gManager == this) gManager = nullptr;
    // Comes before anything is torn down, so that a resource pass can no longer call into this
    // object.
    StopListeningToResourcePasses();
    // Windows first: they give their views back before the views go.
    for (const auto& form : forms_)
        if (form) form->DetachAllViews();
    // The list holds guarded pointers and owns nothing by itself, so the windows are deleted by
    // hand. An entry whose window is already gone gives null, which delete accepts.
    for (const auto& form : forms_) delete form.data();
    forms_.clear();
    viewSets_.clear();
    panelViews_.clear();
}

// The shortcut and menu calls pass on the active window even when it is null; the main window does
// not stand in here as it does for panels.
void TGUIManager::ExecuteFoundHotkey() { hotkeys_.ExecuteFound(active_.data()); }

Bool32 TGUIManager::HandleHotkey(std::int32_t key) {
    return ToBool32(hotkeys_.Handle(active_.data(), key));
}

Bool32 TGUIManager::FindHotkey(std::int32_t key, Bool32 alt, Bool32 shift, Bool32 ctrl) {
    return ToBool32(hotkeys_.Find(active_.data(), key, alt != 0, shift != 0, ctrl != 0));
}

Bool32 TGUIManager::HandleKeyMessage(KeyMessage* message) {
    return ToBool32(hotkeys_.HandleKeyMessage(active_.data(), message));
}

void TGUIManager::PopupMenuByName(const char* name) {
    hotkeys_.PopupMenuByName(active_.data(), name);
}

// The pointer returned leads into statusText_ and holds only until the next call or the manager's
// end, so a caller that keeps the text must copy it. Without an active window the text is empty.
const char* TGUIManager::GetStatusText(std::int32_t index) {
    // The caption is the window's title, whoever set it last.
    statusText_ = !active_      ? std::string()
                  : index == -2 ? active_->windowTitle().toStdString()
                                : qev::GetStatusText(index, &active_->StatusTexts());
    return statusText_.c_str();
}

// Hands over the texts of all living windows together with the active one's; the index decides in
// the called function which of them change.
void TGUIManager::SetStatusText(std::int32_t index, const char* text) {
    std::vector<TStatusTexts*> all;
    for (const auto& form : forms_)
        if (form) all.push_back(&form->StatusTexts());
    TStatusTexts* active = active_ ? &active_->StatusTexts() : nullptr;
    qev::SetStatusText(index, text, active, all);
    // Index -2 is the caption, which GetStatusText reads back from the window title, so the title
    // has to be set as well.
    if (index == -2 && active_) active_->setWindowTitle(QString::fromStdString(Text(text)));
}

// The positions in this list and in each window's frame list are what the drop search answers
// with, so FindPanelDockTarget must look its results up in the same list it searched.
std::vector<DropWindowWidgets> TGUIManager::PanelDropWindows() const {
    std::vector<DropWindowWidgets> windows;
    for (const auto& form : forms_) {
        if (!form || !form->isVisible()) continue;
        DropWindowWidgets w;
        w.window = form.data();
        w.binder = form->Binder();
        const QRect central = form->BarHost().CentralRect();
        const QPoint tl = form->mapToGlobal(central.topLeft());
        // Right and bottom are one past the last pixel: a central area starting at screen x 100
        // and 800 wide ends at 900, where QRect::right() would give 899.
        w.dockArea = {tl.x(), tl.y(), tl.x() + central.width(), tl.y() + central.height()};
        for (TPanelFrame* f : form->PanelFrames().Frames()) {
            QWidget* bar = f->BarControl();
            // A frame without a bar, or with its bar hidden, occupies no place on the screen and
            // cannot be dropped on.
            if (!bar || !f->BarVisible()) continue;
            w.frames.push_back({f, bar, f->Layout().FrameState, f->Layout().FrameDockSite});
        }
        windows.push_back(std::move(w));
    }
    return windows;
}

TDocumentForm* TGUIManager::FindPanelDockTarget(std::int32_t x, std::int32_t y,
                                                TPanelFrame* dragged, std::int32_t& site,
                                                Rect32& rect, TPanelFrame*& target) {
    // The site and target are set before the search, so they are defined even when no window is
    // found. The rectangle is then left as the caller had it.
    site = kPanelDockSiteNone;
    target = nullptr;
    const std::vector<DropWindowWidgets> windows = PanelDropWindows();
    const QPoint pt(x, y);
    const DropSnapshot snapshot = BuildDropSnapshot(windows, pt);
    const docking::RawDropTarget found =
        docking::FindDropTarget(snapshot.windows, snapshot.hit, pt, dragged);
    if (found.window < 0) return nullptr;
    site = found.site;
    rect = Rect32{found.rect.left, found.rect.top, found.rect.right, found.rect.bottom};
    // A negative frame index means the panel docks to the window itself and not to another frame,
    // so target stays null. The casts are valid because PanelDropWindows stored exactly these
    // types.
    if (found.frame >= 0)
        target = static_cast<TPanelFrame*>(windows[found.window].frames[found.frame].frame);
    return static_cast<TDocumentForm*>(windows[found.window].window);
}

// A second drag cannot begin inside one (the drag loop refuses it); the frames of the windows
// follow the drag from the manager's state.
void TGUIManager::BeginPanelDrag(TPanelFrame* dragged) {
    // A repeated call keeps the frame that began the drag. The state is set before the windows are
    // told, so that frames asking the manager during the call already see the drag.
    if (!panelDragging_) panelDragged_ = dragged;
    panelDragging_ = true;
    for (TDocumentForm* f : DocumentForms()) f->PanelFrames().BeginPanelDrag(dragged);
}

void TGUIManager::EndPanelDrag() {
    // Cleared first for the same reason: a frame that asks while being told finds the drag over.
    panelDragging_ = false;
    panelDragged_ = nullptr;
    for (TDocumentForm* f : DocumentForms()) f->PanelFrames().EndPanelDrag();
}

std::string TGUIManager::UserLayoutPath() const {
    const std::string folder =
        setup_.userFolder.empty() ? GetUserMakerDataFolder() : setup_.userFolder;
    return (std::filesystem::path(folder) / kUserToolsLayoutFile).string();
}

// Edges are left plus width and top plus height: a screen at 0 that is 1920 wide ends at 1920, not
// at the 1919 of QRect::right(). Tiling subtracts edges to get sizes and relies on this.
std::vector<TLayoutRect> TGUIManager::WorkAreas() const {
    if (setup_.workAreas) return setup_.workAreas();
    std::vector<TLayoutRect> areas;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect r = screen->availableGeometry();
        areas.push_back({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    }
    return areas;
}

void TGUIManager::OpenMainWindow() {
    // Only the first call opens a window; while the list has an entry, later calls do nothing.
    if (!forms_.empty()) return;
    // Taken from the path that ShutDown writes to, so loading and saving always use the same
    // folder.
    const std::string userFolder = std::filesystem::path(UserLayoutPath()).parent_path().string();
    std::string error;
    bool userFileWhole = true;
    std::unique_ptr<TToolsLayout> layout =
        LoadStartupLayout(userFolder, setup_.systemFolder, setup_.prompts, &error, &userFileWhole);
    // Remembered until ShutDown, which then backs the file up before replacing it.
    userLayoutDamaged_ = !userFileWhole;
    // A load error is only logged; the layout that came back is used all the same.
    if (!error.empty()) std::fprintf(stderr, "qev: %s", error.c_str());
    layout->MakeCurrent();

    auto* form = new TDocumentForm(FormSetup());
    form->ApplyToolsLayout(std::move(layout));
    forms_.emplace_back(form);
    // Must precede ShowNewDocumentsPanel below: no window is active yet, so PanelTarget finds this
    // one only through the main role.
    main_ = form;
    ListenToResourcePasses();
    ShowNewDocumentsPanel();
    form->ShowForm();
    form->activateWindow();
}

TInstalledServers* TGUIManager::Servers() const {
    return setup_.servers ? setup_.servers() : CurrentInstalledServers();
}

void TGUIManager::ListenToResourcePasses() {
    TInstalledServers* servers = Servers();
    // Listens once at most, and not at all when there are no installed servers to take the store
    // from.
    if (passListener_ >= 0 || !servers) return;
    passStore_ = &servers->Resources();
    passListener_ = passStore_->AddPassListener([this](const UpdatePassResult&) {
        // Several passes before the refresh has run share it: three passes in one command lead to
        // a single refresh.
        if (refreshPosted_) return;
        refreshPosted_ = true;
        PostResourceRefresh(0);
    });
}

// Even a delay of 0 waits for the event loop, so the refresh never runs inside the caller.
void TGUIManager::PostResourceRefresh(int delayMs) {
    QTimer::singleShot(delayMs, &refreshContext_, [this] {
        // Not under a drag or an open menu, whose items the refresh would take away.
        if (ModalTracker::Active() || QApplication::activePopupWidget()) {
            // Tries again every 100 ms until the drag or menu is over. refreshPosted_ stays true
            // meanwhile, so new passes do not start a second chain of timers.
            PostResourceRefresh(100);
            return;
        }
        // Cleared before the refresh, so that a pass set off by the refresh itself posts another
        // one and is not lost.
        refreshPosted_ = false;
        RefreshAllServerResources();
    });
}

// May run twice, from ShutDown and again from the destructor; the reset members make the second
// call do nothing. The store is the one remembered at registration, not looked up again.
void TGUIManager::StopListeningToResourcePasses() {
    if (passStore_ && passListener_ >= 0) passStore_->RemovePassListener(passListener_);
    passStore_ = nullptr;
    passListener_ = -1;
}

void TGUIManager::RefreshAllServerResources() {
    TInstalledServers* servers = Servers();
    if (!servers) return;
    // Records applied by a pass may change trees of any kind (the user's records wait for the
    // first pass after start-up, which comes with the first server started).
    for (int i = 0; i < servers->WindowKindCount(); ++i)
        RefreshServerResources(servers->GetWindowKind(i));
}

// CreateDocumentForm and ShutDown call this before they read the current layout, which would
// otherwise lack the user's latest changes. Without a window the current layout stays as it was.
void TGUIManager::CaptureActiveLayout() {
    TDocumentForm* form = active_ ? active_.data() : main_.data();
    if (!form) return;
    form->CaptureToolsLayout();
    if (TToolsLayout* layout = form->ToolsLayout()) layout->MakeCurrent();
}

// The order matters: listening stops, the layout is captured and saved while the windows still
// show their panels, then the windows are hidden and emptied, and the view components go last. The
// windows themselves remain in the list for the destructor to delete.
void TGUIManager::ShutDown() {
    StopListeningToResourcePasses();
    // An open customisation dialog ends customising first, so that the layouts kept are those
    // of the windows as the user works with them.
    if (QWidget* dialog = CurrentCustomizeDialog()) dialog->close();
    CaptureActiveLayout();
    const bool save = setup_.autosaveToolsLayout ? setup_.autosaveToolsLayout()
                                                 : SystemPreferences().autosaveToolsLayout;
    if (save && CurrentToolsLayout()) {
        // Written to a temporary file and renamed: an interrupted shut-down never leaves half a
        // layout behind. A file that did not load whole is kept first; when that fails the old
        // file stays as it is.
        const std::string path = UserLayoutPath();
        std::string why;
        std::error_code ec;
        bool ok = true;
        // The overload with an error code does not throw; a file that cannot be examined counts as
        // absent and is not backed up.
        if (userLayoutDamaged_ && std::filesystem::exists(path, ec))
            ok = BackUpFile(path, ".bak", &why);
        if (ok) ok = WriteToolsLayoutFile(*CurrentToolsLayout(), path, &why);
        if (ok) {
            // The file on disk is whole now, so a further save needs no backup of it.
            userLayoutDamaged_ = false;
        } else {
            const std::string text = "The tools layout was not saved: " + why;
            std::fprintf(stderr, "qev: %s\n", text.c_str());
            if (setup_.saveFailed) setup_.saveFailed(text);
        }
    }
    // Every window is hidden before any loses its views, so the emptying does not show on the
    // screen.
    for (const auto& form : forms_)
        if (form) form->hide();
    for (const auto& form : forms_)
        if (form) form->DetachAllViews();
    SetCurrentToolsLayout(nullptr);
    panelViews_.clear();
    viewSets_.clear();
}

// The window is returned unshown and does not become active here; ShowDocumentForm brings it up.
// It takes the main role only when no window holds it.
TDocumentForm* TGUIManager::CreateDocumentForm() {
    CaptureActiveLayout();
    std::unique_ptr<TToolsLayout> copy =
        CurrentToolsLayout() ? CurrentToolsLayout()->Clone() : std::make_unique<TToolsLayout>();
    // Each registered panel view is a single widget shared by the windows, so the new window
    // starts with all of them hidden and they stay where they are shown now. Only the copy is
    // changed.
    for (const auto& view : panelViews_)
        if (TPanelLayout* panel = copy->PanelLayoutByName(view->ViewName()))
            panel->PanelVisible = false;
    copy->Placement.OffsetForNewWindow(WorkAreas());
    auto* form = new TDocumentForm(FormSetup());
    form->ApplyToolsLayout(std::move(copy));
    forms_.emplace_back(form);
    if (!main_) main_ = form;
    return form;
}

void TGUIManager::DocumentFormClosed(TDocumentForm* form) {
    auto it = std::find(forms_.begin(), forms_.end(), form);
    // A window that is not listed, such as one reported closed a second time, is ignored.
    if (it == forms_.end()) return;
    forms_.erase(it);
    // No other window is made active here; active_ stays null until SetActiveDocumentForm is
    // called. With windows A, B and C and B active, closing B leaves none active and gives A the
    // main role.
    if (active_ == form) active_ = nullptr;
    if (main_ == form) {
        // The main-window role passes on to the active window, else the first one left.
        main_ = active_ ? active_.data() : nullptr;
        for (const auto& f : forms_)
            if (!main_ && f) main_ = f;
    }
    form->DetachAllViews();
    // Deleted from the event loop and not at once, because the call may come from one of the
    // window's own handlers, which still has to return.
    form->deleteLater();
    if (forms_.empty()) {
        if (setup_.terminate)
            setup_.terminate();
        else
            RequestTermination();
    }
}

// The active and main roles move together. A window not in the list, such as one already closed,
// changes neither.
void TGUIManager::SetActiveDocumentForm(TDocumentForm* form) {
    if (std::find(forms_.begin(), forms_.end(), form) == forms_.end()) return;
    active_ = form;
    main_ = form;
}

// The accepts flag starts true and only a window under the point can turn it down, so a point
// outside the windows gives nullptr with accepts still true.
TDocumentForm* TGUIManager::DocumentFormAtPoint(std::int32_t x, std::int32_t y, bool& accepts) {
    accepts = true;
    QWidget* widget = QApplication::widgetAt(QPoint(x, y));
    if (!widget) return nullptr;
    for (const auto& form : forms_)
        if (form && form->OwnsWidget(widget)) {
            accepts = form->AcceptsDropAt(widget);
            return form.data();
        }
    return nullptr;
}

// Loops run over this copy, so list entries may come and go under them. The pointers in it are
// plain, though: a loop that lets events run has to guard them, as TileDocumentWindows does.
std::vector<TDocumentForm*> TGUIManager::DocumentForms() const {
    std::vector<TDocumentForm*> out;
    for (const auto& f : forms_)
        if (f) out.push_back(f.data());
    return out;
}

void TGUIManager::BeginDocumentsUpdate() {
    for (TDocumentForm* f : DocumentForms()) f->BeginDocumentsUpdate();
}

void TGUIManager::EndDocumentsUpdate() {
    for (TDocumentForm* f : DocumentForms()) f->EndDocumentsUpdate();
}

void TGUIManager::FocusActiveView() {
    if (active_) active_->FocusActiveView();
}

TDocumentForm* TGUIManager::FormShowing(IServerDocument* document) const {
    for (const auto& f : forms_)
        if (f && f->HasDocument(document)) return f.data();
    return nullptr;
}

TDocumentViewComponents* TGUIManager::ViewSetOf(IServerDocument* document) const {
    for (const auto& set : viewSets_)
        if (set->Document() == document) return set.get();
    return nullptr;
}

// The view is handed out with a reference added, which the caller must release. Without an active
// window null is stored.
void TGUIManager::GetActiveDocumentView(IServerDocumentView** out) {
    if (!out) return;
    *out = active_ ? active_->GetActiveDocumentView() : nullptr;
    if (*out) (*out)->AddRef();
}

void TGUIManager::ShowDocumentView(IServerDocumentView* view) {
    if (!view || view->IsPanel()) return;
    ComPtr<IServerDocument> owner;
    // The smart pointer takes over the reference this call gives and releases it on return.
    view->GetOwnerDocument(owner.put());
    TDocumentForm* form = owner ? FormShowing(owner.get()) : nullptr;
    TDocumentViewComponents* set = owner ? ViewSetOf(owner.get()) : nullptr;
    if (!form || !set) return;
    // The view of the owner document itself, whichever document is active in that window.
    form->ShowViewComponent(set->EditorViewByName(Text(view->GetViewName())));
}

void TGUIManager::AddServerDocument(IServerDocument* document) {
    // A document with nothing but panels has no page to show and gets neither a view set nor a
    // window.
    if (!HasEditorView(document)) return;
    // A document is shown in one window at a time: if some window already has it, that one comes
    // forward and nothing is added.
    if (TDocumentForm* form = FormShowing(document)) {
        form->ActivateDocument(document);
        form->raise();
        return;
    }
    // A view set made while no window was active is used again, never made twice.
    if (!ViewSetOf(document))
        viewSets_.push_back(std::make_unique<TDocumentViewComponents>(document));
    // Before any window has been activated (a file named on the command line, a server opening
    // a document while starting), the document goes to the main window, else to the first one.
    TDocumentForm* target = active_ ? active_.data() : main_.data();
    if (!target)
        for (const auto& f : forms_)
            if (f) {
                target = f.data();
                break;
            }
    // Without any window the view set stays and the document is not marked as shown; a later call
    // finds the set and finishes the work.
    if (!target) return;
    document->SetShown(kTrue32);
    target->AddDocument(document);
}

void TGUIManager::RemoveServerDocument(IServerDocument* document) {
    // The window lets go first; erasing the set before that would destroy components it still
    // shows. The set holds a plain document pointer, so this call must come while the document
    // still exists.
    if (TDocumentForm* form = FormShowing(document)) form->RemoveDocument(document);
    auto it = std::find_if(viewSets_.begin(), viewSets_.end(),
                           [document](const auto& s) { return s->Document() == document; });
    if (it != viewSets_.end()) viewSets_.erase(it);
}

void TGUIManager::AddServerPanelView(IServerView* view) {
    if (!view) return;
    if (!view->IsPanel()) {
        ShowErrorMessage("Veltrana Error: Non-panel server views are not currently supported.");
        return;
    }
    const std::string name = Text(view->GetViewName());
    if (IsRegisteredPanel(name)) return;  // the first registration stays
    // Finds the first panel that sorts after the new name: with "Compile" and "Output" held,
    // "messages" goes in between. This keeps the list sorted without sorting it again.
    auto at = std::upper_bound(
        panelViews_.begin(), panelViews_.end(), name,
        [](const std::string& n, const auto& v) { return NameBefore(n, v->ViewName()); });
    panelViews_.insert(at, std::make_unique<TViewComponent>(view));
    // A server started after the windows opened: its panels show where the layouts hold them.
    for (TDocumentForm* f : DocumentForms()) f->PanelFrames().RefreshAll();
}

bool TGUIManager::IsRegisteredPanel(const std::string& name) const {
    return std::any_of(panelViews_.begin(), panelViews_.end(),
                       [&name](const auto& v) { return SameTextNoCase(v->ViewName(), name); });
}

void TGUIManager::RefreshServerDocument(IServerDocument* document) {
    if (TDocumentForm* form = FormShowing(document); form && ViewSetOf(document))
        form->RefreshViewCaptions();
}

std::int32_t TGUIManager::DocumentViewCount(IServerDocument* document) {
    const TDocumentViewComponents* set = ViewSetOf(document);
    return set ? set->EditorViewCount() : 0;
}

TViewComponent* TGUIManager::DocumentViewByIndex(IServerDocument* document, std::int32_t index) {
    const TDocumentViewComponents* set = ViewSetOf(document);
    return set ? set->EditorView(index) : nullptr;
}

TViewComponent* TGUIManager::DocumentViewByName(IServerDocument* document, const char* viewName) {
    const TDocumentViewComponents* set = ViewSetOf(document);
    return set ? set->EditorViewByName(Text(viewName)) : nullptr;
}

// Registered panels come first, in name order, then the document's own. For a document of kind
// "PCB" the list takes panels without a kind and those of kind "pcb", but not those of "Sch". With
// a null document only panels without a kind remain.
std::vector<TViewComponent*> TGUIManager::PanelViewList(IServerDocument* document) const {
    std::vector<TViewComponent*> list;
    const std::string kind = document ? Text(document->GetKind()) : std::string();
    for (const auto& v : panelViews_)
        if (v->DocumentKind().empty() || (document && SameTextNoCase(v->DocumentKind(), kind)))
            list.push_back(v.get());
    if (const TDocumentViewComponents* set = document ? ViewSetOf(document) : nullptr)
        for (int i = 0; i < set->PanelViewCount(); ++i) list.push_back(set->PanelView(i));
    return list;
}

std::int32_t TGUIManager::PanelViewCount(IServerDocument* document) {
    return static_cast<std::int32_t>(PanelViewList(document).size());
}

// The list is built anew for each call, so an index fits only the same document and only until a
// panel is registered or the document's views go. An index out of range gives null.
TViewComponent* TGUIManager::PanelViewByIndex(IServerDocument* document, std::int32_t index) {
    const auto list = PanelViewList(document);
    return index >= 0 && index < static_cast<std::int32_t>(list.size())
               ? list[static_cast<std::size_t>(index)]
               : nullptr;
}

TViewComponent* TGUIManager::PanelViewByName(IServerDocument* document, const char* name) {
    return PanelViewByName(document, Text(name));
}

TViewComponent* TGUIManager::PanelViewByName(IServerDocument* document, const std::string& name) {
    // The first match wins, so a registered panel is found before a document's own panel of the
    // same name.
    for (TViewComponent* v : PanelViewList(document))
        if (SameTextNoCase(v->ViewName(), name)) return v;
    return nullptr;
}

std::vector<std::pair<std::string, TViewComponent*>> TGUIManager::ListPanelViews(bool global) {
    std::vector<std::pair<std::string, TViewComponent*>> out;
    if (!active_) return out;
    IServerDocument* document = active_->GetActiveDocument();
    const std::string key = document && document->GetKind() && *document->GetKind()
                                ? document->GetKind()
                                : "DefaultEditor";
    for (const auto& v : panelViews_) {
        // The two lists do not overlap: panels without a kind appear only in the global one, and
        // the other takes only panels whose kind equals the key.
        const bool take =
            global ? v->DocumentKind().empty()
                   : !v->DocumentKind().empty() && SameTextNoCase(v->DocumentKind(), key);
        if (take) out.emplace_back(v->ViewName(), v.get());
    }
    if (!global && document)
        if (const TDocumentViewComponents* set = ViewSetOf(document))
            for (int i = 0; i < set->PanelViewCount(); ++i)
                out.emplace_back(set->PanelView(i)->ViewName(), set->PanelView(i));
    return out;
}

// Before the window system first activated a window, the main window is the one in use (a
// process named on the command line runs before that).
bool TGUIManager::IsBarActive(const char* barName) {
    TDocumentForm* form = active_ ? active_.data() : main_.data();
    if (!form || !form->ToolsLayout()) return false;
    // A bar the layout does not know counts as inactive.
    const TBarLayout* bar = form->ToolsLayout()->BarLayoutByName(Text(barName));
    return bar && bar->BarActive;
}

void TGUIManager::SetBarActive(const char* barName, bool active) {
    if (TDocumentForm* form = active_ ? active_.data() : main_.data())
        form->SetBarActive(Text(barName), active);
}

void TGUIManager::HidePanelInOtherForms(const char* panelName) {
    const std::string name = Text(panelName);
    // Only registered panels are shared between windows; unknown names and a document's own panels
    // end here, before the focus is touched.
    if (!IsRegisteredPanel(name)) return;
    // The view is one widget for every window: the page goes from the other windows' frames
    // (an emptied frame hides) before the active window shows it.
    for (TDocumentForm* f : DocumentForms())
        if (f != active_) f->PanelFrames().HidePanel(name);
    if (active_) active_->FocusWindow();
}

// Before the window system first activated a window, the main window is the one in use.
void TGUIManager::SyncPanelButtonVisible(const char* panelName) {
    TDocumentForm* form = active_ ? active_.data() : main_.data();
    if (!form || !form->ToolsLayout()) return;
    const std::string name = Text(panelName);
    const TPanelLayout* source = form->ToolsLayout()->PanelLayoutByName(name);
    // A panel missing from the layout of the window in use gives no value to copy, and all windows
    // stay as they are.
    if (!source) return;
    for (TDocumentForm* f : DocumentForms()) {
        if (f == form || !f->ToolsLayout()) continue;
        if (TPanelLayout* panel = f->ToolsLayout()->PanelLayoutByName(name))
            panel->PanelButtonVisible = source->PanelButtonVisible;
    }
    // Runs after all flags are copied and includes the source window, whose own buttons have to
    // follow its changed flag too.
    for (TDocumentForm* f : DocumentForms()) f->RebuildPanelButtons();
}

void TGUIManager::RefreshServerResources(TServerWindowKind* kind) {
    if (!kind) return;
    const std::string name = Text(kind->GetName());
    // Windows are told the kind by name and not by pointer. The list holds living windows only,
    // hidden ones included, so those are up to date when shown again.
    for (TDocumentForm* f : DocumentForms()) f->RefreshResources(name);
}

void TGUIManager::ShowCustomizeDialog() {
    // Before the window system first activated a window, the main window is the one in use.
    if (TDocumentForm* form = active_ ? active_.data() : main_.data()) form->ShowCustomizeDialog();
}

bool TGUIManager::IsStatusBarVisible(bool which) {
    return active_ && active_->IsStatusBarVisible(which);
}

void TGUIManager::SetStatusBarVisible(bool which, bool visible) {
    if (active_) active_->SetStatusBarVisible(which, visible);
}

bool TGUIManager::SwitchEditorView(bool forward) {
    // With fewer than two views there is nothing to switch to, and false tells the caller so.
    if (!active_ || active_->Binder()->Views().size() < 2) return false;
    active_->SwitchEditorView(forward);
    return true;
}

void TGUIManager::ShowDocumentForm(TDocumentForm* form) {
    // The list is searched by address before the window is used, so a pointer to a window already
    // closed is not followed.
    if (!form || std::find(forms_.begin(), forms_.end(), form) == forms_.end()) return;
    form->ShowForm();
    form->activateWindow();
}

void TGUIManager::TileDocumentWindows(bool horizontally) {
    // Events run between the raises below and may close a window.
    std::vector<QPointer<TDocumentForm>> shown;
    for (TDocumentForm* f : DocumentForms())
        if (f->isVisible() && !f->isMinimized()) shown.emplace_back(f);
    if (shown.empty()) return;
    const std::vector<TLayoutRect> areas = WorkAreas();
    if (areas.empty()) return;
    // Only the first work area is divided, so windows on other monitors move to that one.
    const std::vector<TLayoutRect> tiles =
        TileRects(areas.front(), static_cast<int>(shown.size()), horizontally);
    for (std::size_t i = 0; i < shown.size() && i < tiles.size(); ++i) {
        TDocumentForm* f = shown[i];
        // A maximised window has to return to its normal state before it can take the size of a
        // tile.
        if (f->isMaximized()) f->showNormal();
        // The tile holds the whole window, frame included.
        const QRect frame = f->frameGeometry();
        const QRect client = f->geometry();
        // In Qt move() places the frame but resize() sets the client area, so the borders are
        // subtracted. With a frame of 816 by 639 around a client of 800 by 600 the extras are 16
        // and 39, and a tile of 960 by 1040 gives a client of 944 by 1001. The lower limit of 1
        // keeps a tiny tile from giving a zero or negative size.
        const int extraW = frame.width() - client.width();
        const int extraH = frame.height() - client.height();
        const TLayoutRect& t = tiles[i];
        f->move(t.left, t.top);
        f->resize(std::max(1, t.right - t.left - extraW), std::max(1, t.bottom - t.top - extraH));
    }
    for (const QPointer<TDocumentForm>& f : shown) {
        // A window closed by the events of an earlier round reads as null here and is passed over.
        if (!f) continue;
        f->raise();
        QCoreApplication::processEvents();
    }
}

}  // namespace qev
