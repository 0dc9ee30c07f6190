// The window manager with real windows (offscreen) and the stand-in servers.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>

#include "WindowHarness.h"
#include "controls/buttons/XPButton.h"
#include "controls/buttons/XPPanels.h"
#include "gui/widgets/binder/BinderView.h"
#include "gui/widgets/docform/FormPanelFrames.h"
#include "gui/widgets/docform/StatusPanel.h"
#include "gui/widgets/popuppanel/PopupPanel.h"
#include "gui/model/layout/TLTFile.h"
#include "gui/widgets/views/ViewComponent.h"
#include "platform/files/AtomicFile.h"
#include "rtl/Rt_Util.h"

using namespace qev;

namespace qevtest {
namespace {

TEST(WindowManager, StartUpOpensOneWindowPlacedByTheSystemLayout) {
    WindowHarness h;
    h.Start();
    ASSERT_EQ(h.Manager().DocumentFormCount(), 1);
    TDocumentForm* form = h.Forms().front();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), "Veltrana QEV");
    EXPECT_FALSE(form->isMaximized());
    EXPECT_EQ(form->geometry(), QRect(60, 40, 1080, 720));
    EXPECT_EQ(MainDocumentForm(), form);
    ASSERT_NE(CurrentToolsLayout(), nullptr);
    EXPECT_EQ(CurrentToolsLayout()->FrameCount(), 1);
    EXPECT_TRUE(h.prompts.Calls().empty());
}

// While the window manager lives, the wait cursor is the application's override cursor: one
// entry however deeply it nests, gone at the outermost end, and gone with the manager.
TEST(WindowManager, TheWaitCursorIsOneOverrideCursorWhileTheManagerLives) {
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        WindowHarness h;
        h.Start();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);  // the start-up's waits ended
        BeginWaitCursor();
        BeginWaitCursor();
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        EndWaitCursor();
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
        EndWaitCursor();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        BeginWaitCursor();  // still waiting when the program ends
        h.Stop();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EndWaitCursor();
    }
    BeginWaitCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EndWaitCursor();
}

TEST(WindowManager, ASecondWindowGetsTheActiveLayoutMovedAndRegisteredPanelsHidden) {
    WindowHarness h;
    h.Start();
    TDocumentForm* first = h.Forms().front();
    h.Activate(first);
    ASSERT_EQ(h.Manager().GetActiveDocumentForm(), first);
    ComPtr<FakeView> panel(new FakeView(nullptr, "projects", true));
    h.Manager().AddServerPanelView(panel.get());

    TDocumentForm* second = h.Manager().CreateDocumentForm();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(h.Manager().DocumentFormCount(), 2);
    const TToolsLayout& layout = *second->ToolsLayout();
    EXPECT_EQ(layout.Placement.FormNormalLeft, 90);
    EXPECT_EQ(layout.Placement.FormNormalTop, 70);
    EXPECT_FALSE(layout.PanelLayoutByName("Projects")->PanelVisible);
    EXPECT_TRUE(layout.PanelLayoutByName("Outline")->PanelVisible);  // no such view registered
    // The first window's own layout is untouched.
    EXPECT_TRUE(first->ToolsLayout()->PanelLayoutByName("Projects")->PanelVisible);

    second->ShowForm();
    h.Activate(second);
    EXPECT_EQ(MainDocumentForm(), second);
    second->close();
    h.Settle();
    EXPECT_EQ(h.Manager().DocumentFormCount(), 1);
    EXPECT_EQ(MainDocumentForm(), first);
    EXPECT_EQ(h.terminations, 0);
}

