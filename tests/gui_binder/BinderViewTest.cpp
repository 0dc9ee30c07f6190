// The binder's widgets follow its pane tree: one tab control per pane where the tree puts it,
// each view in its pane's page; split bars and tabs dragged with the mouse (offscreen).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/widgets/binder/BinderView.h"
#include "gui/widgets/binder/BinderViewControl.h"
#include "gui/widgets/views/ViewComponent.h"
#include "platform/modal/ModalTracker.h"
#include "rtl/Interfaced.h"

using namespace qev;

namespace {

class View final : public TInterfacedObject<IServerView> {
public:
    explicit View(std::string caption) : caption_(std::move(caption)), widget_(new QWidget) {}
    // The widget may already be gone with a Qt parent that destroyed it. The QPointer is null
    // then, and deleting null does nothing, so it is never deleted twice.
    ~View() override { delete widget_.data(); }
    void SetHolder(IExternalFormHolder*) override {}
    void Attach() override {}
    void Detach() override {}
    void GetBounds(std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*) override {}
    const char* GetCaption() override { return caption_.c_str(); }
    WinHandle GetHandle() override { return reinterpret_cast<WinHandle>(widget_.data()); }
    void Hide() override {}
    void SetBounds(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void SetFocus() override {}
    void Show() override {}
    Bool32 IsPanel() override { return 0; }
    const char* GetViewName() override { return "Editor"; }
    const char* GetDocumentKind() override { return ""; }
    void Reserved16() override {}

private:
    std::string caption_;
    QPointer<QWidget> widget_;
};

// The window owns the binder as its child, while the components belong to the views vector.
// Members go in reverse order, so the components are destroyed before the window and its binder.
// No view is added here: each test chooses the order and which one becomes active.
struct Fixture {
    QWidget window;
    TBinderView* binder;
    std::vector<std::unique_ptr<TViewComponent>> views;
    int changes = 0;

