// The colour dialog: what it starts with, how its controls follow one another, the custom
// colours kept for the run, and what it writes into the caller's buffer.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

#include <cstring>

#include "controls/colordialog/SelectColorDlg.h"
#include "controls/colors/XPColorCtrls.h"
#include "rtl/ColorText.h"

using namespace qev;

namespace {

struct Answer {
    std::string text;
    int page;
};

// Runs the dialog on the parameters in a buffer of size bytes; act works on it and gives its
// result.
Answer RunDialog(ColorDialogState& state, const std::string& parameters,
                 const std::function<int(TNewChooseColorForm&)>& act, std::size_t size = 1024) {
    std::vector<char> buffer(size + 8, '#');
    std::memcpy(buffer.data(), parameters.c_str(), std::min(parameters.size() + 1, size));
    RunChooseColorDialog(
        buffer.data(), size, [&](QDialog& d) { return act(static_cast<TNewChooseColorForm&>(d)); },
        &state);
    // Nothing past the buffer's end is touched.
    for (std::size_t i = size; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], '#') << i;
    return {std::string(buffer.data(), strnlen(buffer.data(), size)), state.lastPage};
}

TEST(ColorDialog, WithoutAColourEveryControlStartsAtBlack) {
    ColorDialogState state;
    const Answer a = RunDialog(state, "Dialog=Color", [](TNewChooseColorForm& f) {
        EXPECT_EQ(f.CurrentColor(), 0u);
        EXPECT_EQ(f.NewColor(), 0u);
        EXPECT_EQ(f.hccColors()->SelectionIndex(), kHexBlack);
        EXPECT_EQ(f.ClientColorsGrid()->currentRow(), 3);
        EXPECT_EQ(f.hscHueSaturation()->Hue(), 160);
        EXPECT_EQ(f.hscHueSaturation()->Saturation(), 0);
        EXPECT_EQ(f.lccLumination()->Lumination(), 0);
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(a.text, "Result=True|Color=" + ColorToString(0));
}

TEST(ColorDialog, TheControlsFollowTheGridAndTheModelSwitchesTheSpinRows) {
    ColorDialogState state;
    RunDialog(state, "Color=$00FFFFFF", [](TNewChooseColorForm& f) {
        f.ClientColorsGrid()->setCurrentCell(227, 1);
        emit f.ClientColorsGrid()->clicked(f.ClientColorsGrid()->model()->index(227, 1));
        EXPECT_EQ(f.NewColor(), RGB(255, 0, 0));
        EXPECT_EQ(f.CurrentColor(), RGB(255, 255, 255));
        EXPECT_EQ(f.hccColors()->SelectedColor(), RGB(255, 0, 0));
        EXPECT_EQ(f.hscHueSaturation()->Hue(), 0);
        EXPECT_EQ(f.lccLumination()->Lumination(), 120);
        EXPECT_EQ(f.hscHueSaturation()->Saturation(), 240);
        EXPECT_EQ(f.Spin(0)->value(), 255);
        EXPECT_EQ(f.Spin(1)->value(), 0);
        f.cbxColorModel()->setCurrentIndex(1);
        EXPECT_EQ(f.SpinLabel(0)->text().toStdString(), "H&ue:");
        EXPECT_EQ(f.SpinLabel(2)->text().toStdString(), "&Lum:");
        EXPECT_EQ(f.Spin(0)->value(), 0);
        EXPECT_EQ(f.Spin(1)->value(), 240);
        EXPECT_EQ(f.Spin(2)->value(), 120);
        // In the HSL model a spin row drives the field and the new colour.
        f.Spin(2)->setValue(240);
        EXPECT_EQ(f.lccLumination()->Lumination(), 240);
        EXPECT_EQ(f.NewColor(), RGB(255, 255, 255));
        EXPECT_EQ(f.hccColors()->SelectionIndex(), kHexWhite);
        // Back in RGB the spin rows show the new colour's channels.
        f.cbxColorModel()->setCurrentIndex(0);
        EXPECT_EQ(f.SpinLabel(0)->text().toStdString(), "&Red:");
        EXPECT_EQ(f.Spin(2)->value(), 255);
        f.Spin(1)->setValue(0);
        EXPECT_EQ(f.NewColor(), RGB(255, 0, 255));
        return int(QDialog::Rejected);
    });
}

TEST(ColorDialog, CustomColoursAndThePageLastShownLastForTheRun) {
    ColorDialogState state;
    const Answer cancelled = RunDialog(state, "Color=255", [](TNewChooseColorForm& f) {
        for (TColor c : {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9)}) {
            f.SetNewColor(c);
            f.AddToCustomColors()->click();
        }
        EXPECT_EQ(f.CustomSlot(), 3);
        f.pgcColors()->setCurrentIndex(2);
        return int(QDialog::Rejected);
    });
    // Cancel writes only the result.
    EXPECT_EQ(cancelled.text, "Result=False");
    EXPECT_EQ(cancelled.page, 2);
    EXPECT_EQ(state.palette[240], RGB(1, 2, 3));
    EXPECT_EQ(state.palette[242], RGB(7, 8, 9));
    EXPECT_EQ(state.palette[243], RGB(255, 255, 255));

    RunDialog(state, "", [](TNewChooseColorForm& f) {
        EXPECT_EQ(f.pgcColors()->currentIndex(), 2);
        EXPECT_EQ(f.CustomPanel(1)->Color(), RGB(4, 5, 6));
        EXPECT_EQ(f.CustomSlot(), 0);
        // A click on a panel takes its colour, shows the frame round it and makes it the slot.
        f.CustomPanel(5)->click();
        EXPECT_EQ(f.NewColor(), RGB(255, 255, 255));
        EXPECT_EQ(f.pnlFocusRect()->pos(), f.CustomPanel(5)->pos() - QPoint(2, 2));
        EXPECT_FALSE(f.pnlFocusRect()->isHidden());
        EXPECT_EQ(f.CustomSlot(), 5);
        f.SetNewColor(RGB(10, 20, 30));
        EXPECT_TRUE(f.pnlFocusRect()->isHidden());
        f.AddToCustomColors()->click();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(state.palette[245], RGB(10, 20, 30));
    // A new run of the program starts white.
    EXPECT_EQ(ColorDialogState().palette[240], RGB(255, 255, 255));
}

TEST(ColorDialog, ASystemColourComesBackUnchangedAndEveryNumberFormIsRead) {
    ColorDialogState state;
    for (const std::string& text : {std::string("clBtnFace"), std::to_string(clBtnFace),
                                    std::to_string(static_cast<std::int32_t>(clBtnFace))}) {
        const Answer a = RunDialog(state, "Color=" + text, [](TNewChooseColorForm& f) {
            EXPECT_EQ(f.CurrentColor(), clBtnFace);
            // The controls show the colour it stands for.
            EXPECT_EQ(f.Spin(0)->value(), static_cast<int>(GetRValue(ColorToRGB(clBtnFace))));
            return int(QDialog::Accepted);
        });
        EXPECT_EQ(a.text, "Result=True|Color=clBtnFace") << text;
    }
    for (const char* bad : {"Color=", "Color=red wine", "Color=99999999999"}) {
        const Answer a = RunDialog(state, bad, [](TNewChooseColorForm& f) {
            EXPECT_EQ(f.CurrentColor(), 0u);
            return int(QDialog::Accepted);
        });
        EXPECT_EQ(a.text, "Result=True|Color=" + ColorToString(0)) << bad;
    }
}

TEST(ColorDialog, AnAnswerNeverRunsPastTheBuffer) {
    ColorDialogState state;
    const auto ok = [](TNewChooseColorForm& f) {
        f.SetNewColor(RGB(1, 2, 3));
        return int(QDialog::Accepted);
    };
    const std::string full = "Result=True|Color=" + ColorToString(RGB(1, 2, 3));
    EXPECT_EQ(RunDialog(state, "Color=1", ok, full.size() + 1).text, full);
    // Too small for the colour: refused; too small for that too: empty.
    EXPECT_EQ(RunDialog(state, "Color=1", ok, full.size()).text, "Result=False");
    EXPECT_EQ(RunDialog(state, "Color=1", ok, 5).text, "");
}

}  // namespace
