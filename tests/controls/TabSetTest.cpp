/*
 * Drives a tab set through its public calls and simulated mouse presses, then compares rectangles,
 * hit tests, signals and painted pixels with numbers worked out by hand. Those numbers hold
 * because the fixture passes Extent as the text measure, so no real font has a say. The fixture
 * sizes and fills the set before AfterLoading, and the tests act on it only after that. The active
 * index and the first visible tab link the checks: they decide which tab wins an overlap and which
 * tabs have a rectangle.
 */
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "controls/tabs/XPTabSet.h"
#include "controls/updown/XPUpDown.h"
#include "rtl/draw/Rt_Draw.h"

namespace {

using qev::TXPTabSet;

// Every character 10 pixels wide, text 13 high: tabs 15 high, slant 7, text width + 22.
QSize Extent(const QString& text, const QFont&) { return QSize(10 * text.size(), 13); }

// The set has no parent, so it lives and dies with the fixture. The height asked for, 21, is not
// kept: the first test reads back 17.
struct TabSet {
    explicit TabSet(int width, QStringList texts) : set(nullptr, Extent) {
        set.resize(width, 21);
        set.Tabs().Assign(texts);
        set.AfterLoading();
    }
    TXPTabSet set;
};

TEST(XPTabSet, MeasuresTabsAndPlacesThemOverlapping) {
    TabSet t(400, {"ab", "cde", ""});
    EXPECT_EQ(t.set.height(), 17);
    EXPECT_EQ(t.set.Tabs().Data(0)->Height, 15);
    EXPECT_EQ(t.set.Tabs().Data(0)->Width, 20 + 22);
    EXPECT_EQ(t.set.Tabs().Data(2)->Width, 10 + 22);  // an empty text measures as one blank
    EXPECT_EQ(t.set.GetTabRect(0), QRect(1, 0, 42, 15));
    // Neighbours overlap by 6 pixels, so a tab starts at the previous left plus width minus 6: 1 +
    // 42 - 6 = 37, then 37 + 52 - 6 = 83.
    EXPECT_EQ(t.set.GetTabRect(1), QRect(1 + 42 - 6, 0, 52, 15));
    EXPECT_EQ(t.set.GetTabRect(2), QRect(37 + 52 - 6, 0, 32, 15));
    EXPECT_TRUE(t.set.GetTabRect(3).isEmpty());
    EXPECT_TRUE(t.set.ArrowButtons()->isHidden());
    EXPECT_EQ(t.set.FirstVisibleTab(), 0);

    t.set.SetTabPosition(qev::tpLeft);
    EXPECT_EQ(t.set.TabPosition(), qev::tpTop);
    // Left is taken as top and right as bottom. On top, the tabs start at row 17 - 15 - 1 = 1
    // instead of 0.
    EXPECT_EQ(t.set.GetTabRect(0), QRect(1, 17 - 15 - 1, 42, 15));
    t.set.SetTabPosition(qev::tpRight);
    EXPECT_EQ(t.set.TabPosition(), qev::tpBottom);

    // The overlap belongs to the tab drawn on top: the left one, or the active one.
    EXPECT_EQ(t.set.TabAtPos(40, 5), 0);
    // x = 40 lies in both tabs: the first covers 1 to 42 and the second starts at 37.
    t.set.SetTabIndex(1);
    EXPECT_EQ(t.set.TabAtPos(40, 5), 1);
    EXPECT_EQ(t.set.TabAtPos(390, 5), -1);
}

TEST(XPTabSet, TabIndexIsClampedAndEachChangeReportedOnce) {
    TabSet t(400, {"a", "b", "c"});
    // The spy is made after the fixture, so signals from loading are not counted.
    QSignalSpy changes(&t.set, &TXPTabSet::changed);
    t.set.SetTabIndex(7);
    EXPECT_EQ(t.set.TabIndex(), 2);
    EXPECT_EQ(changes.count(), 1);
    t.set.SetTabIndex(2);
    EXPECT_EQ(changes.count(), 1);
    t.set.SetTabIndex(-5);
    EXPECT_EQ(t.set.TabIndex(), -1);
    t.set.SetTabIndex(2);
    t.set.Tabs().Delete(2);  // deleting the active last tab clamps the index
    EXPECT_EQ(t.set.TabIndex(), 1);
    t.set.Tabs().Clear();  // clearing leaves it until it is set again
    EXPECT_EQ(t.set.TabIndex(), 1);
    // The index is limited to count - 1, which is -1 without tabs, so even setting the value it
    // already holds must change it.
    t.set.SetTabIndex(1);
    EXPECT_EQ(t.set.TabIndex(), -1);
}

TEST(XPTabSet, ArrowsScrollTabsThatDoNotFit) {
    // Five tabs of 42, each 36 further: the last ends at 1 + 4 x 36 + 42 = 187.
    TabSet t(120, {"aa", "bb", "cc", "dd", "ee"});
    qev::TXPUpDown* arrows = t.set.ArrowButtons();
    // 187 exceeds the width of 120, so the arrows appear and take 30 pixels on the left, which
    // moves the first tab from 1 to 31.
    ASSERT_FALSE(arrows->isHidden());
    EXPECT_EQ(arrows->geometry(), QRect(0, 1, 30, 15));
    EXPECT_EQ(t.set.ScrollButtonsWidth(), 30);
    EXPECT_FALSE(arrows->UpEnabled());
    EXPECT_TRUE(arrows->DownEnabled());
    EXPECT_EQ(t.set.GetTabRect(0).left(), 31);

    // -1 is no tab's index, so the first pass cannot end the loop early; ten passes are the upper
    // limit.
    int last = -1;
    for (int i = 0; i < 10; ++i) {
        t.set.ScrollTabs(1);
        if (t.set.FirstVisibleTab() == last) break;
        last = t.set.FirstVisibleTab();
    }
    // Scrolling stops once the last tab fits: 31 + 36 (5 - 1 - first) + 42 <= 120.
    EXPECT_EQ(t.set.FirstVisibleTab(), 3);
    // With tab 3 first the last tab ends at 31 + 36 + 42 = 109; with tab 2 first it would end at
    // 145. Tabs scrolled off the left have an empty rectangle.
    EXPECT_TRUE(t.set.GetTabRect(2).isEmpty());
    EXPECT_TRUE(arrows->UpEnabled());
    EXPECT_FALSE(arrows->DownEnabled());
    t.set.ScrollTabs(-5);
    EXPECT_EQ(t.set.FirstVisibleTab(), 0);

    // An active tab off the right edge is brought into view; one before the first becomes first.
    t.set.SetTabIndex(4);
    EXPECT_GE(t.set.FirstVisibleTab(), 3);
    const QRect active = t.set.GetTabRect(4);
    // Left plus width is the edge just past the tab; QRect::right() would give one less.
    EXPECT_LE(active.left() + active.width(), 120);
    t.set.SetTabIndex(0);
    EXPECT_EQ(t.set.FirstVisibleTab(), 0);

    t.set.SetOptions(t.set.Options() | qev::tsoSwitchTabsByArrows);
    t.set.SetTabIndex(4);
    arrows->StepDown();  // on the last tab: nothing
    EXPECT_EQ(t.set.TabIndex(), 4);
    // Enabling up by hand keeps the step independent of the state the tab set last gave its
    // arrows.
    arrows->SetUpEnabled(true);
    arrows->StepUp();
    EXPECT_EQ(t.set.TabIndex(), 3);
}

TEST(XPTabSet, TabsCutOffOnTheRightAreNotHitWithoutPartlyDrawing) {
    TabSet t(60, {"aa", "bb"});
    t.set.SetOptions(t.set.Options() & ~qev::tsoDrawPartlyTabs);
    t.set.ScrollTabs(0);
    const QRect second = t.set.GetTabRect(1);
    ASSERT_GT(second.left() + second.width(), 60);
    EXPECT_EQ(t.set.TabAtPos(second.left() + 10, 5), -1);
    const QRect first = t.set.GetTabRect(t.set.FirstVisibleTab());
    EXPECT_EQ(t.set.TabAtPos(first.left() + 10, 5), t.set.FirstVisibleTab());
    t.set.SetOptions(t.set.Options() | qev::tsoDrawPartlyTabs);
    EXPECT_GE(t.set.TabAtPos(55, 5), 0);
}

TEST(XPTabSet, APressSelectsTheTabBeforeTheMouseDownHandlerRuns) {
    TabSet t(400, {"aa", "bb", "cc"});
    // -2 is below the lowest index, -1, so it would show that the handler never ran.
    int seen = -2;
    QObject::connect(&t.set, &TXPTabSet::mouseDown, [&] { seen = t.set.TabIndex(); });
    QTest::mousePress(&t.set, Qt::LeftButton, {}, QPoint(t.set.GetTabRect(2).center()));
    EXPECT_EQ(seen, 2);
}

TEST(XPTabSet, TabObjectsAreTheCallersAndOutliveTheirTabs) {
    TabSet t(400, {});
    // The test owns this object throughout. Two tabs refer to it at once, and neither deleting a
    // tab nor clearing the list may delete it or give it a parent.
    auto* object = new QObject;
    t.set.Tabs().AddObject("a", object);
    t.set.Tabs().Add("b");
    t.set.Tabs().PutObject(1, object);
    EXPECT_EQ(t.set.Tabs().Objects(0), object);
    t.set.Tabs().Delete(0);
    t.set.Tabs().Clear();
    EXPECT_EQ(object->parent(), nullptr);  // still alive: deleting it here would crash
    t.set.Tabs().AddObject("c", object);
    // Once the object is gone its tab must read as null, not as a dangling pointer.
    delete object;
    EXPECT_EQ(t.set.Tabs().Objects(0), nullptr);
}

TEST(XPTabSet, PaintsTheActiveTabInTabColourAndTheBaseLine) {
    TabSet t(200, {"aa", "bb"});
    t.set.SetTabIndex(0);
    t.set.Colors().SetInactiveColor(qev::RGB(200, 0, 0));
    const QImage image = t.set.grab().toImage();
    const auto at = [&](QPoint p) { return qev::FromQRgb(image.pixel(p)); };
    EXPECT_EQ(at(QPoint(150, 0)), qev::RGB(0, 0, 0));         // base line along the top row
    EXPECT_EQ(at(QPoint(12, 10)), qev::RGB(255, 255, 255));   // active face: window colour
    // x = 47 is past the overlap, which ends at 42, so only the second tab can colour it.
    EXPECT_EQ(at(QPoint(47, 10)), qev::RGB(200, 0, 0));       // inactive face
    EXPECT_EQ(at(QPoint(180, 10)), qev::RGB(212, 208, 200));  // background
    t.set.SetUseGradient(true);
    t.set.Colors().SetBeginColor(qev::RGB(0, 0, 255));
    t.set.Colors().SetEndColor(qev::RGB(255, 0, 0));
    const QImage g = t.set.grab().toImage();
    // The last pixel of the 200 x 17 image, where the gradient has reached its end colour.
    EXPECT_EQ(qev::FromQRgb(g.pixel(199, 16)), qev::RGB(255, 0, 0));
}

}  // namespace