    explicit Fixture(const std::vector<std::string>& captions) {
        window.resize(900, 600);
        binder = new TBinderView(&window);
        binder->setGeometry(0, 0, 900, 600);
        binder->onActiveViewChanged = [this](TBinderView&) { ++changes; };
        window.show();
        for (const std::string& c : captions) {
            ComPtr<View> v(new View(c));
            views.push_back(std::make_unique<TViewComponent>(v.get()));
        }
    }
    // Runs before any member is destroyed, so the binder lets go of the views while both sides
    // still exist.
    ~Fixture() { binder->DetachAll(); }
    TViewComponent* operator[](std::size_t i) const { return views[i].get(); }
    // The tree knows a view only by an id, which is the address of its component. The control is
    // looked up afresh on each call because splits and merges change which pane holds a view.
    TBinderViewControl* ControlOf(TViewComponent* v) const {
        return binder->Control(binder->Tree().PaneOf(reinterpret_cast<BinderViewId>(v)));
    }
};

// Every pane has its control at the tree's bounds; every view sits in its own pane's page and
// only the panes' active views show.
void ExpectWidgetsFollowTheTree(const TBinderView& binder) {
    const BinderTree& tree = binder.Tree();
    // A failed ASSERT leaves only this helper, not the test that called it; later steps still run.
    ASSERT_EQ(tree.CheckInvariant(), "");
    for (BinderPaneId id : tree.PanesInOrder()) {
        const TBinderViewControl* control = binder.Control(id);
        ASSERT_NE(control, nullptr) << "pane " << id;
        const BinderRect r = tree.PaneBounds(id);
        EXPECT_EQ(control->geometry(), QRect(r.left, r.top, r.Width(), r.Height()));
        const BinderPane& pane = *tree.Pane(id);
        // Must hold before the loop below, which uses the control's indexes on the pane's Tabs.
        ASSERT_EQ(control->Count(), static_cast<int>(pane.Tabs.size()));
        EXPECT_EQ(control->ActiveTab(), pane.ActiveTab);
        for (int i = 0; i < control->Count(); ++i) {
            TViewComponent* v = control->ViewAt(i);
            EXPECT_EQ(reinterpret_cast<BinderViewId>(v), pane.Tabs[static_cast<std::size_t>(i)]);
            EXPECT_EQ(v->parentWidget(), control->Page());
            // Asked relative to the page, so the answer depends on the view's own shown state and
            // not on whether the page is visible.
            EXPECT_EQ(v->isVisibleTo(control->Page()), i == pane.ActiveTab);
        }
    }
    // The loop above starts from the panes and cannot notice a control left over from a removed
    // one. Counting the visible controls catches that; hidden spare ones are allowed.
    int visibleControls = 0;
    for (auto* c : binder.findChildren<TBinderViewControl*>())
        if (c->isVisibleTo(&binder)) ++visibleControls;
    EXPECT_EQ(visibleControls, tree.PaneCount());
}

TEST(BinderView, TheTabControlsFollowEveryChangeOfThePaneTree) {
    Fixture f({"A", "B", "C", "D"});
    // Only B is added as active, and C and D coming after it leave it so. In the tree text * marks
    // a pane's active tab and > the active pane.
    for (int i = 0; i < 4; ++i) f.binder->AddView(f[i], i == 1);
    EXPECT_EQ(f.binder->TreeText(), ">[A,B*,C,D]");
    ExpectWidgetsFollowTheTree(*f.binder);
    struct Step {
        const char* what;
        std::function<void()> run;
        const char* text;
    };
    // The steps build on each other, so their order matters. A split moves the active tab into a
    // new second pane: V puts the panes side by side, here at half of 900, and H stacks them at
    // half of 600.
    for (const Step& s : std::vector<Step>{
             {"split vertical", [&] { f.binder->SplitActivePane(kSideBySide); },
              "V(450:[A*,C,D],>[B*])"},
             {"show C, split horizontal",
              [&] {
                  // After the first split B's pane is active. Showing C first makes the left pane
                  // active with C on top, so the split takes C out of it and leaves A and D.
                  f.binder->ShowView(f[2]);
                  f.binder->SplitActivePane(kStacked);
              },
              "V(450:H(300:[A*,D],>[C*]),[B*])"},
             {"close C: its pane goes", [&] { f.binder->RemoveView(f[2]); }, "V(450:>[A*,D],[B*])"},
             {"tile", [&] { f.binder->TileAuto(); }, "V(450:H(300:[B*],[D*]),>[A*])"},
             {"merge", [&] { f.binder->MergeAll(); }, ">[A*,B,D]"},
         }) {
        SCOPED_TRACE(s.what);
        s.run();
        EXPECT_EQ(f.binder->TreeText(), s.text);
        ExpectWidgetsFollowTheTree(*f.binder);
    }
    // A view given back has no parent and shows nowhere.
    EXPECT_EQ(f[2]->parentWidget(), nullptr);
    EXPECT_TRUE(f[2]->isHidden());
}

TEST(BinderView, EachOperationReportsTheActiveViewOnceAndABracketOnlyAtItsEnd) {
    Fixture f({"A", "B", "C"});
    f.binder->BeginUpdate();
    for (int i = 0; i < 3; ++i) f.binder->AddView(f[i], true);
    f.binder->SplitActivePane(kSideBySide);
    // Three additions and a split have run, yet the count stays at zero until the bracket closes.
    EXPECT_EQ(f.changes, 0);
    // Nothing was placed yet inside the bracket.
    EXPECT_TRUE(f.binder->findChildren<TBinderViewControl*>().size() <= 1u);
    f.binder->EndUpdate(false);
    EXPECT_EQ(f.changes, 1);
    // Each view was added as active, so C was on top when the split came. It moved out alone and
    // its neighbour B became the active tab on the left.
    EXPECT_EQ(f.binder->TreeText(), "V(450:[A,B*],>[C*])");
    ExpectWidgetsFollowTheTree(*f.binder);
    f.binder->MergeAll();
    EXPECT_EQ(f.changes, 2);
}

TEST(BinderView, AnAmpersandInACaptionShowsAsItselfAndAViewIsListedOnce) {
    Fixture f({"R&D.txt", "Plain"});
    f.binder->AddView(f[0], true);
    f.binder->AddView(f[0], true);
    f.binder->AddView(f[1], false);
    TBinderViewControl* control = f.ControlOf(f[0]);
    ASSERT_NE(control, nullptr);
    // Qt reads a single & in a tab's text as a shortcut mark, so the control doubles it; the
    // tabTexts property keeps the plain caption.
    EXPECT_EQ(control->TabText(0), "R&&D.txt");
    EXPECT_EQ(control->property("tabTexts").toStringList(), (QStringList{"R&D.txt", "Plain"}));
    EXPECT_EQ(f.binder->Views().size(), 2u);
}

TEST(BinderView, ASplitBarDraggedWithTheMouseStopsShortOfTheEdge) {
    Fixture f({"A", "B"});
    f.binder->AddView(f[0], false);
    f.binder->AddView(f[1], true);
    f.binder->SplitActivePane(kSideBySide);
    ASSERT_EQ(f.binder->TreeText(), "V(450:[A*],>[B*])");
    // Three pixels before the split at 450, which is on the bar.
    const QPoint bar(447, 300);
    QTest::mousePress(f.binder, Qt::LeftButton, {}, bar);
    QTest::mouseMove(f.binder, QPoint(880, 300));
    QTest::mouseRelease(f.binder, Qt::LeftButton, {}, QPoint(880, 300));
    // The pointer went to 880, but the split stops at 800, leaving 100 of the 900 pixels to the
    // right pane.
    EXPECT_EQ(f.binder->Tree().Node(f.binder->Tree().Root())->SplitPosition, 800);
    ExpectWidgetsFollowTheTree(*f.binder);
    QTest::mousePress(f.binder, Qt::LeftButton, {}, QPoint(797, 300));
    // No move comes before this release, so the release alone has to carry the position. At -200
    // it is held at 100, the same margin as on the other side.
    QTest::mouseRelease(f.binder, Qt::LeftButton, {}, QPoint(-200, 300));
    EXPECT_EQ(f.binder->Tree().Node(f.binder->Tree().Root())->SplitPosition, 100);
    ExpectWidgetsFollowTheTree(*f.binder);
}

// Presses on a tab, moves to a point of another widget with the button held, and lets go there;
// the drop is handled once the events have run.
void DragTab(TBinderViewControl* from, int tab, QWidget* over, QPoint at) {
    // Synthetic events hold no real button down, so the probe answers for it during the drag. An
    // empty probe is put back after the press.
    ModalTracker::SetPrimaryDownProbe([] { return true; });
    const QPoint press = from->TabRect(tab).center();
    // Queued before the press so that an event loop running inside the press can deliver it. The
    // release is queued from within the move and so cannot overtake it. With the target widget as
    // context, a timer is dropped if that widget is destroyed.
    QTimer::singleShot(0, over, [over, at] {
        QTest::mouseMove(over, at);
        QTimer::singleShot(0, over,
                           [over, at] { QTest::mouseRelease(over, Qt::LeftButton, {}, at); });
    });
    QTest::mousePress(from, Qt::LeftButton, {}, press);
    ModalTracker::SetPrimaryDownProbe({});
    // The second pass handles what the first one may have queued.
    QApplication::processEvents();
    QApplication::processEvents();
}

TEST(BinderView, TabsDraggedWithTheMouseMoveWithinAStripAndBetweenPanes) {
    Fixture f({"A", "B", "C", "D"});
    for (int i = 0; i < 4; ++i) f.binder->AddView(f[i], i == 3);
    f.binder->SplitActivePane(kSideBySide);
    ASSERT_EQ(f.binder->TreeText(), "V(450:[A,B,C*],>[D*])");
    TBinderViewControl* left = f.ControlOf(f[0]);
    // The first press makes the pane active; a drag starts from its active pane only.
    QTest::mouseClick(left, Qt::LeftButton, {}, left->TabRect(0).center());
    ASSERT_EQ(f.binder->TreeText(), "V(450:>[A*,B,C],[D*])");

    // Onto its own position: nothing moves.
    DragTab(left, 0, left, left->TabRect(0).center() + QPoint(2, 0));
    EXPECT_EQ(f.binder->TreeText(), "V(450:>[A*,B,C],[D*])");
    // The first over the third lands after it.
    DragTab(left, 0, left, left->TabRect(2).center());
    EXPECT_EQ(f.binder->TreeText(), "V(450:>[B,C,A*],[D*])");
    ExpectWidgetsFollowTheTree(*f.binder);
    // Into the other pane's strip past its tabs.
    TBinderViewControl* right = f.ControlOf(f[3]);
    // (The offscreen screen is 800 px wide.)
    DragTab(left, 2, right, QPoint(300, 8));
    // A was tab 2 on the left. Its neighbour C takes over there, while A lands after D and makes
    // the right pane active.
    EXPECT_EQ(f.binder->TreeText(), "V(450:[B,C*],>[D,A*])");
    ExpectWidgetsFollowTheTree(*f.binder);
    // The only tab of a pane dragged away: the emptied pane goes, the other takes the area.
    f.binder->MergeAll();
    // A is still the active tab after the merge, so it is the one split off below.
    f.binder->SplitActivePane(kStacked);
    ASSERT_EQ(f.binder->TreeText(), "H(300:[D*,B,C],>[A*])");
    TBinderViewControl* lower = f.ControlOf(f[0]);
    TBinderViewControl* upper = f.ControlOf(f[1]);
    DragTab(lower, 0, upper, upper->TabRect(0).center());
    // Coming from another pane, A lands before the tab it is dropped on; within its own strip,
    // dragged to the right, it landed after it.
    EXPECT_EQ(f.binder->TreeText(), ">[A*,D,B,C]");
    ExpectWidgetsFollowTheTree(*f.binder);
    EXPECT_EQ(f.ControlOf(f[0])->geometry(), QRect(0, 0, 900, 600));
}

}  // namespace

namespace {

// Two binders in windows side by side; tabs dragged from one into the other, out of both, or
// given up with Escape.
TEST(BinderView, ATabDraggedIntoAnotherBinderOrOutOfAllIsHandedToTheHooks) {
    Fixture a({"A", "B"}), b({"C"});
    // Each window is 380 wide and the second starts at 400, so both end within the 800 pixel
    // screen and do not overlap.
    a.window.setGeometry(0, 0, 380, 300);
    a.binder->setGeometry(0, 0, 380, 300);
    b.window.setGeometry(400, 0, 380, 300);
    b.binder->setGeometry(0, 0, 380, 300);
    a.binder->AddView(a[0], false);
    a.binder->AddView(a[1], true);
    b.binder->AddView(b[0], true);
    std::vector<std::string> heard;
    b.binder->onViewMovedIn = [&](TBinderView& target, TBinderView& source, TViewComponent* v) {
        heard.push_back(std::string(&target == b.binder ? "into b" : "?") +
                        (&source == a.binder ? " from a " : " ? ") + v->Caption());
    };
    // The hook captures this by reference, so changing it later changes the answer for the next
    // drag.
    bool outsideAllowed = false;
    a.binder->onDragOver = [&](TBinderView&, QPoint) { return outsideAllowed; };
    a.binder->onDropOutside = [&](TBinderView&, TViewComponent* v, QPoint at) {
        heard.push_back("outside " + v->Caption() + " at " + std::to_string(at.x()));
    };
    TBinderViewControl* from = a.ControlOf(a[1]);
    TBinderViewControl* into = b.ControlOf(b[0]);

    // Below both windows, where the window says no: nothing happens.
    DragTab(from, 1, &a.window, QPoint(200, 500));
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(a.binder->TreeText(), ">[A,B*]");
    // Before the other binder's only tab.
    DragTab(from, 1, into, into->TabRect(0).center());
    // Exactly one entry: a drop on another binder calls the target's hook and not the source's
    // onDropOutside.
    EXPECT_EQ(heard, std::vector<std::string>{"into b from a B"});
    EXPECT_EQ(a.binder->TreeText(), ">[A*]");
    EXPECT_EQ(b.binder->TreeText(), ">[B*,C]");
    ExpectWidgetsFollowTheTree(*a.binder);
    ExpectWidgetsFollowTheTree(*b.binder);
    EXPECT_EQ(b[0]->parentWidget(), into->Page());
    // The widget now lives in the other window, though a.views still owns the component.
    EXPECT_EQ(a.views[1]->window(), &b.window);
    // Out of every binder where the window allows it.
    heard.clear();
    outsideAllowed = true;
    // B must leave the second binder before it returns to the first, where it is tab 1 again.
    b.binder->RemoveView(a[1]);
    a.binder->AddView(a[1], true);
    from = a.ControlOf(a[1]);
    DragTab(from, 1, &a.window, QPoint(200, 500));
    ASSERT_EQ(heard.size(), 1u);
    // The hook gets the drop point in screen coordinates, hence the mapping from the window.
    EXPECT_EQ(heard[0],
              "outside B at " + std::to_string(a.window.mapToGlobal(QPoint(200, 500)).x()));
}

TEST(BinderView, EscapeDuringATabDragDropsNothing) {
    Fixture f({"A", "B", "C"});
    for (int i = 0; i < 3; ++i) f.binder->AddView(f[i], i == 0);
    TBinderViewControl* strip = f.ControlOf(f[0]);
    ModalTracker::SetPrimaryDownProbe([] { return true; });
    QTimer::singleShot(0, strip, [strip] {
        QTest::mouseMove(strip, strip->TabRect(2).center());
        QTimer::singleShot(0, strip, [strip] {
            // The mark counts gaps, not tabs: over the third tab, index 2, it is gap 3, after the
            // last tab. -1 means no mark.
            EXPECT_EQ(strip->DropMark(), 3) << "the mark shows where it would land";
            // Escape comes in place of a release, while the probe still reports the button as
            // down.
            QTest::keyClick(strip, Qt::Key_Escape);
        });
    });
    QTest::mousePress(strip, Qt::LeftButton, {}, strip->TabRect(0).center());
    ModalTracker::SetPrimaryDownProbe({});
    QApplication::processEvents();
    EXPECT_EQ(strip->DropMark(), -1);
    EXPECT_EQ(f.binder->TreeText(), ">[A*,B,C]");
}

}  // namespace
