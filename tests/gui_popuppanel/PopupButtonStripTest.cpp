// The program's edge buttons on the strip of an unpinned frame (offscreen, on a hand-driven
// clock): one per page on the frame's edge in page order with its caption turned at the sides,
// following the pages, gone from sight while the frame is pinned, and the pop-up's close button
// taking its page away once the close timer has run.
#include "gui/widgets/popuppanel/PopupButtonStrip.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <gtest/gtest.h>

#include <algorithm>

#include "PanelFrameFixture.h"
#include "controls/buttons/XPButton.h"
#include "gui/widgets/popuppanel/PopupPanel.h"
#include "gui/widgets/popuppanel/PopupPanelButton.h"

namespace qevtest {
namespace {

struct StripFixture : ::testing::Test {
    ManualTimerService clock;
    docking::PopupPreferences prefs{25, 25, 25, false};
    FrameWindow w;

    void SetUp() override {
        // The pointer rests far from every button and pop-up.
        QCursor::setPos(QPoint(1, 690));
        QApplication::setActiveWindow(&w.window);
    }
    TPanelFrame& Unpinned(std::int32_t site, const std::vector<std::string>& panels,
                          const std::vector<std::string>& hidden = {}) {
        TPanelFrame& f = w.Make(site, fsDocked, panels, hidden,
                                PopupButtonStrips(clock, [this] { return prefs; }));
        f.UnpinButtonClick();
        w.host.Sync();
        QCoreApplication::processEvents();
        return f;
    }
    // The frame's edge buttons in the order they stand along the strip.
    static std::vector<TPopupPanelButton*> Buttons(TPanelFrame& f) {
        auto buttons = f.StripWidget()->findChildren<TPopupPanelButton*>();
        std::vector<TPopupPanelButton*> out(buttons.begin(), buttons.end());
        std::sort(out.begin(), out.end(), [](auto* a, auto* b) {
            return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
        });
        return out;
    }
    static std::vector<std::string> Captions(TPanelFrame& f) {
        std::vector<std::string> out;
        for (TPopupPanelButton* b : Buttons(f)) out.push_back(b->Caption().toStdString());
        return out;
    }
    static TPopupPanelButton* ButtonOf(TPanelFrame& f, const std::string& caption) {
        for (TPopupPanelButton* b : Buttons(f))
            if (b->Caption().toStdString() == caption) return b;
        return nullptr;
    }
};

TEST_F(StripFixture, EachPageHasAButtonOnTheFramesEdgeInPageOrder) {
    struct Row {
        const char* what;
        std::int32_t site;
        bool column;
    };
    for (const Row r : {Row{"left", dsLeft, true}, Row{"top", dsTop, false},
                        Row{"right", dsRight, true}, Row{"bottom", dsBottom, false}}) {
        SCOPED_TRACE(r.what);
        w.frame.reset();
        TPanelFrame& f = Unpinned(r.site, {"A", "B", "C"});
        ASSERT_TRUE(f.Unpinned());
        EXPECT_EQ(bars::IsVerticalDock(f.Docking()), r.column);
        QWidget* bar = f.BarControl();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(r.column ? bar->width() : bar->height(), 28);
        EXPECT_EQ(Captions(f), (std::vector<std::string>{"A caption", "B caption", "C caption"}));
        // Side by side from 2 pixels in, along the edge; turned at the sides.
        int along = 2;
        for (TPopupPanelButton* b : Buttons(f)) {
            SCOPED_TRACE(b->Caption().toStdString());
            EXPECT_TRUE(b->isVisible());
            EXPECT_EQ(b->Vertical(), r.column);
            const int length = b->fontMetrics().horizontalAdvance(b->Caption()) + 12;
            if (r.column) {
                EXPECT_EQ(b->geometry(), QRect(2, along, 22, length));
                along += length;
            } else {
                EXPECT_EQ(b->geometry(), QRect(along, 2, length, 22));
                along += length;
            }
            const QImage face = b->PaintFace();
            EXPECT_EQ(face.size(), r.column ? QSize(20, length - 2) : QSize(length - 2, 20));
        }
        // Each button's pop-up holds its own page.
        for (TPopupPanelButton* b : Buttons(f)) {
            auto* view = qobject_cast<TViewComponent*>(b->Popup()->ActiveViewControl());
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->Caption(), b->Caption().toStdString());
        }
    }
}

// Pages shown, hidden and moved in the layout: the buttons follow without a view leaving the
// frame, and stand closed up in the new order.
TEST_F(StripFixture, TheButtonsFollowThePages) {
    TPanelFrame& f = Unpinned(dsLeft, {"A", "B", "C", "D"}, {"C"});
    EXPECT_EQ(Captions(f), (std::vector<std::string>{"A caption", "B caption", "D caption"}));
    QPointer<TPopupPanelButton> d = ButtonOf(f, "D caption");
    f.HidePanelPage("B");
    EXPECT_EQ(Captions(f), (std::vector<std::string>{"A caption", "D caption"}));
    EXPECT_EQ(ButtonOf(f, "D caption"), d.data()) << "a page kept keeps its button";
    EXPECT_EQ(d->y(), 2 + Buttons(f).front()->height());
    f.ShowPanelPage("C");
    EXPECT_EQ(Captions(f), (std::vector<std::string>{"A caption", "C caption", "D caption"}));
    // As a tab drop within the frame does: D moves to the front.
    for (const char* name : {"A", "C", "D"}) w.views.Form(name).Calls().clear();
    TPanelFrameLayout& l = f.Layout();
    l.MovePanelBefore(l.PanelByName("D"), "A");
    f.RefreshPages();
    EXPECT_EQ(Captions(f), (std::vector<std::string>{"D caption", "A caption", "C caption"}));
    EXPECT_EQ(ButtonOf(f, "D caption"), d.data());
    for (TPopupPanelButton* b : Buttons(f)) {
        SCOPED_TRACE(b->Caption().toStdString());
        QWidget* view = b->Popup()->ActiveViewControl();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(b->Popup()->isAncestorOf(view)) << "still inside its pop-up";
    }
    for (const char* name : {"A", "C", "D"}) {
        SCOPED_TRACE(name);
        const auto& calls = w.views.Form(name).Calls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "Detach"), 0);
    }
}

