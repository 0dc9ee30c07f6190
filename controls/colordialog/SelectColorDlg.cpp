/*
 * Runs a modal colour chooser that reads its start colour from a parameter text and writes the
 * answer into the same buffer. Picks from the grid, honeycomb, custom panels and RGB spins go
 * through SetNewColor, which pushes the colour to the other controls; the hue field, the bar and
 * the HSL spins go through NewColorFromCustomPage, which computes the colour from field and bar.
 * The updating_ flag keeps those pushes from coming back as user input. Palette and last page live
 * in a ColorDialogState that outlasts the dialog.
 */
#include "controls/colordialog/SelectColorDlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <qdrawutil.h>

#include <charconv>

#include "controls/colors/HlsColor.h"
#include "controls/colors/XPColorCtrls.h"
#include "rtl/ColorText.h"
#include "rtl/Rt_Param.h"
#include "rtl/TextRules.h"
#include "rtl/draw/Rt_Draw.h"

namespace qev {

namespace {

// Takes 0xRRGGBB and hands the bytes to RGB one by one: Hex(0xFD8300) is RGB(0xFD, 0x83, 0x00).
// The top part is not masked, so a value must not exceed 24 bits.
constexpr TColor Hex(unsigned rgb) { return RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// The position is both the palette index and the row number in the grid. A list shorter than
// kBasicColorCount would still compile and end in zeros, that is in black rows.
constexpr std::array<TColor, kBasicColorCount> kBasicColors{
    Hex(0xFDF101), Hex(0xDA2467), Hex(0x009CCA), Hex(0x000000), Hex(0xFD8300), Hex(0xEE0E22),
    Hex(0x11037F), Hex(0xFFEE00), Hex(0xDE4F16), Hex(0xA1006A), Hex(0xC5008E), Hex(0x7D0089),
    Hex(0x30007B), Hex(0x0C0087), Hex(0x0075AD), Hex(0x00A36E), Hex(0x080D02), Hex(0xE5DEC5),
    Hex(0xDCD9C7), Hex(0xBAADA4), Hex(0xA6968D), Hex(0x827872), Hex(0xAF9B8F), Hex(0xA9988D),
    Hex(0x857A74), Hex(0x786E6B), Hex(0x605857), Hex(0x443C3E), Hex(0xCFC9B5), Hex(0xCAC6BA),
    Hex(0xBEB5B2), Hex(0xB0A6A6), Hex(0x918E92), Hex(0xAA9B98), Hex(0x918D90), Hex(0x75747E),
    Hex(0x5B5A68), Hex(0x4D4D5C), Hex(0x323543), Hex(0xFFF681), Hex(0xA49300), Hex(0xFFEF5E),
    Hex(0x8E7E00), Hex(0xFFD900), Hex(0xFFED7A), Hex(0xC39800), Hex(0xFFEA78), Hex(0x846D00),
    Hex(0xFFC51A), Hex(0x5A4E09), Hex(0xFF9C00), Hex(0xFFD561), Hex(0xC57E00), Hex(0xFFCA74),
    Hex(0x956500), Hex(0xF59A4C), Hex(0x4D3506), Hex(0xF77800), Hex(0xFFCB8B), Hex(0xC26200),
    Hex(0xFFA57B), Hex(0x7D3B00), Hex(0xFF855D), Hex(0x482904), Hex(0xC64230), Hex(0xFF888F),
    Hex(0x781915), Hex(0xEC768E), Hex(0x491010), Hex(0xD62654), Hex(0xFFC3BD), Hex(0x8D0034),
    Hex(0xE97DA2), Hex(0x530B34), Hex(0xDB3381), Hex(0x440930), Hex(0x7C0056), Hex(0xE85DAC),
    Hex(0x570046), Hex(0xD0349E), Hex(0xFFA1D8), Hex(0x800071), Hex(0xDE95C5), Hex(0x66006E),
    Hex(0xAB35BE), Hex(0xE6B9D3), Hex(0x450F56), Hex(0xBC39FF), Hex(0x380058), Hex(0x8A20DB),
    Hex(0x280052), Hex(0x48128A), Hex(0xCF99FF), Hex(0x20005F), Hex(0x8C6FBA), Hex(0x1C0D45),
    Hex(0x33008E), Hex(0xC2C9DC), Hex(0x000E4F), Hex(0x5F74E2), Hex(0x000E44), Hex(0x0000B4),
    Hex(0x8BB0C9), Hex(0x004085), Hex(0x7CACD1), Hex(0x00395D), Hex(0x56A9C7), Hex(0x9ED7D2),
    Hex(0x006281), Hex(0x72B4B6), Hex(0x00475B), Hex(0x72D6C1), Hex(0x004B55), Hex(0x178479),
    Hex(0xAEE9C3), Hex(0x00786C), Hex(0x7CD0A6), Hex(0x0C5B51), Hex(0x29A889), Hex(0x002E26),
    Hex(0x17855C), Hex(0x82CE9D), Hex(0x245C4A), Hex(0x5CD481), Hex(0x113823), Hex(0x3BB253),
    Hex(0xC8F6A6), Hex(0x318B40), Hex(0xB7E36F), Hex(0x466C18), Hex(0xC0E752), Hex(0x45520A),
    Hex(0xB0DE00), Hex(0xF7F666), Hex(0xACAE00), Hex(0xF4FA62), Hex(0x9F9900), Hex(0xF1F220),
    Hex(0x8E8603), Hex(0xE9EC00), Hex(0xD3C9AF), Hex(0x5E5854), Hex(0xAA9C97), Hex(0x110F0A),
    Hex(0x656764), Hex(0xC8C3BB), Hex(0x5D5B60), Hex(0xB2ACB0), Hex(0x282E48), Hex(0x9A7B7F),
    Hex(0x211B22), Hex(0x696A6D), Hex(0x3A3116), Hex(0xAD9D86), Hex(0x776900), Hex(0xCAC49B),
    Hex(0xA88F2F), Hex(0xF7EE98), Hex(0xC2A075), Hex(0x452A00), Hex(0xC9A98C), Hex(0x9F612E),
    Hex(0xF0CF99), Hex(0x926E66), Hex(0xD1B79E), Hex(0xA57F6F), Hex(0x4F3020), Hex(0xEFAB8D),
    Hex(0x602732), Hex(0xEFB5B1), Hex(0x723C38), Hex(0xF0CDB9), Hex(0xC6949A), Hex(0x421F31),
    Hex(0xD28390), Hex(0x682F6F), Hex(0xEBA5C2), Hex(0x8C5691), Hex(0xD9C8CD), Hex(0xA6729A),
    Hex(0x2D1B3E), Hex(0xAC8D9F), Hex(0x4E2077), Hex(0xD2A2CD), Hex(0x421C8B), Hex(0xCCC3E1),
    Hex(0x8B8099), Hex(0x18234C), Hex(0x8C9BBC), Hex(0x1B3365), Hex(0xB0AFC5), Hex(0x1F4769),
    Hex(0xC3CFCD), Hex(0x899FA3), Hex(0x001B31), Hex(0x94A0A0), Hex(0x183E00), Hex(0xA5B19A),
    Hex(0x6A8377), Hex(0xC1CCB7), Hex(0x74A185), Hex(0x172721), Hex(0xACB1A2), Hex(0x164F3B),
    Hex(0xB6D9B2), Hex(0x567700), Hex(0xDDE49A), Hex(0x9EA175), Hex(0x3F4511), Hex(0xC8CC91),
    Hex(0x909100), Hex(0xE7EC73), Hex(0xA5A069), Hex(0xC0C0C0), Hex(0xFFFFE8), Hex(0xFFF0FF),
    Hex(0xF0FFFF), Hex(0xC8EBEB), Hex(0xFFFFB0), Hex(0xFFFF80), Hex(0x808080), Hex(0x800000),
    Hex(0x008000), Hex(0x000080), Hex(0x808000), Hex(0x008080), Hex(0x800080), Hex(0xFF0000),
    Hex(0x00FF00), Hex(0x0000FF), Hex(0xFFFF00), Hex(0xFF00FF), Hex(0x00FFFF), Hex(0xFFFFFF),
    Hex(0x00BF00), Hex(0xBF0000), Hex(0x0000BF), Hex(0xBFBF00), Hex(0xBF00BF), Hex(0x00BFBF),
};

// Changes only the window role of a copy of the palette; the colour shows because the form
// switches autoFillBackground on for both swatches.
void Swatch(QFrame* frame, TColor color) {
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, ToQColor(color));
    frame->setPalette(palette);
}

// Row r: a raised button face with its number, then the palette colour.
class PaletteDelegate final : public QStyledItemDelegate {
public:
    // Keeps a reference, so the state must outlive the delegate, and a changed palette entry shows
    // at the next paint without touching the grid's items.
    PaletteDelegate(const ColorDialogState& state, QObject* parent)
        : QStyledItemDelegate(parent), state_(state) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const int row = index.row();
        if (index.column() == 0) {
            qDrawShadePanel(p, option.rect, option.palette, false, 1,
                            &option.palette.brush(QPalette::Button));
            const bool selected = option.state & QStyle::State_Selected;
            p->setPen(ToQColor(selected ? clBtnHighlight : clBtnText));
            p->drawText(option.rect, Qt::AlignCenter, QString::number(row));
            return;
        }
        p->fillRect(option.rect, ToQColor(state_.palette[static_cast<std::size_t>(row)]));
    }

private:
    const ColorDialogState& state_;
};

QLabel* Label(QWidget* parent, const char* text, QRect where, QWidget* buddy = nullptr) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(where);
    if (buddy) label->setBuddy(buddy);
    return label;
}

}  // namespace

