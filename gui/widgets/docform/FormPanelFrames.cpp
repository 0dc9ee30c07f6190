/*
 * Keeps a window's live panel frames in step with the frame layouts of its tools layout.
 * ApplyLayout() builds one frame for each layout, and later drops and panel requests first change
 * the layout, then create, refresh or destroy frames to match. A frame refers to a layout it does
 * not own, so it is destroyed before its layout is emptied or removed. Most changes end with
 * host_.Sync() followed by the docksChanged hook, so the window's centre is laid out after the
 * bars have settled. Nearly everything outside is reached through hooks, which may be empty.
 */
#include "gui/widgets/docform/FormPanelFrames.h"

#include <QApplication>

#include <algorithm>

#include "gui/model/docking/DockSiteHitTest.h"
#include "gui/model/panels/FrameDrops.h"
#include "gui/widgets/bars/BarHost.h"
#include "gui/widgets/views/ViewComponent.h"
#include "rtl/Rt_Util.h"

namespace qev {

namespace {

std::int32_t SiteOfStyle(bars::DockingStyle style) {
    return DockingStyleToDockSite(static_cast<std::int32_t>(style));
}

QRect ScreenRect(const QWidget* w) {
    return w ? QRect(w->mapToGlobal(QPoint(0, 0)), w->size()) : QRect();
}

// A QRect names its last pixel; the dock rules work on rectangles whose right and bottom edges
// lie one past it.
TLayoutRect ToLayoutRect(const QRect& r) {
    // The edges are built from width and height because QRect::right() is one less: left 10 and
    // width 100 give 110 here, where right() would give 109.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

QRect ToQRect(const TLayoutRect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

}  // namespace

// The host and the view source are kept as plain references and must outlive this object. The
// window is held in a QPointer, which turns null if the widget goes first.
TFormPanelFrames::TFormPanelFrames(QWidget& window, bars::BarHost& host, PanelViewSource& views,
                                   Hooks hooks)
    : window_(&window), host_(host), views_(views), hooks_(std::move(hooks)) {}

TFormPanelFrames::~TFormPanelFrames() { Clear(); }

TToolsLayout* TFormPanelFrames::Layout() const { return hooks_.layout ? hooks_.layout() : nullptr; }

IServerDocument* TFormPanelFrames::ActiveDocument() const {
    return hooks_.activeDocument ? hooks_.activeDocument() : nullptr;
}

std::vector<TPanelFrame*> TFormPanelFrames::Frames() const {
    std::vector<TPanelFrame*> out;
    for (const auto& f : frames_) out.push_back(f.get());
    return out;
}

TPanelFrame* TFormPanelFrames::FrameOfLayout(const TPanelFrameLayout* layout) const {
    for (const auto& f : frames_)
        if (&f->Layout() == layout) return f.get();
    return nullptr;
}

bool TFormPanelFrames::OwnsFrame(const TPanelFrame* frame) const {
    return std::any_of(frames_.begin(), frames_.end(),
                       [frame](const auto& f) { return f.get() == frame; });
}

// Makes a frame for a layout already in the tools layout and appends it to frames_. The caller
// still has to give it a document; the callers here do so with SetDocument().
TPanelFrame& TFormPanelFrames::CreateFrame(TPanelFrameLayout& layout) {
    std::unique_ptr<TPanelFrame> made =
        TPanelFrame::CreatePanelFrame(*window_, host_, layout, views_, hooks_.strip);
    TPanelFrame& frame = *made;
    // A frame born inside an update bracket missed the Lock() of BeginUpdate(), yet EndUpdate()
    // will unlock it with the rest, so it is locked here to keep the pair even.
    if (updating_ > 0) frame.Lock();
    frame.onLayoutChanged = [this] { LayoutChanged(); };
    frame.onGetDockArea = [this] { return hooks_.dockArea ? hooks_.dockArea() : QRect(); };
    frame.onBeginDrag = [this](TPanelFrame& f, bool onePanel, QPoint screen) {
        if (hooks_.beginDrag) hooks_.beginDrag(f, onePanel, screen);
    };
    frames_.push_back(std::move(made));
    return frame;
}

// A frame not in frames_, such as one from another window, is ignored.
void TFormPanelFrames::DestroyFrame(TPanelFrame* frame) {
    auto it = std::find_if(frames_.begin(), frames_.end(),
                           [frame](const auto& f) { return f.get() == frame; });
    if (it == frames_.end()) return;
    // Ownership is released first so that erasing the slot does not delete the frame; Retire()
    // sees to its end instead.
    it->release()->Retire();
    frames_.erase(it);
}

void TFormPanelFrames::LayoutChanged() {
    host_.Sync();
    if (hooks_.docksChanged) hooks_.docksChanged();
    if (hooks_.focusWindow) hooks_.focusWindow();
}

void TFormPanelFrames::Clear() {
    while (!frames_.empty()) DestroyFrame(frames_.back().get());
}

// Rebuilds everything from the layout. Sizes and states changed since the last Capture() are not
// written back here, so a caller who wants them kept must capture first.
void TFormPanelFrames::ApplyLayout() {
    Clear();
    TToolsLayout* layout = Layout();
    if (!layout) return;
    // No frames exist at this point, so this only opens the bracket; CreateFrame() then locks each
    // new frame, and EndUpdate() releases them once all have their document.
    BeginUpdate();
    for (int i = 0; i < layout->FrameCount(); ++i) CreateFrame(*layout->Frame(i));
    IServerDocument* document = ActiveDocument();
    for (const auto& f : frames_) f->SetDocument(document, false);
    EndUpdate();
    host_.Sync();
    if (hooks_.docksChanged) hooks_.docksChanged();
}

void TFormPanelFrames::Capture() {
    for (const auto& f : frames_) f->CaptureLayout();
}

void TFormPanelFrames::DetachAllViews() {
    for (const auto& f : frames_) f->RemoveAllPages();
}

// Brackets may be nested: only the outermost BeginUpdate() locks the frames and only the matching
// last EndUpdate() unlocks them.
void TFormPanelFrames::BeginUpdate() {
    if (updating_++ == 0)
        for (const auto& f : frames_) f->Lock();
}

void TFormPanelFrames::EndUpdate() {
    // An EndUpdate() without a BeginUpdate() is ignored, so the count cannot go below zero.
    if (updating_ == 0) return;
    if (--updating_ == 0)
        for (const auto& f : frames_) f->Unlock();
}

void TFormPanelFrames::SetFramesEnabled(bool enabled) {
    for (const auto& f : frames_) f->setEnabled(enabled);
}

void TFormPanelFrames::RefreshAll() {
    for (TPanelFrame* f : Frames()) f->RefreshPages();
    host_.Sync();
    if (hooks_.docksChanged) hooks_.docksChanged();
}

TPanelFrame* TFormPanelFrames::DockedFrameAt(std::int32_t site, bool includeUnpinned) const {
    for (const auto& f : frames_) {
        const TPanelFrameLayout& l = f->Layout();
        const bool state =
            l.FrameState == fsDocked || (includeUnpinned && l.FrameState == fsUnpinned);
        if (f->BarVisible() && state && l.FrameDockSite == site) return f.get();
    }
    return nullptr;
}

// Hidden, non-floating frames that have panels for the new document are first folded into the
// frame already showing at their side, so that two frames do not claim one side. Only then do the
// remaining frames receive the document.
void TFormPanelFrames::ActiveDocumentChanged(TPanelFrame* focused) {
    IServerDocument* document = ActiveDocument();
    TToolsLayout* layout = Layout();
    // DestroyFrame() erases from frames_ inside this loop. Counting down keeps the indices still
    // to be visited valid, since only later elements shift.
    for (std::size_t i = frames_.size(); i-- > 0;) {
        TPanelFrame* f = frames_[i].get();
        if (f->BarVisible() || !f->HasVisiblePanels(document) ||
            f->Layout().FrameState == fsFloating)
            continue;
        TPanelFrame* docked = DockedFrameAt(f->Layout().FrameDockSite, true);
        if (!docked || docked == f || !layout) continue;
        // The layout outlives its frame, so its address is taken before the frame is destroyed and
        // its panels are moved afterwards.
        TPanelFrameLayout* gone = &f->Layout();
        // The focused pointer is cleared along with the frame, so the loop below does not compare
        // against a frame that is gone.
        if (focused == f) focused = nullptr;
        DestroyFrame(f);
        docked->Layout().TakeAllPanels(*gone);
    }
    for (const auto& f : frames_) f->SetDocument(document, f.get() == focused);
    host_.Sync();
    if (hooks_.docksChanged) hooks_.docksChanged();
}

TPanelFrame* TFormPanelFrames::FindPanelFrameAt(const QWidget* control) const {
    TPanelFrame* frame = PanelFrameOf(control);
    return OwnsFrame(frame) ? frame : nullptr;
}

// Walks from the control up through its parents and lets the first match decide. The binder counts
// as part of the window but refuses docking; a frame of another window ends the search with false.
bool TFormPanelFrames::HitTestControl(const QWidget* control, bool& dockingAllowed) const {
    dockingAllowed = false;
    QWidget* binder = hooks_.binder ? hooks_.binder() : nullptr;
    for (const QWidget* w = control; w; w = w->parentWidget()) {
        if (binder && w == binder) return true;
        if (auto* frame = qobject_cast<const TPanelFrame*>(w)) {
            dockingAllowed = OwnsFrame(frame);
            return dockingAllowed;
        }
        if (w == window_.data() || host_.RoleOf(w) != bars::BarHost::Role::None) {
            dockingAllowed = true;
            return true;
        }
        // The walk stops at a top-level widget, after it was tested for being the window, a frame
        // or a bar. A floating bar is thus still recognised, while a dialog's parent is not taken
        // for the place under the cursor.
        if (w->isWindow()) break;
    }
    return false;
}

// Gathers the state of the four sides and lets docking::FindDockSiteIn() choose. When the control
// is not part of this window, site is dsNone and rect keeps the caller's value, so rect may be
// read only for another site or after a hit.
void TFormPanelFrames::FindDockSite(const QWidget* control, const TPanelFrame* dragged,
                                    std::int32_t& site, QRect& rect, QPoint cursor) const {
    site = dsNone;
    bool allowed = false;
    if (!window_ || !HitTestControl(control, allowed)) return;
    docking::DockSiteQuery q;
    q.client = ToLayoutRect(ScreenRect(window_));
    q.between = ToLayoutRect(hooks_.dockArea ? hooks_.dockArea() : ScreenRect(window_));
    // The site number is also the index into q.sides, which relies on the sides running from 0 to
    // 3 without gaps.
    for (std::int32_t s = dsLeft; s <= dsBottom; ++s) {
        TPanelFrame* at = DockedFrameAt(s, true);
        docking::DockSideState& side = q.sides[static_cast<std::size_t>(s)];
        side.occupied = at != nullptr;
        side.dragged = at && at == dragged;
        // The dragged frame's own rectangle is passed only for the side it already occupies.
        if (side.dragged) side.ownRect = ToLayoutRect(ScreenRect(at->BarControl()));
    }
    q.cursor = cursor;
    const docking::DockSiteAnswer a = docking::FindDockSiteIn(q);
    site = a.site;
    rect = ToQRect(a.rect);
}

// A shared panel is one whose view belongs to no document. Only such panels may come from another
// window's frame, because a document's own panel has no meaning away from it.
bool TFormPanelFrames::IsSharedPanel(const std::string& name) const {
    TViewComponent* view = views_.PanelViewByName(ActiveDocument(), name);
    return view && !view->GetDocument();
}

// The dragged frame's active panel decides for the whole frame; the other panels in it are not
// asked here.
bool TFormPanelFrames::CanDockFrame(const TPanelFrame* dragged, std::int32_t site) const {
    if (!dragged) return false;
    const TPanelLayout* panel = dragged->Layout().PanelByName(dragged->ActivePanel());
    if (!panel || !PanelCanDockAtSite(*panel, site)) return false;
    return OwnsFrame(dragged) || IsSharedPanel(panel->PanelName);
}

// Drops a frame or its active panel at a side or floating place. The layout is rearranged first,
// then the source frame is refreshed or destroyed, and last a frame is made for the layout the
// drop created.
void TFormPanelFrames::DockFrame(TPanelFrame* dragged, std::int32_t site, bool onePanel,
                                 const QRect& drop) {
    TToolsLayout* layout = Layout();
    if (!dragged || !layout) return;
    const bool own = OwnsFrame(dragged);
    // Dropping an own frame at its present side changes nothing. A floating frame dropped floating
    // is just moved, unless a single panel was dragged: that one falls through and gets a floating
    // frame of its own.
    if (own && SiteOfStyle(dragged->Docking()) == site) {
        if (site != dsNone) return;  // back at its own side
        if (!onePanel) {
            // A floating frame moved as a whole to another floating place.
            host_.SetBarBounds(dragged->BarIdent(), drop);
            dragged->CaptureLayout();
            return;
        }
    }
    // The active panel is noted before the layout changes, because refreshing the pages may select
    // another one.
    const std::string previous = dragged->ActivePanel();
    FrameDropSource source{&dragged->Layout(), own, onePanel, previous};
    const FrameDropResult r =
        DockPanelsInLayout(*layout, source, site, ToLayoutRect(drop),
                           [this](const std::string& n) { return IsSharedPanel(n); });
    // No new frame layout means the drop moved nothing, so the frames are left as they were.
    if (!r.created) return;
    if (hooks_.focusWindow) hooks_.focusWindow();
    QPointer<TPanelFrame> keep(dragged);
    dragged->RefreshPages();
    dragged->SelectPanel(previous);
    if (r.sourceEmptied && keep) {
        TPanelFrameLayout* gone = &dragged->Layout();
        // The frame goes before its layout, as it still refers to it; the address in gone was
        // saved for the removal that follows.
        DestroyFrame(dragged);
        layout->RemoveFrameLayout(gone);
    }
    TPanelFrame& made = CreateFrame(*r.created);
    made.SetDocument(ActiveDocument(), false);
    made.SelectPanel(r.moved);
    host_.Sync();
    if (hooks_.docksChanged) hooks_.docksChanged();
}

// Only the target must belong to this window. With dragged equal to target this is a reordering of
// tabs within one frame, and the moved panel stays selected instead of the previous one.
void TFormPanelFrames::InsertFrameTab(TPanelFrame* dragged, TPanelFrame* target, int index,
                                      bool onePanel) {
    TToolsLayout* layout = Layout();
    if (!dragged || !target || !layout || !OwnsFrame(target)) return;
    const bool own = OwnsFrame(dragged);
    const std::string previous = dragged->ActivePanel();
    FrameDropSource source{&dragged->Layout(), own, onePanel, previous};
    const FrameDropResult r = InsertPanelsAtTab(
        *layout, target->Layout(), target->PageNames(), index, source, dragged == target,
        [this](const std::string& n) { return IsSharedPanel(n); });
    // An empty name means no panel was accepted, and nothing needs refreshing.
    if (r.moved.empty()) return;
    if (hooks_.focusWindow) hooks_.focusWindow();
    dragged->RefreshPages();
    dragged->SelectPanel(dragged == target ? r.moved : previous);
    if (r.sourceEmptied) {
        TPanelFrameLayout* gone = &dragged->Layout();
        DestroyFrame(dragged);
        layout->RemoveFrameLayout(gone);
    }
    if (dragged != target) {
        target->RefreshPages();
        target->SelectPanel(r.moved);
    }
    host_.Sync();
    if (hooks_.docksChanged) hooks_.docksChanged();
}

// Other pinned frames show their tabs during the drag so that a panel can be dropped among them.
// EndPanelDrag() must follow; it hides the tabs on every frame, including those skipped here.
void TFormPanelFrames::BeginPanelDrag(const TPanelFrame* dragged) {
    for (const auto& f : frames_) {
        f->PrepareForDrag();
        if (f.get() != dragged && !f->Unpinned()) f->ShowTabsForDrag(true);
    }
}

void TFormPanelFrames::EndPanelDrag() {
    for (const auto& f : frames_) {
        f->FinishDrag();
        f->ShowTabsForDrag(false);
    }
}

// Tries three places in order: the layout already holding the panel, a docked frame with room for
// it, and a new layout. A new one gets its frame at once, so FrameOfLayout() finds it right after
// this call.
TPanelFrameLayout* TFormPanelFrames::EnsureFrameLayout(const std::string& name) {
    TToolsLayout* layout = Layout();
    if (!layout) return nullptr;
    if (TPanelFrameLayout* known = layout->FrameLayoutOfPanel(name)) return known;
    if (TPanelFrameLayout* docked = layout->AddPanelToFreeDockedFrame(name)) return docked;
    TPanelFrameLayout& made = layout->AddFrameForPanel(name);
    CreateFrame(made).SetDocument(ActiveDocument(), false);
    return &made;
}

void TFormPanelFrames::ShowPanelView(TViewComponent* view, bool show) {
    TToolsLayout* layout = Layout();
    if (!view || !layout) return;
    const std::string& name = view->ViewName();
    // Hiding only looks the panel up, while showing may create a layout for it. A panel with no
    // layout therefore needs no work to be hidden.
    TPanelFrameLayout* frameLayout =
        show ? EnsureFrameLayout(name) : layout->FrameLayoutOfPanel(name);
    if (!frameLayout) return;
    TPanelFrame* frame = FrameOfLayout(frameLayout);
    if (!frame) return;
    if (show) {
        // A hidden frame whose side is already taken by another is merged into that one rather
        // than shown beside it, the same rule as in ActiveDocumentChanged().
        if (!frame->BarVisible() && frameLayout->FrameState != fsFloating) {
            TPanelFrame* docked = DockedFrameAt(frameLayout->FrameDockSite, true);
            if (docked && docked != frame) {
                DestroyFrame(frame);
                docked->Layout().TakeAllPanels(*frameLayout);
                docked->RefreshPages();
                frame = docked;
            }
        }
        frame->ShowPanelPage(name);
    } else {
        frame->HidePanelPage(name);
    }
    host_.Sync();
    if (hooks_.docksChanged) hooks_.docksChanged();
}

void TFormPanelFrames::ShowPanel(const std::string& name, bool show) {
    if (TViewComponent* view = views_.PanelViewByName(ActiveDocument(), name))
        ShowPanelView(view, show);
}

// Without a live frame only the flag in the layout is cleared, and a frame built from it later
// starts with the panel hidden.
void TFormPanelFrames::HidePanel(const std::string& name) {
    TToolsLayout* layout = Layout();
    TPanelFrameLayout* frameLayout = layout ? layout->FrameLayoutOfPanel(name) : nullptr;
    if (!frameLayout) return;
    if (TPanelFrame* frame = FrameOfLayout(frameLayout)) {
        frame->HidePanelPage(name);
        host_.Sync();
        if (hooks_.docksChanged) hooks_.docksChanged();
    } else if (TPanelLayout* panel = frameLayout->PanelByName(name)) {
        panel->PanelVisible = false;
    }
}

bool TFormPanelFrames::IsPanelVisible(const std::string& name) const {
    TToolsLayout* layout = Layout();
    // A panel without a layout yields nullptr, which matches no frame, so the answer is false.
    TPanelFrame* frame = layout ? FrameOfLayout(layout->FrameLayoutOfPanel(name)) : nullptr;
    if (!frame || !frame->BarVisible() || !SameTextNoCase(frame->ActivePanel(), name)) return false;
    // An unpinned frame has an active panel even while folded away, so its panel counts as visible
    // only when its popup is the one open on the strip.
    if (frame->Unpinned())
        return frame->Strip() && SameTextNoCase(frame->Strip()->OpenPopupName(), name);
    return true;
}

void TFormPanelFrames::FocusPanel(const std::string& name) {
    // Pending events are handled before the view is looked up, so a panel shown just now can
    // become visible and pass the test below.
    QCoreApplication::processEvents();
    TViewComponent* view = views_.PanelViewByName(ActiveDocument(), name);
    if (view && view->isVisible() && view->isEnabled()) view->FocusComponent();
}

std::int32_t TFormPanelFrames::SetPanelBounds(const std::string& name, const QRect& bounds) {
    TToolsLayout* layout = Layout();
    TPanelFrame* frame = layout ? FrameOfLayout(layout->FrameLayoutOfPanel(name)) : nullptr;
    if (!frame || !frame->BarControl()) return 0;
    return host_.SetBarBounds(frame->BarIdent(), bounds) ? 1 : 0;
}

// This is a query with a side effect: a panel not yet in the layout is given a place there, and
// perhaps a new frame, before its flag is read.
bool TFormPanelFrames::IsPanelButtonVisible(TViewComponent* view) {
    if (!view || view->IsQuillarView() || !Layout()) return false;
    TPanelFrameLayout* frame = EnsureFrameLayout(view->ViewName());
    const TPanelLayout* panel = frame ? frame->PanelByName(view->ViewName()) : nullptr;
    return panel && panel->PanelButtonVisible;
}

void TFormPanelFrames::ShowNewDocumentsPanel() {
    constexpr const char* kNewDocuments = "NewDocuments";
    TToolsLayout* layout = Layout();
    TPanelFrameLayout* frameLayout = layout ? layout->FrameLayoutOfPanel(kNewDocuments) : nullptr;
    // An unpinned frame is left folded, and the null document asks whether any panel applies with
    // no document open; if none does, nothing is shown.
    if (!frameLayout || frameLayout->FrameState == fsUnpinned ||
        frameLayout->VisibleApplicablePanelCount(views_, nullptr) == 0)
        return;
    ShowPanel(kNewDocuments, true);
}

}  // namespace qev