TEST(WindowManager, ServerDocumentsGetOneViewSetAndShowInTheActiveWindow) {
    WindowHarness h;
    h.Start();
    TDocumentForm* form = h.Forms().front();
    ComPtr<FakeDocument> doc(new FakeDocument("/tmp/a.txt"));
    doc->AddView("Editor");
    doc->AddView("Inspector", true);
    ComPtr<FakeDocument> panelsOnly(new FakeDocument("/tmp/p.txt"));
    panelsOnly->AddView("Only", true);

    // Before any window is active (a file named on the command line) the document goes to the
    // main window rather than being dropped.
    h.Manager().AddServerDocument(doc.get());
    EXPECT_TRUE(doc->shown);
    EXPECT_EQ(form->DocumentCount(), 1);
    EXPECT_EQ(h.Manager().DocumentViewCount(doc.get()), 1);
    TViewComponent* editor = h.Manager().DocumentViewByIndex(doc.get(), 0);

    h.Activate(form);
    h.Manager().AddServerDocument(doc.get());
    h.Manager().AddServerDocument(doc.get());
    EXPECT_TRUE(doc->shown);
    EXPECT_EQ(h.Manager().DocumentViewByIndex(doc.get(), 0),
              editor);  // the same set, never a second
    EXPECT_EQ(form->DocumentCount(), 1);
    EXPECT_EQ(form->GetActiveDocument(), doc.get());
    EXPECT_EQ(form->windowTitle(), "Veltrana QEV - a.txt");
    EXPECT_TRUE(form->Binder()->isAncestorOf(editor));
    EXPECT_TRUE(editor->isVisibleTo(form));
    EXPECT_EQ(h.Manager().PanelViewByName(doc.get(), "inspector")->ViewName(), "Inspector");

    h.Manager().AddServerDocument(panelsOnly.get());
    EXPECT_EQ(form->DocumentCount(), 1);
    EXPECT_EQ(h.Manager().DocumentViewCount(panelsOnly.get()), 0);

    h.Manager().RemoveServerDocument(doc.get());
    EXPECT_EQ(form->DocumentCount(), 0);
    EXPECT_EQ(h.Manager().DocumentViewCount(doc.get()), 0);
    EXPECT_EQ(form->windowTitle(), "Veltrana QEV");
}

TEST(WindowManager, PanelViewListsByDocumentKind) {
    WindowHarness h;
    h.Start();
    h.Activate(h.Forms().front());
    std::vector<ComPtr<FakeView>> views;
    for (auto [name, kind] :
         std::vector<std::pair<std::string, std::string>>{{"Zeta", ""},
                                                          {"Alpha", "PLAN"},
                                                          {"Beta", ""},
                                                          {"Gamma", "SCH"},
                                                          {"alpha", ""},
                                                          {"Delta", "DefaultEditor"}}) {
        views.emplace_back(new FakeView(nullptr, name, true, kind));
        h.Manager().AddServerPanelView(views.back().get());
    }
    ComPtr<FakeView> notPanel(new FakeView(nullptr, "Editor", false));
    h.Manager().AddServerPanelView(notPanel.get());
    ASSERT_EQ(h.prompts.Calls().size(), 1u);
    EXPECT_EQ(h.prompts.Last().text,
              "Veltrana Error: Non-panel server views are not currently supported.");

    ComPtr<FakeDocument> plan(new FakeDocument("/tmp/b.plan", "plan"));
    plan->AddView("Board");
    plan->AddView("Layers", true);
    h.Manager().AddServerDocument(plan.get());

    auto names = [&h](IServerDocument* d) {
        std::string s;
        for (int i = 0; i < h.Manager().PanelViewCount(d); ++i)
            s += h.Manager().PanelViewByIndex(d, i)->ViewName() + " ";
        return s;
    };
    // "alpha" came second under a taken name: the first registration stays.
    EXPECT_EQ(names(plan.get()), "Alpha Beta Zeta Layers ");
    EXPECT_EQ(names(nullptr), "Beta Zeta ");
    auto listed = [&h](bool global) {
        std::string s;
        for (const auto& [name, view] : h.Manager().ListPanelViews(global)) s += name + " ";
        return s;
    };
    EXPECT_EQ(listed(true), "Beta Zeta ");
    EXPECT_EQ(listed(false), "Alpha Layers ");
    h.Manager().RemoveServerDocument(plan.get());
    EXPECT_EQ(listed(false), "Delta ");
}