TEST_F(StripFixture, ThePinnedFrameShowsNoButtonsAndUnpinningAgainBringsThemBack) {
    TPanelFrame& f = Unpinned(dsRight, {"A", "B"});
    ASSERT_EQ(Buttons(f).size(), 2u);
    f.SetUnpinned(false);
    w.host.Sync();
    EXPECT_EQ(f.BarControl()->width(), 200);
    EXPECT_FALSE(f.StripWidget()->isVisible());
    for (TPopupPanelButton* b : Buttons(f)) {
        EXPECT_FALSE(b->isVisible());
        EXPECT_FALSE(b->Popup()->isVisible());
    }
    EXPECT_TRUE(f.Page(f.ActivePageIndex())->isVisible()) << "the page shows in the frame";
    f.HidePanelPage("A");  // changed while pinned
    f.UnpinButtonClick();
    w.host.Sync();
    EXPECT_EQ(Captions(f), (std::vector<std::string>{"B caption"}));
    EXPECT_TRUE(Buttons(f).front()->isVisible());
}

// The close button's handler finishes before its pop-up and button go: 50 ms later the page is
// hidden in the layout and its button has left the strip. Two closes within that time both
// happen.
TEST_F(StripFixture, ThePopupsCloseButtonHidesThePageOnceTheCloseTimerHasRun) {
    TPanelFrame& f = Unpinned(dsLeft, {"A", "B", "C"});
    f.OpenPopup("A");
    TPopupPanel* a = ButtonOf(f, "A caption")->Popup();
    ASSERT_TRUE(a->isVisible());
    emit a->CloseButton()->clicked();
    emit ButtonOf(f, "B caption")->Popup()->CloseButton()->clicked();
    clock.Advance(49);
    EXPECT_EQ(Buttons(f).size(), 3u);
    EXPECT_TRUE(f.Layout().PanelByName("A")->PanelVisible);
    clock.Advance(1);
    EXPECT_EQ(Captions(f), (std::vector<std::string>{"C caption"}));
    EXPECT_FALSE(f.Layout().PanelByName("A")->PanelVisible);
    EXPECT_FALSE(f.Layout().PanelByName("B")->PanelVisible);
    EXPECT_EQ(f.PageNames(), (std::vector<std::string>{"C"}));
    EXPECT_EQ(w.views.PanelViewByName(nullptr, "A")->parentWidget(), nullptr) << "given back";

    // The last page closed this way hides the frame.
    emit ButtonOf(f, "C caption")->Popup()->CloseButton()->clicked();
    clock.Advance(50);
    EXPECT_FALSE(f.BarVisible());
}

// A frame that goes while a close is pending or its pop-up is open leaves no timer running and
// gives its views back.
TEST_F(StripFixture, AFrameDestroyedUnderAnOpenPopupLeavesNoTimerBehind) {
    TPanelFrame& f = Unpinned(dsBottom, {"A", "B"});
    f.OpenPopup("B");
    emit ButtonOf(f, "A caption")->Popup()->CloseButton()->clicked();
    QPointer<TPopupPanel> popup = ButtonOf(f, "B caption")->Popup();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_GT(clock.RunningCount(), 0);
    w.frame.reset();
    EXPECT_TRUE(popup.isNull());
    EXPECT_EQ(clock.RunningCount(), 0);
    clock.Advance(1000);
    for (const char* name : {"A", "B"}) {
        TViewComponent* view = w.views.PanelViewByName(nullptr, name);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->parentWidget(), nullptr);
    }
}

}  // namespace
}  // namespace qevtest
