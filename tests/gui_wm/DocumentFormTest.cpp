// Closing, activation, customisation refusal and dropped files of the document window.
#include <gtest/gtest.h>

#include <QMimeData>
#include <QUrl>
#include <QDropEvent>

#include <QCoreApplication>
#include <QDir>

#include <QAction>
#include <QTest>
#include <QTimer>
#include <QMenu>

#include <fstream>

#include "WindowHarness.h"
#include "gui/widgets/binder/BinderView.h"
#include "gui/widgets/binder/BinderViewControl.h"
#include "platform/modal/ModalTracker.h"
#include "gui/widgets/docform/StartPage.h"
#include "gui/widgets/docform/StatusPanel.h"
#include "rtl/SysColors.h"
#include "rtl/draw/Rt_Draw.h"
#include "host/registry/InstalledServers.h"
#include "support/IconFixture.h"
#include "gui/widgets/views/ViewComponent.h"

using namespace qev;

namespace qevtest {
namespace {

// Drives real document windows inside a WindowHarness and judges them by what they leave behind:
// logged process calls and notifications, prompts, the manager's window count, a termination
// counter, and the binder's layout written as text. A test fills in the harness settings it needs,
// calls Start, acts on a window or on the manager, and lets Settle run queued work before reading
// results. Documents are FakeDocument objects held by ComPtr in the test and passed to the manager
// as plain pointers. Which window is active when a document is added matters, because the tests
// count on it landing there.
TEST(DocumentFormClose, TheOnlyWindowAsksTheWorkspaceServerToCloseTheApplication) {
    struct Case {
        const char* answer;
        int terminations;
    };
    // Each answer gets a fresh harness, so neither the logged calls nor the termination count
    // carries over. Only True ends the program; the answer none has the same effect as False.
    for (const Case& c : {Case{"True", 1}, Case{"False", 0}, Case{"none", 0}}) {
        WindowHarness h;
        h.Start();
        // The answer must be in the environment before close() sends its call. The variable
        // belongs to the process and outlives the harness, so every round sets it again.
        qputenv("QEV_STANDIN_PLENORIN_RESULT", c.answer);
        TDocumentForm* form = h.Forms().front();
        form->close();
        h.Settle();
        const auto calls = h.Events("process");
        ASSERT_EQ(calls.size(), 1u) << c.answer;
        EXPECT_EQ(calls[0].server, "Plenorin");
        EXPECT_EQ(calls[0].process, "CloseObject");
        EXPECT_EQ(calls[0].parameters, "ObjectKind=All|Quit=True");
        EXPECT_EQ(h.terminations, c.terminations) << c.answer;
        // The window itself stays until the program ends.
        EXPECT_EQ(h.Manager().DocumentFormCount(), 1);
        EXPECT_TRUE(form->isVisible());
    }
}

// With two windows open, closing one asks about that window's documents and not about the whole
// application. The call numbers them from Document1 in the order they were added. The window goes
// for True and for true, so the case of the first letter does not matter, and the program keeps
// running either way.
TEST(DocumentFormClose, AnotherWindowSendsItsDocumentListAndClosesOnlyOnResultTrue) {
    struct Case {
        const char* answer;
        bool closes;
    };
    for (const Case& c :
         {Case{"True", true}, Case{"true", true}, Case{"False", false}, Case{"none", false}}) {
        WindowHarness h;
        h.Start();
        TDocumentForm* second = h.Manager().CreateDocumentForm();
        second->ShowForm();
        // Made active before the documents are added, so that both belong to the window about to
        // be closed and appear in its list.
        h.Activate(second);
        // These references are the test's own, so both documents are still valid for looking up
        // their views after the window has gone.
        ComPtr<FakeDocument> a(new FakeDocument("/tmp/a.txt")), b(new FakeDocument("/tmp/b.txt"));
        a->AddView("Editor");
        b->AddView("Editor");
        h.Manager().AddServerDocument(a.get());
        h.Manager().AddServerDocument(b.get());
        qputenv("QEV_STANDIN_PLENORIN_RESULT", c.answer);

        second->close();
        h.Settle();
        const auto calls = h.Events("process");
        ASSERT_EQ(calls.size(), 1u) << c.answer;
        EXPECT_EQ(calls[0].process, "CloseObject");
        EXPECT_EQ(calls[0].parameters,
                  "ObjectKind=DocumentList|Document1=/tmp/a.txt|Document2=/tmp/b.txt");
        EXPECT_EQ(h.Manager().DocumentFormCount(), c.closes ? 1 : 2) << c.answer;
        EXPECT_EQ(h.terminations, 0);
        if (c.closes) {
            // The views outlive the window that showed them.
            ASSERT_NE(h.Manager().DocumentViewByIndex(a.get(), 0), nullptr);
            // Qt deletes a widget's children together with it, so a view that is to survive has to
            // leave the window before the window is destroyed. The null parent shows that it did.
            EXPECT_EQ(h.Manager().DocumentViewByIndex(a.get(), 0)->parentWidget(), nullptr);
        }
    }
}

// Two windows are needed here, because a window on its own asks with ObjectKind=All even when it
// holds no documents. The second one is empty, so its close goes straight through without a
// process call.
TEST(DocumentFormClose, AWindowWithoutDocumentsClosesWithoutAskingAndTheLastOneEndsTheProgram) {
    WindowHarness h;
    h.Start();
    TDocumentForm* second = h.Manager().CreateDocumentForm();
    second->ShowForm();
    second->close();
    h.Settle();
    EXPECT_TRUE(h.Events("process").empty());
    EXPECT_EQ(h.Manager().DocumentFormCount(), 1);
    EXPECT_EQ(h.terminations, 0);
    // The manager ends the program when its last window has gone.
    h.Manager().DocumentFormClosed(h.Forms().front());
    // The manager was told directly that the last window had closed, since close() on the only
    // window would have asked the server and left it standing.
    h.Settle();
    EXPECT_EQ(h.terminations, 1);
}

TEST(DocumentFormActivation, NotificationsReachTheServersInOrder) {
    WindowHarness h;
    h.Start();
    // Started before the first activation, so that the server is there to receive each
    // notification the test expects.
    h.StartPlenorin();
    TDocumentForm* first = h.Forms().front();
    TDocumentForm* second = h.Manager().CreateDocumentForm();
    second->ShowForm();

    h.Activate(first);
    h.Activate(second);
    ComPtr<FakeDocument> doc(new FakeDocument("/tmp/c.txt"));
    doc->AddView("Editor");
    h.Manager().AddServerDocument(doc.get());
    h.Activate(first);

    // Entries are reduced to interface, code and, where there is one, file. Other servers and
    // module entries are dropped, so they cannot disturb the order that is compared.
    std::vector<std::string> seen;
    for (const LogEntry& e : h.Events("notification"))
        if (e.server == "Plenorin" && e.interface != "module")
            seen.push_back(e.interface + ":" + std::to_string(e.code) +
                           (e.file.empty() ? "" : ":" + e.file));
    // Traced by step: activating the first window gives form:0; switching to the second gives
    // form:1 for the one left, then form:0 for the one entered; adding the document gives
    // document:3 with its file; switching back gives form:1 and form:0 again. Leaving is therefore
    // reported before entering.
    EXPECT_EQ(seen, (std::vector<std::string>{"form:0", "form:1", "form:0", "document:3:/tmp/c.txt",
                                              "form:1", "form:0"}));
    EXPECT_EQ(h.Manager().GetActiveDocumentForm(), first);
}

// Customising lasts from ShowCustomizeDialog to EndCustomize, and the binder is disabled for just
// that span. A refused close stops before the server is asked, which is why the process log stays
// empty.
TEST(DocumentFormCustomizing, CloseAndMinimiseAreRefusedWhileTheDialogIsOpen) {
    WindowHarness h;
    // The dialog comes from a factory, so a plain QWidget will do here. It is set before Start,
    // like the other harness settings.
    h.forms.customizeDialog = [](TDocumentForm&) { return new QWidget; };
    h.Start();
    TDocumentForm* form = h.Forms().front();
    ASSERT_TRUE(form->Binder()->isEnabled());
    form->ShowCustomizeDialog();
    ASSERT_TRUE(form->IsCustomizing());
    EXPECT_FALSE(form->Binder()->isEnabled());
    ASSERT_NE(CurrentCustomizeDialog(), nullptr);
    QWidget* dialog = CurrentCustomizeDialog();
    form->ShowCustomizeDialog();  // one dialog in the whole program
    EXPECT_EQ(CurrentCustomizeDialog(), dialog);

    form->close();
    // Adding the flag to the present state leaves the window's other states alone. This attempt
    // accounts for the second prompt and close() for the first, so the prompts are checked in that
    // order.
    form->setWindowState(form->windowState() | Qt::WindowMinimized);
    h.Settle();
    ASSERT_EQ(h.prompts.Calls().size(), 2u);
    EXPECT_EQ(h.prompts.Calls()[0].text, "Please close the customization dialog before exiting.");
    EXPECT_EQ(h.prompts.Calls()[0].caption, "Veltrana Error");
    EXPECT_EQ(h.prompts.Calls()[1].text,
              "Please close the customization dialog before minimizing.");
    EXPECT_FALSE(form->isMinimized());
    EXPECT_TRUE(h.Events("process").empty());
    EXPECT_EQ(h.terminations, 0);

    form->EndCustomize();
    // EndCustomize ends the mode but leaves this widget to the test, which deletes it. After that
    // the program-wide pointer must read null, or a later window would take the dialog for still
    // open.
    delete dialog;
    EXPECT_TRUE(form->Binder()->isEnabled());
    EXPECT_FALSE(form->IsCustomizing());
    EXPECT_EQ(CurrentCustomizeDialog(), nullptr);
}

// Four URLs go in and three paths come out: the web address is left out because it names no local
// file. The blank in "a b.txt" must arrive as a blank. The long path has 5 + 300 + 4 = 309
// characters and must arrive uncut.
TEST(DocumentFormDrop, DroppedFilesAreOpenedInTheOrderOfTheDrop) {
    WindowHarness h;
    h.Start();
    TDocumentForm* form = h.Forms().front();
    const std::string longName = "/tmp/" + std::string(300, 'n') + ".txt";
    // Emptied so that files asked for during start-up do not mix with those of the drop.
    h.filesAsked.clear();
    form->OpenDroppedFiles({QUrl::fromLocalFile("/tmp/c.txt"), QUrl::fromLocalFile("/tmp/a b.txt"),
                            QUrl::fromLocalFile(QString::fromStdString(longName)),
                            QUrl("https://example.org/x")});
    EXPECT_EQ(h.filesAsked, (std::vector<std::string>{"/tmp/c.txt", "/tmp/a b.txt", longName}));
}

// The time is passed in as milliseconds, so nothing has to wait. After the refresh at 1000, 1499
// is 499 ms later and refused, while 1500 is 500 ms later and due. The refused call must not
// restart the interval, or 1500 would come only 1 ms after it and be refused too.
TEST(DocumentFormCommands, StatesRefreshAtMostEveryHalfSecondAndOnlyWhileActive) {
    WindowHarness h;
    h.Start();
    TDocumentForm* form = h.Forms().front();
    // Refused because the window is not active yet; the time passed in plays no part.
    EXPECT_FALSE(form->UpdateCommandStates(0));
    h.Activate(form);
    EXPECT_TRUE(form->UpdateCommandStates(1000));
    EXPECT_FALSE(form->UpdateCommandStates(1499));
    EXPECT_TRUE(form->UpdateCommandStates(1500));
    EXPECT_TRUE(form->UpdateCommandStates(100));  // a clock going back counts as due
}

// A 1280 x 800 screen whose top 24 pixels hold a panel; the window manager's work areas are the
// window's too.
struct PlacementCase {
    const char* name;
    TFormLayout placement;
};

// Sets the placement alone and leaves the rest of the layout at its defaults. A new layout is
// built for each window because the caller gives the pointer away to ApplyToolsLayout.
std::unique_ptr<TToolsLayout> LayoutWithPlacement(const TFormLayout& placement) {
    auto layout = std::make_unique<TToolsLayout>();
    layout->Placement = placement;
    return layout;
}

TEST(DocumentFormPlacement, TheWindowAndItsStatusBarFitTheScreenItsLayoutWasMadeFor) {
    WindowHarness h;
    h.workAreas = {{0, 24, 1280, 800}};
    h.Start();
    // Work areas are written as left, top, right, bottom, but QRect takes left, top, width,
    // height. The height is therefore 800 - 24 = 776.
    const QRect screen(0, 24, 1280, 776);
    TFormLayout tall;  // the shipped layout's normal rectangle, not maximized
    tall.FormMaximized = false;
    TFormLayout offRight = tall;
    // From 1100 to 1600 the window is 500 px wide and reaches 320 px past the right edge at 1280.
    // It can only fit by moving left, to 780 or less, if its width is to be kept.
    offRight.FormNormalLeft = 1100;
    offRight.FormNormalTop = 100;
    offRight.FormNormalRight = 1600;
    offRight.FormNormalBottom = 500;
    for (const PlacementCase& c : {PlacementCase{"taller than the screen", tall},
                                   PlacementCase{"off the right edge", offRight}}) {
        SCOPED_TRACE(c.name);
        TDocumentForm* form = h.Manager().CreateDocumentForm();
        form->ApplyToolsLayout(LayoutWithPlacement(c.placement));
        form->ShowForm();
        h.Settle();
        EXPECT_TRUE(screen.contains(form->frameGeometry()))
            << form->frameGeometry().top() << " " << form->frameGeometry().bottom();
        const StatusPanel* status = form->findChild<StatusPanel*>();
        ASSERT_NE(status, nullptr);
        // Checked apart from the frame, because a status bar laid out below the window's bottom
        // edge would not show in the frame's rectangle.
        EXPECT_TRUE(screen.contains(QRect(status->mapToGlobal(QPoint(0, 0)), status->size())));
        // What fits is kept: the width, and the left edge where the window is not too wide.
        EXPECT_EQ(form->width(), c.placement.FormNormalRight - c.placement.FormNormalLeft);
        // Only a rectangle ending at or before 1280 can keep its left edge. The one ending at 1600
        // has to move, so its new position is left to the containment check above.
        if (c.placement.FormNormalRight <= 1280)
            EXPECT_EQ(form->geometry().left(), c.placement.FormNormalLeft);
    }
}

// Two rectangles have to be kept apart: the one on screen, which fills the work area, and the
// normal one, which is saved. The area is chosen by where the normal rectangle lies: a left edge
// of 1400 is beyond 1280, so that window fills the second monitor and not the first.
TEST(DocumentFormPlacement,
     AMaximizedLayoutFillsTheWorkAreaWhereNothingMaximizesAndKeepsItsNormalRectangle) {
    WindowHarness h;
    h.workAreas = {{0, 24, 1280, 800}, {1280, 0, 3200, 1080}};
    h.forms.canMaximize = [] { return false; };
    h.Start();
    struct Case {
        const char* name;
        // Edges of the normal rectangle as screen positions, not sizes, while area is the
        // rectangle the window is expected to fill.
        int left, top, right, bottom;
        QRect area;
    };
    for (const Case& c :
         {Case{"shipped placement", 20, 20, 1000, 850, QRect(0, 24, 1280, 776)},
          Case{"on the second monitor", 1400, 100, 2000, 700, QRect(1280, 0, 1920, 1080)}}) {
        SCOPED_TRACE(c.name);
        TFormLayout placement;  // maximized
        placement.FormNormalLeft = c.left;
        placement.FormNormalTop = c.top;
        placement.FormNormalRight = c.right;
        placement.FormNormalBottom = c.bottom;
        TDocumentForm* form = h.Manager().CreateDocumentForm();
        form->ApplyToolsLayout(LayoutWithPlacement(placement));
        form->ShowForm();
        h.Settle();
        EXPECT_TRUE(c.area.contains(form->frameGeometry()));
        // Containment alone would accept a smaller window. Together with an equal size it means
        // that the frame covers the area exactly.
        EXPECT_EQ(form->frameGeometry().size(), c.area.size());

        // What is saved is still a maximized window with its normal rectangle, fitted.
        form->CaptureToolsLayout();
        const TFormLayout& captured = form->ToolsLayout()->Placement;
        EXPECT_TRUE(captured.FormMaximized);
        EXPECT_EQ(captured.FormNormalLeft, c.left);
        EXPECT_EQ(captured.FormNormalRight, c.right);
        // The first case starts at top 20, above the area's 24, so the saved top has to differ
        // from the one given. A range is checked here, while left and right must come back
        // unchanged.
        EXPECT_GE(captured.FormNormalTop, c.area.top());
        // QRect::bottom() is the last row inside, 24 + 776 - 1 = 799, whereas the layout stores
        // the edge after it. Adding 1 gives 800, the lowest edge that fits; the first case asked
        // for 850.
        EXPECT_LE(captured.FormNormalBottom, c.area.bottom() + 1);

        // Moved away from the whole work area, the window is no longer maximized.
        form->move(form->x() + 10, form->y());
        form->CaptureToolsLayout();
        EXPECT_FALSE(form->ToolsLayout()->Placement.FormMaximized);
    }
}

}  // namespace

namespace {

// The registry hands its kinds' icons to the icon library, and a document's tab shows the icon
// of its kind; a kind nobody registered shows the "Unknown" icon.
TEST(DocumentFormIcons, TabsShowTheIconsTheRegistryRegistered) {
    QTemporaryDir install;
    const QString system = install.path() + "/System";
    QDir().mkpath(system + "/DocumentIcons");
    // One solid, unusual colour, so that a single pixel taken from the middle of the icon is
    // enough to recognise it.
    const QRgb marker = qRgb(17, 201, 83);
    ASSERT_TRUE(qevtest::WriteBytes(system + "/DocumentIcons/SKETCHICON.ICO",
                                    qevtest::SolidIcon(32, marker)));
    const std::string module = (system + "/Sketcher.so").toStdString();
    // The stream is a temporary, so the file is written and closed by the end of this statement.
    std::ofstream(module) << "library";
    // Declared before the registry and the harness, which both receive its address. Locals are
    // destroyed in reverse order, so the library outlives them.
    qev::TIconLibrary icons(system.toStdString(), (install.path() + "/qev").toStdString());
    qev::TInstalledServers servers(nullptr, nullptr, &icons);
    auto record = std::make_unique<qev::TServerRecord>();
    record->Name = "Sketcher";
    record->ExePath = module;
    auto kind = std::make_unique<qev::TServerWindowKind>();
    kind->Name = "SKETCH";
    kind->IconName = "SKETCHICON";
    // Ownership moves from the kind to the record and then to the registry, so each object is
    // filled in completely before it is handed on.
    record->AddWindowKind(std::move(kind));
    servers.AddServer(std::move(record));

    WindowHarness h;
    h.icons = &icons;
    h.Start();
    h.Activate(h.Forms().front());
    ComPtr<FakeDocument> sketch(new FakeDocument("/tmp/plan.sk", "SKETCH"));
    sketch->AddView("Editor");
    ComPtr<FakeDocument> other(new FakeDocument("/tmp/notes.xyz", "NOBODY"));
    other->AddView("Editor");
    h.Manager().AddServerDocument(sketch.get());
    h.Manager().AddServerDocument(other.get());
    auto* tabs = h.Forms().front()->Binder()->findChild<TBinderViewControl*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->Count(), 2);
    EXPECT_EQ(tabs->TabIcon(0).size(), QSize(16, 16));
    // Both sides get full alpha, because qRgb gives an opaque colour and the grabbed pixel's alpha
    // should not decide the result. Pixel (8, 8) lies in the middle of the 16 x 16 icon.
    EXPECT_EQ(tabs->TabIcon(0).toImage().pixel(8, 8) | 0xFF000000u, marker);
    // No marker colour exists for this tab, so the whole picture is compared with the one the
    // library itself returns.
    EXPECT_EQ(tabs->TabIcon(1).toImage(), icons.GetIcon(1, false).toImage());
    // The strip draws it: 16 x 16 at 4 px right of and 3 px below the tab's corner.
    const QRect first = tabs->TabRect(0);
    const QImage strip = tabs->grab().toImage();
    // The sampled point is the icon's offset plus half its size: 4 + 8 = 12 px right of the tab's
    // corner and 3 + 8 = 11 px below it.
    EXPECT_EQ(strip.pixel(first.left() + 4 + 8, first.top() + 3 + 8) | 0xFF000000u, marker);
    // Stopped by hand while the test still holds its documents. They are declared after the
    // harness, so they would be released before its destructor ran.
    h.Stop();
}

}  // namespace