// The panel requests servers make go to the active window's frames: a registered panel shows
// in the frame its layout names, hides and shows again there; a panel without a record joins the
// frame docked at the left; a name no server offers changes nothing.
TEST(WindowManager, PanelRequestsShowHideAndPlaceTheActiveWindowsPanels) {
    WindowHarness h;
    h.Start();
    TDocumentForm* form = h.Forms().front();
    h.Activate(form);
    TGUIManager& m = h.Manager();
    ComPtr<FakeView> projects(new FakeView(nullptr, "Projects", true));
    m.AddServerPanelView(projects.get());
    EXPECT_EQ(m.IsPanelVisible("projects"), kTrue32) << "the layout's frame shows it";
    TViewComponent* view = m.PanelViewByName(nullptr, "Projects");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(projects->attached, 1);

    m.ShowPanel("Projects", 0);
    EXPECT_EQ(m.IsPanelVisible("Projects"), 0);
    EXPECT_FALSE(form->ToolsLayout()->PanelLayoutByName("Projects")->PanelVisible);
    EXPECT_FALSE(view->isVisible());
    m.ShowPanel("Projects", kTrue32);
    EXPECT_EQ(m.IsPanelVisible("Projects"), kTrue32);

    ComPtr<FakeView> spare(new FakeView(nullptr, "Spare", true));
    m.AddServerPanelView(spare.get());
    EXPECT_EQ(form->ToolsLayout()->PanelLayoutByName("Spare"), nullptr);
    m.ShowPanel("Spare", kTrue32);
    EXPECT_EQ(m.IsPanelVisible("Spare"), kTrue32);
    EXPECT_EQ(form->ToolsLayout()->FrameLayoutOfPanel("Spare"),
              form->ToolsLayout()->FrameLayoutOfPanel("Projects"));
    EXPECT_EQ(m.IsPanelVisible("Projects"), 0) << "one page of the frame shows at a time";

    Rect32 rect{};
    m.GetPanelRect("Spare", &rect);
    const TPanelFrameLayout* frame = form->ToolsLayout()->FrameLayoutOfPanel("Spare");
    EXPECT_EQ(rect.right - rect.left, frame->FrameDockedWidth);
    EXPECT_EQ(m.SetPanelBounds("Spare", 0, 0, 250, 400), 1);

    m.ShowPanel("Nobody", kTrue32);
    EXPECT_EQ(m.IsPanelVisible("Nobody"), 0);
    EXPECT_EQ(form->ToolsLayout()->PanelLayoutByName("Nobody"), nullptr);
    EXPECT_EQ(m.SetPanelBounds("Nobody", 0, 0, 10, 10), 0);
}

TEST(WindowManager, OperationsOnTheActiveWindowDoNothingWithoutOne) {
    WindowHarness h;
    h.Start();
    TDocumentForm* form = h.Forms().front();
    ASSERT_EQ(h.Manager().GetActiveDocumentForm(), nullptr);
    const std::string status = form->StatusBoxText(0);
    const bool clientBar = form->IsStatusBarVisible(true);
    const size_t logged = h.Log().size();

    TGUIManager& m = h.Manager();
    m.SetStatusText(-2, "Changed title");
    // Status codes 1-4 are the boxes of the active window; without one nothing changes.
    m.SetStatusText(1, "Changed status");
    EXPECT_STREQ(m.GetStatusText(1), "");
    EXPECT_STREQ(m.GetStatusText(-2), "");
    // Panel requests go to the main window until one is activated: a panel it has no record of
    // has an empty rectangle there.
    Rect32 rect{1, 2, 3, 4};
    m.GetPanelRect("Anything", &rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.bottom, 0);
    EXPECT_EQ(m.IsPanelFloating("Anything"), 0);
    EXPECT_EQ(m.FindHotkey('N', 0, 0, kTrue32), 0);
    EXPECT_EQ(m.HandleHotkey('N'), 0);
    m.ExecuteFoundHotkey();
    KeyMessage key{0x0100, 'N', 0, 0};
    EXPECT_EQ(m.HandleKeyMessage(&key), 0);
    m.PopupMenuByName("Anything");
    EXPECT_FALSE(m.IsBarActive("Anything"));
    m.SetBarActive("Anything", true);
    m.SetStatusBarVisible(true, !clientBar);
    EXPECT_FALSE(m.IsStatusBarVisible(true));
    m.SwitchEditorView(true);
    m.FocusActiveView();
    IServerDocumentView* view = reinterpret_cast<IServerDocumentView*>(1);
    m.GetActiveDocumentView(&view);
    EXPECT_EQ(view, nullptr);

    EXPECT_EQ(form->windowTitle(), "Veltrana QEV");
    EXPECT_EQ(form->StatusBoxText(0), status);
    EXPECT_EQ(form->IsStatusBarVisible(true), clientBar);
    EXPECT_FALSE(form->IsCustomizing());
    EXPECT_EQ(h.Log().size(), logged);
    EXPECT_TRUE(h.prompts.Calls().empty());
}