// Basic colours fill the front, and the slots for custom colours behind them start white.
ColorDialogState::ColorDialogState() {
    std::copy(kBasicColors.begin(), kBasicColors.end(), palette.begin());
    std::fill(palette.begin() + kBasicColorCount, palette.end(), RGB(255, 255, 255));
}

ColorDialogState& ProgramColorDialogState() {
    // One state for the whole program, made on first use, so custom colours and the last page
    // carry over between runs that pass no state of their own.
    static ColorDialogState state;
    return state;
}

TColorPanel::TColorPanel(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    resize(20, 20);
}

void TColorPanel::SetColor(TColor color) {
    color_ = color;
    update();
}

void TColorPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    qDrawShadePanel(&p, rect(), palette(), true, 1);
    p.fillRect(rect().adjusted(1, 1, -1, -1), ToQColor(color_));
}

void TColorPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    // Replaces the base handling, which would count the second press as a new click. The first
    // click has already been reported by then, so its colour is chosen before the dialog accepts.
    if (event->button() == Qt::LeftButton) emit doubleClicked();
}

// The controls' change events do not feed back while the dialog sets them itself.
class TNewChooseColorForm::Updating {
public:
    // Remembers the earlier value, so a guard inside another leaves the flag set until the outer
    // one ends.
    explicit Updating(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~Updating() { flag_ = was_; }

private:
    bool& flag_;
    bool was_;
};

TNewChooseColorForm::TNewChooseColorForm(ColorDialogState& state, QWidget* owner)
    : TServerDialog(owner), state_(state) {
    setObjectName("NewChooseColorForm");
    setWindowTitle("Choose Color");
    setFixedSize(321, 433);
    QFont tahoma("Tahoma");
    tahoma.setPixelSize(11);
    setFont(tahoma);
    SetBorderIcons(0);

    pages_ = new QTabWidget(this);
    pages_->setObjectName("pgcColors");
    pages_->setGeometry(8, 8, 217, 305);
    auto* basic = new QWidget;
    auto* standard = new QWidget;
    auto* custom = new QWidget;
    pages_->addTab(basic, "Basic");
    pages_->addTab(standard, "Standard");
    pages_->addTab(custom, "Custom");

    BuildBasicPage(basic);
    honeycomb_ = new THexagonalColorControl(standard);
    honeycomb_->setObjectName("hccColors");
    Label(standard, "&Colors:", {8, 6, 120, 14}, honeycomb_);
    honeycomb_->move(8, 24);
    BuildCustomPage(custom);

    Label(this, "New", {236, 80, 77, 14});
    new_ = new QFrame(this);
    new_->setObjectName("stxNew");
    new_->setFrameShape(QFrame::Panel);
    new_->setFrameShadow(QFrame::Sunken);
    new_->setAutoFillBackground(true);
    new_->setGeometry(236, 96, 77, 40);
    Label(this, "Current", {236, 144, 77, 14});
    current_ = new QFrame(this);
    current_->setObjectName("stxCurrent");
    current_->setFrameShape(QFrame::Panel);
    current_->setFrameShadow(QFrame::Sunken);
    current_->setAutoFillBackground(true);
    current_->setGeometry(236, 160, 77, 40);

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("btnOK");
    ok->setDefault(true);
    ok->setGeometry(236, 8, 77, 25);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("btnCancel");
    cancel->setGeometry(236, 40, 77, 25);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* group = new QGroupBox("Custom colors:", this);
    group->setObjectName("gbxCustomColors");
    group->setGeometry(8, 320, 305, 105);
    for (int tag = 0; tag < kCustomColorCount; ++tag) {
        auto* panel = new TColorPanel(group);
        panel->setObjectName(QString("pnlCustom%1").arg(tag));
        panel->setProperty("tag", tag);
        // Two panels to a column: tag 5 goes to column 2, row 1, at (12 + 72, 20 + 28) = (84, 48).
        panel->move(12 + 36 * (tag / 2), 20 + 28 * (tag % 2));
        panel->SetColor(state_.palette[static_cast<std::size_t>(kBasicColorCount + tag)]);
        panels_[static_cast<std::size_t>(tag)] = panel;
        connect(panel, &TColorPanel::clicked, this, [this, panel] { CustomPanelClicked(panel); });
        connect(panel, &TColorPanel::doubleClicked, this, &QDialog::accept);
    }
    focusRect_ = new QFrame(group);
    focusRect_->setObjectName("pnlFocusRect");
    focusRect_->setFrameShape(QFrame::Box);
    // Two pixels larger than a 20 pixel panel on each side, and lowered below so that it lies
    // behind the panels as a frame.
    focusRect_->resize(24, 24);
    focusRect_->hide();
    focusRect_->lower();
    add_ = new QPushButton("&Add to Custom Colors", group);
    add_->setObjectName("btnAddToCustomColors");
    add_->setGeometry(12, 74, 160, 24);
    connect(add_, &QPushButton::clicked, this, [this] { AddCustomColor(); });

    connect(honeycomb_, &THexagonalColorControl::changed, this,
            [this] { SetNewColor(honeycomb_->SelectedColor()); });
    connect(honeycomb_, &THexagonalColorControl::doubleClicked, this, [this] {
        if (honeycomb_->Hit()) accept();
    });

    // The controls blend with the themed page.
    for (QWidget* w : {static_cast<QWidget*>(honeycomb_), static_cast<QWidget*>(bar_),
                       static_cast<QWidget*>(focusRect_)})
        w->setAutoFillBackground(false);
    pages_->setCurrentIndex(0);
    // No hue or saturation has been set yet, so the bar gets its first colour here;
    // BuildCustomPage must have run.
    UpdateBarColor();
    grid_->setFocus();
}

void TNewChooseColorForm::BuildBasicPage(QWidget* page) {
    grid_ = new QTableWidget(kBasicColorCount, 2, page);
    grid_->setObjectName("ClientColorsGrid");
    Label(page, "&Colors:", {8, 6, 120, 14}, grid_);
    grid_->setGeometry(8, 24, 197, 250);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setColumnWidth(0, 30);
    grid_->setColumnWidth(1, 207);
    // SelectGridRow divides the viewport height by the same 16 to count the visible rows, so the
    // two must change together.
    grid_->verticalHeader()->setDefaultSectionSize(16);
    grid_->verticalHeader()->setMinimumSectionSize(16);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setShowGrid(false);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->setItemDelegate(new PaletteDelegate(state_, grid_));
    // Only the number column gets items; the delegate paints the colour column from the palette.
    for (int row = 0; row < kBasicColorCount; ++row)
        grid_->setItem(row, 0, new QTableWidgetItem(QString::number(row)));
    // Bound to clicked, which SelectGridRow's own selection does not raise. In a double click the
    // first click arrives before doubleClicked, so the colour is set by the time the dialog
    // accepts.
    const auto pick = [this](const QModelIndex& index) {
        if (index.isValid()) SetNewColor(state_.palette[static_cast<std::size_t>(index.row())]);
    };
    connect(grid_, &QTableWidget::clicked, this, pick);
    connect(grid_, &QTableWidget::doubleClicked, this, &QDialog::accept);
}

void TNewChooseColorForm::BuildCustomPage(QWidget* page) {
    field_ = new THueSaturationColorControl(page);
    field_->setObjectName("hscHueSaturation");
    Label(page, "&Colors:", {8, 6, 120, 14}, field_);
    field_->setGeometry(8, 24, 161, 137);
    bar_ = new TLuminationColorControl(page);
    bar_->setObjectName("lccLumination");
    bar_->setGeometry(176, 24, 25, 137);

    model_ = new QComboBox(page);
    model_->setObjectName("cbxColorModel");
    model_->addItems({"RGB", "HSL"});
    model_->setCurrentIndex(0);
    Label(page, "Co&lor model:", {8, 172, 80, 14}, model_);
    model_->setGeometry(92, 168, 109, 22);

    const char* names[3] = {"sedRedHue", "sedGreenSat", "sedBlueLum"};
    const char* captions[3] = {"&Red:", "&Green:", "&Blue:"};
    for (int row = 0; row < 3; ++row) {
        auto* spin = new QSpinBox(page);
        spin->setObjectName(names[row]);
        // One range serves RGB and HSL, so a switch of model changes captions and values but not
        // the limits.
        spin->setRange(0, 255);
        spin->setSingleStep(1);
        spin->setValue(0);
        spin->setGeometry(92, 198 + 28 * row, 109, 22);
        spins_[static_cast<std::size_t>(row)] = spin;
        spinLabels_[static_cast<std::size_t>(row)] =
            Label(page, captions[row], {8, 202 + 28 * row, 80, 14}, spin);
        connect(spin, &QSpinBox::valueChanged, this, [this, row] { SpinChanged(row); });
    }

    connect(field_, &THueSaturationColorControl::hueChanged, this, [this] {
        // Done before the flag is tested, because the bar has to follow the hue also when the
        // dialog itself sets it.
        UpdateBarColor();
        if (updating_) return;
        // In HSL only this one spin has changed and is set here; in RGB all three may change, and
        // NewColorFromCustomPage refreshes them through ShowSpins.
        if (HslModel()) {
            const Updating guard(updating_);
            Spin(0)->setValue(field_->Hue());
        }
        NewColorFromCustomPage();
    });
    connect(field_, &THueSaturationColorControl::saturationChanged, this, [this] {
        UpdateBarColor();
        if (updating_) return;
        if (HslModel()) {
            const Updating guard(updating_);
            Spin(1)->setValue(field_->Saturation());
        }
        NewColorFromCustomPage();
    });
    connect(bar_, &TLuminationColorControl::changed, this, [this] {
        if (updating_) return;
        if (HslModel()) {
            const Updating guard(updating_);
            Spin(2)->setValue(bar_->Lumination());
        }
        NewColorFromCustomPage();
    });
    connect(model_, &QComboBox::currentIndexChanged, this, [this] {
        // The three spins are rewritten one after another; without the guard SpinChanged would
        // build a colour from a half-changed set. The new colour itself stays as it is.
        const Updating guard(updating_);
        const bool hsl = HslModel();
        const char* captions[3] = {
            hsl ? "H&ue:" : "&Red:", hsl ? "&Sat:" : "&Green:", hsl ? "&Lum:" : "&Blue:"};
        for (int row = 0; row < 3; ++row) SpinLabel(row)->setText(captions[row]);
        ShowSpins();
    });
}

bool TNewChooseColorForm::HslModel() const { return model_ && model_->currentIndex() == 1; }

void TNewChooseColorForm::UpdateBarColor() {
    // HlsToRgb takes lumination second, while the spins run hue, saturation, lumination. It is
    // fixed at 128 so that the bar's colour follows only hue and saturation.
    bar_->SetBarColor(HlsToRgb(field_->Hue(), 128, field_->Saturation()));
}

// Has no guard of its own: each caller holds one, as a changed spin would otherwise reach
// SpinChanged. In HSL the values come straight from the controls, so they are not altered by a
// detour through RGB.
void TNewChooseColorForm::ShowSpins() {
    if (HslModel()) {
        Spin(0)->setValue(field_->Hue());
        Spin(1)->setValue(field_->Saturation());
        Spin(2)->setValue(bar_->Lumination());
        return;
    }
    const TColor rgb = ColorToRGB(NewColor());
    Spin(0)->setValue(static_cast<int>(GetRValue(rgb)));
    Spin(1)->setValue(static_cast<int>(GetGValue(rgb)));
    Spin(2)->setValue(static_cast<int>(GetBValue(rgb)));
}

void TNewChooseColorForm::Start(TColor color) {
    currentColor_ = color;
    Swatch(current_, color);
    // Emptied so that SetNewColor does not take its early return when the start colour equals the
    // one already held.
    newColor_.reset();
    SetNewColor(color);
}

void TNewChooseColorForm::SetNewColor(TColor color) {
    // Compared as stored, so a system colour and the plain RGB value it stands for count as
    // different.
    if (updating_ || (newColor_ && *newColor_ == color)) return;
    newColor_ = color;
    const Updating guard(updating_);
    Swatch(new_, color);
    honeycomb_->SetSelectedColor(color);
    SelectGridRow(color);
    focusRect_->hide();
    // A system colour keeps its reference as the answer; the controls show what it stands for.
    const Hls hls = RgbToHls(ColorToRGB(color));
    field_->SetHue(hls.h);
    field_->SetSaturation(hls.s);
    bar_->SetLumination(hls.l);
    // Comes last because it reads the new colour and, in HSL, the field and the bar set just
    // above.
    ShowSpins();
}

// The first match wins, and only basic rows are searched, so a custom colour clears the selection
// unless a basic row has the same value.
void TNewChooseColorForm::SelectGridRow(TColor color) {
    for (int row = 0; row < kBasicColorCount; ++row) {
        if (state_.palette[static_cast<std::size_t>(row)] != color) continue;
        grid_->selectRow(row);
        grid_->setCurrentCell(row, 0);
        const int visible = std::max(1, grid_->viewport()->height() / 16);
        const int top = grid_->rowAt(0);
        if (row < top || row >= top + visible) {
            // With 15 visible rows, row 100 gives 100 - 7 + 1 = 94, so it lands near the middle;
            // the clamp stops at the first row and at the last full page.
            const int first = std::clamp(row - visible / 2 + 1, 0, kBasicColorCount - visible);
            grid_->verticalScrollBar()->setValue(first);
        }
        return;
    }
    grid_->clearSelection();
}

// Field and bar are read but not written back: a round trip through RGB could shift them by
// rounding while the user is dragging.
void TNewChooseColorForm::NewColorFromCustomPage() {
    if (updating_) return;
    const Updating guard(updating_);
    const TColor color = HlsToRgb(field_->Hue(), bar_->Lumination(), field_->Saturation());
    newColor_ = color;
    Swatch(new_, color);
    honeycomb_->SetSelectedColor(color);
    focusRect_->hide();
    if (!HslModel()) ShowSpins();
}

void TNewChooseColorForm::SpinChanged(int row) {
    if (updating_) return;
    const int value = Spin(row)->value();
    if (HslModel()) {
        {
            // The inner block ends the guard before NewColorFromCustomPage, which would return at
            // once while the flag is set.
            const Updating guard(updating_);
            if (row == 0) field_->SetHue(value);
            if (row == 1) field_->SetSaturation(value);
            if (row == 2) bar_->SetLumination(value);
        }
        UpdateBarColor();
        NewColorFromCustomPage();
        return;
    }
    // In RGB any spin rebuilds the colour from all three, so row matters only in HSL.
    const auto channel = [this](int r) { return static_cast<unsigned>(Spin(r)->value()) % 256; };
    SetNewColor(RGB(channel(0), channel(1), channel(2)));
}

void TNewChooseColorForm::CustomPanelClicked(TColorPanel* panel) {
    // SetNewColor hides the focus frame, so the frame is shown only after this call; when the
    // colour is unchanged it returns early and the frame still moves to the clicked panel.
    SetNewColor(panel->Color());
    focusRect_->move(panel->pos() - QPoint(2, 2));
    focusRect_->show();
    slot_ = panel->property("tag").toInt();
}

void TNewChooseColorForm::AddCustomColor() {
    const TColor color = NewColor();
    panels_[static_cast<std::size_t>(slot_)]->SetColor(color);
    // Goes straight into the state the form was given, so an added colour stays even if the dialog
    // is cancelled.
    state_.palette[static_cast<std::size_t>(kBasicColorCount + slot_)] = color;
    // Repeated adds fill the slots in turn and return to 0 after the last.
    slot_ = (slot_ + 1) % kCustomColorCount;
}

std::optional<TColor> ColorParameterValue(std::string_view text) {
    const std::string_view trimmed = TrimText(text);
    if (const std::optional<TColor> color = StringToColor(trimmed)) return color;
    // The dialog's own answers in unsigned decimal, as far as 32 bits go.
    std::uint64_t value = 0;
    // Parsed in 64 bits so that too large a number can be told apart: 4294967295 passes,
    // 4294967296 is refused. The whole text must be digits, so empty text or a trailing letter
    // gives nullopt.
    const auto [end, error] =
        std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    if (error != std::errc() || end != trimmed.data() + trimmed.size() || value > 0xFFFFFFFFull)
        return std::nullopt;
    return static_cast<TColor>(value);
}

// The buffer is read before the dialog and overwritten after it. Null parameters still show the
// dialog but get no answer, a missing or unreadable colour starts at 0, a null state means the
// program's own, and an empty run means RunModalDialog.
void RunChooseColorDialog(char* parameters, std::size_t size, const ModalRunner& run,
                          ColorDialogState* state) {
    ColorDialogState& memory = state ? *state : ProgramColorDialogState();
    std::string text;
    TColor color = 0;
    if (parameters && GetParameterValue(parameters, "Color", text))
        color = ColorParameterValue(text).value_or(0);

    TNewChooseColorForm form(memory);
    form.pgcColors()->setCurrentIndex(memory.lastPage);
    form.Start(color);
    const bool ok = (run ? run(form) : RunModalDialog(form)) == QDialog::Accepted;
    const TColor chosen = form.NewColor();
    // Stored whatever the result, so a cancelled dialog also reopens on the page last seen.
    memory.lastPage = form.pgcColors()->currentIndex();

    if (!parameters || size == 0) return;
    // The strict size tests below leave room for the closing zero: "Result=False" has 12
    // characters and needs a size of at least 13; a smaller buffer gets an empty string.
    const std::string answer =
        ok ? "Result=True|Color=" + ColorToString(chosen) : std::string("Result=False");
    // An answer that does not fit never overruns the caller's buffer: it is refused instead.
    if (answer.size() < size)
        CopyToBuffer(parameters, size, answer);
    else if (std::string_view refused = "Result=False"; refused.size() < size)
        CopyToBuffer(parameters, size, refused);
    else
        parameters[0] = '\0';
}

}  // namespace qev