namespace {

// The binder's pop-up menu acts through the binder; removing documents in one bulk bracket
// lays the binder out and reports its active view once, at the end.
TEST(DocumentFormBinder, ThePopupMenuSplitsAndMergesAndBulkRemovalReportsOnce) {
    WindowHarness h;
    h.Start();
    TDocumentForm* form = h.Forms().front();
    h.Activate(form);
    std::vector<ComPtr<FakeDocument>> documents;
    for (const char* file : {"/tmp/a.txt", "/tmp/b.txt", "/tmp/c.txt"}) {
        documents.emplace_back(new FakeDocument(file));
        documents.back()->AddView("Editor");
        h.Manager().AddServerDocument(documents.back().get());
    }
    TBinderView* binder = form->Binder();
    ASSERT_EQ(binder->Views().size(), 3u);
    auto* menu = form->findChild<QMenu*>("BinderViewPopup");
    ASSERT_NE(menu, nullptr);
    auto item = [menu](const char* name) { return menu->findChild<QAction*>(name); };
    // The menu sets its items' states when it is about to show, so that signal is emitted by hand
    // before reading them. The result has one digit per item, in the order listed.
    auto enabled = [&] {
        emit menu->aboutToShow();
        std::string out;
        for (const char* name : {"MenuItemClose", "MenuItemCloseAll", "MenuItemSplitVertical",
                                 "MenuItemSplitHorizontal", "MenuItemTileTabs", "MenuItemMergeTabs",
                                 "MenuItemNewWindow"})
            out += item(name)->isEnabled() ? '1' : '0';
        return out;
    };
    EXPECT_EQ(item("MenuItemSplitVertical")->text(), "Split &Vertical");
    // Only the sixth digit, merging, is off, since a single pane has nothing to merge with. After
    // the split below the third and fourth digits go to 0 and the sixth to 1.
    EXPECT_EQ(enabled(), "1111101");
    // The split moves the active tab, c.txt, into a new pane. In the tree text V is the split with
    // its divider position, brackets enclose a pane's tabs, a star marks each pane's active tab,
    // and > marks the active pane.
    item("MenuItemSplitVertical")->trigger();
    // A document view's tab reads its document's file name.
    EXPECT_EQ(binder->TreeText(),
              "V(" + std::to_string(binder->width() / 2) + ":[a.txt,b.txt*],>[c.txt*])");
    // The active pane has one tab now: no split; two panes: merge.
    EXPECT_EQ(enabled(), "1100111");
    item("MenuItemMergeTabs")->trigger();
    EXPECT_EQ(binder->PaneCount(), 1);
    item("MenuItemTileTabs")->trigger();
    EXPECT_EQ(binder->PaneCount(), 3);
    // An empty string means that the tree found nothing wrong with itself after being split,
    // merged and tiled.
    EXPECT_EQ(binder->Tree().CheckInvariant(), "");
    // The built-in tiling command reaches the active window's binder.
    ASSERT_TRUE(h.Manager().TileDocuments(DocumentTiling::Horizontal));
    EXPECT_EQ(binder->TreeText().substr(0, 2), "H(");
    EXPECT_EQ(binder->PaneCount(), 3);
    ASSERT_TRUE(h.Manager().TileDocuments(DocumentTiling::Vertical));
    EXPECT_EQ(binder->TreeText().substr(0, 2), "V(");
    EXPECT_EQ(binder->PaneCount(), 3);

    int reports = 0;
    // The window's own handler is copied and still called from the counting one. If it were simply
    // replaced, the window would no longer hear that the active view changed.
    auto window = binder->onActiveViewChanged;
    binder->onActiveViewChanged = [&](TBinderView& b) {
        ++reports;
        window(b);
    };
    h.Manager().BeginDocumentsUpdate();
    for (auto& d : documents) h.Manager().RemoveServerDocument(d.get());
    // All three documents have been removed by now, yet nothing is reported until the bracket
    // closes. One report then covers the three removals.
    EXPECT_EQ(reports, 0);
    h.Manager().EndDocumentsUpdate();
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(binder->Views().empty());
    EXPECT_EQ(binder->TreeText(), ">[]");
    EXPECT_FALSE(binder->isVisible());
    // The binder's handler refers to the counter and the saved handler above, so the harness is
    // stopped while both still exist.
    h.Stop();
}

}  // namespace