std::vector<QString> ButtonCaptions(const TDocumentForm& form) {
    std::vector<QString> captions;
    if (const StatusPanel* bar = form.findChild<StatusPanel*>())
        for (const TXPButton* b : bar->PanelButtons()) captions.push_back(b->Caption());
    std::sort(captions.begin(), captions.end());
    return captions;
}

// A panel's status-bar button shown or hidden in the window in use is shown or hidden in every
// window at once: the flag is copied into each window's layout and each rebuilds its buttons.
// Before the window system activated any window, the main window is the one in use.
TEST(WindowManager, APanelButtonShownOrHiddenInOneWindowIsRebuiltInEveryWindow) {
    WindowHarness h;
    h.Start();
    TGUIManager& m = h.Manager();
    TDocumentForm* first = h.Forms().front();
    ComPtr<FakeView> projects(new FakeView(nullptr, "Projects", true));
    ComPtr<FakeView> layers(new FakeView(nullptr, "Layers", true));
    m.AddServerPanelView(projects.get());
    m.AddServerPanelView(layers.get());
    ComPtr<FakeDocument> a(new FakeDocument("/tmp/a.txt"));
    a->AddView("Editor");
    m.AddServerDocument(a.get());
    ASSERT_EQ(first->GetActiveDocument(), a.get());
    const std::vector<QString> both{"Layers", "Projects"};
    ASSERT_EQ(ButtonCaptions(*first), both);

    ASSERT_EQ(m.GetActiveDocumentForm(), nullptr);
    first->ToolsLayout()->PanelLayoutByName("Layers")->PanelButtonVisible = false;
    m.SyncPanelButtonVisible("Layers");
    EXPECT_EQ(ButtonCaptions(*first), std::vector<QString>{"Projects"});
    first->ToolsLayout()->PanelLayoutByName("Layers")->PanelButtonVisible = true;
    m.SyncPanelButtonVisible("Layers");
    EXPECT_EQ(ButtonCaptions(*first), both);

    h.Activate(first);
    TDocumentForm* second = m.CreateDocumentForm();
    ASSERT_NE(second, nullptr);
    second->ShowForm();
    h.Activate(second);
    ComPtr<FakeDocument> b(new FakeDocument("/tmp/b.txt"));
    b->AddView("Editor");
    m.AddServerDocument(b.get());
    ASSERT_EQ(second->GetActiveDocument(), b.get());
    ASSERT_EQ(ButtonCaptions(*second), both);

    second->ToolsLayout()->PanelLayoutByName("Projects")->PanelButtonVisible = false;
    m.SyncPanelButtonVisible("projects");
    EXPECT_EQ(ButtonCaptions(*second), std::vector<QString>{"Layers"});
    EXPECT_EQ(ButtonCaptions(*first), std::vector<QString>{"Layers"});
    EXPECT_FALSE(first->ToolsLayout()->PanelLayoutByName("Projects")->PanelButtonVisible);

    m.RemoveServerDocument(b.get());
    m.RemoveServerDocument(a.get());
}

