/*
 * Drives bars on screen with simulated mouse and key events and compares the widgets, the link
 * lists and the recorded customising events. A test builds its bars in the model, shows the window
 * and calls Sync so that the host has controls to act on. Customising drags and pop-up menus do
 * not return until they end, so the moves, releases and key presses that end them are queued on a
 * timer before the blocking call. What follows that call can then check the finished result.
 */
#include "BarsTestUtil.h"

#include "gui/widgets/bars/BarControl.h"
#include "gui/widgets/bars/BarHost.h"
#include "gui/widgets/bars/BarRegistry.h"
#include "gui/widgets/bars/ComboControl.h"
#include "gui/widgets/bars/DockControl.h"
#include "gui/widgets/bars/LinkButton.h"
#include "gui/model/bars/BarComboItem.h"
#include "gui/model/bars/PopupMenu.h"
#include "platform/modal/ModalTracker.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace qev::bars;
using namespace barstest;

namespace {

// Shared fixture of one window, its manager, the host that shows the bars and a handler that
// records customising events. The host works on both the window and the manager, so it is made
// last and dropped first.
struct Window : ::testing::Test {
    QWidget window;
    BarManager manager{&window};
    std::unique_ptr<BarHost> host;
    RecordingHandler handler;

    Bar& AddToolbar(const QString& name, int row, int offset, const QStringList& captions) {
        Bar& bar = manager.AddBar(name);
        bar.SetDocking(DockingStyle::Top);
        bar.SetRow(row);
        bar.SetDockedLeft(offset);
        Fill(manager, bar.Links(), captions);
        bar.SetVisible(true);
        return bar;
    }
    // Gives null if the link has no control or one of another kind, such as a combo. Tests look
    // buttons up again after the bars change instead of keeping old pointers.
    LinkButton* ButtonOf(Bar& bar, int index) {
        return qobject_cast<LinkButton*>(host->ControlOfLink(bar.Links().At(index).Id()));
    }
    void SetUp() override {
        // Simulated events do not hold down a real mouse button, so the probe reports the primary
        // button as pressed for the whole test.
        qev::ModalTracker::SetPrimaryDownProbe([] { return true; });
        window.setGeometry(50, 50, 600, 300);
        host = std::make_unique<BarHost>(manager, window);
    }
    void TearDown() override {
        host.reset();
        // The probe is a static setting that would outlast this fixture, so it is cleared for the
        // tests that follow.
        qev::ModalTracker::SetPrimaryDownProbe({});
    }
};

}  // namespace