namespace {

// Tiling and switching need a second document in the active window: with none or one the window
// manager answers false (its callers say why) and the binder stays as it was.
TEST(DocumentFormBinder, TilingAndSwitchingNeedTwoDocuments) {
    WindowHarness h;
    h.Start();
    TDocumentForm* form = h.Forms().front();
    h.Activate(form);
    TBinderView* binder = form->Binder();
    std::vector<ComPtr<FakeDocument>> documents;
    // The refusals are checked before each document is added, so the two rounds see none and then
    // one. The second document arrives only at the end of the last round, and the code after the
    // loop works with two.
    for (const char* file : {"/tmp/a.txt", "/tmp/b.txt"}) {
        const std::string before = binder->TreeText();
        for (const DocumentTiling tiling :
             {DocumentTiling::Auto, DocumentTiling::Horizontal, DocumentTiling::Vertical})
            EXPECT_FALSE(h.Manager().TileDocuments(tiling)) << binder->Views().size();
        EXPECT_FALSE(h.Manager().SwitchEditorView(true));
        EXPECT_FALSE(h.Manager().SwitchEditorView(false));
        EXPECT_EQ(binder->TreeText(), before);
        documents.emplace_back(new FakeDocument(file));
        documents.back()->AddView("Editor");
        h.Manager().AddServerDocument(documents.back().get());
    }
    ASSERT_EQ(binder->Views().size(), 2u);
    TViewComponent* active = binder->ActiveView();
    EXPECT_TRUE(h.Manager().SwitchEditorView(true));
    EXPECT_NE(binder->ActiveView(), active);
    EXPECT_TRUE(h.Manager().TileDocuments(DocumentTiling::Vertical));
    EXPECT_EQ(binder->PaneCount(), 2);
    for (auto& d : documents) h.Manager().RemoveServerDocument(d.get());
    h.Stop();
}

// Drags the active tab of the window's binder to a screen point and lets go there.
void DragActiveTab(TDocumentForm* form, QPoint screen) {
    TBinderView* binder = form->Binder();
    TBinderViewControl* strip = binder->Control(binder->Tree().ActivePane());
    ASSERT_NE(strip, nullptr);
    // The events go to the window the drag starts from, even when the target is elsewhere. The
    // point is in that window's coordinates and may lie outside its rectangle.
    QWidget* over = form;
    const QPoint at = over->mapFromGlobal(screen);
    // No real button is held during a test, so the probe reports it as down while the drag runs.
    // It is cleared again after the press returns.
    ModalTracker::SetPrimaryDownProbe([] { return true; });
    // Queued before the press, because the press runs the whole drag and returns only when it is
    // over; without a waiting release it would not end. The release sits in a second timer, so the
    // drag can handle the move first.
    QTimer::singleShot(0, over, [over, at] {
        QTest::mouseMove(over, at);
        QTimer::singleShot(0, over,
                           [over, at] { QTest::mouseRelease(over, Qt::LeftButton, {}, at); });
    });
    QTest::mousePress(strip, Qt::LeftButton, {}, strip->TabRect(strip->ActiveTab()).center());
    ModalTracker::SetPrimaryDownProbe({});
    WindowHarness::Settle();
}

// A tab dragged onto another window takes its document there; dropped where no window is, it
// opens a window of its own at the drop point; dropped on its own window, nothing moves.
TEST(DocumentFormBinder, ATabDraggedOutTakesItsDocumentToAnotherOrANewWindow) {
    WindowHarness h;
    h.Start();
    TDocumentForm* first = h.Forms().front();
    TDocumentForm* second = h.Manager().CreateDocumentForm();
    h.Manager().ShowDocumentForm(second);
    // The offscreen screen is 800 x 800: two windows side by side, room below them.
    first->showNormal();
    second->showNormal();
    // The windows cover x 0 to 389 and 400 to 789, both 500 px high. A point with y above 500
    // therefore hits neither of them.
    first->setGeometry(0, 0, 390, 500);
    second->setGeometry(400, 0, 390, 500);
    h.Activate(first);
    // The second window was shown last, so the first is made active again, both as a window and in
    // the manager, before the documents are added to it.
    h.Manager().SetActiveDocumentForm(first);
    std::vector<ComPtr<FakeDocument>> documents;
    for (const char* file : {"/tmp/a.txt", "/tmp/b.txt"}) {
        documents.emplace_back(new FakeDocument(file));
        documents.back()->AddView("Editor");
        h.Manager().AddServerDocument(documents.back().get());
    }
    ASSERT_EQ(first->DocumentCount(), 2);
    h.Settle();

    DragActiveTab(first, first->mapToGlobal(QPoint(200, 300)));
    EXPECT_EQ(first->DocumentCount(), 2) << "its own window takes no drop";
    // The next drag takes whatever tab is active, so b.txt has to be active here. Once it has
    // moved, a.txt is the only tab left for the third drag.
    ASSERT_EQ(first->GetActiveDocument(), documents[1].get());

    DragActiveTab(first, second->mapToGlobal(QPoint(200, 300)));
    EXPECT_EQ(first->DocumentCount(), 1);
    EXPECT_TRUE(second->HasDocument(documents[1].get()));
    EXPECT_TRUE(second->Binder()->isVisible());
    EXPECT_EQ(second->palette().color(QPalette::Window), ToQColor(clBtnFace))
        << "behind documents the window takes the button face";
    EXPECT_EQ(second->Binder()->Views().size(), 1u);
    EXPECT_EQ(first->Binder()->Views().size(), 1u);

    const QPoint below(100, 650);
    DragActiveTab(first, below);
    ASSERT_EQ(h.Forms().size(), 3u);
    TDocumentForm* third = h.Forms().back();
    EXPECT_TRUE(third->HasDocument(documents[0].get()));
    EXPECT_EQ(first->DocumentCount(), 0);
    EXPECT_FALSE(first->Binder()->isVisible()) << "the start page shows again";
    EXPECT_EQ(first->palette().color(QPalette::Window), ToQColor(WorkspaceColor()))
        << "behind the start page the window takes the workspace colour";
    ASSERT_NE(third->ToolsLayout(), nullptr);
    // The drop point (100, 650) becomes the left and top of the new window's normal rectangle.
    EXPECT_EQ(third->ToolsLayout()->Placement.FormNormalLeft, below.x());
    EXPECT_EQ(third->ToolsLayout()->Placement.FormNormalTop, below.y());
    h.Stop();
}

}  // namespace

}  // namespace qevtest
