// The client status bar: the panel-view buttons (order, widths and the gap between the groups),
// the splitters between the text panels (their groove, and dragging them with the pointer) and
// which presses open the bar's pop-up menu.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include "controls/buttons/XPButton.h"
#include "gui/model/services/StatusTexts.h"
#include "gui/widgets/docform/StatusPanel.h"
#include "rtl/draw/Rt_Draw.h"

using namespace qev;

namespace {

TEST(StatusPanelButtons, EditorPanelsFirstByCaptionThenTheGeneralOnesAfterAGap) {
    StatusPanel bar(nullptr, 200);
    bar.resize(1200, 24);
    int clicked = -1;
    std::vector<StatusPanelButton> buttons;
    const std::pair<const char*, bool> views[] = {{"Projects", false},
                                                  {"Inspect", true},
                                                  {"Files", false},
                                                  {"Board", true},
                                                  {"Alpha", false}};
    for (int i = 0; i < 5; ++i)
        buttons.push_back({views[i].first, views[i].second, [&clicked, i] { clicked = i; }});
    bar.SetPanelButtons(buttons);
    const QList<TXPButton*> shown = bar.PanelButtons();
    ASSERT_EQ(shown.size(), 5);
    std::vector<TXPButton*> sorted(shown.begin(), shown.end());
    std::sort(sorted.begin(), sorted.end(),
              [](TXPButton* a, TXPButton* b) { return a->x() < b->x(); });
    std::vector<QString> captions;
    for (TXPButton* b : sorted) captions.push_back(b->Caption());
    EXPECT_EQ(captions, (std::vector<QString>{"Board", "Inspect", "Alpha", "Files", "Projects"}));
    EXPECT_EQ(sorted[0]->x(), 0);
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        const int previousRight = sorted[i - 1]->x() + sorted[i - 1]->width();
        // Neighbours share a border; the general group starts 4 px past the editor group.
        EXPECT_EQ(sorted[i]->x(), previousRight + (i == 2 ? 4 : -1)) << i;
    }
    for (TXPButton* b : sorted) EXPECT_GE(b->width(), 45);
    bar.show();
    QTest::mouseClick(sorted[0], Qt::LeftButton, {}, sorted[0]->rect().center());
    EXPECT_EQ(clicked, 3);  // "Board"

    // Buttons made again replace the old ones; none at all leaves none.
    bar.SetPanelButtons({});
    EXPECT_TRUE(bar.PanelButtons().isEmpty());
}

QLabel* Panel(const QWidget& bar, int n) {
    return bar.findChild<QLabel*>("BottomStatusPanel" + QString::number(n));
}

StatusSplitter* Splitter(const QWidget& bar, int n) {
    return bar.findChild<StatusSplitter*>("StatusSplitter" + QString::number(n));
}

// The splitter as it paints itself over a background of a colour it never uses.
TEST(StatusSplitter, PaintsATwoPixelGrooveOfShadowAndHighlight) {
    StatusPanel bar(nullptr, 200);
    bar.resize(1200, 24);
    StatusSplitter* splitter = Splitter(bar, 1);
    ASSERT_NE(splitter, nullptr);
    ASSERT_EQ(splitter->size(), QSize(6, 24));
    const QColor marker(255, 0, 255);
    QImage image(splitter->size(), QImage::Format_RGB32);
    image.fill(marker);
    splitter->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QColor shadow = ToQColor(clBtnShadow), highlight = ToQColor(clBtnHighlight);
    const int h = splitter->height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < splitter->width(); ++x) {
            QColor want = marker;
            if (x == 0 && y >= 5 && y <= h - 3) want = shadow;
            if (x == 1 && y >= 4 && y <= h - 4) want = highlight;
            EXPECT_EQ(image.pixelColor(x, y), want) << "at " << x << "," << y;
        }
}

