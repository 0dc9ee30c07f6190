// The colour controls: the HLS model, the honeycomb's cells, hit test, keys and selection, the
// luminance bar's pointer and the hue/saturation field, with a few painted pixels.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "controls/colors/HlsColor.h"
#include "controls/colors/XPColorCtrls.h"
#include "rtl/draw/Rt_Draw.h"

using namespace qev;

namespace {

void Mouse(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), w.mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &event);
}
void Press(QWidget& w, QPoint at) { Mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton); }
void Move(QWidget& w, QPoint at, bool held) {
    QMouseEvent event(QEvent::MouseMove, QPointF(at), w.mapToGlobal(QPointF(at)), Qt::NoButton,
                      held ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &event);
}
void Release(QWidget& w, QPoint at) { Mouse(w, QEvent::MouseButtonRelease, at, Qt::NoButton); }

QImage Grab(QWidget& w) {
    QImage image(w.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    w.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

TEST(HlsModel, ConvertsAsTheClassicColourDialogDoes) {
    struct Case {
        TColor rgb;
        Hls hls;
        TColor back;
    };
    const std::vector<Case> cases{
        {RGB(255, 0, 0), {0, 120, 240}, RGB(255, 0, 0)},
        {RGB(0, 255, 0), {80, 120, 240}, RGB(0, 255, 0)},
        {RGB(0, 0, 255), {160, 120, 240}, RGB(0, 0, 255)},
        {RGB(255, 255, 0), {40, 120, 240}, RGB(255, 255, 0)},
        // L = 120.97 rounds up, and the way back is not exact.
        {RGB(128, 128, 128), {160, 121, 0}, RGB(129, 129, 129)},
        // Halves go to even: 240.5 gives 240, 0.5 gives 0.
        {RGB(255, 255, 255), {160, 240, 0}, RGB(255, 255, 255)},
        {RGB(0, 0, 0), {160, 0, 0}, RGB(0, 0, 0)},
        {RGB(200, 100, 50), {13, 118, 144}, RGB(201, 100, 50)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RgbToHls(c.rgb), c.hls) << std::hex << c.rgb;
        EXPECT_EQ(HlsToRgb(c.hls.h, c.hls.l, c.hls.s), c.back) << std::hex << c.rgb;
    }
    // Saturations above the scale cut the channels at 255.
    EXPECT_EQ(HlsToRgb(0, 128, 256), RGB(255, 11, 10));
}

TEST(Honeycomb, CellsLieWhereTheLayoutPutsThemAndHitTestTheirBoxes) {
    EXPECT_EQ(HexCellPosition(0), QPoint(45, 3));
    EXPECT_EQ(HexCellPosition(6), QPoint(129, 3));
    EXPECT_EQ(HexCellPosition(63), QPoint(87, 75));  // row 7, the middle
    EXPECT_EQ(HexCellPosition(70), QPoint(10, 87));  // row 8, the first
    EXPECT_EQ(HexCellPosition(126), QPoint(129, 147));
    EXPECT_EQ(HexCellPosition(HexGrey(0)), QPoint(38, 174));
    EXPECT_EQ(HexCellPosition(HexGrey(1)), QPoint(45, 186));
    EXPECT_EQ(HexCellPosition(HexGrey(14)), QPoint(136, 174));
    EXPECT_EQ(HexCellPosition(kHexWhite), QPoint(3, 169));
    EXPECT_EQ(HexCellPosition(kHexBlack), QPoint(156, 169));

    struct Case {
        QPoint point;
        int index;
    };
    for (const Case& c :
         std::vector<Case>{{{45, 4}, 0},   // the box's top-left: one row below the cell's corner
                           {{58, 15}, 0},  // its last pixel
                           {{45, 3}, kHexNone},   // the slope row above the box
                           {{59, 4}, 1},          // the next cell
                           {{44, 10}, kHexNone},  // left of the row
                           {{94, 80}, 63},
                           {{38, 175}, HexGrey(0)},
                           {{52, 190}, HexGrey(1)},
                           {{30, 180}, kHexWhite},
                           {{3, 172}, kHexWhite},
                           {{31, 194}, kHexNone},
                           {{183, 194}, kHexBlack},
                           {{184, 180}, kHexNone}}) {
        EXPECT_EQ(HexHitTest(c.point), c.index) << c.point.x() << "," << c.point.y();
    }
}

TEST(Honeycomb, SelectedColorFindsTheFirstCellOfTheColour) {
    THexagonalColorControl hex;
    EXPECT_EQ(hex.size(), QSize(188, 204));
    EXPECT_EQ(hex.SelectionIndex(), kHexNone);
    EXPECT_EQ(hex.SelectedColor(), 0u);
    struct Case {
        TColor color;
        int index;
        TColor readBack;
    };
    for (const Case& c : std::vector<Case>{{RGB(248, 248, 248), 63, RGB(248, 248, 248)},
                                           {RGB(255, 255, 255), kHexWhite, RGB(255, 255, 255)},
                                           {0, kHexBlack, 0},
                                           {RGB(0x00, 0x33, 0x66), 0, RGB(0x00, 0x33, 0x66)},
                                           {RGB(240, 240, 240), HexGrey(0), RGB(240, 240, 240)},
                                           {RGB(16, 16, 16), HexGrey(14), RGB(16, 16, 16)},
                                           {RGB(1, 2, 3), kHexNone, 0},
                                           {clBtnFace, kHexNone, 0}}) {
        hex.SetSelectedColor(c.color);
        EXPECT_EQ(hex.SelectionIndex(), c.index) << std::hex << c.color;
        EXPECT_EQ(hex.SelectedColor(), c.readBack) << std::hex << c.color;
    }
    // Indexes are clamped as they are stored; a change fires once.
    QSignalSpy changed(&hex, &THexagonalColorControl::changed);
    for (const auto& [set, stored] : std::vector<std::pair<int, int>>{
             {500, 126}, {126, 126}, {-100, HexGrey(14)}, {-5, kHexNone}, {-12, HexGrey(2)}}) {
        hex.SetSelectionIndex(set);
        EXPECT_EQ(hex.SelectionIndex(), stored) << set;
    }
    EXPECT_EQ(changed.count(), 4);
}

TEST(Honeycomb, ArrowKeysWalkCellsGreysAndTheLargeCells) {
    using K = Qt::Key;
    struct Case {
        int from;
        K key;
        int to;
    };
    for (const Case& c : std::vector<Case>{{kHexNone, Qt::Key_Left, 0},
                                           {kHexNone, Qt::Key_Right, 0},
                                           {0, Qt::Key_Left, 0},
                                           {5, Qt::Key_Left, 4},
                                           {126, Qt::Key_Right, kHexWhite},
                                           {kHexWhite, Qt::Key_Right, HexGrey(0)},
                                           {HexGrey(14), Qt::Key_Right, kHexBlack},
                                           {kHexBlack, Qt::Key_Right, kHexBlack},
                                           {kHexBlack, Qt::Key_Left, HexGrey(14)},
                                           {HexGrey(0), Qt::Key_Left, kHexWhite},
                                           {kHexWhite, Qt::Key_Left, 126},
                                           {6, Qt::Key_Down, 14},
                                           {63, Qt::Key_Down, 76},    // row 7 steps 13
                                           {120, Qt::Key_Down, 121},  // nothing below: as Right
                                           {8, Qt::Key_Up, 0},
                                           {7, Qt::Key_Up, 6},  // nothing above left: as Left
                                           {0, Qt::Key_Up, 0},
                                           {70, Qt::Key_Up, 57},
                                           {HexGrey(3), Qt::Key_Up, HexGrey(2)},
                                           {kHexWhite, Qt::Key_Down, HexGrey(0)}}) {
        EXPECT_EQ(HexKeyStep(c.from, c.key), c.to) << c.from << " key " << c.key;
    }

    // Through the control: from cell 126, Right 17 times ends on the black cell and stays.
    THexagonalColorControl hex;
    hex.SetSelectionIndex(126);
    QTest::keyClick(&hex, Qt::Key_Right);
    EXPECT_EQ(hex.SelectionIndex(), kHexWhite);
    QTest::keyClick(&hex, Qt::Key_Right);
    EXPECT_EQ(hex.SelectedColor(), RGB(240, 240, 240));
    for (int i = 0; i < 15; ++i) QTest::keyClick(&hex, Qt::Key_Right);
    EXPECT_EQ(hex.SelectionIndex(), kHexBlack);
    QTest::keyClick(&hex, Qt::Key_Right);
    EXPECT_EQ(hex.SelectionIndex(), kHexBlack);
}

TEST(Honeycomb, APressSelectsWhatItHitsAndAMissKeepsTheSelection) {
    THexagonalColorControl hex;
    QSignalSpy changed(&hex, &THexagonalColorControl::changed);
    Press(hex, {94, 80});
    EXPECT_EQ(hex.SelectionIndex(), 63);
    EXPECT_TRUE(hex.Hit());
    Release(hex, {94, 80});
    Press(hex, {1, 1});
    EXPECT_EQ(hex.SelectionIndex(), 63);
    EXPECT_FALSE(hex.Hit());
    Release(hex, {1, 1});
    EXPECT_EQ(changed.count(), 1);
}

TEST(Honeycomb, PaintsHexagonsAndTheMarkerRoundTheSelectedCell) {
    THexagonalColorControl hex;
    hex.SetSelectionIndex(63);
    const QImage image = Grab(hex);
    const QRgb cell = qRgb(248, 248, 248);
    // Cell 0 at (45, 3): its top row spans x + 5 .. x + 7, its widest rows x .. x + 13.
    EXPECT_EQ(image.pixel(50, 3), qRgb(0x00, 0x33, 0x66));
    EXPECT_EQ(image.pixel(52, 3), qRgb(0x00, 0x33, 0x66));
    EXPECT_EQ(image.pixel(49, 3), qRgb(255, 0, 255));
    EXPECT_EQ(image.pixel(45, 9), qRgb(0x00, 0x33, 0x66));
    EXPECT_EQ(image.pixel(58, 9), qRgb(0x00, 0x33, 0x66));
    // The selected cell (87, 75): its centre, the white outline one pixel out on the left, the
    // black edge on its own left side and the black outline two pixels out.
    EXPECT_EQ(image.pixel(93, 82), cell);
    EXPECT_EQ(image.pixel(86, 82), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(87, 82), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(85, 82), qRgb(0, 0, 0));
    // The right edge belongs to the last three sides: silver.
    EXPECT_EQ(image.pixel(100, 82), qRgb(192, 192, 192));
    // The large black cell: a black border round its own colour, here black too; the white one
    // shows white inside a black border.
    EXPECT_EQ(image.pixel(3, 184), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(4, 184), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(170, 184), qRgb(0, 0, 0));
}

TEST(LuminanceBar, PointerRowClicksAndKeys) {
    TLuminationColorControl bar;
    EXPECT_EQ(bar.size(), QSize(25, 270));
    bar.resize(25, 137);
    EXPECT_EQ(bar.Lumination(), 128);
    EXPECT_EQ(bar.PointerRow(), 67);
    // Without the focus the pointer is grey inside, with it black.
    QImage image = Grab(bar);
    EXPECT_EQ(image.pixel(23, 67), qRgb(127, 127, 127));
    EXPECT_EQ(image.pixel(17, 67), qRgb(0, 0, 0));
    // The bar: white at its top, the bar colour in the middle, black at the bottom.
    EXPECT_EQ(image.pixel(5, 7), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(5, 68), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(5, 129), qRgb(0, 0, 0));

    struct Case {
        int y;
        int lumination;
    };
    for (const Case& c : std::vector<Case>{{67, 129}, {129, 0}, {0, 255}, {136, 0}}) {
        Press(bar, {5, c.y});
        Release(bar, {5, c.y});
        EXPECT_EQ(bar.Lumination(), c.lumination) << c.y;
    }
    bar.SetLumination(250);
    QTest::keyClick(&bar, Qt::Key_Up);
    EXPECT_EQ(bar.Lumination(), 255);
    QTest::keyClick(&bar, Qt::Key_Down);
    QTest::keyClick(&bar, Qt::Key_Right);
    EXPECT_EQ(bar.Lumination(), 239);
    QTest::keyClick(&bar, Qt::Key_Left);
    EXPECT_EQ(bar.Lumination(), 247);
}

TEST(HueSaturationField, ClicksKeysAndTheFieldsColours) {
    THueSaturationColorControl field;
    EXPECT_EQ(field.size(), QSize(256, 256));
    // Bottom-left: hue 0, saturation 0, luminance 128.
    EXPECT_EQ(field.Field().pixel(0, 255), qRgb(136, 136, 136));
    // Top-left: saturation 255 of red, cut at 255.
    EXPECT_EQ(field.Field().pixel(0, 0), qRgb(255, 11, 11));

    field.resize(161, 137);
    Press(field, {80, 136});
    EXPECT_EQ(field.Saturation(), 0);
    EXPECT_EQ(field.Hue(), 127);
    Move(field, {80, 0}, true);
    EXPECT_EQ(field.Saturation(), 254);
    Release(field, {80, 0});
    Move(field, {0, 136}, false);
    EXPECT_EQ(field.Saturation(), 254);  // no longer tracking
    field.resize(256, 256);
    Press(field, {0, 0});
    Release(field, {0, 0});
    EXPECT_EQ(field.Saturation(), 255);

    field.SetHue(4);
    QTest::keyClick(&field, Qt::Key_Left);
    EXPECT_EQ(field.Hue(), 0);
    QTest::keyClick(&field, Qt::Key_Right);
    EXPECT_EQ(field.Hue(), 8);
    QTest::keyClick(&field, Qt::Key_Down);
    EXPECT_EQ(field.Saturation(), 247);

    // The cross-hair: clBtnHighlight without the focus, at hue 8 -> x 8, saturation 247 -> y 8.
    const QImage image = Grab(field);
    EXPECT_EQ(image.pixel(0, 8), ToQColor(clBtnHighlight).rgb());
    EXPECT_EQ(image.pixel(8, 15), ToQColor(clBtnHighlight).rgb());
}

}  // namespace
