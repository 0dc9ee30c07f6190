/*
 * Checks the bar model with no widgets involved: a manager owns bars and items, bars hold ordered
 * links, and a link shows an item or nothing. Most tests build a fresh manager, change it through
 * its bars and items, then read the result back by id, by name or through signal counts. The later
 * tests add bars that hold a frame, where the manager decides which side and row a bar may take
 * and callbacks supply sizes and answer close requests. Ids are copied before a removal, because
 * references to a removed link or item must not be used afterwards.
 */
#include "BarsTestUtil.h"

#include "gui/model/bars/BarComboItem.h"
#include "gui/model/bars/ItemKindRegistry.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace qev::bars;
using namespace barstest;

TEST(BarModel, OneItemShownByManyLinksAndLinksKeepTheirPlaceWithoutItem) {
    BarManager m;
    Bar& a = m.AddBar("TLFile");
    Bar& b = m.AddBar("TLEdit");
    auto& open = Button(m, "Open");
    a.Links().Add(open.Id());
    a.Links().Add();  // a node that made no item
    a.Links().Add(Button(m, "Save").Id());
    b.Links().Add(open.Id());
    // The second link has no item but still counts as a position, so Save sits at index 2, not 1.
    EXPECT_EQ(Notation(a.Links()), "Open,-,Save");
    EXPECT_EQ(m.LinksOfItem(open.Id()).size(), 2u);

    // A link's removal leaves the item and its other link.
    const LinkId gone = b.Links().At(0).Id();
    // The id was read beforehand because the link no longer exists after this call; looking it up
    // by id must now give null.
    b.Links().RemoveAt(0);
    EXPECT_EQ(m.FindLink(gone), nullptr);
    EXPECT_EQ(m.FindItem(open.Id()), &open);
    // Indexes are counted per list, so a removal from the other bar leaves Save at 2.
    EXPECT_EQ(a.Links().At(2).Index(), 2);

    // An item that goes takes its links; the others keep their order.
    const ItemId openId = open.Id();
    // From here the reference to the item is dangling, so the lookup below uses the copied id.
    m.DestroyItem(openId);
    // Of Open, nothing and Save, only the first link goes. The link without an item moves from
    // index 1 to 0 and is not swept away with it.
    EXPECT_EQ(Notation(a.Links()), "-,Save");
    EXPECT_EQ(m.FindItem(openId), nullptr);
}

TEST(BarModel, ItemsShowTheirActionAndForgetAGoneAction) {
    BarManager m;
    auto& item = Button(m, "Own");
    // The action lives on the heap so that it can be deleted while the item still refers to it.
    auto* action = new BarAction;
    action->SetCaption("From action");
    action->SetEnabled(false);
    item.SetAction(action);
    EXPECT_EQ(item.Caption(), "From action");
    EXPECT_FALSE(item.Enabled());
    // Deleting the action must reset the item's pointer by itself. The item then falls back to its
    // own caption and its own enabled state, which the action had only covered and not
    // overwritten.
    delete action;
    EXPECT_EQ(item.Action(), nullptr);
    EXPECT_EQ(item.Caption(), "Own");
    EXPECT_TRUE(item.Enabled());
    item.Click();  // no action: nothing runs, nothing crashes
}

TEST(BarModel, BarsAreFoundByNameIgnoringCase) {
    BarManager m;
    Bar& bar = m.AddBar("TLStandard");
    EXPECT_EQ(m.BarByName("tlstandard"), &bar);
    EXPECT_EQ(m.BarByName("TLOther"), nullptr);
}

TEST(BarModel, PositionValuesRoundTripExactly) {
    struct Pos {
        DockingStyle docking;
        int row, offset, floatLeft, floatTop, floatWidth;
    };
    // The cases cover a horizontal and a vertical side, zero and negative coordinates, and a
    // floating bar that still carries a row and an offset.
    const Pos cases[] = {
        {DockingStyle::Top, 2, 137, 0, 0, 0},
        {DockingStyle::Left, 1, 45, 10, 20, 30},
        {DockingStyle::Bottom, 0, 0, -5, 7, 300},
        {DockingStyle::None, 3, 19, -1200, 4000, 1},
    };
    // A new manager for each case keeps one bar's position from influencing the next.
    for (const Pos& p : cases) {
        BarManager m;
        Bar& bar = m.AddBar("TLBar");
        // Apply as the layout code does: style, floating values, row, offset.
        bar.SetDocking(p.docking);
        bar.SetFloatLeft(p.floatLeft);
        bar.SetFloatTop(p.floatTop);
        bar.SetFloatClientWidth(p.floatWidth);
        bar.SetRow(p.row);
        // The offset runs along the docked side: from the top on a vertical side, from the left
        // otherwise. The docked side is asked rather than the current style, because a floating
        // bar such as the last case still needs an axis for its offset.
        if (IsVerticalDock(bar.DockedDocking()))
            bar.SetDockedTop(p.offset);
        else
            bar.SetDockedLeft(p.offset);
        // Showing comes last and the values are read only afterwards, so becoming visible must not
        // shift any of them.
        bar.SetVisible(true);
        EXPECT_EQ(bar.Docking(), p.docking);
        EXPECT_EQ(bar.Row(), p.row);
        EXPECT_EQ(bar.DockedOffset(), p.offset);
        EXPECT_EQ(bar.FloatLeft(), p.floatLeft);
        EXPECT_EQ(bar.FloatTop(), p.floatTop);
        EXPECT_EQ(bar.FloatClientWidth(), p.floatWidth);
    }
}

