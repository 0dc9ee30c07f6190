/*
 * Drives the drag, drop and menu gestures of bar customising on two small bars. The Customizer
 * changes links held by the bar manager, and a test reads the effect in three ways: the returned
 * outcome, the order of links through Notation, and the events recorded by the handler. Gestures
 * need customising mode, which the fixture turns on once the bars are filled.
 */
#include "BarsTestUtil.h"

#include "gui/model/bars/Customizer.h"

#include <gtest/gtest.h>

using namespace qev::bars;
using namespace barstest;

namespace {

// The manager comes first because members are initialised in declaration order, and customizer,
// one and two are all made from it.
struct Fixture {
    BarManager m;
    RecordingHandler handler;
    Customizer customizer{m};
    Bar& one = m.AddBar("TLOne");
    Bar& two = m.AddBar("TLTwo");

    Fixture() {
        Fill(m, one.Links(), {"A", "B", "C"});
        Fill(m, two.Links(), {"X", "Y"});
        m.SetCustomizeHandler(&handler);
        m.SetCustomizing(true);
    }
    ItemLink& OneAt(int i) { return one.Links().At(i); }
};

}  // namespace

TEST(Customizer, DropsMoveCopyAndRemove) {
    struct Case {
        const char* what;
        int source;  // index in TLOne
        int target;  // 0 none (away), 1 TLOne, 2 TLTwo
        // Insertion position counted while the source link is still in place: moving A to 3 within
        // A,B,C adds it after C, then removes index 0, giving B,C,A.
        int index;
        Qt::KeyboardModifiers mods;
        // The handler's answer to an add. A refused add is still recorded as an event, but no
        // removal follows it.
        bool accept;
        DropOutcome outcome;
        const char* one;
        const char* two;
        const char* events;
    } cases[] = {
        {"move to the other bar", 0, 2, 1, Qt::NoModifier, true, DropOutcome::Moved, "B,C", "X,A,Y",
         "added A@1;removed A@0"},
        {"ctrl copies", 0, 2, 2, Qt::ControlModifier, true, DropOutcome::Added, "A,B,C", "X,Y,A",
         "added A@2 copy"},
        {"ctrl with shift moves", 2, 2, 0, Qt::ControlModifier | Qt::ShiftModifier, true,
         DropOutcome::Moved, "A,B", "C,X,Y", "added C@0;removed C@2"},
        {"move within the bar", 0, 1, 3, Qt::NoModifier, true, DropOutcome::Moved, "B,C,A", "X,Y",
         "added A@3;removed A@0"},
        {"drop on its own place", 1, 1, 2, Qt::NoModifier, true, DropOutcome::Nothing, "A,B,C",
         "X,Y", ""},
        {"away from every bar removes", 1, 0, 0, Qt::NoModifier, true, DropOutcome::Removed, "A,C",
         "X,Y", "removed B@1"},
        {"ctrl drop away keeps it", 1, 0, 0, Qt::ControlModifier, true, DropOutcome::Nothing,
         "A,B,C", "X,Y", ""},
        {"refused add keeps the source", 0, 2, 0, Qt::NoModifier, false, DropOutcome::Refused,
         "A,B,C", "X,Y", "added A@0"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.handler.acceptAdds = c.accept;
        ItemLinks* target = c.target == 1   ? &f.one.Links()
                            : c.target == 2 ? &f.two.Links()
                                            : nullptr;
        EXPECT_EQ(f.customizer.DropLink(f.OneAt(c.source), target, c.index, c.mods), c.outcome)
            << c.what;
        EXPECT_EQ(Notation(f.one.Links()), c.one) << c.what;
        EXPECT_EQ(Notation(f.two.Links()), c.two) << c.what;
        // Joining the events also checks their order: the add comes before the removal, so a
        // refusal stops the move while the source bar is still whole.
        EXPECT_EQ(f.handler.events.join(';').toStdString(), c.events) << c.what;
    }
}

TEST(Customizer, ItemFromTheCustomisationWindowBecomesALink) {
    Fixture f;
    auto& temp = Button(f.m, "New");
    // There is no source link to take away, so the outcome is Added even without Ctrl, where a
    // dragged link would give Moved.
    EXPECT_EQ(f.customizer.DropItem(temp.Id(), &f.two.Links(), 1, Qt::NoModifier),
              DropOutcome::Added);
    EXPECT_EQ(Notation(f.two.Links()), "X,New,Y");
    // Dropped away from every bar, it simply makes nothing.
    EXPECT_EQ(f.customizer.DropItem(temp.Id(), nullptr, 0, Qt::NoModifier), DropOutcome::Nothing);
    f.m.DestroyItem(temp.Id());
    EXPECT_EQ(Notation(f.two.Links()), "X,Y");
}

TEST(Customizer, NoGesturesOutsideCustomisingMode) {
    Fixture f;
    f.m.SetCustomizing(false);
    // While customising is on, the same drop away from the bars gives Removed.
    EXPECT_EQ(f.customizer.DropLink(f.OneAt(0), nullptr, 0, Qt::NoModifier), DropOutcome::Refused);
    EXPECT_FALSE(f.customizer.CanDrag(f.OneAt(0)));
    EXPECT_FALSE(f.customizer.ToggleBeginGroup(f.OneAt(1)));
    EXPECT_FALSE(f.customizer.Run(CustomizeCommand::Delete, &f.OneAt(1)));
    EXPECT_EQ(Notation(f.one.Links()), "A,B,C");
    EXPECT_TRUE(f.handler.events.isEmpty());
}

TEST(Customizer, BeginGroupEventOnlyFromTheGesture) {
    Fixture f;
    f.OneAt(1).SetBeginGroup(true);  // as a bar build does
    EXPECT_TRUE(f.handler.events.isEmpty());
    // The command toggles: C had no group mark and gets one, while B was marked above and loses
    // it.
    ASSERT_TRUE(f.customizer.Run(CustomizeCommand::BeginGroup, &f.OneAt(2)));
    ASSERT_TRUE(f.customizer.Run(CustomizeCommand::BeginGroup, &f.OneAt(1)));
    EXPECT_EQ(Notation(f.one.Links()), "A,B,|C");
    EXPECT_EQ(f.handler.events.join(';').toStdString(), "group C on;group B off");
}

TEST(Customizer, DeleteReportsThenDestroysTheLink) {
    Fixture f;
    ASSERT_TRUE(f.customizer.Run(CustomizeCommand::Delete, &f.OneAt(0)));
    EXPECT_EQ(f.handler.events.join(';').toStdString(), "removed A@0");
    EXPECT_EQ(Notation(f.one.Links()), "B,C");
}

TEST(Customizer, MenuEnablingRules) {
    Fixture f;
    auto* action = new BarAction(&f.m);
    f.OneAt(0).Item()->SetAction(action);  // A: a command
    f.handler.protectedCaption = "C";      // C: the system menu, say
    struct Case {
        const char* what;
        ItemLink* link;
        const char*
            enabled;  // one letter per entry: D(rop down) L(ink) U(duplicate) E(dit) G(roup) X (delete)
    } cases[] = {
        {"a command", &f.OneAt(0), "DLUEGX"},
        {"an item without action", &f.OneAt(1), "D--EGX"},
        {"an item that may not change", &f.OneAt(2), "------"},
        {"an empty part of a bar", nullptr, "D-----"},
    };
    for (const Case& c : cases) {
        const CustomizeMenuState s = f.customizer.MenuState(c.link);
        std::string got;
        const char* letters = "DLUEGX";
        int i = 0;
        // Both branches advance i, the second through the comma operator, so letters stay in step
        // with the entries after a disabled one. Item B has no action, which turns off the second
        // and third: D--EGX.
        for (const auto& e : CustomizeMenuEntries())
            got += s.Enabled(e.command) ? letters[i++] : (++i, '-');
        EXPECT_EQ(got, c.enabled) << c.what;
    }
    // Disabled entries do nothing.
    EXPECT_FALSE(f.customizer.Run(CustomizeCommand::Edit, &f.OneAt(2)));
    // The refused Edit leaves no event, so the list checked below starts with this one, reported
    // with null for the missing link.
    EXPECT_TRUE(f.customizer.Run(CustomizeCommand::InsertDropDown, nullptr));
    EXPECT_TRUE(f.customizer.Run(CustomizeCommand::InsertDuplicate, &f.OneAt(0)));
    EXPECT_EQ(f.handler.events.join(';').toStdString(), "submenu null;insert duplicate A");
    EXPECT_FALSE(f.customizer.CanDrag(f.OneAt(2)));
}

TEST(Customizer, MenuCaptionsInOrder) {
    QStringList captions;
    for (const auto& e : CustomizeMenuEntries()) captions << e.caption;
    EXPECT_EQ(captions.join('|').toStdString(),
              "Insert Drop Down...|Insert Link|Insert Duplicate|Edit...|Begin Group|Delete");
}

TEST(Customizer, DropDownsTakeDropsButNotIntoThemselves) {
    Fixture f;
    auto& file = f.m.CreateItem<SubItem>();
    file.SetCaption("File");
    auto& recent = f.m.CreateItem<SubItem>();
    recent.SetCaption("Recent");
    file.Links().Add(recent.Id());
    f.two.Links().Add(file.Id());
    EXPECT_EQ(f.customizer.DropLink(f.OneAt(0), &file.Links(), 0, Qt::NoModifier),
              DropOutcome::Moved);
    EXPECT_EQ(Notation(file.Links()), "A,Recent");
    ItemLink& fileLink = f.two.Links().At(2);
    // Recent lies inside File, so this drop would make File contain itself by way of Recent.
    EXPECT_EQ(f.customizer.DropLink(fileLink, &recent.Links(), 0, Qt::NoModifier),
              DropOutcome::Refused);
    // A copy would close the same loop, since its new link still leads to the File item.
    EXPECT_EQ(f.customizer.DropLink(fileLink, &file.Links(), 0, Qt::ControlModifier),
              DropOutcome::Refused);
    EXPECT_EQ(Notation(f.two.Links()), "X,Y,File");
}

TEST(Customizer, DropIndexFollowsTheMiddleOfEachLink) {
    const std::vector<QRect> row = {QRect(0, 0, 20, 20), QRect(20, 0, 40, 20),
                                    QRect(60, 0, 20, 20)};
    struct Case {
        int x, index;
    } cases[] = {{-5, 0}, {9, 0}, {10, 1}, {39, 1}, {40, 2}, {69, 2}, {70, 3}, {500, 3}};
    // The index is the number of links whose middle is at or before the point. The middles lie at
    // 10, 40 and 70, so x = 39 gives 1 and x = 40 gives 2.
    for (const Case& c : cases) EXPECT_EQ(DropIndexAt(row, QPoint(c.x, 5), false), c.index) << c.x;
    EXPECT_EQ(DropIndexAt({}, QPoint(3, 3), true), 0);
    // In a vertical list y decides: 12 is past the middle at 5 but not the one at 15, giving 1. By
    // x the point would be past both.
    EXPECT_EQ(DropIndexAt({QRect(0, 0, 50, 10), QRect(0, 10, 50, 10)}, QPoint(40, 12), true), 1);
}