TEST(WindowManager, CustomizingBeforeAnyWindowIsActiveOpensOnTheMainWindow) {
    // A process named on the command line runs before the window system activated a window.
    WindowHarness h;
    h.forms.customizeDialog = [](TDocumentForm&) { return new QWidget; };
    h.Start();
    TDocumentForm* form = h.Forms().front();
    ASSERT_EQ(h.Manager().GetActiveDocumentForm(), nullptr);
    h.Manager().ShowCustomizeDialog();
    EXPECT_TRUE(form->IsCustomizing());
    QWidget* dialog = CurrentCustomizeDialog();
    ASSERT_NE(dialog, nullptr);
    form->EndCustomize();
    delete dialog;
}

TEST(WindowManager, ShutDownWritesTheUserLayoutOnlyWhenThePreferenceSaysSo) {
    for (bool autosave : {true, false}) {
        WindowHarness h;
        h.autosave = autosave;
        h.Start();
        TDocumentForm* form = h.Forms().front();
        h.Activate(form);
        form->setGeometry(100, 120, 900, 600);
        h.Stop();
        const std::string path = h.user.filePath("UserTools.TLT").toStdString();
        EXPECT_EQ(QFileInfo::exists(QString::fromStdString(path)), autosave);
        EXPECT_EQ(CurrentToolsLayout(), nullptr);
        if (!autosave) continue;
        auto saved = ReadToolsLayoutFile(path);
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->Placement.FormNormalLeft, 100);
        EXPECT_EQ(saved->Placement.FormNormalBottom, 720);
        EXPECT_EQ(saved->FrameCount(), 1);
        EXPECT_EQ(QDir(h.user.path()).entryList(QDir::Files), QStringList{"UserTools.TLT"});
    }
}

// A document closing asks for the new-documents panel. Inside a documents bracket the request
// only waits: the panel shows once, when the bracket ends after its removals; outside one it
// shows at once.
TEST(WindowManager, TheNewDocumentsPanelWaitsForTheEndOfABulkRemoval) {
    WindowHarness h;
    h.Start();
    TDocumentForm* form = h.Forms().front();
    h.Activate(form);
    TGUIManager& m = h.Manager();
    ComPtr<FakeView> projects(new FakeView(nullptr, "Projects", true));
    ComPtr<FakeView> newDocuments(new FakeView(nullptr, "NewDocuments", true));
    m.AddServerPanelView(projects.get());
    m.AddServerPanelView(newDocuments.get());
    // Given a place beside Projects, then hidden.
    m.ShowPanel("NewDocuments", kTrue32);
    m.ShowPanel("NewDocuments", 0);
    ASSERT_EQ(m.IsPanelVisible("NewDocuments"), 0);
    std::vector<ComPtr<FakeDocument>> documents;
    for (const char* file : {"/tmp/a.txt", "/tmp/b.txt"}) {
        documents.emplace_back(new FakeDocument(file));
        documents.back()->AddView("Editor");
        m.AddServerDocument(documents.back().get());
    }

    m.BeginDocumentsUpdate();
    for (auto& d : documents) {
        m.RemoveServerDocument(d.get());
        m.ShowNewDocumentsPanel();
        EXPECT_EQ(m.IsPanelVisible("NewDocuments"), 0) << "only noted inside the bracket";
    }
    m.EndDocumentsUpdate();
    EXPECT_EQ(m.IsPanelVisible("NewDocuments"), kTrue32);
    EXPECT_TRUE(m.PanelViewByName(nullptr, "NewDocuments")->isVisible());

    m.ShowPanel("NewDocuments", 0);
    m.ShowNewDocumentsPanel();
    EXPECT_EQ(m.IsPanelVisible("NewDocuments"), kTrue32) << "outside a bracket: at once";

    // A bracket that removed nothing carries out nothing at its end.
    m.ShowPanel("NewDocuments", 0);
    m.BeginDocumentsUpdate();
    m.ShowNewDocumentsPanel();
    m.EndDocumentsUpdate();
    EXPECT_EQ(m.IsPanelVisible("NewDocuments"), 0);
    h.Stop();
}

