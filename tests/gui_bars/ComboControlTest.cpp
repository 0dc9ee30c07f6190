// The combo items of a bar on screen (offscreen): what each kind lists and shows, and what the
// user's choices do to the item.
#include "gui/widgets/bars/BarHost.h"
#include "gui/widgets/bars/ComboControl.h"
#include "gui/model/bars/BarComboItem.h"
#include "gui/model/bars/BarManager.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace qev::bars;

namespace {

// Basic colours as the colour combo's owner lists them, and one more reported by a server.
const QStringList kColors = {"clBlack", "clRed", "clLime", "clBlue"};

struct Combos : ::testing::Test {
    QWidget window;
    BarManager manager{&window};
    std::unique_ptr<BarHost> host;
    Bar* bar = nullptr;

    void SetUp() override {
        window.setGeometry(50, 50, 700, 200);
        host = std::make_unique<BarHost>(manager, window);
        bar = &manager.AddBar("Edits");
        bar->SetDocking(DockingStyle::Top);
        bar->SetVisible(true);
    }
    void TearDown() override { host.reset(); }

    ComboItem& Add(ComboKind kind) {
        auto& item = manager.CreateItem<ComboItem>();
        item.SetStyle(kind);
        bar->Links().Add(item.Id());
        return item;
    }
    ComboControl* ControlOf(const ComboItem& item) {
        host->Sync();
        for (ItemLink* link : manager.LinksOfItem(item.Id()))
            if (auto* c = qobject_cast<ComboControl*>(host->ControlOfLink(link->Id()))) return c;
        return nullptr;
    }
    static QColor SwatchColor(const ComboControl& combo, int index) {
        const QImage image = combo.itemIcon(index).pixmap(16, 12).toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }
};

TEST_F(Combos, AFontNameComboListsTheInstalledFamiliesUnlessItHasAListOfItsOwn) {
    ComboItem& fonts = Add(ComboKind::FontName);
    fonts.SetText("No Such Family");
    ComboItem& own = Add(ComboKind::FontName);
    own.SetItems({"One", "Two"});
    ComboControl* c = ControlOf(fonts);
    ASSERT_NE(c, nullptr);
    const QStringList families = QFontDatabase::families();
    ASSERT_FALSE(families.isEmpty());
    QStringList listed;
    for (int i = 0; i < c->count(); ++i) listed << c->itemText(i);
    EXPECT_EQ(listed, families);
    // A reported name shows even when no such font is installed.
    EXPECT_EQ(c->currentText(), "No Such Family");
    EXPECT_EQ(ControlOf(own)->count(), 2);
}

TEST_F(Combos, AColourComboShowsSwatchesTheReportedColourAndTheCustomEntry) {
    ComboItem& colors = Add(ComboKind::Color);
    colors.SetItems(kColors);
    colors.SetShowCustomColorButton(true);
    colors.SetText("clRed");
    ComboControl* c = ControlOf(colors);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->count(), 5);
    EXPECT_EQ(c->itemText(1), "Red");
    EXPECT_EQ(SwatchColor(*c, 1), QColor(255, 0, 0));
    EXPECT_EQ(SwatchColor(*c, 3), QColor(0, 0, 255));
    EXPECT_EQ(c->itemText(4), ComboControl::kCustomColorEntry);
    EXPECT_EQ(c->currentIndex(), 1);

    // A colour outside the list (as a server reports it: red in the low byte) gets an entry of
    // its own before the custom entry, and is the one shown.
    colors.SetText("$00332211");
    c = ControlOf(colors);
    ASSERT_EQ(c->count(), 6);
    EXPECT_EQ(c->currentIndex(), 4);
    EXPECT_EQ(c->itemText(4), "#112233");
    EXPECT_EQ(SwatchColor(*c, 4), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(c->itemText(5), ComboControl::kCustomColorEntry);
}

TEST_F(Combos, ChoosingInTheColourComboChangesTheItemButTheCustomEntryOnlyAsks) {
    ComboItem& colors = Add(ComboKind::Color);
    colors.SetItems(kColors);
    colors.SetShowCustomColorButton(true);
    colors.SetText("clBlack");
    QStringList changes;
    int asked = 0;
    colors.onChange = [&](ComboItem& item) { changes << item.Text(); };
    colors.onCustomColor = [&](ComboItem&) { ++asked; };
    ComboControl* c = ControlOf(colors);
    ASSERT_NE(c, nullptr);

    c->setCurrentIndex(2);
    emit c->activated(2);
    EXPECT_EQ(changes, QStringList{"clLime"});
    EXPECT_EQ(colors.Text(), "clLime");

    c = ControlOf(colors);
    c->setCurrentIndex(c->count() - 1);
    emit c->activated(c->count() - 1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(changes, QStringList{"clLime"}) << "the custom entry is no colour";
    EXPECT_EQ(c->currentIndex(), 2) << "the colour shown stays until one is chosen";
}

TEST_F(Combos, GlyphsAndWidthsByKind) {
    QPixmap image(18, 18);
    image.fill(Qt::green);
    host->SetImageSource([image](int index) { return index == 7 ? image : QPixmap(); });
    ComboItem& sizes = Add(ComboKind::FontSize);
    ComboItem& text = Add(ComboKind::Text);
    text.SetImageIndex(7);
    ComboItem& plain = Add(ComboKind::Text);
    ComboItem& colors = Add(ComboKind::Color);
    colors.SetImageIndex(7);

    ComboControl* s = ControlOf(sizes);
    ASSERT_NE(s, nullptr);
    ASSERT_FALSE(s->Glyph().isNull());
    const QFontMetrics m(s->font());
    const int rule = m.horizontalAdvance("72") + 2 * m.horizontalAdvance('0') - 1 + 14;
    EXPECT_EQ(ComboControl::FontSizeWidth(s->font()), rule);
    EXPECT_EQ(s->sizeHint().width(), rule + s->Glyph().width() + 3);

    // A text combo shows its command's image; without one, and in a colour combo, none.
    EXPECT_EQ(ControlOf(text)->Glyph().toImage().pixelColor(9, 9), QColor(Qt::green));
    EXPECT_TRUE(ControlOf(plain)->Glyph().isNull());
    EXPECT_TRUE(ControlOf(colors)->Glyph().isNull());

    // A width the user or the command set wins over the kind's own.
    sizes.SetWidth(90);
    EXPECT_EQ(ControlOf(sizes)->sizeHint().width(), 90 + s->Glyph().width() + 3);
}

TEST_F(Combos, TheBarsOwnFontReachesTheirControls) {
    QFont font("DejaVu Sans");
    font.setPointSize(13);
    host->SetBarFont(font);
    ComboItem& sizes = Add(ComboKind::FontSize);
    ComboControl* s = ControlOf(sizes);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->font().pointSize(), 13);
    EXPECT_EQ(ComboControl::FontSizeWidth(s->font()), ComboControl::FontSizeWidth(font));
}

}  // namespace
