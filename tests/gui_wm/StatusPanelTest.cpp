// The client status bar's panel-view buttons: order, widths and the gap between the groups.
#include <gtest/gtest.h>

#include <QTest>

#include "controls/buttons/XPButton.h"
#include "gui/widgets/docform/StatusPanel.h"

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

}  // namespace