TEST_F(Window, CustomiseDragMovesAnItemFromOneBarToAnother) {
    Bar& one = AddToolbar("TLOne", 0, 0, {"Alpha", "Beta"});
    Bar& two = AddToolbar("TLTwo", 1, 0, {"Gamma", "Delta"});
    window.show();
    host->Sync();
    manager.SetCustomizeHandler(&handler);
    manager.SetCustomizing(true);
    host->Sync();

    LinkButton* beta = ButtonOf(one, 1);
    LinkButton* delta = ButtonOf(two, 1);
    ASSERT_TRUE(beta && delta);
    // Drop on the right half of Delta: after it.
    const QPoint drop(delta->width() - 2, delta->height() / 2);
    // Queued before the press because the drag runs inside the press call; moves sent after that
    // call would come too late to steer it.
    QTimer::singleShot(0, [&] {
        QTest::mouseMove(delta, QPoint(2, 2));
        QTest::mouseMove(delta, drop);
        QTest::mouseRelease(delta, Qt::LeftButton, {}, drop);
    });
    QTest::mousePress(beta, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(Notation(one.Links()), "Alpha");
    EXPECT_EQ(Notation(two.Links()), "Gamma,Delta,Beta");
    // The new link is added before the old one is removed, and each event gives the index in its
    // own list: 2 in the target, 1 in the source.
    EXPECT_EQ(handler.events.join(';').toStdString(), "added Beta@2;removed Beta@1");
    // The drag must give up the mouse grab when it ends, or later events would still go to the
    // grabbing widget.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    // Ctrl at the drop copies; the widgets follow the model.
    LinkButton* gamma = ButtonOf(two, 0);
    LinkButton* alpha = ButtonOf(one, 0);
    ASSERT_TRUE(gamma && alpha);
    // Clearing the record lets the second drag be checked on its own.
    handler.events.clear();
    QTimer::singleShot(0, [&] {
        // One pixel from the left edge is the left half of Alpha, so the copy goes before it, at
        // index 0.
        QTest::mouseMove(alpha, QPoint(1, 1));
        QTest::mouseRelease(alpha, Qt::LeftButton, Qt::ControlModifier, QPoint(1, 1));
    });
    // Ctrl is not held at the press, only at the release, so the choice between copy and move is
    // made at the drop.
    QTest::mousePress(gamma, Qt::LeftButton, {}, QPoint(gamma->width() - 2, 3));
    EXPECT_EQ(Notation(one.Links()), "Gamma,Alpha");
    EXPECT_EQ(Notation(two.Links()), "Gamma,Delta,Beta");
    // A copy leaves the source link in place, so no removal is recorded.
    EXPECT_EQ(handler.events.join(';').toStdString(), "added Gamma@0 copy");
    // The test calls no Sync after the drop; the new link must already have its control.
    EXPECT_TRUE(host->ControlOfLink(one.Links().At(0).Id()) != nullptr);
}

TEST_F(Window, ItemDroppedAwayFromEveryBarIsRemovedAndNothingMovesWithoutCustomising) {
    Bar& one = AddToolbar("TLOne", 0, 0, {"Alpha", "Beta"});
    QWidget elsewhere;
    // The window covers y from 50 to 349, so a widget at y 500 lies clear of it and of its bars.
    elsewhere.setGeometry(50, 500, 100, 100);
    elsewhere.show();
    window.show();
    host->Sync();

    // Outside customising mode a press clicks, it does not drag.
    int clicks = 0;
    one.Links().At(0).Item()->onClick = [&](BarItem&) { ++clicks; };
    QTest::mouseClick(ButtonOf(one, 0), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);

    manager.SetCustomizeHandler(&handler);
    manager.SetCustomizing(true);
    host->Sync();
    QTimer::singleShot(0, [&] {
        QTest::mouseMove(&elsewhere, QPoint(50, 50));
        QTest::mouseRelease(&elsewhere, Qt::LeftButton, {}, QPoint(50, 50));
    });
    QTest::mousePress(ButtonOf(one, 0), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(Notation(one.Links()), "Beta");
    // Only a removal is recorded, since no list received the item.
    EXPECT_EQ(handler.events.join(';').toStdString(), "removed Alpha@0");
}

TEST_F(Window, AnEditableComboIsDraggedAndOffersTheCustomiseMenuByItsTextField) {
    Bar& one = AddToolbar("TLOne", 0, 0, {"Alpha"});
    auto& zoom = manager.CreateItem<ComboItem>();
    zoom.SetCaption("Zoom");
    zoom.SetStyle(ComboKind::Text);
    one.Links().Add(zoom.Id());
    QWidget elsewhere;
    elsewhere.setGeometry(50, 500, 100, 100);
    elsewhere.show();
    window.show();
    manager.SetCustomizeHandler(&handler);
    manager.SetCustomizing(true);
    host->Sync();
    // Alpha is at index 0, so the combo's link is at 1.
    auto* combo = qobject_cast<ComboControl*>(host->ControlOfLink(one.Links().At(1).Id()));
    ASSERT_TRUE(combo && combo->lineEdit());
    // The text field is a child widget that receives mouse and menu events before the combo does,
    // so customising has to work through it as well.
    QLineEdit* field = combo->lineEdit();
    const QPoint middle = field->rect().center();

    // The pop-up menu is the customising one, not the text field's own.
    QStringList seen;
    // The menu blocks the event sent below, so this timer reads the entries and closes it. If some
    // other widget or nothing is open, the list stays empty and the comparison fails.
    QTimer::singleShot(50, [&] {
        auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!shown) return;
        for (QAction* a : shown->actions()) seen << a->text();
        shown->close();
    });
    QContextMenuEvent menu(QContextMenuEvent::Mouse, middle, field->mapToGlobal(middle));
    QApplication::sendEvent(field, &menu);
    EXPECT_EQ(seen.join('|').toStdString(),
              "Insert Drop Down...|Insert Link|Insert Duplicate|Edit...|Begin Group|Delete");

    // A press on the text field drags the item; dropped away from every bar, it goes.
    host->Sync();
    // The control is looked up anew after Sync instead of trusting the earlier pointer.
    combo = qobject_cast<ComboControl*>(host->ControlOfLink(one.Links().At(1).Id()));
    ASSERT_TRUE(combo && combo->lineEdit());
    field = combo->lineEdit();
    QTimer::singleShot(0, [&] {
        QTest::mouseMove(&elsewhere, QPoint(50, 50));
        QTest::mouseRelease(&elsewhere, Qt::LeftButton, {}, QPoint(50, 50));
    });
    QTest::mousePress(field, Qt::LeftButton, {}, middle);
    EXPECT_EQ(Notation(one.Links()), "Alpha");
    // The removal stands alone, so opening and closing the menu recorded no event.
    EXPECT_EQ(handler.events.join(';').toStdString(), "removed Zoom@1");
}

TEST_F(Window, BlockingPopupReturnsAfterATimerClosesIt) {
    window.show();
    PopupMenu menu(manager);
    // The bar before Second starts a group, which the menu shows as a separator, giving three
    // actions for two links.
    Fill(manager, menu.Links(), {"First", "|Second"});
    bool sawMenu = false;
    QTimer::singleShot(50, [&] {
        auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        sawMenu = shown && shown->actions().size() == 3;  // two entries and a separator
        if (shown) shown->close();
    });
    // Popup returns only once the menu is gone; closed without a choice, it answers 0.
    EXPECT_EQ(host->Popup(menu, window.mapToGlobal(QPoint(20, 20))), 0u);
    EXPECT_TRUE(sawMenu);

    // A chosen entry is clicked and answered.
    int clicked = 0;
    menu.Links().At(1).Item()->onClick = [&](BarItem&) { ++clicked; };
    QTimer::singleShot(50, [&] {
        if (auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            // The first Down highlights First and the next one passes over the separator to
            // Second, which Return then chooses.
            QTest::keyClick(shown, Qt::Key_Down);
            QTest::keyClick(shown, Qt::Key_Down);
            QTest::keyClick(shown, Qt::Key_Return);
        }
    });
    // The answer is the id of the chosen link, not of its item, and the item's click handler has
    // run by the time the call returns.
    EXPECT_EQ(host->Popup(menu, window.mapToGlobal(QPoint(20, 20))), menu.Links().At(1).Id());
    EXPECT_EQ(clicked, 1);

    // A menu without a visible entry is not shown at all.
    PopupMenu empty(manager);
    empty.Links().Add();
    // No timer is set for this call, so a menu that did open would leave the test waiting.
    EXPECT_EQ(host->Popup(empty, QPoint(0, 0)), 0u);
}

TEST_F(Window, CustomiseMenuOffersTheSixEntriesWithTheirEnabling) {
    Bar& one = AddToolbar("TLOne", 0, 0, {"Alpha"});
    window.show();
    manager.SetCustomizeHandler(&handler);
    manager.SetCustomizing(true);
    host->Sync();
    QStringList seen;
    QTimer::singleShot(50, [&] {
        auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!shown) return;
        // The sign in front of each text records whether the entry is enabled, so one string
        // checks order, wording and state.
        for (QAction* a : shown->actions()) seen << (a->isEnabled() ? "+" : "-") + a->text();
        // Choose "Begin Group".
        shown->setActiveAction(shown->actions().at(4));
        // Counting from 0, action 4 is Begin Group. The link started without a group, so choosing
        // the entry turns it on.
        QTest::keyClick(shown, Qt::Key_Return);
    });
    host->ShowCustomizeMenu(one.Links().At(0).Id(), window.mapToGlobal(QPoint(5, 5)));
    EXPECT_EQ(seen.join('|').toStdString(),
              "+Insert Drop Down...|-Insert Link|-Insert Duplicate|+Edit...|+Begin Group|+Delete");
    EXPECT_EQ(handler.events.join(';').toStdString(), "group Alpha on");
}