// The pop-up of an unpinned frame is a panel frame for the focus: while the focus is inside it
// its caption shows the active colours (its frame's strip does not count as focused), and when
// the focus moves elsewhere in the window it turns inactive.
TEST(WindowManager, TheFocusedPopupShowsTheActiveLook) {
    WindowHarness h;
    h.Start();
    TDocumentForm* form = h.Forms().front();
    h.Activate(form);
    TGUIManager& m = h.Manager();
    ComPtr<FakeView> projects(new FakeView(nullptr, "Projects", true));
    m.AddServerPanelView(projects.get());
    auto* elsewhere = new QLineEdit(form);
    elsewhere->show();
    TToolsLayout* layout = form->ToolsLayout();
    TPanelFrame* frame = form->PanelFrames().FrameOfLayout(layout->FrameLayoutOfPanel("Projects"));
    ASSERT_NE(frame, nullptr);
    frame->UnpinButtonClick();
    WindowHarness::Settle();
    m.ShowPanel("Projects", kTrue32);  // its pop-up opens with the focus
    WindowHarness::Settle();
    TPopupPanel* popup = nullptr;
    for (TPopupPanel* p : form->findChildren<TPopupPanel*>())
        if (p->isVisible()) popup = p;
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsActive());
    EXPECT_FALSE(frame->IsActive());
    EXPECT_EQ(popup->CaptionPanel()->Color, clActiveCaption);

    elsewhere->setFocus(Qt::OtherFocusReason);
    WindowHarness::Settle();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->CaptionPanel()->Color, clInactiveCaption);

    popup->setFocus(Qt::OtherFocusReason);
    WindowHarness::Settle();
    EXPECT_EQ(popup->CaptionPanel()->Color, clActiveCaption);
    h.Stop();
}

// The dock-target search of a panel drag asks the window under the pointer for its sites: the
// edges of its client area (30 pixels, top before left), nothing over the document area's
// binder or away from every window; the drag's begin and end bracket the manager's state.
TEST(WindowManager, PanelDockTargetsComeFromTheWindowUnderThePointer) {
    WindowHarness h;
    h.Start();
    TDocumentForm* form = h.Forms().front();
    h.Activate(form);
    form->setGeometry(100, 100, 800, 600);
    QCoreApplication::processEvents();
    TGUIManager& m = h.Manager();
    const QPoint origin = form->mapToGlobal(QPoint(0, 0));
    const QRect central = form->BarHost().CentralRect();
    struct Row {
        const char* what;
        QPoint local;
        bool found;
        std::int32_t site;
    };
    const Row rows[] = {
        {"near the top and the left", {10, 10}, true, dsTop},
        {"29 below the top", {400, 29}, true, dsTop},
        {"near the left", {5, central.center().y()}, true, dsLeft},
        {"near the right", {795, central.center().y()}, true, dsRight},
        {"over the document area", central.center(), false, dsNone},
        {"outside every window", {-200, -200}, false, dsNone},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        std::int32_t site = -1;
        Rect32 rect{};
        TPanelFrame* target = reinterpret_cast<TPanelFrame*>(1);
        const QPoint pt = origin + r.local;
        TDocumentForm* found = m.FindPanelDockTarget(pt.x(), pt.y(), nullptr, site, rect, target);
        EXPECT_EQ(found, r.found ? form : nullptr);
        EXPECT_EQ(site, r.site);
        EXPECT_EQ(target, nullptr);
        if (r.site == dsTop) {
            EXPECT_EQ(rect.left, origin.x());
            EXPECT_EQ(rect.right, origin.x() + form->width());
            EXPECT_EQ(rect.top, origin.y() + central.top());
            EXPECT_EQ(rect.bottom, rect.top);
        }
    }
    EXPECT_FALSE(m.PanelDragging());
    m.BeginPanelDrag(nullptr);
    EXPECT_TRUE(m.PanelDragging());
    m.EndPanelDrag();
    EXPECT_FALSE(m.PanelDragging());
}

}  // namespace
}  // namespace qevtest