TEST(BarModel, FloatingKeepsTheLastDockedSide) {
    BarManager m;
    Bar& bar = m.AddBar("TLBar");
    bar.SetDocking(DockingStyle::Right);
    // On the right side the offset is the top value, so 40 can come back below only if the side is
    // remembered along with it.
    bar.SetDockedTop(40);
    bar.SetDocking(DockingStyle::None);
    EXPECT_EQ(bar.DockedDocking(), DockingStyle::Right);
    EXPECT_EQ(bar.DockedOffset(), 40);
}

TEST(BarModel, UpdateBracketsReportOnceWhenTheOutermostCloses) {
    BarManager m;
    QSignalSpy changed(&m, &BarManager::Changed);
    // The two kinds of bracket are nested and then closed in the order they were opened. Whichever
    // remains open must hold the signal back.
    m.BeginUpdate();
    m.LockUpdate();
    Bar& bar = m.AddBar("TLBar");
    Fill(m, bar.Links(), {"A", "B", "C"});
    bar.SetRow(4);
    m.EndUpdate();
    EXPECT_EQ(changed.count(), 0);  // the lock is still on
    m.UnlockUpdate();
    // One new bar, three new links and a row change add up to a single report.
    EXPECT_EQ(changed.count(), 1);
    m.EndUpdate();  // an end without a begin does nothing
    m.UnlockUpdate();
    EXPECT_EQ(changed.count(), 1);
    // With no bracket open a change reports at once, from 1 to 2. It also shows that the surplus
    // ends above left no imbalance behind.
    bar.SetRow(5);
    EXPECT_EQ(changed.count(), 2);
}

TEST(BarModel, VisibilityAndDockingChangesAreReported) {
    BarManager m;
    Bar& bar = m.AddBar("TLBar");
    QSignalSpy visible(&m, &BarManager::BarVisibleChanged);
    QSignalSpy docking(&m, &BarManager::BarDockingStyleChanged);
    bar.SetVisible(true);
    // Setting a value the bar already has must not signal again; the repeated docking below
    // follows the same rule.
    bar.SetVisible(true);
    bar.SetDocking(DockingStyle::Left);
    bar.SetDocking(DockingStyle::Left);
    EXPECT_EQ(visible.count(), 1);
    EXPECT_EQ(docking.count(), 1);
}

TEST(BarModel, AnActionListsEveryItemLinkedToIt) {
    // Declared before the manager, the action is destroyed after it and so outlives the items that
    // point to it.
    BarAction action;
    BarManager m;
    Button(m, "A").SetAction(&action);
    Button(m, "B").SetAction(&action);
    EXPECT_EQ(m.ItemsOfAction(&action).size(), 2u);
}

namespace {

// Makes a visible bar that holds a frame. It sets the style with SetDocking and not with DockBar,
// whose refusals and row choice are what the tests examine.
Bar& FrameBar(BarManager& m, const QString& name, DockingStyle docked) {
    Bar& b = m.AddBar(name);
    b.SetHoldsFrame(true);
    b.SetDocking(docked);
    b.SetVisible(true);
    return b;
}

}  // namespace

TEST(FrameBars, EachSideHoldsOneFrameBar) {
    BarManager m;
    FrameBar(m, "Frame1", DockingStyle::Left);
    Bar& other = FrameBar(m, "Frame2", DockingStyle::None);
    Bar& toolbar = m.AddBar("TLBar");
    toolbar.SetVisible(true);
    // Left is taken by Frame1, top is free, and floating needs no side. The toolbar holds no
    // frame, so the rule does not apply to it.
    struct Case {
        Bar* bar;
        DockingStyle side;
        bool allowed;
    } cases[] = {
        {&other, DockingStyle::Left, false},
        {&other, DockingStyle::Top, true},
        {&other, DockingStyle::None, true},
        {&toolbar, DockingStyle::Left, true},
    };
    for (const Case& c : cases) EXPECT_EQ(m.CanDock(*c.bar, c.side), c.allowed) << int(c.side);
    // A frame bar does not block its own side, and a hidden one blocks nothing.
    Bar& first = *m.BarByName("Frame1");
    EXPECT_TRUE(m.CanDock(first, DockingStyle::Left));
    // A refused docking returns false and leaves the bar where it was, here floating.
    EXPECT_FALSE(m.DockBar(other, DockingStyle::Left));
    EXPECT_EQ(other.Docking(), DockingStyle::None);
    first.SetVisible(false);
    EXPECT_TRUE(m.CanDock(other, DockingStyle::Left));
}