TEST_F(Window, FrameBarsTakeTheirSizeAndHandTheirControlBack) {
    auto* panel = new QWidget;  // owned by the test, as panel views are owned by their manager
    Bar& frame = manager.AddBar("Frame");
    frame.SetHoldsFrame(true);
    // The size callback ignores the style, so docked and floating use the same 150 by 90.
    frame.onGetFrameSize = [](DockingStyle, int& w, int& h) {
        w = 150;
        h = 90;
    };
    auto& container = manager.CreateItem<ContainerItem>();
    container.SetControl(panel);
    frame.Links().Add(container.Id());
    frame.SetDocking(DockingStyle::Left);
    frame.SetVisible(true);
    window.show();
    host->Sync();
    EXPECT_EQ(host->Dock(DockingStyle::Left)->width(), 150);
    EXPECT_EQ(panel->parentWidget(), host->ControlOf(frame.Id()));
    // Docked at the left, the frame sets only the width. The panel's height follows the dock and
    // not the 90 from the callback.
    EXPECT_EQ(panel->size(), QSize(150, host->Dock(DockingStyle::Left)->height()));
    EXPECT_EQ(host->CentralRect().left(), 150);

    // Floating: the client area is the frame's floating size inside a 2-pixel border.
    frame.SetFloatLeft(300);
    frame.SetFloatTop(200);
    frame.SetDocking(DockingStyle::None);
    host->Sync();
    BarControl* floating = host->ControlOf(frame.Id());
    ASSERT_TRUE(floating && floating->isWindow());
    // Two pixels on each side turn 150 by 90 into 154 by 94, and the panel starts at (2, 2)
    // inside.
    EXPECT_EQ(floating->geometry(), QRect(300, 200, 154, 94));
    EXPECT_EQ(panel->geometry(), QRect(2, 2, 150, 90));
    EXPECT_EQ(BarOfControl(floating), &frame);

    // The bar goes; its control survives, detached.
    manager.RemoveBar(frame.Id());
    host->Sync();
    // A Qt parent deletes its children, so the panel must have no parent once the bar's control
    // goes; otherwise the delete below would hit a widget already destroyed.
    EXPECT_EQ(panel->parentWidget(), nullptr);
    delete panel;
}