// Dragging a splitter with the pointer sizes the panel on its left, as far as the pointer went
// since the press; a panel keeps 20 px, and so does panel 3 between the last splitter and the
// buttons, so no splitter leaves the bar.
TEST(StatusSplitter, DraggingSizesThePanelOnItsLeftWithinTheLeastWidths) {
    struct Case {
        int splitter;
        std::vector<int> moves;  // the pointer's offsets from the press, in order
        int panel1, panel2;      // the widths afterwards
    };
    // The bar is 1200 px wide: panel 3 starts 702 px wide, from 417 px to the fixed buttons.
    const Case cases[] = {
        {1, {30, 50}, 250, 200},
        {2, {-60}, 200, 140},
        {1, {-1000}, 20, 200},
        {2, {-1000}, 200, 20},
        {1, {5000}, 882, 200},
        {2, {5000}, 200, 882},
        // Past the least width and back: the panel follows the pointer, not the steps.
        {1, {-1000, -100}, 100, 200},
        {2, {5000, 40}, 200, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("splitter " + std::to_string(c.splitter) + " moved " +
                     std::to_string(c.moves.back()));
        StatusPanel bar(nullptr, 200);
        bar.resize(1200, 24);
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
        ASSERT_EQ(Panel(bar, 3)->width(), 702);
        StatusSplitter* splitter = Splitter(bar, c.splitter);
        const QPoint press = splitter->rect().center();
        const QPoint pressGlobal = splitter->mapToGlobal(press);
        QTest::mousePress(splitter, Qt::LeftButton, {}, press);
        for (int dx : c.moves)
            QTest::mouseMove(splitter, splitter->mapFromGlobal(pressGlobal + QPoint(dx, 0)));
        QTest::mouseRelease(splitter, Qt::LeftButton, {},
                            splitter->mapFromGlobal(pressGlobal + QPoint(c.moves.back(), 0)));
        EXPECT_EQ(Panel(bar, 1)->width(), c.panel1);
        EXPECT_EQ(Panel(bar, 2)->width(), c.panel2);
        // Left to right without gaps: spacer, panel 1, splitter, panel 2, splitter, panel 3 up to
        // the fixed buttons.
        EXPECT_EQ(Panel(bar, 1)->x(), 5);
        EXPECT_EQ(Splitter(bar, 1)->x(), 5 + c.panel1);
        EXPECT_EQ(Panel(bar, 2)->x(), Splitter(bar, 1)->x() + 6);
        EXPECT_EQ(Splitter(bar, 2)->x(), Panel(bar, 2)->x() + c.panel2);
        EXPECT_EQ(Panel(bar, 3)->x(), Splitter(bar, 2)->x() + 6);
        EXPECT_EQ(Panel(bar, 3)->x() + Panel(bar, 3)->width(), 1200 - 81);
        EXPECT_GE(Panel(bar, 3)->width(), 20);
    }
}

// A moving pointer without the left button held moves nothing.
TEST(StatusSplitter, APointerMovingWithoutThePressMovesNothing) {
    StatusPanel bar(nullptr, 200);
    bar.resize(1200, 24);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    StatusSplitter* splitter = Splitter(bar, 1);
    QTest::mouseMove(splitter, splitter->rect().center() + QPoint(80, 0));
    QTest::mousePress(splitter, Qt::RightButton, {}, splitter->rect().center());
    QTest::mouseMove(splitter, splitter->rect().center() + QPoint(80, 0));
    QTest::mouseRelease(splitter, Qt::RightButton, {}, splitter->rect().center());
    EXPECT_EQ(Panel(bar, 1)->width(), 200);
}

// The bar's pop-up menu opens on a right-button press on the bar and each of its controls, the
// panel buttons included, and on the process bar's spacer; other buttons and the process bar's
// text open nothing.
TEST(StatusBarContextMenu, ARightPressOnTheBarOrAnyOfItsControlsAsksForTheMenu) {
    QWidget window;
    window.resize(1200, 60);
    auto* bar = new StatusPanel(&window, 200);
    bar->setGeometry(0, 0, 1200, 24);
    auto* process = new ProcessStatusBar(&window);
    process->setGeometry(0, 24, 1200, 20);
    int asked = 0, panels = 0, help = 0;
    bar->onContext = [&asked] { ++asked; };
    process->onContext = [&asked] { ++asked; };
    bar->onPanels = [&panels] { ++panels; };
    bar->onHelp = [&help] { ++help; };
    bar->SetPanelButtons({{"Projects", false, {}}});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(bar->PanelButtons().size(), 1);

    struct Case {
        QWidget* target;
        bool opens;
    };
    const auto named = [&window](const char* name) {
        QWidget* w = window.findChild<QWidget*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    };
    const Case cases[] = {
        {bar, true},
        {named("StatusPanel_LeftSpacer1"), true},
        {named("BottomStatusPanel1"), true},
        {named("BottomStatusPanel2"), true},
        {named("BottomStatusPanel3"), true},
        {named("Panel_Buttons"), true},
        {named("Panel_FixedButtons"), true},
        {named("ShowPanelsButton"), true},
        {named("ShowHelpPanelButton"), true},
        {bar->PanelButtons().front(), true},
        {named("StatusPanel_LeftSpacer2"), true},
        {named("BottomStatusPanel4"), false},
    };
    for (const Case& c : cases) {
        if (!c.target) continue;
        SCOPED_TRACE(c.target->objectName().toStdString());
        const QPoint at = c.target->rect().center();
        asked = 0;
        QTest::mousePress(c.target, Qt::RightButton, {}, at);
        QTest::mouseRelease(c.target, Qt::RightButton, {}, at);
        EXPECT_EQ(asked, c.opens ? 1 : 0);
        asked = 0;
        QTest::mouseClick(c.target, Qt::MiddleButton, {}, at);
        EXPECT_EQ(asked, 0);
    }
    // The progress bar stands in panel 1's place while it shows.
    TStatusTexts texts;
    texts.BeginProgress("Loading");
    bar->Show(texts);
    QProgressBar* progress = window.findChild<QProgressBar*>("ProgressBar");
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(progress->isVisible());
    asked = 0;
    QTest::mousePress(progress, Qt::RightButton, {}, progress->rect().center());
    EXPECT_EQ(asked, 1);
    // A right press on the fixed buttons opens the menu, not their own pop-up or help.
    EXPECT_EQ(panels, 0);
    EXPECT_EQ(help, 0);
    QTest::mouseClick(named("ShowPanelsButton"), Qt::LeftButton);
    QTest::mouseClick(named("ShowHelpPanelButton"), Qt::LeftButton);
    EXPECT_EQ(panels, 1);
    EXPECT_EQ(help, 1);
}

}  // namespace