TEST(FrameBars, RowChoiceWhenDocking) {
    BarManager m;
    // Both top and bottom get toolbars in rows 0 and 1, so that the row chosen for the frame bar
    // can be told apart on each side.
    for (int r : {0, 1}) {
        Bar& t = m.AddBar(QString("Top%1").arg(r));
        t.SetDocking(DockingStyle::Top);
        t.SetRow(r);
        t.SetVisible(true);
        Bar& b = m.AddBar(QString("Bottom%1").arg(r));
        b.SetDocking(DockingStyle::Bottom);
        b.SetRow(r);
        b.SetVisible(true);
    }
    Bar& frame = FrameBar(m, "Frame", DockingStyle::None);
    // Row 7 matches none of the rows expected below, so a 2 or a 0 must come from the docking
    // itself.
    frame.SetRow(7);
    ASSERT_TRUE(m.DockBar(frame, DockingStyle::Top));
    EXPECT_EQ(frame.Row(), 2);  // a new row after the two there
    // At the bottom the frame bar goes in front instead of behind: it takes row 0 and the toolbar
    // from row 0 moves to 1.
    ASSERT_TRUE(m.DockBar(frame, DockingStyle::Bottom));
    EXPECT_EQ(frame.Row(), 0);
    EXPECT_EQ(m.BarByName("Bottom0")->Row(), 1);  // the toolbars make room
    ASSERT_TRUE(m.DockBar(frame, DockingStyle::Left));
    EXPECT_EQ(frame.Row(), 0);  // left and right keep the bar's row

    Bar& toolbar = *m.BarByName("Top0");
    // A bar without a frame keeps its own row when docked, even though 5 lies beyond the rows in
    // use.
    toolbar.SetRow(5);
    ASSERT_TRUE(m.DockBar(toolbar, DockingStyle::Bottom));
    EXPECT_EQ(toolbar.Row(), 5);
}

TEST(FrameBars, SizeForADockingStyleAndCloseRoutedToTheOwner) {
    BarManager m;
    Bar& bar = FrameBar(m, "Frame", DockingStyle::Left);
    int w = 0, h = 0;
    // A bar without a size callback reports false, so the caller knows that no size was supplied.
    EXPECT_FALSE(m.AddBar("Plain").FrameSizeFor(DockingStyle::Left, w, h));
    // The parameters hide the outer variables of the same name. The callback gives 200 by 150 when
    // docked and 300 by 250 otherwise, so asking for the floating style must yield the second
    // pair.
    bar.onGetFrameSize = [](DockingStyle s, int& w, int& h) {
        w = IsDocked(s) ? 200 : 300;
        h = IsDocked(s) ? 150 : 250;
    };
    ASSERT_TRUE(bar.FrameSizeFor(DockingStyle::None, w, h));
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 250);

    bool handledByOwner = true;
    // The flag is captured by reference, so changing it later changes the owner's answer without a
    // new callback.
    bar.onCloseQuery = [&](bool& handled) { handled = handledByOwner; };
    // True means the owner dealt with the request and the bar stays visible. On false the bar
    // hides itself.
    EXPECT_TRUE(bar.RequestClose());
    EXPECT_TRUE(bar.Visible());
    handledByOwner = false;
    EXPECT_FALSE(bar.RequestClose());
    EXPECT_FALSE(bar.Visible());
}

TEST(BarModel, ItemKindsAreMadeByNameIgnoringCase) {
    // Registration names no manager; the factory receives one when an item is made, so the kind
    // can be registered before the manager exists.
    RegisterItemKind("FontSizeCombo", [](BarManager& m) -> BarItem& {
        auto& c = m.CreateItem<ComboItem>();
        c.SetStyle(ComboKind::FontSize);
        c.SetItems({"8", "9", "10"});
        return c;
    });
    BarManager m;
    // The cast gives null both for an unknown kind and for an item of another type, so the check
    // below catches either.
    auto* made = dynamic_cast<ComboItem*>(CreateItemOfKind(m, "fontsizecombo"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Style(), ComboKind::FontSize);
    EXPECT_EQ(m.FindItem(made->Id()), made);
    EXPECT_EQ(CreateItemOfKind(m, "NoSuchKind"), nullptr);
}