TEST_F(Window, F1OnAHighlightedEntryAsksForHelpOnItsCommand) {
    window.show();
    PopupMenu menu(manager);
    Fill(manager, menu.Links(), {"Plain", "Helped"});
    QStringList asked;
    // The old host goes before the new one is made, so two hosts never serve the same window and
    // manager together.
    host.reset();
    // The second hook is asked for help with an item and returns true only for Helped. Both
    // captions are recorded, since F1 must ask whatever the answer to the previous entry was.
    host = std::make_unique<BarHost>(manager, window, BarHostHooks{{}, [&](BarItem& item) {
                                                                       asked << item.Caption();
                                                                       return item.Caption() ==
                                                                              "Helped";
                                                                   }});
    QTimer::singleShot(50, [&] {
        auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!shown) return;
        for (int i : {0, 1}) {
            shown->setActiveAction(shown->actions().at(i));
            QTest::keyClick(shown, Qt::Key_F1);
        }
        shown->close();
    });
    host->Popup(menu, window.mapToGlobal(QPoint(10, 10)));
    EXPECT_EQ(asked.join(',').toStdString(), "Plain,Helped");
}

TEST_F(Window, CustomiseDragOpensADropDownAndDropsIntoIt) {
    Bar& menu = manager.AddBar("MNMain");
    menu.SetMainMenu(true);
    // A sub item has a link list of its own, which is where the dragged button is meant to land.
    auto& file = manager.CreateItem<SubItem>();
    file.SetCaption("File");
    Fill(manager, file.Links(), {"Open", "Close"});
    menu.Links().Add(file.Id());
    menu.SetVisible(true);
    Bar& tools = AddToolbar("TLTools", 1, 0, {"Beta"});
    window.show();
    manager.SetCustomizeHandler(&handler);
    manager.SetCustomizing(true);
    host->Sync();

    QWidget* fileButton = host->ControlOfLink(menu.Links().At(0).Id());
    ASSERT_NE(fileButton, nullptr);
    bool opened = false;
    QTimer::singleShot(0, [&] {
        // Merely moving over File during the drag has to open its drop-down, with no release or
        // click.
        QTest::mouseMove(fileButton, QPoint(4, 4));
        const auto dropDowns = host->OpenDropDowns();
        opened = dropDowns.size() == 1;
        // If nothing opened, the release still has to be sent, or the drag and the press call that
        // started it would not end.
        if (!opened) return QTest::mouseRelease(fileButton, Qt::LeftButton, {}, QPoint(4, 4));
        // Below the last entry of the drop-down.
        BarControl* d = dropDowns[0];
        // The bottom edge of Close is in its lower half, so the drop goes after it: index 2,
        // behind Open at 0 and Close at 1.
        const QPoint end(5, d->LinkRects().back().bottom());
        QTest::mouseMove(d, end);
        QTest::mouseRelease(d, Qt::LeftButton, {}, end);
    });
    QTest::mousePress(ButtonOf(tools, 0), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(opened);
    EXPECT_EQ(Notation(file.Links()), "Open,Close,Beta");
    EXPECT_EQ(Notation(tools.Links()), "");
    EXPECT_EQ(handler.events.join(';').toStdString(), "added Beta@2;removed Beta@0");

    // Leaving customising mode closes the drop-downs.
    manager.SetCustomizing(false);
    EXPECT_TRUE(host->OpenDropDowns().empty());
}

// The customisation window the host is given lies above the bars: a customising drop onto it
// goes away from every bar, whatever bar lies below; hidden, it covers nothing.
TEST_F(Window, TheCustomisationWindowCoversTheBarsBelowIt) {
    QWidget dialog;
    host.reset();
    // The first hook hands the host the customisation window; the help hook is left empty.
    host =
        std::make_unique<BarHost>(manager, window, BarHostHooks{[&dialog] { return &dialog; }, {}});
    Bar& one = AddToolbar("TLOne", 0, 0, {"Alpha", "Beta"});
    window.show();
    host->Sync();
    manager.SetCustomizeHandler(&handler);
    manager.SetCustomizing(true);
    host->Sync();
    LinkButton* beta = ButtonOf(one, 1);
    ASSERT_NE(beta, nullptr);
    // Kept as a global point, because the same spot is tested with the dialog shown and hidden.
    const QPoint over = beta->mapToGlobal(beta->rect().center());
    EXPECT_EQ(host->TargetAt(over).links, &one.Links());

    // Starting 20 pixels up and left with a size of 40 by 40, the dialog has the tested point at
    // its middle.
    dialog.setGeometry(QRect(over - QPoint(20, 20), QSize(40, 40)));
    dialog.show();
    EXPECT_EQ(host->TargetAt(over).links, nullptr);
    dialog.hide();
    EXPECT_EQ(host->TargetAt(over).links, &one.Links());
    manager.SetCustomizing(false);
}
